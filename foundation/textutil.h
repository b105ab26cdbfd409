#pragma once
// Small text routines shared by every window, and the one SQL quoting helper.
//
// Conversions that can fail (ToLong, ToInteger, ToBoolean, DropIfControlChar) do not report:
// they set the current error (Module_Common::SetError) and return 0 / false / "", and tell
// the caller through the optional ok flag, so the caller's own handler reports the failure.
// A text that simply is not a number is no failure for ToLong/ToInteger: it gives 0.
#include <QList>
#include <QString>

namespace Module_Common {

// "Trimmed" below means blanks (spaces) removed at both ends; tabs and line breaks stay.

// The text before the first occurrence of delimiter, trimmed; the whole text trimmed when the
// delimiter does not occur; "" for an empty delimiter.
QString GetLeftOf(const QString& text, const QString& delimiter);
// The text after the first occurrence of delimiter, trimmed, starting one character after the
// delimiter's position (so a longer delimiter keeps its tail at the front before trimming).
QString GetRightOfChar(const QString& text, const QString& delimiter);
// The text after the first occurrence of the whole delimiter, trimmed.
QString GetRightOf(const QString& text, const QString& delimiter);

// True when the text reads as a number: blanks around it, a leading sign, digits with ","
// group separators, a "." decimal point, an exponent, or "&H" / "&O" hexadecimal / octal.
// The separators are fixed (".", ","), whatever the machine's locale.
bool IsNumeric(const QString& text, double* value = nullptr);

// The text's value as a 32-bit whole number, rounded half to even; 0 when the text does not
// read as a number. A value outside the 32-bit range is a failure: current error 6
// ("Overflow"), result 0, *ok false.
qint32 ToLong(const QString& text, bool* ok = nullptr);
// The same as a 16-bit whole number.
qint16 ToInteger(const QString& text, bool* ok = nullptr);
// "True" / "False" (any case, blanks around allowed) or a number (0 is False, anything else
// True). Any other text is a failure: current error 13 ("Type mismatch"), false, *ok false.
bool ToBoolean(const QString& text, bool* ok = nullptr);

// The text with every single quote doubled, for use inside an SQL text literal.
QString EscapeSqlQuotes(const QString& text);
// A complete SQL text literal: the value quote-doubled between single quotes.
QString SqlText(const QString& text);
// A complete SQL number: the text converted to a number first, so nothing but digits, sign
// and decimal point reaches the statement; a text that is no number gives "0".
QString SqlNumber(const QString& text);
QString SqlNumber(qint64 value);

// "" when the code of the text's first character is below 32, else the text unchanged. An
// empty text is an invalid argument: current error 5, result "", *ok false.
QString DropIfControlChar(const QString& text, bool* ok = nullptr);

// Whole characters as a person sees them (grapheme clusters: a letter with its accents, an
// emoji of two UTF-16 units), never half of one. CharacterBounds: the positions (UTF-16) where
// each character starts, then the text's size; CharacterCount: how many characters the text
// holds; FirstCharacters: its first n characters.
QList<qsizetype> CharacterBounds(const QString& text);
int CharacterCount(const QString& text);
QString FirstCharacters(const QString& text, int n);
// How many UTF-16 units of the text's beginning fit into `units`, ending on a whole character
// (only that beginning is read, however long the text).
qsizetype WholeCharactersWithin(const QString& text, qsizetype units);

} // namespace Module_Common

namespace Module_Main {

// The part after the last path separator ("/" or "\"); the whole path when it holds none.
QString GetFileNameFromPath(const QString& path);
// The path trimmed of blanks, then one trailing separator ("/" or "\") removed.
QString StripTrailingBackslash(const QString& path);

} // namespace Module_Main
