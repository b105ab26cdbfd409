// frmMain: building the window (panes, lists, menus, toolbar, status bar, icons, timers),
// the status panels, the link state and the language captions.
#include "mainwindow/frmmain.h"

#include "foundation/backgroundquery.h"

#include "mainwindow/dialogmenus.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/heldchoice.h"
#include "foundation/recordset.h"
#include "foundation/settings.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/heldcommands.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/commandicons.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/listmodels.h"
#include "mainwindow/statuspanel.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/windowmenus.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSessionManager>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// The 17 images of the icon list: small drawn symbols, one colour per kind.
QIcon DrawIcon(const QString& key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (key.startsWith(QLatin1String("FLAG"))) {
        p.setPen(QPen(Qt::darkGray, 1.5));
        p.drawLine(4, 2, 4, 14);
        p.setBrush(QColor(220, 30, 30));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(13, 5), QPoint(5, 8)}));
    } else if (key.startsWith(QLatin1String("ATTACH"))) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 2, 6, 12), 3, 3);
        p.drawLine(8, 5, 8, 11);
    } else if (key.startsWith(QLatin1String("URGENT"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        p.drawRect(7, 2, 2, 8);
        p.drawRect(7, 12, 2, 2);
    } else if (key == QLatin1String("SORTASC") || key == QLatin1String("SORTDESC")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::darkGray);
        if (key == QLatin1String("SORTASC"))
            p.drawPolygon(QPolygon({QPoint(8, 4), QPoint(13, 11), QPoint(3, 11)}));
        else
            p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)}));
    } else {
        p.setPen(QColor(80, 80, 80));
        p.setBrush(QColor(230, 230, 240));
        p.drawRect(2, 3, 11, 10);
        p.drawText(QRect(2, 3, 11, 10), Qt::AlignCenter, key.left(1));
    }
    return QIcon(pm);
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    boldFont_ = QFont(QStringLiteral("Arial"), 9, QFont::Bold);
    regularFont_ = QFont(QStringLiteral("Arial"), 9, QFont::Normal);
    EndProgram = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    BuildIcons();
    BuildWindow();
    BlockedMainInput::Install(this);

    loadPause_ = new QTimer(this);
    loadPause_->setObjectName(QStringLiteral("LoadPause"));
    loadPause_->setSingleShot(true);
    connect(loadPause_, &QTimer::timeout, this, &frmMain::RunJobListQuery);
    jobListRead_ = new Module_Common::BackgroundQuery(this);
    connect(jobListRead_, &Module_Common::BackgroundQuery::finished, this, &frmMain::JobListRead);
    smsRead_ = new Module_Common::BackgroundQuery(this);
    connect(smsRead_, &Module_Common::BackgroundQuery::finished, this, &frmMain::SMSFailRead);
    folderChoice_ = new Module_Common::HeldChoice(this, &Module_Common::HeldChoice::RefreshHeld, [this] {
        if (const QTreeWidgetItem* node = tvwMsgList->currentItem())
            tvwMsgList_NodeClick(node->data(0, Qt::UserRole).toString());
    });
    exitAfterWait_ = new Module_Common::HeldChoice(this, [this] { return ExitWaits(); }, [this] { mnuFileExit_Click(); });
    writeSlice_ = new QTimer(this);
    writeSlice_->setObjectName(QStringLiteral("WriteSlice"));
    writeSlice_->setSingleShot(true);
    writeSlice_->setInterval(0);
    connect(writeSlice_, &QTimer::timeout, this, &frmMain::WriteJobListSlice);

    tmrReFresh_ = new QTimer(this);
    tmrReFresh_->setObjectName(QStringLiteral("TmrReFresh"));
    tmrReFresh_->setInterval(1000);
    connect(tmrReFresh_, &QTimer::timeout, this, [this] {
        TmrReFresh_Timer();
        AfterRefreshTick();
    });
    tmrReFresh_->start();
    uptim_ = new QTimer(this);
    uptim_->setObjectName(QStringLiteral("uptim"));
    uptim_->setInterval(20000);
    connect(uptim_, &QTimer::timeout, this, &frmMain::uptim_Timer);
    uptim_->start();

    // Every way out runs the Exit command's steps: the end of the desktop session, and the
    // application quitting by any road other than Exit.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmMain::SessionEnding);
}

