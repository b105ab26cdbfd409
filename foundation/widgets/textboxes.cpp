// The program's multi-line text box.
#include "foundation/widgets/textboxes.h"

#include "foundation/textutil.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

namespace TextBoxes {

namespace {

const char* const kWholeLimit = "olvWholeCharacterLimit";

// How many UTF-16 units two texts share at their beginning and at their end (what lies between is
// what changed), neither inside a surrogate pair nor overlapping.
std::pair<qsizetype, qsizetype> CommonEnds(const QString& from, const QString& to)
{
    const qsizetype shorter = qMin(from.size(), to.size());
    qsizetype head = 0;
    while (head < shorter && from.at(head) == to.at(head))
        ++head;
    while (head > 0 && to.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    while (tail > 0 && to.at(to.size() - tail).isLowSurrogate())
        --tail;
    return {head, tail};
}

// Makes the next change of the box a step of its undo history of its own, as Qt's paste does:
// moving the caret ends the step typed before; the selection (or the caret) is put back.
void EndUndoStep(QLineEdit* box)
{
    const int length = int(box->selectedText().size());
    const int start = box->selectionStart();
    const int caret = box->cursorPosition();
    const int elsewhere = caret > 0 ? caret - 1 : caret + 1;
    if (elsewhere > box->text().size())
        return; // an empty box: no step to end
    box->setCursorPosition(elsewhere);
    if (length > 0 && caret == start)
        box->setSelection(start + length, -length);
    else if (length > 0)
        box->setSelection(start, length);
    else
        box->setCursorPosition(caret);
}

// A key that changes the text by itself: a character typed, Backspace or Delete (no Ctrl, Alt or
// Meta: those make commands).
bool EditingKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0).isSurrogate());
}

// Ctrl+Y puts back what Ctrl+Z took, in every box, as Ctrl+Shift+Z does: the platform's keys for
// it differ (an X11 desktop has Ctrl+Shift+Z only).
class RedoKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Y || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly()) {
            line->redo();
            return true;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(watched); plain && !plain->isReadOnly()) {
            plain->redo();
            return true;
        }
        return false;
    }
};

// The limit as a validator of the box's text (a text the program sets, and any road not taken
// below), and as a filter of the roads a person puts text in by: a key, a paste (the keys, the
// context menu, the middle button), a drop and an input method's text. Of these, what fits is
// put in as the box would put it in, and what does not is never put in: the box's undo history
// is kept (a validator that changes the text makes the box forget it) and a long paste is never
// laid out in the box only to be cut.
class WholeCharacterValidator : public QValidator {
public:
    WholeCharacterValidator(QLineEdit* box, int units, const QValidator* inner)
        : QValidator(box), box_(box), units_(units), inner_(inner), accepted_(box->text())
    {
        box->installEventFilter(this);
        QObject::connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    }
    State validate(QString& input, int& pos) const override
    {
        State state = Acceptable;
        if (inner_) {
            state = inner_->validate(input, pos);
            if (state == Invalid)
                return state;
        }
        input = KeepWholeCharacters(accepted_, input, units_, &pos);
        return state;
    }
    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
        input = KeepWholeCharacters(accepted_, input, units_);
    }
    const QValidator* Inner() const { return inner_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || box_->isReadOnly())
            return QValidator::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            return ContextMenu(static_cast<QContextMenuEvent*>(event));
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection where the system has one.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            box_->deselect();
            Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop:
            return Drop(static_cast<QDropEvent*>(event));
        case QEvent::InputMethod:
            InputMethod(static_cast<QInputMethodEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    // The part of `inserted` that fits in place of the box's selection (at its caret).
    QString Fitting(const QString& inserted) const
    {
        const qsizetype held = box_->text().size() - box_->selectedText().size();
        return inserted.left(Module_Common::WholeCharactersWithin(inserted, units_ - held));
    }

    // A typed text: all of it goes in as the box puts it in; part of it is put in for it (one
    // step with what was typed before, as typing is); none of it, and nothing changes.
    bool Typed(const QString& text, QEvent* event)
    {
        const QString fitting = Fitting(text);
        if (fitting == text)
            return false;
        if (!fitting.isEmpty())
            box_->insert(fitting);
        event->accept();
        return true;
    }

    // An input method's text: of what it commits, the whole characters that fit go in and the
    // rest is refused, and the event still reaches the box, so that the composition it showed
    // ends (swallowed, its text would stay on show in a box that does not hold it).
    void InputMethod(QInputMethodEvent* input)
    {
        const QString commit = input->commitString();
        if (commit.isEmpty())
            return;
        const qsizetype replaced = qMin<qsizetype>(input->replacementLength(), box_->text().size());
        const qsizetype held = box_->text().size() - box_->selectedText().size() - qMax<qsizetype>(replaced, 0);
        const QString fitting = commit.left(Module_Common::WholeCharactersWithin(commit, units_ - held));
        if (fitting != commit)
            input->setCommitString(fitting, input->replacementStart(), input->replacementLength());
    }

    bool KeyPress(QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Paste)) {
            Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
        // A command (Ctrl, Alt, Meta) or a move is the box's own.
        if (!EditingKey(key))
            return false;
        // Each key that edits is a step of the undo history of its own: Ctrl+Z takes back the
        // last key, not all the typing before it.
        EndUndoStep(box_);
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || text.isEmpty())
            return false;
        return Typed(text, key);
    }

    // A paste: what fits, as one step of the undo history; nothing at all when none of it fits.
    void Paste(const QString& clip)
    {
        const QString fitting = Fitting(clip);
        if (fitting.isEmpty() && (!clip.isEmpty() || !box_->hasSelectedText()))
            return;
        EndUndoStep(box_);
        box_->insert(fitting);
        EndUndoStep(box_);
    }

    // The box's own menu, whose Paste goes through the limit.
    bool ContextMenu(QContextMenuEvent* event)
    {
        if (box_->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu)
            return false;
        // Its Paste is the one action that calls the box's paste (connected by name or by address).
        for (QAction* action : menu->actions())
            if (QObject::disconnect(action, SIGNAL(triggered()), box_, SLOT(paste())) ||
                QObject::disconnect(action, &QAction::triggered, box_, &QLineEdit::paste))
                QObject::connect(action, &QAction::triggered, this,
                                 [this] { Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }

    // A drop from elsewhere goes in where it falls, as much of it as fits (a text dragged within
    // the box only moves).
    bool Drop(QDropEvent* drop)
    {
        const QMimeData* data = drop->mimeData();
        if (!data || !data->hasText() || drop->source() == box_)
            return false;
        const QString text = data->text();
        const int at = box_->cursorPositionAt(drop->position().toPoint());
        const qsizetype room = units_ - box_->text().size();
        const QString fitting = text.left(Module_Common::WholeCharactersWithin(text, room));
        if (fitting == text)
            return false;
        drop->acceptProposedAction();
        if (fitting.isEmpty())
            return true;
        box_->setCursorPosition(at);
        EndUndoStep(box_);
        box_->insert(fitting);
        EndUndoStep(box_);
        box_->setFocus(Qt::MouseFocusReason);
        return true;
    }

    QLineEdit* box_;
    int units_;
    QPointer<const QValidator> inner_;
    QString accepted_; // the box's text as the last change left it
};

} // namespace

