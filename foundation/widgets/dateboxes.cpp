// The program's date and time boxes.
#include "foundation/widgets/dateboxes.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace DateBoxes {

namespace {

// Watches the box's line edit, where a click lands; once the line edit has handled the click
// (placed its cursor, or dropped the selection a click inside it ends), the section at the
// cursor is selected.
class SectionSelector : public QObject {
public:
    explicit SectionSelector(QDateTimeEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || box_->isReadOnly())
            return false;
        QTimer::singleShot(0, box_, [box = QPointer<QDateTimeEdit>(box_), edit = QPointer<QLineEdit>(edit)] {
            if (box && edit && !edit->hasSelectedText() && box->hasFocus())
                box->setSelectedSection(box->currentSection());
        });
        return false;
    }

private:
    QDateTimeEdit* box_;
};

// A Tab or Shift+Tab (no Ctrl, Alt or Meta with it) leaves the box: leave(forward) moves the
// focus; any other event goes to the box's own handling.
bool LeaveOnTab(QEvent* event, const std::function<bool(bool)>& leave, const std::function<bool(QEvent*)>& otherwise)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (plain && (back || key->key() == Qt::Key_Tab)) {
            leave(!back);
            return true;
        }
    }
    return otherwise(event);
}

// The steps a box can take now (a protected part of every box, asked as its own menu asks it).
QAbstractSpinBox::StepEnabled StepsOf(const QAbstractSpinBox* box)
{
    struct Steps : QAbstractSpinBox {
        using QAbstractSpinBox::stepEnabled;
    };
    return (box->*&Steps::stepEnabled)();
}

// A box's menu as Qt makes it (its line's editing entries, Select All of the value, Step up and
// Step down, each enabled as Qt enables it, the texts Qt's own), opened with popup() in place of
// Qt's exec(): its entry is done as it is chosen.
class BoxMenu : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto* box = qobject_cast<QAbstractSpinBox*>(watched);
        if (!box || !box->isEnabled() || box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        return Open(box, static_cast<QContextMenuEvent*>(event));
    }

private:
    static QString Text(const char* text) { return QCoreApplication::translate("QAbstractSpinBox", text); }

    static bool Open(QAbstractSpinBox* box, QContextMenuEvent* event)
    {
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
        auto* selectAll = new QAction(Text("&Select All"), menu);
        selectAll->setShortcut(QKeySequence::SelectAll);
        menu->insertAction(lineSelectAll, selectAll);
        if (lineSelectAll)
            menu->removeAction(lineSelectAll);
        menu->addSeparator();
        const QAbstractSpinBox::StepEnabled steps = StepsOf(box);
        QAction* up = menu->addAction(Text("&Step up"));
        up->setEnabled(steps & QAbstractSpinBox::StepUpEnabled);
        QAction* down = menu->addAction(Text("Step &down"));
        down->setEnabled(steps & QAbstractSpinBox::StepDownEnabled);
        menu->addSeparator();
        QObject::connect(selectAll, &QAction::triggered, box, &QAbstractSpinBox::selectAll);
        QObject::connect(up, &QAction::triggered, box, [box] { box->stepBy(1); });
        QObject::connect(down, &QAction::triggered, box, [box] { box->stepBy(-1); });
        // Where Qt puts it: at the pointer, or for the Menu key over the middle of the box.
        const QPoint at = event->reason() == QContextMenuEvent::Mouse
                              ? event->globalPos()
                              : box->mapToGlobal(QPoint(event->pos().x(), 0)) + QPoint(box->width() / 2, box->height() / 2);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
        event->accept();
        return true;
    }
};

} // namespace

void InstallBoxMenu()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new BoxMenu(qApp);
    qApp->installEventFilter(installed);
}

void SelectSectionOnClick(QDateTimeEdit* box)
{
    if (!box)
        return;
    if (auto* edit = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->installEventFilter(new SectionSelector(box));
}

// Each box moves the focus on as a plain widget does (QWidget's own focus move, not the date
// box's move to its next part).
DateBox::DateBox(QWidget* parent) : QDateEdit(parent) { SelectSectionOnClick(this); }

bool DateBox::event(QEvent* event)
{
    return LeaveOnTab(event, [this](bool forward) { return QWidget::focusNextPrevChild(forward); },
                      [this](QEvent* e) { return QDateEdit::event(e); });
}

TimeBox::TimeBox(QWidget* parent) : QTimeEdit(parent) { SelectSectionOnClick(this); }

bool TimeBox::event(QEvent* event)
{
    return LeaveOnTab(event, [this](bool forward) { return QWidget::focusNextPrevChild(forward); },
                      [this](QEvent* e) { return QTimeEdit::event(e); });
}

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent) { SelectSectionOnClick(this); }

bool DateTimeBox::event(QEvent* event)
{
    return LeaveOnTab(event, [this](bool forward) { return QWidget::focusNextPrevChild(forward); },
                      [this](QEvent* e) { return QDateTimeEdit::event(e); });
}

} // namespace DateBoxes