frmMain::~frmMain()
{
    Module_Common::SetMainWindowUp(false);
    // A failed-SMS read still running is let go: it frees itself when its thread ends (its
    // connection closed there), and the window closes without waiting for the gateway's database.
    if (smsRead_->Running()) {
        smsRead_->disconnect(this);
        smsRead_->StopAndFreeWhenEnded();
    }
    // A Refresh command still waiting for its reload gives back the flag and the pointer.
    if (refreshCommand_) {
        Globals::Session.RefreshBusy = false;
        QGuiApplication::restoreOverrideCursor();
    }
    if (Globals::MainForm == this)
        Globals::MainForm = nullptr;
}

void frmMain::BuildIcons()
{
    iconKeys_ = {QStringLiteral("SORTASC"),  QStringLiteral("SORTDESC"), QStringLiteral("DOCTYPE"),
                 QStringLiteral("FORWARD"),  QStringLiteral("REPLY"),    QStringLiteral("MINUS"),
                 QStringLiteral("PLUS"),     QStringLiteral("FLAG"),     QStringLiteral("FLAGHEAD"),
                 QStringLiteral("BLANK"),    QStringLiteral("BLOW"),     QStringLiteral("URGENT"),
                 QStringLiteral("URGENTHEAD"), QStringLiteral("READ"),   QStringLiteral("UNREAD"),
                 QStringLiteral("ATTACHHEAD"), QStringLiteral("ATTACH")};
    for (const QString& key : iconKeys_) {
        if (key == QLatin1String("BLANK"))
            icons_.append(QIcon());
        else if (key == QLatin1String("DOCTYPE")) // the left pane's tabs show it
            icons_.append(CommandIcons::DocumentIcon());
        else
            icons_.append(DrawIcon(key));
    }
}

qint32 frmMain::plGetIconIndex(const QString& sKey)
{
    bool numeric = false;
    const int index = sKey.trimmed().toInt(&numeric);
    if (numeric && index >= 0 && index < icons_.size())
        return index;
    const int byKey = int(iconKeys_.indexOf(sKey));
    if (byKey >= 0)
        return byKey;
    Module_Common::ReportError(this, QStringLiteral("plGetIconIndex : "), false, 35601,
                               QStringLiteral("Element not found"));
    return 0;
}

void frmMain::BuildWindow()
{
    setWindowTitle(QStringLiteral("Halvoric Call Center Client"));
    resize(designWidth_, designHeight_);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PicTop = new QWidget(central);
    PicTop->setObjectName(QStringLiteral("PicTop"));
    PicTop->setFixedHeight(330 / 15);
    auto* topLayout = new QVBoxLayout(PicTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(PicTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    Label1->setPalette(pal);
    Label1->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 12, QFont::Bold));
    topLayout->addWidget(Label1);
    outer->addWidget(PicTop);

    bottomSplit_ = new QSplitter(Qt::Vertical, central);
    bottomSplit_->setObjectName(QStringLiteral("BottomSplitter"));
    bottomSplit_->setHandleWidth(4);
    bottomSplit_->setChildrenCollapsible(false);
    leftSplit_ = new QSplitter(Qt::Horizontal, bottomSplit_);
    leftSplit_->setObjectName(QStringLiteral("LeftSplitter"));
    leftSplit_->setHandleWidth(4);
    leftSplit_->setChildrenCollapsible(false);

    PicLeft = new QWidget(leftSplit_);
    PicLeft->setObjectName(QStringLiteral("PicLeft"));
    PicLeft->setMinimumWidth(16);
    auto* leftLayout = new QVBoxLayout(PicLeft);
    leftLayout->setContentsMargins(3, 4, 3, 2);
    TabLeft = new QTabWidget(PicLeft);
    TabLeft->setObjectName(QStringLiteral("TabLeft"));
    TabLeft->setFont(QFont(QStringLiteral("Tahoma"), 8));
    TabLeft->setTabPosition(QTabWidget::South);
    leftLayout->addWidget(TabLeft);
    PicMsgList = new QWidget(TabLeft);
    PicMsgList->setObjectName(QStringLiteral("PicMsgList"));
    auto* msgLayout = new QVBoxLayout(PicMsgList);
    msgLayout->setContentsMargins(3, 4, 2, 2);
    tvwMsgList = new QTreeWidget(PicMsgList);
    tvwMsgList->setObjectName(QStringLiteral("tvwMsgList"));
    tvwMsgList->setHeaderHidden(true);
    msgLayout->addWidget(tvwMsgList);
    PicContactList = new QWidget(TabLeft);
    PicContactList->setObjectName(QStringLiteral("PicContactList"));
    auto* contactLayout = new QVBoxLayout(PicContactList);
    contactLayout->setContentsMargins(3, 4, 2, 2);
    tvwContactList = new QTreeWidget(PicContactList);
    tvwContactList->setObjectName(QStringLiteral("tvwContactList"));
    tvwContactList->setHeaderHidden(true);
    contactLayout->addWidget(tvwContactList);
    PicContactList->hide();

    // The four list grids share one place; one of them is shown at a time.
    listArea_ = new QWidget(leftSplit_);
    listArea_->setObjectName(QStringLiteral("ListArea"));
    auto* listLayout = new QGridLayout(listArea_);
    listLayout->setContentsMargins(4, 0, 0, 0);
    leftSplit_->setStretchFactor(0, 0);
    leftSplit_->setStretchFactor(1, 1);

    PicBottom = new QWidget(bottomSplit_);
    PicBottom->setObjectName(QStringLiteral("PicBottom"));
    PicBottom->setMinimumHeight(16);
    auto* bottomLayout = new QVBoxLayout(PicBottom);
    bottomLayout->setContentsMargins(3, 2, 3, 2);
    BuildPanes();
    bottomSplit_->setStretchFactor(0, 1);
    bottomSplit_->setStretchFactor(1, 0);
    outer->addWidget(bottomSplit_, 1);
    setCentralWidget(central);

    BuildMenus();
    BuildToolbar();
    BindMenuTable();
    BuildKeyRoads();

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    const int widths[] = {360, 130, 110, 200};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new StatusPanel(statusBar());
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->SetPreferredWidth(widths[i]);
        statusBar()->addPermanentWidget(panel, i == 0 ? 1 : 0);
        panels_.append(panel);
    }
}

