#pragma once
// frmMain: the operator's main window. One per run, created by the start-up after the login
// and kept in Globals::MainForm.
//
// Loading: the public Load() reads the window's settings, restores the saved layout, builds
// the lists, loads the job list, asks the server for the user's rights and runs the first
// refresh. showEvent runs Load() when the window is first shown and Load() has not run yet,
// so the start-up may either call Load() itself or just show the window. Set
// Globals::MainForm (and Globals::SocketForm) before loading: the load asks the server link for
// the user's rights and applies them to its own menus and toolbar.
//
// The start-up connects the server link's connectionStateChanged to SetConnectionStatus(int)
// and the notice window's refreshRequested to RefreshGrd(); other windows ask for a reload the
// same way, by a signal connected to RefreshGrd().
//
// A reload never holds the event loop for long: the job list's pause before its query is a
// timer, the query runs on a thread of its own (its own connection, opened and closed there),
// and the rows then go to the list's model in one more step (the view draws only the rows on
// screen); the failed-SMS list of a reload is read the same way, on a thread and a connection
// to the gateway's database of its own.
// Requests that arrive while a reload is pending or running are folded into one more reload
// after it. ReloadActive() tells whether the lists are still being loaded; reloadsSettled()
// says when they are done.
// The Exit command (File > Exit, Ctrl+X, closing the window) ends the process through
// EndProgram, which tests replace. Asked while a window's statement waits for the database (the
// end of the desktop session comes by no road the wait holds), it follows once that save has ended
// and told its outcome: the process never ends with a save in flight.
#include "foundation/globals.h"
#include "mainwindow/blockedinput.h"
#include "mainwindow/joblistrows.h"
#include "mainwindow/listmodels.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
namespace WindowMenus {
class Table;
}
namespace Module_Common {
class BackgroundQuery;
class HeldChoice;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The Load event (runs once; a second call does nothing).
    void Load();
    bool Loaded() const { return loaded_; }

    // Refresh loop.
    // Reloads the job list, then the other lists on screen. Starts at once when no load runs;
    // otherwise one more reload follows the running one, however many calls arrive meanwhile.
    void RefreshGrd();
    // The Refresh command: holds RefreshBusy, the hourglass and the stopped refresh timer until
    // the reload it asked for (and any folded into it) is done.
    void mnuFileRefresh_Click();
    void TmrReFresh_Timer();
    QTimer* TmrReFresh() const { return tmrReFresh_; }
    // True while a job-list load is pausing, querying or writing rows, or another is due.
    bool ReloadActive() const;
    // The seconds the refresh timer has counted since the last reload; the timer and the
    // toolbar's Refresh button reset it.
    qint32 RefreshTick = 0;

