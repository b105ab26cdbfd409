// Captions applied on forms: the generic language pass and the statements of a window's
// ApplySelectedLanguage.
#include "foundation/widgets/formcaptions.h"

#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

namespace Module_Main {
namespace {

// Controls the generic pass re-captions.
bool IsCaptionedKind(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QGroupBox*>(w);
}

// Widgets that are not the window's own controls: Qt's inner parts and the contents of bars.
bool IsForeign(const QWidget* w, const QWidget* window)
{
    // The pass finds controls with a recursive findChildren, so dialogs parented to the window
    // turn up here too; they are refused because they have captions of their own. Names starting
    // with "qt_" are the ones Qt gives the inner parts of its own widgets.
    if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The walk ends at the window itself, which would otherwise count as a window above each of
    // its controls and rule them all out.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // another window inside this one, or a bar's contents
        if (p->isWindow() || qobject_cast<const QStatusBar*>(p) || qobject_cast<const QToolBar*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    }
    return false;
}

// The text number a Tag holds: a Tag that is no number counts as 0; a number too large
// fails (ok false).
qint64 TagNumber(const QObject* o, bool* ok)
{
    const QString tag = o->property("Tag").toString();
    const qint32 n = Module_Common::ToLong(tag, ok);
    return n;
}

// A window's title has no access key: a text shared with a menu item shows without it there
// ("&New Job" as "New Job", "新建工作(&N)" as "新建工作"; "&&" stays one "&").
QString WithoutAccessKey(const QString& text)
{
    // Only a bracketed single key goes, brackets and all; "[^&]" leaves a literal "(&&)" to the
    // loop below.
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^&]\\)"));
    QString plain = text;
    plain.remove(bracketed);
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Skips the mark and takes the character after it as it is, so "Save && Exit" gives "Save
        // & Exit". An "&" at the very end has nothing to mark and is kept.
        if (plain[i] == QLatin1Char('&') && i + 1 < plain.size())
            ++i;
        out += plain[i];
    }
    return out;
}

} // namespace

// The order of the casts matters: labels, buttons, line edits, group boxes and menus are QWidgets
// too, so the window title has to be the last resort. An object of no listed kind gives a null
// string.
QString CaptionOf(const QObject* control)
{
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (auto* m = qobject_cast<const QMenu*>(control))
        return m->title();
    if (auto* a = qobject_cast<const QAction*>(control))
        return a->text();
    if (auto* w = qobject_cast<const QWidget*>(control))
        return w->windowTitle();
    return QString();
}

// Tests the kinds in the same order as CaptionOf, so a caption is written back to the property it
// was read from. Only the window title loses its access key on the way.
void SetCaptionOf(QObject* control, const QString& caption)
{
    if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(caption);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(caption);
    else if (auto* m = qobject_cast<QMenu*>(control))
        m->setTitle(caption);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setText(caption);
    else if (auto* w = qobject_cast<QWidget*>(control))
        w->setWindowTitle(WithoutAccessKey(caption));
}

void ApplyLanguageToForm(QWidget* window)
{
    if (!window)
        return;
    bool ok = true;
    qint32 number = 0;
    const qint64 tag = TagNumber(window, &ok);
    // Both steps can fail: reading the Tag, then turning it into the text number. The error is
    // cleared so that it does not linger after a pass that ends quietly.
    if (!ok || !NumberWithOffset(tag, &number)) {
        Module_Common::ClearError();
        return;
    }
    // The title is looked up before any control is touched, so a failure here leaves the whole
    // form as it was.
    const QString title = LoadLangString(number, QString(), &ok).trimmed();
    if (!ok) {
        Module_Common::ClearError();
        return;
    }
    if (!title.isEmpty())
        window->setWindowTitle(title);

    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!IsCaptionedKind(w) || IsForeign(w, window))
            continue;
        const qint64 n = TagNumber(w, &ok);
        if (!ok || !NumberWithOffset(n, &number)) {
            Module_Common::ClearError();
            // Ends the whole pass, not just this control: those already visited keep their new
            // captions, the rest their old ones.
            return;
        }
        const QString text = LoadLangString(number, CaptionOf(w), &ok).trimmed();
        if (!ok) {
            Module_Common::ClearError();
            return;
        }
        SetCaptionOf(w, text);
    }
}

