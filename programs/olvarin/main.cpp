// Olvarin, the operator client.
#include "foundation/errors.h"
#include "foundation/programfolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Olvarin"));
    Module_Main::InitProgramFolder(argc, argv);
    Module_Common::WriteLog(QStringLiteral(" Olvarin started; the operator windows are not built yet."));
    return 0;
}
