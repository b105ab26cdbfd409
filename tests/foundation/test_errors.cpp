/*
 * Follows an error from its number and text to a message box and a line in the day's log. The
 * error is either passed to ReportError or stored first with SetError, and the tests expect none
 * to be left stored afterwards. The fixed clock decides both the time in the line and the name of
 * the log file. Boxes go to a recording hook, so no window opens.
 */
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "testsupport.h"

#include <QDir>
#include <QObject>

using namespace Module_Common;

namespace test_errors {

class ErrorReporter : public TestSupport::ProgramFolderFixture {};

// Without a window, *** fills the name column, padded to the same width as a real name. With false
// as the third argument there is no box, only the line.
TEST_F(ErrorReporter, LogLineWithoutWindow)
{
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    ReportError(nullptr, QStringLiteral("Main : "), false, 53, QStringLiteral("File not found"));
    EXPECT_EQ(TodaysLog(),
              QStringLiteral("09:05:07    ***                      \tMain : \t53-File not found\r\n"));
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
    EXPECT_FALSE(HasError());
}

// ReportError gets no number here and takes the one stored by SetError. The box puts the number
// after the text, the log puts it before.
TEST_F(ErrorReporter, BoxThroughThePresenterThenLogLine)
{
    QObject w;
    w.setObjectName(QStringLiteral("frmLogin"));
    SetError(53, QStringLiteral("File not found"));
    ReportError(&w, QStringLiteral("Login : "), true);
    ASSERT_EQ(TestSupport::HookedBoxes().size(), 1);
    EXPECT_EQ(TestSupport::HookedBoxes()[0].kind, TestSupport::HookedBox::Kind::Error);
    EXPECT_EQ(TestSupport::HookedTexts()[0], QStringLiteral("frmLogin::Login : \r\nFile not found - 53"));
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("    frmLogin                 \tLogin : \t53-File not found\r\n")));
}

TEST_F(ErrorReporter, WithoutAPresenterOnlyTheLogLine)
{
    SetErrorBoxHook({});
    ReportError(nullptr, QStringLiteral("Main : "), true, 5, QStringLiteral("Invalid"));
    // Puts the recording hook back after the test had removed it; the missing hook must neither
    // stop the log line nor leave the error stored.
    TestSupport::RecordHookedBoxes();
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("\tMain : \t5-Invalid\r\n")));
    EXPECT_FALSE(HasError());
}

TEST_F(ErrorReporter, BoxTextShapes)
{
    const ErrorInfo err{-5, QStringLiteral("Bad")};
    // Without a caption the line break goes too, and without a window name the "::" does. The
    // second minus sign belongs to the number -5.
    EXPECT_EQ(ErrorBoxText(QStringLiteral("frmMain"), QString(), err), QStringLiteral("frmMain::Bad - -5"));
    EXPECT_EQ(ErrorBoxText(QString(), QStringLiteral("X : "), err), QStringLiteral("X : \r\nBad - -5"));
    // A long window name is cut to 25 characters in the log only.
    const QString longName = QStringLiteral("frmAVeryLongWindowNameIndeedYes");
    EXPECT_EQ(ErrorLogText(longName, QStringLiteral("L"), err),
              QStringLiteral("   ") + longName.left(25) + QStringLiteral("\tL\t-5-Bad"));
}

// Two seconds after 23:59:59 is 00:00:01 on 1 February, so the second line belongs in a new file.
// The folder is deleted in between, which WriteLog has to make good by itself.
TEST_F(ErrorReporter, NewFileAfterMidnightAndLogFolderRecreated)
{
    Clock::SetFixed(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)));
    WriteLog(QStringLiteral("before"));
    Clock::Advance(2);
    QDir(Path(QStringLiteral("Log"))).removeRecursively();
    WriteLog(QStringLiteral("after"));
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("Log/RUV-2026-02-01.log"))),
              QStringLiteral("00:00:01 after\r\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Log/RUV-2026-01-31.log"))));
}

TEST(ConcatParts, AppendsEveryPartAndCounts)
{
    QString target = QStringLiteral("ab");
    // The result counts the characters added, 2 for "cd", 2 for 12 and 0 for the null string, not
    // the new length of 6.
    EXPECT_EQ(ConcatParts(target, {QStringLiteral("cd"), 12, QString()}), 4);
    EXPECT_EQ(target, QStringLiteral("abcd12"));
}

} // namespace test_errors
