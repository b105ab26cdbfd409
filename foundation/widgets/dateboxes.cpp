// The program's date and time boxes.
#include "foundation/widgets/dateboxes.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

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

} // namespace

void SelectSectionOnClick(QDateTimeEdit* box)
{
    if (!box)
        return;
    if (auto* edit = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->installEventFilter(new SectionSelector(box));
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) { SelectSectionOnClick(this); }

TimeBox::TimeBox(QWidget* parent) : QTimeEdit(parent) { SelectSectionOnClick(this); }

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent) { SelectSectionOnClick(this); }

} // namespace DateBoxes
