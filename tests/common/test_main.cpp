// The main of every test program: a QApplication on the offscreen platform, message boxes
// answered by the seam, then GoogleTest.
#include "foundation/msgbox.h"
#include "testsupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Olvarin"));
    MsgBoxSeam::Enable(true);
    TestSupport::UseProcessRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
