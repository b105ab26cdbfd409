#pragma once
// The rule of the program's own words in Chinese: with the station's captions in Chinese, a text the
// program shows of its own (a box, a tool-tip) is Chinese, or a text the designed windows give in
// English only (tests/common/designedtexts.txt). Data in a text (a room, a job code, the database's
// words inside a Chinese sentence) is not the program's words.
#include <QString>

namespace OwnWords {

// Whether a text is words of a language, which a window in Chinese shows in Chinese. Not language:
// a text without a word of two Latin letters or more (numbers, dates, times, signs), abbreviations
// written in capitals (SMS, ID, GSM, PDF read the same in both languages), and a text that holds
// Chinese words: it is shown in Chinese, and the Latin words kept in it are names or data.
bool IsWords(const QString& text);

// Whether a text is one the designed windows give in English: it is one of the designed texts, or
// it holds those that are more than a label's name (three words or more, or two with a sign among
// them: "already Assigned to -", "room(s) updated") around the values put into them (three words
// at most).
bool IsDesigned(const QString& text);

// Whether the station's captions are in Chinese now (a language other than English is chosen).
bool StationInChinese();

// With the captions in Chinese, a text of the program's own that is English only: words
// (IsWords) that are not designed (IsDesigned).
bool EnglishOnly(const QString& text);

// Fails the running test when, with the captions in Chinese, a message box shows a text that is
// English only (EnglishOnly). Installed on the message-box seam by the widgets programs' main.
void ExpectBoxInTheChosenLanguage(const QString& text);

} // namespace OwnWords
