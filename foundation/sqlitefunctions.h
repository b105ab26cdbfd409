#pragma once
// SQL functions of the server dialect, added to an embedded SQLite connection so that the
// statements written for SQL Server or Jet run there (see sqldialect.h for the rewrites):
//   len(s)                 length without trailing blanks (Null for Null)
//   str(x [, len [, dec]]) the number right-justified in len (default 10) characters, rounded
//                          to dec decimals (default 0); len '*' when it does not fit
//   olv_left(s, n), olv_right(s, n)   the first / last n characters
//   isnull(a, b)           a, or b when a is Null
//   getdate()              the program clock's now as 'yyyy-mm-dd hh:mm:ss'
//   format(d, pattern)     Jet's Format of a date with the classic pattern letters
class QSqlDatabase;

namespace Module_Common {

// Registers the functions on an open QSQLITE connection; false when it is none.
bool RegisterSqliteFunctions(const QSqlDatabase& db);

} // namespace Module_Common
