// The program's date and time boxes.
#include "foundation/widgets/dateboxes.h"

#include <QKeyEvent>
#include <QLineEdit>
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

} // namespace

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
