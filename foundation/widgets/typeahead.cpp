#include "foundation/widgets/typeahead.h"

#include "foundation/keymeaning.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ListTypeAhead {

QString Prefix(const QString& text, int caret, QChar key)
{
    caret = qBound(0, caret, int(text.size()));
    const QString typed = text.left(caret);
    if (key != QChar(8))
        return typed + key;
    const QList<qsizetype> bounds = Module_Common::CharacterBounds(typed);
    return typed.left(bounds.size() > 1 ? bounds.at(bounds.size() - 2) : 0);
}

int FirstEntryWithPrefix(const QStringList& entries, const QString& prefix)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(prefix, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

namespace {

constexpr char kEveryPart[] = "typeAheadEveryPart";
// Where the keys typed into a runner box begin in the entry it shows, and that entry.
constexpr char kTypedFrom[] = "typeAheadTypedFrom";
constexpr char kTypedIn[] = "typeAheadTypedIn";

// The parts of an entry: where each begins and ends (blanks around a separator left out).
QList<std::pair<qsizetype, qsizetype>> EntryParts(const QString& entry)
{
    static const QRegularExpression separator(QStringLiteral("\\s+-\\s+|\\s*\\|\\|\\s*|\\s*;\\s*"));
    QList<std::pair<qsizetype, qsizetype>> parts;
    qsizetype from = 0;
    for (auto it = separator.globalMatch(entry); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        parts.append({from, m.capturedStart()});
        from = m.capturedEnd();
    }
    parts.append({from, entry.size()});
    return parts;
}

} // namespace

void FindByEveryPart(QComboBox* box)
{
    if (box)
        box->setProperty(kEveryPart, true);
}

bool FindsByEveryPart(const QComboBox* box) { return box && box->property(kEveryPart).toBool(); }

Found FindByParts(const QStringList& entries, const QString& prefix)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(prefix, Qt::CaseInsensitive) == 0)
            return {i, 0};
    for (int i = 0; i < entries.size(); ++i)
        for (const auto& [from, to] : EntryParts(entries.at(i)))
            if (QStringView(entries.at(i)).mid(from, to - from).compare(prefix, Qt::CaseInsensitive) == 0)
                return {i, from};
    if (const int begins = FirstEntryWithPrefix(entries, prefix); begins >= 0)
        return {begins, 0};
    for (int i = 0; i < entries.size(); ++i)
        for (const auto& [from, to] : EntryParts(entries.at(i)))
            if (QStringView(entries.at(i)).mid(from, to - from).startsWith(prefix, Qt::CaseInsensitive))
                return {i, from};
    return {};
}

QChar TypedChar(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && key->key() != Qt::Key_Delete)
        return text.at(0);
    return QChar();
}

namespace {

QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// The box takes the prefix as typed: the entry it names is chosen and shown whole, the rest
// after the prefix selected; none, and the typed text stays, nobody chosen (the bell rings when
// `bell`).
int TakePrefix(QComboBox* box, const QString& prefix, const QString& typed, bool bell)
{
    QLineEdit* edit = box->lineEdit();
    box->setProperty("typedKeys", typed);
    box->setProperty(kTypedIn, QVariant());
    // An emptied box chooses nobody: every entry begins with nothing, none was asked for.
    Found found;
    if (!prefix.isEmpty())
        found = FindsByEveryPart(box) ? FindByParts(Entries(box), prefix)
                                      : Found{FirstEntryWithPrefix(Entries(box), prefix), 0};
    if (found.index < 0) {
        // What was typed stays in view, and nothing is chosen: Enter then says so.
        if (box->currentIndex() >= 0)
            box->setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(int(typed.size()));
        if (bell && !prefix.isEmpty())
            Bell();
        return -1;
    }
    box->setCurrentIndex(found.index);
    const QString entry = box->itemText(found.index);
    edit->setText(entry);
    const qsizetype typedEnd = found.at + prefix.size();
    edit->setSelection(int(entry.size()), -int(entry.size() - typedEnd));
    if (found.at > 0) {
        box->setProperty(kTypedFrom, int(found.at));
        box->setProperty(kTypedIn, entry);
    }
    return found.index;
}

} // namespace

int Key(QComboBox* box, QChar key)
{
    QLineEdit* edit = box->lineEdit();
    if (!edit)
        return -1;
    const QString text = edit->text();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // In a runner box showing the entry a part of which was typed, the keys continue what was
    // typed (while the caret stands in it or after it).
    int from = 0;
    if (box->property(kTypedIn).toString() == text && !text.isEmpty() &&
        box->property(kTypedFrom).toInt() <= caret)
        from = box->property(kTypedFrom).toInt();
    const QString prefix = Prefix(text.mid(from), caret - from, key);
    // The keys as the person typed them: the prefix takes an entry's own letters from the text
    // shown, the person's are kept beside it (compared without case).
    QString typed = prefix;
    const QString before = box->property("typedKeys").toString();
    const qsizetype same = qMin(before.size(), prefix.size() - (key == QChar(8) ? 0 : 1));
    if (same > 0 && before.left(same).compare(prefix.left(same), Qt::CaseInsensitive) == 0)
        typed.replace(0, same, before.left(same));
    return TakePrefix(box, prefix, typed, key != QChar(8));
}

