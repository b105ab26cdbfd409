// The census of windows under a lock: every window the menus reach, on both roads, opened while
// another station holds every table of the database past LockWaitSeconds (an exclusive
// transaction on SQLite, ACCESS EXCLUSIVE on every table on PostgreSQL); then, with the lock
// given back, its next command; then, held again, its first row clicked and its read commands
// pressed; then its next command once more. After each step a window whose read failed has said
// so (a box, or its own line, naming the failure), a list that showed rows still shows them, and
// once the lock is gone the next command reads the stored rows without the window being opened
// again. A failed read is any statement the database layer saw fail, whatever road it took (a
// read posted to the station's worker, the job-change check, a read the server stand-in made for
// the window), not only the ExecRS lines of the daily log; a window given no next command must
// read nothing as it opens. Every read that failed is named to the person: the name its window
// gave it as it told the failure (Module_Common::FailedReadsNamed) is in a box or on the window,
// and a read told by no name fails the census.
//
// The windows are the program's: every item of the main window's menus (its own table of
// openers, WindowMenus) and the windows opened otherwise (the job entry forms, the notices, the
// job lookup's windows, the login); a menu item with no row below is looked at all the same, as a
// window that knows no next command, and a window form of the program the census does not open
// fails it. The main window's own lists, the incoming-message notice and the login are in it too.
#include "everywindow.h"
#include "lockholder.h"
#include "roaddb.h"
#include "roadhelpers.h"

#include "foundation/readresult.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmincomingmessage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace e2e_lockcensus {

using Roads::Road;

// What the census does on one window (named as EveryWindow::Openings names it), by its controls'
// names.
struct CensusCase {
    const char* name;
    // The list whose rows are stored rows ("" for none), and whether the demo hotel has rows for it.
    const char* list;
    bool rows;
    // The commands that read (buttons, or a tool bar's actions), pressed under the lock.
    std::vector<const char*> reads;
    // The command that reads again once the lock is gone, and the one once the first row was
    // clicked ("" for the same). A window with none ("") must read nothing as it opens: one whose
    // read failed under the lock fails the census until it is given its next command.
    const char* next;
    const char* nextAfterRow = "";
    // A window the census found failing its rule and not mended yet: what it does wrong (the case
    // is skipped with these words, never passed).
    const char* unmended = "";
    // The list boxes the census found not read again by the next command (they keep what they
    // showed under the lock, fewer entries than the stored rows give): left out of that check, each
    // named when the case runs, until mended.
    std::vector<const char*> unread = {};
};
void PrintTo(const CensusCase& c, std::ostream* os) { *os << c.name; }

