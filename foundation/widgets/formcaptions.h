#pragma once
// Captions applied on forms: the language pass over a window's controls and the statements of a
// window's ApplySelectedLanguage. The texts come from the language object (foundation/captions.h).
#include "foundation/captions.h"

#include <QList>
#include <QString>

class QObject;
class QTreeWidget;
class QWidget;

namespace Module_Main {

// The generic pass: the window's caption from its "Tag" property (set only when the text is
// not ""), then every QLabel, QRadioButton, QCheckBox and QGroupBox of the window, in
// creation order, from its own "Tag" (a Tag that is no number counts as 0), also when the
// text is "". Other controls keep their captions. A failure ends the pass quietly.
void ApplyLanguageToForm(QWidget* window);

// The caption of a control as the language pass sees it: the text of a label, button or text
// box, the title of a group box or menu, the text of an action, else the window title.
QString CaptionOf(const QObject* control);
void SetCaptionOf(QObject* control, const QString& caption);

// One statement of a window's ApplySelectedLanguage: caption := the trimmed text of
// number + Globals::Workstation.Language, with the current caption as the default. False (and nothing
// changed, no error left behind) when the lookup failed: the statement is skipped.
bool ApplyCaption(QObject* control, qint32 number);

struct CaptionItem {
    QObject* control;
    qint32 number;
};
// ApplyCaption for each pair in order, each on its own (a failing one is skipped).
void ApplyCaptions(const QList<CaptionItem>& items);

// ApplyCaption for column headers of a list: the column (counted from 0) and its text number.
struct ColumnCaption {
    int column;
    qint32 number;
};
void ApplyColumnCaptions(QTreeWidget* list, const QList<ColumnCaption>& columns);

// A window's captions named by its controls: the window's own title (control ""), a control's
// caption (part -1), a tab's text (a tab box, part: the tab) or a list's column caption (a list,
// part: the column). Each becomes the text of its number in the chosen language, with the
// current caption as the default; a control the window lacks is passed over.
struct NamedCaption {
    const char* control;
    int part;
    qint32 number;
};
void ApplyNamedCaptions(QWidget* window, const QList<NamedCaption>& items);

// The caption with its key marked as the access key (Alt and the key, shown underlined): the
// first letter that is the key, whatever its case, at the start of a word, else anywhere; else
// " (&K)" added, as a caption in a language without that letter shows it. A mark the caption
// had is taken out first; "&&" (an "&" shown as itself) stays.
QString WithAccessKey(const QString& caption, QChar key);
// The access keys of a window's controls by name (its command buttons, say), each marked in the
// control's caption as WithAccessKey marks it, so that the key is the same in every language; a
// control the window lacks is passed over. Run after the captions are applied.
struct NamedAccessKey {
    const char* control;
    char16_t key;
};
void MarkAccessKeys(QWidget* window, const QList<NamedAccessKey>& keys);
// A text that becomes a caption as it is (a name from the database): each "&" shown as "&",
// never read as an access key.
QString LiteralCaption(const QString& text);

} // namespace Module_Main
