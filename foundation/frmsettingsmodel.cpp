// The settings dialog's keys: defaults, reading and the texts written back.
#include "foundation/frmsettingsmodel.h"

#include "foundation/captions.h"
#include "foundation/globals.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"

#include <QHash>
#include <QRegularExpression>

namespace SettingsModel {
namespace {

// Moves ten settings between the [General] section of an ini file and the texts of the dialog's
// boxes. Read fills a Values, and Shown turns that into the boxes as they first appear.
// ChangedTexts runs SaveTexts over both those and the current boxes, and Save writes only the keys
// that differ. The Values from Read must therefore be kept unaltered until Save. Save does not
// call the port and address checks, so a caller that wants them runs them beforehand.
const QString General = QStringLiteral("General");
constexpr int BufferSize = 300;
// A default no file can hold: tells a missing key from one that holds the default.
const QString Absent = QStringLiteral("\x01absent\x01");

} // namespace

const QStringList& ReadOrder()
{
    static const QStringList keys = {
        QStringLiteral("URL"),
        QStringLiteral("LogQuery"),
        QStringLiteral("AlertNewJobSound"),
        QStringLiteral("AlertTimeoutSound"),
        QStringLiteral("CCServerIP"),
        QStringLiteral("MAC"),
        QStringLiteral("CCServerPort"),
        QStringLiteral("DATA_SOURCE"),
        QStringLiteral("FrontDesk"),
        QStringLiteral("MappedDrive"),
    };
    return keys;
}

// Differs from ReadOrder only in placing CCServerPort before MAC. SaveTexts spells out the same
// order by hand, so a key added here must be added there too.
const QStringList& WriteOrder()
{
    static const QStringList keys = {
        QStringLiteral("URL"),
        QStringLiteral("LogQuery"),
        QStringLiteral("AlertNewJobSound"),
        QStringLiteral("AlertTimeoutSound"),
        QStringLiteral("CCServerIP"),
        QStringLiteral("CCServerPort"),
        QStringLiteral("MAC"),
        QStringLiteral("DATA_SOURCE"),
        QStringLiteral("FrontDesk"),
        QStringLiteral("MappedDrive"),
    };
    return keys;
}

// The structs below are freshly made, not the live Globals::Workstation and Globals::Link, so the
// defaults do not move when the running program changes those. A key outside the table gives an
// empty string.
QString DefaultShown(const QString& key)
{
    // The values the shared state starts from, where it holds the key.
    static const Globals::WorkstationSettings workstation;
    static const Globals::LinkSettings link;
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("URL"), QString()},
        {QStringLiteral("LogQuery"), QString::number(workstation.LogQuery)},
        {QStringLiteral("AlertNewJobSound"), QString()},
        {QStringLiteral("AlertTimeoutSound"), QString()},
        {QStringLiteral("CCServerIP"), link.CCServerIP},
        {QStringLiteral("MAC"), QStringLiteral("1388")},
        {QStringLiteral("CCServerPort"), QStringLiteral("2288")},
        // the database file every reader of the key expects
        {QStringLiteral("DATA_SOURCE"), workstation.DataSource},
        {QStringLiteral("FrontDesk"), workstation.FrontDesk},
        {QStringLiteral("MappedDrive"), workstation.MappedDrive},
    };
    return defaults.value(key);
}

QString DefaultURL(const QString& serverAddress) { return QStringLiteral("http://") + serverAddress; }

QString EndpointSuffix() { return QStringLiteral("/DERUdavaz.php"); }

QString UrlForReaders(const QString& url)
{
    QString text = url;
    // A loop, because the endpoint may be there more than once: "x/DERUdavaz.php/derudavaz.php" is
    // cut to "x". The suffix is not empty, so each pass shortens the text and the loop ends.
    while (text.endsWith(EndpointSuffix(), Qt::CaseInsensitive))
        text.chop(EndpointSuffix().size());
    return text;
}

