/*
 * Checks how the INI settings are read, converted and written back. The Module_Main readers fill
 * the global Globals::Workstation and report failure by returning false and setting the current
 * error; ReadProfileString and WriteProfileString below them work on a given file, down to its
 * exact bytes, encoding and line ends. Most tests write a small file, call a reader or writer,
 * then compare the globals, the value read or the raw file. The last test checks which server
 * addresses are accepted.
 */
#include "foundation/errors.h"
#include "foundation/frmsettingsmodel.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "testsupport.h"

#include <QFile>

using namespace Module_Common;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace test_settings {

// Globals::Workstation outlives a test, so a value left by one test could pass for a result in the
// next. SetUp therefore overwrites the fields checked here with values that differ from the
// expected defaults.
class Settings : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Module_Main::SetExeName(QStringLiteral("Olvarin"));
        // start from values no reader gives, so every step shows
        Globals::Workstation.SQLServer = true;
        Globals::Workstation.GCM = true;
        Globals::Workstation.CompanyName = QStringLiteral("x");
        Globals::Workstation.LogQuery = 99;
        Globals::Workstation.ShowOnlyActiveJob = 7;
        Globals::Workstation.ShowAllPending = false;
        Globals::Workstation.ShowAllIncompleteTimeout = true;
        Globals::Workstation.DataSource = QStringLiteral("x");
        Globals::Workstation.EscMode = false;
    }
    // Writes the text as the main INI file. It shares its name with the Module_Main function that
    // gives the path, so that one has to be called with its qualifier.
    void MainIni(const char* text) { WriteFile(Module_Main::MainIni(), QByteArray(text)); }
};

// A missing file is no error: both readers return true, leave no error set and replace every value
// SetUp planted.
TEST_F(Settings, NoFileGivesEveryDefault)
{
    ASSERT_TRUE(Module_Main::ReadStartupKeys());
    ASSERT_TRUE(Module_Main::ReadClientSettings());
    EXPECT_FALSE(Globals::Workstation.SQLServer);
    EXPECT_FALSE(Globals::Workstation.GCM);
    EXPECT_EQ(Globals::Workstation.CompanyName, QStringLiteral("Unknown"));
    EXPECT_EQ(Globals::Workstation.AdvertiseURL, Module_Main::DefaultAdvertiseURL());
    EXPECT_EQ(Globals::Workstation.LogQuery, 1);
    // The default sounds are full paths in the program folder, not bare file names.
    EXPECT_EQ(Globals::Workstation.AlertNewJobSound, Path(QStringLiteral("NewJob.wav")));
    EXPECT_EQ(Globals::Workstation.AlertTimeoutSound, Path(QStringLiteral("Timeout.wav")));
    EXPECT_EQ(Globals::Workstation.ShowOnlyActiveJob, 1);
    EXPECT_TRUE(Globals::Workstation.ShowAllPending);
    EXPECT_FALSE(Globals::Workstation.ShowAllIncompleteTimeout);
    EXPECT_EQ(Globals::Workstation.DataSource, QStringLiteral("VuviVedari.mdb"));
    EXPECT_TRUE(Globals::Workstation.EscMode);
    EXPECT_FALSE(HasError());
}

TEST_F(Settings, ValuesOfTheFile)
{
    // The values carry the variations the readers must accept: blanks around a value, -1 and True
    // both for true, {AppPath$} for the program folder. The second [GENERAL] block counts as the
    // same section as [General], so keys standing only there are still found.
    MainIni("[General]\r\nSQLServer= -1 \r\ngcm=True\r\nCompanyName=  Grand Hotel  \r\n"
            "AdvertiseURL={AppPath$}/ads/index.html\r\nLogQuery=0\r\n"
            "AlertNewJobSound=/somewhere/else.wav\r\n"
            "[Refresh]\r\nShowOnlyActiveJob=1\r\nShowAllPending=0\r\nShowAllIncompleteTimeout=2\r\n"
            "[GENERAL]\r\nDATA_SOURCE= hotel.db \r\nEscMode=False\r\n");
    ASSERT_TRUE(Module_Main::ReadStartupKeys());
    ASSERT_TRUE(Module_Main::ReadClientSettings());
    EXPECT_TRUE(Globals::Workstation.SQLServer);
    EXPECT_TRUE(Globals::Workstation.GCM);
    EXPECT_EQ(Globals::Workstation.CompanyName, QStringLiteral("Grand Hotel"));
    EXPECT_EQ(Globals::Workstation.AdvertiseURL,
              Module_Main::ProgramFolder() + QStringLiteral("/ads/index.html"));
    EXPECT_EQ(Globals::Workstation.LogQuery, 0);
    // The file names another sound, yet the program folder's NewJob.wav is expected: this key is
    // not taken from the file.
    EXPECT_EQ(Globals::Workstation.AlertNewJobSound, Path(QStringLiteral("NewJob.wav")));
    EXPECT_FALSE(Globals::Workstation.ShowAllPending);
    // The file says 2, so any non-zero number counts as true here, not only 1.
    EXPECT_TRUE(Globals::Workstation.ShowAllIncompleteTimeout);
    EXPECT_EQ(Globals::Workstation.DataSource, QStringLiteral("hotel.db"));
    EXPECT_FALSE(Globals::Workstation.EscMode);
}

