#include "foundation/settings.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/textutil.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <SimpleIni.h>

namespace Module_Common {
namespace {

QString IniPath(const QString& iniFile) { return iniFile.isEmpty() ? Module_Main::ProgramIni() : iniFile; }

QString StripTrailingBlanks(QString s)
{
    while (!s.isEmpty() && (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t'))))
        s.chop(1);
    return s;
}

// What the reader's buffer holds of a value: its first characters, whole (never half an emoji).
QString CutToBuffer(const QString& s, int bufferSize)
{
    if (bufferSize <= 1)
        return QString();
    return s.left(WholeCharactersWithin(s, bufferSize - 1));
}

// One pair of matching quotes around the whole value goes, as the profile reader drops them.
QString Unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Files are UTF-8; a file written in a single-byte code page is read byte for byte (Latin-1)
// and written back the same way, so no byte of it changes.
QString Decode(const QByteArray& bytes, bool* singleByte)
{
    // Stateless: a file that ends inside a UTF-8 sequence is no UTF-8 file, so its last bytes
    // are read (and written back) as they are instead of being held back as a pending sequence.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    *singleByte = utf8.hasError();
    if (*singleByte)
        text = QString::fromLatin1(bytes);
    return text;
}

// The text with every character beyond one byte (U+0100 on) as "?".
QString InCodePage(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4())
        out += c < 256 ? QChar(char16_t(c)) : QLatin1Char('?');
    return out;
}

// Text up to the first U+0000: the profile functions pass names and values as C strings, so
// nothing after a NUL is part of them.
QString UpToNul(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

// The blanks the profile parser skips around names and between the parts of a line: spaces
// and tabs only (a no-break space or a form feed is part of the text to it).
QString IniTrimmed(const QString& s)
{
    qsizetype start = 0, end = s.size();
    while (start < end && (s[start] == QLatin1Char(' ') || s[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (s[end - 1] == QLatin1Char(' ') || s[end - 1] == QLatin1Char('\t')))
        --end;
    return s.mid(start, end - start);
}

// One line of a file and the break that ends it ("\r\n", "\r", "\n", or none at the end).
struct Line {
    QString text;
    QString eol;
};

// CR LF, a lone CR and a lone LF all end a line, for the reader and the writer alike.
QList<Line> SplitLines(const QString& text)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        const qsizetype width =
            c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, width)});
        i += width - 1;
        start = i + 1;
    }
    if (start < n)
        lines.append({text.mid(start), QString()});
    return lines;
}

// The bytes the profile parser is given: one "\n" per line break, each line cut at a NUL
// (a NUL would end the parser's text and hide every later key), and a line that opens a
// section without closing it left out (the parser would read on into the next line's header).
// The writer sees the same lines: such a line is neither a section nor a key to it.
QByteArray ParserInput(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 1);
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start <= n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        QByteArray line = bytes.mid(start, end - start);
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        qsizetype first = 0;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
            ++first;
        if (!(first < line.size() && line[first] == '[' && !line.contains(']')))
            out += line;
        out += '\n';
        if (end >= n)
            break;
        start = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

bool IsBlankLine(const QString& line) { return IniTrimmed(line).isEmpty(); }

bool IsComment(const QString& line)
{
    const QString t = IniTrimmed(line);
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// "[name]" (blanks allowed around) gives the section name.
bool SectionOf(const QString& line, QString* name)
{
    const QString t = IniTrimmed(UpToNul(line));
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = IniTrimmed(t.mid(1, close - 1));
    return true;
}

// "key=value" gives the key name (comments and lines without "=" give none).
bool KeyOf(const QString& rawLine, QString* key)
{
    const QString t = IniTrimmed(UpToNul(rawLine));
    if (t.startsWith(QLatin1Char('[')))
        return false; // a section line, or an unclosed one that the reader leaves out
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = IniTrimmed(t.left(eq));
    return true;
}

} // namespace

QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize)
{
    const QString fallback = CutToBuffer(StripTrailingBlanks(defaultValue), bufferSize);
    QFile f(file);
    if (section.isEmpty() || key.isEmpty() || !f.open(QIODevice::ReadOnly))
        return fallback;
    const QByteArray raw = f.readAll();
    // The file is UTF-8 or single-byte as a whole, for the reader as for the writer.
    bool singleByte = false;
    (void)Decode(raw, &singleByte);
    const QByteArray bytes = ParserInput(raw);
    CSimpleIniA ini; // compares section and key names without case
    ini.SetUnicode(true);
    ini.SetMultiKey(true); // a key written twice: the first one counts
    if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        return fallback;
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const char* value = ini.GetValue(s.constData(), k.constData(), nullptr);
    if (!value)
        return fallback;
    const QString text = singleByte ? QString::fromLatin1(value) : QString::fromUtf8(value);
    return CutToBuffer(Unquoted(text.trimmed()), bufferSize);
}

