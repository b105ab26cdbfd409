#pragma once
// The busy indication of a report window while a report loads. Reports are read and laid out
// on the GUI thread (the access layer keeps one connection per window, used where it was
// opened), so the engine calls back now and then while it reads rows, reads sub-reports and
// lays out pages; the callback keeps the program's events flowing (the windows repaint, the
// timers run) and, once the load has taken longer than about 200 ms, shows a progress box with
// a busy bar over the window that asked. The box is modal: no window of the program takes a
// click that could start a second load in the middle of one.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace Reports {

class LoadProgress {
public:
    // window: the window that loads (the box's parent; may be null).
    explicit LoadProgress(QWidget* window, const QString& text = QStringLiteral("Loading the report..."));
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // The callback to hand to the engine (valid while this object lives).
    std::function<void()> Callback();
    // Called by the engine: lets events through and shows the box once the delay has passed.
    void Tick();
    // Whether the box was shown during this load.
    bool WasShown() const { return shown_; }
    QProgressDialog* Box() const;

    // The delay before the box shows, in ms (200).
    static int Delay();

private:
    QPointer<QWidget> window_;
    QString text_;
    QElapsedTimer clock_;
    QElapsedTimer sinceEvents_;
    std::unique_ptr<QProgressDialog> box_;
    bool shown_ = false;
    bool wasShown_ = false;
    bool cursor_ = false;
};

} // namespace Reports