// The five lists: the job list and the three lists that take its place in the list area,
// and the failed-SMS list in the bottom pane; each a view over its own model, wired to the
// list commands (frmmain_lists.cpp). Their columns come when the window loads.
void frmMain::BuildPanes()
{
    auto* listLayout = qobject_cast<QGridLayout*>(listArea_->layout());
    grdJob = new ListGrid(listArea_, QStringLiteral("grdJob"));
    grdFollowUp = new ListGrid(listArea_, QStringLiteral("grdFollowUp"));
    grdReminder = new ListGrid(listArea_, QStringLiteral("grdReminder"));
    grdScheduledJob = new ListGrid(listArea_, QStringLiteral("grdScheduledJob"));
    grdScheduledJob->setToolTip(QStringLiteral("To erase the schedule job, press the <Delete> button"));
    for (ListGrid* g : {grdJob, grdFollowUp, grdReminder, grdScheduledJob}) {
        listLayout->addWidget(g, 0, 0);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, g](int column) { GridColumnClick(g, column); });
    }
    vbalSMS = new ListGrid(PicBottom, QStringLiteral("vbalSMS"));
    vbalSMS->horizontalHeader()->setSectionsClickable(false);
    PicBottom->layout()->addWidget(vbalSMS);
    for (ListGrid* g : {grdJob, grdFollowUp, grdReminder, grdScheduledJob, vbalSMS}) {
        g->Model()->SetIcons(icons_);
        g->Model()->SetFonts(regularFont_, boldFont_);
    }
    // Level, Duration, Courtesy, Timer and Picture.
    grdJob->Model()->SetCentredCells({9, 11, 14, 16, 17});

    connect(grdJob, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { grdJob_DblClick(index.row()); });
    connect(grdFollowUp, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { NoticeDblClick(grdFollowUp, index.row()); });
    connect(grdReminder, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { NoticeDblClick(grdReminder, index.row()); });
    connect(grdJob, &ListGrid::rightPressed, this,
            [this](const QPoint& pos) { grdJob_MouseDown(Qt::RightButton, pos); });
    connect(grdJob, &ListGrid::rowSelected, this, &frmMain::grdJob_SelectionChange);
    connect(grdScheduledJob, &ListGrid::deletePressed, this, [this] { grdScheduledJob_KeyDown(46); });
    connect(vbalSMS, &ListGrid::rightPressed, this,
            [this](const QPoint& pos) { vbalSMS_MouseDown(Qt::RightButton, pos); });
    connect(vbalSMS, &ListGrid::rowSelected, this, &frmMain::vbalSMS_SelectionChange);
    // Enter, the Menu key and the arrows do in each list and tree what the mouse does there.
    KeyRoads::GiveListKeys(this);
}

