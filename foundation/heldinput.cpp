// The input held while the main thread waits for the station's worker (HeldInput, stationworker.h).
#include "foundation/stationworker.h"

#include "foundation/captions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QStringList>
#include <QPointer>
#include <QThread>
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

// The property of a window that holds the moment what it shows last changed.
constexpr char kShownAt[] = "olvShownAt";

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
        // A wait inside the delivery of held input: what comes meanwhile is the program's (what
        // the delivery changed before it, and what its reaction does once it is over, the
        // input's own). A wait of the program's own starts a new run of held input.
        SettleWatches();
        if (delivering_ == 0)
            deliveredLast_ = 0;
        ownMoment_ = 0;
        if (window)
            windows_ << QPointer<QObject>(window);
        else
            ++wholeWaits_;
        scopes_.push_back({QPointer<QObject>(window), window != nullptr, LoopLevel()});
    }
    void End(QObject* window, bool ofAWindow)
    {
        // (What came during a wait inside a delivery is the program's: weighed before the
        // reaction goes on.)
        if (delivering_ > 0)
            SettleWatches();
        if (!scopes_.empty())
            scopes_.pop_back();
        if (ofAWindow)
            windows_.removeOne(QPointer<QObject>(window)); // a window gone meanwhile: its null entry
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
    QObject* WindowWaitingHere() const
    {
        if (scopes_.empty())
            return nullptr;
        const Scope& inner = scopes_.back();
        return inner.ofAWindow && inner.level == LoopLevel() ? inner.window.data() : nullptr;
    }
    bool Pending() const { return waits_ > 0 || !held_.empty() || deliveryPosted_ || delivering_ > 0; }
    quint64 LastGiven() const { return lastGiven_; }
    // Watching from now on (the application being up): the moment of every input is known
    // (LastGiven).
    void Watch()
    {
        if (watching_)
            return;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            watching_ = true;
        }
    }

    static quint64 NextMoment()
    {
        static quint64 moment = 0;
        return ++moment;
    }

    // What the window shows changed now: while held input is delivered, by the reaction to it (the
    // moment it was given), else by the program (now).
    void ShownChanged(QObject* window)
    {
        if (window)
            window->setProperty(kShownAt, std::max(ShownAt(window), ownMoment_ ? ownMoment_ : NextMoment()));
    }
    static quint64 ShownAt(QObject* window) { return window ? window->property(kShownAt).toULongLong() : 0; }
    quint64 Origin() const { return ownMoment_; }
    void AsOf(quint64 origin, const std::function<void()>& answer)
    {
        // What the windows show changed before it is of the moment it came in.
        SettleWatches();
        const quint64 before = std::exchange(ownMoment_, origin);
        answer();
        SettleWatches();
        ownMoment_ = before;
    }
    // What the watched windows show is weighed now: a change since it was weighed last is of now
    // (ShownChanged).
    void SettleWatches()
    {
        const QList<std::shared_ptr<ShownWatch>> watches = watches_.values();
        for (const std::shared_ptr<ShownWatch>& watch : watches)
            watch->Settle();
    }

protected:
    bool eventFilter(QObject* to, QEvent* event) override
    {
        const bool held = Hold(to, event);
        // The moment of the input the windows take now: the moment it was given, for held input
        // as it is delivered (and what it brings about on its way, a shortcut of a key).
        if (!held && IsInput(event->type()))
            lastGiven_ = givenNow_ && (event == deliveredNow_ || !event->spontaneous()) ? givenNow_ : NextMoment();
        return held;
    }

