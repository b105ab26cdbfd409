// The main of every test program that links widgets: a QApplication on the offscreen platform,
// message boxes answered by the seam, then GoogleTest.
#include "foundation/database.h"
#include "foundation/widgets/msgbox.h"
#include "ownwords.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Olvarin"));
    // The tests' own helpers open connections with Qt directly, on threads of their own.
    Module_Common::PrepareDatabaseLayer();
    MsgBoxSeam::Enable(true);
    // With the captions in Chinese, a box of the program's own words in English only fails the test.
    MsgBoxSeam::SetRecordedHook([](const MsgBoxSeam::Shown& box) { OwnWords::ExpectBoxInTheChosenLanguage(box.text); });
    // Each program-folder test starts with the seam on and nothing recorded.
    TestSupport::AddFixtureReset([] {
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    });
    TestSupport::InstallGuiThreadStatementGuard();
    TestSupport::UseProcessRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