QAction* frmMain::AddItem(QMenu* menu, const char* name, const QString& caption, char key, bool enabled,
                          const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    items_.insert(a->objectName(), a);
    accessKeys_.append({a, QLatin1Char(key)});
    return a;
}

void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* name, const QString& caption, char key) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        accessKeys_.append({m, QLatin1Char(key)});
        return m;
    };
    auto sep = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    // Each item as designed: enabled, or disabled until the rights grant it. What an item runs
    // is the window's table of openers (windowmenus.h): an item whose window does not exist
    // stays disabled, whatever its design or the rights. Every menu and item has its access key
    // (the letter given with its caption below), no two alike within a menu, marked in its
    // caption in every language (MarkAccessKeys).
    QMenu* file = menu("mnuFile", QStringLiteral("Main"), 'M');
    AddItem(file, "mnuFileNewJob", QStringLiteral("&New Job"), 'N', false, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuFileRefresh = AddItem(file, "mnuFileRefresh", QStringLiteral("&Refresh"), 'R', true, QKeySequence(Qt::Key_F5));
    AddItem(file, "mnuFileQuery", QStringLiteral("&Query"), 'Q', true, QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddItem(file, "mnuEmergency", QStringLiteral("&Adhoc Messaging"), 'A', false);
    AddItem(file, "mnuFileHouseKeeping", QStringLiteral("&Log File HouseKeeping"), 'H', true);
    AddItem(file, "mnuFileScheduleJob", QStringLiteral("Schedule Job"), 'J', false);
    AddItem(file, "mnuLostAndFound", QStringLiteral("Lost And Found"), 'L', true);
    sep(file, "mnuFileSep0");
    AddItem(file, "mnuFilePrintSetting", QStringLiteral("Print Setting ..."), 'T', true);
    AddItem(file, "mnuFilePrint", QStringLiteral("Print..."), 'P', false);
    sep(file, "mnuFileSep2");
    AddItem(file, "mnuFileSettings", QStringLiteral("&Settings"), 'S', false);
    AddItem(file, "mnuFileOption", QStringLiteral("&Option"), 'O', false);
    AddItem(file, "mnuChangePassword", QStringLiteral("Change Password"), 'C', true);
    AddItem(file, "mnuFrontDesk", QStringLiteral("GSM"), 'G', true);
    sep(file, "mnuFileSep1");
    mnuFileExit = AddItem(file, "mnuFileExit", QStringLiteral("E&xit"), 'X', true, QKeySequence(Qt::CTRL | Qt::Key_X));
    // Exit ends the program (once a save in flight has ended): it acts on no row the window shows.
    mnuFileExit->setProperty(HeldCommands::kActsOnNothingShown, true);

    QMenu* view = menu("mnuView", QStringLiteral("View"), 'V');
    mnuViewStatusBar = AddItem(view, "mnuViewStatusBar", QStringLiteral("&StatusBar"), 'S', true,
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuViewToolBar =
        AddItem(view, "mnuViewToolBar", QStringLiteral("&ToolBar"), 'T', true, QKeySequence(Qt::CTRL | Qt::Key_T));
    // F: the item reads "Show Failed SMS" once a language is chosen.
    mnuViewWebWindow = AddItem(view, "mnuViewWebWindow", QStringLiteral("&Web Window"), 'F', true,
                               QKeySequence(Qt::CTRL | Qt::Key_W));
    for (QAction* a : {mnuViewStatusBar, mnuViewToolBar, mnuViewWebWindow}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    QMenu* lang = view->addMenu(QStringLiteral("Language"));
    lang->setObjectName(QStringLiteral("mnuLanguage"));
    accessKeys_.append({lang, QLatin1Char('L')});
    mnuLangEnglish = AddItem(lang, "mnuLangEnglish", QStringLiteral("English"), 'E', true);
    mnuLangChinese = AddItem(lang, "mnuLangChinese", QStringLiteral("Chinese(Simplified)"), 'C', true);
    mnuLangEnglish->setCheckable(true);
    mnuLangEnglish->setChecked(true);
    mnuLangChinese->setCheckable(true);

    QMenu* config = menu("Config", QStringLiteral("Configuration"), 'C');
    struct Item {
        const char* name;
        const char* caption;
        char key;
    };
    for (const Item& i : {Item{"mnuEditJob", "JobInput", 'J'}, Item{"mnuDivert", "SMS Divert", 'D'},
                          Item{"mnuMobile", "Mobile", 'M'}, Item{"mnuAssignRoom", "AssignRoom", 'R'},
                          Item{"mnuAdhocSpeedDial", "AdhocSpeedDial", 'A'}, Item{"mnuScheduleJob", "ScheduleJob", 'S'}})
        AddItem(config, i.name, QString::fromLatin1(i.caption), i.key, false);
    QMenu* dm = menu("DM", QStringLiteral("DMLog"), 'D');
    AddItem(dm, "mnuDMCreate", QStringLiteral("DMLog"), 'L', false);
    AddItem(dm, "mnuDMCode", QStringLiteral("DMCode"), 'C', true);
    QMenu* hskp = menu("HouseKeeper", QStringLiteral("HSKP"), 'S');
    AddItem(hskp, "mnuRAAssignment", QStringLiteral("RA Assignment"), 'A', true);
    AddItem(hskp, "mnuRAdatabase", QStringLiteral("RA Database"), 'D', true);
    AddItem(hskp, "mnuLinenItem", QStringLiteral("Linen Items"), 'L', true);
    AddItem(hskp, "mnuLinenReport", QStringLiteral("Linen Report"), 'R', true);
    QMenu* material = menu("Material", QStringLiteral("Material"), 'A');
    AddItem(material, "mnuMaterialItem", QStringLiteral("Material Items"), 'I', true);
    AddItem(material, "mnuMaterialReport", QStringLiteral("Material Report"), 'R', true);
    QMenu* help = menu("mnuHelp", QStringLiteral("Help"), 'H');
    AddItem(help, "mnuHelpContent", QStringLiteral("Content"), 'C', true);
    AddItem(help, "mnuHelpOnLine", QStringLiteral("On Line Support"), 'O', true)->setVisible(false);
    AddItem(help, "mnuUpdates", QStringLiteral("Updates"), 'U', true);
    sep(help, "mnuHelpSep0");
    AddItem(help, "mnuHelpAbout", QStringLiteral("About"), 'A', true);

    // The two pop-up menus, never in the menu bar.
    mnuCourtesy = new QMenu(QStringLiteral("Courtesy Call"), this);
    mnuCourtesy->setObjectName(QStringLiteral("mnuCourtesy"));
    AddItem(mnuCourtesy, "mnuReply", QStringLiteral("Reply Job"), 'R', false);
    AddItem(mnuCourtesy, "mnuCourtesy1", QStringLiteral("CourtesyCall"), 'C', true);
    AddItem(mnuCourtesy, "mnuAssignJob", QStringLiteral("Assign Job"), 'A', true);
    mnuSMSOption = new QMenu(QStringLiteral("SMSOption"), this);
    mnuSMSOption->setObjectName(QStringLiteral("mnuSMSOption"));
    AddItem(mnuSMSOption, "mnuResend", QStringLiteral("Resend SMS"), 'R', true);
    AddItem(mnuSMSOption, "mnuDeleteSMS", QStringLiteral("Delete SMS"), 'D', true);
    connect(mnuCourtesy, &QMenu::triggered, this, &frmMain::JobMenuChosen);
    connect(mnuSMSOption, &QMenu::triggered, this, &frmMain::SmsMenuChosen);
    MarkAccessKeys();
}

void frmMain::MarkAccessKeys()
{
    for (const auto& [control, key] : std::as_const(accessKeys_))
        if (control)
            Module_Main::SetCaptionOf(control, Module_Main::WithAccessKey(Module_Main::CaptionOf(control), key));
}

// The keyboard's roads between the window's parts: F10 opens the first menu of the menu bar (as
// Alt enters the bar); Tab and Shift+Tab leave a list for the next control (a list's cells are
// not stops of their own); F6 and Shift+F6 go from pane to pane: the tree on show (the folder
// or the contact tree), the list on show, the failed-SMS list.
void frmMain::BuildKeyRoads()
{
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    connect(menuKey, &QShortcut::activated, this, [this] {
        for (QAction* a : menuBar()->actions())
            if (a->isVisible() && a->menu()) {
                menuBar()->setActiveAction(a);
                return;
            }
    });
    for (ListGrid* g : {grdJob, grdFollowUp, grdReminder, grdScheduledJob, vbalSMS})
        g->setTabKeyNavigation(false);
    KeyRoads::GivePaneKeys(this, [this] {
        QWidget* tree = TabLeft->currentWidget() == PicContactList ? tvwContactList : tvwMsgList;
        QList<KeyRoads::Pane> panes{{PicLeft, tree}};
        for (ListGrid* g : {grdJob, grdFollowUp, grdReminder, grdScheduledJob})
            if (g->isVisible())
                panes.append(KeyRoads::Pane{g, g});
        panes.append(KeyRoads::Pane{PicBottom, vbalSMS});
        return panes;
    });
    // The tab bar of the tree pane is one stop of Tab (its arrows choose the tab; its scroll
    // buttons, when the tabs do not fit, are for the mouse). A tab changed with the keys does what
    // a click on it does; a click has done it already.
    for (QToolButton* b : TabLeft->tabBar()->findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    connect(TabLeft, &QTabWidget::currentChanged, this, [this](int tab) {
        if ((tab == 1) == ContactListHidden)
            TabLeft_Click(tab);
    });
}

void frmMain::BuildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(22, 22));
    struct Button {
        const char* key;
        const char* caption;
    };
    const Button buttons[] = {{"New", "New Job"}, {nullptr, nullptr}, {"Reply", "Reply"},
                              {"Print", "Print"}, {nullptr, nullptr}, {"Refresh", "   Refresh   "},
                              {"Query", "Query"}, {nullptr, nullptr}, {"Help", "Help"}};
    int index = 1;
    for (const Button& b : buttons) {
        // Each button shows the picture of its command (mainwindow/icons/).
        QAction* a = b.key ? Toolbar1->addAction(CommandIcons::ToolbarIcon(QString::fromLatin1(b.key)),
                                                 QString::fromLatin1(b.caption))
                           : Toolbar1->addSeparator();
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index++));
        if (b.key) {
            a->setProperty("Key", QString::fromLatin1(b.key));
            // New, Reply and Print wait for the rights; the others are enabled as designed.
            const QLatin1String key(b.key);
            a->setEnabled(key != QLatin1String("New") && key != QLatin1String("Reply") && key != QLatin1String("Print"));
        }
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this, &frmMain::ToolbarButtonClick);
}

