#pragma once
// File, folder and process routines. Paths use "/" (a "\" is taken as a separator too);
// the last part of a pattern may hold the wildcards "*" and "?" ("*.*" matches every name).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Module_Main {

// True when anything (file or folder) matches the path.
bool FileExists(const QString& path);
// Strips one trailing separator from the caller's path first, then tells whether it names
// a folder.
bool DirectoryExists(QString& path);
// Creates every missing folder of the path; nothing is reported.
void MakeSurePathExists(const QString& path);
// Deletes every file matching the pattern. Nothing matching is no failure; any other failure
// is reported with the label "Delete Files - " followed by the pattern (no window, no box).
void DeleteFiles(const QString& pattern);
// Starts the program with its arguments (no shell is involved) and waits, without a time
// limit, until it ends. The program's exit code; -1 when it could not be started (then it
// returns at once) or did not end by itself (it crashed or was killed).
int RunAndWait(const QString& program, const QStringList& arguments);
// The same for a command line: the first word is the program, the rest its arguments
// (double quotes group words); the line is split here, never handed to a shell.
int RunAndWait(const QString& commandLine);
} // namespace Module_Main

namespace Module_Common {

// Creates one folder; every failure (already there, parent missing) is ignored.
void MakeDir(const QString& path);
// Deletes the matching files; every failure is ignored.
void KillFile(const QString& path);
// The whole file as text (UTF-8); on failure reports "ReadWholeFile - " + path (no window,
// no box) and returns "".
QString ReadWholeFile(const QString& path);
// Deletes the files matching pathPattern (a folder path ending in a separator matches every
// file of the folder) whose last change lies at least `days` calendar days before the
// reference, then shows "<count> File(s) deleted." (an info box, through the presenter the
// widgets library installs) and returns True. The reference is now when referenceDate is
// null, else the day it names (a QDate, QDateTime or a date text).
// False, without a box, when the reference is not a date, when nothing matches, or when a
// deletion fails (that failure is logged).
bool DeleteOldFiles(qint32 days, const QString& pathPattern, const QVariant& referenceDate = QVariant());

// The files and folders matching a path with wildcards, in name order, as full paths.
// filesOnly leaves folders out.
QStringList FindMatches(const QString& pattern, bool filesOnly);

} // namespace Module_Common
