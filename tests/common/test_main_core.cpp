// The main of the core's test programs: a QCoreApplication (no widgets are linked), the core's
// boxes recorded instead of shown, then GoogleTest.
#include "foundation/database.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Olvarin"));
    // The tests' own helpers open connections with Qt directly, on threads of their own.
    Module_Common::PrepareDatabaseLayer();
    TestSupport::RecordHookedBoxes();
    TestSupport::UseProcessRegistry();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