// Binds every menu-bar item and toolbar button to the table of openers, with its rows.
void frmMain::BindMenuTable()
{
    menus_ = new WindowMenus::Table(this);
    menus_->SetRows(WindowMenus::Rows(this));
    const QList<QAction*> actions = menuBar()->findChildren<QAction*>();
    for (QAction* a : actions)
        if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
            menus_->Bind(a, a->objectName(), true);
    // The buttons run through the dispatch by key (ToolbarButtonClick).
    for (QAction* a : Toolbar1->actions()) {
        const QString item = WindowMenus::ItemOfToolbarKey(a->property("Key").toString());
        if (!item.isEmpty())
            menus_->Bind(a, item, false);
    }
}

void frmMain::ToolbarButtonClick(QAction* button)
{
    const QString key = button->property("Key").toString();
    if (key == QLatin1String("Refresh")) {
        mnuFileRefresh_Click();
        if (!ContactListHidden)
            RefreshTvwContactList();
        RefreshTick = 0;
        return;
    }
    // New, Reply, Print, Query and Help: the command of their item; the separators nothing.
    if (button->isEnabled())
        menus_->Open(WindowMenus::ItemOfToolbarKey(key));
}

void frmMain::ReplyToSelectedJob()
{
    if (!grdJob || !GridCommands::OpenFollowUp)
        return;
    const int row = grdJob->SelectedRow();
    if (row < 0) {
        TellChosenJobLeft(); // after the job chosen left the list
        return;
    }
    grdJob_SelectionChange(row); // the row as the list shows it now, its assignee with it
    const QString jobId = grdJob->Text(row, GridColumns::IndexOf(grdJob, QStringLiteral("JobID")));
    const QString status = grdJob->Text(row, GridColumns::IndexOf(grdJob, QStringLiteral("Status")));
    GridCommands::OpenFollowUp(jobId, status, SelectedJobAssignee);
}

