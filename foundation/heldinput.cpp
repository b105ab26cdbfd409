// The input held while the main thread waits for the station's worker (HeldInput, stationworker.h).
#include "foundation/stationworker.h"

#include "foundation/captions.h"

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

// What the person is told of a click that was not delivered, and of what was given after it.
QString NotDeliveredText(const QString& what, bool moreAfter, const QString& typedAfter)
{
    QString text = Module_Main::CaptionText(1270, QStringLiteral("You clicked %1 while the program waited. It is "
                                                                  "no longer there as it was then, so the click "
                                                                  "was not done: choose again."))
                       .arg(what);
    if (moreAfter)
        text += QLatin1Char('\n') +
                Module_Main::CaptionText(1271, QStringLiteral("What you did after that click during the wait was "
                                                              "not done either."));
    if (!typedAfter.isEmpty())
        text += QLatin1Char('\n') + Module_Main::CaptionText(1272, QStringLiteral("What you typed after it was "
                                                                                   "not put in: \"%1\". Type it "
                                                                                   "again where it belongs."))
                                        .arg(typedAfter);
    return text;
}

class InputQueue : public QObject {
public:
    static InputQueue& Instance()
    {
        static InputQueue* queue = new InputQueue;
        return *queue;
    }

    // A wait for the whole program, or (window) for the input given to one window.
    void Begin(QObject* window)
    {
        // First among the application's filters (installed again, it moves to the front): no other
        // acts on input meant to wait.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
        if (waits_++ == 0)
            boxesBefore_ = BoxesUp();
        if (window)
            windows_ << QPointer<QObject>(window);
        else
            ++wholeWaits_;
    }
    void End(QObject* window)
    {
        if (window)
            windows_.removeOne(QPointer<QObject>(window));
        else
            --wholeWaits_;
        if (--waits_ > 0)
            return;
        boxesBefore_.clear();
        windows_.clear();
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
    bool Pending() const { return waits_ > 0 || !held_.empty() || deliveryPosted_ || delivering_ > 0; }

protected:
    bool eventFilter(QObject* to, QEvent* event) override
    {
        // No wait on: the input passes, unless what was held before it is still to be delivered
        // (what a delivery itself sends on passes, and so does the answer to a box that came up
        // since).
        if (waits_ == 0 && (held_.empty() || delivering_ > 0 || postponedBy_))
            return false;
        const QEvent::Type type = event->type();
        if (!IsInput(type) && type != QEvent::Close)
            return false;
        // A box that something the wait lets run brought up takes the person's input at once: the
        // wait cannot end before it is answered. While only windows wait, the others take theirs.
        if (waits_ > 0 && (InABoxOfTheWait(to) || !Waits(to, type)))
            return false;
        if (type == QEvent::Close) {
            if (!event->spontaneous() || !to->isWidgetType())
                return false;
            // The window manager's close: the window closes through its own close at its turn
            // (asked twice meanwhile, once).
            const bool asked = std::any_of(held_.begin(), held_.end(),
                                           [to](const Held& h) { return !h.event && h.to == to; });
            if (!asked)
                held_.push_back(Held{QPointer<QObject>(to), nullptr, BoxesUp(), nullptr, false});
            event->ignore();
            return true;
        }
        // A shortcut goes to its action or shortcut; the rest to widgets only (a window of the
        // platform passes its input on to the widget, where it is held).
        if (type != QEvent::Shortcut && !to->isWidgetType())
            return false;
        // A click or a pop-up request acts on what stood under the pointer as it was given.
        std::unique_ptr<HeldPlace> place;
        if (TakesAPlace(type) && Roads().place)
            place = Roads().place(to, *event);
        held_.push_back(Held{QPointer<QObject>(to), std::unique_ptr<QEvent>(event->clone()), BoxesUp(),
                             std::move(place), Roads().secret && Roads().secret(to)});
        if (waits_ == 0)
            PostDelivery();
        return true;
    }

private:
    struct Held {
        QPointer<QObject> to;          // what it was given to
        std::unique_ptr<QEvent> event; // none: the window manager's close of `to`
        QList<QPointer<QObject>> boxes; // the boxes up when it was given
        std::unique_ptr<HeldPlace> place; // a click's or pop-up request's: what it was given on
        bool secret = false;              // given to a box that hides what is typed (a password)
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
    // A wheel turn is asked its place too: given to a greyed control it is never delivered.
    static bool TakesAPlace(QEvent::Type type)
    {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
               type == QEvent::MouseButtonDblClick || type == QEvent::ContextMenu || type == QEvent::Wheel;
    }

    // Whether input given to `to` waits: while the program waits, all of it; while only windows
    // do, the keys typed into them and the window manager's close of them (their clicks and
    // shortcuts reach them at once, to be refused while they send, as before).
    bool Waits(QObject* to, QEvent::Type type) const
    {
        if (wholeWaits_ > 0 || !Roads().inWindow)
            return true;
        if (!FollowsTheFocus(type) && type != QEvent::Close)
            return false;
        return std::any_of(windows_.begin(), windows_.end(), [to](const QPointer<QObject>& window) {
            return window && Roads().inWindow(to, window);
        });
    }

    bool InABoxOfTheWait(QObject* to) const
    {
        QObject* box = BoxNow();
        return box && !boxesBefore_.contains(QPointer<QObject>(box)) && Roads().inWindow &&
               Roads().inWindow(to, box);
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
        secretTold_ = false;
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
            std::unique_ptr<QEvent> now;
            if (h.place) {
                now = h.place->Now(*h.event, &to);
                if (!now) {
                    NotDelivered(h);
                    continue;
                }
            } else if (h.event && FollowsTheFocus(h.event->type()) && Roads().keyboard) {
                if (QObject* focus = Roads().keyboard(); focus && h.secret && focus != to) {
                    // What was typed into a password box goes nowhere else.
                    SecretNotPutIn();
                    continue;
                } else if (focus) {
                    to = focus;
                } else if (!to || (Roads().shown && !Roads().shown(to))) {
                    // The window it was typed into has closed, and the window system has not yet
                    // handed the keyboard to another: the keys wait for it a moment.
                    held_.push_front(std::move(h));
                    WaitForTheKeyboard();
                    return;
                }
            }
            keyboardWaits_ = 0;
            if (!to)
                continue;
            ++delivering_;
            if (h.event)
                QCoreApplication::sendEvent(to, now ? now.get() : h.event.get());
            else
                QMetaObject::invokeMethod(to, "close", Qt::DirectConnection);
            --delivering_;
        }
    }

    // A click whose place is gone is not delivered. What was given after it was meant for what it
    // would have chosen: that is not delivered either, and the person is told both, with the text
    // typed meanwhile (to be typed again). A click given beside every row chose nothing: it alone
    // goes, without a word.
    void NotDelivered(const Held& h)
    {
        const QString what = h.place->What();
        if (what.isEmpty())
            return;
        QString typed;
        const bool more = !held_.empty();
        for (const Held& after : held_)
            if (after.event && after.event->type() == QEvent::KeyPress && !after.secret && Roads().typed)
                typed += Roads().typed(*after.event);
        held_.clear();
        if (!Roads().tell)
            return;
        ++delivering_;
        Roads().tell(h.to.data(), NotDeliveredText(what, more, typed));
        --delivering_;
    }

    // Keys typed into a password box that is gone, or no longer has the keyboard: told once a
    // delivery, never shown.
    void SecretNotPutIn()
    {
        if (std::exchange(secretTold_, true) || !Roads().tell)
            return;
        ++delivering_;
        Roads().tell(nullptr, Module_Main::CaptionText(1279, QStringLiteral("What you typed into a password box "
                                                                            "while the program waited was not "
                                                                            "put in: type it again there.")));
        --delivering_;
    }

    // Keys that no window takes: after a while (a second) they are not put in anywhere, and the
    // person is told what they typed.
    void WaitForTheKeyboard()
    {
        constexpr int kStepMs = 20;
        constexpr int kSteps = 50;
        if (++keyboardWaits_ <= kSteps) {
            QTimer::singleShot(kStepMs, this, [this] { PostDelivery(); });
            return;
        }
        keyboardWaits_ = 0;
        QString typed;
        while (!held_.empty() && held_.front().event && FollowsTheFocus(held_.front().event->type())) {
            if (held_.front().event->type() == QEvent::KeyPress && !held_.front().secret && Roads().typed)
                typed += Roads().typed(*held_.front().event);
            held_.pop_front();
        }
        if (!typed.isEmpty() && Roads().tell) {
            ++delivering_;
            Roads().tell(nullptr, Module_Main::CaptionText(1278, QStringLiteral("What you typed while the program "
                                                                                "waited went to a window that has "
                                                                                "closed since, and no other window "
                                                                                "took the keyboard: \"%1\" was not "
                                                                                "put in anywhere."))
                                      .arg(typed));
            --delivering_;
        }
        PostDelivery();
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
    int wholeWaits_ = 0;                // waits_ of the whole program (the rest: of windows_)
    QList<QPointer<QObject>> windows_;  // the windows whose input waits
    int delivering_ = 0;
    int keyboardWaits_ = 0; // turns the keys have waited for a window to take the keyboard
    bool secretTold_ = false; // this delivery told of keys typed into a password box
    bool deliveryPosted_ = false;
    QPointer<QObject> postponedBy_;
    QList<QPointer<QObject>> boxesBefore_; // the boxes up as the first of the waits on began
};

} // namespace

void SetHeldInputRoads(HeldInputRoads roads) { Roads() = std::move(roads); }

HeldInput::HeldInput(QObject* window) : window_(window) { InputQueue::Instance().Begin(window); }

HeldInput::~HeldInput() { InputQueue::Instance().End(window_); }

bool HeldInput::Holding() { return InputQueue::Instance().Waiting(); }

void HeldInput::AfterWaits(QObject* context, std::function<void()> done)
{
    InputQueue::Instance().After(context, std::move(done));
}

bool HeldInput::Pending() { return InputQueue::Instance().Pending(); }

} // namespace Module_Common
