#pragma once
// The program folder: where settings, logs and markers live. By default the executable's
// folder; a --program-folder=<dir> argument or the OLVARIN_HOME environment variable points
// it elsewhere (tests use temporary folders).
#include <QString>

namespace Module_Main {

// Picks the program folder from the command line, then the environment, then the
// executable's folder. Call once after the QCoreApplication exists.
void InitProgramFolder(int argc, char** argv);
// The program folder, without a trailing separator.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// The executable's file name without extension ("Olvarin" for the client).
QString ExeName();
void SetExeName(const QString& name);
// `ProgramIni`: the settings file named after the executable, in the program folder.
QString ProgramIni();
// `VADazuze.ini` in the program folder.
QString MainIni();
// A path below the program folder ("Log", "FirstRun.dat" ...).
QString InProgramFolder(const QString& relative);

} // namespace Module_Main
