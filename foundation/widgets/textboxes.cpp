// The program's multi-line text box.
#include "foundation/widgets/textboxes.h"

#include "foundation/textutil.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace TextBoxes {

namespace {

const char* const kWholeLimit = "olvWholeCharacterLimit";

// The last bound at or before `at`, and the first at or after it.
qsizetype BoundAtOrBefore(const QList<qsizetype>& bounds, qsizetype at)
{
    auto it = std::upper_bound(bounds.cbegin(), bounds.cend(), at);
    return it == bounds.cbegin() ? 0 : *(it - 1);
}
qsizetype BoundAtOrAfter(const QList<qsizetype>& bounds, qsizetype at)
{
    auto it = std::lower_bound(bounds.cbegin(), bounds.cend(), at);
    return it == bounds.cend() ? bounds.last() : *it;
}

// The limit as a validator: QLineEdit takes the text it gives back in place of the one edited.
class WholeCharacterValidator : public QValidator {
public:
    WholeCharacterValidator(QLineEdit* box, int units, const QValidator* inner)
        : QValidator(box), units_(units), inner_(inner)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        State state = Acceptable;
        if (inner_) {
            state = inner_->validate(input, pos);
            if (state == Invalid)
                return state;
        }
        input = KeepWholeCharacters(input, units_, &pos);
        return state;
    }
    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
        int pos = int(input.size());
        input = KeepWholeCharacters(input, units_, &pos);
    }
    const QValidator* Inner() const { return inner_; }

private:
    int units_;
    QPointer<const QValidator> inner_;
};

} // namespace

QString KeepWholeCharacters(const QString& text, int units, int* caret)
{
    if (units <= 0 || text.size() <= units)
        return text;
    const QList<qsizetype> bounds = Module_Common::CharacterBounds(text);
    const qsizetype at = qBound<qsizetype>(0, caret ? *caret : text.size(), text.size());
    // What was put in ends at the caret: its end goes, whole characters of it.
    const qsizetype end = BoundAtOrAfter(bounds, at);
    const qsizetype start = BoundAtOrBefore(bounds, end - (text.size() - units));
    QString kept = text.left(start) + text.mid(end);
    qsizetype keptCaret = start;
    if (end - (text.size() - units) < 0 || kept.size() > units) {
        // More over the limit than lies before the caret: the first whole characters stay.
        kept = text.left(BoundAtOrBefore(bounds, units));
        keptCaret = qMin(at, kept.size());
    }
    if (caret)
        *caret = int(keptCaret);
    return kept;
}

void SetWholeCharacterLimit(QLineEdit* box, int units)
{
    if (!box)
        return;
    // Qt's own limit would cut a character in two before the validator sees the text.
    box->setMaxLength(32767);
    const QValidator* before = box->validator();
    const auto* own = dynamic_cast<const WholeCharacterValidator*>(before);
    box->setProperty(kWholeLimit, units);
    box->setValidator(new WholeCharacterValidator(box, units, own ? own->Inner() : before));
    delete own; // a limit set again replaces the one before
    if (box->text().size() > units)
        box->setText(KeepWholeCharacters(box->text(), units, nullptr));
}

void SetWholeCharacterLimits(std::initializer_list<std::pair<QLineEdit*, int>> boxes)
{
    for (const auto& [box, units] : boxes)
        SetWholeCharacterLimit(box, units);
}

int TextLimit(const QLineEdit* box)
{
    const int whole = WholeCharacterLimit(box);
    return whole > 0 ? whole : (box ? box->maxLength() : 0);
}

int WholeCharacterLimit(const QLineEdit* box)
{
    if (!box || !dynamic_cast<const WholeCharacterValidator*>(box->validator()))
        return 0;
    return box->property(kWholeLimit).toInt();
}

bool CarriesText(const QMimeData* source) { return source && source->hasText(); }

// Tab and Shift+Tab move on to the next box and back, as in every other box of a form: a tab
// character in a message or a log entry is never wanted, and the keyboard must be able to leave.
PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

PlainTextBox::PlainTextBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return CarriesText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (CarriesText(source) && !LimitTook(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}

void PlainTextBox::keyPressEvent(QKeyEvent* event)
{
    // A character typed (Enter makes a line break); commands and moves are the box's own.
    QString typed = event->text();
    if (typed == QStringLiteral("\r"))
        typed = QStringLiteral("\n");
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool character = !typed.isEmpty() && (typed.at(0).unicode() >= 32 || typed == QStringLiteral("\n")) &&
                           typed.at(0).unicode() != 127;
    if (limit && character && !command && !isReadOnly() && LimitTook(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A text committed whole (no composition under way) is weighed as a typed one.
    if (limit && !isReadOnly() && event->preeditString().isEmpty() && event->replacementLength() == 0 &&
        !event->commitString().isEmpty() && LimitTook(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool PlainTextBox::LimitTook(const QString& inserted)
{
    if (!limit)
        return false;
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString after = text.left(cursor.selectionStart()) + inserted + text.mid(cursor.selectionEnd());
    const QString kept = limit(after);
    if (kept == after)
        return false; // all of it fits: the box inserts it as it always does
    ReplaceDiffering(this, kept);
    return true;
}

void ReplaceDiffering(QPlainTextEdit* box, const QString& to, bool join)
{
    const QString from = box->toPlainText();
    if (from == to)
        return;
    const qsizetype shorter = qMin(from.size(), to.size());
    qsizetype head = 0;
    while (head < shorter && from.at(head) == to.at(head))
        ++head;
    // Never inside a surrogate pair.
    if (head > 0 && head < shorter && from.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    if (tail > 0 && from.at(from.size() - tail).isLowSurrogate())
        --tail;
    QTextCursor cursor(box->document());
    if (join)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(from.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(to.mid(head, to.size() - head - tail));
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

} // namespace TextBoxes
