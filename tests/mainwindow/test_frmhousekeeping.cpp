// The log-file clean-up dialog, driven through its controls: the days typed, Delete pressed
// (or Enter), the files of the log folder deleted by age and the box that counts them.
#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmhousekeeping.h"
#include "roadhelpers.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_frmhousekeeping {

// Gives each test a program folder with a Log folder, a clock fixed at 10:00 on 5 March 2024 and a
// language object. Tests age files with LogFile, work the dialog through Delete or its controls,
// then compare what Logs finds on disk with the boxes MsgBoxSeam recorded.
class HouseKeeping : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        QDir().mkpath(Path(QStringLiteral("Log")));
        Globals::Workstation.LangProgID = QStringLiteral("Lindquay.clsLanguage");
        ASSERT_TRUE(Module_Main::CreateLangObject());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the language object goes before the base fixture
        // is torn down.
        Module_Main::ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }
    // A log file last changed the given number of days before the fixed today, at the time.
    void LogFile(const QString& name, int daysAgo, QTime at = QTime(23, 59))
    {
        const QString path = Path(QStringLiteral("Log/") + name);
        TestSupport::WriteFile(path, "line\r\n");
        QFile f(path);
        // setFileTime works only on an open file, and ReadWrite opens it without truncating the
        // line just written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Writing stamps the file with the real time, so its age is set afterwards, counted from
        // the fixed date: 30 days ago gives 4 February 2024, as that February has 29 days.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5).addDays(-daysAgo), at),
                                  QFileDevice::FileModificationTime));
    }
    QStringList Logs() const
    {
        // The test's files, not the daily log the program writes beside them.
        QStringList names = QDir(Path(QStringLiteral("Log"))).entryList(QDir::Files, QDir::Name);
        // Entries come sorted by name, so tests can compare whole lists; removing the daily log's
        // name does nothing when that file isn't there.
        names.removeAll(QFileInfo(Module_Common::DailyLogPath(Clock::Today())).fileName());
        return names;
    }
    // Types the days and presses Delete, as the operator does.
    static void Delete(frmHouseKeeping& d, const QString& days, bool withEnter = false)
    {
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtDays"));
        // The box opens holding 30, so it is emptied first; otherwise typing 1 could give 301.
        // With empty days nothing is typed and the box stays blank.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, days);
        // Return goes to the text box, not the button, so this path depends on cmdDelete being the
        // dialog's default button.
        if (withEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);
    }
};

TEST_F(HouseKeeping, TheDialogAsDesigned)
{
    frmHouseKeeping d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Housekeeping"));
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), QStringLiteral("Settings"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Delete Log Files Older Than"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Days"));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtDays"))->text(), QStringLiteral("30"));
    auto* del = d.findChild<QPushButton*>(QStringLiteral("cmdDelete"));
    EXPECT_EQ(del->text(), QStringLiteral("&Delete"));
    EXPECT_TRUE(del->isDefault());
    EXPECT_FALSE(d.isModal());
}

TEST_F(HouseKeeping, FilesAsOldAsTheDaysAreDeletedAndCounted)
{
    struct Case {
        const char* days;
        bool enter;
        QStringList left;
        QString box;
    };
    // Age is counted in dates, not hours. At the fixed 10:00, d30.log (23:59 on 4 February) is 29
    // days, 10 hours and 1 minute old and goes, while d29.log (00:00 on 5 February) is just one
    // minute younger and stays. Likewise, with 1 day, d01.log goes though it is only about ten
    // hours old.
    const Case cases[] = {
        // 30 calendar days back (any time of that day) goes, 29 stays.
        {"30", false, {"d00.log", "d01.log", "d29.log"}, QStringLiteral("2 File(s) deleted.")},
        {"1", true, {"d00.log"}, QStringLiteral("4 File(s) deleted.")},
        {"365",
         false,
         {"d00.log", "d01.log", "d29.log", "d30.log", "d31.log"},
         QStringLiteral("0 File(s) deleted.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // All five files are written again on each pass, because the case before may have deleted
        // some of them.
        LogFile(QStringLiteral("d00.log"), 0, QTime(0, 0));
        LogFile(QStringLiteral("d01.log"), 1);
        LogFile(QStringLiteral("d29.log"), 29, QTime(0, 0));
        LogFile(QStringLiteral("d30.log"), 30);
        LogFile(QStringLiteral("d31.log"), 31, QTime(0, 1));
        MsgBoxSeam::Clear();
        frmHouseKeeping d;
        d.show();
        Delete(d, QString::fromLatin1(c.days), c.enter);
        EXPECT_EQ(Logs(), c.left);
        // Comparing the whole list also proves that only one box came up; 365 days matches no file
        // and still reports a count of 0.
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{c.box});
        EXPECT_TRUE(d.isVisible()); // open for another run
    }
}

TEST_F(HouseKeeping, FewerThanOneDayIsRefusedAndTooLargeANumberDeletesNothing)
{
    struct Case {
        const char* days;
        QStringList boxes;
        bool logged;
    };
    // Blank, non-numeric, negative and fractional entries below one all get the same refusal. The
    // last value is beyond a 32-bit integer: it brings no box, only an entry in the day's log. It
    // stands last because the loop never empties that log, so a later case expecting no entry
    // could find this one.
    const Case cases[] = {
        {"0", {frmHouseKeeping::TooFewDaysText()}, false},
        {"", {frmHouseKeeping::TooFewDaysText()}, false},
        {"abc", {frmHouseKeeping::TooFewDaysText()}, false},
        {"-3", {frmHouseKeeping::TooFewDaysText()}, false},
        {"0.4", {frmHouseKeeping::TooFewDaysText()}, false},
        {"99999999999", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        LogFile(QStringLiteral("today.log"), 0);
        // At 40 days old this file would go if a bad entry fell back to 0 or to the initial 30.
        LogFile(QStringLiteral("old.log"), 40);
        MsgBoxSeam::Clear();
        frmHouseKeeping d;
        d.show();
        Delete(d, QString::fromLatin1(c.days));
        EXPECT_EQ(Logs(), QStringList({"old.log", "today.log"}));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), c.boxes);
        EXPECT_EQ(TodaysLog().contains(QStringLiteral("Housekeeping : ")), c.logged);
    }
}

