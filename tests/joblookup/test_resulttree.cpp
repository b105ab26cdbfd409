// The result trees without a window: the builders fed with scripted replies, the tree's shape and
// keys, jobs whose stored room differs in case or trailing blanks, steps that fail, the groupings,
// and the model a tree view shows.
#include "joblookup/resulttree.h"

#include "testsupport.h"

#include <QAbstractItemModelTester>

namespace R = QueryRules;
using ResultTrees::BuildGroupTree;
using ResultTrees::BuildRoomTree;

namespace {

// A record-set text from rows of cells (row 0: the field names).
QString TreeTable(const QList<QStringList>& rows)
{
    // Character 5 stands between cells and character 4 ends each row, the last one included. These
    // are the marks InterprateString is given to split on, so a cell must not contain either of
    // them.
    QString text;
    for (const QStringList& row : rows)
        text += row.join(QChar(5)) + QChar(4);
    return text;
}

// The order is that of the columns in the jobs statements, and Job below fills its cells in the
// same order. Grouping tests depend on it, since a grouping finds its value by position.
const QStringList kJobFields{"nJobId",     "dtAddedDate", "nStatus",  "sRoomNo",       "sExtNo",
                             "sGuestCode", "sGuestName",  "sRemarks", "sAssignToDept", "sAssignToUser"};
// One header serves reminders and follow-ups alike, although the real statements name the first
// column JobReminderIdx and FollowUpIdx. The builders therefore cannot depend on that column's
// name.
const QStringList kHistoryFields{"Idx", "nJobId", "dtAddedDate", "nStatus", "sRemarks"};

QStringList Job(const QString& id, const QString& room, const QString& remarks, const QString& ext = "51101",
                const QString& dept = "Aisha Rahman", const QString& added = "13/05/2025 09:00:00 AM")
{
    return {id, added, "1", room, ext, "G1", "Guest", remarks, dept, "3101"};
}

// The server as a script: each statement sent gets the next reply (a table text, or "" for a
// failed query); what was sent is kept.
struct Script {
    // A script may list fewer replies than there are statements; each statement past the end
    // counts as a failed query.
    QStringList replies;
    QStringList titles;
    QStringList sent;
    ResultTrees::Sender Sender()
    {
        // The function keeps a pointer to this Script, so the Script has to outlive the build that
        // uses it.
        return [this](const QString& title, const QString& sql, clsRSFormat& rs) {
            titles << title;
            sent << sql;
            // The statement has already been added to the sent list, so the first one reads reply
            // 0. An index past the end gives an empty string here, not an error.
            const QString reply = replies.value(int(sent.size()) - 1);
            if (reply.isEmpty())
                return false;
            rs.InterprateString(reply);
            return true;
        };
    }
};

// Plain marks are enough, because the builder passes the statements on without reading them, and
// the sent list then shows which went out and in what order.
const R::RoomStatements kRoomSql{"JOBS", "REMINDERS", "FOLLOWUPS"};

} // namespace

TEST(ResultTree, RoomTreeShapeAndOrder)
{
    Script server;
    // The follow-up of job 9031 is ten minutes older than its reminder, yet the outline below has
    // the reminder first: the order under a job comes from the order of the steps, not from the
    // times.
    server.replies = {
        TreeTable({kJobFields, Job("9001", "1101", "Extra Towels"), Job("9031", "1101", "More Towels")}),
        TreeTable({kHistoryFields, {"5", "9031", "07/05/2025 07:50:00 AM", "1", "escalated"}}),
        TreeTable({kHistoryFields,
               {"7", "9001", "01/05/2025 07:10:00 AM", "0", "Done"},
               {"8", "9031", "07/05/2025 07:40:00 AM", "0", "Done too"}}),
    };
    QStringList texts;
    QList<QPair<QString, qint32>> counts;
    int steps = 0;
    ResultTrees::Progress progress;
    progress.text = [&](const QString& t) { texts << t; };
    progress.count = [&](const QString& t, qint32 n) { counts.append({t, n}); };
    progress.stepDone = [&] { ++steps; };
    ResultTree tree;
    const ResultTrees::Outcome out =
        BuildRoomTree(tree, server.Sender(), kRoomSql, "1101", "Query by Room No", progress);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Each outline line holds the key and the shown text, indented by depth. The prefixes keep
    // numbers from different tables apart, so reminder 5 and follow-up 5 could stand in one tree.
    EXPECT_EQ(tree.Outline(),
              QStringList({"Result|Query by Room No", "  LVL:1101|1101",
                           "    JOB:9001|Job Id : 9001 - Extra Towels", "      FLW:7|01/05/2025 - Done",
                           "    JOB:9031|Job Id : 9031 - More Towels", "      RMD:5|07/05/2025 - escalated",
                           "      FLW:8|07/05/2025 - Done too"}));
    EXPECT_EQ(tree.At(tree.Find("Result")).image, "ContactList");
    EXPECT_EQ(tree.At(tree.Find("LVL:1101")).image, "RoomNo");
    EXPECT_EQ(tree.At(tree.Find("JOB:9001")).image, "Job");
    EXPECT_EQ(tree.At(tree.Find("RMD:5")).image, "Reminder");
    EXPECT_EQ(tree.At(tree.Find("FLW:8")).image, "FollowUp");
    EXPECT_EQ(server.sent, QStringList({"JOBS", "REMINDERS", "FOLLOWUPS"}));
    EXPECT_EQ(server.titles, QStringList({"Query Job List by Room No", "Query Reminder List by Date Added",
                                          "Query FollowUp List by Date Added"}));
    EXPECT_EQ(texts.first(), "Query Room No");
    EXPECT_EQ(texts.last(), "Ready.");
    EXPECT_TRUE(counts.contains(QPair<QString, qint32>("Query Room No", 0)));
    // The count is the row's position from 0, so two jobs end at 1.
    EXPECT_TRUE(counts.contains(QPair<QString, qint32>("Query Job List by Room No", 1)));
    // The room level is a step of its own, followed by jobs, reminders and follow-ups.
    EXPECT_EQ(steps, 4);
}

