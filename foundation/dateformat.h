#pragma once
// Date and time formatting with the classic pattern letters, the same on every machine:
//   d dd ddd dddd      day, two-digit day, "Mon", "Monday"
//   m mm mmm mmmm      month, two-digit month, "Jan", "January" (English)
//   m mm after an hour part (or before a seconds part) are minutes; n nn are minutes too
//   yy yyyy            two- and four-digit year
//   h hh               hour (24-hour, or 12-hour when the pattern holds AM/PM)
//   s ss               seconds
//   AMPM, AM/PM        "AM" / "PM";  am/pm -> "am" / "pm";  A/P, a/p -> one letter
//   "text" and \c      literal text; every other character is copied ("/", ":", ".000")
// Letters compare without case ("HH:MM:SS" is hours, minutes, seconds).
// A null date (or time) formats as the zero moment, 30/12/1899 00:00:00.
#include <QDateTime>
#include <QString>

namespace Module_Common {

QString FormatDate(const QDateTime& when, const QString& pattern);
QString FormatDate(const QDate& day, const QString& pattern);

// A moment as an SQL literal of the chosen dialect, delimiters included, in the form the job
// and message statements write: 'yyyy-mm-dd hh:mm:ss.000' (SQL Server) or
// #dd/mmm/yyyy hh:mm:ssAMPM# (the desktop database).
QString SqlMoment(const QDateTime& when, bool sqlServer);

// The general date-and-time form: "dd/mm/yyyy hh:mm:ss AMPM"; the date alone at midnight.
QString GeneralDate(const QDateTime& when);

// Reads a date and time written as "dd/mm/yyyy[ hh:mm[:ss][ AM|PM]]" (the month may also be
// a name such as "Jan"; a first part above 12 with a second part up to 12 is taken as
// month/day), "yyyy-mm-dd[ hh:mm:ss[.fff]]" (or with "T"), or a time alone (on 30/12/1899).
// Blanks around are allowed. An invalid QDateTime and *ok false when the text is no date.
QDateTime ParseDate(const QString& text, bool* ok = nullptr);

} // namespace Module_Common
