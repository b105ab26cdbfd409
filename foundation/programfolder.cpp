/*
 * Keeps two process-wide strings, the folder and the executable's name, and builds the settings
 * paths from them. A getter that finds its string empty works it out and stores it, so that answer
 * holds until a setter replaces it. The path helpers join the parts anew on each call and so
 * follow a later change.
 */
#include "foundation/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Module_Main {
namespace {
QString g_folder;
QString g_exeName;
} // namespace

void InitProgramFolder(int argc, char** argv)
{
    const QString prefix = QStringLiteral("--program-folder=");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(prefix)) {
            SetProgramFolder(arg.mid(prefix.size()));
            return;
        }
    }
    const QString env = qEnvironmentVariable("OLVARIN_HOME");
    if (!env.isEmpty()) {
        SetProgramFolder(env);
        return;
    }
    SetProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder()
{
    // Reached when nothing has set the folder yet; the command line isn't consulted here.
    if (g_folder.isEmpty()) {
        const QString env = qEnvironmentVariable("OLVARIN_HOME");
        if (!env.isEmpty())
            g_folder = QDir::cleanPath(QFileInfo(env).absoluteFilePath());
        else if (QCoreApplication::instance())
            g_folder = QCoreApplication::applicationDirPath();
        else
            g_folder = QDir::currentPath();
    }
    return g_folder;
}

void SetProgramFolder(const QString& folder)
{
    // A relative folder is resolved against the working directory of this moment, so a later
    // change of directory doesn't move it.
    g_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ExeName()
{
    if (g_exeName.isEmpty()) {
        if (QCoreApplication::instance())
            g_exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // The fallback is stored too: without an application object, the first call fixes this
        // name until SetExeName changes it.
        if (g_exeName.isEmpty())
            g_exeName = QStringLiteral("Olvarin");
    }
    return g_exeName;
}

void SetExeName(const QString& name) { g_exeName = name; }

QString ProgramIni() { return InProgramFolder(ExeName() + QStringLiteral(".ini")); }

QString MainIni() { return InProgramFolder(QStringLiteral("VADazuze.ini")); }

QString InProgramFolder(const QString& relative) { return ProgramFolder() + QLatin1Char('/') + relative; }

} // namespace Module_Main