// The census's list: every window the menus reach. A command "combo:<name>" chooses the first
// entry of the list box <name>, as a person picks it.
const CensusCase kCases[] = {
    // Job entry.
    {"New Job", "ListView1", true, {}, "Toolbar1_3"},
    {"New Job, common area", "lstLocation", true, {}, "Toolbar1_3"},
    {"Schedule Job", "ListView1", true, {}, "Toolbar1_3"},
    {"incoming call", "ListView1", true, {}, "Toolbar1_3"},
    {"New Job (single list)", "lstJob", true, {"cmdFind"}, "Toolbar1_3"},
    {"New Job (single list), common area", "lstLocation", true, {"cmdFind"}, "Toolbar1_3"},
    {"Schedule Job (single list)", "lstJob", true, {"cmdFind"}, "Toolbar1_3"},
    {"guest list", "", false, {}, ""},
    {"job-code picker", "lstJob", true, {"Command1"}, "Command1"},
    // Job lookup.
    {"Query", "", false, {}, "Picture1"},
    {"follow-up", "", false, {}, "Toolbar1_1"},
    {"re-assignment", "", false, {}, "cmdUpdate"},
    {"courtesy call", "", false, {}, "cmdSave"},
    {"job view", "", false, {}, "Toolbar1_4"},
    {"follow-up viewer", "", false, {}, ""},
    // The main window's own windows and the foundation's dialogs.
    {"housekeeping", "", false, {}, ""},
    {"settings", "", false, {}, ""},
    {"option", "", false, {}, "cmdSave"},
    {"change password", "", false, {}, ""},
    {"updates", "", false, {}, ""},
    {"about", "", false, {}, ""},
    {"first run", "", false, {}, ""},
    {"splash", "", false, {}, ""},
    // Reports.
    {"statistics", "lstJobType", true, {}, "Command1"},
    {"report menu", "lstJobType", true, {}, "cmdPreview"},
    {"report viewer", "", false, {}, ""},
    {"print-out", "", false, {}, ""},
    {"report job-code picker", "lstJob", true, {"Command1"}, "Command1"},
    // Messaging and the duty-manager log.
    {"ad-hoc messaging", "lstUser", true, {}, "optShowAllUser_0"},
    {"ad-hoc single pane", "lstUser", true, {}, "optShowAllUser_0"},
    {"picture chooser", "", false, {}, ""},
    {"code picker", "lstJob", true, {"Command1"}, "Command1"},
    {"duty-manager log", "ListView1", false, {"cmdSearch"}, "cmdSearch"},
    {"duty-manager codes", "lstCode", true, {}, "cmdDelete", "cmdUpdate"},
    {"duty-manager code picker", "lstJob", true, {"Command1"}, "Command1"},
    // Routing and the catalogue.
    {"job codes", "lstJob", true, {}, "cmdDelete"},
    {"divert", "ListView1", true, {}, "cmdDelete", "cmdUpdate"},
    {"escalation", "lstGroupPage", true, {}, "cmdUpdate"},
    {"assign room", "lstStaff", true, {}, "cmdStaffDelete", "cmdStaffUpdate"},
    {"speed dial", "lstAdhoc", true, {}, "cmdDelete", "cmdUpdate"},
    {"schedules", "lstSchedule", true, {}, "cmdUpdate"},
    {"employee card", "", false, {}, "cmdSave"},
    // Housekeeping.
    {"room attendants", "lstRoom", true, {}, "optRA_0"},
    {"room attendants (second form)", "lstRoom", true, {"combo:cboAssignTo"}, "combo:cboAssignRoomProperty"},
    // An editor's Delete with no row chosen deletes nothing and reads the list again; its Update
    // stores the row clicked as it stands and reads the list again.
    {"roster staff", "lstRA", true, {"combo:cboProperty"}, "cmdDelete", "cmdUpdate"},
    {"linen items", "lstLinen", true, {}, "cmdDelete", "cmdUpdate"},
    {"linen usage", "lstUsage", false, {"Command1"}, "Command1"},
    {"material items", "lstMaterial", true, {}, "cmdDelete", "cmdUpdate"},
    {"material usage", "lstUsage", false, {"Command1"}, "Command1"},
    {"lost and found", "lstJobs", false, {"Command1"}, "Command1"},
    {"front desk", "LstRoom", true, {"optRoom_0"}, "optRoom_0"},
};

// What the window shows of the stored rows: the entries of each of its lists and list boxes, by
// name, as it shows them once it has read them with no lock held.
using Entries = std::map<QString, int>;
Entries ShownEntries(QWidget* window)
{
    Entries shown;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (!view->objectName().isEmpty() && view->model() && !qobject_cast<QComboBox*>(view->parentWidget()))
            shown[view->objectName()] = view->model()->rowCount();
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (!box->objectName().isEmpty())
            shown[box->objectName()] = box->count();
    return shown;
}

