#include "foundation/widgets/keyroads.h"

#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/typeahead.h"
#include "foundation/widgets/windowutil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

bool IsEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsMenuKey(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// A key that moves the current row up or down the list (with Ctrl for Home and End).
bool IsRowMove(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return mods == Qt::NoModifier;
    case Qt::Key_Home:
    case Qt::Key_End:
        return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    default:
        return false;
    }
}

// Whether the view shows the index as chosen (its row, or the cell, selected).
bool Chosen(const QAbstractItemView* view, const QModelIndex& index)
{
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return true;
    return view->selectionBehavior() == QAbstractItemView::SelectRows
               ? selection->isRowSelected(index.row(), index.parent())
               : selection->isSelected(index);
}

// Where a right click on the row of the index lands: the middle of its first cell on screen;
// none for a row none of whose cells is shown (it is never put on the top row in its place).
std::optional<QPoint> RowPoint(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect area = view->viewport()->rect();
    if (!index.isValid())
        return area.topLeft() + QPoint(4, 4);
    view->scrollTo(index);
    const int columns = index.model()->columnCount(index.parent());
    for (int c = 0; c < columns; ++c) {
        const QRect cell = view->visualRect(index.sibling(index.row(), c)).intersected(area);
        if (!cell.isEmpty())
            return cell.center();
    }
    return std::nullopt;
}

class ListKeyFilter : public QObject {
public:
    explicit ListKeyFilter(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != view_ || event->type() != QEvent::KeyPress || passing_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = view_->currentIndex();
        // (An open editor of a cell has the keys itself: they never reach the view.)
        if (IsEnter(key) && current.isValid()) {
            emit view_->doubleClicked(current);
            return true;
        }
        if (IsMenuKey(key)) {
            RightClick(current);
            return true;
        }
        // Any other key goes to the view (and on to its window when the view leaves it); a
        // current row it moved is then a click on the new row.
        const QPersistentModelIndex before(current);
        QPointer<QAbstractItemView> view(view_);
        passing_ = true;
        QCoreApplication::sendEvent(view_, event);
        if (!view)
            return true;
        passing_ = false;
        event->setAccepted(true); // the windows above had their turn already
        const QModelIndex after = view_->currentIndex();
        if (after.isValid() && QModelIndex(before) != after) {
            emit view_->clicked(after);
        } else if (after.isValid() && IsRowMove(key) && view_->selectionMode() != QAbstractItemView::NoSelection &&
                   !Chosen(view_, after)) {
            // The key leads to the current row itself (Ctrl+Home on the first row, Down on the
            // last) while nothing is chosen there, only its focus frame shown: it chooses that
            // row, as a click on it does.
            view_->setCurrentIndex(after); // selects it as the view's own rules select a current row
            if (Chosen(view_, after)) // a row that cannot be chosen stays as it was
                emit view_->clicked(after);
        }
        return true;
    }

private:
    // A right button pressed and let go on the row, and the pop-up request a right click sends.
    // The press and release are marked as the program's own (a list may tell them from the
    // person's clicks).
    void RightClick(const QModelIndex& current)
    {
        QPointer<QWidget> viewport(view_->viewport());
        const std::optional<QPoint> shown = RowPoint(view_, current);
        if (!shown)
            return;
        const QPoint at = *shown;
        const QPoint global = viewport->mapToGlobal(at);
        const QPoint inWindow = viewport->mapTo(viewport->window(), at);
        QMouseEvent press(QEvent::MouseButtonPress, at, inWindow, global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
        QCoreApplication::sendEvent(viewport, &press);
        if (!viewport)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, at, inWindow, global, Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
        QCoreApplication::sendEvent(viewport, &release);
        if (!viewport)
            return;
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, global);
        QCoreApplication::sendEvent(viewport, &menu);
    }

    QAbstractItemView* view_;
    bool passing_ = false;
};

