#pragma once
// frmNewJob: the tabbed job-entry window. The operator logs one or more job items for a guest
// room or a common-area location and sends them; each item becomes one job through the server
// link's job save (frmSocket::SendSaveJobCmd).
//
// The main window's New Job and Schedule Job open one shared window; every incoming call opens
// a window of its own (ShowPopUp). Each window keeps its own lists, boxes and items. The window
// knows nothing of the main window: it asks for the refresh timer to stop or run, for the main
// window's lists to be reloaded and for a status text through its signals, which the opener
// connects.
//
// Windows and keys: the job codes come from nine tabs (double-click), from the code box
// (type-ahead, Enter chooses) or from the template picker when one is installed; each choice
// selects the level-0 runner (jobentry/runnerrule.h) and moves on to the quantity; Enter in
// the quantity, the other details and the runner list (or the free-text or TBA box) adds the
// item and returns to the code box. The window's rules without widgets are in newjobrules.h.
#include "jobentry/entrypanel.h"
#include "jobentry/jobentryform.h"
#include "jobentry/jobitemlist.h"

#include <functional>
#include <memory>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmNewJob;
}

class frmNewJob : public JobEntryForm {
    Q_OBJECT
public:
    explicit frmNewJob(QWidget* parent = nullptr);
    ~frmNewJob() override;

    // Loading: runs once, before the window is first shown (showEvent runs it too). A step
    // that fails is logged as "Form Load : " and the loading goes on with the next one.
    void Load() override;

    // The incoming-call pop-up: loads the window, writes the caller's room, extension, guest
    // code and name, shows the window modeless. False (logged "ShowPopUp : ") on failure.
    bool ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                   const QString& strCustName);

    void ApplySelectedLanguage();

    // The template picker (the job-code picker window in job-entry mode, by default): shown
    // modally by the Template button; without one the button is disabled.
    void SetTemplatePicker(std::function<void(frmNewJob&)> picker);

    // RunnerRuleWindow (the level-0 runner rule and the server link's lookups).
    void SelectOrAddRunner(const QString& entry) override;
    void SetDivertCaption(const QString& text) override;
    QString FloorText() const override;
    QString SelectedLocationId() const override { return QString(); }
    bool IsSingleListForm() const override { return false; }
    QTime ScheduledTime() const override;
    QString RoomText() const override;
    bool IsGuestRoomMode() const override;

    // The choice of a job code as the code box's Enter and the tab lists' double-click make it.
    void ChooseFromList(int listNumber);
    void ChooseFromCodeBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    JobEntry::JobItemList& Items() override { return items_; }
    const JobEntry::JobItemList& Items() const override { return items_; }
    void FillSnapshot(JobEntrySnapshot& s) const override;
    bool SaveThrough(frmSocket& link) override;
    void SetSendEnabled(bool on) override;
    void ShowChosenItem(const QString& description) override;

private:
    // Loading and modes (frmnewjob.cpp).
    void LoadProperties();
    void LoadRunners();
    void LoadTabs();
    void SetLocationMode(int index);
    void Clear();
    void ToolbarButtonClick(const QString& key);

    // Job codes and runners (frmnewjob_codes.cpp).
    void TabClicked(int index);
    void FillTabList(int index);
    void ReloadRunnersOfDirectory();
    bool CodeBoxKey(QChar key);
    bool RunnerBoxKey(QChar key);
    void FinishChoice();
    void RunChoice(const JobEntry::RunnerRuleVariant& variant);

    // Items and assignee (frmnewjob_items.cpp).
    void AddItem(const QString& code, const QString& assignee);
    void CloseItem();
    void RunnerEnter();
    void FreeTextKey(bool enter);
    void TbaKey(bool enter);
    void SetKind(int kind);
    void QuantityChanged(const QString& text);
    void DepartmentFilter();

    // Room, guest and common area (frmnewjob_places.cpp).
    void RoomChanged();
    void RoomEnter();
    bool RoomLookup(bool byLength);
    void PropertyReaction();
    void LoadCommonAreaLists();
    void ChooseAreaProperty();
    void GuestSearch(int searchType);

    QTreeWidget* TabList(int index) const;

    std::unique_ptr<Ui::frmNewJob> ui;
    std::unique_ptr<JobEntry::EntryPanel> panel_;
    JobEntry::JobItemList items_;
    std::function<void(frmNewJob&)> templatePicker_;
    bool bGuestRoom = true;
    bool bFormLoading = false;
    bool bDeptListLoaded = false;
    bool roomLookupRunning_ = false;
    int runnerIndex_ = 0;
    QString lastQuantity_;
};
