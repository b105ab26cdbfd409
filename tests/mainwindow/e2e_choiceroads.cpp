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

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace e2e_choiceroads {

using Roads::Road;
using RowKeys::FirstColumn;
using RowKeys::KeyKind;

// A command that acts on the rows chosen in a list (its Delete, Assign, Unassign, a move), given on
// the row chosen once its list was read again: `row` says which rows it acts on (any row when
// unset), `first` what readies it (an attendant chosen, say), pressed before the row is chosen;
// `moves`: it moves the row within the list, which keeps it, chosen.
struct Given {
    const char* list;
    const char* command;
    std::function<bool(const QTreeWidgetItem*)> row = {};
    const char* first = "";
    bool moves = false;
};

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
    // The window's commands that act on the rows chosen, besides the read-again command, each given
    // in a round of its own; and those of them the census does not give, each with why.
    std::vector<Given> given = {};
    std::map<QString, const char*> notGiven = {};
};

// The lists whose first column cannot repeat: the record's first field is the table's own key (an
// identity no two rows share), or the list shows each of its entries once by what it is.
const std::map<QString, const char*> kUniqueFirst = {
    {QStringLiteral("ListView1"), "the record's own id (the job code's S/No, the divert's ID, the log's LogID)"},
    {QStringLiteral("ListView2"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView3"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView4"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView5"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView6"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView7"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView8"), "the job code's own id (S/No)"},
    {QStringLiteral("ListView9"), "the job code's own id (S/No)"},
    {QStringLiteral("lstLocation"), "the location's own id"},
    {QStringLiteral("lstJob"), "the job code's own id"},
    {QStringLiteral("lstCode"), "the code's own id"},
    {QStringLiteral("lstAdhoc"), "the speed dial's own id"},
    {QStringLiteral("lstLinen"), "the item's own id"},
    {QStringLiteral("lstMaterial"), "the item's own id"},
    {QStringLiteral("lstJobs"), "the entry's own id"},
    {QStringLiteral("lstStaff"), "the attendant's own id"},
    {QStringLiteral("lstRA"), "the attendant's own id"},
    {QStringLiteral("lstSchedule"), "the schedule's own id (Idx)"},
    {QStringLiteral("lstGroupPage"), "the group's own id"},
    {QStringLiteral("lstPageGroup"), "the member's own id"},
    {QStringLiteral("lstRoom"), "the room, which the rooms of a day list once each"},
};

// Assign Room's rooms: a free room (no assignment: its id blank), and a room assigned.
const auto kFreeRoom = [](const QTreeWidgetItem* row) { return row->text(10).trimmed().isEmpty(); };
const auto kAssignedRoom = [](const QTreeWidgetItem* row) { return !row->text(10).trimmed().isEmpty(); };

// Job entry's Delete takes the items chosen off the job being made (its own list of items, which
// nothing reads again and which shows none as the window opens): it acts on no list read again.
const std::map<QString, const char*> kJobItems = {
    {QStringLiteral("cmdDelete"), "takes the items chosen off the job being made, a list nothing reads again"}};
// The rooms taken (lstRoomSelected) show none as the room attendants' window opens: the commands on
// them are given where that list shows rows.
const std::map<QString, const char*> kRoomsTaken = {
    {QStringLiteral("cmdUnselect"), "gives back the rooms ticked in the rooms taken, which show none as the window opens"},
    {QStringLiteral("Command5"), "moves the rooms chosen among the rooms taken, which show none as the window opens"},
    {QStringLiteral("Command6"), "moves the rooms chosen among the rooms taken, which show none as the window opens"},
    {QStringLiteral("Command7"), "moves the rooms chosen among the rooms taken, which show none as the window opens"},
    {QStringLiteral("Command8"), "moves the rooms chosen among the rooms taken, which show none as the window opens"},
    {QStringLiteral("Command2"), "prints the assignments by room (its caption \"Assign By Room\"): no row is acted on"}};