// The words with which a window says that a read failed.
bool SaysAReadFailed(const QString& text)
{
    static const char* const kWords[] = {"could not be read", "not loaded", "could not be loaded",
                                         "could not be looked up", "lookup failed"};
    for (const char* words : kWords)
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// Every text a person reads on the window now: its title, its visible labels, its status bar.
QStringList ShownTexts(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text() << label->toolTip();
    for (QStatusBar* bar : window->findChildren<QStatusBar*>())
        texts << bar->currentMessage();
    return texts;
}

// The reads that failed so far by the names their windows gave them (FailedReadsNamed).
qsizetype NamedSoFar() { return Module_Common::FailedReadsNamed().size(); }

// What the census does on a window under a lock, whatever opened it.
class CensusSteps : public EveryWindow::RunningProgram {
protected:
    QString MoreGeneralSettings() const override { return QStringLiteral("LockWaitSeconds=1\r\n"); }
    // The station has its SMS gateway, as an installed one does: the main window's failed-SMS list
    // is read on every reload (on the ODBC road from the database the lock holds) and is in the census.
    void MakeMoreData() override
    {
        sms_ = std::make_unique<MainWindowTest::SmsGateway>(TheRoad());
        const QString why = sms_->Make();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    std::unique_ptr<MainWindowTest::SmsGateway> sms_;


    // The reads that failed so far, whatever road they took: the statements the database layer ran
    // and saw fail (ExecRS, ReadRows, a read posted to the station's worker, the job-change check, a
    // background query), not only the ExecRS lines of the daily log.
    static int FailedReads() { return Module_Common::StatementsFailed(); }

    static QAbstractItemView* List(QWidget* window, const CensusCase& c)
    {
        return *c.list ? window->findChild<QAbstractItemView*>(QLatin1String(c.list)) : nullptr;
    }
    static int Rows(QAbstractItemView* list) { return list && list->model() ? list->model()->rowCount() : 0; }

    // A step: what was done, then a window that failed to read has said so, and a list that
    // showed rows still shows them.
    void Step(const QString& what, QWidget* window, const CensusCase& c, const std::function<void()>& act)
    {
        const int failedBefore = FailedReads();
        const qsizetype namedBefore = NamedSoFar();
        const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
        const int rowsBefore = Rows(List(window, c));
        act();
        EveryWindow::Settle(window);
        CheckStep(what, window, c, {failedBefore, namedBefore, saidBefore}, rowsBefore);
    }
    // Where a step began: the statements failed, the failed reads named and the boxes shown so far.
    struct Before {
        int failed = FailedReads();
        qsizetype named = NamedSoFar();
        qsizetype said = MsgBoxSeam::ShownTexts().size();
    };
    // Each read that failed since `before` was named to the person: its name is in a box shown
    // since, or on the window (its title, a line, the status bar). False when one was not.
    bool NamedEach(const QString& what, QWidget* window, const Before& before)
    {
        const QStringList boxes = MsgBoxSeam::ShownTexts().mid(before.said);
        QStringList said = boxes;
        said << ShownTexts(window);
        if (main_)
            said << ShownTexts(main_);
        bool each = true;
        for (const QString& name : Module_Common::FailedReadsNamed().mid(before.named)) {
            if (!name.isEmpty() && std::any_of(said.cbegin(), said.cend(), [&name](const QString& text) {
                    return text.contains(name, Qt::CaseInsensitive);
                }))
                continue;
            each = false;
            ADD_FAILURE() << what.toStdString() << ": a read failed and "
                          << (name.isEmpty() ? std::string("was told by no name")
                                             : "\"" + name.toStdString() + "\" was not named to the person")
                          << "; boxes: " << boxes.join(QStringLiteral(" | ")).toStdString();
        }
        return each;
    }
    static constexpr int LockWaitSecondsMark = 987654;
    void CheckStep(const QString& what, QWidget* window, const CensusCase& c, const Before& before, int rowsBefore)
    {
        const int failed = FailedReads() - before.failed;
        const QStringList boxes = MsgBoxSeam::ShownTexts().mid(before.said);
        QStringList said = boxes;
        said << ShownTexts(window);
        if (main_)
            said << ShownTexts(main_);
        const bool told = std::any_of(said.cbegin(), said.cend(), SaysAReadFailed);
        if (failed > 0)
            EXPECT_TRUE(told) << what.toStdString() << ": " << failed
                              << " read(s) failed and the window did not say so; boxes: "
                              << boxes.join(QStringLiteral(" | ")).toStdString();
        NamedEach(what, window, before);
        // A read's wait for the lock is told in a read's words, never in a change's.
        const QString changeWords = Module_Common::LockWaitText(LockWaitSecondsMark, Module_Common::StationWorkKind::Changes);
        const QString changeHead = changeWords.left(changeWords.indexOf(QString::number(LockWaitSecondsMark)));
        for (const QString& box : boxes)
            EXPECT_FALSE(box.contains(changeHead))
                << what.toStdString() << ": a read told its wait for the lock as a change's: " << box.toStdString();
        if (rowsBefore > 0)
            EXPECT_GT(Rows(List(window, c)), 0)
                << what.toStdString() << ": the list that showed " << rowsBefore << " rows was emptied";
        if (c.rows && *c.list && failed == 0 && Rows(List(window, c)) == 0)
            ADD_FAILURE() << what.toStdString() << ": the list is empty and no read failed";
    }

    static void Press(QWidget* window, const char* name) { EveryWindow::Press(window, name); }

    // Once the lock is gone the next command reads the stored rows, and says nothing failed.
    void NextCommandWorks(const QString& what, QWidget* window, const CensusCase& c, const char* next)
    {
        if (*next)
            NextCommandWorks(what, window, c, [window, next] {
                Press(window, next);
                EveryWindow::Settle(window);
            });
    }
    // The same with a command given otherwise; done once the window has settled.
    void NextCommandWorks(const QString& what, QWidget* window, const CensusCase& c, const std::function<void()>& command)
    {
        const int failedBefore = FailedReads();
        const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
        command();
        EXPECT_EQ(FailedReads(), failedBefore) << what.toStdString() << ": a read failed with no lock held";
        // A box may tell the read that failed as the window opened, with what the command does about
        // it now (a settling window's Send: "Job 10001 could not be read from the database when this
        // window opened. It is now ...", the options' Save asking before it stores defaults).
        const QStringList boxes = MsgBoxSeam::ShownTexts().mid(saidBefore);
        EXPECT_FALSE(std::any_of(boxes.cbegin(), boxes.cend(), [](const QString& box) {
            return SaysAReadFailed(box) && !box.contains(QLatin1String("when this window opened"));
        }))
            << what.toStdString() << ": " << boxes.join(QStringLiteral(" | ")).toStdString();
        if (c.rows)
            EXPECT_GT(Rows(List(window, c)), 0) << what.toStdString() << ": the stored rows are not shown";
        // Every list and list box shows the stored rows again, as the window shows them with no lock
        // (once: a command after a row clicked may store, a Delete delete that row).
        const Entries now = ShownEntries(window);
        for (const auto& [name, count] : stored_) {
            if (std::any_of(c.unread.cbegin(), c.unread.cend(), [&name](const char* u) { return name == QLatin1String(u); }))
                continue;
            const auto shown = now.find(name);
            EXPECT_GE(shown == now.end() ? -1 : shown->second, count)
                << what.toStdString() << ": " << name.toStdString() << " shows "
                << (shown == now.end() ? -1 : shown->second) << " entries; the stored rows give " << count;
        }
    }
    // What the window shows of the stored rows, read with no lock held (ShownEntries).
    Entries stored_;

    // The census on one window: opened with no lock, to learn what it shows of the stored rows;
    // opened under the lock, its failures told and named; its next command with the lock gone;
    // then its first row clicked and its read commands pressed under the lock, and its next
    // command once more.
    void Census(const EveryWindow::Opening& opening, const CensusCase& c);
};

void CensusSteps::Census(const EveryWindow::Opening& opening, const CensusCase& c)
{
    SCOPED_TRACE(c.name);
    // What it shows of the stored rows, opened with no lock held.
    ASSERT_TRUE(Visit(opening, [this](QWidget* window) {
        EveryWindow::Settle(window);
        stored_ = ShownEntries(window);
    })) << c.name;
    MsgBoxSeam::Clear();

    // Opened under the lock.
    std::unique_ptr<Roads::LockHolder> other = HoldEverything();
    const Before before;
    const bool visited = Visit(opening, [&](QWidget* window) {
        EveryWindow::Settle(window);
        CheckStep(QStringLiteral("opened under the lock"), window, c, before, 0);
        if (!*c.next)
            EXPECT_EQ(FailedReads(), before.failed)
                << c.name << ": its reads failed under the lock, and the census has no next command to read again";
        Release(other);
        NextCommandWorks(QStringLiteral("the next command once the lock is gone"), window, c, c.next);

        // Its first row clicked and its read commands pressed, under the lock.
        other = HoldEverything();
        const int failedAgainBefore = FailedReads();
        if (QAbstractItemView* list = List(window, c); list && Rows(list) > 0)
            Step(QStringLiteral("its first row clicked under the lock"), window, c, [list] {
                list->setFocus();
                const QModelIndex first = list->model()->index(0, 0);
                list->scrollTo(first);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
            });
        for (const char* command : c.reads)
            Step(QStringLiteral("%1 pressed under the lock").arg(QLatin1String(command)), window, c,
                 [window, command] { Press(window, command); });
        Release(other);
        // Nothing read under the lock this time (no row, no read command): nothing to read again (a
        // settling window's Send would store and close it).
        if (FailedReads() == failedAgainBefore)
            return;
        stored_.clear();
        NextCommandWorks(QStringLiteral("the next command once the lock is gone again"), window, c,
                         *c.nextAfterRow ? c.nextAfterRow : c.next);
    });
    Release(other);
    EXPECT_TRUE(visited) << c.name;
}

class LockCensus : public CensusSteps, public ::testing::WithParamInterface<std::tuple<Road, CensusCase>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }
};