bool InsideComboBox(const QWidget* w)
{
    for (const QObject* p = w->parent(); p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

QString Plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

bool IsCloseCaption(const QString& caption)
{
    const QString plain = Plain(caption);
    return plain.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0 ||
           plain.compare(QLatin1String("Exit"), Qt::CaseInsensitive) == 0;
}

// The window's own Close or Exit command: a button or menu item marked as such (the property
// "CloseCommand"), else one named cmdClose, cmdExit, mnuClose or mnuExit, else one captioned
// Close or Exit. Only what the person could use now: on screen (a button) and enabled.
std::function<void()> CloseCommand(QWidget* window)
{
    static const QStringList names = {QStringLiteral("cmdClose"), QStringLiteral("cmdExit"),
                                      QStringLiteral("mnuClose"), QStringLiteral("mnuExit")};
    auto usable = [window](QAbstractButton* b) {
        return b->window() == window && b->isVisible() && b->isEnabled();
    };
    auto ofWindow = [window](QAction* a) {
        QObject* p = a->parent();
        while (p && !p->isWidgetType())
            p = p->parent();
        return p && static_cast<QWidget*>(p)->window() == window && a->isEnabled() && !a->menu();
    };
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    const QList<QAction*> actions = window->findChildren<QAction*>();
    using Test = std::function<bool(const QObject*, const QString&)>;
    const Test tests[] = {
        [](const QObject* o, const QString&) { return o->property("CloseCommand").toBool(); },
        [](const QObject* o, const QString&) { return names.contains(o->objectName()); },
        [](const QObject*, const QString& caption) { return IsCloseCaption(caption); },
    };
    for (const Test& test : tests) {
        for (QAbstractButton* b : buttons)
            if (usable(b) && test(b, b->text()))
                return [b = QPointer<QAbstractButton>(b)] {
                    if (b)
                        b->click();
                };
        for (QAction* a : actions)
            if (ofWindow(a) && test(a, a->text()))
                return [a = QPointer<QAction>(a)] {
                    if (a)
                        a->trigger();
                };
    }
    return {};
}

// Esc on a window that can be closed, the window's own Close or Exit (or Alt+F4); true when it
// took the key.
bool EscapeCloses(QObject* watched)
{
    // The window sees the key only when no box in it took it.
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || !window->isVisible())
        return false;
    if (qobject_cast<QDialog*>(window) || qobject_cast<QMenu*>(window) || window->windowType() == Qt::Popup)
        return false;
    if (window == Globals::MainForm.data() || Module_Common::IsWincloseDisabled(window))
        return false;
    if (const std::function<void()> command = CloseCommand(window))
        command();
    else
        window->close();
    return true;
}

// Alt (with Shift or not, without Ctrl) and a key that gives a character: a chord no access key
// answered (an access key's shortcut takes the key before any box sees it).
bool IsUnansweredAltChord(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::AltModifier)
        return false;
    const QString text = k->text();
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// An open menu, or the menu bar the keyboard is in, chooses by the letter, Alt held or not.
bool ChoosesByLetter(const QObject* o)
{
    return qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o);
}

// Enter on a push button with the keyboard, in a window that is no dialog (a dialog presses its
// focused or default button itself).
QPushButton* ButtonEnterPresses(QObject* watched, const QKeyEvent* k)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !IsEnter(k) || !button->hasFocus() || !button->isEnabled())
        return nullptr;
    if (qobject_cast<QDialog*>(button->window()))
        return nullptr;
    return button;
}

bool g_programKeysInstalled = false;

} // namespace

namespace KeyRoads {

void GiveListKeys(QAbstractItemView* view)
{
    if (!view || view->property("olvListKeys").toBool())
        return;
    view->setProperty("olvListKeys", true);
    view->installEventFilter(new ListKeyFilter(view));
}

void GiveListKeys(QWidget* window)
{
    if (!window)
        return;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (!InsideComboBox(view))
            GiveListKeys(view);
}

void GiveCommandKeys(QWidget* window, const QList<Module_Main::NamedAccessKey>& commands)
{
    Module_Main::MarkAccessKeys(window, commands);
    GiveListKeys(window);
}

void GivePaneKeys(QWidget* window, std::function<QList<Pane>()> panes)
{
    if (!window || !panes)
        return;
    auto move = [window, panes](bool forward) {
        QList<Pane> shown;
        for (const Pane& p : panes())
            if (p.area && p.target && p.target->isVisible() && p.target->isEnabled())
                shown.append(p);
        if (shown.isEmpty())
            return;
        const QWidget* focus = window->focusWidget();
        qsizetype at = -1;
        for (qsizetype i = 0; i < shown.size() && focus; ++i)
            if (shown[i].area == focus || shown[i].area->isAncestorOf(focus)) {
                at = i;
                break;
            }
        const qsizetype count = shown.size();
        const qsizetype next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
        shown[next].target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    };
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), window);
    next->setObjectName(QStringLiteral("NextPaneKey"));
    QObject::connect(next, &QShortcut::activated, window, [move] { move(true); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), window);
    previous->setObjectName(QStringLiteral("PreviousPaneKey"));
    QObject::connect(previous, &QShortcut::activated, window, [move] { move(false); });
}

ProgramKeys::ProgramKeys(QObject* parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

ProgramKeys::~ProgramKeys()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ProgramKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsUnansweredAltChord(key)) {
        if (ChoosesByLetter(watched))
            return false;
        // Rung once, at the widget the key was given to (the key then goes no further).
        ListTypeAhead::Bell();
        return true;
    }
    if (QPushButton* button = ButtonEnterPresses(watched, key)) {
        button->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return EscapeCloses(watched);
    return false;
}

void InstallProgramKeys()
{
    if (g_programKeysInstalled || !qApp)
        return;
    g_programKeysInstalled = true;
    new ProgramKeys(qApp);
}

bool ProgramKeysInstalled() { return g_programKeysInstalled; }

} // namespace KeyRoads