TEST_F(Settings, ShowOnlyActiveJobIsOneOrMinusOne)
{
    // Whatever does not come to 1 ends as -1: "1.4" still gives 1, while 0, 2, text and an empty
    // value give -1.
    const std::pair<const char*, qint16> cases[] = {{"1", 1},  {"1.4", 1},  {"0", -1},
                                                    {"2", -1}, {"abc", -1}, {"", -1}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        // constData() points into a temporary that lives until the end of this statement, which is
        // long enough because MainIni copies the text.
        MainIni((QByteArray("[Refresh]\nShowOnlyActiveJob=") + value + "\nShowAllPending=abc\n").constData());
        ASSERT_TRUE(Module_Main::ReadClientSettings());
        EXPECT_EQ(Globals::Workstation.ShowOnlyActiveJob, expected);
        EXPECT_FALSE(Globals::Workstation.ShowAllPending); // not a number reads as 0
    }
}

// A value that cannot be converted makes the reader return false with the error number set. A key
// that is present but empty is such a failure for EscMode, whereas a missing key takes its
// default.
TEST_F(Settings, ConversionFailuresStopTheReading)
{
    struct FailCase {
        const char* file;
        qint32 error;
    };
    // 40000 is above 32767, the highest signed 16-bit number, and 99999999999 is beyond 32 bits,
    // so both overflow. An empty or unknown word for a Boolean is a type mismatch.
    const FailCase cases[] = {
        {"[GENERAL]\nEscMode=\n", ErrNo::TypeMismatch},
        {"[GENERAL]\nEscMode=maybe\n", ErrNo::TypeMismatch},
        {"[Refresh]\nShowAllPending=40000\n", ErrNo::Overflow},
        {"[General]\nLogQuery=99999999999\n", ErrNo::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The error is shared state; without clearing it, a case that set none would show the
        // number of the case before.
        ClearError();
        MainIni(c.file);
        EXPECT_FALSE(Module_Main::ReadClientSettings());
        EXPECT_EQ(CurrentError().number, c.error);
    }
    ClearError();
    // the start-up keys: present but empty fails, 0 / missing is Jet
    MainIni("[General]\nSQLServer=\n");
    EXPECT_FALSE(Module_Main::ReadStartupKeys());
    EXPECT_EQ(CurrentError().number, ErrNo::TypeMismatch);
    ClearError();
    MainIni("[General]\nSQLServer=0\n");
    EXPECT_TRUE(Module_Main::ReadStartupKeys());
    EXPECT_FALSE(Globals::Workstation.SQLServer);
}

TEST_F(Settings, ProfileReaderRules)
{
    const QString file = Path(QStringLiteral("t.ini"));
    // The 400 letters of Long are more than the buffers tried below, so the cut shows.
    WriteFile(file, "; comment\n[Sec]\nEmpty=\nQuoted=\"  a b \"\nSingle='x'\nMixed=\"x'\n"
                    "Spaced =   v  \nDup=first\nDup=second\nLong=" +
                        QByteArray(400, 'z') + "\n");
    // One call and its result. buffer works like the size given to the Windows profile functions:
    // one place goes to the terminator, so 300 returns at most 299 characters and 4 turns "abcdef"
    // into "abc".
    struct ReadCase {
        const char* section;
        const char* key;
        const char* def;
        int buffer;
        QString expected;
    };
    // An empty value that is present wins over the default, and a default loses its trailing
    // blanks. One matching pair of quotes is removed and the blanks inside are kept; an unmatched
    // pair stays. Of two equal keys the first counts. The emoji takes two UTF-16 units, and after
    // "ab" only one of the three usable places is left.
    const ReadCase cases[] = {
        {"Sec", "Empty", "D", 50, QString()},
        {"SEC", "empty", "D", 50, QString()},
        {"Sec", "Missing", "D  ", 50, QStringLiteral("D")},
        {"Other", "Empty", "D", 50, QStringLiteral("D")},
        {"Sec", "Quoted", "", 50, QStringLiteral("  a b ")},
        {"Sec", "Single", "", 50, QStringLiteral("x")},
        {"Sec", "Mixed", "", 50, QStringLiteral("\"x'")},
        {"Sec", "spaced", "", 50, QStringLiteral("v")},
        {"Sec", "Dup", "", 50, QStringLiteral("first")},
        {"Sec", "Long", "", 300, QString(299, QLatin1Char('z'))},
        {"Sec", "Long", "", 200, QString(199, QLatin1Char('z'))},
        {"Sec", "Missing", "abcdef", 4, QStringLiteral("abc")},
        // The buffer holds whole characters: an emoji that does not fit whole is left out.
        {"Sec", "Missing", "ab\xF0\x9F\x98\x80", 4, QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadProfileString(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                    QString::fromUtf8(c.def), c.buffer),
                  c.expected);
    }
    // A file that does not exist gives the default, like a missing key.
    EXPECT_EQ(ReadProfileString(Path(QStringLiteral("none.ini")), QStringLiteral("S"), QStringLiteral("K"),
                                QStringLiteral("def"), 10),
              QStringLiteral("def"));
}

TEST_F(Settings, ReadIniValueUsesTheProgramIni)
{
    EXPECT_EQ(ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("0")),
              QStringLiteral("0"));
    WriteFile(Module_Main::ProgramIni(), "[Advance]\nLanguage=\n");
    // An empty file name means the program's own INI, and the key's empty value is returned in
    // place of the default "0".
    EXPECT_EQ(
        ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("0"), QString()),
        QString());
    // Without a file name the writer goes to the same program INI, so the reader sees the new
    // value at once.
    WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("10000"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("0")),
              QStringLiteral("10000"));
    ASSERT_TRUE(Module_Main::ReadLanguageSetting());
    EXPECT_EQ(Globals::Workstation.Language, 10000);

    WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("chinese"));
    // Text that is no number counts as 0 and the reading succeeds; only a number out of range, as
    // 40000 below, makes it fail.
    ASSERT_TRUE(Module_Main::ReadLanguageSetting());
    EXPECT_EQ(Globals::Workstation.Language, 0);
    WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("40000"));
    EXPECT_FALSE(Module_Main::ReadLanguageSetting());
    EXPECT_EQ(CurrentError().number, ErrNo::Overflow);
    ClearError();
    // SetUp does not plant a value for Language, so the test puts it back itself.
    Globals::Workstation.Language = 0;

    // an explicit file
    const QString other = Path(QStringLiteral("other.ini"));
    WriteIniValue(QStringLiteral("Refresh"), QStringLiteral("StartDate"), QStringLiteral("01/02/2024"),
                  other);
    // The names are looked up in lower case on purpose: section and key match without regard to
    // case in a file given by name too.
    EXPECT_EQ(ReadIniValue(QStringLiteral("refresh"), QStringLiteral("startdate"), QString(), other),
              QStringLiteral("01/02/2024"));
}

