#pragma once
// What the settings dialog shows and writes: ten keys of [General] in VADazuze.ini, each
// with the dialog's own default for a missing key, and the text Save writes back for it.
// Plain functions over a file path, so the rules can be checked without a window.
//
// A key missing from the file is shown with the default of the place that reads it where the
// dialog's own default would mislead that reader: the URL (its reader appends the endpoint
// "/DERUdavaz.php" itself and otherwise follows CCServerIP) and DATA_SOURCE (its readers
// take it as the database file, not a folder).
#include <QList>
#include <QString>
#include <QStringList>

namespace SettingsModel {

// The key names, in the order the dialog reads them.
const QStringList& ReadOrder();
// The key names, in the order Save writes them.
const QStringList& WriteOrder();

// The dialog's default for a missing key (for the URL see DefaultURL).
QString DefaultShown(const QString& key);
// The URL shown when the key is missing: "http://" followed by the server address shown.
QString DefaultURL(const QString& serverAddress);
// The endpoint every reader of the URL appends itself.
QString EndpointSuffix();

// One key as the dialog found it.
struct Entry {
    QString key;
    QString shown; // the text the dialog shows (trimmed value or the default)
    bool missing = false;
};

// The values of the file, in the read order (300-character reads, trimmed).
struct Values {
    QString URL;
    qint32 LogQuery = 1; // 0 or 1 for the box; another number leaves the box clear
    bool LogQueryValid = true;
    QString AlertNewJobSound;
    QString AlertTimeoutSound;
    QString CCServerIP;
    QString MAC;
    QString CCServerPort;
    QString DATA_SOURCE;
    QString FrontDesk;
    QString MappedDrive;
    bool urlMissing = false;
};
Values Read(const QString& iniFile);

// The texts Save writes, key by key in the write order. serverBox is the server address box
// (a URL that was missing and is left as shown follows it, as its reader's default does).
struct BoxTexts {
    QString URL, AlertNewJobSound, AlertTimeoutSound, CCServerIP, CCServerPort, MAC, DATA_SOURCE, FrontDesk,
        MappedDrive;
    bool LogQuery = false;
};
QList<QPair<QString, QString>> SaveTexts(const BoxTexts& boxes, const Values& loaded);
// The boxes as the dialog shows the values it read (the query-log box ticked only for a 1).
BoxTexts Shown(const Values& loaded);
// Of those, the ones the person changed: a key whose text is what the dialog would write left as
// it opened is left alone in the file (a missing key stays missing; a missing URL left as shown
// keeps following the server address).
QList<QPair<QString, QString>> ChangedTexts(const BoxTexts& boxes, const Values& loaded);
// Writes the changed ones under [General], all or none; false when the file could not be
// written, with *failedKey (when given) the key it refused (the file is then as it was).
bool Save(const QString& iniFile, const BoxTexts& boxes, const Values& loaded, QString* failedKey = nullptr);
// The reason the box gives when Save failed: which file, what it keeps and what to do.
QString SaveFailedReason(const QString& iniFile, const QString& failedKey);
// Whether a port box holds a port: a whole number from 1 to 65535 (blanks around it allowed).
bool ValidPort(const QString& text);
// Whether a box holds a call-center server address the next start can connect to, blanks around
// it allowed: an IPv4 address (four numbers from 0 to 255) or a host name (labels of letters,
// digits and hyphens joined by dots, none empty, none beginning or ending with a hyphen, 63
// characters a label and 253 in all). Never blank, never with a port ("10.0.0.5:4000"): the
// port has its own key.
bool ValidServerAddress(const QString& text);
// What a refused server address is told with.
QString ServerAddressRefusedText();

// The URL as its readers take it: a trailing endpoint ("/DERUdavaz.php") removed.
QString UrlForReaders(const QString& url);

// The first letters of the workstation's drives, at most 11, in order.
QStringList DriveLetters(const QStringList& drives);

} // namespace SettingsModel
