#pragma once
// The compose side shared by the two ad-hoc messaging windows (frmAdhoc and frmEmergency): the
// paging directory by property and department, the paging groups and one group's members with
// tick boxes, the chosen recipients, the message with its length limits, the job-template text,
// and the speed-dial recall. Each window builds one over its own controls; the variant carries
// the few ways in which the single-pane window differs.
#include "messaging/adhocstatements.h"
#include "foundation/widgets/windowreads.h"
#include "serverlink/adhocwindow.h"

#include <QObject>
#include <QPushButton>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;
class QWidget;

class AdhocComposer : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QComboBox* cboProperty = nullptr;
        QLabel* Label3 = nullptr;
        QComboBox* cboDepartment = nullptr;
        QRadioButton* optShowAllUser0 = nullptr;
        QRadioButton* optShowAllUser1 = nullptr;
        QTreeWidget* lstUser = nullptr;
        QTreeWidget* lstSelectedUser = nullptr;
        QTreeWidget* lstGroupUsers = nullptr;
        QLabel* lblGroups = nullptr;
        QLabel* lblSelected = nullptr;
        QLabel* lblQCnt = nullptr;
        QPlainTextEdit* txtMessage = nullptr;
        QLabel* lblCount = nullptr;
        QLabel* lblMaxCount = nullptr;
        QLineEdit* txtEmergency = nullptr;
    };

    AdhocComposer(QWidget* window, AdhocStatements::Variant variant, const Controls& controls);

    // The key a row of the directory or of the recipients chosen is known by (its row key, as
    // held clicks and a choice kept over a read made again know it): a group (a name of a group,
    // or a row with no number) by its name, a person by the number paged, which the directory
    // holds once. Never the row's place or the texts it shows.
    static void SetRecipientKey(QTreeWidgetItem* row, const QString& name, const QString& number);

    // The composer over a window's form (the two windows name their controls alike), with the
    // form's select, unselect, clear and template buttons wired to it.
    template <class Form>
    static AdhocComposer* OverForm(QWidget* window, AdhocStatements::Variant variant, Form* ui)
    {
        Controls c;
        c.cboProperty = ui->cboProperty;
        c.Label3 = ui->Label3;
        c.cboDepartment = ui->cboDepartment;
        c.optShowAllUser0 = ui->optShowAllUser_0;
        c.optShowAllUser1 = ui->optShowAllUser_1;
        c.lstUser = ui->lstUser;
        c.lstSelectedUser = ui->lstSelectedUser;
        c.lstGroupUsers = ui->lstGroupUsers;
        c.lblGroups = ui->lblGroups;
        c.lblSelected = ui->lblSelected;
        c.lblQCnt = ui->lblQCnt;
        c.txtMessage = ui->txtMessage;
        c.lblCount = ui->lblCount;
        c.lblMaxCount = ui->lblMaxCount;
        c.txtEmergency = ui->txtEmergency;
        auto* composer = new AdhocComposer(window, variant, c);
        connect(ui->cmdSelect, &QPushButton::clicked, composer, &AdhocComposer::cmdSelect_Click);
        connect(ui->cmdUnselect, &QPushButton::clicked, composer, &AdhocComposer::cmdUnselect_Click);
        connect(ui->Command1, &QPushButton::clicked, composer, &AdhocComposer::Command1_Click);
        connect(ui->cmdTemplate, &QPushButton::clicked, composer, &AdhocComposer::cmdTemplate_Click);
        return composer;
    }

    // The opening of the compose side: the property combo, the directory and the message prefix.
    // False when the opening ended early (logged with the window's label).
    bool Open();

    // Refills the directory (people when all users are shown, then the groups) and, for an
    // empty department, the department combo. "" = all properties; "" or "*" = all departments.
    void ReloadStaff(const QString& DCode, const QString& D2Code);
    // The same as one of the step's reads: a directory whose read fails keeps its rows.
    void ReloadStaff(const QString& DCode, const QString& D2Code, Module_Common::WindowReads& reads);
    // Shows the members of one group, all ticked, and sets both counters.
    void ReloadGroupStaff(const QString& DCode);
    // Recalls a speed-dial code: its message, its group chosen and its members shown. A code not
    // found is told in a box; the message typed so far stays.
    void ReloadEmergency(const QString& DCode);
    // Empties the chosen list and the member list.
    void ClearRecipients();
    // After a send: the chosen list keeps only the rows named (in its own order), selected.
    void KeepOnly(const QList<AdhocRecipient>& rows);
    // The reload after a successful send.
    void ReloadAfterSend();

    // The chosen rows (sub-items 1 and 2).
    QList<AdhocRecipient> SelectedRecipients() const;
    // How many people the chosen rows name (a person, or a member of a group), each counted once
    // however often chosen: the people the send pages. -1 when a group's members could not be
    // read (the count is not known).
    int RecipientCount() const;
    QString MessageText() const;
    // The message box gets the prefix "From: " user "--> ".
    void ResetMessage();
    // The property filter as shown ("*" = all).
    QString PropertyText() const;
    // Before a command: the lists whose read failed are read again (the property list, with the
    // station's own property then chosen in it); false when one fails again (told), and the
    // command then does nothing.
    bool ListsRead() { return left_.ReadAgain(true); }
    bool ShowAllUsers() const { return showAllUsers_; }
    // The limit in force (what the last limit check set).
    AdhocStatements::Limit CurrentLimit() const { return limit_; }
    // True while the message holds text the operator put there beyond the prefix it opened
    // with: typed, pasted, a template or a recalled code.
    bool HoldsMessage() const;
    // The box of the characters refused since the last one, now (it comes by itself once the
    // typing pauses for NotAddedPauseMs).
    void TellPendingNotAdded();
    int NotAddedPauseMs = 700;

    // The events of the compose side.
    void cboProperty_Click();
    void cboDepartment_Click();
    void optShowAllUser_Click(int index);
    void cmdSelect_Click();
    void lstUser_DblClick();
    void cmdUnselect_Click();
    void Command1_Click();
    void cmdTemplate_Click();
    void Recount();

private:
    // The picked job description appended to the message as far as it has room.
    void AddTemplate(const QString& picked);
    // The property list read into its box ("*" first) and the station's own property chosen in it
    // (the box then hidden); not read, "*" alone stays, shown, and the read is left for the next
    // command. False when the station's property names no entry (reported).
    bool ReadProperties(Module_Common::WindowReads& reads);
    // The limit check after every change of the message: what a change added beyond the limit
    // is refused, and the operator is told what was not added.
    void LimitCheck();
    void TellNotAdded(const QString& left);
    // Keeps what a change could not add, for the box that comes once the typing pauses.
    void NoteNotAdded(const QString& cut);
    // Puts a whole text into the message (fromStart: cut at its end when it is too long).
    void SetMessageFitted(const QString& text, bool fromStart);
    void AddChosen(const QString& name, const QString& number, const QString& description);
    void SortOnHeader(QTreeWidget* list, int column);

    QWidget* window_;
    AdhocStatements::Variant variant_;
    Controls c_;
    bool showAllUsers_ = false;
    Module_Common::ReadsLeft left_;
    bool checking_ = false;
    bool filling_ = false;
    // The message as the last limit check left it.
    QString accepted_;
    // The limit check tells nothing: its caller tells what was left out.
    bool quietCut_ = false;
    // What the limit check refused since the last box, and the pause that brings the box.
    QString notAdded_;
    QTimer* notAddedTimer_ = nullptr;
    AdhocStatements::Limit limit_{256, 260};
};