TEST_F(Settings, WriteKeepsTheRestOfTheFile)
{
    const QString file = Path(QStringLiteral("w.ini"));
    // The file mixes what a rewrite could lose: comments, a line without "=", blank lines, spaces
    // around "=" and the same section twice.
    WriteFile(file, "; top comment\r\n[General]\r\nSQLServer=1\r\n; about gcm\r\nGCM = 0\r\nNoEquals\r\n\r\n"
                    "[GENERAL]\r\nEscMode=True\r\n\r\n[Refresh]\r\nx=1\r\n; trailing comment\r\n");
    // The key is found despite its case and replaced in place: "GCM = 0" becomes "GCM=1", keeping
    // the file's spelling of the name but not the spaces.
    ASSERT_TRUE(
        WriteProfileString(file, QStringLiteral("general"), QStringLiteral("gcm"), QStringLiteral("1")));
    // EscMode stands only in the second block of that name, so the writer must look past the first
    // or it would add a duplicate.
    ASSERT_TRUE(WriteProfileString(file, QStringLiteral("GENERAL"), QStringLiteral("escmode"),
                                   QStringLiteral("False")));
    // A new key goes into the first matching block, after its last line with text: behind
    // "NoEquals" and before the blank line.
    ASSERT_TRUE(WriteProfileString(file, QStringLiteral("General"), QStringLiteral("CompanyName"),
                                   QStringLiteral("Grand")));
    // A section not in the file yet is added at the very end, here after the trailing comment.
    ASSERT_TRUE(
        WriteProfileString(file, QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("0")));
    EXPECT_EQ(
        ReadFile(file),
        QStringLiteral("; top comment\r\n[General]\r\nSQLServer=1\r\n; about gcm\r\nGCM=1\r\nNoEquals\r\n"
                       "CompanyName=Grand\r\n\r\n"
                       "[GENERAL]\r\nEscMode=False\r\n\r\n[Refresh]\r\nx=1\r\n; trailing comment\r\n"
                       "[Advance]\r\nLanguage=0\r\n"));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("general"), QStringLiteral("ESCMODE"), QString(), 200),
              QStringLiteral("False"));
}

