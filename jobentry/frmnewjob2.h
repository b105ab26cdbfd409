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
    void ApplySelectedLanguage();

    // The job-code picker in job-entry mode on this window; the focus then goes to the
    // quantity.
    void ShowJobTemplate();

    // RunnerRuleWindow (the level-0 runner rule and the server link's lookups).
    void SelectOrAddRunner(const QString& entry) override;
    void SetDivertCaption(const QString& text) override;
    QString FloorText() const override;
    QString SelectedLocationId() const override;
    bool IsSingleListForm() const override { return true; }
    QTime ScheduledTime() const override;
    QString RoomText() const override;
    bool IsGuestRoomMode() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    JobEntry::JobItemList& Items() override { return items_; }
    const JobEntry::JobItemList& Items() const override { return items_; }
    void FillSnapshot(JobEntrySnapshot& s) const override;
    bool SaveThrough(frmSocket& link) override;
    void SetSendEnabled(bool on) override;
    void ShowChosenItem(const QString& description) override;

private:
    // Loading, modes, captions (frmnewjob2.cpp).
    void SetLocationMode(int index);
    void Clear();
    void ToolbarButtonClick(const QString& key);
    void QuantityChanged(const QString& text);

    // The job list, the code box and the runner (frmnewjob2_codes.cpp).
    void Find();
    void ChooseFromList();
    void ChooseFromCodeBox();
    void FinishChoice();
    void RunnerEnter();
    void DepartmentFilter();

    // Room and guest, common area (frmnewjob2_places.cpp).
    void RoomChanged();
    bool RoomLookup(bool byLength);
    void GuestPropertyChosen();
    void AreaPropertyChosen();
    void LoadCommonAreaLists();
    void GuestSearch(int searchType);

    std::unique_ptr<Ui::frmNewJob2> ui;
    std::unique_ptr<JobEntry::EntryPanel> panel_;
    JobEntry::JobItemList items_;
    bool bGuestRoomMode = true;
    bool bFormLoading = false;
    bool bDeptListLoaded = false;
    bool roomLookupRunning_ = false;
    int iIndvIndex = -1;
    QString sLastQty;
};
