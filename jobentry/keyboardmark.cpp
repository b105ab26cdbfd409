/*
 * Draws a frame around the control with the keyboard and colours the road's boxes as the focus
 * enters and leaves them. The application's focusChanged signal drives both: FocusChanged repaints
 * the boxes, then Follow moves or hides the frame. Between focus changes an event filter on the
 * marked control calls Follow again when its layout changes. That filter sits on one control at a
 * time.
 */
#include "jobentry/keyboardmark.h"

#include "jobentry/entrywidgets.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace JobEntry {

KeyboardMark::KeyboardMark(QWidget* window, const QList<QWidget*>& roadBoxes) : QWidget(window), window_(window)
{
    setObjectName(QStringLiteral("olvKeyboardMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* box : roadBoxes)
        if (box)
            road_ << box;
    hide();
    // The signal reports focus changes in the whole application, so Follow has to sort out
    // controls of other windows. The mark stays hidden until the first change after this.
    connect(qApp, &QApplication::focusChanged, this, &KeyboardMark::FocusChanged);
}

QColor KeyboardMark::Colour() { return QColor(0, 0, 200); }

int KeyboardMark::Width() { return 3; }

void KeyboardMark::FocusChanged(QWidget* old, QWidget* now)
{
    // The road's green goes with the keyboard.
    for (const QPointer<QWidget>& box : std::as_const(road_)) {
        // The pointer turns null by itself when its box is destroyed.
        if (!box)
            continue;
        if (box == old && box != now)
            PaintEntryField(box, false);
        if (box == now)
            PaintEntryField(box, true);
    }
    Follow();
}

void KeyboardMark::Follow()
{
    QWidget* now = QApplication::focusWidget();
    if (marked_ && marked_ != now)
        marked_->removeEventFilter(this);
    // No focus widget, or one outside this window, hides the mark. So does a control that is no
    // longer visible, which is how its Hide event ends here.
    if (!now || now == this || !window_->isAncestorOf(now) || !now->isVisible()) {
        marked_ = nullptr;
        hide();
        return;
    }
    if (marked_ != now) {
        marked_ = now;
        now->installEventFilter(this); // it moves, grows or hides with the window's layout
    }
    const int w = Width();
    // mapTo turns the control's corner into window coordinates, also for a nested control. A
    // control at 10,20 of size 100 x 24 gets a frame at 7,17 of size 106 x 30.
    setGeometry(QRect(now->mapTo(window_, QPoint(0, 0)), now->size()).adjusted(-w, -w, w, w));
    // Without this, sibling widgets stacked above the mark would cover it.
    raise();
    show();
}

bool KeyboardMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == marked_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Follow();
            break;
        default:
            break;
        }
    }
    // The event is only observed; the base class lets it go on to the control.
    return QWidget::eventFilter(watched, event);
}

void KeyboardMark::resizeEvent(QResizeEvent* event)
{
    // Only the frame is the mark's: the control inside shows through and takes its clicks.
    const int w = Width();
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(w, w, -w, -w))));
    QWidget::resizeEvent(event);
}

void KeyboardMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Filling the whole rectangle is enough, because the mask set in resizeEvent cuts it down to
    // the frame.
    p.fillRect(rect(), Colour());
}

} // namespace JobEntry
