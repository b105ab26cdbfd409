#pragma once
// The main window as the main-window benchmarks open it: over the database the globals name
// (joblistdb.h), its lists loaded with no pause, its timers stopped, shown (offscreen) at
// 1280 x 720.
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace BenchWindow {

// Runs the event loop until the window's lists are settled.
inline void Settle(const frmMain& window)
{
    while (window.ReloadActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

inline std::unique_ptr<frmMain> Open()
{
    auto window = std::make_unique<frmMain>();
    window->LoadPauseMs = 0;
    window->EndProgram = [] {};
    Globals::MainForm = window.get();
    window->Load();
    Settle(*window);
    window->TmrReFresh()->stop();
    window->Uptim()->stop();
    window->showNormal();
    window->resize(1280, 720);
    QApplication::processEvents();
    return window;
}

} // namespace BenchWindow