Values Read(const QString& iniFile)
{
    // Asking with Absent as the default separates a missing key from one whose text happens to
    // equal the dialog's default. Text that comes back empty counts as found and stays empty.
    // Found text is trimmed, a default is returned as it stands.
    auto read = [&](const QString& key, bool* missing = nullptr) {
        const QString value = Module_Common::ReadProfileString(iniFile, General, key, Absent, BufferSize);
        if (missing)
            *missing = value == Absent;
        return value == Absent ? DefaultShown(key) : value.trimmed();
    };
    Values v;
    bool urlMissing = false;
    v.URL = read(QStringLiteral("URL"), &urlMissing);
    const QString logQuery = Module_Common::ReadProfileString(
        iniFile, General, QStringLiteral("LogQuery"), DefaultShown(QStringLiteral("LogQuery")), BufferSize);
    bool ok = false;
    v.LogQuery = Module_Common::ToLong(logQuery, &ok);
    // A number such as 5 stays in LogQuery but is marked invalid, and Shown then leaves the box
    // clear.
    v.LogQueryValid = ok && (v.LogQuery == 0 || v.LogQuery == 1);
    v.AlertNewJobSound = read(QStringLiteral("AlertNewJobSound"));
    v.AlertTimeoutSound = read(QStringLiteral("AlertTimeoutSound"));
    v.CCServerIP = read(QStringLiteral("CCServerIP"));
    v.MAC = read(QStringLiteral("MAC"));
    v.CCServerPort = read(QStringLiteral("CCServerPort"));
    v.DATA_SOURCE = read(QStringLiteral("DATA_SOURCE"));
    v.FrontDesk = read(QStringLiteral("FrontDesk"));
    v.MappedDrive = read(QStringLiteral("MappedDrive"));
    v.urlMissing = urlMissing;
    // Has to follow the read of CCServerIP, since the URL is built from the address just read or
    // from its default.
    if (urlMissing)
        v.URL = DefaultURL(v.CCServerIP);
    return v;
}

QList<QPair<QString, QString>> SaveTexts(const BoxTexts& boxes, const Values& loaded)
{
    QString url = boxes.URL;
    // A URL the file did not have, left as shown, keeps following the server address.
    if (loaded.urlMissing && url == loaded.URL)
        url = DefaultURL(boxes.CCServerIP.trimmed());
    // Done after the choice above, so a typed URL and a rebuilt one are both stored without the
    // endpoint that their readers append.
    url = UrlForReaders(url);
    // The order is the same on every call, and ChangedTexts depends on that because it compares
    // two of these lists by position.
    return {
        {QStringLiteral("URL"), url},
        {QStringLiteral("LogQuery"), boxes.LogQuery ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("AlertNewJobSound"), boxes.AlertNewJobSound},
        {QStringLiteral("AlertTimeoutSound"), boxes.AlertTimeoutSound},
        // The address and port as the link dials them, without the blanks their boxes allow.
        {QStringLiteral("CCServerIP"), boxes.CCServerIP.trimmed()},
        {QStringLiteral("CCServerPort"), boxes.CCServerPort.trimmed()},
        {QStringLiteral("MAC"), boxes.MAC},
        {QStringLiteral("DATA_SOURCE"), boxes.DATA_SOURCE},
        {QStringLiteral("FrontDesk"), boxes.FrontDesk},
        {QStringLiteral("MappedDrive"), boxes.MappedDrive},
    };
}

BoxTexts Shown(const Values& loaded)
{
    // Each text field of Values must be copied: one left out would be empty in the "before" list
    // of ChangedTexts, and an untouched box with text in it would count as changed.
    BoxTexts boxes;
    boxes.URL = loaded.URL;
    boxes.LogQuery = loaded.LogQueryValid && loaded.LogQuery == 1;
    boxes.AlertNewJobSound = loaded.AlertNewJobSound;
    boxes.AlertTimeoutSound = loaded.AlertTimeoutSound;
    boxes.CCServerIP = loaded.CCServerIP;
    boxes.CCServerPort = loaded.CCServerPort;
    boxes.MAC = loaded.MAC;
    boxes.DATA_SOURCE = loaded.DATA_SOURCE;
    boxes.FrontDesk = loaded.FrontDesk;
    boxes.MappedDrive = loaded.MappedDrive;
    return boxes;
}

