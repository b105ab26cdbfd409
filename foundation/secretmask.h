#pragma once
// Masking secrets in texts that go to a log: passwords in SQL statements (a column whose name
// holds "password" compared with, or set to, a text literal; the values of an insert that names
// such a column) and the rows of a record set that has such a column.
#include <QString>

namespace SecretMask {

// The statement (or Chr(6)-joined batch) with each password literal replaced by '***'.
QString Sql(const QString& sql);
// The record-set text with its rows withheld when one of its fields is a password column.
QString RecordSet(const QString& text);
// A frame or log line: the statements and the record sets it holds, masked.
QString Line(const QString& line);

} // namespace SecretMask
