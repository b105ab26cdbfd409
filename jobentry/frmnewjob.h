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
#include "jobentry/runnerrule.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobentrysnapshot.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmNewJob;
}

class frmNewJob : public QMainWindow, public JobEntryWindow, public JobEntry::RunnerRuleWindow {
    Q_OBJECT
public:
    explicit frmNewJob(QWidget* parent = nullptr);
    ~frmNewJob() override;

    // Loading: runs once, before the window is first shown (showEvent runs it too). A step
    // that fails is logged as "Form Load : " and the loading goes on with the next one.
    void Load();
    bool Loaded() const { return loaded_; }

    // The incoming-call pop-up: loads the window, writes the caller's room, extension, guest
    // code and name, shows the window modeless. False (logged "ShowPopUp : ") on failure.
    bool ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                   const QString& strCustName);

    void ApplySelectedLanguage();
    // Shows the first missing field's message and gives false; true when all is there.
    bool ValidateData();
    // Hands the items to the server link; false (and "Fail To Save this Job.") when no item
    // was stored.
    bool SaveJob();
    // The Send command (menu and toolbar): validate, save, then close when every item is gone.
    void SendCommand();
    // True while a send waits for the server: Send is disabled and the window cannot close.
    bool Sending() const { return sending_; }

    // The server link the window sends through (default: the shared one).
    void SetLink(frmSocket* link) { link_ = link; }
    // The template picker (the job-code picker window): shown modally by the Template button;
    // without one the button is disabled.
    void SetTemplatePicker(std::function<void(frmNewJob&)> picker);
    // The program's mode at load: Schedule Job (true) or New Job.
    bool ScheduleModeAtLoad() const { return scheduleMode_; }

    // JobEntryWindow (the job save).
    JobEntrySnapshot Snapshot() const override;
    void ItemsSaved(const QList<int>& indices) override;
    void ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos) override;
    void Tell(const QString& text) override;
    QObject* Window() override { return this; }

    // RunnerRuleWindow (the level-0 runner rule and the server link's lookups).
    void SelectOrAddRunner(const QString& entry) override;
    void SetDivertCaption(const QString& text) override;
    QString FloorText() const override;
    QString SelectedLocationId() const override { return QString(); }
    bool IsSingleListForm() const override { return false; }
    QTime ScheduledTime() const override;
    bool IsScheduleMode() const override { return scheduleMode_; }
    QString RoomText() const override;
    bool IsGuestRoomMode() const override;

    // The choice of a job code as the code box's Enter and the tab lists' double-click make it
    // (public for the template picker, which chooses on the window that opened it).
    void ChooseFromList(int listNumber);
    void ChooseFromCodeBox();
    void ChooseFromPicker(const QString& code, const QString& description);

signals:
    // The main window's refresh timer should stop (false) or run (true).
    void refreshTimerWanted(bool on);
    // The main window should reload its lists.
    void mainListsReloadWanted();
    // The text of the main window's fourth status panel.
    void loadingText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loading and modes (frmnewjob.cpp).
    void LoadProperties();
    void LoadRunners();
    void LoadTabs();
    void SetLocationMode(int index);
    void Clear();
    void ToolbarButtonClick(const QString& key);
    void SetSendEnabled(bool on);

    // Job codes and runners (frmnewjob_codes.cpp).
    void TabClicked(int index);
    void FillTabList(int index);
    void ReloadRunnersOfDirectory();
    bool CodeBoxKey(QChar key);
    bool RunnerBoxKey(QChar key);
    void FinishChoice();
    void RunChoice(const JobEntry::RunnerRuleVariant& variant);
    void SortByColumn(QTreeWidget* list, int column, const QString& label);

    // Items and assignee (frmnewjob_items.cpp).
    void AddItem(const QString& code, const QString& assignee);
    void CloseItem();
    void RunnerEnter();
    void FreeTextKey(bool enter);
    void TbaKey(bool enter);
    void SetKind(int kind);
    void QuantityChanged(const QString& text);
    void DeleteItem();
    void DepartmentFilter();
    void Paint(QWidget* box, bool green);

    // Room, guest and common area (frmnewjob_places.cpp).
    void RoomChanged();
    void RoomEnter();
    bool RoomLookup(bool byLength);
    void ReloadJobCodes();
    void PropertyReaction();
    void LoadCommonAreaLists();
    // The property's departments (both combos) and its runners (cboIndv, nothing selected).
    void LoadDepartments(const QString& property);
    void LoadPropertyRunners(const QString& property);
    void ChooseAreaProperty();
    void ChooseFloor();
    void LocationTicked(QTreeWidgetItem* item);
    void ChooseDepartment();
    void RequesterPicked();
    void RequesterKey(bool enter);
    QString AreaProperty() const;

    frmSocket* Link() const;
    QTreeWidget* TabList(int index) const;

    std::unique_ptr<Ui::frmNewJob> ui;
    QPointer<frmSocket> link_;
    std::function<void(frmNewJob&)> templatePicker_;
    bool loaded_ = false;
    bool bGuestRoom = true;
    bool bFormLoading = false;
    bool bDeptListLoaded = false;
    bool scheduleMode_ = false;
    bool sending_ = false;
    bool roomLookupRunning_ = false;
    bool writingLocation_ = false; // a ticked location is being written into the guest boxes
    bool tickingLocation_ = false;
    int runnerIndex_ = 0;
    QString lastQuantity_;
};
