#pragma once
// The dialect bridge: the statements of the client are written for SQL Server or for a Jet
// desktop database. This rewriter lets the embedded SQLite database (and PostgreSQL on the
// ODBC road) run them unchanged. It is a pure text-to-text pass, one walk over the text:
//
//  both targets
//   N'…'                       -> '…'
//   #05/Mar/2018 02:30:00PM#   -> '2018-03-05 14:30:00'   (Jet date literals; also
//                                 #dd/mmm/yyyy#, #dd/mm/yyyy#, #hh:mm:ssAM#, with or
//                                 without a blank before AM/PM)
//   True / False               -> 1 / 0
//   VuviVedari.dbo.X, dbo.X, [dbo].[X] -> X;  [name] -> name
//   SELECT [DISTINCT] TOP n …  -> SELECT [DISTINCT] … LIMIT n   (at the end of its query)
//   DELETE [*] X WHERE …       -> DELETE FROM X WHERE …
//   'text' + x, x + 'text'     -> 'text' || x, x || 'text'   (a + next to a text literal)
//   LIKE '*a*'                 -> LIKE '%a%'   (Jet wildcards, when the pattern has no %)
//   ltrim(rtrim(x))            -> trim(x, char(9,10,...)) on SQLite, btrim(x, E'\u0009...') on
//                                 PostgreSQL: every blank QString::trimmed() takes off (KeyBlanks)
//                                 that the database can hold (the blanks given), as a key typed
//                                 is trimmed; upper(ltrim(rtrim(x))), the key compare, so becomes
//                                 the expression the key indexes are made on
//  SQLite only
//   'yyyy-mm-dd hh:mm:ss.000'  -> 'yyyy-mm-dd hh:mm:ss'   (dates are stored without the
//   'hh:mm:ss.000'             -> 'hh:mm:ss'               milliseconds, as ISO text)
//   LEFT( / RIGHT(             -> olv_left( / olv_right(  (SQLite reserves the words)
//   upper(N'text')             -> 'TEXT'   (SQLite's upper turns the ASCII letters alone)
//
// Apart from the two whole-literal date forms and the LIKE pattern, the inside of a string
// literal is never changed: a remark "O'Neil #1# + True" stays as typed. Tokens that stood
// apart stay apart (nID[ID] -> nID ID, 'a'N'b' -> 'a' 'b'); a bracketed name may hold "]]"
// for ']' and '"' (doubled in a "…" name).
//
// The output means what the statement meant, or the statement is refused: a text that no
// database parses (it starts with OLV_REFUSED), so nothing of it runs and the database's
// failure is reported as for any statement it rejects. Refused: an unclosed '[' or comment,
// a nested comment, an empty [], TOP … PERCENT / WITH TIES, a TOP count that is no whole
// number, and TOP in a query joined by UNION, EXCEPT or INTERSECT. An unterminated literal
// is left as it is, for the database to reject.
#include <QString>
#include <QStringView>

namespace SqlDialect {

enum class Target {
    PassThrough, // SQL Server: the statements are its own
    SQLite,
    PostgreSQL,
};

// blanks: the characters of KeyBlanks() the database's encoding holds, in that order (a
// PostgreSQL database that is not UTF8 holds fewer; the connection reads them as it opens);
// empty for every one.
QString Translate(QStringView sql, Target target, QStringView blanks = {});

// The characters ltrim(rtrim(x)) takes off x on SQLite and PostgreSQL: those QChar::isSpace
// tells (what QString::trimmed() removes). SQL Server's take spaces alone.
QString KeyBlanks();
// The blanks as the second argument of the target's trim (blanks empty: every one of KeyBlanks):
// built-in functions and constants only, so an index on the expression is one every tool of the
// database can read and use.
QString KeyBlanksArgument(Target target, QStringView blanks = {});

// The text between the # signs of a Jet date literal as 'yyyy-mm-dd hh:mm:ss' (a date alone
// at midnight), or 'hh:mm:ss' for a time alone; false when it reads as no date.
bool JetDateToIso(QStringView body, QString& iso);

} // namespace SqlDialect
