#pragma once
// frmNewJob2: the single-list job-entry window, which the main window opens for New Job and
// Schedule Job when [General] LoadNewJob is not "1". The operator chooses Guest Room (the
// room is looked up as it is typed) or Common Area (a location is ticked), finds a job code in
// the one searchable job list (double-click) or types it into the code box (Enter), and the
// window proposes the level-0 runner (jobentry/runnerrule.h). Enter in the quantity, the
// other details and the runner box adds the item; Send hands the items to the server link's
// job save (frmSocket::SendSaveJobCmd2), one job per item.
//
// What both job-entry windows share lives in jobentryform.h (mode, Send, the job save's
// view), entrypanel.h (room, runner and common-area lists), jobitemlist.h (the items) and
// entrywidgets.h (keys, type-ahead, colours, sorting); this class wires its own controls to
// them.
#include "jobentry/entrypanel.h"
#include "jobentry/jobentryform.h"
#include "jobentry/jobitemlist.h"

#include <memory>

namespace Ui {
class frmNewJob2;
}

class frmNewJob2 : public JobEntryForm {
    Q_OBJECT
public:
    explicit frmNewJob2(QWidget* parent = nullptr);
    ~frmNewJob2() override;

    // Loading: runs once, before the window is first shown. A step that fails is logged as
    // "Form Load : " and the load goes on; the loading flag is always cleared at its end.
    void Load() override;
    // True while the window loads.
    bool FormLoading() const { return bFormLoading; }

    // The incoming-call pre-fill (nothing in the program calls it: incoming calls open the
    // tabbed window): the title, the room (looked up), extension, guest code and name.
    bool ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                   const QString& strCustName);
    void ApplySelectedLanguage() override;

    // The job-code picker in job-entry mode on this window; the focus then goes to the
    // quantity.
    void ShowJobTemplate();

    // RunnerRuleWindow (the rest is the base's).
    QString SelectedLocationId() const override;
    bool IsSingleListForm() const override { return true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    JobEntry::JobItemList& Items() override { return items_; }
    const JobEntry::JobItemList& Items() const override { return items_; }
    void FillSnapshot(JobEntrySnapshot& s) const override;
    bool SaveThrough(frmSocket& link, JobSaveOutcome* outcome) override;
    JobSaveOutcome SettleThrough(frmSocket& link) override;
    QWidget* PutBackAssignee(const QString& assignee) override;
    void SetSendEnabled(bool on) override;
    void DepartmentFilter() override;
    void SetLocationMode(int index) override;
    void Clear() override;
    void ToolbarButtonClick(const QString& key) override;
    void ChooseFromCodeBox() override;
    void RunnerEnter() override;
    void AreaPropertyChosen() override;
    RoomLookupRoad RoomRoad() const override;

private:
    // The job list, the code box and the runner (frmnewjob2_codes.cpp).
    void Find();
    void ChooseFromList();

    // Room and guest, common area (frmnewjob2_places.cpp).
    void GuestPropertyChosen();
    void LoadCommonAreaLists();

    std::unique_ptr<Ui::frmNewJob2> ui;
    JobEntry::JobItemList items_;
    bool bGuestRoomMode = true;
};