void frmMain::AfterRefreshTick()
{
    // The tick that reloaded the lists (its count starts again) rebuilds the contact tree
    // while its tab was the last clicked, whether the reload ran or was skipped as busy.
    if (RefreshTick == 0 && !ContactListHidden)
        RefreshTvwContactList();
}

void frmMain::SetPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= panels_.size())
        panels_[panel - 1]->setText(text);
}

QString frmMain::PanelText(int panel) const
{
    if (panel >= 1 && panel <= panels_.size())
        return panels_[panel - 1]->text();
    return QString();
}

bool frmMain::SetConnectionStatus(int iStatus)
{
    if (const auto text = MainWindowRules::SocketStateText(iStatus))
        SetPanel(2, *text);
    return true;
}

void frmMain::mnuLangChinese_Click()
{
    mnuLangChinese->setChecked(true);
    mnuLangEnglish->setChecked(false);
    Globals::Workstation.Language = 10000;
    Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("10000"));
    ApplySelectedLanguage();
}

void frmMain::mnuLangEnglish_Click()
{
    mnuLangEnglish->setChecked(true);
    mnuLangChinese->setChecked(false);
    Globals::Workstation.Language = 0;
    Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("0"));
    ApplySelectedLanguage();
}

void frmMain::ShowCompanyName()
{
    Label1->setText(QStringLiteral("  ") + Globals::Workstation.CompanyName);
}