private:
    InputQueue() { Watch(); }

    bool Hold(QObject* to, QEvent* event)
    {
        // No wait on: the input passes, unless what was held before it is still to be delivered
        // (what a delivery itself sends on passes, and so does the answer to a box that came up
        // since).
        if (waits_ == 0 && (held_.empty() || delivering_ > 0 || postponedBy_))
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride)
            return TakeAPopupsOverride(to, event);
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
            if (!asked) {
                request_.reset();
                Held h{QPointer<QObject>(to), nullptr, BoxesUp(), nullptr, false};
                h.given = NextMoment();
                held_.push_back(std::move(h));
            }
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
        Held h{QPointer<QObject>(to), std::unique_ptr<QEvent>(event->clone()), BoxesUp(), std::move(place),
               Roads().secret && Roads().secret(to)};
        // What the windows show changed before this input was given.
        SettleWatches();
        h.given = NextMoment();
        // Keys are the window's they were given to; a shortcut the window's that had the keyboard.
        if ((FollowsTheFocus(type) || type == QEvent::Shortcut) && Roads().windowOf) {
            QObject* window = Roads().windowOf(type == QEvent::Shortcut && Roads().keyboard ? Roads().keyboard() : to);
            h.window = window;
            h.inAWindow = window != nullptr;
            h.title = window && Roads().title ? Roads().title(window) : QString();
        }
        // A command is done only on what its window showed as it was given.
        if (Roads().command)
            h.command = Roads().command(to, *event);
        TakePartInARequest(h);
        // A letter given to the pop-up a request opens runs one of its items, on the row it opens on.
        if (h.command.isEmpty() && h.request && !h.part && type == QEvent::KeyPress && Roads().typed &&
            Roads().keyName) {
            const QString typed = Roads().typed(*h.event);
            if (typed.size() == 1 && typed.at(0).isLetterOrNumber())
                h.command = Roads().keyName(*h.event);
        }
        if (!h.command.isEmpty()) {
            QObject* window = h.inAWindow ? h.window.data() : (Roads().windowOf ? Roads().windowOf(to) : nullptr);
            // An open menu's item acts on the window the menu was opened from.
            if (window && Roads().popup && window == Roads().popup() && window->parent() && Roads().windowOf)
                window = Roads().windowOf(window->parent());
            h.shownIn = window;
            WatchShown(window);
        }
        held_.push_back(std::move(h));
        if (waits_ == 0)
            PostDelivery();
        return true;
    }

    // A key's override is asked of what has the keyboard before the key is given. A drop-down's
    // list acts on it (Enter chooses the entry marked then, and the list closes): while the keys
    // given to a pop-up wait, its override is answered for it (a pop-up takes every key) and the
    // key waits with those before it, to choose once they have moved the mark.
    bool TakeAPopupsOverride(QObject* to, QEvent* event)
    {
        if (!to->isWidgetType() || !Roads().popup || !Roads().windowOf || Roads().windowOf(to) != Roads().popup())
            return false;
        if (waits_ > 0 && (InABoxOfTheWait(to) || !Waits(to, QEvent::KeyPress)))
            return false;
        event->accept();
        return true;
    }