// The room's node is keyed by the text as searched, trailing blanks included: a search for "1101 "
// gives the key LVL: followed by exactly that. A job's stored room is compared by the looser rule
// and then hung under this key. If the key were built from the stored text, "1101  " would find no
// parent and the build would stop.
TEST(ResultTree, AJobWhoseStoredRoomDiffersInCaseOrTrailingBlanksHangsUnderTheSearchedRoom)
{
    const struct {
        const char* searched;
        const char* stored;
    } cases[] = {{"1101", "1101  "},
                 {"1101 ", "1101"},
                 {"LOB01", "lob01"},
                 {"Lob01  ", "LOB01 "},
                 {"O'Hara", "o'hara"}};
    for (const auto& c : cases) {
        Script server;
        // The last reply is a failed query, so each row also shows that a missing follow-up list
        // does not make the outcome fail.
        server.replies = {TreeTable({kJobFields, Job("9001", QString::fromUtf8(c.stored), "x")}),
                          TreeTable({kHistoryFields, {"5", "9001", "07/05/2025 07:50:00 AM", "1", "r"}}),
                          QString()};
        ResultTree tree;
        const QString searched = QString::fromUtf8(c.searched);
        const ResultTrees::Outcome out = BuildRoomTree(tree, server.Sender(), kRoomSql, searched, "root");
        EXPECT_TRUE(out.ok) << c.searched << " / " << out.error.toStdString();
        EXPECT_EQ(tree.ChildKeys("Result"), QStringList{"LVL:" + searched}) << c.searched;
        EXPECT_EQ(tree.ChildKeys("LVL:" + searched), QStringList{"JOB:9001"}) << c.searched;
        EXPECT_EQ(tree.ChildKeys("JOB:9001"), QStringList{"RMD:5"}) << c.searched;
    }
}

// A failed statement and one that returns only field names both add nothing, and the outcome is
// still ok. The room's node is there all the same, because it comes from the searched text and not
// from a reply.
TEST(ResultTree, FailedOrEmptyStepsAddNothingAndTheNextStepRuns)
{
    Script server;
    server.replies = {QString(), TreeTable({kHistoryFields}), TreeTable({kHistoryFields})};
    ResultTree tree;
    QStringList texts;
    ResultTrees::Progress progress;
    progress.text = [&](const QString& t) { texts << t; };
    const ResultTrees::Outcome out = BuildRoomTree(tree, server.Sender(), kRoomSql, "2999", "root", progress);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(tree.Outline(), QStringList({"Result|root", "  LVL:2999|2999"}));
    EXPECT_EQ(server.sent.size(), 3);
    EXPECT_EQ(texts.last(), "Ready.");
}

// A repeated job is passed over without an error. Repeated history keys are treated differently:
// the next test shows that they stop the build.
TEST(ResultTree, AJobListedTwiceHangsOnce)
{
    Script server;
    server.replies = {TreeTable({kJobFields, Job("9001", "1101", "a"), Job("9001", "1101", "a")}), QString(),
                      QString()};
    ResultTree tree;
    EXPECT_TRUE(BuildRoomTree(tree, server.Sender(), kRoomSql, "1101", "root").ok);
    EXPECT_EQ(tree.ChildKeys("LVL:1101"), QStringList{"JOB:9001"});
}

