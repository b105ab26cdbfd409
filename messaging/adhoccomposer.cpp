/*
 * Runs the recipient lists and the message box shared by two kinds of paging window, which
 * variant_ tells apart. Open reads the properties, then the directory of people and groups, then
 * resets the message to its prefix. Choosing puts rows into lstSelectedUser, which is itself the
 * record of the recipients. A change of the message ends in LimitCheck, which compares it with
 * accepted_, the last text that fitted. filling_, checking_ and quietCut_ silence handlers while
 * the code itself changes a widget, so they have to be set and cleared around such changes.
 */
#include "messaging/adhoccomposer.h"
#include "foundation/captions.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/textboxes.h"
#include "foundation/widgets/windowreads.h"
#include "jobentry/frmjobtemplate.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

namespace AS = AdhocStatements;

namespace {

// Column 0 is left for the row number, the recipient key and, in the group list, the tick.
const int ColName = 1;
const int ColNumber = 2;
const int ColDescription = 3;

// Looks at the name alone: "_DESK" is a group, "DESK" is not. SetRecipientKey goes further and
// also takes a row without a number for a group.
bool IsGroupName(const QString& text) { return text.startsWith(QLatin1Char('_')); }

// Fills a list from a statement, emptied first, as one of the step's reads; a list whose read
// failed keeps its rows (false).
bool Fill(QTreeWidget* list, const QString& sql, Module_Common::WindowReads& reads, const QString& what)
{
    return reads.Read(sql, what, [list, sql](Module_Common::Recordset& rs) {
        Module_Common::RefillListView(list, &rs, sql);
    });
}

// The name the property list's read is left under when it failed.
const QString PropertiesLeft = QStringLiteral("properties");

// Looked up at each call, not held in a constant, so a read is named with whatever CaptionText
// gives at that time.
QString DirectoryWhat() { return Module_Main::CaptionText(1437, QStringLiteral("the paging directory")); }

} // namespace

// The window becomes the QObject parent, so the composer is deleted with it.
AdhocComposer::AdhocComposer(QWidget* window, AS::Variant variant, const Controls& controls)
    : QObject(window), window_(window), variant_(variant), c_(controls)
{
    // activated and clicked come from the operator's own choice, not from setCurrentIndex or
    // setChecked. The code can therefore refill the boxes and preset the options without starting
    // a reload.
    connect(c_.cboProperty, &QComboBox::activated, this, [this] { cboProperty_Click(); });
    connect(c_.cboDepartment, &QComboBox::activated, this, [this] { cboDepartment_Click(); });
    connect(c_.optShowAllUser0, &QRadioButton::clicked, this, [this] { optShowAllUser_Click(0); });
    connect(c_.optShowAllUser1, &QRadioButton::clicked, this, [this] { optShowAllUser_Click(1); });
    connect(c_.lstUser, &QTreeWidget::itemDoubleClicked, this, [this] { lstUser_DblClick(); });
    connect(c_.lstSelectedUser, &QTreeWidget::itemClicked, c_.lstSelectedUser,
            [this] { c_.lstSelectedUser->setFocus(); });
    // itemChanged also fires when code sets a tick. filling_ keeps ReloadGroupStaff from
    // recounting the list once for every row it ticks.
    connect(c_.lstGroupUsers, &QTreeWidget::itemChanged, this, [this] {
        if (!filling_)
            Recount();
    });
    connect(c_.txtMessage, &QPlainTextEdit::textChanged, this, [this] { LimitCheck(); });
    // A key or a paste is weighed before it changes the message: one refused leaves the text,
    // its selection and the undo history as they were.
    if (auto* box = qobject_cast<TextBoxes::PlainTextBox*>(c_.txtMessage))
        box->limit = [this](const QString& after) {
            // Only weighs the change: accepted_ stays as it is here and moves on in LimitCheck,
            // once the text is really in the box.
            const AS::Fitted fitted = AS::FitChange(accepted_, after, Globals::Workstation.GCM);
            NoteNotAdded(fitted.cut);
            return fitted.text;
        };
    notAddedTimer_ = new QTimer(this);
    notAddedTimer_->setSingleShot(true);
    connect(notAddedTimer_, &QTimer::timeout, this, &AdhocComposer::TellPendingNotAdded);
    connect(c_.txtEmergency, &QLineEdit::returnPressed, this, [this] {
        ReloadEmergency(c_.txtEmergency->text());
        c_.txtMessage->setFocus();
    });
    // Qt's own sorting stays off, as it would move rows while they are being inserted. The headers
    // are made clickable by hand so that SortOnHeader can sort on request.
    for (QTreeWidget* list : {c_.lstUser, c_.lstSelectedUser, c_.lstGroupUsers}) {
        list->setSortingEnabled(false);
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, list,
                [this, list](int column) { SortOnHeader(list, column); });
    }
}

