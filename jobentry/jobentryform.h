#pragma once
// What the two job-entry windows (the tabbed frmNewJob and the single-list frmNewJob2) share
// as windows: the mode they were opened in, the server link they send through, the Send
// command (validate, save, reload the main window's lists, close once every item is saved),
// the job save's view of the window (snapshot, saved and unconfirmed items), the job-code
// picker's choice on the window, their wishes to the main window (signals), and what they do
// alike on the controls they share by name: the loading's steps, the room lookup and guest
// searches, the common-area reactions, the code box's choice and the keys of the entry road.
// Where the windows differ the base asks them (virtual hooks, RoomLookupRoad).
//
// The mode belongs to the window: the opener sets it before the window loads, and a later
// New Job or Schedule Job never changes the mode of a window already open.
#include "jobentry/entrypanel.h"
#include "jobentry/newjobrules.h"
#include "jobentry/runnerrule.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobentrysnapshot.h"

#include "jobentry/entrywidgets.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace JobEntry {
class JobItemList;
}

class JobEntryForm : public QMainWindow, public JobEntryWindow, public JobEntry::RunnerRuleWindow {
    Q_OBJECT
public:
    ~JobEntryForm() override;

    // Loading: runs once, before the window is first shown (showEvent runs it too).
    virtual void Load() = 0;
    bool Loaded() const { return loaded_; }

    // The server link the window sends through (default: the shared one).
    void SetLink(frmSocket* link) { link_ = link; }
    frmSocket* Link() const;

    // Schedule Job (true) or New Job; set before the window loads (ignored afterwards).
    void SetScheduleMode(bool on);
    bool IsScheduleMode() const override { return scheduleMode_; }
    bool ScheduleModeAtLoad() const { return scheduleMode_; }

    // Shows the first missing field's message, gives the keyboard to the box refused and gives
    // false; true when all is there.
    bool ValidateData();
    // Hands the items to the server link; false (and "Fail To Save this Job.") when no item
    // was stored.
    bool SaveJob();
    // The Send command: validate, save, reload the main window's lists, and close when every
    // item is gone (items the server did not store stay, the operator having been told which).
    void SendCommand();
    // True while a send waits for the server: Send is disabled and the window cannot close.
    bool Sending() const { return sending_; }
    // What Exit is refused with while a job-entry window waits for its send (the window tells
    // which items were stored once the answers are in); "" when none waits.
    static QString PendingSendText();

    // The job-code picker's choice in job-entry mode: the job choice is set, the default
    // runner proposed by the picker's rule and the chosen item shown. False when the rule
    // stopped at its room check (the item label is then left as it was).
    bool ChooseFromPicker(const QString& code, const QString& description);

    // RunnerRuleWindow (the level-0 runner rule and the server link's lookups), on the
    // panel's controls.
    void SelectOrAddRunner(const QString& entry) override;
    void SetDivertCaption(const QString& text) override;
    QString FloorText() const override;
    QTime ScheduledTime() const override;
    QString RoomText() const override;
    bool IsGuestRoomMode() const override;

    // JobEntryWindow (the job save).
    JobEntrySnapshot Snapshot() const override;
    void ItemsSaved(const QList<int>& indices) override;
    void ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos) override;
    void Tell(const QString& text) override;
    QObject* Window() override { return this; }

signals:
    // The main window's refresh timer should stop (false) or run (true).
    void refreshTimerWanted(bool on);
    // The main window should reload its lists.
    void mainListsReloadWanted();
    // The text of the main window's fourth status panel.
    void loadingText(const QString& text);