    // Job list. Starts a load of the job list over the date range; the outcome comes with
    // jobListLoaded. While a load runs, a call asks for one more reload after it instead.
    void LoadJobMaster(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool RefreshJobStatus(const QString& strJobId);
    // The other lists (frmmain_lists.cpp). Each loads at once and tells whether it listed rows
    // (LoadReminder and LoadSMSFail: whether no error occurred).
    bool LoadFollowUp(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool LoadReminder(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool LoadScheduleJob(qint16& iStatus);
    bool LoadSMSFail(qint16& iStatus);

    // Commands of the lists (frmmain_lists.cpp). The windows they open are GridCommands' hooks.
    // Header click: sorts the list by the column, ascending and descending in turn.
    void GridColumnClick(ListGrid* grid, int column);
    // Double-click on a row (0-based; -1 for none): the job view; on a new follow-up or
    // reminder it also redraws the row as read.
    void grdJob_DblClick(int row);
    void NoticeDblClick(ListGrid* grid, int row);
    // The job list's pop-up (right button, the Menu key) and the choice it recorded. The pop-up
    // stands without a loop of its own: its entry is done when chosen (JobMenuChosen), on the job
    // it was opened on.
    void grdJob_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void JobMenuChosen(QAction* picked);
    void grdJob_SelectionChange(int row);
    // The scheduled-job list's Delete key (key code 46): logs and erases the selected job.
    void grdScheduledJob_KeyDown(int keyCode);
    // What the operator is told when an erasure or a failed message's command did not change
    // anything.
    static QString ScheduleEraseFailedText(const QString& job);
    static QString ScheduleAlreadyErasedText(const QString& job);
    static QString ScheduleChangedText(const QString& job);
    static QString SmsChangeFailedText(bool resend);
    static QString SmsAlreadyHandledText();
    static QString SmsChangedText(bool resend);
    // A list load whose database did not answer or would not let the station in (a connection
    // lost, refused, or that could not be opened): the status-bar text, and the box shown once for
    // each outage (sms: the SMS gateway's database, else the call-center database), with what
    // failed in the database's own words (words: its description of the failure).
    static QString DatabaseUnreachablePanel(bool sms);
    static QString DatabaseUnreachableText(bool sms, const QString& words);
    // A list load whose query the database refused, broke off or did not finish in time (the
    // database answers): the status-bar text and the box, by the list's name (grdJob, grdFollowUp
    // ...), with the database's words.
    static QString ListRefusedPanel(const QString& gridName);
    static QString ListRefusedText(const QString& gridName, const QString& words);
    // A database's description of a failure as one clause of a sentence (one line, no closing stop).
    static QString DatabaseWords(const QString& words);
    // The refresh's next try while a list's database cannot be reached, in seconds.
    int OutageRetrySeconds = 5;
    // What the job list's commands and its status line say after the job chosen left the list,
    // until a job is chosen; what another list's commands say after its chosen row left.
    static QString ChosenJobLeftText(const QString& job);
    static QString ChosenRowLeftText(const QString& gridName);
    // The failed-SMS list's pop-up (Resend, Delete) and its selection; as the job list's, its
    // entry is done when chosen (SmsMenuChosen), on the message it was opened on.
    void vbalSMS_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void SmsMenuChosen(QAction* picked);
    void vbalSMS_SelectionChange(int row);
    // The job list's selection: its job number, status text and assignee ("To"), the main window's
    // own (a follow-up opened elsewhere is given its job's own); "" until the first.
    QString SelectedJobID;
    QString SelectedJobStatus;
    QString SelectedJobAssignee;
    QString JobMenuChoice; // "A" Reply Job, "B" CourtesyCall, "C" Assign Job, "" none
    QString SelectedSMSID;
    QString SelectedSMSReceiver;
    QString SelectedSMSText;
    QString SMSMenuChoice; // "Resend", "Delete" or ""

    // Link state and day roll-over.
    bool SetConnectionStatus(int iStatus);
    // Enables the commands the user's rights grant (menus and toolbar buttons); never disables.
    void ApplyRights(const Globals::UserState::CommandRights& rights);
    // Reads the user's rights from the server and enables what they grant. When the server could
    // not read them they are told as not read (never taken for a user without rights), and the
    // next Refresh reads them again.
    void ReadRights();
    void uptim_Timer();
    QTimer* Uptim() const { return uptim_; }

    // Exit, resize and layout.
    void mnuFileExit_Click();
    // What is being sent that Exit waits for, as the box over Exit says it ("" when nothing).
    static QString PendingSendText();
    // The window manager's close of the main window while a window of the program kept it
    // waiting (blockedinput.h): Exit, while something is being sent.
    void ClosedWhileWaiting();
    void ResizegrdJob();
    void mnuViewStatusBar_Click();
    void mnuViewToolBar_Click();
    void mnuViewWebWindow_Click();

    // Language.
    void mnuLangChinese_Click();
    void mnuLangEnglish_Click();
    void ApplySelectedLanguage();
    // The banner Label1: two blanks and the hotel's name ([General] CompanyName), whatever the
    // language.
    void ShowCompanyName();

    // The header icons of the lists: the image-list index of a key or an index text.
    qint32 plGetIconIndex(const QString& sKey);

    // Status bar panels 1..4.
    QString PanelText(int panel) const;
    // Writes the text into status-bar panel 1..n.
    void SetPanel(int panel, const QString& text);

    MainWindowRules::MsgCounter JobCounter;
    MainWindowRules::MsgCounter FollowUpCounter;
    MainWindowRules::MsgCounter ReminderCounter;
    MainWindowRules::MsgCounter ScheduledJobCounter;
    QDateTime LastJobLoad;
    bool ContactListHidden = true;

    // Folder and contact trees (msgtrees.cpp). The folder tree is built once as the window
    // loads; the contact tree on a click of its tab and, while that tab was the last clicked,
    // after every automatic or toolbar refresh.
    bool RefreshTvwMsgList();
    bool RefreshTvwContactList();
    // The width of the left pane in pixels in which every entry of the folder tree reads in
    // full (indentation, icon and text, with the frames and margins around the tree).
    int ReadableTreePaneWidth() const;
    // A click on a folder ("Job", "FollowUp", "Reminder", "ScheduledJob"; others do nothing).
    // While the lists are being reloaded the folder waits: once the reload is over, the folder
    // the tree then has current is shown.
    void tvwMsgList_NodeClick(const QString& key);
    // A click on a tab of the left pane (0 "Message List", 1 "Contact List").
    void TabLeft_Click(int tab);
    // The toolbar's Reply: the follow-up dialog of the job list's selected row (none: nothing).
    void ReplyToSelectedJob();
    // The end of the desktop session or of the application: the Exit command's steps, once.
    void SessionEnding();

    // The pause of the job-list load before its query, in milliseconds: a timer, the event
    // loop runs on meanwhile (tests set 0).
    int LoadPauseMs = 500;
    // How the program ends after Exit; the default ends the process at once.
    std::function<void()> EndProgram;
    // The job-type list loader (the cached lists); without one the step is left out.
    std::function<bool()> LoadJobTypeList;

signals:
    // A job-list load has started its pause (the list keeps its rows until the new ones come).
    void jobListLoadStarted();
    // A job-list load has ended; listed is true when at least one row was listed.
    void jobListLoaded(bool listed);
    // The lists are settled: no load runs and none is due.
    void reloadsSettled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void BuildToolbar();
    void BuildPanes();
    void BuildIcons();
    bool ReadMainSettings(int& step);
    void AssignSecurityMenu();
    void ToolbarButtonClick(QAction* button);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, char key, bool enabled,
                     const QKeySequence& shortcut = QKeySequence());
    // Marks each menu's and item's access key in its caption, as it reads now.
    void MarkAccessKeys();
    void BuildKeyRoads();
    void RestoreLayout(int& step);
    void SaveLayout();
    // Whether an Exit asked during a wait still waits (ExitAfterWait): the wait, the input held
    // meanwhile, or a box come up since it was asked.
    bool ExitWaits() const;

    // The steps of a reload.
    enum class JobListPhase { Idle, Pausing, Reading, Writing, OtherLists };
    void StartReload();
    void BeginJobListLoad(const QDate& startDate, const QDate& endDate);
    void RunJobListQuery();
    void JobListRead();
    void WriteJobListSlice();
    void EndJobListLoad(bool queried);
    void NoteCurrentJobLeft(const QString& before);
    // After the job chosen left the job list and while no job has been chosen since: says so in a
    // box (the command given then is not done) and is true; false otherwise.
    bool TellChosenJobLeft();
    // The same for another list whose chosen row left (grid->ChosenLeft) while none is chosen.
    bool TellChosenRowLeft(const ListGrid* grid);
    std::vector<std::function<void()>> OtherListLoads();
    void LoadNextOtherList();
    // The failed-SMS list's load of a reload, off the GUI thread, and its hand-over; what a load
    // of that list shows from its read (LoadSMSFail's outcome).
    void StartSMSFailRead();
    void SMSFailRead();
    bool ShowSMSFail(bool listed, const QString& err, bool reachable, std::unique_ptr<Module_Common::Recordset> rs);
    void EndRefreshCommand();
    // The other lists' loads and the job list's selection rule (frmmain_lists.cpp).
    bool LoadNoticeList(ListGrid* grid, MainWindowRules::MsgCounter& counter, const QString& sql);
    // True when rows were read; err gets the database's description of a failure ("" when the
    // query only found no rows); reachable tells whether the database still answers.
    bool QueryList(const ListGrid* grid, const QString& sql, Module_Common::Recordset& rs, QString& err, bool& reachable);
    // Each list's last load, on its own: loaded, or failed because its database could not be
    // reached or because the database refused the list's query (a refused statement, a
    // time-out). A failed load keeps the rows last shown. The status bar never shows the counts
    // of a list whose last load failed, nor while the job list's did (every reload loads it);
    // an outage is told by one box for its database, a refused query by one box for its list,
    // and the box goes once a load of the list (the database) works again. reachable: the
    // list's database still answered after the failure.
    enum class LoadState { Loaded, Unreachable, Refused };
    void ListLoadFailed(ListGrid* grid, bool reachable, const QString& err);
    void ListLoadSucceeded(ListGrid* grid);
    LoadState StateOf(const ListGrid* grid) const { return loadStates_.value(grid, LoadState::Loaded); }
    // The failure's status-bar text of a list ("" when its last load worked).
    QString FailurePanel(const ListGrid* grid) const;
    // Panel 1 with a list's counts, or the failure of the list or of the job list instead.
    void ShowCounts(const ListGrid* grid, const QString& counts);
    void ApplyReplyButtonRule();

public:
    // Controls, by their names.
    ListGrid* grdJob = nullptr;
    ListGrid* grdFollowUp = nullptr;
    ListGrid* grdReminder = nullptr;
    ListGrid* grdScheduledJob = nullptr;
    ListGrid* vbalSMS = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QWidget* PicTop = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* PicLeft = nullptr;
    QTabWidget* TabLeft = nullptr;
    QWidget* PicMsgList = nullptr;
    QWidget* PicContactList = nullptr;
    QTreeWidget* tvwMsgList = nullptr;
    QTreeWidget* tvwContactList = nullptr;
    QWidget* PicBottom = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewToolBar = nullptr;
    QAction* mnuViewWebWindow = nullptr;
    QAction* mnuLangEnglish = nullptr;
    QAction* mnuLangChinese = nullptr;
    QAction* mnuFileRefresh = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuCourtesy = nullptr;
    QMenu* mnuSMSOption = nullptr;

private:
    QHash<QString, QAction*> items_; // menu items by name
    QList<QPair<QPointer<QObject>, QChar>> accessKeys_; // each menu and item with its access key
    QList<class StatusPanel*> panels_;
    // The key of the row each pop-up was opened on ("": none): the job's number, the message's id.
    QString jobMenuJob_;
    QString smsMenuId_;
    QTimer* tmrReFresh_ = nullptr;
    QTimer* loadPause_ = nullptr;  // the job list's pause before its query
    Module_Common::BackgroundQuery* jobListRead_ = nullptr; // the job list's query, off the GUI thread
    QTimer* writeSlice_ = nullptr; // the next slice of rows
    Module_Common::BackgroundQuery* smsRead_ = nullptr; // the failed-SMS list's read of a reload
    Module_Common::HeldChoice* folderChoice_ = nullptr; // a folder chosen while the lists reload
    Module_Common::HeldChoice* exitAfterWait_ = nullptr; // Exit asked while a statement waits
    QList<QPointer<QWidget>> boxesBeforeExit_;           // the boxes up as it was asked
    bool tellingClosed_ = false; // the box of a close given while the window waited is up
    bool otherLoadPending_ = false; // a reload's list load reads off the GUI thread; it goes on by itself
    JobListPhase jobListPhase_ = JobListPhase::Idle;
    bool reloadAgain_ = false;    // a reload was asked for while one was pending or running
    bool loadOtherLists_ = false; // the running load is a reload: the other lists follow it
    bool refreshCommand_ = false; // the Refresh command waits for the lists to settle
    QDate loadStart_;
    QDate loadEnd_;
    QDateTime loadNow_; // the count-down's "now" of the rows being written
    std::unique_ptr<Module_Common::Recordset> loadRows_;
    std::vector<std::function<void()>> otherLoads_; // the other lists' loads still due in a reload
    quint64 loadKeysOf_ = 0;    // the job list's record set the slices compared the new jobs with
    bool loadKeysSame_ = false; // the new jobs are those on view, in their order (so far)
    qint32 loadWritten_ = 0;
    qint32 loadCompleted_ = 0;
    bool loadFailed_ = false;          // the running job-list load was refused by the database
    QString leftJobID_; // the job chosen that left the job list on a reload, while none has been chosen since
    QHash<const ListGrid*, LoadState> loadStates_; // each list's last load
    QHash<const ListGrid*, QString> refusalTold_;  // the refused-query box shown, by list ("" none)
    QString outageTold_[2];                        // the outage box shown: call-center, SMS database
    bool contactsTold_ = false; // a failed read of the contact list was told (until one succeeds)
    bool rightsUnread_ = false;           // the user's rights were not read; Refresh reads them
    bool smsAnswered_ = false;            // the SMS gateway's database answered a load once
    QTimer* uptim_ = nullptr;
    QSplitter* leftSplit_ = nullptr;   // the left pane's splitter
    QSplitter* bottomSplit_ = nullptr; // the bottom pane's splitter
    QWidget* listArea_ = nullptr;
    QStringList iconKeys_;
    QList<QIcon> icons_;
    QFont boldFont_;
    QFont regularFont_;
    bool loaded_ = false;
    bool exiting_ = false;
    WindowMenus::Table* menus_ = nullptr; // what each menu item and toolbar button opens
    void AfterRefreshTick();
    void BindMenuTable();
    // The normal size the window opens to before a size is stored: it fits a 1366x768 screen
    // with a title bar and a panel.
    int designWidth_ = 1024;
    int designHeight_ = 720;
};
