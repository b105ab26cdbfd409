// Tessarund, the stand-alone reporting program.
#include "reportingapp/modgeneral.h"

#include "foundation/programfolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessarund"));
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    Module_Main::InitProgramFolder(argc, argv);
    // A second instance and unusable settings both end with exit code 1, before the event loop
    // starts.
    if (modGeneral::Main() != modGeneral::StartOutcome::Running)
        return 1;
    const int rc = app.exec();
    // The connection goes before the instance lock, so another instance can start only after it is
    // released.
    modGeneral::ReleaseConnection();
    modGeneral::ReleaseInstance();
    return rc;
}
