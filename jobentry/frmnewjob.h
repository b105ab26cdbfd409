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

    void ApplySelectedLanguage() override;

    // The template picker (the job-code picker window in job-entry mode, by default): shown
    // modally by the Template button; without one the button is disabled.
    void SetTemplatePicker(std::function<void(frmNewJob&)> picker);

    // RunnerRuleWindow (the rest is the base's).
    QString SelectedLocationId() const override { return QString(); }
    bool IsSingleListForm() const override { return false; }

    // The choice of a job code as the code box's Enter and the tab lists' double-click make it.
    void ChooseFromList(int listNumber);
    void ChooseFromCodeBox() override;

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
    void RunnerEnter() override;
    void AreaPropertyChosen() override;
    RoomLookupRoad RoomRoad() const override;

private:
    // Loading and modes (frmnewjob.cpp).
    void LoadTabs();

    // Job codes and runners (frmnewjob_codes.cpp).
    void TabClicked(int index);
    void FillTabList(int index);
    void ReloadRunnersOfDirectory();
    void RunChoice(const JobEntry::RunnerRuleVariant& variant, const JobChoice& shown);

    // Items and assignee (frmnewjob_items.cpp).
    void AddItem(const QString& code, const QString& assignee);
    void CloseItem();
    void FreeTextKey(bool enter);
    void TbaKey(bool enter);
    void SetKind(int kind);

    // Room, guest and common area (frmnewjob_places.cpp).
    void RoomEnter();
    void PropertyReaction();
    void LoadCommonAreaLists();

    QTreeWidget* TabList(int index) const;

    std::unique_ptr<Ui::frmNewJob> ui;
    JobEntry::JobItemList items_;
    std::function<void(frmNewJob&)> templatePicker_;
    bool bGuestRoom = true;
};
