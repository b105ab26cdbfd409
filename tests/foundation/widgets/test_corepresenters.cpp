// The widgets library presents the core's boxes: the error reporter's box and the file
// routines' info box reach the message boxes (and so the seam the tests answer).
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/widgets/msgbox.h"
#include "testsupport.h"

#include <QDir>
#include <QWidget>

using namespace Module_Common;

namespace test_corepresenters {

class ErrorReporter : public TestSupport::ProgramFolderFixture {};

TEST_F(ErrorReporter, BoxThenLogLineForAWindow)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmLogin"));
    SetError(53, QStringLiteral("File not found"));
    ReportError(&w, QStringLiteral("Login : "), true);
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(MsgBoxSeam::ShownTexts()[0], QStringLiteral("frmLogin::Login : \r\nFile not found - 53"));
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("    frmLogin                 \tLogin : \t53-File not found\r\n")));
}

TEST_F(ErrorReporter, InfoBoxOfTheFileRoutinesIsAMessageBox)
{
    QDir().mkpath(Path(QStringLiteral("Old")));
    TestSupport::WriteFile(Path(QStringLiteral("Old/a.log")), "x");
    EXPECT_TRUE(DeleteOldFiles(0, Path(QStringLiteral("Old/"))));
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Info);
    EXPECT_EQ(MsgBoxSeam::ShownTexts()[0], QStringLiteral("1 File(s) deleted."));
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
}

} // namespace test_corepresenters