// ---- opening --------------------------------------------------------------------------------

bool AdhocComposer::ReadProperties(Module_Common::WindowReads& reads)
{
    const QString label = QStringLiteral("frmEmergency - Form_Load : ");
    // "*" takes index 0, so the properties sit at 1, 2, 3 in the order they were read, and a
    // numeric property setting can serve directly as the index.
    c_.cboProperty->clear();
    c_.cboProperty->addItem(QStringLiteral("*"));
    const bool propertiesRead =
        reads.Read(AS::PropertiesSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
                   [this](Module_Common::Recordset& rs) {
                       for (; !rs.IsEOF(); rs.MoveNext())
                           c_.cboProperty->addItem(rs.Text(1).trimmed());
                   });
    if (propertiesRead)
        left_.Succeeded(PropertiesLeft);
    else
        left_.Failed(PropertiesLeft, [this](bool) {
            // The retry makes its own WindowReads, because the one passed in belongs to the caller
            // and is gone by then. ReadProperties also returns true after a failed read, when it
            // falls back to "*", so the retry has to ask Left as well before it counts as done.
            Module_Common::WindowReads again(window_, Module_Common::ListKeptText());
            return ReadProperties(again) && !left_.Left(PropertiesLeft);
        });

    const QString fixed = Globals::Workstation.Property.trimmed();
    // The station's own property cannot be chosen from a list not read: every property is shown
    // (the box says why) until the list is read, by the next command.
    const bool isFixed = fixed != QLatin1String("*") && propertiesRead;
    if (isFixed) {
        bool ok = false;
        const int position = fixed.toInt(&ok);
        // With "*" and three properties count() is 4, so 1 to 3 are accepted; 0, 4 and a text that
        // is no number are reported. Index 0 is refused because it would stand for every property.
        if (!ok || position < 1 || position >= c_.cboProperty->count()) {
            Module_Common::ReportError(window_, label, false, 380,
                                       QStringLiteral("The property setting \"") + fixed +
                                           QStringLiteral("\" is no position of the property list"));
            return false;
        }
        c_.cboProperty->setCurrentIndex(position);
        // More than looks: Open reads this hidden state back to learn that the property is fixed.
        c_.cboProperty->setVisible(false);
        // The single-pane window keeps the label in sight.
        c_.Label3->setVisible(variant_ == AS::Variant::Emergency);
    } else {
        c_.cboProperty->setCurrentIndex(0);
        c_.cboProperty->setVisible(true);
        c_.Label3->setVisible(true);
    }
    return true;
}

// Returns false only for a property setting that fits no position. A failed read of the properties
// or the directory still gives true, and the window opens with what it has. The message is reset
// on both paths.
bool AdhocComposer::Open()
{
    Module_Common::WindowReads reads(window_, Module_Common::ListsKeptText());
    if (!ReadProperties(reads)) {
        ResetMessage();
        return false;
    }
    // The station's own property chosen: the box is hidden.
    const bool isFixed = c_.cboProperty->isHidden();
    // Set by hand, since setChecked does not emit clicked, and before ReloadStaff, which reads
    // people only while this is true.
    showAllUsers_ = true;
    c_.optShowAllUser0->setChecked(true);
    if (isFixed && variant_ == AS::Variant::Adhoc)
        ReloadStaff(c_.cboProperty->currentText().trimmed(), QString(), reads);
    else
        ReloadStaff(QString(), QString(), reads);
    ResetMessage();
    return true;
}

// ---- the directory ----------------------------------------------------------------------------

void AdhocComposer::ReloadStaff(const QString& DCode, const QString& D2Code)
{
    Module_Common::WindowReads reads(window_, Module_Common::ListsKeptText());
    ReloadStaff(DCode, D2Code, reads);
}

