#pragma once
// Undoes what a start-up left behind: the main window (without ending the test program), the
// hidden server link, the notice window and the single-instance lock.
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/startup.h"

inline void ReleaseStartupWindows()
{
    if (auto* main = qobject_cast<frmMain*>(Globals::MainForm.data())) {
        main->EndProgram = [] {};
        delete main;
    }
    Globals::MainForm = nullptr;
    Module_Main::UnloadHiddenWindows();
    Module_Main::ReleaseInstanceLock();
}
