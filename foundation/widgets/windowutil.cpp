/*
 * Gives the windows their shared behaviour: staying on top, refusing a close, finding or adding a
 * list entry, clearing a form, settling a layout, drawing a plain progress bar and placing a
 * window clear of others. What a call leaves behind is kept on the widget itself, as a child
 * object or a property, so it goes when the widget goes. The placing takes three steps:
 * KeepClearOfNotices marks controls, AreasKeptClear turns the marks and the open dialogs into
 * screen rectangles, and SpotKeepingClear picks a position from those.
 */
#include "foundation/widgets/windowutil.h"

#include "foundation/clock.h"
#include "foundation/errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QCoreApplication>
#include <QLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace Module_Common {
namespace {

// The name is how IsWincloseDisabled finds the guard again, so the guard must be a direct child of
// its window and keep this name.
const char* const kCloseGuardName = "olvCloseGuard";

// Swallows the close requests that come from the window system.
class CloseGuard : public QObject {
public:
    CloseGuard(QObject* parent, std::function<void()> instead)
        : QObject(parent), instead_(std::move(instead))
    {
        setObjectName(QLatin1String(kCloseGuardName));
    }

protected:
    // A spontaneous event comes from the window system; the event close() makes is not spontaneous
    // and passes on to the window. Returning true keeps the swallowed close from reaching the
    // window's own closeEvent.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            // The zero timer runs the command only after this event has been dealt with, so it may
            // close or delete the window. With the guard as context, a command still waiting is
            // dropped when the window is destroyed.
            if (instead_)
                QTimer::singleShot(0, this, instead_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> instead_;
};

// Changing window flags hides a shown window; show it again as it was, without activating it.
void ChangeFlags(QWidget* window, Qt::WindowFlags flags)
{
    const bool wasVisible = window->isVisible();
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlags(flags);
    if (wasVisible) {
        // The attribute is forced on for this one show, so that the window does not take the
        // keyboard from the one in use, then put back to what the window had.
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
}

} // namespace

bool SetWindowAlwaysONTop(QWidget* window)
{
    if (!window) {
        ReportError(nullptr, QStringLiteral("SetWindowAlwaysONTop : "), false, ErrNo::InvalidArgument,
                    QStringLiteral("Invalid window handle"));
        return false;
    }
    // A window already on top is left alone, since setting the flags again would hide and show it
    // for nothing.
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        ChangeFlags(window, window->windowFlags() | Qt::WindowStaysOnTopHint);
    return true;
}

bool DisableWinclose(QWidget* window, std::function<void()> instead)
{
    if (!window) {
        ReportError(nullptr, QStringLiteral("DisableWinclose : "), false, ErrNo::InvalidArgument,
                    QStringLiteral("Invalid window handle"));
        return false;
    }
    Qt::WindowFlags flags = window->windowFlags();
    // CustomizeWindowHint turns off the default title-bar parts, so the title, the system menu and
    // the minimize and maximize buttons must be asked for by name to stay.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint;
    flags &= ~Qt::WindowCloseButtonHint;
    if (flags != window->windowFlags())
        ChangeFlags(window, flags);
    // One guard per window: a second call finds the first one and keeps it, along with the first
    // call's `instead`.
    if (!IsWincloseDisabled(window))
        window->installEventFilter(new CloseGuard(window, std::move(instead)));
    return true;
}

bool IsWincloseDisabled(const QWidget* window)
{
    // Only direct children are searched, so a guard on a dialog or other window nested inside this
    // one does not count.
    return window &&
           window->findChild<QObject*>(QLatin1String(kCloseGuardName), Qt::FindDirectChildrenOnly) != nullptr;
}

void SelectOrAddListItem(QListWidget* list, const QString& text)
{
    if (!list)
        return;
    bool found = false;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            found = true;
        }
    }
    if (!found && !text.isEmpty()) {
        list->addItem(text);
        list->setCurrentRow(list->count() - 1);
    }
}

void SelectOrAddListItem(QComboBox* list, const QString& text)
{
    if (!list)
        return;
    bool found = false;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            list->setCurrentIndex(i);
            found = true;
        }
    }
    if (!found && !text.isEmpty()) {
        list->addItem(text);
        list->setCurrentIndex(list->count() - 1);
    }
}

void SelectOrAddListItem(QWidget* list, const QString& text)
{
    // A null list fails both casts, so nothing happens.
    if (auto* lw = qobject_cast<QListWidget*>(list))
        SelectOrAddListItem(lw, text);
    else if (auto* cb = qobject_cast<QComboBox*>(list))
        SelectOrAddListItem(cb, text);
}

