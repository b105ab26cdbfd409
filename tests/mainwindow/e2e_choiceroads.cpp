// The census of what a person chooses in a list over the window's own read made again: every list
// view of every window the program opens (EveryWindow::Openings: the main window's menu table and
// the windows opened otherwise), on every page of its tab boxes, on both roads. In each list that
// shows two rows or more, one row is chosen as a person chooses it (clicked, and ticked with the
// space bar where the list ticks), a row whose first column another row shows too where the stored
// rows give one, while another station holds every table: the reads the click makes fail and are
// told, and so do the window's read commands pressed meanwhile. Once the lock is gone the window's
// command that reads its lists again is pressed (its Refresh, its reload, or the command that reads
// what is left before it acts: a Delete, an Update, an Unassign). Then exactly that row is chosen,
// by its key, and no other, ticked where it was ticked; a command that acted on it acted on it
// alone: every other row the list showed is listed still, and no row nobody ticked is ticked.
//
// Each window that shows such a list has its road in kRoads, by its opening's name: a window the
// census finds with a list and no road fails it; a window whose lists no command of it reads again
// names why, and the census lists it so. The census names every list it looked at, the kind of key
// its rows are known by, whether its first column repeats in the stored rows, and the road by which
// it was read again, as the test's property "lists".
#include "everywindow.h"
#include "rowkeys.h"
#include "roaddb.h"

#include "foundation/readresult.h"
#include "foundation/widgets/listutil.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace e2e_choiceroads {

using Roads::Road;
using RowKeys::FirstColumn;
using RowKeys::KeyKind;

// How a window reads its lists again.
struct ChoiceRoad {
    const char* name; // the opening's name
    // The commands that read, pressed under the lock once the row is chosen (their reads fail).
    std::vector<const char*> reads;
    // The command that reads again once the lock is gone; per list, another where that list's own
    // command is another.
    const char* again;
    std::map<QString, const char*> againFor = {};
    // A window none of whose commands reads its lists again: why ("" when it has a road).
    const char* none = "";
    // The command that fills the list as the road reads it again (a search of its own criteria),
    // pressed before the row is chosen ("" for none: the list as the window opened).
    const char* first = "";
};

const ChoiceRoad kRoads[] = {
    // Job entry: the tool bar's Refresh reads every list again; the single list's Find reads it.
    {"New Job", {"Toolbar1_3"}, "Toolbar1_3"},
    {"New Job, common area", {"Toolbar1_3"}, "Toolbar1_3"},
    {"Schedule Job", {"Toolbar1_3"}, "Toolbar1_3"},
    {"incoming call", {"Toolbar1_3"}, "Toolbar1_3"},
    {"New Job (single list)", {"cmdFind"}, "Toolbar1_3"},
    {"New Job (single list), common area", {"cmdFind"}, "Toolbar1_3"},
    {"Schedule Job (single list)", {"cmdFind"}, "Toolbar1_3"},
    // The pickers' Search.
    {"job-code picker", {"Command1"}, "Command1"},
    {"report job-code picker", {"Command1"}, "Command1"},
    {"code picker", {"Command1"}, "Command1"},
    {"duty-manager code picker", {"Command1"}, "Command1"},
    {"duty-manager log", {"cmdSearch"}, "cmdSearch"},
    {"lost and found", {"Command1"}, "Command1", {}, "", "Command1"},
    {"linen usage", {"Command1"}, "Command1"},
    {"material usage", {"Command1"}, "Command1"},
    // The ad-hoc messaging windows read their users again as the choice of users is made again.
    {"ad-hoc messaging", {}, "optShowAllUser_0"},
    {"ad-hoc single pane", {}, "optShowAllUser_0"},
    // The editors read what is left before their command, which acts on the row chosen.
    {"duty-manager codes", {}, "cmdDelete"},
    {"job codes", {}, "cmdDelete"},
    {"divert", {}, "cmdDelete"},
    {"speed dial", {}, "cmdDelete"},
    {"linen items", {}, "cmdDelete"},
    {"material items", {}, "cmdDelete"},
    {"roster staff", {"combo:cboProperty"}, "cmdDelete"},
    {"schedules", {}, "cmdUpdate"},
    {"escalation", {"combo:cboChooseGroup"}, "cmdUpdate"},
    {"assign room", {"combo:cboAssignRoomProperty"}, "cmdStaffUpdate", {{QStringLiteral("lstAssignRoom"), "cmdUnAssign"}}},
    {"employee card", {}, "cmdSave"},
    // The room attendants' rooms are read again for the attendant or property chosen.
    {"room attendants", {}, "optRA_0"},
    {"room attendants (second form)", {"combo:cboAssignTo"}, "combo:cboAssignRoomProperty"},
    {"front desk", {"optRoom_0"}, "optRoom_0"},
};

