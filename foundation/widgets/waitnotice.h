#pragma once
// The notice a window shows while its change waits for another station's save (see
// Module_Common::RunOnConnectionOfItsOwn): a small frameless note over the active window,
// "Waiting for another station to finish saving...", and the busy cursor, until the wait ends.
#include <QString>

#include <functional>

namespace EditorWidgets {

// The note's object name (tests find it among the top-level widgets).
inline constexpr const char* WaitNoticeName = "WaitingForAnotherStation";
// The note's text for a wait of at most seconds.
QString WaitNoticeText(int seconds);
// Shows the note; the function returned takes it away.
std::function<void()> ShowWaitNotice(int seconds);

} // namespace EditorWidgets
