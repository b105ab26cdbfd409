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
// read nothing as it opens.
#include "everywindow.h"
#include "lockholder.h"
#include "roaddb.h"

#include "foundation/widgets/msgbox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include <map>
#include <memory>
#include <ostream>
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
    {"divert", "ListView1", false, {}, "cmdDelete", "cmdUpdate"},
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
    static const char* const kWords[] = {"could not be read", "not loaded", "could not be looked up",
                                         "lookup failed"};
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

class LockCensus : public EveryWindow::RunningProgram,
                   public ::testing::WithParamInterface<std::tuple<Road, CensusCase>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }
    QString MoreGeneralSettings() const override { return QStringLiteral("LockWaitSeconds=1\r\n"); }

    // Another station takes every table of the database; held until released.
    std::unique_ptr<Roads::LockHolder> HoldEverything() { return Roads::HoldEveryTable(TheRoad(), DbFile(), 600000); }
    static void Release(std::unique_ptr<Roads::LockHolder>& holder)
    {
        if (!holder)
            return;
        holder->Release();
        holder->Join();
        holder.reset();
    }

    // The reads that failed so far, whatever road they took: the statements the database layer ran
    // and saw fail (ExecRS, ReadRows, a read posted to the station's worker, the job-change check, a
    // background query), not only the ExecRS lines of the daily log.
    static int FailedReads() { return Module_Common::StatementsFailed(); }

    static QAbstractItemView* List(QWidget* window, const CensusCase& c)
    {
        return *c.list ? window->findChild<QAbstractItemView*>(QLatin1String(c.list)) : nullptr;
    }
    static int Rows(QAbstractItemView* list) { return list && list->model() ? list->model()->rowCount() : 0; }

    // The window once the works its step queued on the station's worker have ended, no wait is
    // on, and what the window does after its waits (its box of what it could not read) is done.
    static void Settle(QWidget* window)
    {
        bool settled = false;
        Module_Common::AfterStationWorks(window, [&settled] { settled = true; });
        EXPECT_TRUE(TestSupport::WaitFor([&settled] { return settled; }, TestSupport::Scaled(60000)));
        bool afterWaits = false;
        Module_Common::HeldInput::AfterWaits(window, [&afterWaits] { afterWaits = true; });
        EXPECT_TRUE(TestSupport::WaitFor([&afterWaits] { return afterWaits; }, TestSupport::Scaled(60000)));
    }

    // A step: what was done, then a window that failed to read has said so, and a list that
    // showed rows still shows them.
    void Step(const QString& what, QWidget* window, const CensusCase& c, const std::function<void()>& act)
    {
        const int failedBefore = FailedReads();
        const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
        const int rowsBefore = Rows(List(window, c));
        act();
        Settle(window);
        CheckStep(what, window, c, failedBefore, saidBefore, rowsBefore);
    }
    void CheckStep(const QString& what, QWidget* window, const CensusCase& c, int failedBefore,
                   qsizetype saidBefore, int rowsBefore)
    {
        const int failed = FailedReads() - failedBefore;
        const QStringList boxes = MsgBoxSeam::ShownTexts().mid(saidBefore);
        QStringList said = boxes;
        said << ShownTexts(window);
        if (main_)
            said << ShownTexts(main_);
        const bool told = std::any_of(said.cbegin(), said.cend(), SaysAReadFailed);
        if (failed > 0)
            EXPECT_TRUE(told) << what.toStdString() << ": " << failed
                              << " read(s) failed and the window did not say so; boxes: "
                              << boxes.join(QStringLiteral(" | ")).toStdString();
        if (rowsBefore > 0)
            EXPECT_GT(Rows(List(window, c)), 0)
                << what.toStdString() << ": the list that showed " << rowsBefore << " rows was emptied";
        if (c.rows && *c.list && failed == 0 && Rows(List(window, c)) == 0)
            ADD_FAILURE() << what.toStdString() << ": the list is empty and no read failed";
    }

    // Presses a command by its name: a button, a tool bar's action, or the first entry of a list
    // box chosen ("combo:<name>").
    static void Press(QWidget* window, const char* name)
    {
        if (const QLatin1String combo(name); combo.startsWith(QLatin1String("combo:"))) {
            auto* box = window->findChild<QComboBox*>(combo.mid(6));
            ASSERT_NE(box, nullptr) << name;
            ASSERT_GT(box->count(), 0) << name << ": nothing to choose";
            box->setFocus();
            box->setCurrentIndex(0);
            emit box->activated(0);
            return;
        }
        if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(name))) {
            ASSERT_TRUE(button->isEnabled()) << name;
            // A round or square button takes a click on its mark, not beside its text.
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
            else
                QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        action->trigger();
    }

    // Once the lock is gone the next command reads the stored rows, and says nothing failed.
    void NextCommandWorks(const QString& what, QWidget* window, const CensusCase& c, const char* next)
    {
        if (!*next)
            return;
        const int failedBefore = FailedReads();
        const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
        Press(window, next);
        Settle(window);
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
    // What it shows of the stored rows, opened with no lock held.
    ASSERT_TRUE(Visit(*opening, [this](QWidget* window) {
        Settle(window);
        stored_ = ShownEntries(window);
    })) << c.name;
    MsgBoxSeam::Clear();

    // Opened under the lock.
    std::unique_ptr<Roads::LockHolder> other = HoldEverything();
    const int failedBefore = FailedReads();
    const qsizetype saidBefore = MsgBoxSeam::ShownTexts().size();
    const bool visited = Visit(*opening, [&](QWidget* window) {
        Settle(window);
        CheckStep(QStringLiteral("opened under the lock"), window, c, failedBefore, saidBefore, 0);
        if (!*c.next)
            EXPECT_EQ(FailedReads(), failedBefore)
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

INSTANTIATE_TEST_SUITE_P(Roads, LockCensus, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, CensusCase>>& info) {
                             std::string name = std::get<0>(info.param) == Road::SQLite ? "SQLite_" : "Odbc_";
                             for (const char* p = std::get<1>(info.param).name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace e2e_lockcensus
