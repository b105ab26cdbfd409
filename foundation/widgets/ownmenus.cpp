// Qt's menus that run a loop of their own, opened without one.
#include "foundation/widgets/ownmenus.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace OwnMenus {

namespace {

// The protected parts of the widgets that their own menus ask.
struct SpinBoxParts : QAbstractSpinBox {
    using QAbstractSpinBox::stepEnabled;
};
struct ScrollBarParts : QScrollBar {
    using QScrollBar::initStyleOption;
};

// A menu opened where Qt opens it, standing once the request has been handled.
bool Popup(QMenu* menu, const QPoint& at, QContextMenuEvent* event)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    event->accept();
    return true;
}

// A box's menu as Qt makes it: the line's editing entries, Select All of the box's value in place
// of the line's, Step up and Step down as the box can take them now, with Qt's texts.
bool BoxMenu(QAbstractSpinBox* box, QContextMenuEvent* event)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("QAbstractSpinBox", source); };
    auto* line = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QMenu* menu = line ? line->createStandardContextMenu() : nullptr;
    if (!menu)
        return false;
    // The box's Select All selects its value (not a prefix or a suffix), in place of the line's
    // (the one action that calls the line's selectAll, connected by name or by address).
    QAction* lineSelectAll = nullptr;
    for (QAction* action : menu->actions())
        if (QObject::disconnect(action, SIGNAL(triggered()), line, SLOT(selectAll())) ||
            QObject::disconnect(action, &QAction::triggered, line, &QLineEdit::selectAll))
            lineSelectAll = action;
    auto* selectAll = new QAction(text("&Select All"), menu);
    selectAll->setShortcut(QKeySequence::SelectAll);
    menu->insertAction(lineSelectAll, selectAll);
    if (lineSelectAll)
        menu->removeAction(lineSelectAll);
    menu->addSeparator();
    const QAbstractSpinBox::StepEnabled steps = (box->*&SpinBoxParts::stepEnabled)();
    QAction* up = menu->addAction(text("&Step up"));
    up->setEnabled(steps & QAbstractSpinBox::StepUpEnabled);
    QAction* down = menu->addAction(text("Step &down"));
    down->setEnabled(steps & QAbstractSpinBox::StepDownEnabled);
    menu->addSeparator();
    QObject::connect(selectAll, &QAction::triggered, box, &QAbstractSpinBox::selectAll);
    QObject::connect(up, &QAction::triggered, box, [box] { box->stepBy(1); });
    QObject::connect(down, &QAction::triggered, box, [box] { box->stepBy(-1); });
    // At the pointer, or for the Menu key over the middle of the box.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : box->mapToGlobal(QPoint(event->pos().x(), 0)) + QPoint(box->width() / 2, box->height() / 2);
    return Popup(menu, at, event);
}

// The value a point along the scroll bar stands for, as its own Scroll here reckons it.
int ValueAt(const QScrollBar* bar, int pos)
{
    QStyleOptionSlider opt;
    (bar->*&ScrollBarParts::initStyleOption)(&opt);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    int low = 0;
    int high = 0;
    if (bar->orientation() == Qt::Horizontal) {
        low = groove.x();
        high = groove.right() - slider.width() + 1;
        if (bar->layoutDirection() == Qt::RightToLeft)
            opt.upsideDown = !opt.upsideDown;
    } else {
        low = groove.y();
        high = groove.bottom() - slider.height() + 1;
    }
    return QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), pos - low, high - low, opt.upsideDown);
}

