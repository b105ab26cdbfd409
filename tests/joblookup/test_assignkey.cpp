// The re-assignment as its window describes it, and the count that finds its follow-up row
// again after a lost answer: the remark the batch writes, by the same user, with status 1.
#include "serverlink/jobstatements.h"

#include "testsupport.h"

namespace J = JobStatements;

// The entry is taken apart at "||" and ";": "Ben Tan || 60-3102;3102" gives the name Ben Tan, the
// calling number 60-3102 and the pager 3102. The label's current assignee becomes the "From" of
// the remark.
TEST(AssignKey, TheRunnerEntryOrTheFreeTextBecomesTheChange)
{
    AssignJobSnapshot runner;
    runner.cboIndv = QStringLiteral("Ben Tan || 60-3102;3102");
    runner.runnerChosen = true;
    runner.lblAssignTo = QStringLiteral("3101");
    const QDateTime now(QDate(2026, 12, 13), QTime(4, 1, 2));
    const J::AssignChange a = J::AssignChangeOf(runner, 10001, QStringLiteral("operator"), now, true);
    EXPECT_EQ(a.name, QStringLiteral("Ben Tan"));
    EXPECT_EQ(a.pager, QStringLiteral("3102"));
    EXPECT_EQ(a.calling, QStringLiteral("60-3102"));
    EXPECT_EQ(a.previous, QStringLiteral("3101"));
    EXPECT_EQ(J::AssignRemark(a), QStringLiteral("ReAssign Job 10001 By:operator From : 3101 To : Ben Tan"));

    // The copy keeps the runner entry in cboIndv, so the empty pager and calling number below show
    // that runnerChosen alone decides which box is read.
    AssignJobSnapshot free = runner;
    free.runnerChosen = false;
    // The outer blanks go, but the apostrophe stays single here: quotes are doubled only when the
    // SQL is built.
    free.txtAssign = QStringLiteral("  Mary O'Neil  ");
    const J::AssignChange b = J::AssignChangeOf(free, 10001, QStringLiteral("operator"), now, false);
    EXPECT_EQ(b.name, QStringLiteral("Mary O'Neil"));
    EXPECT_TRUE(b.pager.isEmpty());
    EXPECT_TRUE(b.calling.isEmpty());
}

// The count can find the stored row only if both statements write the remark with the same
// escaping; a difference in one quote would make a saved re-assignment count as 0.
TEST(AssignKey, TheCountLooksForTheRemarkTheBatchWrites)
{
    for (const bool sqlServer : {true, false}) {
        AssignJobSnapshot f;
        f.runnerChosen = false;
        // The count compares with "=", not LIKE, so "[a]" and "%" stand for themselves and only
        // the single quotes need doubling.
        f.txtAssign = QStringLiteral("O'Brien's \"desk\" [a] 100%");
        f.lblAssignTo = QStringLiteral("3101");
        const J::AssignChange c = J::AssignChangeOf(f, 10001, QStringLiteral("op'x"),
                                                    QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), sqlServer);
        const QString batch = J::BuildAssignBatch(c);
        const QString remark = J::SqlInner(J::AssignRemark(c));
        // The pattern also pins the neighbours of the remark: status 1 just before it, and 0 as
        // the last value.
        EXPECT_TRUE(batch.contains(QStringLiteral(",1,'") + remark + QStringLiteral("',0)")))
            << batch.toStdString();
        EXPECT_EQ(J::AssignSavedCountSql(c),
                  QStringLiteral(
                      "select count(*) from tbJobFollowUp where nJobID = 10001 and sAddedBy = 'op''x' and "
                      "nStatus = 1 and sRemarks = '") +
                      remark + QStringLiteral("'"));
    }
}

TEST(AssignKey, AReAssignmentWithoutAnAssigneeIsRefused)
{
    // runnerChosen picks the box that is judged, so "Night desk" in the other box does not save an
    // empty runner choice. The entry " || ; " is refused too: it is not empty, but its name part
    // is blank.
    const struct {
        const char* name;
        const char* cboIndv;
        bool runnerChosen;
        const char* txtAssign;
        const char* told; // how the refusal begins; "" = sent
    } cases[] = {
        {"a runner entry", "Ben Tan || 60-3102;3102", true, "", ""},
        {"a free-text name", "", false, "Night desk", ""},
        {"a free-text name, the list empty too", "", false, " Mary ", ""},
        {"no runner chosen", "", true, "Night desk",
         "No runner chosen: job 10001 was not re-assigned. Type the first"},
        {"blanks only", "   ", true, "", "No runner chosen: job 10001 was not re-assigned. Type the first"},
        {"an entry of blanks", " || ; ", true, "",
         "No runner chosen: job 10001 was not re-assigned. Type the first"},
        {"free text with no name", "Ben Tan || 60-3102;3102", false, "  ",
         "No runner chosen: job 10001 was not re-assigned. Type the new assignee's name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignJobSnapshot f;
        f.cboIndv = QLatin1String(c.cboIndv);
        f.runnerChosen = c.runnerChosen;
        f.txtAssign = QLatin1String(c.txtAssign);
        const QString told = J::NoAssigneeText(f, 10001);
        // An empty expectation needs its own check, since any refusal text would pass
        // startsWith("").
        if (*c.told == '\0')
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        else
            EXPECT_TRUE(told.startsWith(QLatin1String(c.told))) << told.toStdString();
    }
}
