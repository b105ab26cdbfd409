#pragma once
// frmScheduleJob ("Scheduler", frmschedulejob.ui): the recurring job schedules of tbPM. A
// schedule names a category, a job code of the catalogue, a location (a guest room, or a
// common area), its status, an interval with its interval type, its commencement and its
// expiry. The client adds, changes, deletes, lists and prints them; the call-center server
// raises the jobs. Opened modeless from the main window's "ScheduleJob" item (right 22).
//
// Two pickers share ListView1: the job-code picker (Picture1, search by description) and the
// location picker (Picture2, search by common-area name); a double click takes the entry.
// The Print button stays disabled until SetPrintEnabled(true); a click then sends
// printRequested with the request of routingconfig/printrequests.h ("ScheduleJob").
#include "foundation/widgets/notsaved.h"
#include "routingconfig/pendingreads.h"
#include "routingconfig/printrequests.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QTreeWidgetItem;
namespace Ui {
class frmScheduleJob;
}

class frmScheduleJob : public QWidget {
    Q_OBJECT
public:
    // The picker's mode: none yet, job codes, locations.
    enum PickerMode { PickNone = 0, PickJobCode = 1, PickLocation = 2 };

    explicit frmScheduleJob(QWidget* parent = nullptr);
    ~frmScheduleJob() override;

    void Load();
    void ReloadSchedule(const QString& DCode);
    void ReloadCategoryCombo();
    // After a save: the categories and the schedules read again as one.
    void ReloadAfterSave();
    // The location box's entries for the location type chosen: the guest rooms or the common areas.
    void LoadLocations();
    void SetPrintEnabled(bool enabled);
    PickerMode Mode() const { return mode_; }

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdSearch_Click();
    void Command1_Click();
    void Picture1_Click();
    void Picture2_Click();
    void cboJobCode_Click();
    void cboLocation_Click();
    void optLocation_Click(int index);

signals:
    void printRequested(const RoutingPrint::PrintRequest& request);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Before a save: the reads that failed are made again (refused, told, when one fails again), and
    // a chooser box whose text names no entry is told and refused.
    bool RefuseUnmatched();
    // How a box names a listed schedule: its job code and location.
    static QString ScheduleName(const QTreeWidgetItem* row);
    void lstSchedule_ItemClick(QTreeWidgetItem* item);
    // After a save or a refusal, the list reloaded: the boxes filled again from the row they
    // showed, as stored now (none when it is gone).
    void ShowStoredRow();
    void ListView1_DblClick();
    int LocationType() const;
    // The description of the job code, or the name of the common area, the box names, read into the
    // label beside it; false when the read failed (told, made again before the next command).
    bool ShowName(QLabel* label, QComboBox* box, bool command);

    // Every list of the window (the schedules, the job codes, the locations, the categories), read
    // as one: false when one could not be read (told in one box naming each list not read, and read
    // again before the next command).
    bool ReadLists(bool command);
    // Each list's read (command: made again before a command, so a box keeps its text).
    RoutingWindowUtil::ListRead ScheduleRead();
    RoutingWindowUtil::ListRead JobCodeRead(bool command);
    RoutingWindowUtil::ListRead LocationRead(bool command);
    RoutingWindowUtil::ListRead CategoryRead(bool command);

    std::unique_ptr<Ui::frmScheduleJob> ui;
    bool loaded_ = false;
    PickerMode mode_ = PickNone;
    // The location type whose entries the location box offers (-1: none read).
    int locationsOf_ = -1;
    // The row the boxes were filled from: what an Update checks and writes.
    Module_Common::ShownRow shown_;
    // The reads that failed, made again before the next Add, Update or Delete.
    RoutingWindowUtil::PendingReads pending_;
};
