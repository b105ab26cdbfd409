#pragma once
// The main window's close while a window that keeps the rest of the program waiting for it (the
// follow-up dialog, a box) is up. The window manager still offers the main window its close button,
// and the toolkit drops that close without a word, as it drops all input to a window that waits.
// While something that can be stored is being sent, the close runs Exit instead, which says what is
// being sent, in the chosen language, and keeps the program; at any other time the window in front
// is what the person answers (the window manager gives it the keyboard), as on every desktop.
class frmMain;

namespace BlockedMainInput {

// Watches the window system's events for the main window, where the program shows on an X server
// (elsewhere nothing is installed). Goes with the main window.
void Install(frmMain* main);

} // namespace BlockedMainInput