// A scroll bar's menu as Qt makes it, with Qt's texts (where the style offers one).
bool ScrollBarMenu(QScrollBar* bar, QContextMenuEvent* event)
{
    if (!bar->style()->styleHint(QStyle::SH_ScrollBar_ContextMenu, nullptr, bar))
        return false;
    const auto text = [](const char* source) { return QCoreApplication::translate("QScrollBar", source); };
    const bool across = bar->orientation() == Qt::Horizontal;
    auto* menu = new QMenu(bar);
    QAction* here = menu->addAction(text("Scroll here"));
    menu->addSeparator();
    QAction* first = menu->addAction(across ? text("Left edge") : text("Top"));
    QAction* last = menu->addAction(across ? text("Right edge") : text("Bottom"));
    menu->addSeparator();
    QAction* pageBack = menu->addAction(across ? text("Page left") : text("Page up"));
    QAction* pageOn = menu->addAction(across ? text("Page right") : text("Page down"));
    menu->addSeparator();
    QAction* stepBack = menu->addAction(across ? text("Scroll left") : text("Scroll up"));
    QAction* stepOn = menu->addAction(across ? text("Scroll right") : text("Scroll down"));
    const int pos = across ? event->pos().x() : event->pos().y();
    QObject::connect(here, &QAction::triggered, bar, [bar, pos] { bar->setValue(ValueAt(bar, pos)); });
    const std::pair<QAction*, QAbstractSlider::SliderAction> moves[] = {
        {first, QAbstractSlider::SliderToMinimum},        {last, QAbstractSlider::SliderToMaximum},
        {pageBack, QAbstractSlider::SliderPageStepSub},   {pageOn, QAbstractSlider::SliderPageStepAdd},
        {stepBack, QAbstractSlider::SliderSingleStepSub}, {stepOn, QAbstractSlider::SliderSingleStepAdd}};
    for (const auto& [action, move] : moves)
        QObject::connect(action, &QAction::triggered, bar, [bar, move = move] { bar->triggerAction(move); });
    return Popup(menu, event->globalPos(), event);
}

// A tool button's menu that opens as the button is pressed (the month's of a date box's calendar):
// where Qt puts it, below the button (above it when there is no room below), the button held
// down while it stands, what is chosen also the button's triggered(). The menu is the button's
// own: it stays once closed.

bool ButtonMenu(QToolButton* button, QMouseEvent* press)
{
    QMenu* menu = button->menu();
    if (!menu || button->popupMode() != QToolButton::InstantPopup || press->button() != Qt::LeftButton ||
        menu->isVisible())
        return false;
    const QRect area = button->screen() ? button->screen()->availableGeometry() : QRect();
    const QSize size = menu->sizeHint();
    const QRect rect = button->rect();
    QPoint at = button->mapToGlobal(button->isRightToLeft() ? rect.bottomRight() - QPoint(size.width() - 1, 0)
                                                            : rect.bottomLeft());
    if (area.isValid() && at.y() + size.height() > area.bottom())
        at.setY(button->mapToGlobal(rect.topLeft()).y() - size.height());
    button->setDown(true);
    // (An entry chosen is triggered after the menu has hidden.)
    const QMetaObject::Connection chosen = QObject::connect(menu, &QMenu::triggered, button, &QToolButton::triggered);
    QObject::connect(
        menu, &QMenu::aboutToHide, button,
        [button, chosen] {
            button->setDown(false);
            QTimer::singleShot(0, button, [chosen] { QObject::disconnect(chosen); });
        },
        Qt::SingleShotConnection);
    menu->popup(at);
    press->accept();
    return true;
}

// A widget whose menu is its actions (a file box's column headers): a menu of them at the
// pointer, as Qt makes it (the actions stay the widget's).
bool ActionsMenu(QWidget* widget, QContextMenuEvent* event)
{
    const QList<QAction*> actions = widget->actions();
    if (actions.isEmpty())
        return false;
    auto* menu = new QMenu(widget);
    menu->addActions(actions);
    return Popup(menu, event->globalPos(), event);
}

class Menus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* button = qobject_cast<QToolButton*>(watched);
            return button && button->isEnabled() && ButtonMenu(button, static_cast<QMouseEvent*>(event));
        }
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (!widget->isEnabled())
            return false;
        if (widget->contextMenuPolicy() == Qt::ActionsContextMenu)
            return ActionsMenu(widget, request);
        // Where the widget's own handler would run.
        if (widget->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
            return BoxMenu(box, request);
        if (auto* bar = qobject_cast<QScrollBar*>(widget))
            return ScrollBarMenu(bar, request);
        return false;
    }
};

} // namespace

void Install()
{
    static QPointer<QObject> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new Menus(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

} // namespace OwnMenus