// An empty DCode stands for every property, an empty D2Code for every department. The method reads
// first and changes lstUser last: a failed read of the people, the property count, the prefix or
// the groups returns before the clear. A failed read of the departments does not stop it, since
// only their box depends on it.
void AdhocComposer::ReloadStaff(const QString& DCode, const QString& D2Code, Module_Common::WindowReads& reads)
{
    const bool sqlServer = Globals::Workstation.SQLServer;
    // The people and the groups are read before the directory is emptied: one not read leaves
    // the directory as it was.
    Module_Common::Recordset people;
    // Without people the recordset stays unused and the directory shows groups alone.
    if (showAllUsers_) {
        if (!reads.Read(AS::PeopleSql(DCode, D2Code, variant_, sqlServer), DirectoryWhat(),
                        [&people](Module_Common::Recordset& rs) { people = rs; }))
            return;
        // The department box is refilled only when no department was given. Refilling it after a
        // department was chosen would put the box back to "*" while the list shows that
        // department. Callers pass "" for the property "*", so that case comes through here too.
        if (DCode != QLatin1String("*") && D2Code.isEmpty())
            reads.Read(AS::DepartmentsSql(DCode), Module_Main::CaptionText(1428, QStringLiteral("the departments")),
                       [this](Module_Common::Recordset& rs) {
                           // Cleared inside the callback, so the old departments survive a read
                           // that fails.
                           c_.cboDepartment->clear();
                           c_.cboDepartment->addItem(QStringLiteral("*"));
                           for (; !rs.IsEOF(); rs.MoveNext())
                               if (!rs.Value(0).isNull())
                                   c_.cboDepartment->addItem(rs.Text(0).trimmed());
                           c_.cboDepartment->setCurrentIndex(0);
                       });
    }

    // Chooses the group statement. No property, or a database with just one, gives all groups;
    // with several, only the groups carrying the property's prefix. A property with no prefix row,
    // or a null prefix, leaves the statement empty, and the directory then shows no groups.
    QString groups;
    if (DCode.isEmpty()) {
        groups = AS::AllGroupsSql();
    } else {
        int properties = 0;
        if (!reads.Read(AS::PropertyCountSql(), DirectoryWhat(),
                        [&properties](Module_Common::Recordset& rs) { properties = rs.IsEOF() ? 0 : rs.Value(0).toInt(); }))
            return;
        if (properties == 1) {
            groups = AS::AllGroupsSql();
        } else if (!reads.Read(AS::GroupPrefixSql(DCode), DirectoryWhat(), [&groups](Module_Common::Recordset& rs) {
                       if (!rs.IsEOF() && !rs.Value(0).isNull())
                           groups = AS::GroupsWithPrefixSql(rs.Text(0).trimmed());
                   })) {
            return;
        }
    }
    Module_Common::Recordset groupRows;
    if (!groups.isEmpty() &&
        !reads.Read(groups, DirectoryWhat(), [&groupRows](Module_Common::Recordset& rs) { groupRows = rs; }))
        return;
    // The users and groups read again keep the rows chosen among them, by their keys.
    const Module_Common::ListChoice chosen(c_.lstUser);
    c_.lstUser->clear();
    if (showAllUsers_) {
        Module_Common::RecordsetToListView(c_.lstUser, &people, true, false);
        for (int i = 0; i < c_.lstUser->topLevelItemCount(); ++i) {
            QTreeWidgetItem* person = c_.lstUser->topLevelItem(i);
            // The keys have to be on the rows before chosen.Restore() runs, as they are how it
            // finds them again.
            SetRecipientKey(person, person->text(ColName), person->text(ColNumber));
        }
    }
    // The groups follow the people and are numbered from 1 again, however many people come before
    // them.
    int row = 1;
    for (; !groupRows.IsEOF(); groupRows.MoveNext(), ++row) {
        auto* item = new QTreeWidgetItem(c_.lstUser);
        item->setText(0, QString::number(row));
        item->setText(ColName, groupRows.Text(0).trimmed());
        SetRecipientKey(item, item->text(ColName), QString());
    }
    chosen.Restore();
}