// The error names the missing or doubled key. Nodes added before that point stay, so the outline
// is a partial tree and not an empty one. In the first case job 9002 lies in room 1102, while only
// the searched room 1101 has a level; in the last, the second follow-up 7 is refused and the first
// one keeps its text.
TEST(ResultTree, ANodeWithoutItsParentStopsTheBuildKeepingWhatWasAdded)
{
    const struct {
        QStringList replies;
        const char* error;
        QStringList outline;
    } cases[] = {
        {{TreeTable({kJobFields, Job("9001", "1101", "a"), Job("9002", "1102", "b")}), QString(), QString()},
         "no node keyed \"LVL:1102\" for \"JOB:9002\"",
         {"Result|root", "  LVL:1101|1101", "    JOB:9001|Job Id : 9001 - a"}},
        {{TreeTable({kJobFields, Job("9001", "1101", "a")}),
          TreeTable({kHistoryFields, {"5", "9999", "07/05/2025 07:50:00 AM", "1", "r"}}), QString()},
         "no node keyed \"JOB:9999\" for \"RMD:5\"",
         {"Result|root", "  LVL:1101|1101", "    JOB:9001|Job Id : 9001 - a"}},
        {{TreeTable({kJobFields, Job("9001", "1101", "a")}), QString(),
          TreeTable({kHistoryFields, {"7", "9001", "x", "1", "r"}, {"7", "9001", "y", "1", "s"}})},
         "the key \"FLW:7\" is already in the tree",
         {"Result|root", "  LVL:1101|1101", "    JOB:9001|Job Id : 9001 - a", "      FLW:7|x - r"}},
    };
    for (const auto& c : cases) {
        Script server;
        server.replies = c.replies;
        ResultTree tree;
        const ResultTrees::Outcome out = BuildRoomTree(tree, server.Sender(), kRoomSql, "1101", "root");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, QString::fromUtf8(c.error));
        EXPECT_EQ(tree.Outline(), c.outline);
    }
}

TEST(ResultTree, GroupingByDepartment)
{
    Script server;
    // The second and third levels differ only in case and a trailing blank, so they become one
    // node, keyed by the spelling that came first. Jobs stored as "Henry Chua " and "HENRY CHUA"
    // both hang under it.
    server.replies = {
        TreeTable({{"sAssignToDept"}, {"Aisha Rahman"}, {"Henry Chua"}, {"henry chua "}}),
        TreeTable({kJobFields, Job("9001", "1101", "a", "51101", "Aisha Rahman"),
               Job("9002", "2102", "b", "52102", "Henry Chua "),
               Job("9032", "2102", "c", "52102", "HENRY CHUA")}),
        TreeTable({kHistoryFields}),
        TreeTable({kHistoryFields, {"1", "9002", "04/05/2025 12:27:00 PM", "0", "Done"}}),
    };
    ResultTree tree;
    QStringList texts;
    ResultTrees::Progress progress;
    progress.text = [&](const QString& t) { texts << t; };
    // The statements go in as levels, jobs, reminders, follow-ups, which is also the order in
    // which the replies are used up.
    const ResultTrees::Outcome out = BuildGroupTree(tree, server.Sender(), R::Grouping::DeptAssigned,
                                                    {"LEVELS", "JOBS", "REMINDERS", "FOLLOWUPS"},
                                                    "Query by Department Assigned", progress);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(tree.Outline(),
              QStringList({"Result|Query by Department Assigned", "  LVL:Aisha Rahman|Aisha Rahman",
                           "    JOB:9001|Job Id : 9001 - a", "  LVL:Henry Chua|Henry Chua",
                           "    JOB:9002|Job Id : 9002 - b", "      FLW:1|04/05/2025 - Done",
                           "    JOB:9032|Job Id : 9032 - c"}));
    EXPECT_EQ(tree.At(tree.Find("LVL:Henry Chua")).image, "UserGroup");
    EXPECT_EQ(server.titles.first(), "Query Assign To Dept");
    EXPECT_EQ(server.titles.at(1), "Query Job List by DeptAssigned");
    EXPECT_EQ(texts.last(), "Ready.");
}

TEST(ResultTree, GroupingByDateUsesTheDayOfTheJob)
{
    Script server;
    // The level arrives as 04/May/2025 and the job's date as 04/05/2025 12:17:00 PM. Both are
    // reduced to the day text 04/05/2025, which is what lets the job find its level; comparing the
    // raw texts would never match.
    server.replies = {
        TreeTable({{"dtAddedDate"}, {"01/May/2025"}, {"04/May/2025"}}),
        TreeTable({kJobFields, Job("9001", "1101", "a", "1", "d", "01/05/2025 07:00:00 AM"),
               Job("9002", "2102", "b", "2", "d", "04/05/2025 12:17:00 PM")}),
        QString(),
        QString(),
    };
    ResultTree tree;
    const ResultTrees::Outcome out = BuildGroupTree(tree, server.Sender(), R::Grouping::DateAdded,
                                                    {"L", "J", "R", "F"}, "Query by Date Added");
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(tree.ChildKeys("Result"), QStringList({"LVL:01/05/2025", "LVL:04/05/2025"}));
    EXPECT_EQ(tree.ChildKeys("LVL:04/05/2025"), QStringList({"JOB:9002"}));
    EXPECT_EQ(tree.At(tree.Find("LVL:01/05/2025")).image, "Date");
}