TEST_P(LockCensus, AWindowThatCouldNotReadSaysSoKeepsWhatItShowedAndItsNextCommandReadsAgain)
{
    const CensusCase& c = std::get<1>(GetParam());
    if (*c.unmended)
        GTEST_SKIP() << c.name << " fails the census's rule: " << c.unmended;
    const std::vector<EveryWindow::Opening> openings = Openings();
    const auto opening = std::find_if(openings.cbegin(), openings.cend(), [&c](const EveryWindow::Opening& o) {
        return QLatin1String(o.name) == QLatin1String(c.name);
    });
    ASSERT_NE(opening, openings.cend()) << c.name;
    for (const char* list : c.unread)
        RecordProperty(list, "not read again by the next command (left out of the stored rows' check)");
    Census(*opening, c);
}

// Items of the menus that open a window for the job chosen in the main window's job list: the row
// of the window each opens (its opening names the job itself), which the census opens in its place.
const std::map<QString, const char*> kForTheChosenJob = {{QStringLiteral("Toolbar1.Reply"), "follow-up"}};

// The windows the menus open, by their items in the program's own table (kNotWindows left out),
// each with the opening of the census's row that opens it ("" for none); the main window's first
// job chosen first, as a person chooses one before Reply.
std::vector<std::pair<QString, const EveryWindow::Opening*>> MenuWindows(frmMain* main,
                                                                        const std::vector<EveryWindow::Opening>& openings)
{
    WindowMenus::Table* table = WindowMenus::Table::Of(main);
    EXPECT_NE(table, nullptr);
    if (!table)
        return {};
    if (auto* jobs = main->findChild<QAbstractItemView*>(QStringLiteral("grdJob")); jobs && jobs->model()->rowCount() > 0) {
        jobs->setFocus();
        QTest::mouseClick(jobs->viewport(), Qt::LeftButton, {}, jobs->visualRect(jobs->model()->index(0, 0)).center());
    }
    auto byName = [&openings](const char* name) -> const EveryWindow::Opening* {
        for (const EveryWindow::Opening& o : openings)
            if (QLatin1String(o.name) == QLatin1String(name))
                return &o;
        return nullptr;
    };
    std::vector<std::pair<QString, const EveryWindow::Opening*>> windows;
    for (const QString& item : table->Items()) {
        if (!table->HasOpener(item) || EveryWindow::kNotWindows.contains(item))
            continue;
        const EveryWindow::Opening* row = nullptr;
        for (const EveryWindow::Opening& o : openings)
            if (!row && item == QLatin1String(o.item))
                row = &o;
        if (const auto chosen = kForTheChosenJob.find(item); chosen != kForTheChosenJob.end())
            row = byName(chosen->second);
        windows.emplace_back(item, row);
    }
    return windows;
}

