#pragma once
// What "the same key" means on a database: the statements compare a key trimmed of blanks and
// without letter case (upper(ltrim(rtrim(x)))), and what that takes off and folds is the
// database's own. The embedded SQLite database trims every blank QString::trimmed() takes and its
// upper() turns the ASCII letters alone ("École" and "ECOLE" are two keys there). PostgreSQL trims
// the blanks its encoding holds (every one on UTF8, fewer on LATIN1, the ASCII ones on SQL_ASCII)
// and its upper() folds as the database's character type says: every letter under a language's
// locale, the ASCII ones under "C", and "ß" to "SS" where it folds by ICU. The connection reads
// that once as it opens (database.h, KeyMeaningOf), and every compare of keys the program makes
// itself goes through SameKey, so what a window says of a key is what the database finds.
#include "foundation/sqldialect.h"

#include <QString>
#include <QStringView>

namespace Module_Common {

enum class KeyFold {
    Ascii,   // a-z to A-Z alone
    Letters, // each character to its capital (QChar::toUpper)
    Full,    // the whole text to capitals, one letter to several where the language does ("ß" to "SS")
};

struct KeyMeaning {
    QString blanks; // the characters a key is trimmed of at both ends
    KeyFold fold = KeyFold::Letters;
};

// A road's meaning until its database says otherwise: SQLite's (every blank, the ASCII letters),
// PostgreSQL's on UTF8 under a language's locale (every blank, every letter), SQL Server's (its
// ltrim and rtrim take spaces alone).
KeyMeaning RoadKeyMeaning(SqlDialect::Target target);

// What "the same key" means on the station's call-center database, as the last connection opened
// to it read it (no statement runs for it); the road's own before the first.
KeyMeaning MainKeyMeaning();

// The key as the database compares it: trimmed of meaning.blanks, folded to capitals.
QString KeyOf(QStringView text, const KeyMeaning& meaning);
// Whether a and b are one key on a database of that meaning.
bool SameKey(QStringView a, QStringView b, const KeyMeaning& meaning);
// The key of text on the station's call-center database (MainKeyMeaning), for a set of keys.
QString KeyOf(QStringView text);
// The same on the station's call-center database, as its connection read it (the road's own
// meaning before the first connection: SQLite's on the embedded road).
bool SameKey(QStringView a, QStringView b);

} // namespace Module_Common
