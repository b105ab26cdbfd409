#pragma once
// Captions in the chosen language.
//
// Every caption has a text number; the language offset (Globals::Language: 0 English, 10000
// Chinese (Simplified)) is added and the text is asked of the language object, with the
// control's current caption as the default. Number 0 means "no text" and gives "".
//
// The language object (Globals::LangObject) is our own clsLanguage: numbered texts read from
// the list built into the program (lang/captions.txt), overlaid by Lang/captions.txt of the
// program folder when that file exists. Each line is "number<TAB>text"; blank lines and
// lines starting with "#" are skipped.
#include <QHash>
#include <QList>
#include <QString>

class QObject;
class QWidget;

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

private:
    void LoadText(const QString& content);
    QHash<qint32, QString> texts_;
};

namespace Module_Main {

// Creates the language object named by Globals::LangProgID into Globals::LangObject. An
// unknown name fails: current error 429, False.
bool CreateLangObject();
// Releases Globals::LangObject; lookups of numbers other than 0 fail until it is created again.
void ReleaseLangObject();

// "" for number 0 (the object is not asked); otherwise the language object's text for the
// number (the offset already added), or the default. Without a language object this fails:
// current error 91, result "", *ok false.
QString LoadLangString(qint32 number, const QString& defaultText, bool* ok = nullptr);

// The generic pass: the window's caption from its "Tag" property (set only when the text is
// not ""), then every QLabel, QRadioButton, QCheckBox and QGroupBox of the window, in
// creation order, from its own "Tag" (a Tag that is no number counts as 0), also when the
// text is "". Other controls keep their captions. A failure ends the pass quietly.
void ApplyLanguageToForm(QWidget* window);

// The caption of a control as the language pass sees it: the text of a label or button, the
// title of a group box or menu, the text of an action, else the window title.
QString CaptionOf(const QObject* control);
void SetCaptionOf(QObject* control, const QString& caption);

// One statement of a window's ApplySelectedLanguage: caption := the trimmed text of
// number + Globals::Language, with the current caption as the default. False (and nothing
// changed, no error left behind) when the lookup failed: the statement is skipped.
bool ApplyCaption(QObject* control, qint32 number);

struct CaptionItem {
    QObject* control;
    qint32 number;
};
// ApplyCaption for each pair in order, each on its own (a failing one is skipped).
void ApplyCaptions(const QList<CaptionItem>& items);

} // namespace Module_Main