const std::map<QString, const char*> kChosenRecipients = {
    {QStringLiteral("cmdUnselect"), "gives back the recipients chosen, a list that shows none as the window opens"}};

const ChoiceRoad kRoads[] = {
    // Job entry: the tool bar's Refresh reads every list again; the single list's Find reads it.
    {"New Job", {"Toolbar1_3"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"New Job, common area", {"Toolbar1_3"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"Schedule Job", {"Toolbar1_3"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"incoming call", {"Toolbar1_3"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"New Job (single list)", {"cmdFind"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"New Job (single list), common area", {"cmdFind"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    {"Schedule Job (single list)", {"cmdFind"}, "Toolbar1_3", {}, "", "", {}, kJobItems},
    // The pickers' Search.
    {"job-code picker", {"Command1"}, "Command1"},
    {"report job-code picker", {"Command1"}, "Command1"},
    {"code picker", {"Command1"}, "Command1"},
    {"duty-manager code picker", {"Command1"}, "Command1"},
    {"duty-manager log", {"cmdSearch"}, "cmdSearch"},
    {"lost and found", {"Command1"}, "Command1", {}, "", "Command1"},
    {"linen usage", {"Command1"}, "Command1"},
    {"material usage", {"Command1"}, "Command1"},
    // The ad-hoc messaging windows read their users again as the choice of users is made again;
    // Select takes the person or group chosen to the recipients.
    {"ad-hoc messaging", {}, "optShowAllUser_0", {}, "", "", {{"lstUser", "cmdSelect"}}, kChosenRecipients},
    {"ad-hoc single pane", {}, "optShowAllUser_0", {}, "", "", {{"lstUser", "cmdSelect", {}, "", true}}, kChosenRecipients},
    // The editors read what is left before their command, which acts on the row chosen.
    {"duty-manager codes", {}, "cmdDelete"},
    {"job codes", {}, "cmdDelete"},
    {"divert", {}, "cmdDelete"},
    {"speed dial", {}, "cmdDelete"},
    {"linen items", {}, "cmdDelete"},
    {"material items", {}, "cmdDelete"},
    {"roster staff", {"combo:cboProperty"}, "cmdDelete"},
    {"schedules", {}, "cmdUpdate", {}, "", "", {{"lstSchedule", "cmdDelete"}}},
    {"escalation",
     {"combo:cboChooseGroup"},
     "cmdUpdate",
     {},
     "",
     "",
     {{"lstGroupPage", "cmdDelete"}, {"lstPageGroup", "cmdDelete1"}}},
    {"assign room",
     {"combo:cboAssignRoomProperty"},
     "cmdStaffUpdate",
     {{QStringLiteral("lstAssignRoom"), "cmdUnAssign"}},
     "",
     "",
     {{"lstStaff", "cmdStaffDelete"},
      {"lstAssignRoom", "cmdAssignRoom", kFreeRoom, "combo:cboAssignTo"},
      {"lstAssignRoom", "cmdUnAssign", kAssignedRoom}},
     {{QStringLiteral("cmdUnAssignALL"),
       "acts on every assignment of the property the list shows, by a question naming their number"}}},
    {"employee card", {}, "cmdSave"},
    // The room attendants' rooms are read again for the attendant or property chosen; Add takes the
    // rooms ticked to the attendant's rooms.
    {"room attendants", {}, "optRA_0", {}, "", "", {{"lstRoom", "cmdSelect"}}, kRoomsTaken},
    {"room attendants (second form)",
     {"combo:cboAssignTo"},
     "combo:cboAssignRoomProperty",
     {},
     "",
     "",
     {{"lstRoom", "cmdSelect", {}, "combo:cboAssignTo"}},
     kRoomsTaken},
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
    // A second divert and a second schedule of the same category, so that those lists show two rows;
    // a second person on one pager.
    void MakeMoreData() override
    {
        for (const char* sql :
             {"INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, dtDateModified) "
              "SELECT '3101', '60-3101', sDivertPagerNo, sDivertCallingNo, dtDateModified FROM tbPagingGroupDivert "
              "WHERE sPagerNo = '3104'",
              "INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, CreateDate, IntervalType, Interval, "
              "CommenceDate, NextRun, LastRun, Expire) SELECT Category, JobCode, LocationType, '1202', status, CreateDate, "
              "IntervalType, Interval, CommenceDate, NextRun, LastRun, Expire FROM tbPM WHERE JobCode = '2001'",
              // A pager two people carry (a night attendant beside the day one): the pager
              // number, which the lists of people show first, repeats.
              "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment, sStatus, sLastSeen) "
              "SELECT sPagerNo, '61-9101', 'Nadia Karim', sProperty, sDepartment, sStatus, sLastSeen FROM tbPagingGroup "
              "WHERE sCallingNo = '60-9101'"}) {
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

    // The row to choose (of those `acted` acts on, where it is set): one whose first column another
    // row shows too (not ticked, where the list ticks), else the last row; and whether its first
    // column repeats.
    static std::pair<QTreeWidgetItem*, bool> RowToChoose(QTreeWidget* list,
                                                         const std::function<bool(const QTreeWidgetItem*)>& acted = {})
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
            if (Ticked(row) || (acted && !acted(row)))
                continue;
            if (!any)
                any = row;
            if (firsts[row->text(FirstColumn(row))] > 1)
                repeated = row;
        }
        if (repeated)
            return {repeated, true};
        if (acted)
            return {any, false};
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
    // the window's command that reads again pressed; exactly that row chosen after it. With
    // `given`, that command is the one pressed once the lock is gone, and it acts on the row chosen
    // and on no other.
    void Census(const QString& where, QWidget* window, QTreeWidget* list, const ChoiceRoad& road,
                const Given* given = nullptr)
    {
        SCOPED_TRACE(where.toStdString());
        const QPointer<QTreeWidget> kept(list);
        if (const char* first = given ? given->first : road.first; *first) {
            EveryWindow::Press(window, first);
            EveryWindow::Settle(window);
            ASSERT_TRUE(kept) << first << " closed the list";
            if (list->topLevelItemCount() < 2) {
                lists_ << QStringLiteral("%1: fewer than two rows once %2 filled it").arg(where, QLatin1String(first));
                return;
            }
        }
        const auto [chosen, repeats] = RowToChoose(list, given ? given->row : nullptr);
        ASSERT_NE(chosen, nullptr) << "no row " << (given ? given->command : "") << " acts on";
        const QString key = Key(chosen);
        const QString kind = KeyKind(chosen);
        const QString firstColumn = list->headerItem()->text(FirstColumn(chosen));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (KeyKind(list->topLevelItem(i)) == QLatin1String("the texts it shows")) {
                ADD_FAILURE() << "a row known by the texts it shows, not by a stored key: "
                              << Key(list->topLevelItem(i)).toStdString();
                break;
            }
        const auto unique = kUniqueFirst.find(list->objectName());
        if (!given && !repeats && unique == kUniqueFirst.end())
            ADD_FAILURE() << "no row's first column (" << firstColumn.toStdString()
                          << ") repeats in the stored rows the list shows";
        const bool ticks = Ticks(chosen);
        const char* again = given ? given->command : road.again;
        if (const auto own = road.againFor.find(list->objectName()); !given && own != road.againFor.end())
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
            if (other != key && !(given && before.ticked.contains(other)))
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
        // The command given acted on the row chosen: it is gone, or stored otherwise.
        if (given && !given->moves)
            EXPECT_EQ(after.listed.count(key), 0) << again << " did not act on the row chosen; boxes: " << boxes.toStdString();
        lists_ << QStringLiteral("%1: %2%3; %4%5")
                      .arg(where, kind,
                           repeats ? QStringLiteral(" (its first column, %1, repeats)").arg(firstColumn)
                                   : QStringLiteral(" (its first column, %1, cannot repeat: %2)")
                                         .arg(firstColumn,
                                              QLatin1String(unique == kUniqueFirst.end() ? "" : unique->second)),
                           (given ? QStringLiteral("given %1 after it was read again by it") : QStringLiteral("read again by %1"))
                               .arg(QLatin1String(again)),
                           failed > 0 ? QStringLiteral(" after %1 read(s) failed under the lock").arg(failed)
                                      : QStringLiteral(" (nothing read under the lock)"));
    }

    // The window's commands on view that act on the rows chosen in a list, by what their buttons
    // say: a Delete, an Assign or Unassign, a move of rows (to the top, up, down, to the bottom, to
    // the other list).
    static QStringList RowCommandsOnView(QWidget* window)
    {
        static const QRegularExpression acts(
            QStringLiteral("\\b(delete|del|assign|unassign|remove|top|up|down|bottom)\\b|^->|^<-"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList commands;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            if (button->isVisible() && !button->objectName().isEmpty() && acts.match(text.trimmed()).hasMatch())
                commands << button->objectName();
        }
        return commands;
    }

    QStringList lists_;
    std::set<const QTreeWidget*> movedInto_;
};

TEST_P(ChoiceRoadCensus, EveryListKeepsTheRowChosenOverTheWindowsOwnReadMadeAgain)
{
    ForEachListShown(std::get<1>(GetParam()), kParts, [this](const EveryWindow::Opening& o, QWidget* window, QTreeWidget* list) {
        const QString where = QStringLiteral("%1, %2").arg(QLatin1String(o.name), list->objectName());
        const auto road = std::find_if(std::cbegin(kRoads), std::cend(kRoads), [&o](const ChoiceRoad& r) {
            return QLatin1String(r.name) == QLatin1String(o.name);
        });
        if (movedInto_.count(list))
            lists_ << QStringLiteral("%1: shows only the rows a command the census gave moved into it").arg(where);
        else if (road == std::cend(kRoads))
            ADD_FAILURE() << where.toStdString() << ": a list and no road by which the census reads it again";
        else if (*road->none)
            lists_ << QStringLiteral("%1: not read again (%2)").arg(where, QLatin1String(road->none));
        else {
            // Every command on view that acts on the rows chosen is given, or named with why not.
            for (const QString& command : RowCommandsOnView(window)) {
                const bool covered =
                    command == QLatin1String(road->again) || road->notGiven.count(command) ||
                    std::any_of(road->againFor.cbegin(), road->againFor.cend(),
                                [&](const auto& own) { return command == QLatin1String(own.second); }) ||
                    std::any_of(road->given.cbegin(), road->given.cend(),
                                [&](const Given& g) { return command == QLatin1String(g.command); });
                if (!covered)
                    ADD_FAILURE() << where.toStdString() << ": " << command.toStdString()
                                  << " acts on the rows chosen and the census does not give it";
            }
            Census(where, window, list, *road);
            // A list the commands given move rows into shows rows the census made, stored by
            // nobody: it is not looked at after them.
            std::map<const QTreeWidget*, int> counts;
            for (const QTreeWidget* other : window->findChildren<QTreeWidget*>())
                counts[other] = other->topLevelItemCount();
            for (const Given& g : road->given)
                if (list->objectName() == QLatin1String(g.list) && !HasFatalFailure())
                    Census(where, window, list, *road, &g);
            for (const QTreeWidget* other : window->findChildren<QTreeWidget*>())
                if (other != list && other->topLevelItemCount() > counts[other])
                    movedInto_.insert(other);
            for (const auto& [command, why] : road->notGiven)
                lists_ << QStringLiteral("%1: %2 not given (%3)").arg(where, command, QLatin1String(why));
        }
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

// The query window's result tree (a tree the window's own search fills anew from the call-center
// server's answers): a job's node clicked, the search made again while another station holds every
// table (the server cannot read the jobs: told, and the tree shows what was read), then made again
// once the lock is gone. Exactly that node is chosen after it, by its key (the job number), and the
// job it shows stays the one the person chose.
TEST_P(MainWindowChoice, TheQueryWindowsResultTreeKeepsTheNodeChosenOverItsSearchMadeAgain)
{
    const std::vector<EveryWindow::Opening> openings = Openings();
    const auto query = std::find_if(openings.cbegin(), openings.cend(),
                                    [](const EveryWindow::Opening& o) { return QLatin1String(o.name) == QLatin1String("Query"); });
    ASSERT_NE(query, openings.cend());
    const bool visited = Visit(*query, [this](QWidget* window) {
        auto* view = window->findChild<QTreeView*>(QStringLiteral("tvwResult"));
        ASSERT_NE(view, nullptr);
        const auto chosen = [view] {
            QStringList keys;
            for (const QModelIndex& node : view->selectionModel()->selectedRows())
                keys << node.data(Module_Common::ItemKeyRole).toString();
            return keys;
        };
        // The jobs of room 1305 in May 2025, searched with the Enter key in the value's box.
        auto* type = window->findChild<QComboBox*>(QStringLiteral("cboSearchType"));
        ASSERT_NE(type, nullptr);
        type->setFocus();
        type->setCurrentIndex(type->findText(QStringLiteral("by RoomNo")));
        emit type->activated(type->currentIndex());
        EveryWindow::Settle(window);
        window->findChild<QDateEdit*>(QStringLiteral("cboStartDate"))->setDate(QDate(2025, 5, 1));
        window->findChild<QDateEdit*>(QStringLiteral("cboEndDate"))->setDate(QDate(2025, 5, 31));
        auto* value = window->findChild<QLineEdit*>(QStringLiteral("txtValue"));
        value->setFocus();
        value->clear();
        QTest::keyClicks(value, QStringLiteral("1305"));
        QTest::keyClick(value, Qt::Key_Return);
        EveryWindow::Settle(window);

        // A job's node, one whose text another job's node shows too where the tree has one.
        std::vector<QModelIndex> jobs;
        std::map<QString, int> texts;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                const QModelIndex node = view->model()->index(r, 0, parent);
                if (node.data(Module_Common::ItemKeyRole).toString().startsWith(QLatin1String("JOB:"))) {
                    jobs.push_back(node);
                    ++texts[node.data().toString()];
                }
                walk(node);
            }
        };
        walk(QModelIndex());
        ASSERT_GE(jobs.size(), 2u) << "the search found fewer than two jobs";
        QModelIndex node = jobs.back();
        for (const QModelIndex& job : jobs)
            if (texts[job.data().toString()] > 1)
                node = job;
        const bool repeats = texts[node.data().toString()] > 1;
        const QString key = node.data(Module_Common::ItemKeyRole).toString();
        view->setFocus();
        view->scrollTo(node);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(node).center());
        EveryWindow::Settle(window);
        ASSERT_EQ(chosen(), QStringList{key});
        const QString shown = window->findChild<QLabel*>(QStringLiteral("lblJobId"))->text();
        ASSERT_EQ(shown, key.mid(4));

        std::unique_ptr<Roads::LockHolder> other = HoldEverything();
        MsgBoxSeam::Clear();
        value->setFocus();
        QTest::keyClick(value, Qt::Key_Return);
        EveryWindow::Settle(window);
        const QStringList told = MsgBoxSeam::ShownTexts();
        Release(other);
        value->setFocus();
        QTest::keyClick(value, Qt::Key_Return);
        EveryWindow::Settle(window);
        EXPECT_EQ(chosen(), QStringList{key}) << "after the search made again; under the lock: "
                                              << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(view->currentIndex().data(Module_Common::ItemKeyRole).toString(), key);
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblJobId"))->text(), shown);
        lists_ << QStringLiteral("Query, tvwResult: its node's key (the job number)%1; read again by its search "
                                 "(Enter in txtValue) after %2 box(es) under the lock")
                      .arg(repeats ? QStringLiteral(" (its text repeats)") : QStringLiteral(" (its text unique)"))
                      .arg(told.size());
    });
    EXPECT_TRUE(visited);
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
