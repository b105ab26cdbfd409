#pragma once
// A choice the person makes while the program cannot act on it yet (the main window's lists are
// being reloaded, a search of the window is under way) is not dropped: it is made as soon as
// that is over, from what the control shows then, the last choice counting when several came
// meanwhile.
#include <QObject>

#include <functional>

class QTimer;

namespace Module_Common {

class HeldChoice : public QObject {
public:
    // busy: whether the choice must wait now; make: makes it, reading the control as it is.
    HeldChoice(QObject* parent, std::function<bool()> busy, std::function<void()> make);
    // Makes the choice now when nothing holds it back; else once busy() says so (one choice
    // waits, however often it is asked for meanwhile).
    void Ask();
    // For a handler that makes the choice itself: true when busy() holds it back (it then waits,
    // and is made once free); false when the handler goes on, a choice that waited given up.
    bool WaitIfBusy();

    // Whether the main window's lists are being reloaded or another window holds them (the
    // session's refresh flag): what most choices wait for.
    static bool RefreshHeld();

private:
    void Retry();

    std::function<bool()> busy_;
    std::function<void()> make_;
    QTimer* retry_;
};

} // namespace Module_Common