void InstallRedoKey()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new RedoKey(qApp);
    qApp->installEventFilter(installed);
}

QString KeepWholeCharacters(const QString& before, const QString& after, int units, int* caret)
{
    if (units <= 0 || after.size() <= units)
        return after;
    // What lies between the texts' common head and tail, never inside a surrogate pair.
    const auto [head, tail] = CommonEnds(before, after);
    const qsizetype added = after.size() - head - tail;
    // A change that only put text in, with the caret after it (a text set by the program has its
    // caret at its end, wherever it differs): what was there stays, and of what was put in the
    // whole characters that fit.
    const bool putIn = head + tail == before.size() && before.size() <= units &&
                       (!caret || (*caret >= head && *caret <= head + added));
    if (putIn) {
        const qsizetype keep = Module_Common::WholeCharactersWithin(after.mid(head, added), units - before.size());
        if (caret)
            *caret = int(head + keep);
        return after.left(head + keep) + after.right(tail);
    }
    // Any other (a text set by the program): its first whole characters.
    const QString kept = after.left(Module_Common::WholeCharactersWithin(after, units));
    if (caret)
        *caret = int(kept.size());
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
    InstallRedoKey();
    box->setValidator(new WholeCharacterValidator(box, units, own ? own->Inner() : before));
    delete own; // a limit set again replaces the one before
    if (box->text().size() > units)
        box->setText(KeepWholeCharacters(QString(), box->text(), units));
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
PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    InstallRedoKey();
}

PlainTextBox::PlainTextBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
    InstallRedoKey();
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
    // Each key that edits (a character, a line break, Backspace, Delete) is a step of the undo
    // history of its own: Ctrl+Z takes back the last key, not all the typing before it.
    if (!isReadOnly() && (EditingKey(event) || (!command && typed == QStringLiteral("\n")))) {
        QTextCursor step(document());
        step.beginEditBlock();
        QPlainTextEdit::keyPressEvent(event);
        step.endEditBlock();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A text committed is weighed as a typed one. Taken by the limit (kept in part or refused),
    // the rest of the event still reaches the box without it, so that the composition it showed
    // ends (or the next one shows): swallowed, its text would stay on show in a box that does not
    // hold it.
    if (limit && !isReadOnly() && event->replacementLength() == 0 && !event->commitString().isEmpty() &&
        LimitTook(event->commitString())) {
        QList<QInputMethodEvent::Attribute> attributes = event->attributes();
        attributes.removeIf([](const QInputMethodEvent::Attribute& a) { return a.type == QInputMethodEvent::Selection; });
        QInputMethodEvent rest(event->preeditString(), attributes);
        QPlainTextEdit::inputMethodEvent(&rest);
        event->accept();
        return;
    }
    // A text committed whole is a step of its own, as a typed key is.
    if (!isReadOnly() && event->preeditString().isEmpty() && !event->commitString().isEmpty()) {
        QTextCursor step(document());
        step.beginEditBlock();
        QPlainTextEdit::inputMethodEvent(event);
        step.endEditBlock();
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
    const auto [head, tail] = CommonEnds(from, to);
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
