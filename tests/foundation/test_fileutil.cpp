/*
 * Exercises the file routines on real files inside the fixture's program folder: searching with
 * wildcards, making folders, deleting, reading and starting programs. Results are checked in three
 * places: the return value, the day's log and the recorded message boxes. Many routines are meant
 * to pass over a failure quietly, so an empty log is often part of the expectation. File ages are
 * measured against the fixed clock and set file times.
 */
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Module_Common;
using namespace Module_Main;
using TestSupport::WriteFile;

namespace test_fileutil {

class FileRoutines : public TestSupport::ProgramFolderFixture {
protected:
    // Writes a file last changed at the given moment.
    void Touch(const QString& relative, const QDateTime& modified = QDateTime())
    {
        WriteFile(Path(relative), "x");
        // Without a moment the file keeps the time at which it was just written.
        if (modified.isValid()) {
            QFile f(Path(relative));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
};

TEST_F(FileRoutines, FileExistsWithWildcards)
{
    QDir().mkpath(Path(QStringLiteral("Photos")));
    Touch(QStringLiteral("FirstRun.dat"));
    Touch(QStringLiteral("Photos/Room101.JPG"));
    Touch(QStringLiteral("noext"));
    const std::pair<const char*, bool> cases[] = {
        {"FirstRun.dat", true}, {"firstrun.dat", false},  {"Missing.dat", false}, {"*.dat", true},
        {"First???.dat", true}, {"Photos", true},         {"Photos/*.jpg", true}, {"Photos/*.gif", false},
        {"*.*", true},          {"Photos\\Room1*", true}, {"Nowhere/*.*", false},
    };
    for (const auto& [rel, expected] : cases) {
        SCOPED_TRACE(rel);
        EXPECT_EQ(FileExists(Path(QString::fromUtf8(rel))), expected);
    }
    // "*.*" also matches a name without a dot
    EXPECT_TRUE(FindMatches(Path(QStringLiteral("*.*")), true).contains(Path(QStringLiteral("noext"))));
}

// DirectoryExists changes the string it is given: spaces in front and the separator at the end are
// removed, even when the answer is false. Callers that go on using the path see the shortened
// form.
TEST_F(FileRoutines, DirectoryExistsStripsTheCallersSeparator)
{
    QDir().mkpath(Path(QStringLiteral("SysWOW64")));
    Touch(QStringLiteral("file.txt"));
    QString path = Path(QStringLiteral("SysWOW64/"));
    EXPECT_TRUE(DirectoryExists(path));
    EXPECT_EQ(path, Path(QStringLiteral("SysWOW64")));
    QString file = Path(QStringLiteral("file.txt"));
    EXPECT_FALSE(DirectoryExists(file));
    QString missing = QStringLiteral("  ") + Path(QStringLiteral("none\\"));
    EXPECT_FALSE(DirectoryExists(missing));
    EXPECT_EQ(missing, Path(QStringLiteral("none")));
}

// MakeSurePathExists creates each missing level, MakeDir only the last one. A folder that is
// already there or a missing parent is passed over without a log line.
TEST_F(FileRoutines, FoldersAreMadeAndFailuresIgnored)
{
    MakeSurePathExists(Path(QStringLiteral("DMLog/12/attach")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("DMLog/12/attach"))).isDir());
    MakeDir(Path(QStringLiteral("Log")));
    MakeDir(Path(QStringLiteral("Log")));   // already there
    MakeDir(Path(QStringLiteral("a/b/c"))); // parent missing: nothing happens
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Log"))).isDir());
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("a"))).exists());
    EXPECT_TRUE(TodaysLog().isEmpty());
}

TEST_F(FileRoutines, KillAndDeleteFiles)
{
    Touch(QStringLiteral("a.reg"));
    Touch(QStringLiteral("b.reg"));
    Touch(QStringLiteral("keep.txt"));
    KillFile(Path(QStringLiteral("*.reg")));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("*.reg"))));
    EXPECT_TRUE(FileExists(Path(QStringLiteral("keep.txt"))));
    // A missing file is no error here; the empty log at the end of the test confirms it.
    KillFile(Path(QStringLiteral("missing.txt")));

    DeleteFiles(Path(QStringLiteral("*.none"))); // nothing matches: no failure
    DeleteFiles(Path(QStringLiteral("keep.txt")));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(TodaysLog().isEmpty());
}