bool ApplyCaption(QObject* control, qint32 number)
{
    if (!control)
        return false;
    QString text;
    if (!LookUpCaption(number, CaptionOf(control), &text))
        return false;
    // Reached only after a successful lookup, so a failed one leaves the control untouched.
    SetCaptionOf(control, text);
    return true;
}

void ApplyColumnCaptions(QTreeWidget* list, const QList<ColumnCaption>& columns)
{
    QTreeWidgetItem* header = list ? list->headerItem() : nullptr;
    if (!header)
        return;
    for (const ColumnCaption& c : columns) {
        QString text;
        // The column is checked before its header text is read as the default. A bad column or a
        // failed lookup skips this entry alone.
        if (c.column >= 0 && c.column < header->columnCount() && LookUpCaption(c.number, header->text(c.column), &text))
            header->setText(c.column, text);
    }
}

void ApplyCaptions(const QList<CaptionItem>& items)
{
    for (const CaptionItem& item : items)
        ApplyCaption(item.control, item.number);
}

void ApplyNamedCaptions(QWidget* window, const QList<NamedCaption>& items)
{
    for (const NamedCaption& c : items) {
        const QString name = QLatin1String(c.control);
        // The search covers all descendants and any QObject, so actions and menus can be named as
        // well as widgets.
        QObject* control = name.isEmpty() ? window : window->findChild<QObject*>(name);
        if (auto* tabs = qobject_cast<QTabWidget*>(control); tabs && c.part >= 0) {
            if (c.part < tabs->count())
                tabs->setTabText(c.part, CaptionText(c.number, tabs->tabText(c.part)));
        } else if (auto* list = qobject_cast<QTreeWidget*>(control); list && c.part >= 0) {
            // A list of one entry, so the column check and the skipping of a failed lookup are
            // those of ApplyColumnCaptions.
            ApplyColumnCaptions(list, {{c.part, c.number}});
        } else if (control) {
            // Also reached by a tab box or list whose part is -1; for these the caption is the
            // window title. For other kinds of control the part is ignored.
            ApplyCaption(control, c.number);
        }
    }
}

// Works in two steps: old marks are stripped into plain, then the best place for the new one is
// sought. With key P, "Apply Print" first notes the "p" at 1, then prefers the "P" at 6 because a
// space precedes it, giving "Apply &Print".
QString WithAccessKey(const QString& caption, QChar key)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size()) {
            ++i; // "&&" stays one "&" shown; "&x" becomes "x"
            if (caption.at(i) == u'&')
                plain += QStringLiteral("&&");
            else
                plain += caption.at(i);
            continue;
        }
        plain += caption.at(i);
    }
    // A letter right after an "&&" pair is not taken: its "&" would be read as the pair's end.
    qsizetype first = -1;
    for (qsizetype at = plain.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = plain.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        // "R&&D" with key D finds no usable letter and becomes "R&&D (&D)".
        if (at > 0 && plain.at(at - 1) == u'&')
            continue;
        if (at == 0 || !plain.at(at - 1).isLetterOrNumber()) {
            first = at;
            break;
        }
        // Remembers the first match inside a word and searches on, since a later one may start a
        // word.
        if (first < 0)
            first = at;
    }
    if (first >= 0)
        return plain.left(first) + QLatin1Char('&') + plain.mid(first);
    // Trimmed first, so that exactly one space stands before the bracket.
    return plain.trimmed() + QStringLiteral(" (&") + key.toUpper() + QLatin1Char(')');
}

void MarkAccessKeys(QWidget* window, const QList<NamedAccessKey>& keys)
{
    if (!window)
        return;
    // Running this again adds nothing: "新建 (&N)" is stripped to "新建 (N)", and the N after the
    // bracket counts as a word start and gets the mark back.
    for (const NamedAccessKey& k : keys)
        if (QObject* control = window->findChild<QObject*>(QLatin1String(k.control)))
            SetCaptionOf(control, WithAccessKey(CaptionOf(control), QChar(k.key)));
}

QString LiteralCaption(const QString& text)
{
    // Works on a copy, because replace changes the string it is called on. "R&D" becomes "R&&D", a
    // pair that WithAccessKey keeps.
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace Module_Main
