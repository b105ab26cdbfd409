#include "foundation/widgets/heldplaces.h"

#include "foundation/captions.h"
#include "foundation/widgets/listutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QShortcutEvent>
#include <QStringList>
#include <QWindow>

namespace HeldPlaces {

namespace {

QPoint HeldPointOf(const QEvent& event)
{
    if (event.type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent&>(event).pos();
    return static_cast<const QMouseEvent&>(event).position().toPoint();
}

// The input given, at another point (of the widget w).
std::unique_ptr<QEvent> HeldInputAt(const QEvent& given, QWidget* w, QPoint local)
{
    const QPoint global = w->mapToGlobal(local);
    if (given.type() == QEvent::ContextMenu) {
        const auto& menu = static_cast<const QContextMenuEvent&>(given);
        return std::make_unique<QContextMenuEvent>(menu.reason(), local, global, menu.modifiers());
    }
    const auto& mouse = static_cast<const QMouseEvent&>(given);
    auto moved = std::make_unique<QMouseEvent>(mouse.type(), QPointF(local), QPointF(w->mapTo(w->window(), local)),
                                               QPointF(global), mouse.button(), mouse.buttons(), mouse.modifiers(),
                                               mouse.pointingDevice());
    moved->setTimestamp(mouse.timestamp());
    return moved;
}

bool HeldUsable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

QPoint Inside(QPoint p, const QRect& r)
{
    return {qBound(r.left(), p.x(), r.right()), qBound(r.top(), p.y(), r.bottom())};
}

// A widget clicked: the same widget, at the same point (its middle when it has shrunk since).
class WidgetPlace : public Module_Common::HeldPlace {
public:
    WidgetPlace(QWidget* w, QPoint at) : widget_(w), at_(at)
    {
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
            if (auto* button = qobject_cast<QAbstractButton*>(p)) {
                what_ = Module_Main::CaptionText(1273, QStringLiteral("the button \"%1\""))
                            .arg(button->text().remove(QLatin1Char('&')).trimmed());
                return;
            }
        what_ = Module_Main::CaptionText(1274, QStringLiteral("a place in the window \"%1\"")).arg(Title(w));
    }
    std::unique_ptr<QEvent> Now(const QEvent& given, QObject** to) override
    {
        if (!widget_ || !HeldUsable(widget_))
            return nullptr;
        *to = widget_;
        return HeldInputAt(given, widget_, widget_->rect().contains(at_) ? at_ : widget_->rect().center());
    }
    QString What() const override { return what_; }

private:
    QPointer<QWidget> widget_;
    QPoint at_;
    QString what_;
};

// The texts a row shows, column by column.
QStringList RowTexts(const QModelIndex& index)
{
    QStringList texts;
    const QAbstractItemModel* model = index.model();
    const int columns = model->columnCount(index.parent());
    for (int c = 0; c < columns; ++c)
        texts << model->index(index.row(), c, index.parent()).data(Qt::DisplayRole).toString();
    return texts;
}

// What names a row of a list: its key when it has one (a list view's item key or its model's, else
// the record it was filled from, as the person saw it), else the texts it shows.
QStringList RowKey(const QModelIndex& index)
{
    const QModelIndex first = index.sibling(index.row(), 0);
    for (const int role : {Module_Common::ItemKeyRole, Module_Common::LoadedRowRole})
        if (const QString key = first.data(role).toString(); !key.isEmpty())
            return {QString::number(role), key};
    return RowTexts(index);
}

// How the row is named to the person: what it shows (its record's fields when it has one).
QString RowShown(const QModelIndex& index)
{
    const QString loaded = index.sibling(index.row(), 0).data(Module_Common::LoadedRowRole).toString();
    const QStringList fields = loaded.isEmpty() ? RowTexts(index) : loaded.split(QLatin1Char('\t'));
    QStringList shown;
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            shown << field.trimmed();
    QString named = shown.join(QStringLiteral(" - "));
    if (named.size() > 80)
        named = named.left(77) + QStringLiteral("...");
    return named;
}

// A row of a list clicked: the same row by its key, at the same spot of the same cell wherever
// the row stands now. A click beside every row lands only where there is still no row.
class RowPlace : public Module_Common::HeldPlace {
public:
    RowPlace(QAbstractItemView* view, QPoint at) : view_(view), at_(at)
    {
        const QModelIndex index = view->indexAt(at);
        if (!index.isValid())
            return;
        row_ = index;
        column_ = index.column();
        offset_ = at - view->visualRect(index).topLeft();
        for (QModelIndex i = index; i.isValid(); i = i.parent())
            path_.prepend(RowKey(i));
        what_ = Module_Main::CaptionText(1275, QStringLiteral("the row \"%1\"")).arg(RowShown(index));
    }
    std::unique_ptr<QEvent> Now(const QEvent& given, QObject** to) override
    {
        if (!view_ || !HeldUsable(view_))
            return nullptr;
        QWidget* port = view_->viewport();
        if (path_.isEmpty()) {
            if (view_->indexAt(at_).isValid())
                return nullptr;
            *to = port;
            return HeldInputAt(given, port, at_);
        }
        const QModelIndex row = Found();
        if (!row.isValid())
            return nullptr;
        QRect cell = view_->visualRect(row);
        if (!port->rect().intersects(cell)) {
            view_->scrollTo(row);
            cell = view_->visualRect(row);
        }
        // Its cell no longer shown (the window hid its column, or the row): the click is not put
        // on another row in its place.
        if (cell.isEmpty())
            return nullptr;
        *to = port;
        return HeldInputAt(given, port, Inside(Inside(cell.topLeft() + offset_, cell), port->rect()));
    }
    QString What() const override { return what_; }

private:
    // The row clicked as the list holds it now: where its model kept it while it still has its
    // key, else the one row of that key, level by level. A model's word that its reloads keep
    // each row on its key is not taken for it: the row is asked its key.
    QModelIndex Found() const
    {
        QAbstractItemModel* model = view_->model();
        if (!model)
            return {};
        if (row_.isValid() && row_.model() == model && RowKey(row_) == path_.last())
            return model->index(row_.row(), column_, row_.parent());
        QModelIndex parent;
        for (const QStringList& texts : path_) {
            QModelIndex found;
            const int rows = model->rowCount(parent);
            for (int r = 0; r < rows; ++r) {
                const QModelIndex candidate = model->index(r, 0, parent);
                if (RowKey(candidate) != texts)
                    continue;
                if (found.isValid())
                    return {}; // two alike: neither is the one clicked for certain
                found = candidate;
            }
            if (!found.isValid())
                return {};
            parent = found;
        }
        return model->index(parent.row(), column_, parent.parent());
    }

    QPointer<QAbstractItemView> view_;
    QPoint at_;
    QPersistentModelIndex row_;
    int column_ = 0;
    QPoint offset_;
    QList<QStringList> path_; // the key of the row and of each row above it, the top first
    QString what_;
};

// The pointer moved with a button down while the press is held (a hand that shakes as it clicks,
// a drag): nothing is dragged. Given on to a list during the wait, the move would select the rows
// it passes over and make the row under the pointer the current one, in the list as it stands
// before its reload; the press lands on its own row once the wait is over. Only the moves in the
// window of a press that is held, while it is: a window whose press went through (another window
// waits) drags as usual.
class DragsWhileHeld : public QObject {
public:
    static void Held(const QPointer<QWidget>& window, bool held)
    {
        static DragsWhileHeld* filter = nullptr;
        if (!filter && QCoreApplication::instance()) {
            filter = new DragsWhileHeld;
            filter->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(filter);
        }
        if (!filter)
            return;
        if (held)
            filter->windows_ << window;
        else
            filter->windows_.removeOne(window);
    }

protected:
    bool eventFilter(QObject* to, QEvent* event) override
    {
        return event->type() == QEvent::MouseMove && to->isWidgetType() &&
               static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton &&
               windows_.contains(static_cast<QWidget*>(to)->window());
    }

private:
    QList<QPointer<QWidget>> windows_; // the window of each press held (once for each)
};

// A press held: its place, and its window's drags eaten until it is delivered or dropped.
class PressPlace : public Module_Common::HeldPlace {
public:
    PressPlace(std::unique_ptr<Module_Common::HeldPlace> place, QWidget* window)
        : place_(std::move(place)), window_(window)
    {
        DragsWhileHeld::Held(window_, true);
    }
    ~PressPlace() override { DragsWhileHeld::Held(window_, false); }
    std::unique_ptr<QEvent> Now(const QEvent& given, QObject** to) override { return place_->Now(given, to); }
    QString What() const override { return place_->What(); }

private:
    std::unique_ptr<Module_Common::HeldPlace> place_;
    QPointer<QWidget> window_; // (null once gone: its entry is null too)
};

// A control that was greyed (or hidden) when the pointer gave it the input: there it did nothing,
// as it does nothing without a wait, and it never acts once the control is usable again (a Delete
// clicked while a form was locked for its send deleted the item chosen once the send was over).
class UnusablePlace : public Module_Common::HeldPlace {
public:
    std::unique_ptr<QEvent> Now(const QEvent&, QObject**) override { return nullptr; }
    QString What() const override { return {}; } // it chose nothing: the person is not told
};

// The widget under a window that takes no input (the wait note), at the point given on it (*at,
// made the widget's own): the window it stands over, else the active one, else another of the
// program's windows there. Null for any other widget.
QWidget* UnderAWindowTakingNoInput(QWidget* w, QPoint* at)
{
    if (!w->isWindow() || !(w->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                            w->windowFlags().testFlag(Qt::WindowTransparentForInput)))
        return nullptr;
    const QPoint global = w->mapToGlobal(*at);
    const auto takes = [&](QWidget* top) {
        return top && top != w && top->isVisible() && !top->testAttribute(Qt::WA_TransparentForMouseEvents) &&
               top->frameGeometry().contains(global);
    };
    QWidget* top = qobject_cast<QWidget*>(w->property(kShownOver).value<QObject*>());
    if (!takes(top))
        top = QApplication::activeWindow();
    if (!takes(top)) {
        top = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (takes(candidate))
                top = candidate;
    }
    if (!top)
        return nullptr;
    QWidget* under = top->childAt(top->mapFromGlobal(global));
    if (!under)
        under = top;
    *at = under->mapFromGlobal(global);
    return under;
}

} // namespace

std::unique_ptr<Module_Common::HeldPlace> Of(QObject* to, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        break;
    default:
        return nullptr;
    }
    if (!to || !to->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(to);
    QPoint at = event.type() == QEvent::Wheel ? QPoint() : HeldPointOf(event);
    if (QWidget* under = UnderAWindowTakingNoInput(w, &at))
        w = under;
    if (!HeldUsable(w))
        return std::make_unique<UnusablePlace>();
    if (event.type() == QEvent::Wheel)
        return nullptr; // a wheel turn goes to the widget it was given to
    std::unique_ptr<Module_Common::HeldPlace> place;
    if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
        view && view->viewport() == w && !qobject_cast<QHeaderView*>(view))
        place = std::make_unique<RowPlace>(view, at);
    else
        place = std::make_unique<WidgetPlace>(w, at);
    if (event.type() == QEvent::MouseButtonPress)
        return std::make_unique<PressPlace>(std::move(place), w->window());
    return place;
}

QString Typed(const QEvent& key)
{
    if (key.type() != QEvent::KeyPress)
        return {};
    const auto& k = static_cast<const QKeyEvent&>(key);
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = k.text();
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return {};
    return text;
}

bool Secret(QObject* box)
{
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

QObject* WindowOf(QObject* o)
{
    return o && o->isWidgetType() ? static_cast<QWidget*>(o)->window() : nullptr;
}

QString Title(QObject* window)
{
    // A window with no title of its own (a drop-down's list, a note) is named by the window it
    // was opened from.
    for (QWidget* w = window && window->isWidgetType() ? static_cast<QWidget*>(window)->window() : nullptr; w;) {
        if (QString title = w->windowTitle().remove(QStringLiteral("[*]")).trimmed(); !title.isEmpty())
            return title;
        QWidget* from = w->parentWidget();
        if (!from && w->windowHandle() && w->windowHandle()->transientParent())
            from = QWidget::find(w->windowHandle()->transientParent()->winId());
        w = from ? from->window() : nullptr;
    }
    return {};
}

Module_Common::PopupGesture Gesture(const QEvent& event)
{
    using Module_Common::PopupGesture;
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(event);
        const Qt::KeyboardModifiers mods = k.modifiers() & ~Qt::KeypadModifier;
        const bool menuKey = (k.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                             (k.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
        return menuKey ? PopupGesture::Starts : PopupGesture::None;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent&>(event).button() != Qt::RightButton)
            return PopupGesture::None;
        return event.type() == QEvent::MouseButtonPress ? PopupGesture::Starts : PopupGesture::Continues;
    case QEvent::ContextMenu:
        return PopupGesture::Either;
    default:
        return PopupGesture::None;
    }
}

QString KeyName(const QEvent& key)
{
    if (key.type() == QEvent::Shortcut)
        return static_cast<const QShortcutEvent&>(key).key().toString(QKeySequence::NativeText);
    if (key.type() != QEvent::KeyPress)
        return {};
    const auto& k = static_cast<const QKeyEvent&>(key);
    switch (k.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return {};
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = k.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(k.key()))).toString(QKeySequence::NativeText);
}

} // namespace HeldPlaces