private:
    // A request for a pop-up menu held: the pop-up it opened, once it has.
    struct PopupRequest {
        QPointer<QObject> popup;
        bool opened = false;
        bool boxInstead = false; // its delivery opened none and a box said why (the window's own)
    };
    struct Held {
        QPointer<QObject> to;          // what it was given to
        std::unique_ptr<QEvent> event; // none: the window manager's close of `to`
        QList<QPointer<QObject>> boxes; // the boxes up when it was given
        std::unique_ptr<HeldPlace> place; // a click's or pop-up request's: what it was given on
        bool secret = false;              // given to a box that hides what is typed (a password)
        QPointer<QObject> window;         // a key's or shortcut's: the window it was given to
        bool inAWindow = false;           // it was given to one
        QString title;                    // that window's title then
        QString command;                  // a command's name ("": not a command)
        QPointer<QObject> shownIn;        // a command's window, whose shown state it is given on
        // A part of a request for a pop-up menu (part), or a key given after one (its pop-up's).
        std::shared_ptr<PopupRequest> request;
        bool part = false;
        quint64 given = 0;                // the moment it was given (NextMoment)
    };

    // Whether the input is part of a request for a pop-up menu, or a key given after one (its
    // pop-up's): a request starts with the Menu key or the right button's press; the pop-up request
    // the window system sends after it, and the button's release, are parts of it until another key
    // is pressed; the keys given after it are its pop-up's until other input (a click, a shortcut).
    void TakePartInARequest(Held& h)
    {
        if (held_.empty())
            request_.reset();
        const QEvent::Type type = h.event->type();
        const PopupGesture gesture = Roads().popupGesture ? Roads().popupGesture(*h.event) : PopupGesture::None;
        if (request_ && requestTakesParts_ &&
            (gesture == PopupGesture::Continues || gesture == PopupGesture::Either)) {
            h.request = request_;
            h.part = true;
        } else if (gesture == PopupGesture::Starts || gesture == PopupGesture::Either) {
            request_ = std::make_shared<PopupRequest>();
            requestTakesParts_ = true;
            h.request = request_;
            h.part = true;
        } else if (request_ && FollowsTheFocus(type)) {
            h.request = request_;
            if (type != QEvent::KeyRelease)
                requestTakesParts_ = false;
        } else {
            request_.reset();
        }
    }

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
    // Keys and an input method's text go where the keyboard is now in the window they were given to,
    // as they would had the window been slow to take them; clicks, wheel turns, menus and shortcuts
    // to what they were given to.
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
            // turn of the loop too (a box taking the focus selects its text then): that is the
            // earlier input's own, and what the window shows then is what the next one is
            // weighed against (the person gave it after the earlier one).
            ++delivering_;
            const quint64 ownBefore = std::exchange(ownMoment_, deliveredLast_ ? deliveredLast_ : ownMoment_);
            QCoreApplication::sendPostedEvents();
            if (deliveredLast_)
                SettleWatches();
            ownMoment_ = ownBefore;
            --delivering_;
            if (held_.empty() || waits_ > 0)
                return;
            // A box that came up since it was given is answered first: what was given before the
            // person saw it never answers it, nor reaches the window behind it meanwhile.
            if (QObject* box = BoxNow(); box && !held_.front().boxes.contains(QPointer<QObject>(box))) {
                deliveredLast_ = 0; // what the answer changes is not a held input's
                Postpone(box);
                return;
            }
            postponedBy_.clear();
            Held h = std::move(held_.front());
            held_.pop_front();
            if (h.part && h.request->opened)
                continue; // the rest of the gesture that opened the pop-up: it did nothing there
            QObject* to = h.to.data();
            std::unique_ptr<QEvent> now;
            if (h.place) {
                now = h.place->Now(*h.event, &to);
                if (!now) {
                    NotDelivered(h);
                    continue;
                }
            } else if (h.event && FollowsTheFocus(h.event->type())) {
                to = KeysGoTo(h);
                if (!to) {
                    KeysNotPutIn(std::move(h));
                    continue;
                }
            } else if (h.event && h.event->type() == QEvent::Shortcut && h.inAWindow && !Shown(h.window)) {
                CommandNotDone(h);
                continue;
            }
            if (!to)
                continue;
            SettleWatches();
            if (!h.command.isEmpty() && ShownAt(h.shownIn.data()) > h.given) {
                ShownChangedNotDone(h);
                continue;
            }
            const std::shared_ptr<PopupRequest> request = h.part ? h.request : nullptr;
            if (request)
                WatchForThePopup(request);
            const quint64 boxesBefore = BoxesShown();
            ++delivering_;
            const quint64 outer = std::exchange(givenNow_, h.given);
            const quint64 outerOwn = std::exchange(ownMoment_, h.given);
            QEvent* const outerEvent = std::exchange(deliveredNow_, now ? now.get() : h.event.get());
            if (h.event)
                QCoreApplication::sendEvent(to, now ? now.get() : h.event.get());
            else
                QMetaObject::invokeMethod(to, "close", Qt::DirectConnection);
            // What the delivery changed is the input's own, also what its reaction did once a
            // wait of its own was over: the window as the person's input left it is what the
            // next held input was given on. Not when its reaction told something in a box (a
            // refusal, a row changed at another station): what it shows then is news to the
            // person, which nothing given before it was given on.
            const bool told = BoxesShown() != boxesBefore;
            if (!told)
                ownMoment_ = h.given;
            SettleWatches();
            deliveredLast_ = told ? 0 : h.given;
            givenNow_ = outer;
            ownMoment_ = outerOwn;
            deliveredNow_ = outerEvent;
            --delivering_;
            if (request) {
                PopupRequestDelivered(request);
                if (!request->opened && BoxesShown() != boxesBefore)
                    request->boxInstead = true;
            }
        }
        if (held_.empty() && waits_ == 0) {
            watches_.clear();
            deliveredLast_ = 0;
        }
    }

    // What the window shows is watched while a command given to it is held.
    void WatchShown(QObject* window)
    {
        if (!window || !Roads().watchShown || watches_.contains(window))
            return;
        QPointer<QObject> w(window);
        watches_.insert(window, Roads().watchShown(window, [this, w] { ShownChanged(w.data()); }));
    }

    // A command whose window changed what it shows since it was given: not done, and told in one
    // line (the rest of the click or key that gave it goes with it).
    void ShownChangedNotDone(const Held& h)
    {
        // A pop-up's letter: the pop-up closes unused (whether it runs a loop of its own or not).
        if (h.request && !h.part)
            if (QObject* popup = h.request->popup.data())
                QMetaObject::invokeMethod(popup, "close", Qt::DirectConnection);
        while (!held_.empty() && held_.front().to == h.to && held_.front().command.isEmpty() && held_.front().event &&
               (held_.front().event->type() == QEvent::MouseButtonRelease ||
                held_.front().event->type() == QEvent::KeyRelease))
            held_.pop_front();
        if (!Roads().tell)
            return;
        QString title = h.shownIn && Roads().title ? Roads().title(h.shownIn.data()) : h.title;
        if (title.trimmed().isEmpty())
            title = Module_Main::CaptionText(1290, QStringLiteral("the window"));
        ++delivering_;
        Roads().tell(h.shownIn.data(),
                     Module_Main::CaptionText(1297, QStringLiteral("The command \"%1\" was not done: you gave it while the "
                                                                   "program waited, and \"%2\" has changed what it "
                                                                   "shows since. Look at it, then give the command "
                                                                   "again."))
                         .arg(h.command, title.trimmed()));
        --delivering_;
    }

    static quint64 BoxesShown() { return Roads().boxesShown ? Roads().boxesShown() : 0; }

    bool Shown(QObject* o) const { return o && (!Roads().shown || Roads().shown(o)); }

    // Where held keys go now: null when what they were given to no longer holds (the window closed,
    // the pop-up closed or never opened, a password box lost the keyboard).
    QObject* KeysGoTo(const Held& h) const
    {
        QObject* to = h.to.data();
        if (!Roads().keyboard || !Roads().windowOf)
            return to;
        QObject* focus = Roads().keyboard();
        if (h.request && !h.part) {
            QObject* popup = h.request->popup.data();
            if (!popup || !Shown(popup))
                return nullptr;
            return focus && Roads().windowOf(focus) == popup ? focus : popup;
        }
        if (h.secret)
            return focus == to ? to : nullptr; // what was typed into a password box goes nowhere else
        QObject* window = h.window.data();
        if (!to || !window || !Shown(window))
            return nullptr;
        if (focus && (Roads().windowOf(focus) == window || (Roads().inWindow && Roads().inWindow(focus, window))))
            return focus;
        return Shown(to) ? to : nullptr;
    }

    // Keys whose window (or pop-up) has closed: they and the keys given with them to the same that
    // follow are put in nowhere, and the person is told once what they were.
    void KeysNotPutIn(Held h)
    {
        if (h.secret) {
            // (A key's release typed nothing: the Return that sent a password ends in one, given
            // while the password is checked, to a box that has gone by then.)
            if (h.event && h.event->type() != QEvent::KeyRelease)
                SecretNotPutIn();
            return;
        }
        // (The keys given after a request that was not delivered were its pop-up's, which never
        // opened: they go with it.)
        std::vector<const QEvent*> keys{h.event.get()};
        std::vector<Held> dropped;
        while (!held_.empty()) {
            Held& next = held_.front();
            const bool ofTheRequest = h.request && next.request == h.request;
            const bool same = next.event && !next.secret &&
                              (ofTheRequest || (!h.request && !next.request && next.window == h.window)) &&
                              (!FollowsTheFocus(next.event->type()) ? next.part : !KeysGoTo(next));
            if (!same)
                break;
            dropped.push_back(std::move(next));
            held_.pop_front();
            keys.push_back(dropped.back().event.get());
        }
        const QString what = KeysText(keys);
        if (what.isEmpty() || !Roads().tell)
            return;
        // A pop-up that never opened did not close: the keys are told as meant for none, unless the
        // window said in a box of its own why it opened none (that is all the person needs).
        const bool noPopup = h.request && !h.part && !h.request->opened;
        if (noPopup && h.request->boxInstead)
            return;
        QString where = h.request && !h.part ? Module_Main::CaptionText(1289, QStringLiteral("the pop-up menu"))
                                  : h.title.trimmed();
        if (where.isEmpty())
            where = Module_Main::CaptionText(1290, QStringLiteral("the window"));
        ++delivering_;
        Roads().tell(nullptr, noPopup ? Module_Main::CaptionText(1286, QStringLiteral("No pop-up menu opened: what you "
                                                                                      "typed for it while the program "
                                                                                      "waited was not put in anywhere: "
                                                                                      "%1"))
                                            .arg(what)
                                      : Module_Main::CaptionText(1288, QStringLiteral("\"%1\" has closed: what you typed "
                                                                                      "into it while the program waited "
                                                                                      "was not put in anywhere: %2"))
                                            .arg(where, what));
        --delivering_;
    }

    // A shortcut given to a window that has closed since: not done, and told.
    void CommandNotDone(const Held& h)
    {
        const QString name = Roads().keyName ? Roads().keyName(*h.event) : QString();
        if (!Roads().tell)
            return;
        ++delivering_;
        Roads().tell(nullptr, Module_Main::CaptionText(1291, QStringLiteral("\"%1\" has closed: the command %2 you "
                                                                            "gave it while the program waited was "
                                                                            "not done."))
                                  .arg(h.title.trimmed().isEmpty()
                                           ? Module_Main::CaptionText(1290, QStringLiteral("the window"))
                                           : h.title.trimmed(),
                                       name));
        --delivering_;
    }

    // The keys pressed, as the person gave them: what they typed in quotes, the others by name.
    static QString KeysText(const std::vector<const QEvent*>& keys)
    {
        QStringList said;
        QString run;
        const auto endRun = [&] {
            if (!run.isEmpty())
                said << QLatin1Char('"') + std::exchange(run, QString()) + QLatin1Char('"');
        };
        for (const QEvent* key : keys) {
            if (key->type() != QEvent::KeyPress)
                continue;
            if (const QString text = Roads().typed ? Roads().typed(*key) : QString(); !text.isEmpty()) {
                run += text;
                continue;
            }
            if (const QString name = Roads().keyName ? Roads().keyName(*key) : QString(); !name.isEmpty()) {
                endRun();
                said << name;
            }
        }
        endRun();
        return said.join(QLatin1Char(' '));
    }

    // A request for a pop-up menu is being delivered: the pop-up it opens takes the keys given after
    // it as soon as it is up, also when it runs its own loop (the delivery goes on once it has
    // closed).
    void WatchForThePopup(const std::shared_ptr<PopupRequest>& request)
    {
        watched_ = request;
        popupBefore_ = Roads().popup ? Roads().popup() : nullptr;
        if (!popupWatch_) {
            popupWatch_ = new QTimer(this);
            popupWatch_->setInterval(5);
            connect(popupWatch_, &QTimer::timeout, this, [this] { PopupWatched(); });
        }
        popupWatch_->start();
    }
    bool PopupOpened(const std::shared_ptr<PopupRequest>& request)
    {
        if (request->opened)
            return true;
        QObject* popup = Roads().popup ? Roads().popup() : nullptr;
        if (!popup || popup == popupBefore_)
            return false;
        request->popup = popup;
        request->opened = true;
        return true;
    }
    void PopupWatched()
    {
        const std::shared_ptr<PopupRequest> request = watched_.lock();
        if (!request) {
            popupWatch_->stop();
            return;
        }
        if (!PopupOpened(request))
            return;
        popupWatch_->stop();
        KeysToThePopup(request);
    }
    void PopupRequestDelivered(const std::shared_ptr<PopupRequest>& request)
    {
        watched_.reset();
        if (popupWatch_)
            popupWatch_->stop();
        PopupOpened(request); // a pop-up that runs no loop of its own is up by now
    }
    // The keys given after the request, to its pop-up while it is up, each once the reaction to
    // the one before is over; the rest of the gesture that opened it did nothing there.
    void KeysToThePopup(const std::shared_ptr<PopupRequest>& request)
    {
        while (!held_.empty() && held_.front().request == request && waits_ == 0) {
            ++delivering_;
            QCoreApplication::sendPostedEvents();
            --delivering_;
            if (held_.empty() || held_.front().request != request || waits_ > 0)
                return;
            if (held_.front().part) {
                held_.pop_front();
                continue;
            }
            QObject* to = KeysGoTo(held_.front());
            if (!to)
                return; // the pop-up has closed: the delivery tells them once it goes on
            Held h = std::move(held_.front());
            held_.pop_front();
            // A letter that runs an item: only while the window shows what it showed as it was
            // given; else the pop-up closes unused, and the person is told.
            SettleWatches();
            if (!h.command.isEmpty() && ShownAt(h.shownIn.data()) > h.given) {
                ShownChangedNotDone(h);
                return;
            }
            ++delivering_;
            QCoreApplication::sendEvent(to, h.event.get());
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

    static int LoopLevel() { return QThread::currentThread()->loopLevel(); }

    // The waits on, innermost last: whose each is, and the depth of the event loop it began at.
    struct Scope {
        QPointer<QObject> window;
        bool ofAWindow = false;
        int level = 0;
    };
    std::vector<Scope> scopes_;
    std::deque<Held> held_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterWaits_;
    int waits_ = 0;
    int wholeWaits_ = 0;                // waits_ of the whole program (the rest: of windows_)
    QList<QPointer<QObject>> windows_;  // the windows whose input waits
    int delivering_ = 0;
    bool secretTold_ = false; // this delivery told of keys typed into a password box
    bool deliveryPosted_ = false;
    QPointer<QObject> postponedBy_;
    QList<QPointer<QObject>> boxesBefore_; // the boxes up as the first of the waits on began
    std::shared_ptr<PopupRequest> request_; // the pop-up request the input held last takes part in
    bool requestTakesParts_ = false;        // no other key pressed since it started
    std::weak_ptr<PopupRequest> watched_;   // the pop-up request being delivered
    QPointer<QObject> popupBefore_;         // the pop-up up as it began to be delivered
    QTimer* popupWatch_ = nullptr;
    bool watching_ = false;      // the application's filter is installed
    quint64 lastGiven_ = 0;      // the moment the input the windows took last was given
    quint64 givenNow_ = 0;       // while held input is delivered: the moment it was given
    quint64 ownMoment_ = 0;      // and so, until a wait begins during its delivery: a change the
                                 // window makes meanwhile is that input's own
    quint64 deliveredLast_ = 0;  // the moment of the held input delivered last in this run: what
                                 // its reaction left for the loop's next turn is its own too
    QHash<QObject*, std::shared_ptr<ShownWatch>> watches_; // the windows a held command was given to
    QEvent* deliveredNow_ = nullptr; // and the event delivered
};

// The moment of every input is known from the application's start (LastGiven): a window's first
// command, given before any wait of the program, is held to what the window showed as it was given
// (the roads are set before there is an application, when nothing can be watched yet).
void WatchFromTheStart() { InputQueue::Instance().Watch(); }
Q_COREAPP_STARTUP_FUNCTION(WatchFromTheStart)

} // namespace

