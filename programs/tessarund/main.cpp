// Tessarund, the stand-alone reporting program.
#include "foundation/programfolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessarund"));
    Module_Main::InitProgramFolder(argc, argv);
    return 0;
}
