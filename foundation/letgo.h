#pragma once
// Threads the program lets go: a read stopped as its window closed, a report load cancelled as
// its viewer closed, the cancel of a statement (a driver's cancel may wait on the database). The
// window never waits for them; the program's end does: they were told to stop, and none may still
// use the database drivers or Qt while those are taken down at exit.
#include <functional>

class QThread;

namespace Module_Common {

// thread, started and no longer waited for by its owner, is deleted once it has ended, and the
// program's end waits for it. False when it had ended already: the owner deletes it as before.
bool LetGo(QThread* thread);

// The program's end waits for thread while it exists (its owner lets it go its own way).
void WaitForItAtTheEnd(QThread* thread);

// thread, whose work has returned (its finished signal has come), is deleted once it has ended,
// without waiting for it here: after finished, Qt's own clean-up on that thread may still wait for
// a processor on a busy machine, and the window's thread never waits on another thread. Deleted at
// once when it has ended already; else looked at again every millisecond from the event loop, and
// the program's end waits for it.
void DeleteWhenEnded(QThread* thread);

// Runs work on a thread of its own that nobody waits for but the program's end.
void RunLetGo(std::function<void()> work);

// Waits up to ms for every thread let go to end; true when none runs any more. The program's end
// calls it as the application object goes, once no connection opens any more (the database
// layer's end, database.h).
bool WaitForLetGoThreads(int ms);

} // namespace Module_Common
