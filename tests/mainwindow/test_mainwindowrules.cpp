// The main window's rules that need no window.
#include "foundation/recordset.h"
#include "mainwindow/joblistrows.h"

#include <gtest/gtest.h>

namespace test_mainwindowrules {

using namespace MainWindowRules;

// These checks pin the main window's pure rules by calling each with fixed values and comparing
// the exact result, so no window is built. Status values go in as variants and come out as a text,
// a colour, a bold flag and a completed flag, and the completed count must agree with that flag.
// The same style covers the counter texts, socket states, the roll-over time, the captions and one
// job row read from a recordset. The tests share no state, so they can run in any order.
TEST(JobStatus, TextsColoursAndFonts)
{
    struct Case {
        QVariant status;
        const char* text;
        QColor colour;
        bool bold;
    };
    const Case cases[] = {
        {0, "Completed", QColor(0, 0, 255), true},      {2, "Pending", QColor(0, 100, 0), false},
        {3, "Cancelled", QColor(0, 0, 0), false},       {4, "Extended", QColor(255, 0, 255), false},
        {7, "Time-out", QColor(255, 128, 0), false},    {8, "Scheduled", QColor(120, 45, 55), false},
        {1, "Opened", QColor(255, 0, 0), false},        {5, "Opened", QColor(255, 0, 0), false},
        {QVariant(), "Opened", QColor(255, 0, 0), false}, {QStringLiteral("2"), "Pending", QColor(0, 100, 0), false},
    };
    for (const Case& c : cases) {
        // Bold and completed share one expected value because only status 0 carries either. A null
        // status must read as "Opened" even though a plain number conversion would turn it into 0,
        // and the string "2" must read like the number 2.
        const StatusLook look = JobStatusLook(c.status);
        EXPECT_EQ(look.text, QString::fromLatin1(c.text)) << c.status.toString().toStdString();
        EXPECT_EQ(look.color, c.colour) << c.text;
        EXPECT_EQ(look.bold, c.bold) << c.text;
        EXPECT_EQ(look.completed, c.bold) << c.text;
    }
    // The scheduled list has its own colours for 2 and 7, where the job list uses dark green and
    // orange; 8 is the same in both.
    EXPECT_EQ(ScheduledStatusLook(2).color, QColor(0, 255, 0));
    EXPECT_EQ(ScheduledStatusLook(7).color, QColor(255, 255, 0));
    EXPECT_EQ(ScheduledStatusLook(8).color, QColor(120, 45, 55));
}

// The count of completed jobs agrees with the look of every kind of status value.
TEST(JobStatus, CompletedAgreesWithTheLook)
{
    // These are values on which two ways of reading zero could part. For example, 1 shifted left
    // by 40 has only zeros in its low 32 bits, so cutting it to an int would make it look
    // completed.
    const QVariant cases[] = {0,
                              1,
                              2,
                              qint64(0),
                              qint64(1) << 40,
                              QVariant(QMetaType::fromType<int>()), // a Null status read as a number
                              QVariant(),
                              QStringLiteral("0"),
                              QStringLiteral(" 0 "),
                              QStringLiteral("x"),
                              0.0,
                              0.5};
    for (const QVariant& c : cases)
        EXPECT_EQ(JobCompleted(c), JobStatusLook(c).completed) << c.toString().toStdString();
}

TEST(StatusPanelText, CountersWithAndWithoutCompleted)
{
    EXPECT_EQ(GetMsgStatText({QStringLiteral("Job : "), 12, 3}, true),
              QStringLiteral("Job : 12 Message(s). 3 Completed Job(s)."));
    EXPECT_EQ(GetMsgStatText({QStringLiteral("Job : "), 1, 1}, true),
              QStringLiteral("Job : 1 Message(s). 1 Completed Job(s)."));
    // Without the completed part the text still ends in a blank after the full stop.
    EXPECT_EQ(GetMsgStatText({QStringLiteral("Scheduled Job : "), 4, 0}, false),
              QStringLiteral("Scheduled Job : 4 Message(s). "));
}

TEST(SocketState, TextsOfTheTenStates)
{
    const char* const texts[] = {"Closed",         "Open",          "Listening",    "Connect Pending..",
                                 "Resolving Host", "Host Resolved", "Connecting..", "Connected",
                                 "Closing..",      "Error"};
    // A missing text becomes an empty string here, so it fails the comparison instead of throwing.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SocketStateText(i).value_or(QString()), QString::fromLatin1(texts[i]));
    EXPECT_FALSE(SocketStateText(10).has_value());
    EXPECT_FALSE(SocketStateText(-1).has_value());
}

TEST(RollOver, TimeTextAgainstTheCutOff)
{
    // Seconds don't count: 00:20:59 is still the minute 00:20, and the roll-over is due only from
    // 00:21.
    EXPECT_FALSE(RollOverDue(QTime(0, 20, 59), QStringLiteral("00:20")));
    EXPECT_TRUE(RollOverDue(QTime(0, 21), QStringLiteral("00:20")));
    // The hour may have one digit. Compared as plain text, "00:21" would sort before "0:20" and
    // the roll-over would not be due.
    EXPECT_TRUE(RollOverDue(QTime(0, 21), QStringLiteral("0:20")));
    // No later minute exists on the same day, so a cut-off of 23:59 is not due even in the last
    // second.
    EXPECT_FALSE(RollOverDue(QTime(23, 59, 59), QStringLiteral("23:59")));
    EXPECT_FALSE(RollOverDue(QTime(23, 59), QStringLiteral("abc")));
}

TEST(Caption, VersionNumbersAreNotPadded)
{
    EXPECT_EQ(VersionCaption(1, 4, 6), QStringLiteral("Halvoric Call Center Client version  <1.4.6>"));
    EXPECT_EQ(VersionCaption(2, 0, 13), QStringLiteral("Halvoric Call Center Client version  <2.0.13>"));
}

TEST(Caption, NamesTheStationWhenItHasAnId)
{
    const QString caption = VersionCaption(1, 4, 6);
    EXPECT_EQ(StationCaption(caption, QStringLiteral("DEMO02")),
              caption + QStringLiteral(" - Station DEMO02"));
    // Blanks around the id are cut but its leading zero stays, so the id is handled as text and
    // not as a number.
    EXPECT_EQ(StationCaption(caption, QStringLiteral(" 07 ")), caption + QStringLiteral(" - Station 07"));
    EXPECT_EQ(StationCaption(caption, QString()), caption);
    EXPECT_EQ(StationCaption(caption, QStringLiteral("  ")), caption);
}

TEST(JobRowCells, CountDownAndAssignee)
{
    Module_Common::Recordset rs;
    const QStringList names = {"JobIdx", "nJobID", "nStatus", "nAssignType", "sAssignToUser", "sAssignToDept",
                               "dtNextExpire", "nCount", "sCourtesy", "sMobileNo"};
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
    // The values match the names by position, so both lists must keep the same order. The expiry
    // lies 90 seconds after the fixed time that is also passed to JobRowOf, which makes the
    // countdown cell exactly "90".
    rs.SetData(names, {1, 5, 1, 1, QStringLiteral("3101"), QStringLiteral("HK"), now.addSecs(90), 2, 1,
                       QStringLiteral("  60-1  ")});
    const JobRow row = JobRowOf(rs, now);
    EXPECT_EQ(row.cells[16], QStringLiteral("90"));
    // With assign type 1 the cell shows the department, not the user 3101 who is also filled in.
    EXPECT_EQ(row.cells[6], QStringLiteral("HK"));
    EXPECT_EQ(row.cells[10], QStringLiteral("60-1"));
    EXPECT_TRUE(row.flagIcon);
    EXPECT_TRUE(row.courtesyIcon);
}

} // namespace test_mainwindowrules
