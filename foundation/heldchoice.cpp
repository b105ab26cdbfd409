#include "foundation/heldchoice.h"

#include "foundation/globals.h"

#include <QTimer>

namespace Module_Common {

namespace {
// How often a waiting choice looks whether it may be made: well under what a person notices.
constexpr int kRetryMs = 25;
} // namespace

HeldChoice::HeldChoice(QObject* parent, std::function<bool()> busy, std::function<void()> make)
    : QObject(parent), busy_(std::move(busy)), make_(std::move(make)), retry_(new QTimer(this))
{
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &HeldChoice::Retry);
}

void HeldChoice::Ask()
{
    if (!WaitIfBusy())
        make_();
}

bool HeldChoice::WaitIfBusy()
{
    if (busy_()) {
        if (!retry_->isActive())
            retry_->start();
        return true;
    }
    retry_->stop();
    return false;
}

void HeldChoice::Retry() { Ask(); }

bool HeldChoice::RefreshHeld() { return Globals::Session.RefreshBusy; }

} // namespace Module_Common