void ClearForm(QWidget* window)
{
    if (!window) {
        ReportError(nullptr, QStringLiteral("Clear Form () : "), false, ErrNo::InvalidArgument,
                    QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    // The search goes through every level of children, so it also meets the inner line edits of
    // date and number boxes; the parent test below passes over them, since emptying one would
    // spoil the box's own value.
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(-1);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // the line edit inside an editable combo box belongs to the combo box
            if (!qobject_cast<QComboBox*>(edit->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                edit->setText(QString());
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            text->clear();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->clear();
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
            // QTimeEdit derives from QDateTimeEdit, so it is ruled out by name. Only the date is
            // set: a box with date and time keeps its time.
            if (!qobject_cast<QTimeEdit*>(w))
                picker->setDate(Clock::Today());
        }
    }
}

void SettleFixedSize(QWidget* window)
{
    if (!window || !window->layout())
        return;
    // The null receiver delivers the waiting layout requests of all objects, so the nested layouts
    // are up to date before the outer one is worked out on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->layout()->activate();
}

void DrawWithPlainFills(QProgressBar* bar)
{
    if (!bar)
        return;
    // One style for every such bar, owned by the application (a widget does not own its style).
    static QPointer<QStyle> plain;
    // The pointer turns null by itself if the style is destroyed with the application object, and
    // the next call then makes a new one.
    if (!plain) {
        plain = QStyleFactory::create(QStringLiteral("Windows"));
        if (!plain)
            return; // no such style in this Qt: the bar keeps the desktop's
        plain->setParent(QCoreApplication::instance());
    }
    bar->setStyle(plain);
}

namespace {
const char* const kKeptClear = "olvKeptClearOfNotices";

// Sums the overlap with each rectangle, so a part under two of them counts twice. An overlap of 10
// by 20 pixels adds 200.
qint64 CoveredArea(const QRect& at, const QList<QRect>& keepClear)
{
    qint64 covered = 0;
    for (const QRect& r : keepClear) {
        const QRect both = at.intersected(r);
        if (!both.isEmpty())
            covered += qint64(both.width()) * both.height();
    }
    return covered;
}
} // namespace

void KeepClearOfNotices(const QList<QWidget*>& controls)
{
    for (QWidget* c : controls)
        if (c)
            c->setProperty(kKeptClear, true);
}

QList<QRect> AreasKeptClear(const QWidget* except)
{
    QList<QRect> areas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A minimized window still counts as visible in Qt, hence the separate test.
        if (w == except || !w->isVisible() || w->isMinimized())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        // A box or a modal dialog: the whole of it.
        if (w->isModal() || qobject_cast<QDialog*>(w)) {
            // The frame is included, so that the title bar stays uncovered too.
            areas << w->frameGeometry();
            continue;
        }
        // A marked control on a hidden page is not visible and reserves nothing. Its position is
        // relative to its parent, so it is mapped to the screen.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->property(kKeptClear).toBool() && c->isVisible())
                areas << QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    return areas;
}

QPoint SpotKeepingClear(const QRect& area, const QSize& size, const QPoint& preferred, const QList<QRect>& keepClear)
{
    if (CoveredArea(QRect(preferred, size), keepClear) == 0)
        return preferred;
    // The spots of the area, a few pixels apart: the one covering least, then nearest the preferred.
    constexpr int step = 4;
    // QRect::right() is the last pixel inside, hence the + 1: an area from 0 to 999 and a width of
    // 300 give 700. A window wider than the area gets the left edge as its only column.
    const int lastX = std::max(area.left(), area.right() + 1 - size.width());
    const int lastY = std::max(area.top(), area.bottom() + 1 - size.height());
    QPoint best = preferred;
    // The preferred spot is the first candidate, at distance 0, so another must cover strictly
    // less to replace it; distance only decides between the spots of the grid.
    qint64 bestCovered = CoveredArea(QRect(preferred, size), keepClear);
    qint64 bestDistance = 0;
    for (int y = area.top(); y <= lastY; y += step) {
        for (int x = area.left(); x <= lastX; x += step) {
            const qint64 covered = CoveredArea(QRect(QPoint(x, y), size), keepClear);
            const qint64 dx = x - preferred.x();
            const qint64 dy = y - preferred.y();
            const qint64 distance = dx * dx + dy * dy;
            if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = QPoint(x, y);
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace Module_Common
