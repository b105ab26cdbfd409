// Olvarin, the operator client.
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "mainwindow/buildversion.h"
#include "mainwindow/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The job list reloads its rows again and again: freed blocks are kept for the next reload,
    // every thread's in the one heap, and the main window gives them back once its lists are
    // loaded and have shrunk.
    Module_Common::KeepFreedBlocks();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Olvarin"));
    QCoreApplication::setApplicationVersion(BuildVersion::Text());
    Module_Main::InitProgramFolder(argc, argv);
    const Module_Main::StartupOutcome outcome = Module_Main::RunStartup();
    if (outcome != Module_Main::StartupOutcome::Running)
        return Module_Main::ExitCodeOf(outcome);
    // The main window's Exit command ends the program.
    return app.exec();
}
