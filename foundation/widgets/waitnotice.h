#pragma once
// The notice a window shows while its work waits on the station's worker (see
// Module_Common::RunOnConnectionOfItsOwn): a small frameless note over the active window that says
// whether the window saves or reads and how long it waits at most, and the busy cursor, until the
// wait ends.
#include "foundation/database.h"

#include <QString>

#include <functional>

namespace EditorWidgets {

// The note's object name (tests find it among the top-level widgets).
inline constexpr const char* WaitNoticeName = "WaitingForAnotherStation";
// The note's text for a wait of at most seconds, of a save, of a read or for the call-center
// server's answer.
QString WaitNoticeText(int seconds, Module_Common::StationWorkKind kind = Module_Common::StationWorkKind::Changes);
// Shows the note; the function returned takes it away.
std::function<void()> ShowWaitNotice(int seconds, Module_Common::StationWorkKind kind);

} // namespace EditorWidgets
