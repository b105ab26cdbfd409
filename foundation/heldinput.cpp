// The input held while the main thread waits for the station's worker (HeldInput, stationworker.h).
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Module_Common {

// ---- the input held during a wait ----
//
// One queue for the program: what the person gives while a wait is on is taken from the event
// queue in the order given, and delivered from the event loop once the last wait has ended and the
// window's reaction to it is over (a lookup that moves the focus on has moved it). Until the queue
// is empty, new input waits behind it, so that nothing overtakes what was given before.

namespace {

HeldInputRoads& Roads()
{
    static HeldInputRoads roads;
    return roads;
}

QObject* BoxNow() { return Roads().box ? Roads().box() : nullptr; }

QList<QPointer<QObject>> BoxesUp()
{
    QList<QPointer<QObject>> up;
    if (Roads().boxesUp)
        for (QObject* box : Roads().boxesUp())
            up << QPointer<QObject>(box);
    return up;
}

class InputQueue : public QObject {
public:
    static InputQueue& Instance()
    {
        static InputQueue* queue = new InputQueue;
        return *queue;
    }

    void Begin()
    {
        // First among the application's filters (installed again, it moves to the front): no other
        // acts on input meant to wait.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
        ++waits_;
    }
    void End()
    {
        if (--waits_ > 0)
            return;
        if (!held_.empty())
            PostDelivery();
        if (!afterWaits_.empty())
            PostAfterWaits();
    }
    void After(QObject* context, std::function<void()> done)
    {
        afterWaits_.emplace_back(QPointer<QObject>(context), std::move(done));
        if (waits_ == 0)
            PostAfterWaits();
    }
    bool Waiting() const { return waits_ > 0; }

protected:
    bool eventFilter(QObject* to, QEvent* event) override
    {
        // No wait on: the input passes, unless what was held before it is still to be delivered
        // (what a delivery itself sends on passes, and so does the answer to a box that came up
        // since).
        if (waits_ == 0 && (held_.empty() || delivering_ > 0 || postponedBy_))
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && event->spontaneous() && to->isWidgetType()) {
            // The window manager's close: the window closes through its own close at its turn
            // (asked twice meanwhile, once).
            const bool asked = std::any_of(held_.begin(), held_.end(),
                                           [to](const Held& h) { return !h.event && h.to == to; });
            if (!asked)
                held_.push_back(Held{QPointer<QObject>(to), nullptr, BoxesUp()});
            event->ignore();
            return true;
        }
        if (!IsInput(type))
            return false;
        // A shortcut goes to its action or shortcut; the rest to widgets only (a window of the
        // platform passes its input on to the widget, where it is held).
        if (type != QEvent::Shortcut && !to->isWidgetType())
            return false;
        held_.push_back(
            Held{QPointer<QObject>(to), std::unique_ptr<QEvent>(event->clone()), BoxesUp()});
        if (waits_ == 0)
            PostDelivery();
        return true;
    }

private:
    struct Held {
        QPointer<QObject> to;          // what it was given to
        std::unique_ptr<QEvent> event; // none: the window manager's close of `to`
        QList<QPointer<QObject>> boxes; // the boxes up when it was given
    };

    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
    // Keys and an input method's text go where the keyboard is now, as they would had the window
    // been slow to take them; clicks, wheel turns, menus and shortcuts to what they were given to.
    static bool FollowsTheFocus(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    }

    void PostDelivery()
    {
        if (std::exchange(deliveryPosted_, true))
            return;
        QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
    }

    void Deliver()
    {
        deliveryPosted_ = false;
        // Inside a delivery (a box it opened runs its own loop) the one delivering goes on after
        // it; during a wait, the wait's end delivers.
        if (delivering_ > 0 || waits_ > 0)
            return;
        while (!held_.empty() && waits_ == 0) {
            // Each after the reaction to what came before it is over, what it left for the next
            // turn of the loop too (a box taking the focus selects its text then).
            ++delivering_;
            QCoreApplication::sendPostedEvents();
            --delivering_;
            if (held_.empty() || waits_ > 0)
                return;
            // A box that came up since it was given is answered first: what was given before the
            // person saw it never answers it, nor reaches the window behind it meanwhile.
            if (QObject* box = BoxNow(); box && !held_.front().boxes.contains(QPointer<QObject>(box))) {
                Postpone(box);
                return;
            }
            postponedBy_.clear();
            Held h = std::move(held_.front());
            held_.pop_front();
            QObject* to = h.to.data();
            if (h.event && FollowsTheFocus(h.event->type()) && Roads().keyboard)
                if (QObject* focus = Roads().keyboard())
                    to = focus;
            if (!to)
                continue;
            ++delivering_;
            if (h.event)
                QCoreApplication::sendEvent(to, h.event.get());
            else
                QMetaObject::invokeMethod(to, "close", Qt::DirectConnection);
            --delivering_;
        }
    }

    // Delivery goes on once the box is no longer the one the input would reach; the person's input
    // meanwhile goes to the box.
    void Postpone(QObject* box)
    {
        postponedBy_ = box;
        QTimer::singleShot(20, this, [this] {
            if (!postponedBy_ || postponedBy_ != BoxNow())
                PostDelivery();
            else
                Postpone(postponedBy_);
        });
    }

    void PostAfterWaits()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A wait begun since: its end posts them again.
                if (waits_ > 0)
                    return;
                for (auto& [context, done] : std::exchange(afterWaits_, {}))
                    if (context)
                        done();
            },
            Qt::QueuedConnection);
    }

    std::deque<Held> held_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterWaits_;
    int waits_ = 0;
    int delivering_ = 0;
    bool deliveryPosted_ = false;
    QPointer<QObject> postponedBy_;
};

} // namespace

void SetHeldInputRoads(HeldInputRoads roads) { Roads() = std::move(roads); }

HeldInput::HeldInput() { InputQueue::Instance().Begin(); }

HeldInput::~HeldInput() { InputQueue::Instance().End(); }

bool HeldInput::Holding() { return InputQueue::Instance().Waiting(); }

void HeldInput::AfterWaits(QObject* context, std::function<void()> done)
{
    InputQueue::Instance().After(context, std::move(done));
}

} // namespace Module_Common