// Line breaks come back unchanged. A missing file gives an empty string, like an empty file would,
// and only the log line with number 53 tells the two apart.
TEST_F(FileRoutines, ReadWholeFile)
{
    WriteFile(Path(QStringLiteral("MsgBuffer.log")), "line one\r\nline two\r\n");
    EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("MsgBuffer.log"))),
              QStringLiteral("line one\r\nline two\r\n"));
    const QString missing = Path(QStringLiteral("none.reg"));
    EXPECT_EQ(ReadWholeFile(missing), QString());
    EXPECT_TRUE(
        TodaysLog().contains(QStringLiteral("\tReadWholeFile - ") + missing + QStringLiteral("\t53-")));
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
}

// Age is the difference between dates, not elapsed hours. From 1 May 23:59 to 31 May 08:00 is
// under 30 times 24 hours, yet it counts as 30 days, and a file exactly at the limit is deleted.
TEST_F(FileRoutines, DeleteOldFilesByCalendarDays)
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 31), QTime(8, 0)));
    QDir().mkpath(Path(QStringLiteral("Log")));
    Touch(QStringLiteral("Log/old.log"), QDateTime(QDate(2024, 5, 1), QTime(23, 59))); // 30 days
    Touch(QStringLiteral("Log/young.log"), QDateTime(QDate(2024, 5, 2), QTime(0, 1))); // 29 days
    const QString folder = Path(QStringLiteral("Log/"));
    EXPECT_TRUE(DeleteOldFiles(30, folder));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Log/old.log"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Log/young.log"))));
    EXPECT_EQ(TestSupport::HookedTexts(), QStringList{QStringLiteral("1 File(s) deleted.")});

    TestSupport::ClearHookedBoxes();
    Touch(QStringLiteral("Log/other.log"), QDateTime(QDate(2024, 5, 30), QTime(1, 0)));
    // A pattern works in place of a folder. young.log is 29 days old and other.log 1 day, so
    // nothing goes, but the result is still true and the box reports 0.
    EXPECT_TRUE(DeleteOldFiles(30, Path(QStringLiteral("Log/*.log"))));
    EXPECT_EQ(TestSupport::HookedTexts(), QStringList{QStringLiteral("0 File(s) deleted.")});

    // an explicit reference day, given as a date text
    TestSupport::ClearHookedBoxes();
    // With a limit of 1 counted from 31 May, other.log of 30 May is just old enough and young.log
    // well past it, which makes 2.
    EXPECT_TRUE(DeleteOldFiles(1, folder, QStringLiteral("31/05/2024")));
    EXPECT_EQ(TestSupport::HookedTexts(), QStringList{QStringLiteral("2 File(s) deleted.")});
}

// False means that there was nothing to look at, or that the reference day could not be read;
// files that are merely too young give true. None of these failures shows a box.
TEST_F(FileRoutines, DeleteOldFilesFailures)
{
    QDir().mkpath(Path(QStringLiteral("Empty")));
    EXPECT_FALSE(DeleteOldFiles(30, Path(QStringLiteral("Empty/"))));
    EXPECT_FALSE(DeleteOldFiles(30, Path(QStringLiteral("Missing/"))));
    Touch(QStringLiteral("x.log"));
    // A limit of 0 would take in a file written today, so x.log survives only because the
    // unreadable date stops the routine first.
    EXPECT_FALSE(DeleteOldFiles(0, Path(QStringLiteral("*.log")), QStringLiteral("not a date")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("x.log"))));
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
}

TEST_F(FileRoutines, RunAndWaitPassesArgumentsWithoutAShell)
{
    // A shell would split this name at its spaces and run the part after the semicolon as a second
    // command.
    const QString target = Path(QStringLiteral("made by child; rm -rf x"));
    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/touch"), {target}), 0);
    EXPECT_TRUE(QFile::exists(target)); // the whole argument is one file name

    const QString quoted = Path(QStringLiteral("two words"));
    // Here program and argument come in one string, and the quotes keep the two words together as
    // one argument.
    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/touch \"") + quoted + QLatin1Char('"')), 0);
    EXPECT_TRUE(QFile::exists(quoted));

    // The caller learns how the program ended.
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    // The shell kills itself, so there is no exit code to pass on. The result -1 is shared with
    // programs that could not be started, so it does not say which of the two happened.
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}),
              -1);
    EXPECT_EQ(RunAndWait(QStringLiteral("/no/such/program --flag")), -1); // returns at once
    EXPECT_EQ(RunAndWait(QString()), -1);
}

} // namespace test_fileutil