TEST_F(Settings, SingleByteFilesKeepTheirBytes)
{
    const QString file = Path(QStringLiteral("latin.ini"));
    // The byte F4 followed by "t" is not valid UTF-8, so the file must be taken as single-byte
    // text, where F4 is "ô".
    WriteFile(file, "[General]\r\nCompanyName=H\xf4tel Grand\r\n");
    EXPECT_EQ(
        ReadProfileString(file, QStringLiteral("General"), QStringLiteral("CompanyName"), QString(), 300),
        QString::fromUtf8("H\xc3\xb4tel Grand"));
    ASSERT_TRUE(
        WriteProfileString(file, QStringLiteral("General"), QStringLiteral("GCM"), QStringLiteral("1")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are compared because decoded text would not show whether "ô" had been
    // rewritten as two UTF-8 bytes.
    EXPECT_EQ(f.readAll(), QByteArray("[General]\r\nCompanyName=H\xf4tel Grand\r\nGCM=1\r\n"));
    f.close();
    // A value no single byte can carry keeps the file single-byte: what its code page lacks is
    // written as "?", and no other line's bytes change.
    const QString chinese = QString::fromUtf8("\xe5\x8d\x8e\xe5\xba\x9c\xe9\x85\x92\xe5\xba\x97");
    // Four characters of three UTF-8 bytes each; the result has four question marks, one per
    // character and not per byte.
    ASSERT_TRUE(WriteProfileString(file, QStringLiteral("General"), QStringLiteral("Banner"), chinese));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("General"), QStringLiteral("Banner"), QString(), 300),
              QStringLiteral("????"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[General]\r\nCompanyName=H\xf4tel Grand\r\nGCM=1\r\nBanner=????\r\n"));
    f.close();
    EXPECT_EQ(
        ReadProfileString(file, QStringLiteral("General"), QStringLiteral("CompanyName"), QString(), 300),
        QString::fromUtf8("H\xc3\xb4tel Grand"));

    // A single-byte file is single-byte throughout: bytes that happen to spell UTF-8 in one
    // value read as the code page's characters, before and after such a change alike.
    const QString mixed = Path(QStringLiteral("mixed.ini"));
    WriteFile(mixed, "[General]\r\nCompanyName=H\xf4tel\r\nX=\xc3\xa9\r\n");
    // Read one byte at a time, C3 A9 is two characters; as UTF-8 it would be a single "é".
    const QString asLatin1 = QString::fromLatin1("\xc3\xa9");
    EXPECT_EQ(ReadProfileString(mixed, QStringLiteral("General"), QStringLiteral("X"), QString(), 300), asLatin1);
    ASSERT_TRUE(WriteProfileString(mixed, QStringLiteral("General"), QStringLiteral("Banner"), chinese));
    EXPECT_EQ(ReadProfileString(mixed, QStringLiteral("General"), QStringLiteral("X"), QString(), 300), asLatin1);
}

TEST_F(Settings, WriteCreatesTheFileAndKeepsValuesOnOneLine)
{
    const QString file = Path(QStringLiteral("new.ini"));
    // Written as it stands, this value would add a section line and an SQLServer key to the file.
    // Each CR LF becomes one blank, so it stays on the URL line and the later read of SQLServer
    // still gets its default.
    ASSERT_TRUE(WriteProfileString(file, QStringLiteral("General"), QStringLiteral("URL"),
                                   QStringLiteral("http://x\r\n[General]\r\nSQLServer=1")));
    EXPECT_EQ(ReadFile(file), QStringLiteral("[General]\r\nURL=http://x [General] SQLServer=1\r\n"));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("General"), QStringLiteral("SQLServer"),
                                QStringLiteral("0"), 200),
              QStringLiteral("0"));
    // a file that cannot be written is left alone
    EXPECT_FALSE(WriteProfileString(Path(QStringLiteral("no/such/folder/x.ini")), QStringLiteral("S"),
                                    QStringLiteral("K"), QStringLiteral("V")));
}

