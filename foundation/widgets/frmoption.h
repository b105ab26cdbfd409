#pragma once
// frmOption: the logged-in operator's view of the main window (date range, refresh interval,
// locations, whose jobs, job types, statuses) and a few workstation flags. Opened modeless
// from the main window's File menu on its one shared instance; each opening loads afresh
// from VADazuze.ini and the user's row of tbSecurityUser, and already sets part of the view
// state. Save writes both back, sets the view state the main window's next refresh reads,
// and closes. The statements are frmoptionstatements.h's.
//
// The option-button array "Added By" is optAddedBy[0..2], named optAddedBy_0 .. optAddedBy_2.
// The form is frmoption.ui.
#include "foundation/widgets/windowreads.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmOption;
}

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);
    ~frmOption() override;

    // The load; a failing step ends it there (reported with "Form Load : ", no box). A read that
    // failed is told in a box; the boxes then show defaults, not the stored view, and Save asks
    // before it stores them (No reads the view again).
    void Load();
    void ApplySelectedLanguage();

    void cmdSave_Click();
    void cmdClose_Click();
    void cboStartDate_Change();
    void chkSysDate_Click();

    // Check-box values as the view columns hold them: 0 clear, 1 ticked, 2 greyed.
    static int CheckValue(const QCheckBox* box);
    // False (current error 380) for a value other than 0, 1 or 2.
    static bool SetCheckValue(QCheckBox* box, int value);

    QGroupBox* fraRefresh = nullptr;
    QLabel* Label1 = nullptr;
    QDateTimeEdit* cboStartDate = nullptr;
    QLabel* Label2 = nullptr;
    QDateTimeEdit* cboEndDate = nullptr;
    QCheckBox* chkSysDate = nullptr;
    QLabel* lblRefresh = nullptr;
    QLineEdit* txtRefreshTime = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtRoomNoLen = nullptr;
    QLabel* lblProperty = nullptr;
    QComboBox* cboProperty = nullptr;
    QLabel* lblAssignTo = nullptr;
    QLineEdit* txtAssignTo = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkAllPending = nullptr;
    QCheckBox* chkFilterPaging = nullptr;
    QCheckBox* chkAllowVacant = nullptr;
    QGroupBox* fraView = nullptr;
    QGroupBox* fraLocation = nullptr;
    QCheckBox* chkRoom = nullptr;
    QCheckBox* chkCommonArea = nullptr;
    QGroupBox* fraAddedBy = nullptr;
    std::array<QRadioButton*, 3> optAddedBy{};
    QGroupBox* fraDept = nullptr;
    std::array<QCheckBox*, 9> chkDept{}; // chkDept1 .. chkDept9
    QGroupBox* fraStatus = nullptr;
    std::array<QCheckBox*, 6> chkStatus{}; // chkStatus0 .. chkStatus5
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    bool viewUnread_ = false;
    // The property list, when its read failed: Save reads it again first, and stores nothing from
    // a list not read.
    Module_Common::ReadsLeft left_;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool LoadSteps();
    // The property list read into its box ("*" first); not read, the box keeps "*" alone and the
    // read waits for Save. Read, the station's property is chosen in it; false when the stored
    // property names no entry (the current error set).
    bool ReadProperties(Module_Common::WindowReads& reads, bool* read);
    // The save; every failure is told in one box (what failed, what was kept, what to do) and
    // logged with "frmOption - cmdSave_Click : ". True once saved and closed.
    bool SaveSteps();
    // A typed value refused before anything is written: the box, the focus back in the box.
    bool Refuse(QLineEdit* box, const QString& reason);
    int AddedByChoice() const;

    std::unique_ptr<Ui::frmOption> ui;
};