// Differs from the 365-day case above, where files exist but none is old enough and the box
// reports 0: with no files there is no box at all.
TEST_F(HouseKeeping, AnEmptyLogFolderGivesNoMessage)
{
    frmHouseKeeping d;
    d.show();
    Delete(d, QStringLiteral("30"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
}

TEST_F(HouseKeeping, TheDialogsCaptionsInTheChosenLanguage)
{
    // The dialog's own numbers over the generic pass's Tags; a number the language lacks keeps
    // the caption, and the box of days (no number) keeps its text.
    QDir().mkpath(Path(QStringLiteral("Lang")));
    // The TAG-FRAME and TAG-LABEL texts are decoys: they would show up in Frame1 or a label if the
    // generic pass had the last word. ZERO would likewise show if a control without a number were
    // looked up as number 0 (0 + 10000).
    TestSupport::WriteFile(
        Path(QStringLiteral("Lang/captions.txt")),
        "10005\tHK\n10008\tSET\n10096\tOLDER\n10112\tTAG-FRAME\n10630\tTAG-LABEL\n10000\tZERO\n");
    // SetUp made its language object before captions.txt existed, so it is replaced by one created
    // with the file in place.
    Module_Main::ReleaseLangObject();
    ASSERT_TRUE(Module_Main::CreateLangObject());
    // Set before the dialog is built, since the captions are checked straight after construction,
    // without showing it.
    Globals::Workstation.Language = 10000;
    frmHouseKeeping d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("HK"));
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), QStringLiteral("SET"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("OLDER"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Days"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtDays"))->text(), QStringLiteral("30"));
}

TEST_F(HouseKeeping, Screenshot)
{
    // Without this variable the test still shows the dialog and handles its events, but saves no
    // picture.
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    frmHouseKeeping d;
    d.show();
    QApplication::processEvents();
    if (!folder.isEmpty())
        EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/housekeeping.png")));
}

// Whatever hostile text is pasted as the number of days, it is refused with the message and
// no log file is deleted.
TEST_F(HouseKeeping, HostileDaysAreRefusedWithTheMessageAndDeleteNothing)
{
    LogFile(QStringLiteral("d00.log"), 0);
    // Old enough to be deleted by any accepted number from 1 to 400, so its survival shows that no
    // part of a hostile text was taken as the days.
    LogFile(QStringLiteral("d400.log"), 400);
    frmHouseKeeping d;
    d.show();
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtDays"));
    for (const QString& text : MainWindowTest::HostileTexts()) {
        SCOPED_TRACE(MainWindowTest::Shown(text));
        box->clear();
        // Inserts the text in one piece, as a paste does, rather than key by key. The same dialog
        // serves every text, so the box is cleared first and the dialog must stay open after each
        // refusal.
        box->insert(text);
        MsgBoxSeam::Clear();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmHouseKeeping::TooFewDaysText()});
        EXPECT_EQ(Logs(), QStringList({"d00.log", "d400.log"}));
        EXPECT_TRUE(d.isVisible());
    }
}

} // namespace test_frmhousekeeping