// The file's bytes without decoding or changes to line ends. A file that cannot be opened gives an
// empty array, which then fails the comparison.
QByteArray RawBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A NUL in a value, in a file or in what is written, hides no later key.
TEST_F(Settings, NulHidesNoLaterKey)
{
    const QString file = Path(QStringLiteral("nul.ini"));
    // The length is given because a QByteArray made from the pointer alone would end at the NUL
    // inside K1.
    WriteFile(file, QByteArray("[S]\r\nK1=a\0b\r\nK2=2\r\n[T]\r\nX=1\r\n", 30));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("S"), QStringLiteral("K1"), QString(), 200),
              QStringLiteral("a"));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("S"), QStringLiteral("K2"), QString(), 200),
              QStringLiteral("2"));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("T"), QStringLiteral("X"), QString(), 200),
              QStringLiteral("1"));

    const QString written = Path(QStringLiteral("nul2.ini"));
    WriteFile(written, "[S]\r\nK1=x\r\nK2=2\r\n");
    // The value is cut at its NUL before it is written, so the line becomes "K1=a" and K2 after it
    // remains.
    ASSERT_TRUE(WriteProfileString(written, QStringLiteral("S"), QStringLiteral("K1"),
                                   QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_EQ(RawBytes(written), QByteArray("[S]\r\nK1=a\r\nK2=2\r\n"));
    EXPECT_EQ(ReadProfileString(written, QStringLiteral("S"), QStringLiteral("K2"), QString(), 200),
              QStringLiteral("2"));
}

// A file that ends inside a UTF-8 sequence keeps its last bytes through a write.
TEST_F(Settings, IncompleteUtf8AtTheEndIsKept)
{
    const QString file = Path(QStringLiteral("cut.ini"));
    // E4 B8 are the first two bytes of a three-byte UTF-8 character whose last byte is missing.
    WriteFile(file, "[S]\r\nK=\xe4\xb8");
    ASSERT_TRUE(WriteProfileString(file, QStringLiteral("S"), QStringLiteral("K2"), QStringLiteral("1")));
    // The unfinished line gets a line break before the new key, and its two odd bytes are neither
    // dropped nor replaced.
    EXPECT_EQ(RawBytes(file), QByteArray("[S]\r\nK=\xe4\xb8\r\nK2=1\r\n"));
    EXPECT_EQ(ReadProfileString(file, QStringLiteral("S"), QStringLiteral("K2"), QString(), 200),
              QStringLiteral("1"));
    // a whole sequence at the end is UTF-8 as before
    const QString whole = Path(QStringLiteral("whole.ini"));
    WriteFile(whole, "[S]\r\nK=\xe4\xb8\xad");
    // Because this file counts as UTF-8, the character is stored as its three bytes and not as "?"
    // as in a single-byte file.
    ASSERT_TRUE(WriteProfileString(whole, QStringLiteral("S"), QStringLiteral("K2"),
                                   QString::fromUtf8("\xe6\x96\x87")));
    EXPECT_EQ(RawBytes(whole), QByteArray("[S]\r\nK=\xe4\xb8\xad\r\nK2=\xe6\x96\x87\r\n"));
}

// The reader and the writer see the same lines: a line that opens a section without closing
// it is neither a section nor a key, and CR LF, lone CR and lone LF all end a line.
TEST_F(Settings, ReaderAndWriterAgreeOnLines)
{
    // Each case has the same two keys, x in A and y in B, with other line ends or a broken section
    // line between them. A changed line keeps its own line end, or gains one if it had none. In
    // "mixed" the added z=4 ends with CR LF although the line before it ends with a lone CR.
    const struct {
        const char* name;
        const char* file;
        const char* written; // the file after writing B/y=3 and A/z=4
    } cases[] = {
        {"unclosed section", "[A]\r\nx=1\r\n[broken\r\n[B]\r\ny=2\r\n",
         "[A]\r\nx=1\r\nz=4\r\n[broken\r\n[B]\r\ny=3\r\n"},
        {"bare bracket", "[A]\r\nx=1\r\n[ \r\n[B]\r\ny=2\r\n", "[A]\r\nx=1\r\nz=4\r\n[ \r\n[B]\r\ny=3\r\n"},
        {"unclosed with equals", "[A]\r\nx=1\r\n[y=9\r\n[B]\r\ny=2\r\n",
         "[A]\r\nx=1\r\nz=4\r\n[y=9\r\n[B]\r\ny=3\r\n"},
        {"lone CR", "[A]\rx=1\r[B]\ry=2\r", "[A]\rx=1\rz=4\r[B]\ry=3\r"},
        {"lone CR, no break at the end", "[A]\rx=1\r[B]\ry=2", "[A]\rx=1\rz=4\r[B]\ry=3\r"},
        {"mixed", "[A]\r\nx=1\r[B]\ny=2\r\n", "[A]\r\nx=1\rz=4\r\n[B]\ny=3\r\n"},
        {"lone LF", "[A]\nx=1\n[B]\ny=2\n", "[A]\nx=1\nz=4\n[B]\ny=3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(QStringLiteral("lines.ini"));
        WriteFile(file, QByteArray(c.file));
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-"), 200),
                  QStringLiteral("1"));
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("-"), 200),
                  QStringLiteral("2"));
        // y belongs to B only. A reader that missed the [B] line, or took "[y=9" for a key, would
        // return something other than the default here.
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("-"), 200),
                  QStringLiteral("-"));
        // First a replacement in the later section, then an insertion in the earlier one; the
        // reads below confirm that moving the lines down left B intact.
        ASSERT_TRUE(WriteProfileString(file, QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("3")));
        ASSERT_TRUE(WriteProfileString(file, QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("4")));
        // Byte for byte, so a line end changed anywhere in the file is noticed.
        EXPECT_EQ(RawBytes(file), QByteArray(c.written));
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("-"), 200),
                  QStringLiteral("3"));
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("-"), 200),
                  QStringLiteral("4"));
        EXPECT_EQ(ReadProfileString(file, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-"), 200),
                  QStringLiteral("1"));
    }
}

} // namespace test_settings