bool WriteProfileString(const QString& file, const QString& rawSection, const QString& rawKey,
                        const QString& rawValue)
{
    // Names and the value end at a NUL, as the platform's C strings did.
    const QString section = UpToNul(rawSection);
    const QString key = UpToNul(rawKey);
    if (section.isEmpty() || key.isEmpty())
        return false;
    // A line break in a value would start a new line of the file (and could add keys):
    // the value stays on its one line.
    QString value = UpToNul(rawValue);
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes;
    {
        QFile in(file);
        if (in.exists()) {
            if (!in.open(QIODevice::ReadOnly))
                return false;
            bytes = in.readAll();
        }
    }
    bool singleByte = false;
    const QString text = Decode(bytes, &singleByte);
    // A file in a single-byte code page stays one (turning it into UTF-8 would rewrite the
    // bytes of every other key): a character its code page lacks is written as "?", as the
    // profile writer of such a file does.
    if (singleByte)
        value = InCodePage(value);
    // Each line keeps its own break; new lines take the file's (CR LF for a new file).
    QString eol = QStringLiteral("\r\n");
    if (!text.contains(QLatin1String("\r\n"))) {
        if (text.contains(QLatin1Char('\n')))
            eol = QStringLiteral("\n");
        else if (text.contains(QLatin1Char('\r')))
            eol = QStringLiteral("\r");
    }
    QList<Line> lines = SplitLines(text);

    // Every block headed by the section's name counts (the reader merges them): the first
    // line of the key is replaced, keeping the key's spelling; a new key goes after the last
    // entry of the first block; a new section goes at the end of the file.
    qsizetype firstBlockEnd = -1; // where a new key goes: after the first block's last entry
    bool inSection = false;
    bool inFirstBlock = false;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (SectionOf(lines[i].text, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            inFirstBlock = inSection && firstBlockEnd < 0;
            if (inFirstBlock)
                firstBlockEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QString k;
        if (KeyOf(lines[i].text, &k) && k.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i].text = k + QLatin1Char('=') + value;
            replaced = true;
            break;
        }
        if (inFirstBlock && !IsBlankLine(lines[i].text) && !IsComment(lines[i].text) &&
            !IniTrimmed(lines[i].text).startsWith(QLatin1Char('[')))
            firstBlockEnd = i + 1;
    }
    if (!replaced) {
        const Line newLine{key + QLatin1Char('=') + value, eol};
        if (firstBlockEnd >= 0) {
            lines.insert(firstBlockEnd, newLine);
        } else {
            lines.append({QLatin1Char('[') + section + QLatin1Char(']'), eol});
            lines.append(newLine);
        }
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QString content;
    for (Line& line : lines) {
        if (line.eol.isEmpty()) // the last line gets its break
            line.eol = eol;
        content += line.text;
        content += line.eol;
    }
    // A file read byte for byte is written back byte for byte, every other line's bytes as
    // they were; only the written line is new.
    out.write(singleByte ? content.toLatin1() : content.toUtf8());
    return out.commit();
}

bool WriteProfileStrings(const QString& file, const QList<ProfileEntry>& entries, QString* failedKey)
{
    if (entries.isEmpty())
        return true;
    const auto failed = [failedKey](const QString& key) {
        if (failedKey)
            *failedKey = key;
        return false;
    };
    QFile in(file);
    const bool existed = in.exists();
    QByteArray before;
    if (existed) {
        if (!in.open(QIODevice::ReadOnly))
            return failed(entries.first().key);
        before = in.readAll();
        in.close();
    }
    for (const ProfileEntry& entry : entries) {
        if (WriteProfileString(file, entry.section, entry.key, entry.value))
            continue;
        // The ones written before go back.
        if (!existed) {
            QFile::remove(file);
        } else {
            QSaveFile out(file);
            if (out.open(QIODevice::WriteOnly) && out.write(before) == before.size())
                out.commit();
        }
        return failed(entry.key);
    }
    return true;
}

QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& iniFile)
{
    return ReadProfileString(IniPath(iniFile), section, key, defaultValue, 2048);
}

void WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& iniFile)
{
    WriteProfileString(IniPath(iniFile), section, key, value);
}

} // namespace Module_Common

namespace Module_Main {
namespace {

QString Main(const QString& section, const QString& key, const QString& def, int buffer)
{
    return Module_Common::ReadProfileString(MainIni(), section, key, def, buffer);
}

} // namespace

void ReadDatabaseLogin(const QString& file)
{
    // Kept out of the program: the defaults are the old built-in ones.
    const Globals::WorkstationSettings defaults;
    const QString general = QStringLiteral("General");
    Globals::Workstation.DBUser =
        Module_Common::ReadProfileString(file, general, QStringLiteral("DBUser"), defaults.DBUser, 200).trimmed();
    Globals::Workstation.DBPassword =
        Module_Common::ReadProfileString(file, general, QStringLiteral("DBPassword"), defaults.DBPassword, 200).trimmed();
}

QString DefaultAdvertiseURL() { return QStringLiteral("http://www.example.com/"); }

bool ReadStartupKeys()
{
    // A value that is no flag fails naming its key and file, so whoever reads the failure
    // knows what to correct.
    const auto flag = [](const QString& key, bool& value) {
        bool ok = false;
        value = Module_Common::ToBoolean(
            Main(QStringLiteral("General"), key, QStringLiteral("0"), 200).trimmed(), &ok);
        if (!ok)
            Module_Common::SetError(Module_Common::ErrNo::TypeMismatch,
                                    QStringLiteral("Type mismatch: [General] ") + key +
                                        QStringLiteral(" of ") + MainIni() +
                                        QStringLiteral(" must be True, False or a number (it is empty or "
                                                       "holds another text). Correct it there and start the "
                                                       "program again."));
        return ok;
    };
    bool sqlServer = false;
    if (!flag(QStringLiteral("SQLServer"), sqlServer))
        return false;
    Globals::Workstation.SQLServer = sqlServer;
    bool gcm = false;
    if (!flag(QStringLiteral("GCM"), gcm))
        return false;
    Globals::Workstation.GCM = gcm;
    return true;
}

bool ReadClientSettings()
{
    using namespace Module_Common;
    const QString general = QStringLiteral("General");
    const QString refresh = QStringLiteral("Refresh");
    const QString upper = QStringLiteral("GENERAL");
    bool ok = true;
    // A missing key reads as the shared state's own default.
    const Globals::WorkstationSettings defaults;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    Globals::Workstation.CompanyName =
        Main(general, QStringLiteral("CompanyName"), defaults.CompanyName, 300).trimmed();

    QString url = Main(general, QStringLiteral("AdvertiseURL"), DefaultAdvertiseURL(), 300).trimmed();
    url.replace(QLatin1String("{AppPath$}"), ProgramFolder());
    Globals::Workstation.AdvertiseURL = url;

    const qint32 logQuery =
        ToLong(Main(general, QStringLiteral("LogQuery"), QString::number(defaults.LogQuery), 300), &ok);
    if (!ok)
        return false;
    Globals::Workstation.LogQuery = logQuery;

    // The two sounds are always the program's own files; the keys are read but not used.
    Main(general, QStringLiteral("AlertNewJobSound"), QString(), 300);
    Globals::Workstation.AlertNewJobSound = InProgramFolder(QStringLiteral("NewJob.wav"));
    Main(general, QStringLiteral("AlertTimeoutSound"), QString(), 300);
    Globals::Workstation.AlertTimeoutSound = InProgramFolder(QStringLiteral("Timeout.wav"));

    const qint16 onlyActive = ToInteger(
        Main(refresh, QStringLiteral("ShowOnlyActiveJob"), QString::number(defaults.ShowOnlyActiveJob), 300),
        &ok);
    if (!ok)
        return false;
    Globals::Workstation.ShowOnlyActiveJob = onlyActive == 1 ? 1 : -1;

    const qint16 allPending =
        ToInteger(Main(refresh, QStringLiteral("ShowAllPending"), flag(defaults.ShowAllPending), 300), &ok);
    if (!ok)
        return false;
    Globals::Workstation.ShowAllPending = allPending != 0;

    const qint16 allTimeout = ToInteger(Main(refresh, QStringLiteral("ShowAllIncompleteTimeout"),
                                             flag(defaults.ShowAllIncompleteTimeout), 300),
                                        &ok);
    if (!ok)
        return false;
    Globals::Workstation.ShowAllIncompleteTimeout = allTimeout != 0;

    const QString reportPath = InProgramFolder(QStringLiteral("Tessarund"));
    Main(upper, QStringLiteral("REPORT_PATH"), reportPath, 300);
    Globals::Workstation.ReportPath = reportPath;

    Globals::Workstation.DataSource =
        Main(upper, QStringLiteral("DATA_SOURCE"), defaults.DataSource, 200).trimmed();

    const bool escMode =
        ToBoolean(Main(upper, QStringLiteral("EscMode"),
                       defaults.EscMode ? QStringLiteral("True") : QStringLiteral("False"), 200)
                      .trimmed(),
                  &ok);
    if (!ok)
        return false;
    Globals::Workstation.EscMode = escMode;

    ReadDatabaseLogin(MainIni());
    // A value that is no number of seconds from 1 to 600 leaves the default.
    const int lockWait = Main(general, QStringLiteral("LockWaitSeconds"),
                              QString::number(defaults.LockWaitSeconds), 200)
                             .trimmed()
                             .toInt(&ok);
    Globals::Workstation.LockWaitSeconds = ok && lockWait >= 1 && lockWait <= 600 ? lockWait : defaults.LockWaitSeconds;

    // The call-center server's address (the server link reads it as it loads): a key that is
    // there but blank names no server, and the login could only say the server was not reached.
    const Globals::LinkSettings link;
    if (Main(general, QStringLiteral("CCServerIP"), link.CCServerIP, 200).trimmed().isEmpty()) {
        SetError(ErrNo::InvalidArgument,
                 QStringLiteral("[General] CCServerIP of ") + MainIni() +
                     QStringLiteral(" is blank: it must hold the address (IP address or name) of the "
                                    "call-center server. Correct it there and start the program again."));
        return false;
    }
    return true;
}

bool ReadLanguageSetting()
{
    bool ok = false;
    const qint32 value =
        Module_Common::ToLong(Module_Common::ReadIniValue(QStringLiteral("Advance"),
                                                          QStringLiteral("Language"), QStringLiteral("0")),
                              &ok);
    if (!ok)
        return false;
    if (value < -32768 || value > 32767) {
        Module_Common::SetError(Module_Common::ErrNo::Overflow, QStringLiteral("Overflow"));
        return false;
    }
    Globals::Workstation.Language = static_cast<qint16>(value);
    return true;
}

} // namespace Module_Main
