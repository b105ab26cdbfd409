#pragma once
// Module_Main::Main: the operator client's start-up, from nothing to a logged-in operator in
// front of the main window. It refuses a second copy of the program, shows the splash, sends
// a new workstation through the first-run set-up, reads the start-up settings, creates the
// two windows that stay loaded out of sight (the notice window and the server link), waits
// briefly for the link, shows the login dialog and, after a successful login, the main window.
//
// RunStartup returns to its caller once the main window is shown (the caller then runs the
// event loop) or as soon as the start-up ends otherwise; it never ends the process itself.
#include <QString>

#include <functional>

class frmSocket;

namespace Module_Main {

// The name the start-up's statements carry on the GUI thread (Module_Common::GuiThreadStatementsNamed):
// before the main window is up they may run there. A window of the start-up a test opens while
// the main window counts as up names its statements with it.
inline constexpr const char* kStartupStatements = "start-up, before the main window";

enum class StartupOutcome {
    Running,         // the main window is shown
    AnotherInstance, // a copy of the program already runs in this program folder
    FirstRunDone,    // the first-run dialog was shown (set up or not); the operator starts again
    LoginCancelled,  // no login: the hidden windows are unloaded again
    Failed,          // a step failed: logged as "Main : ", told to the operator, windows unloaded
};

struct StartupOptions {
    // The pause after the hidden windows are created, without processing events.
    int pauseMs = 1200;
    // The longest wait for the server link to connect, processing events.
    int connectWaitMs = 5000;
    // Called right after the server link has loaded (tests shorten its time-outs here).
    std::function<void(frmSocket&)> linkLoaded;
};

StartupOutcome RunStartup(const StartupOptions& options = {});
// The start-up with its usual pauses.
void Main();

// The single-instance lock (a lock file in the program folder, held until the program ends
// or ReleaseInstanceLock is called). False when another copy holds it.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

// Unloads the hidden server link and the notice window the start-up created, if any.
void UnloadHiddenWindows();

// The exit code for the process after a start-up that did not end with the main window.
int ExitCodeOf(StartupOutcome outcome);

} // namespace Module_Main