INSTANTIATE_TEST_SUITE_P(Roads, LockCensus, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, CensusCase>>& info) {
                             std::string name = std::get<0>(info.param) == Road::SQLite ? "SQLite_" : "Odbc_";
                             for (const char* p = std::get<1>(info.param).name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The census on what the program shows besides the windows of the rows above: the main window's
// own lists, the incoming-message notice, and every window the menus open that no row names.
class LockCensusOfTheProgram : public CensusSteps, public ::testing::WithParamInterface<Road> {
protected:
    Road TheRoad() const override { return GetParam(); }

    // The main window's command (its Refresh, a notice arriving), done once the lists it reloads
    // are loaded and the main window has settled.
    void ReloadBy(const std::function<void()>& command)
    {
        QSignalSpy settled(main_, &frmMain::reloadsSettled);
        command();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return settled.count() > 0 && !main_->ReloadActive(); },
                                         TestSupport::Scaled(60000)));
        EveryWindow::Settle(main_);
    }

    // The main window's lists reloaded by command: what they show of the stored rows with no lock;
    // under the lock, every read that failed told and named and no list emptied; with the lock
    // gone, the same command shows the stored rows again.
    void MainWindowCensus(const QString& what, const std::function<void()>& command)
    {
        SCOPED_TRACE(what.toStdString());
        const CensusCase lists{"main window", "", false, {}, ""};
        ReloadBy(command);
        stored_ = ShownEntries(main_);
        MsgBoxSeam::Clear();
        std::unique_ptr<Roads::LockHolder> other = HoldEverything();
        const Before before;
        ReloadBy(command);
        CheckStep(what + QStringLiteral(" under the lock"), main_, lists, before, 0);
        EXPECT_GT(FailedReads(), before.failed) << what.toStdString() << ": nothing was read under the lock";
        Release(other);
        NextCommandWorks(what + QStringLiteral(" once the lock is gone"), main_, lists, [&] { ReloadBy(command); });
    }
};