// The addresses a station takes as its call-center server: an IPv4 address or a host name.
TEST(ServerAddress, AHostNameOrAnIpv4Address)
{
    // 63 characters is the longest label DNS allows; the case with one more "a" in front has 64
    // and must be refused.
    const QString label63(63, QLatin1Char('a'));
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("10.0.0.5"), true},
        {QStringLiteral(" 192.168.1.5 "), true},
        {QStringLiteral("255.255.255.255"), true},
        {QStringLiteral("localhost"), true},
        {QStringLiteral("CC01"), true},
        {QStringLiteral("cc-server.hotel.local"), true},
        {QStringLiteral("a"), true},
        {label63 + QStringLiteral(".hotel"), true},
        {QStringLiteral("a") + label63 + QStringLiteral(".hotel"), false},
        {QStringLiteral("..."), false},
        {QStringLiteral("-"), false},
        {QStringLiteral(":"), false},
        {QStringLiteral("10.0.0.5:4000"), false},
        {QStringLiteral("cc-server."), false},
        {QStringLiteral(".cc-server"), false},
        {QStringLiteral("cc--x-.hotel"), false},
        {QStringLiteral("10.0.0.256"), false},
        {QStringLiteral("10.0.0"), false},
        {QStringLiteral("1234.0.0.1"), false},
        {QStringLiteral("h\u00f4tel"), false},
        {QString(), false},
        // A line feed ends no label: not inside an address, and only as a blank around it.
        {QStringLiteral("abc\n.com"), false},
        {QStringLiteral("10.0.0.5\n.1"), false},
        {QStringLiteral("cc-server\n.hotel"), false},
        {QStringLiteral("cc-server.hotel\n"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsModel::ValidServerAddress(c.address), c.valid) << c.address.toStdString();
}