void SetHeldInputRoads(HeldInputRoads roads)
{
    Roads() = std::move(roads);
    InputQueue::Instance().Watch();
}

HeldInput::HeldInput(QObject* window) : window_(window), ofAWindow_(window != nullptr)
{
    InputQueue::Instance().Begin(window);
}

HeldInput::~HeldInput() { InputQueue::Instance().End(window_.data(), ofAWindow_); }

bool HeldInput::Holding() { return InputQueue::Instance().Waiting(); }

void HeldInput::AfterWaits(QObject* context, std::function<void()> done)
{
    InputQueue::Instance().After(context, std::move(done));
}

bool HeldInput::Pending() { return InputQueue::Instance().Pending(); }

QObject* HeldInput::WindowWaitingHere()
{
    // (Waits are the main thread's: another thread's has no window of its own.)
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() ? InputQueue::Instance().WindowWaitingHere() : nullptr;
}

quint64 HeldInput::LastGiven() { return InputQueue::Instance().LastGiven(); }

void HeldInput::ShownChanged(QObject* shown)
{
    InputQueue::Instance().ShownChanged(Roads().windowOf ? Roads().windowOf(shown) : shown);
}

quint64 HeldInput::Origin()
{
    // (Held input is the main thread's: work started on another thread is the program's own.)
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() ? InputQueue::Instance().Origin() : 0;
}

void HeldInput::AsOf(quint64 origin, const std::function<void()>& answer)
{
    InputQueue::Instance().AsOf(origin, answer);
}

bool HeldInput::ShownAsAt(QObject* shown, quint64 given)
{
    InputQueue::Instance().SettleWatches();
    return InputQueue::ShownAt(Roads().windowOf ? Roads().windowOf(shown) : shown) < given;
}

} // namespace Module_Common