int Edited(QComboBox* box)
{
    QLineEdit* edit = box ? box->lineEdit() : nullptr;
    if (!edit)
        return -1;
    const QString text = edit->text();
    return TakePrefix(box, text, text, true);
}

void FollowEdits(QComboBox* box, std::function<void(int index)> chosen)
{
    QLineEdit* edit = box ? box->lineEdit() : nullptr;
    if (!edit)
        return;
    // textEdited comes only from the person's own edits of the line (a paste, a cut, a drop, an
    // input method): the type-ahead's keys reach the box and set its text, which does not.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box, chosen] {
        const int index = Edited(box);
        if (chosen)
            chosen(index);
    });
}

int ShownEntry(const QComboBox* box)
{
    // An entry is a key: the text names it trimmed and without letter case, as the database
    // compares it.
    const QString text = box ? box->currentText().trimmed() : QString();
    if (text.isEmpty())
        return -1;
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (int i = 0; i < box->count(); ++i)
        if (Module_Common::SameKey(box->itemText(i), text, meaning))
            return i;
    return -1;
}

QString ShownEntryText(const QComboBox* box)
{
    const int index = ShownEntry(box);
    return index < 0 ? QString() : box->itemText(index);
}

bool MatchesNoEntry(const QComboBox* box) { return !box->currentText().isEmpty() && ShownEntry(box) < 0; }

bool ChoosesNobody(const QComboBox* box) { return box->currentText().isEmpty() || MatchesNoEntry(box); }

void MarkUnmatched(QComboBox* box) { MarkRefused(box, MatchesNoEntry(box)); }

void MarkRefused(QWidget* box, bool refused)
{
    if (!box || box->property("refused").toBool() == refused)
        return;
    box->setProperty("refused", refused);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, refused ? QColor(Qt::red) : QApplication::palette(box).color(QPalette::Text));
    box->setPalette(p);
}

QString NobodyChosenText(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return Module_Main::CaptionText(
            822, QStringLiteral("The box is empty, so nothing was chosen. Type the first letters of an entry "
                                "(or choose one with the arrow keys), then press Enter."));
    return Module_Main::CaptionText(823, QStringLiteral("No entry begins with \"%1\", so nothing was chosen. The text stays in the box: "
                          "correct it (Backspace) or choose an entry from its list, then press Enter."))
        .arg(typed);
}

namespace {
int g_bells = 0;
}

void Bell()
{
    ++g_bells;
    QApplication::beep();
}

int BellsRung() { return g_bells; }

} // namespace ListTypeAhead

ComboTypeAhead::ComboTypeAhead(QComboBox* box) : QObject(box), box_(box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    ListBoxes::MarkTypeAhead(box);
    // The keys reach the box: it has the focus and feeds its line edit by a direct call, past
    // any filter on the line edit.
    box->installEventFilter(this);
    connect(box, &QComboBox::editTextChanged, this, [box] { ListTypeAhead::MarkUnmatched(box); });
    ListTypeAhead::FollowEdits(box, [this](int index) {
        if (onTyped)
            onTyped(index);
    });
}

int ComboTypeAhead::FindPrefix(const QComboBox* box, const QString& prefix)
{
    const QStringList entries = ListTypeAhead::Entries(box);
    return ListTypeAhead::FindsByEveryPart(box) ? ListTypeAhead::FindByParts(entries, prefix).index
                                                : ListTypeAhead::FirstEntryWithPrefix(entries, prefix);
}

bool ComboTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    // The type is asked first: while the box is being destroyed, events still come through here.
    if (event->type() != QEvent::KeyPress || watched != box_ || !box_->lineEdit())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete)
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!ListTypeAhead::ChoosesNobody(box_))
            return onEnter ? onEnter() : false;
        // Nothing is chosen, and the text stays as it is shown.
        const QString typed = box_->currentText();
        if (box_->currentIndex() >= 0) {
            box_->setCurrentIndex(-1);
            box_->setEditText(typed);
        }
        if (onNobodyChosen)
            onNobodyChosen(typed);
        else
            Module_Common::ShowErrorBox(ListTypeAhead::NobodyChosenText(typed), box_->window());
        return true;
    }
    // Ctrl and Alt make a shortcut (Ctrl+A selects all), not a character of the prefix.
    const QChar typed = ListTypeAhead::TypedChar(key);
    if (typed.isNull() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QObject::eventFilter(watched, event);
    const int index = ListTypeAhead::Key(box_, typed);
    if (onTyped)
        onTyped(index);
    return true;
}
