#pragma once
// The person at the program while one of its commands waits for another station's lock: once
// `waiting` holds (looked at every few milliseconds from the event loop, which the wait keeps
// running), `act` runs once (the keys, clicks and commands given meanwhile) and the other station
// lets go of its lock.
#include "lockholder.h"

#include "foundation/stationworker.h"

#include <QTimer>

#include <functional>

namespace Roads {

class WhileItWaits {
public:
    WhileItWaits(LockHolder& other, std::function<bool()> waiting, std::function<void()> act)
    {
        QObject::connect(&person_, &QTimer::timeout, [this, &other, waiting = std::move(waiting),
                                                      act = std::move(act)] {
            if (!waiting())
                return;
            person_.stop();
            act();
            acted_ = true;
            other.Release();
        });
        person_.start(5);
    }
    // The same while held input waits (a wait of the program is on).
    WhileItWaits(LockHolder& other, std::function<void()> act)
        : WhileItWaits(other, [] { return Module_Common::HeldInput::Holding(); }, std::move(act))
    {
    }
    // Whether the command waited and `act` ran.
    bool Acted() const { return acted_; }

private:
    QTimer person_;
    bool acted_ = false;
};

} // namespace Roads