TEST_P(LockCensusOfTheProgram, TheMainWindowsListsReloadedUnderALockSayWhatTheyCouldNotReadAndReadAgain)
{
    MainWindowCensus(QStringLiteral("the main window's Refresh"), [this] { Press(main_, "mnuFileRefresh"); });
    // A notice arriving reloads the main window's lists.
    auto* notice = qobject_cast<frmIncomingMessage*>(Globals::IncomingForm.data());
    ASSERT_NE(notice, nullptr);
    int arrived = 0;
    MainWindowCensus(QStringLiteral("the incoming-message notice"), [notice, &arrived] {
        ++arrived;
        ASSERT_TRUE(QMetaObject::invokeMethod(
            notice, "AddNewMessage", Q_ARG(int, 2),
            Q_ARG(QString, QStringLiteral("01/01/2024 10:0%1\t\t2\t\t10001\tExtra Towels").arg(arrived % 10))));
        ASSERT_TRUE(TestSupport::WaitFor([notice] { return notice->isVisible(); }));
    });
}

// The windows the menus open that no row above names: each opened under the lock, as a window
// given no next command (it must read nothing as it opens, or name each read that failed and be
// given a row). A menu item that opens no window fails the census.
TEST_P(LockCensusOfTheProgram, EveryWindowTheMenusOpenIsInTheCensus)
{
    WindowMenus::Table* table = WindowMenus::Table::Of(main_);
    ASSERT_NE(table, nullptr);
    const std::vector<EveryWindow::Opening> openings = Openings();
    QStringList censused;
    for (const auto& [item, row] : MenuWindows(main_, openings)) {
        const QByteArray name = item.toLatin1();
        const EveryWindow::Opening opening{name.constData(), row ? row->window : "QWidget",
                                           [table, item = item] { table->Open(item); }};
        if (row)
            continue; // the row's own case looks at its window

        Census(opening, CensusCase{name.constData(), "", false, {}, ""});
        censused << item;
    }
    RecordProperty("menu items with no row", censused.join(QStringLiteral(", ")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, LockCensusOfTheProgram, Roads::Both(), Roads::Name);

// Every window form the program is built from (its Designer forms) is opened by the census: as a
// row's window, a menu item's, or a part of one (a tab page's form), or as the login or the
// notice the census looks at above. A new form no road of the census opens fails here.
class LockCensusForms : public CensusSteps {
protected:
    void AtLogin(QWidget* dialog) override { opened_.insert(QString::fromLatin1(dialog->metaObject()->className())); }
    // The classes of the window and of every widget in it.
    void Saw(QWidget* window)
    {
        opened_.insert(QString::fromLatin1(window->metaObject()->className()));
        for (QWidget* part : window->findChildren<QWidget*>())
            opened_.insert(QString::fromLatin1(part->metaObject()->className()));
    }
    std::set<QString> opened_;
};

TEST_F(LockCensusForms, EveryWindowFormOfTheProgramIsOpenedByTheCensus)
{
    // The forms, by the class each makes.
    std::map<QString, QString> forms;
    const QString source = QDir(QStringLiteral(OLV_SOURCE_DIR)).canonicalPath();
    const QString binary = QDir(QStringLiteral(OLV_BINARY_DIR)).canonicalPath();
    static const QRegularExpression kClass(QStringLiteral("<class>([A-Za-z_:0-9]+)</class>"));
    QDirIterator files(source, {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QFileInfo(files.next()).canonicalFilePath();
        if (path.startsWith(binary) || path.startsWith(source + QStringLiteral("/tests/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QRegularExpressionMatch m = kClass.match(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(m.hasMatch()) << path.toStdString();
        forms[m.captured(1)] = path.mid(source.size() + 1);
    }
    ASSERT_GT(forms.size(), 20u);

    WindowMenus::Table* table = WindowMenus::Table::Of(main_);
    ASSERT_NE(table, nullptr);
    std::vector<EveryWindow::Opening> openings = Openings();
    for (const EveryWindow::Opening& o : openings)
        EXPECT_TRUE(Visit(o, [this](QWidget* window) { Saw(window); })) << "the census cannot open " << o.name;
    for (const auto& [item, row] : MenuWindows(main_, openings))
        if (!kForTheChosenJob.count(item)) // opened by its row's opening
            EXPECT_TRUE(Visit({"", "QWidget", [table, item = item] { table->Open(item); }},
                              [this](QWidget* window) { Saw(window); }))
                << "the census cannot open the window of " << item.toStdString();
    // The notice the census reloads the main window by, and the main window.
    Saw(Globals::IncomingForm.data());
    Saw(main_);
    for (const auto& [form, path] : forms)
        EXPECT_TRUE(opened_.count(form) > 0) << path.toStdString() << " makes " << form.toStdString()
                                             << ", a window no road of the census opens";
}

// The login under the lock: the administrator's name and password given while another station
// holds every table; what could not be read is said and named, nobody is logged in, and once the
// lock is gone the same Enter logs in (the fixture's own login, which then runs).
class LockCensusAtLogin : public CensusSteps, public ::testing::WithParamInterface<Road> {
protected:
    Road TheRoad() const override { return GetParam(); }
    void AtLogin(QWidget* dialog) override
    {
        // The server stand-in on SQLite waits for a lock for as long as it is held: the check of
        // the password would answer only once the lock is gone.
        if (TheRoad() == Road::SQLite)
            return;
        std::unique_ptr<Roads::LockHolder> other = HoldEverything();
        const Before before;
        Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("admin"));
        Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("admin1234"));
        Keyboard::Enter();
        // The login has answered: a box, or the dialog gone.
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] { return MsgBoxSeam::ShownTexts().size() > before.said || !dialog->isVisible(); },
            TestSupport::Scaled(60000)));
        EveryWindow::Settle(dialog);
        CheckStep(QStringLiteral("the login under the lock"), dialog, CensusCase{"login", "", false, {}, ""}, before, 0);
        EXPECT_TRUE(dialog->isVisible()) << "logged in while every table was held";
        EXPECT_TRUE(Globals::User.UserID.isEmpty()) << Globals::User.UserID.toStdString();
        underLock_ = MsgBoxSeam::ShownTexts().mid(before.said).join(QStringLiteral(" | "));
        Release(other);
        // What was typed stays for the next try (no verdict on the password); the fixture's login
        // types it again, so it is taken out first, as a person selects it and types over it.
        for (const char* name : {"txtUserName", "txtPassword"}) {
            auto* box = dialog->findChild<QLineEdit*>(QLatin1String(name));
            EXPECT_FALSE(box->text().isEmpty()) << name << " was emptied";
            ASSERT_TRUE(Keyboard::Focus(box));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
        }
    }
    // What the login said under the lock (null: the step never ran).
    QString underLock_;
};

TEST_P(LockCensusAtLogin, TheLoginUnderALockSaysWhatItCouldNotReadAndLogsInOnceTheLockIsGone)
{
    if (TheRoad() == Road::SQLite)
        GTEST_SKIP() << "the server stand-in on SQLite answers no check of a password while a lock is held";
    ASSERT_FALSE(underLock_.isNull()) << "the login was never given under the lock";
    RecordProperty("said under the lock", underLock_.toStdString());
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("admin"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LockCensusAtLogin, Roads::Both(), Roads::Name);

// The user's rights read as the main window loads, while another station holds the tables of the
// rights: the load says they could not be read (never a user without rights), and the main
// window's Refresh reads them once the lock is gone.
class LockCensusOfTheRights : public CensusSteps, public ::testing::WithParamInterface<Road> {
protected:
    Road TheRoad() const override { return GetParam(); }
    void AtLogin(QWidget* /*dialog*/) override
    {
        // The server stand-in on SQLite waits for a lock for as long as it is held.
        if (TheRoad() == Road::SQLite)
            return;
        rights_ = std::make_unique<Roads::LockHolder>(
            TheRoad(), DbFile(),
            QStringLiteral("LOCK TABLE tbSecurityUserGroupFunction, tbSecurityFunctionGroup IN ACCESS EXCLUSIVE MODE"),
            600000);
        EXPECT_TRUE(rights_->WaitHeld()) << rights_->Error().toStdString();
        before_ = Before{};
    }
    std::unique_ptr<Roads::LockHolder> rights_;
    Before before_;
};

TEST_P(LockCensusOfTheRights, TheRightsReadUnderALockAreToldAsNotReadAndRefreshReadsThem)
{
    if (TheRoad() == Road::SQLite)
        GTEST_SKIP() << "the server stand-in on SQLite answers no query while a lock is held";
    ASSERT_NE(rights_, nullptr);
    const QStringList said = MsgBoxSeam::ShownTexts().mid(before_.said);
    EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(),
                            [](const QString& box) { return box.contains(QLatin1String("rights could not be read")); }))
        << said.join(QStringLiteral(" | ")).toStdString();
    auto* newJob = main_->findChild<QAction*>(QStringLiteral("mnuFileNewJob"));
    ASSERT_NE(newJob, nullptr);
    EXPECT_FALSE(newJob->isEnabled()) << "a right granted that was never read";
    Release(rights_);

    const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
    QSignalSpy settled(main_, &frmMain::reloadsSettled);
    Press(main_, "mnuFileRefresh");
    EXPECT_TRUE(TestSupport::WaitFor([&] { return settled.count() > 0 && !main_->ReloadActive(); },
                                     TestSupport::Scaled(60000)));
    EXPECT_TRUE(newJob->isEnabled()) << "the rights were not read again";
    EXPECT_EQ(MsgBoxSeam::ShownTexts().mid(saidBefore), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Roads, LockCensusOfTheRights, Roads::Both(), Roads::Name);

} // namespace e2e_lockcensus
