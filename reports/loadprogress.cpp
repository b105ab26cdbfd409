// The busy indication of a report window while a report loads.
#include "loadprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace Reports {

LoadProgress::LoadProgress(QWidget* window, const QString& text) : window_(window), text_(text)
{
    clock_.start();
    sinceEvents_.start();
}

LoadProgress::~LoadProgress()
{
    if (box_)
        box_->close();
    box_.reset();
    if (cursor_)
        QApplication::restoreOverrideCursor();
}

int LoadProgress::Delay() { return 200; }

QProgressDialog* LoadProgress::Box() const { return box_.get(); }

std::function<void()> LoadProgress::Callback()
{
    return [this] { Tick(); };
}

void LoadProgress::Tick()
{
    if (clock_.elapsed() < Delay())
        return;
    if (!box_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        box_ = std::make_unique<QProgressDialog>(text_, QString(), 0, 0, window_);
        box_->setObjectName(QStringLiteral("dlgLoadProgress"));
        box_->setWindowTitle(QStringLiteral("Report"));
        box_->setCancelButton(nullptr);
        box_->setWindowModality(Qt::ApplicationModal);
        box_->setMinimumDuration(0);
        box_->show();
        shown_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
    }
    // Events at most every 30 ms: enough for the busy bar and the repaints, little for the load.
    if (sinceEvents_.elapsed() >= 30 || shown_ != wasShown_) {
        wasShown_ = shown_;
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
}

} // namespace Reports