protected:
    explicit JobEntryForm(QWidget* parent = nullptr);

    // "Loading .." followed by the busy flag.
    static QString BusyText();

    virtual JobEntry::JobItemList& Items() = 0;
    virtual const JobEntry::JobItemList& Items() const = 0;
    // What the job save reads of the window's own kind (the window's name, TBA); the items
    // and the shared boxes are filled by the base before.
    virtual void FillSnapshot(JobEntrySnapshot& s) const = 0;
    // The save command of the window's kind; the outcome item by item.
    virtual bool SaveThrough(frmSocket& link, JobSaveOutcome* outcome) = 0;
    // The items a save sent without the server's answer, looked for in the database by the
    // window's kind of save.
    virtual JobSaveOutcome SettleThrough(frmSocket& link) = 0;
    // A refused item (a character no frame can carry) goes back into the entry boxes, so the
    // operator corrects it there and adds it again with Enter; false when no item holds one.
    bool TakeBackRefusedItem();
    // Puts an item's assignee back into the window's assignee boxes; the box it went to.
    virtual QWidget* PutBackAssignee(const QString& assignee) = 0;
    // Send and Close are offered (false while a send waits).
    virtual void SetSendEnabled(bool on) = 0;
    // The department filter's reaction of the window.
    virtual void DepartmentFilter() = 0;

    // The shared controls' panel; each window makes it over its own controls.
    void SetPanel(const JobEntry::EntryControls& c);
    // The reactions of the controls both designer forms have under the same names (the mode,
    // Clear, the room box and the guest searches, the common-area frame, Send, Close and the
    // toolbar); `send` is the window's Send menu command.
    template <class UiForm>
    void WireCommonControls(UiForm& ui, QAction* send);
    virtual void Clear() = 0;
    virtual void ToolbarButtonClick(const QString& key) = 0;
    // The keys both windows' entry road shares: the quantity's text selected on focus; in the
    // code and runner boxes Delete is swallowed, Enter chooses the code (ChooseFromCodeBox) or
    // adds the item (RunnerEnter) and a typed key goes to the type-ahead only; Enter in the
    // quantity (on to the other details) and in the other details (on to the runner;
    // Shift+Enter is a new line). A value when the event was handled (the filter's answer);
    // for any other event but a key press, the default answer.
    std::optional<bool> EntryRoadEvent(QObject* watched, QEvent* event);
    virtual void ChooseFromCodeBox() = 0;
    virtual void RunnerEnter() = 0;

    // Loading, first half: the main window's refresh stops, "Loading ..", the window's icon,
    // the loading flags set; the property boxes (an operator's property chosen in the
    // common-area box by AreaPropertyChosen) and the runner lists (no runner chosen). Then the window's own icon when the program folder has one, and in
    // schedule mode today's date and the time to the minute.
    void BeginLoad();
    // Loading, last half: the captions, the refresh runs again, Guest Room, the loading flag
    // cleared (whatever went before) and the focus in the room box.
    void EndLoad();
    virtual void ApplySelectedLanguage() = 0;
    virtual void SetLocationMode(int index) = 0;
    // Every arrow on one of the two location options chooses the other, as a click on it does
    // (the keyboard goes with it).
    void GiveLocationArrows(QRadioButton* guestRoom, QRadioButton* commonArea);
    virtual void AreaPropertyChosen() = 0;

    // Shows a window the server opened (an incoming call's): it comes up without the keyboard, so
    // what the operator types goes on into the window it was typed in; the window that has the
    // keyboard stays in front of it. The desktop marks the new window for attention; a click or
    // the desktop's window key (Alt+Tab) goes to it. Nobody at a window of the program: it comes
    // to the front with the keyboard, as a window opened from a menu does.
    void ShowUnasked();
    // The incoming-call pre-fill: loads the window, writes the title, the room (a room of
    // RoomNoLen characters is looked up here), extension, guest code and name.
    void WritePopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                    const QString& strCustName);

    // The chosen job's description in the window's item label and box.
    void ShowChosenItem(const QString& description);
    // The window's job choice as it stands (a copy, to be written back).
    JobChoice CurrentChoice() const { return Choice(); }
    // Runs the runner rule for the job choice a road has just written over `shown`. A choice the
    // rule refuses at its room check is no choice: `shown` is written back, so Enter adds the job
    // the window still shows.
    JobEntry::RunnerRuleResult RunRunnerRule(const JobEntry::RunnerRuleVariant& variant, const JobChoice& shown);
    // After a job code was chosen: the focus (green) in the quantity, the chosen item shown.
    void FinishChoice();
    // The code box's Enter, first half: the entry split into code and description and written
    // as the job choice (the runner rule that follows proposes the runner, or leaves none). False
    // (reported) when the box holds no job code. A text typed that matches no entry chooses
    // nothing and is told (the job codes are read first when the box has none); it stays.
    bool TakeCodeBoxChoice();

    // ---- lists the database did not give ------------------------------------------------

    // A list the window could not read from the database: once the reaction that read it has
    // ended, one box names what was not loaded (what was typed stays) and that Refresh loads it;
    // the status line says so until a Refresh has read every list again.
    void ListUnread(const QString& what);
    // Refresh, first half: when lists were not read, those of them among the property boxes, the
    // runner lists, the common area's lists and the job codes are read again as the load reads
    // them, the others left as they are (true; the window then reads its own lists).
    bool RereadLoadLists();
    // Refresh, last half: the status line says again what it said before, when every list was
    // read.
    void RefreshDone();

    // The box that holds what Send refused: the room's box (in a common area the location list),
    // where the item road begins (no item), the item's row chosen in the item list.
    QWidget* RefusedBox(const NewJobRules::Refusal& refusal);

    // The quantity box takes digits only: a change holding anything else is refused whole and
    // told. A number that is no quantity (0, beyond 99) stays as typed, marked, with the bell;
    // Enter refuses it.
    void QuantityChanged(const QString& text);
    void RefuseQuantity(const QString& refused);

    // ---- room and guest, common area ----------------------------------------------------

    // Where a room lookup differs between the windows.
    struct RoomLookupRoad {
        // A found room's property is selected in the guest frame only on Enter (else also
        // when typed to its length).
        bool propertyOnEnterOnly = false;
        // The property's runners are those of Guest Room whatever the mode.
        bool alwaysGuestRoom = false;
        // The report's label when typed to its length ("txtRoomNo : " on Enter).
        QString typedWhere = QStringLiteral("txtRoomNo : ");
        // The focus after a found room, and after a room typed to its length (null: stays).
        QWidget* focusAfterFound = nullptr;
        QWidget* focusAfterTyped = nullptr;
    };
    virtual RoomLookupRoad RoomRoad() const = 0;
    // A room was found and written into the guest boxes.
    virtual void RoomFound() {}
    // The room box changed: a room typed to its length is looked up (of the operator's
    // property), unless the lookup or a ticked location wrote it.
    void RoomChanged();
    // The room lookup: typed to its length, a room of the operator's property; Enter, a room
    // of any property. A room not found ("No room found !!") stays in the box, marked, with the
    // cursor there for correction, and Send refuses it until it is changed. True when a room
    // was found.
    bool RoomLookup(bool byLength);
    // A guest search button; a room chosen from the list is looked up as Enter does.
    void GuestSearch(int searchType);
    // The common-area lists of the chosen property: departments, the filter's runners, the
    // property's runners.
    void LoadAreaLists();
    // The common-area property was chosen. While loading, only the departments (once); false
    // then. Otherwise the panel's reaction and true.
    bool AreaPropertyReaction();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool loaded_ = false;
    bool scheduleMode_ = false;
    bool bFormLoading = false;
    bool bDeptListLoaded = false;
    bool roomLookupRunning_ = false;
    std::unique_ptr<JobEntry::EntryPanel> panel_;

