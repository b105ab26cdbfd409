#pragma once
// Captions in the chosen language.
//
// Every caption has a text number; the language offset (Globals::Workstation.Language: 0 English, 10000
// Chinese (Simplified)) is added and the text is asked of the language object, with the
// control's current caption as the default. Number 0 means "no text" and gives "".
//
// The language object (Globals::Session.LangObject) is our own clsLanguage: numbered texts read from
// the list built into the program (lang/captions.txt), overlaid by Lang/captions.txt of the
// program folder when that file exists. Each line is "number<TAB>text"; blank lines and
// lines starting with "#" are skipped.
//
// Applying captions to a window's controls is the widgets library's part
// (foundation/widgets/formcaptions.h).
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class clsLanguage {
public:
    // Loads the built-in texts and the program folder's file.
    clsLanguage();
    // The text of the number, or the default when there is none.
    QString LoadString(qint32 number, const QString& defaultText) const;
    // Adds the texts of a file over the ones loaded so far; False when it cannot be read.
    bool LoadFile(const QString& path);
    // Adds or replaces one text.
    void SetText(qint32 number, const QString& text);
    // The numbers asked for that had no text (their default was given), sorted: what a
    // language file lacks for the windows shown so far.
    QList<qint32> Missing() const;

private:
    void LoadText(const QString& content);
    QHash<qint32, QString> texts_;
    mutable QSet<qint32> missing_;
};

namespace Module_Main {

// Creates the language object named by Globals::Workstation.LangProgID into Globals::Session.LangObject. An
// unknown name fails: current error 429, False.
bool CreateLangObject();
// Releases Globals::Session.LangObject; lookups of numbers other than 0 fail until it is created again.
void ReleaseLangObject();

// "" for number 0 (the object is not asked); otherwise the language object's text for the
// number (the offset already added), or the default. Without a language object this fails:
// current error 91, result "", *ok false.
QString LoadLangString(qint32 number, const QString& defaultText, bool* ok = nullptr);

// The text number with the language offset added; an out-of-range sum fails (current error 6,
// False).
bool NumberWithOffset(qint64 number, qint32* out);

// The trimmed text of number + Globals::Workstation.Language into *text, the default when the
// language has none; false (no error left behind) when the lookup failed.
bool LookUpCaption(qint32 number, const QString& defaultText, QString* text);
// The trimmed text of number + Globals::Workstation.Language; the default, trimmed, when there is
// none (a failed lookup leaves no error behind).
QString CaptionText(qint32 number, const QString& defaultText);
// How the program's own words name a box a person typed in (a refusal of what the box holds): in
// English by the name given; in another language by the caption of the box's label (the text of
// number), without its access key and the colon after it.
QString BoxNameText(qint32 number, const QString& english);

} // namespace Module_Main