// Shows a group's members, all ticked, and sets both counts to the same number. Command1_Click
// later compares the two labels: with 5 members both say 5; unticking one makes Recount write 4
// into lblSelected, while lblQCnt keeps 5 as the size of the group. An empty DCode just empties
// the list.
void AdhocComposer::ReloadGroupStaff(const QString& DCode)
{
    filling_ = true;
    if (DCode.isEmpty()) {
        c_.lstGroupUsers->clear();
    } else {
        Module_Common::WindowReads reads(window_, Module_Common::ListKeptText());
        Fill(c_.lstGroupUsers, AS::GroupMembersSql(DCode, variant_, Globals::Workstation.SQLServer), reads,
             Module_Main::CaptionText(1438, QStringLiteral("the members of the group")));
    }
    const int count = c_.lstGroupUsers->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        c_.lstGroupUsers->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // Released only after the last tick is set; from here on a tick by the operator counts.
    filling_ = false;
    c_.lblSelected->setText(QString::number(count));
    c_.lblQCnt->setText(QString::number(count));
}

void AdhocComposer::Recount()
{
    qint16 ticked = 0;
    for (int i = 0; i < c_.lstGroupUsers->topLevelItemCount(); ++i)
        if (c_.lstGroupUsers->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++ticked;
    c_.lblSelected->setText(QString::number(ticked));
}

// While ListsRead answers false the directory is left alone. "*" is turned into the empty code
// ReloadStaff takes for every property, and the empty department makes it refill the department
// box when people are shown.
void AdhocComposer::cboProperty_Click()
{
    if (!ListsRead())
        return;
    const QString property = c_.cboProperty->currentText().trimmed();
    if (property == QLatin1String("*"))
        ReloadStaff(QString(), QString());
    else
        ReloadStaff(property, QString());
}

// With the property "*" the chosen department has no effect and the whole directory is read.
// Otherwise the department goes on as it stands, "*" included; as it is not empty, ReloadStaff
// leaves the department box alone.
void AdhocComposer::cboDepartment_Click()
{
    if (!ListsRead())
        return;
    const QString property = c_.cboProperty->currentText().trimmed();
    if (property == QLatin1String("*"))
        ReloadStaff(QString(), QString());
    else
        ReloadStaff(property, c_.cboDepartment->currentText().trimmed());
}

// Index 0 shows people and groups, index 1 groups only. The reload goes through the property
// handler, so a department chosen earlier no longer narrows the list.
void AdhocComposer::optShowAllUser_Click(int index)
{
    showAllUsers_ = index == 0;
    cboProperty_Click();
}

QString AdhocComposer::PropertyText() const { return c_.cboProperty->currentText().trimmed(); }

// ---- choosing -------------------------------------------------------------------------------

void AdhocComposer::SetRecipientKey(QTreeWidgetItem* row, const QString& name, const QString& number)
{
    // The key survives a reload, unlike the row's position. "_DESK" gives "group\t_DESK"; a person
    // with number " 101 " gives "person\t101". People go by number, so two of the same name stay
    // apart, and the prefix keeps a group from matching a person's number.
    const bool group = IsGroupName(name) || number.trimmed().isEmpty();
    row->setData(0, Module_Common::ItemKeyRole,
                 group ? QStringLiteral("group\t") + name : QStringLiteral("person\t") + number.trimmed());
}

// Adds without looking for duplicates: the same recipient may stand in the list twice, and
// RecipientCount sorts that out. Column 0 is "1" in every row added here, not a running number.
void AdhocComposer::AddChosen(const QString& name, const QString& number, const QString& description)
{
    auto* item = new QTreeWidgetItem(c_.lstSelectedUser);
    item->setText(0, QStringLiteral("1"));
    item->setText(ColName, name);
    item->setText(ColNumber, number);
    SetRecipientKey(item, name, number);
    if (variant_ == AS::Variant::Adhoc)
        item->setText(ColDescription, description);
}

void AdhocComposer::cmdSelect_Click()
{
    QTreeWidgetItem* row = c_.lstUser->currentItem();
    if (!row)
        return;
    const QString name = row->text(ColName);
    // A group carries its name in the number column too. RecipientCount passes over rows with an
    // empty number, so without it the group's members would not be counted.
    if (IsGroupName(name))
        AddChosen(name, name, QString());
    else
        AddChosen(name, row->text(ColNumber), row->text(ColDescription));
    // The single-pane window keeps its directory whole, so the same person can be chosen there
    // again.
    if (variant_ == AS::Variant::Emergency)
        return;
    // The chosen person or group leaves the directory.
    for (int i = c_.lstUser->topLevelItemCount() - 1; i >= 0; --i)
        if (c_.lstUser->topLevelItem(i)->isSelected())
            delete c_.lstUser->takeTopLevelItem(i);
}

// A group is opened, not chosen: its members are listed and its name is put in lblGroups, where
// Command1_Click picks it up. A person is chosen at once, as by cmdSelect_Click.
void AdhocComposer::lstUser_DblClick()
{
    QTreeWidgetItem* row = c_.lstUser->currentItem();
    if (!row)
        return;
    const QString name = row->text(ColName);
    if (IsGroupName(name)) {
        ReloadGroupStaff(name);
        c_.lblGroups->setText(name);
        return;
    }
    cmdSelect_Click();
}

// The two variants differ. Emergency drops one row for good; Adhoc moves every highlighted row
// back to the directory, undoing what cmdSelect_Click took out. The speed-dial code also calls
// this method, so it has to cope with nothing being highlighted.
void AdhocComposer::cmdUnselect_Click()
{
    QTreeWidget* chosen = c_.lstSelectedUser;
    if (variant_ == AS::Variant::Emergency) {
        // The first highlighted row only; it does not go back to the directory.
        for (int i = 0; i < chosen->topLevelItemCount(); ++i)
            if (chosen->topLevelItem(i)->isSelected()) {
                delete chosen->takeTopLevelItem(i);
                return;
            }
        return;
    }
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(chosen);
    if (rows.isEmpty())
        return;
    for (QTreeWidgetItem* row : rows) {
        auto* back = new QTreeWidgetItem;
        const QString name = row->text(ColName);
        back->setText(0, name);
        back->setText(ColName, name);
        // The number column of a group only repeats its name, so it stays empty here, as in a
        // group row fresh from the database.
        if (!IsGroupName(name)) {
            back->setText(ColNumber, row->text(ColNumber));
            back->setText(ColDescription, row->text(ColDescription));
        }
        // Gives the returned row the kind of key ReloadStaff gives, so a later reload can keep it
        // chosen.
        SetRecipientKey(back, name, row->text(ColNumber));
        c_.lstUser->insertTopLevelItem(0, back);
    }
    // Runs from the end because taking a row out shifts those below it. takeTopLevelItem hands the
    // row over to the caller, hence the delete.
    for (int i = chosen->topLevelItemCount() - 1; i >= 0; --i)
        if (chosen->topLevelItem(i)->isSelected())
            delete chosen->takeTopLevelItem(i);
    // The rows went in at the top; this sort puts them in place and orders the whole directory by
    // name, people and groups together.
    c_.lstUser->sortItems(ColName, Qt::AscendingOrder);
}

// Adds the group shown, whole or in part. Equal labels mean nobody was unticked: 5 of 5 adds one
// row with the group's name. 4 of 5 adds four separate people instead, and 0 of 5 adds nothing.
void AdhocComposer::Command1_Click()
{
    EditorWidgets::BusyCursor busy;
    if (c_.lblSelected->text() != c_.lblQCnt->text()) {
        for (int i = 0; i < c_.lstGroupUsers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* member = c_.lstGroupUsers->topLevelItem(i);
            if (member->checkState(0) == Qt::Checked)
                AddChosen(member->text(ColName), member->text(ColNumber), member->text(ColDescription));
        }
        return;
    }
    AddChosen(c_.lblGroups->text(), c_.lblGroups->text(), QString());
}

void AdhocComposer::ClearRecipients()
{
    c_.lstSelectedUser->clear();
    filling_ = true;
    c_.lstGroupUsers->clear();
    filling_ = false;
}

// Cuts the chosen list down to the given rows and highlights what remains. Each match is struck
// off the copy, so a recipient stays only as often as it was given. With A, B, A in the list and
// one A given, the walk from the end keeps the last A, then deletes B and the first A.
void AdhocComposer::KeepOnly(const QList<AdhocRecipient>& rows)
{
    QList<AdhocRecipient> left = rows;
    QTreeWidget* chosen = c_.lstSelectedUser;
    chosen->clearSelection();
    for (int i = chosen->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = chosen->topLevelItem(i);
        const AdhocRecipient r{item->text(ColName), item->text(ColNumber)};
        const qsizetype at = left.lastIndexOf(r);
        if (at < 0) {
            delete chosen->takeTopLevelItem(i);
            continue;
        }
        left.removeAt(at);
        item->setSelected(true);
    }
    // NoUpdate moves only the current row; the default would change the selection just made.
    if (chosen->topLevelItemCount() > 0)
        chosen->setCurrentItem(chosen->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

// In the Adhoc window choosing took rows out of the directory; reading it afresh brings them back.
// The workstation's setting decides whether the reload is narrowed, not the property showing in
// the box.
void AdhocComposer::ReloadAfterSend()
{
    if (Globals::Workstation.Property.trimmed() != QLatin1String("*"))
        ReloadStaff(PropertyText(), QString());
    else
        ReloadStaff(QString(), QString());
}

// Top to bottom, duplicates included. KeepOnly matches on the same two fields, so rows from here
// can be handed to it.
QList<AdhocRecipient> AdhocComposer::SelectedRecipients() const
{
    QList<AdhocRecipient> rows;
    for (int i = 0; i < c_.lstSelectedUser->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = c_.lstSelectedUser->topLevelItem(i);
        rows.append({item->text(ColName), item->text(ColNumber)});
    }
    return rows;
}

// Returns -1 when a group's members could not be read, which a caller has to keep apart from 0,
// nobody to page. With person 101 chosen and a group of 101 and 102, the result is 2. It queries
// the database once for every chosen group row with a number.
int AdhocComposer::RecipientCount() const
{
    // The people the chosen rows name, each once: the send pages a person chosen twice, or
    // chosen and again a member of a chosen group, only once.
    QSet<QString> people;
    for (const AdhocRecipient& r : SelectedRecipients()) {
        if (r.number.isEmpty())
            continue;
        if (!r.IsGroup()) {
            people.insert(r.number.trimmed());
            continue;
        }
        Module_Common::ReadResult read = Module_Common::ReadRows(AS::GroupMemberNumbersSql(r.name));
        Module_Common::Recordset* rs = read.Rows();
        if (!rs) {
            read.Told(Module_Main::CaptionText(2154, QStringLiteral("the members of the group"))); // the send's progress says the count is not known
            return -1;
        }
        for (; !rs->IsEOF(); rs->MoveNext())
            if (!rs->Text(0).trimmed().isEmpty())
                people.insert(rs->Text(0).trimmed());
    }
    return int(people.size());
}

// ---- the message ----------------------------------------------------------------------------

QString AdhocComposer::MessageText() const { return c_.txtMessage->toPlainText(); }

// setPlainText fires textChanged, so LimitCheck brings accepted_, the limit and the counts into
// line. It also clears the undo history: Ctrl+Z does not bring the previous message back.
void AdhocComposer::ResetMessage() { c_.txtMessage->setPlainText(AS::MessagePrefix(Globals::User.UserID)); }

// The prefix alone does not count as a message. Both sides are trimmed, so a blank at the end of
// either makes no difference.
bool AdhocComposer::HoldsMessage() const
{
    const QString text = c_.txtMessage->toPlainText().trimmed();
    return !text.isEmpty() && text != AS::MessagePrefix(Globals::User.UserID).trimmed();
}

void AdhocComposer::LimitCheck()
{
    if (checking_)
        return;
    // The correction below changes the text and fires textChanged again; the flag stops that inner
    // call.
    checking_ = true;
    const QString text = c_.txtMessage->toPlainText();
    // What the change added beyond the limit is refused; the text typed before it stays.
    const AS::Fitted fitted = AS::FitChange(accepted_, text, Globals::Workstation.GCM);
    if (fitted.text != text) {
        // Only what went over is taken out, in the same undo step as the change that brought it
        // (an input method's text, say): the history before it stays.
        TextBoxes::ReplaceDiffering(c_.txtMessage, fitted.text, true);
        QTextCursor cursor = c_.txtMessage->textCursor();
        cursor.setPosition(fitted.cursor);
        c_.txtMessage->setTextCursor(cursor);
    }
    // The baseline for the next change: FitChange can tell what was added only by comparing with
    // it.
    accepted_ = fitted.text;
    // Worked out anew at each change, since the text itself can move it: without GCM, by the rule
    // TellNotAdded shows, a single character above code 255 lowers it from 256 to 140.
    limit_ = AS::MessageLimit(fitted.text, Globals::Workstation.GCM);
    c_.lblMaxCount->setText(Module_Main::CaptionText(1181, QStringLiteral("Max Characters :")) +
                            QLatin1Char(' ') + QString::number(limit_.limit) + QLatin1Char(' '));
    c_.lblCount->setText(Module_Main::CaptionText(1182, QStringLiteral("No of Character(s):")) +
                         QLatin1Char(' ') + QString::number(Module_Common::CharacterCount(fitted.text)));
    checking_ = false;
    NoteNotAdded(fitted.cut);
}

void AdhocComposer::NoteNotAdded(const QString& cut)
{
    // quietCut_ is set while AddTemplate writes, because that method reports the leftover itself.
    if (cut.isEmpty() || quietCut_)
        return;
    // Keys typed on into a full message are refused one by one: the box comes once the typing
    // pauses and names every character refused since the last box (a box at the first key
    // would take the keys that follow, and name only that one).
    notAdded_ += cut;
    // start() on a running timer begins the wait again, so "a", "b" and "c" refused in quick
    // succession end in one box naming "abc".
    notAddedTimer_->start(NotAddedPauseMs);
}

void AdhocComposer::TellPendingNotAdded()
{
    // Needed because cmdTemplate_Click calls this directly, while the timer may still be running.
    notAddedTimer_->stop();
    if (notAdded_.isEmpty())
        return;
    // Taken and cleared before the box opens: whatever is refused while it is up starts a new
    // pending text, neither lost nor named twice.
    const QString left = notAdded_;
    notAdded_.clear();
    TellNotAdded(left);
}

void AdhocComposer::TellNotAdded(const QString& left)
{
    QString shown = left;
    // size() counts UTF-16 units, of which some characters take two, so the quote is capped by
    // both measures.
    if (Module_Common::CharacterCount(shown) > 80 || shown.size() > 160)
        shown = AS::FirstCharactersWithin(shown, 80, 160) + QStringLiteral("...");
    const QString rule =
        Globals::Workstation.GCM
            ? Module_Main::CaptionText(1776, QStringLiteral("A message holds at most 900 characters."))
            : Module_Main::CaptionText(1777, QStringLiteral("A message holds at most 256 characters, or 140 when it "
                                                            "has a character above code 255."));
    // The number is that of the whole text, not of the shortened quote: 200 refused characters
    // show 80 and "...", but are told as 200.
    Module_Common::ShowErrorBox(
        Module_Main::CaptionText(1778, QStringLiteral("The message is full: these %1 character(s) were not added:"))
                .arg(Module_Common::CharacterCount(left)) +
            QStringLiteral("\n\"") + shown + QStringLiteral("\"\n") + rule + QLatin1Char('\n') +
            Module_Main::CaptionText(1779, QStringLiteral("The message as it stands is kept; shorten it to add more.")),
        window_);
}

void AdhocComposer::SetMessageFitted(const QString& text, bool fromStart)
{
    // A text put in whole (a recalled code) is cut at its end, not in its middle.
    if (fromStart)
        accepted_.clear();
    // LimitCheck runs inside this call, through textChanged. That is why accepted_ has to be
    // cleared before it: against an empty baseline the whole text counts as added.
    c_.txtMessage->setPlainText(text);
}

void AdhocComposer::cmdTemplate_Click()
{
    // Tells refused keys now, so that the timer does not raise their box over the open picker.
    TellPendingNotAdded();
    // Added to the message as it stands when the picker closes.
    frmJobTemplate::PickTextThen(window_, [this](const QString& picked) { AddTemplate(picked); });
}

// Appends as much of the template as fits. An empty pick changes nothing but refreshes the count,
// and a message already over the template limit takes none of it.
void AdhocComposer::AddTemplate(const QString& picked)
{
    if (picked.isEmpty()) {
        c_.lblCount->setText(Module_Main::CaptionText(1182, QStringLiteral("No of Character(s):")) +
                             QLatin1Char(' ') +
                             QString::number(Module_Common::CharacterCount(c_.txtMessage->toPlainText())));
        return;
    }
    const QString text = c_.txtMessage->toPlainText();
    const AS::Limit fill = AS::TemplateLimit(text, Globals::Workstation.GCM);
    if (Module_Common::CharacterCount(text) > fill.limit) {
        Module_Common::ReportError(window_, QStringLiteral("frmEmergency - cmdTemplate : "), false,
                                   Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("The message is longer than ") +
                                       QString::number(fill.limit) +
                                       QStringLiteral(" characters: no template text appended"));
        TellNotAdded(picked);
        return;
    }
    // The template fills the message up to its room; whatever of it stays out is told once.
    quietCut_ = true;
    // Appended as one undo step: Ctrl+Z takes the template back, not the message.
    TextBoxes::ReplaceDiffering(c_.txtMessage, AS::AppendTemplate(text, picked, Globals::Workstation.GCM));
    // Back to false as soon as the text is in, or keys refused later would go untold.
    quietCut_ = false;
    c_.txtMessage->moveCursor(QTextCursor::End);
    // Measured from the box, after LimitCheck has had its say. If the message grew from 250 to 256
    // and the template has 10 characters, mid(6) yields the last 4 as not added. This holds as
    // long as the template goes in unchanged at the end.
    const QString left = picked.mid(c_.txtMessage->toPlainText().size() - text.size());
    // LimitCheck has just written its own limit; the one the template was fitted to replaces it
    // until the next change of the text.
    limit_ = fill;
    c_.lblMaxCount->setText(Module_Main::CaptionText(1181, QStringLiteral("Max Characters :")) +
                            QLatin1Char(' ') + QString::number(fill.limit) + QLatin1Char(' '));
    c_.lblCount->setText(Module_Main::CaptionText(1182, QStringLiteral("No of Character(s):")) +
                         QLatin1Char(' ') +
                         QString::number(Module_Common::CharacterCount(c_.txtMessage->toPlainText())));
    if (!left.isEmpty())
        TellNotAdded(left);
}

void AdhocComposer::ReloadEmergency(const QString& DCode)
{
    // Stays empty for an empty code, which is not looked up at all and ends in the same "Not
    // found" branch as an unknown one.
    Module_Common::Recordset rows;
    if (!DCode.isEmpty()) {
        Module_Common::ReadResult read = Module_Common::ReadRows(AS::SpeedDialSql(DCode, PropertyText()));
        Module_Common::Recordset* rs = read.Rows();
        if (!rs) {
            // No verdict on the code: the message and the recipients stay as they are.
            read.Tell(window_, Module_Main::CaptionText(1439, QStringLiteral("The speed-dial code %1")).arg(DCode),
                      Module_Main::CaptionText(1440, QStringLiteral("The message and the recipients stay as they are: "
                                                                    "press Enter in the code box to read it again.")));
            return;
        }
        // Copied out, because the read it points into ends with this block.
        rows = *rs;
    }
    if (rows.IsEOF()) {
        Module_Common::ShowPlainBox(DCode + QStringLiteral(" Not found in the database!!!!"), window_);
        cmdUnselect_Click();
        filling_ = true;
        c_.lstGroupUsers->clear();
        filling_ = false;
        // The composed text stays: only a code found fills the message.
        return;
    }
    // Takes out highlighted rows only; other recipients chosen before stay, and the code's group
    // joins them.
    cmdUnselect_Click();
    // In the Adhoc window every row found adds its group, while the message and the members shown
    // are those of the last row.
    for (; !rows.IsEOF(); rows.MoveNext()) {
        SetMessageFitted(rows.Text(QStringLiteral("sMessage")).trimmed(), true);
        const QString group = rows.Text(QStringLiteral("sPageGroup")).trimmed();
        AddChosen(group, group, QString());
        ReloadGroupStaff(group);
        // Has to name the group whose members were just loaded: Command1_Click adds this name when
        // all of them are ticked.
        c_.lblGroups->setText(group);
        // The single-pane window takes the first code found only.
        if (variant_ == AS::Variant::Emergency)
            break;
    }
}

// ---- sorting --------------------------------------------------------------------------------

void AdhocComposer::SortOnHeader(QTreeWidget* list, int column)
{
    // Column 0 holds numbers, and compared as text 10 would come before 2.
    EditorWidgets::SortByHeader(list, column,
                                column == 0 ? EditorWidgets::HeaderSort::NumberFirstColumn
                                            : EditorWidgets::HeaderSort::Text);
}