QList<QPair<QString, QString>> ChangedTexts(const BoxTexts& boxes, const Values& loaded)
{
    // What the dialog would write left as it opened: a key whose text matches it was not touched.
    const QList<QPair<QString, QString>> before = SaveTexts(Shown(loaded), loaded);
    QList<QPair<QString, QString>> out;
    const QList<QPair<QString, QString>> now = SaveTexts(boxes, loaded);
    // The URL needs its own rule: when it was missing and only CCServerIP is edited, SaveTexts
    // yields a new URL as well, and the comparison alone would write it to the file.
    for (qsizetype i = 0; i < now.size(); ++i) {
        // A missing URL left as shown stays missing: its readers follow the server address.
        if (now.at(i).first == QLatin1String("URL") && loaded.urlMissing && boxes.URL == loaded.URL)
            continue;
        // The comparison is between texts as they would be written, not as typed. A port of "2288"
        // retyped as " 2288 " is no change, and a LogQuery of 5 in the file stays 5 while its box
        // is left clear, because both sides give "0".
        if (now.at(i) != before.value(i))
            out << now.at(i);
    }
    return out;
}

bool ValidPort(const QString& text)
{
    const QString t = text.trimmed();
    // toInt alone would accept a sign, as in "+80", so anything but the digits 0 to 9 is refused
    // first.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    // Empty text passes the loop above and fails here, as does a run of digits too long for an
    // int; both leave ok false. 0 and 65536 convert but fall outside the range.
    const int port = t.toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

bool ValidServerAddress(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || address.size() > 253)
        return false;
    // A host name: labels of letters, digits and hyphens, joined by dots, none empty and none
    // beginning or ending with a hyphen. The whole label matches, to its last character (a "$"
    // would let a line feed end it).
    static const QRegularExpression label(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?")));
    // The split keeps empty parts, so "a..b" or a dot at either end yields an empty label, which
    // the pattern refuses. A colon fails the pattern too, which keeps a port out. The pattern's
    // length limit is 1 + 61 + 1 = 63 characters.
    const QStringList labels = address.split(QLatin1Char('.'));
    bool allDigits = true;
    for (const QString& part : labels) {
        if (!label.match(part).hasMatch())
            return false;
        for (const QChar c : part)
            allDigits = allDigits && c.isDigit();
    }
    if (!allDigits)
        return true;
    // Digits only: an IPv4 address, four numbers from 0 to 255.
    if (labels.size() != 4)
        return false;
    // Each part is known to be one or more digits by now, and the length test keeps toInt from
    // overflowing to 0, which would pass. Leading zeros are allowed: "007" counts as 7.
    for (const QString& part : labels)
        if (part.size() > 3 || part.toInt() > 255)
            return false;
    return true;
}

QString ServerAddressRefusedText()
{
    return Module_Main::CaptionText(
        835, QStringLiteral("The call-center server address must be an IP address (four numbers from 0 to 255 "
                          "with dots between them, such as 10.0.0.5) or a host name (letters, digits, dots "
                          "and hyphens, with no dot or hyphen at the beginning or end of a part), without a "
                          "port: the port has its own box."));
}

bool Save(const QString& iniFile, const BoxTexts& boxes, const Values& loaded, QString* failedKey)
{
    // The changes are gathered and handed over in one call, not key by key, so that they can be
    // written all or none. With nothing changed the call is still made, with an empty list.
    QList<Module_Common::ProfileEntry> entries;
    for (const auto& [key, value] : ChangedTexts(boxes, loaded))
        entries.append({General, key, value});
    return Module_Common::WriteProfileStrings(iniFile, entries, failedKey);
}

QString SaveFailedReason(const QString& iniFile, const QString& failedKey)
{
    // Both values go into one arg call, so a "%2" inside the file path is not taken for the second
    // marker. A caption used in place of this text needs both markers as well.
    return Module_Main::CaptionText(1761, QStringLiteral("The settings file %1 cannot be written (setting %2). The file "
                                                         "keeps its earlier settings, and this window keeps what you "
                                                         "typed: make the file writable (or ask the system "
                                                         "administrator) and press Save again."))
        .arg(iniFile, failedKey);
}

QStringList DriveLetters(const QStringList& drives)
{
    QStringList letters;
    for (const QString& drive : drives) {
        // An empty entry ends the list and is not skipped: "C:", "", "D:" gives only "C".
        if (letters.size() >= 11 || drive.isEmpty())
            break;
        letters << drive.left(1);
    }
    return letters;
}

} // namespace SettingsModel