void frmMain::ApplySelectedLanguage()
{
    // The controls that have no text number keep their own captions: the window's caption is
    // text 26 below, and the banner is the hotel's name from the settings, not a caption (the
    // generic pass over the form would give both the text of number 0 + the offset, "" in
    // English), so the generic pass is not run over this window.
    ShowCompanyName();
    auto item = [this](const char* name) -> QObject* { return items_.value(QString::fromLatin1(name)); };
    auto child = [this](const char* name) -> QObject* { return findChild<QObject*>(QString::fromLatin1(name)); };
    QList<Module_Main::CaptionItem> captions = {
        {child("mnuFile"), 1},           {item("mnuFileNewJob"), 2},      {item("mnuFileRefresh"), 3},
        {item("mnuFileQuery"), 4},       {item("mnuFileHouseKeeping"), 5}, {item("mnuFilePrintSetting"), 6},
        {item("mnuFilePrint"), 7},       {item("mnuFileSettings"), 8},    {item("mnuFileOption"), 9},
        {item("mnuFileExit"), 10},       {child("mnuView"), 11},          {item("mnuViewStatusBar"), 12},
        {item("mnuViewToolBar"), 13},    {child("mnuLanguage"), 15},      {child("mnuHelp"), 16},
        {item("mnuHelpContent"), 17},    {item("mnuHelpOnLine"), 18},     {item("mnuHelpAbout"), 19},
    };
    Module_Main::ApplyCaptions(captions);
    // The menus Configuration, DMLog, HSKP and Material follow the language as well.
    Module_Main::ApplyCaptions({
        {child("Config"), 700},
        {item("mnuEditJob"), 701},
        {item("mnuDivert"), 702},
        {item("mnuMobile"), 703},
        {item("mnuAssignRoom"), 704},
        {item("mnuAdhocSpeedDial"), 705},
        {item("mnuScheduleJob"), 706},
        {child("DM"), 707},
        {item("mnuDMCreate"), 707},
        {item("mnuDMCode"), 708},
        {child("HouseKeeper"), 709},
        {item("mnuRAAssignment"), 710},
        {item("mnuRAdatabase"), 711},
        {item("mnuLinenItem"), 712},
        {item("mnuLinenReport"), 713},
        {child("Material"), 714},
        {item("mnuMaterialItem"), 715},
        {item("mnuMaterialReport"), 716},
    });
    mnuViewWebWindow->setText(QStringLiteral("Show Failed SMS"));
    MarkAccessKeys();
    QList<Module_Main::CaptionItem> buttons;
    const int numbers[] = {20, 0, 21, 22, 0, 23, 24, 0, 25};
    const QList<QAction*> actions = Toolbar1->actions();
    for (int i = 0; i < actions.size() && i < 9; ++i)
        if (numbers[i] != 0)
            buttons.append({actions[i], numbers[i]});
    Module_Main::ApplyCaptions(buttons);
    Module_Main::ApplyCaption(this, 26);
}