// The windows are walked in parts, each of its own process and program (a part is a share of the
// openings, by position), so no part runs long on a busy machine.
constexpr int kParts = 6;

class ChoiceRoadCensus : public EveryWindow::RunningProgram,
                         public ::testing::WithParamInterface<std::tuple<Road, int>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }
    QString MoreGeneralSettings() const override { return QStringLiteral("LockWaitSeconds=1\r\n"); }
    // A second divert and a second schedule of the same category, so that those lists show two rows.
    void MakeMoreData() override
    {
        for (const char* sql :
             {"INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, dtDateModified) "
              "SELECT '3101', '60-3101', sDivertPagerNo, sDivertCallingNo, dtDateModified FROM tbPagingGroupDivert "
              "WHERE sPagerNo = '3104'",
              "INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, CreateDate, IntervalType, Interval, "
              "CommenceDate, NextRun, LastRun, Expire) SELECT Category, JobCode, LocationType, '1202', status, CreateDate, "
              "IntervalType, Interval, CommenceDate, NextRun, LastRun, Expire FROM tbPM WHERE JobCode = '2001'"}) {
            const QString done = Roads::RunElsewhere(TheRoad(), DbFile(), QLatin1String(sql));
            ASSERT_TRUE(done.isEmpty()) << done.toStdString();
        }
    }

    // The key a row is known by: its item key, else the record it was filled from, else its texts.
    static QString Key(const QTreeWidgetItem* row)
    {
        if (const QString key = row->data(0, Module_Common::ItemKeyRole).toString(); !key.isEmpty())
            return key;
        if (const QString loaded = row->data(0, Module_Common::LoadedRowRole).toString(); !loaded.isEmpty())
            return loaded;
        QStringList texts;
        for (int c = 0; c < row->columnCount(); ++c)
            texts << row->text(c);
        return texts.join(QLatin1Char('\t'));
    }
    // A row the list ticks shows a tick box (every row may be made checkable, few show one).
    static bool Ticks(const QTreeWidgetItem* row) { return row->data(0, Qt::CheckStateRole).isValid(); }
    static bool Ticked(const QTreeWidgetItem* row)
    {
        return Ticks(row) && row->checkState(0) == Qt::Checked;
    }
    // The keys of the rows listed, selected and ticked.
    struct Keys {
        QStringList listed, selected, ticked;
    };
    static Keys KeysOf(const QTreeWidget* list)
    {
        Keys keys;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            keys.listed << Key(row);
            if (row->isSelected())
                keys.selected << Key(row);
            if (Ticked(row))
                keys.ticked << Key(row);
        }
        return keys;
    }

    // The row to choose: one whose first column another row shows too (not ticked, where the list
    // ticks), else the last row; and whether its first column repeats.
    static std::pair<QTreeWidgetItem*, bool> RowToChoose(QTreeWidget* list)
    {
        std::map<QString, int> firsts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            ++firsts[row->text(FirstColumn(row))];
        }
        QTreeWidgetItem* repeated = nullptr;
        QTreeWidgetItem* any = nullptr;
        for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (Ticked(row))
                continue;
            if (!any)
                any = row;
            if (firsts[row->text(FirstColumn(row))] > 1)
                repeated = row;
        }
        if (repeated)
            return {repeated, true};
        return {any ? any : list->topLevelItem(list->topLevelItemCount() - 1), false};
    }

    // The row at `row` made current and chosen with the keys, from the list's first row down.
    static void ChooseByKeys(QAbstractItemView* list, int row)
    {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }


    // One list: a row chosen under the lock and the window's reads pressed, the lock given back,
    // the window's command that reads again pressed; exactly that row chosen after it.
    void Census(const QString& where, QWidget* window, QTreeWidget* list, const ChoiceRoad& road)
    {
        SCOPED_TRACE(where.toStdString());
        const QPointer<QTreeWidget> kept(list);
        if (*road.first) {
            EveryWindow::Press(window, road.first);
            EveryWindow::Settle(window);
            ASSERT_TRUE(kept) << road.first << " closed the list";
            if (list->topLevelItemCount() < 2) {
                lists_ << QStringLiteral("%1: fewer than two rows once %2 filled it").arg(where, QLatin1String(road.first));
                return;
            }
        }
        const auto [chosen, repeats] = RowToChoose(list);
        const QString key = Key(chosen);
        const QString kind = KeyKind(chosen);
        const bool ticks = Ticks(chosen);
        const char* again = road.again;
        if (const auto own = road.againFor.find(list->objectName()); own != road.againFor.end())
            again = own->second;

        // Chosen as a person chooses it: clicked, and ticked with the keys.
        list->setFocus();
        list->scrollToItem(chosen);
        QApplication::processEvents(); // the rows laid out where they now stand
        ASSERT_TRUE(list->visualItemRect(chosen).isValid()) << "the row is not on view";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(chosen).center());
        EveryWindow::Settle(window);
        ASSERT_TRUE(kept) << "the list went away as the row was clicked";
        if (KeysOf(list).selected != QStringList{key}) {
            // Another control lies over the list where the row shows: the row chosen with the keys.
            int at = 0;
            while (at < list->topLevelItemCount() && Key(list->topLevelItem(at)) != key)
                ++at;
            ChooseByKeys(list, at);
            EveryWindow::Settle(window);
        }
        if (ticks && list->currentItem() && Key(list->currentItem()) == key && !Ticked(list->currentItem())) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Space);
            EveryWindow::Settle(window);
        }
        ASSERT_TRUE(kept) << "the list went away as the row was ticked";
        const QStringList clicked = KeysOf(list).selected;
        ASSERT_EQ(clicked, QStringList{key}) << "the row clicked is not the one row selected" << " enabled="
                                             << list->isEnabled() << " mode=" << list->selectionMode() << " rect="
                                             << list->visualItemRect(chosen).y() << "/" << list->viewport()->height()
                                             << " count=" << list->topLevelItemCount();

        // The window's reads pressed while another station holds every table: they fail, and are told.
        std::unique_ptr<Roads::LockHolder> other = HoldEverything();
        const int failedBefore = Module_Common::StatementsFailed();
        for (const char* command : road.reads) {
            EveryWindow::Press(window, command);
            EveryWindow::Settle(window);
        }
        const int failed = Module_Common::StatementsFailed() - failedBefore;
        Release(other);
        ASSERT_TRUE(kept) << "the list went away under the lock";
        const Keys before = KeysOf(list);
        ASSERT_EQ(before.selected, QStringList{key}) << "the row chosen is not chosen once the reads failed";
        if (ticks)
            ASSERT_TRUE(before.ticked.contains(key)) << "the row is not ticked";

        MsgBoxSeam::Clear();
        EveryWindow::Press(window, again);
        EveryWindow::Settle(window);
        ASSERT_TRUE(kept) << again << " closed the list";
        const Keys after = KeysOf(list);
        const QString boxes = MsgBoxSeam::ShownTexts().join(QStringLiteral(" | "));
        // Every row it listed besides the one chosen is listed still: the command acted on no other.
        for (const QString& other : before.listed)
            if (other != key)
                EXPECT_TRUE(after.listed.contains(other))
                    << again << " took away a row nobody chose: " << other.toStdString() << "; boxes: "
                    << boxes.toStdString();
        if (after.listed.count(key) == 1) {
            EXPECT_EQ(after.selected, QStringList{key})
                << "one row chosen, " << after.selected.size() << " selected after " << again
                << "; boxes: " << boxes.toStdString();
            if (ticks)
                EXPECT_TRUE(after.ticked.contains(key)) << "the row ticked is not ticked after " << again;
        } else {
            // The command acted on it (deleted it, or changed what it is): no row is chosen in its place.
            EXPECT_LE(after.selected.size(), 1) << after.selected.join(QLatin1Char('|')).toStdString();
        }
        for (const QString& ticked : after.ticked)
            EXPECT_TRUE(before.ticked.contains(ticked))
                << "a row nobody ticked is ticked after " << again << ": " << ticked.toStdString();
        lists_ << QStringLiteral("%1: %2%3; read again by %4%5")
                      .arg(where, kind,
                           repeats ? QStringLiteral(" (its first column repeats)") : QStringLiteral(" (its first column unique)"),
                           QLatin1String(again),
                           failed > 0 ? QStringLiteral(" after %1 read(s) failed under the lock").arg(failed)
                                      : QStringLiteral(" (nothing read under the lock)"));
    }

    QStringList lists_;
};

