#pragma once
// frmMain: the operator's main window. One per run, created by the start-up after the login
// and kept in Globals::MainForm.
//
// Loading: the public Load() reads the window's settings, restores the saved layout, builds
// the lists, loads the job list, asks the server for the user's rights and runs the first
// refresh. showEvent runs Load() when the window is first shown and Load() has not run yet,
// so the start-up may either call Load() itself or just show the window. Set
// Globals::MainForm (and Globals::SocketForm) before loading: the rights reply and the server
// link reach the window through them.
//
// The server link calls SetConnectionStatus(int) by name; other windows call RefreshGrd().
// The Exit command (File > Exit, Ctrl+X, closing the window) ends the process through
// EndProgram, which tests replace.
#include "mainwindow/joblistrows.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The Load event (runs once; a second call does nothing).
    void Load();
    bool Loaded() const { return loaded_; }

    // Refresh loop.
    Q_INVOKABLE void RefreshGrd();
    void mnuFileRefresh_Click();
    void TmrReFresh_Timer();
    QTimer* TmrReFresh() const { return tmrReFresh_; }

    // Job list.
    bool LoadJobMaster(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool RefreshJobStatus(const QString& strJobId);
    // The lists that come with the folder tree; not listed yet (they report no rows).
    bool LoadFollowUp(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool LoadReminder(qint16& iStatus, const QDate& startDate, const QDate& endDate);
    bool LoadScheduleJob(qint16& iStatus);
    bool LoadSMSFail(qint16& iStatus);

    // Link state and day roll-over.
    Q_INVOKABLE bool SetConnectionStatus(int iStatus);
    void uptim_Timer();
    QTimer* Uptim() const { return uptim_; }

    // Exit, resize and layout.
    void mnuFileExit_Click();
    void ResizegrdJob();
    void mnuViewStatusBar_Click();
    void mnuViewToolBar_Click();
    void mnuViewWebWindow_Click();

    // Language.
    void mnuLangChinese_Click();
    void mnuLangEnglish_Click();
    void ApplySelectedLanguage();

    // The header icons of the lists: the image-list index of a key or an index text.
    qint32 plGetIconIndex(const QString& sKey);

    // Status bar panels 1..4.
    QString PanelText(int panel) const;

    MainWindowRules::MsgCounter JobCounter;
    MainWindowRules::MsgCounter FollowUpCounter;
    MainWindowRules::MsgCounter ReminderCounter;
    MainWindowRules::MsgCounter ScheduledJobCounter;
    QDateTime LastJobLoad;
    bool ContactListHidden = true;

    // The pause of the job-list load before its query, in milliseconds (tests and the
    // benchmark set 0).
    int LoadPauseMs = 500;
    // How the program ends after Exit; the default ends the process at once.
    std::function<void()> EndProgram;
    // The job-type list loader (the cached lists); without one the step is left out.
    std::function<bool()> LoadJobTypeList;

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
    void SetPanel(int panel, const QString& text);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, bool enabled,
                     const QKeySequence& shortcut = QKeySequence());
    void RestoreLayout(int& step);
    void SaveLayout();

public:
    // Controls, by their names.
    QTableWidget* grdJob = nullptr;
    QTableWidget* grdFollowUp = nullptr;
    QTableWidget* grdReminder = nullptr;
    QTableWidget* grdScheduledJob = nullptr;
    QTableWidget* vbalSMS = nullptr;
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
    QList<class StatusPanel*> panels_;
    QTimer* tmrReFresh_ = nullptr;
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
    int designWidth_ = 1024;
    int designHeight_ = 768;
};