private:
    QPointer<frmSocket> link_;
    bool sending_ = false;
    // Before a close asks: the items sent without an answer looked for in the database; what was
    // found stored is paged, dropped and told. The question's words for what is still held.
    QString SettleBeforeClose();
    bool allSent_ = false; // every item went out, found stored after the send: nothing is held
    // Work typed and not sent: items listed, a room the person typed (not the one an incoming
    // call brought, popupRoom_), other details.
    bool HoldsTypedWork() const;
    QString popupRoom_;
    QStringList told_; // what the save said while it ran
    // Exit was refused while this send waited, with the promise that the window tells which items
    // were saved: the save's box says so even when it has nothing else to say.
    bool exitWaited_ = false;
    void TellUnread();
    void TellUnreadAfterTheReads();
    QStringList unread_;        // lists not read since the window last told
    bool unreadPending_ = false; // the box is due at the next turn of the event loop
    bool listsUnread_ = false;  // the status line says lists were not loaded
    QString statusBeforeUnread_;
    QString lastQuantity_; // the quantity box's last text that was taken
    bool roomNotFound_ = false; // the room box holds a number the lookup did not find
    // The load took the shared busy flag (nobody held it): only then does it give it back.
    bool holdsBusy_ = false;
};

template <class UiForm>
void JobEntryForm::WireCommonControls(UiForm& ui, QAction* send)
{
    // The location list: the tick, the hidden id and floor, the name; sorted by a header click.
    auto px = [](int twips) { return twips / 15; };
    ui.lstLocation->setColumnWidth(0, px(700));
    ui.lstLocation->setColumnHidden(1, true);
    ui.lstLocation->setColumnHidden(2, true);
    ui.lstLocation->setColumnWidth(3, px(4940));
    ui.lstLocation->header()->setSectionsClickable(true);
    // The name fills what the list has left, so a click on a row never scrolls the tick away.
    ui.lstLocation->header()->setStretchLastSection(true);
    ui.lstLocation->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    ui.lstLocation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.cboCode->setCompleter(nullptr);
    ui.cboIndv->setCompleter(nullptr);
    // A typed code or runner that matches no entry shows in red.
    // A paste, a cut, a drop or an input method's text goes through their type-ahead too.
    for (QComboBox* box : {ui.cboCode, ui.cboIndv}) {
        connect(box, &QComboBox::editTextChanged, this, [box] { JobEntry::MarkUnmatched(box); });
        ListTypeAhead::FollowEdits(box);
    }
    lastQuantity_ = ui.txtQuantity->text();
    connect(ui.txtQuantity, &QLineEdit::textChanged, this, &JobEntryForm::QuantityChanged);

    // Mode, guest frame and Clear.
    connect(ui.optLocation_0, &QRadioButton::clicked, this, [this] { SetLocationMode(0); });
    connect(ui.optLocation_1, &QRadioButton::clicked, this, [this] { SetLocationMode(1); });
    GiveLocationArrows(ui.optLocation_0, ui.optLocation_1);
    connect(ui.cmdClear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(ui.txtRoomNo, &QLineEdit::textChanged, this, [this] { RoomChanged(); });
    // The guest picker's four search buttons (hidden, as designed).
    connect(ui.Command2, &QPushButton::clicked, this, [this] { GuestSearch(1); });
    connect(ui.cmdSearchExtNo, &QPushButton::clicked, this, [this] { GuestSearch(2); });
    connect(ui.cmdSearchGuestID, &QPushButton::clicked, this, [this] { GuestSearch(3); });
    connect(ui.cmdSearchGuestName, &QPushButton::clicked, this, [this] { GuestSearch(4); });

    // Common area.
    connect(ui.cboFloor, &QComboBox::activated, this, [this] { panel_->FloorChosen(); });
    connect(ui.cboChooseDept, &QComboBox::activated, this, [this] { panel_->DepartmentChosen(); });
    connect(ui.cboRequest, &QComboBox::activated, this, [this] { panel_->RequesterPicked(); });
    connect(ui.lstLocation, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0)
            panel_->LocationTicked(item);
    });
    // A click on a location's name, or Enter on it, chooses it as its tick does (the tick box
    // itself toggles by its own click).
    auto chooseLocation = [](QTreeWidgetItem* item, int column) {
        if (item && column != 0 && item->checkState(0) != Qt::Checked)
            item->setCheckState(0, Qt::Checked);
    };
    connect(ui.lstLocation, &QTreeWidget::itemClicked, this, chooseLocation);
    connect(ui.lstLocation, &QTreeWidget::itemActivated, this,
            [chooseLocation](QTreeWidgetItem* item) { chooseLocation(item, 3); });
    ui.lstLocation->installEventFilter(this); // Space ticks the current location
    QTreeWidget* locations = ui.lstLocation;
    connect(locations->header(), &QHeaderView::sectionClicked, this, [this, locations](int column) {
        JobEntry::SortListByColumn(locations, column, this, QStringLiteral("lstLocation Column Click : "));
    });

    // Menu and toolbar.
    connect(send, &QAction::triggered, this, &JobEntryForm::SendCommand);
    connect(ui.mnuClose, &QAction::triggered, this, [this] {
        emit refreshTimerWanted(true);
        close();
    });
    for (QAction* a : {ui.Toolbar1_1, ui.Toolbar1_3, ui.Toolbar1_5})
        connect(a, &QAction::triggered, this, [this, a] { ToolbarButtonClick(a->property("Key").toString()); });
}