TEST_P(ChoiceRoadCensus, EveryListKeepsTheRowChosenOverTheWindowsOwnReadMadeAgain)
{
    ForEachListShown(std::get<1>(GetParam()), kParts, [this](const EveryWindow::Opening& o, QWidget* window, QTreeWidget* list) {
        const QString where = QStringLiteral("%1, %2").arg(QLatin1String(o.name), list->objectName());
        const auto road = std::find_if(std::cbegin(kRoads), std::cend(kRoads), [&o](const ChoiceRoad& r) {
            return QLatin1String(r.name) == QLatin1String(o.name);
        });
        if (road == std::cend(kRoads))
            ADD_FAILURE() << where.toStdString() << ": a list and no road by which the census reads it again";
        else if (*road->none)
            lists_ << QStringLiteral("%1: not read again (%2)").arg(where, QLatin1String(road->none));
        else
            Census(where, window, list, *road);
    });
    RecordProperty("lists", lists_.join(QStringLiteral("; ")).toStdString());
    std::printf("lists:\n%s\n", qPrintable(lists_.join(QLatin1Char('\n'))));
}

// The main window's lists (rows kept by their keys in the list's model over a reload): in each list
// on view that shows two rows or more, one row clicked; Refresh under the lock (the reload fails and
// is told), then Refresh once the lock is gone. Exactly that row is chosen after it, by its key.
class MainWindowChoice : public ChoiceRoadCensus {};

