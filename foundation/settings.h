#pragma once
// The workstation's settings files (VADazuze.ini and <exe>.ini), read and written with the
// classic profile rules: section and key names compare without case, a missing key gives the
// reader's default, a key present with an empty value reads as "", values lose the blanks
// around them and one pair of enclosing quotes, and a value is cut to the reader's buffer
// size minus one. A write changes only the one line of the key (or adds it), so the rest of
// the file, comments included, stays as it was.
#include <QList>
#include <QString>

namespace Module_Common {

// One value of a settings file. bufferSize counts the terminating place, as the platform's
// reader did: at most bufferSize - 1 characters come back. A missing or unreadable file
// gives the default (without its trailing blanks).
QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize);
// Writes one value; creates the file, the section and the key as needed. False when the file
// cannot be written (it is then left as it was). Nothing is reported.
bool WriteProfileString(const QString& file, const QString& section, const QString& key,
                        const QString& value);
// Several values of one file, all or none: when one cannot be written the file is put back as
// it was before the first (a file that was missing is removed again). False, with *failedKey
// (when given) the key that could not be written. Nothing is reported.
struct ProfileEntry {
    QString section, key, value;
};
bool WriteProfileStrings(const QString& file, const QList<ProfileEntry>& entries,
                         QString* failedKey = nullptr);

// One value of iniFile ("" = the ProgramIni file), read with a 2048-character buffer.
QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& iniFile = QString());
// Writes one value of iniFile ("" = the ProgramIni file). Nothing is reported.
void WriteIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& iniFile = QString());

} // namespace Module_Common

namespace Module_Main {

// The start-up's own two keys: [General] SQLServer and GCM of VADazuze.ini (default "0",
// 200-character buffer, trimmed, Boolean) into Globals::Workstation.SQLServer and Globals::Workstation.GCM.
// A value that is not a Boolean text (an empty one too) fails: the current error is set and
// False comes back; the start-up reports it.
bool ReadStartupKeys();

// The start-up settings of VADazuze.ini into Globals, in order. It reports nothing: a value
// that fails its conversion (EscMode not a Boolean, a number too large) stops the reading
// there with the current error set and returns False, for the start-up to report.
bool ReadClientSettings();

// The database login of the ODBC road, [General] DBUser and DBPassword of file (trimmed,
// 200-character buffer), into Globals::Workstation.DBUser and DBPassword: the built-in "sa" and its
// password where a key is missing. ReadClientSettings reads it; the reporting program reads it too,
// so both log in alike.
void ReadDatabaseLogin(const QString& file);

// [Advance] Language of the ProgramIni file ("0" when missing) as a 16-bit number into
// Globals::Workstation.Language. A value too large for 16 bits fails as ReadClientSettings does.
bool ReadLanguageSetting();

// The default of [General] AdvertiseURL.
QString DefaultAdvertiseURL();

} // namespace Module_Main
