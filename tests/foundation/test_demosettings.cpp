// The demo's settings writer (scripts/make-demo-settings.py): it keeps what an operator set,
// changes only the keys it is told to, leaves every other byte of the file alone, and the
// client's own profile reader reads what it wrote.
#include "foundation/settings.h"
#include "python.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace test_demosettings {

using Module_Common::ReadProfileString;

// The exit code stays -1 when the tool did not start, ran too long or crashed, so such a run
// cannot pass for a success.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

class DemoSettings : public TestSupport::ProgramFolderFixture {
protected:
    QString Ini() const { return Path(QStringLiteral("VADazuze.ini")); }

    // Runs the script as a child process with the settings file as its first argument. Anything it
    // writes to the error stream fails the test, whatever the exit code.
    ToolRun Settings(const QStringList& args)
    {
        QProcess p;
        p.start(TestSupport::Python(),
                QStringList{QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-settings.py"), Ini()} + args);
        ToolRun r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            // kill only asks for the end; this second wait lets the process finish before its
            // QProcess object is destroyed.
            p.waitForFinished();
            return r;
        }
        // After a crash the exit code has no meaning, so it is replaced with -1.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.readAllStandardError(), QByteArray());
        return r;
    }
    // Returns the raw bytes, because decoding could hide a changed line break or code page byte. A
    // file that cannot be opened gives the same empty result as an empty one.
    QByteArray Bytes() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The value as the client reads it: names in another case than the file's.
    QString Read(const QString& section, const QString& key) const
    {
        // The default "<missing>" tells an absent key from one with an empty value.
        return ReadProfileString(Ini(), section.toUpper(), key.toLower(), QStringLiteral("<missing>"), 300);
    }
};

// Arguments come in groups of four: option, section, key, value. With -k the value is written only
// if the key is absent; with -s it replaces a different value.
TEST_F(DemoSettings, KeepsWhatIsThereSetsWhatDiffersAndLeavesTheRestByteForByte)
{
    // In the third case LoadRoomAssignment goes after A=1 and before the blank line, ending in CR
    // LF like its neighbours, and C is added to [Refresh] although [general] has a C. In the
    // fourth, the quoted "2000" equals 2000 and its line stays, while both URL lines change and
    // the commented one does not.
    const struct {
        const char* name;
        QByteArray before; // nullptr: no file
        QStringList args;
        QByteArray after;
    } cases[] = {
        {"no file yet",
         QByteArray(),
         {"-k", "General", "LoadNewJob", "1", "-s", "General", "CCServerPort", "2000", "-k", "Advance",
          "Language", "0"},
         "[General]\nLoadNewJob=1\nCCServerPort=2000\n\n[Advance]\nLanguage=0\n"},
        {"the operator's values stay, in any case of the names",
         "; mine\r\n[GENERAL]\r\n  loadnewjob = 0 \r\n[refresh]\r\nShowAllPending=0\r\n",
         {"-k", "General", "LoadNewJob", "1", "-k", "Refresh", "SHOWALLPENDING", "1"},
         "; mine\r\n[GENERAL]\r\n  loadnewjob = 0 \r\n[refresh]\r\nShowAllPending=0\r\n"},
        {"a missing key goes at the end of its section's first appearance, in the file's line breaks",
         "[General]\r\nA=1\r\n\r\n[Refresh]\r\nB=2\r\n[general]\r\nC=3",
         {"-k", "General", "LoadRoomAssignment", "1", "-k", "Refresh", "C", "4"},
         "[General]\r\nA=1\r\nLoadRoomAssignment=1\r\n\r\n[Refresh]\r\nB=2\r\nC=4\r\n[general]\r\nC=3"},
        {"a value that differs is changed in every copy; an equal one (quoted too) stays",
         "[General]\nCCServerPort=\"2000\"\nURL = http://old\n# "
         "URL=http://comment\n[GENERAL]\nurl=http://older\n",
         {"-s", "General", "CCServerPort", "2000", "-s", "General", "URL", "http://127.0.0.1:8081"},
         "[General]\nCCServerPort=\"2000\"\nURL=http://127.0.0.1:8081\n# URL=http://comment\n[GENERAL]\n"
         "url=http://127.0.0.1:8081\n"},
        {"a header left open, a comment and a line without '=' are no keys",
         "[General\nX=1\n[General]\n;Y=1\nY\n",
         {"-k", "General", "X", "2", "-k", "General", "Y", "3"},
         "[General\nX=1\n[General]\n;Y=1\nY\nX=2\nY=3\n"},
        {"a file in a single-byte code page keeps its bytes",
         "[General]\nCompanyName=H\xf4tel\n",
         {"-k", "General", "CompanyName", "Demo Hotel", "-s", "General", "FTPPort", "2121"},
         "[General]\nCompanyName=H\xf4tel\nFTPPort=2121\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before must go, above all for cases
        // that start without one.
        QFile::remove(Ini());
        // Tests for null, not for empty: a default QByteArray means that no file is written.
        if (!c.before.isNull())
            TestSupport::WriteFile(Ini(), c.before);
        ASSERT_EQ(Settings(c.args).exitCode, 0);
        EXPECT_EQ(Bytes(), c.after);
        // What the client reads now: a set key has its value, a kept one what the file held.
        for (qsizetype i = 0; i + 3 < c.args.size(); i += 4) {
            const QString value = Read(c.args[i + 1], c.args[i + 2]);
            if (c.args[i] == QLatin1String("-s"))
                EXPECT_EQ(value, c.args[i + 3]) << c.args[i + 2].toStdString();
            else
                EXPECT_NE(value, QStringLiteral("<missing>")) << c.args[i + 2].toStdString();
        }
    }
    // Reads the file left by the last case, so that case has to stay last. Its single byte F4
    // comes back as the letter ô, written here as its UTF-8 bytes C3 B4.
    EXPECT_EQ(Read(QStringLiteral("General"), QStringLiteral("CompanyName")),
              QString::fromUtf8("H\xc3\xb4tel"));
}

// Both readers drop the spaces around the value and its quotes and ignore the case of names. For a
// missing key the tool prints nothing and exits with 1, so a calling script can tell it from a
// value.
TEST_F(DemoSettings, ReadsAValueAsTheClientDoes)
{
    TestSupport::WriteFile(Ini(), "[GENERAL]\r\nFtpPassword = \"s3cret\" \r\n");
    const ToolRun found =
        Settings({QStringLiteral("-g"), QStringLiteral("General"), QStringLiteral("FTPPassword")});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, QStringLiteral("s3cret\n"));
    EXPECT_EQ(Read(QStringLiteral("General"), QStringLiteral("FTPPassword")), QStringLiteral("s3cret"));
    const ToolRun missing =
        Settings({QStringLiteral("-g"), QStringLiteral("General"), QStringLiteral("FTPUser")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

} // namespace test_demosettings