TEST_P(MainWindowChoice, EveryListOfTheMainWindowKeepsTheRowChosenOverARefresh)
{
    const auto keys = [](const QAbstractItemView* grid) {
        QStringList selected;
        for (const QModelIndex& row : grid->selectionModel()->selectedRows())
            selected << row.data(Module_Common::ItemKeyRole).toString();
        return selected;
    };
    // Refresh pressed, and its reload over (it begins after a pause, its query on a thread).
    const auto refresh = [this] {
        QSignalSpy settled(main_, &frmMain::reloadsSettled);
        EveryWindow::Press(main_, "mnuFileRefresh");
        return TestSupport::WaitFor([&] { return settled.count() > 0 && !main_->ReloadActive(); },
                                    TestSupport::Scaled(60000));
    };
    int looked = 0;
    for (QAbstractItemView* grid : main_->findChildren<QAbstractItemView*>()) {
        if (!grid->inherits("ListGrid") || !grid->isVisible() || grid->model()->rowCount() < 2)
            continue;
        SCOPED_TRACE(grid->objectName().toStdString());
        ++looked;
        const QModelIndex chosen = grid->model()->index(1, 0);
        const QString key = chosen.data(Module_Common::ItemKeyRole).toString();
        ASSERT_FALSE(key.isEmpty());
        grid->setFocus();
        grid->scrollTo(chosen);
        QApplication::processEvents();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(chosen).center());
        if (keys(grid) != QStringList{key})
            ChooseByKeys(grid, chosen.row()); // another list lies over it where the row shows
        ASSERT_EQ(keys(grid), QStringList{key}) << " enabled=" << grid->isEnabled() << " mode=" << grid->selectionMode()
                                                << " rect=" << grid->visualRect(chosen).y() << "/" << grid->viewport()->height()
                                                << " current=" << grid->currentIndex().row();

        std::unique_ptr<Roads::LockHolder> other = HoldEverything();
        const int failedBefore = Module_Common::StatementsFailed();
        EXPECT_TRUE(refresh());
        const int failed = Module_Common::StatementsFailed() - failedBefore;
        Release(other);
        EXPECT_EQ(keys(grid), QStringList{key}) << "after the Refresh under the lock";
        EXPECT_TRUE(refresh());
        EXPECT_EQ(keys(grid), QStringList{key}) << "after the Refresh once the lock is gone";
        lists_ << QStringLiteral("main window, %1: its row key; read again by Refresh after %2 read(s) failed under the lock")
                      .arg(grid->objectName())
                      .arg(failed);
    }
    EXPECT_GT(looked, 0) << "no list of the main window on view shows two rows";
    RecordProperty("lists", lists_.join(QStringLiteral("; ")).toStdString());
    std::printf("lists:\n%s\n", qPrintable(lists_.join(QLatin1Char('\n'))));
}

INSTANTIATE_TEST_SUITE_P(Roads, MainWindowChoice, ::testing::Combine(Roads::Both(), ::testing::Values(0)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, int>>& info) {
                             return EveryWindow::RoadAndWindowName(std::get<0>(info.param), "main window");
                         });

INSTANTIATE_TEST_SUITE_P(Roads, ChoiceRoadCensus, ::testing::Combine(Roads::Both(), ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, int>>& info) {
                             return EveryWindow::RoadAndWindowName(std::get<0>(info.param), "Part") +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace e2e_choiceroads