// Not ok together with an empty error means that there was nothing to group, unlike a build that
// broke off, which has an error text. A failed levels statement and an empty result are treated
// alike. The jobs are then not asked for, and the last progress text is the levels step's, not
// Ready.
TEST(ResultTree, AGroupingWithoutLevelsKeepsTheRootAlone)
{
    for (const QString& reply : {QString(), TreeTable({{"sExtNo"}})}) {
        Script server;
        server.replies = {reply};
        ResultTree tree;
        QStringList texts;
        ResultTrees::Progress progress;
        progress.text = [&](const QString& t) { texts << t; };
        const ResultTrees::Outcome out =
            BuildGroupTree(tree, server.Sender(), R::Grouping::ExtNo, {"L", "J", "R", "F"},
                           "Query by Extension No", progress);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.isEmpty());
        EXPECT_EQ(tree.Outline(), QStringList{"Result|Query by Extension No"});
        EXPECT_EQ(server.sent.size(), 1);
        EXPECT_EQ(texts.last(), "Query Extension No");
    }
}

TEST(ResultTree, ProgressIsCountedEveryFewRowsAndAtTheEnds)
{
    QList<QStringList> rows{kJobFields};
    // Every id is different, because a repeated job would be skipped and the final check for 1000
    // children would fail.
    for (int i = 0; i < 1000; ++i)
        rows << Job(QString::number(20000 + i), "1101", "x");
    Script server;
    server.replies = {TreeTable(rows), QString(), QString()};
    QList<qint32> counted;
    ResultTrees::Progress progress;
    progress.count = [&](const QString& t, qint32 n) {
        // The room step reports its own count through the same callback, so the title filters for
        // the job rows alone.
        if (t == "Query Job List by Room No")
            counted << n;
    };
    ResultTree tree;
    ASSERT_TRUE(BuildRoomTree(tree, server.Sender(), kRoomSql, "1101", "root", progress).ok);
    // Rows count from 0: every 250th is reported, and then the last, 999, which is no multiple of
    // 250. Without that last report the display would stop at 750.
    EXPECT_EQ(counted, QList<qint32>({0, 250, 500, 750, 999}));
    EXPECT_EQ(tree.ChildKeys("LVL:1101").size(), 1000);
}

TEST(ResultTree, TheModelShowsTheTree)
{
    Script server;
    server.replies = {TreeTable({kJobFields, Job("9001", "1101", "Extra Towels"), Job("9031", "1101", "More")}),
                      TreeTable({kHistoryFields, {"5", "9031", "07/05/2025 07:50:00 AM", "1", "escalated"}}),
                      TreeTable({kHistoryFields, {"7", "9001", "01/05/2025 07:10:00 AM", "0", "Done"}})};
    ResultTree tree;
    ASSERT_TRUE(BuildRoomTree(tree, server.Sender(), kRoomSql, "1101", "Query by Room No").ok);
    ResultTreeModel model;
    // The tester is attached while the model is still empty, so it also follows the changes
    // SetTree makes. In warning mode it writes its findings to the log and does not fail the test;
    // only the checks below do that.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.SetTree(tree);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(root.data().toString(), "Query by Room No");
    EXPECT_EQ(root.data(ResultTreeModel::KeyRole).toString(), "Result");
    // The index is made under root, because rows are numbered within their parent: row 0 at the
    // top is the root node, row 0 under it the room.
    const QModelIndex room = model.index(0, 0, root);
    EXPECT_EQ(model.rowCount(room), 2);
    // Lookup by key returns an index that fits the view's structure: its parent equals the room
    // index built by position, and its row is 1, as the second job.
    const QModelIndex job = model.IndexOfKey("JOB:9031");
    EXPECT_EQ(job.parent(), room);
    EXPECT_EQ(job.row(), 1);
    EXPECT_EQ(model.index(0, 0, job).data(ResultTreeModel::KeyRole).toString(), "RMD:5");
    EXPECT_FALSE(model.IndexOfKey("JOB:1").isValid());
    // An empty tree clears the model down to no rows, without even a root. The indexes taken above
    // belong to the former tree and must not be used after this.
    model.SetTree(ResultTree());
    EXPECT_EQ(model.rowCount(), 0);
}
