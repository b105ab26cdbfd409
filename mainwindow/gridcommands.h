#pragma once
// The windows the main window's lists open, behind hooks: the job list's double-click and the
// follow-up and reminder lists' double-click open the job view; the job list's pop-up menu
// opens the follow-up dialog ("Reply Job"), the courtesy-call window ("CourtesyCall") and the
// re-assignment window ("Assign Job"). Each window is a new instance per use.
//
// The program connects the hooks when it starts. While a hook is empty its pop-up entry is
// disabled and its double-click opens nothing.
#include <QString>

#include <functional>

namespace GridCommands {

// The job view of a job number; shows itself without blocking.
extern std::function<void(const QString& jobNo)> OpenJobView;
// The follow-up dialog (modal) for a job number, its status text and its assignee as listed; true
// when a follow-up was saved (the dialog itself asks the main window for a reload).
extern std::function<bool(const QString& jobNo, const QString& statusText, const QString& assignee)> OpenFollowUp;
// The courtesy-call window of a job number; shows itself without blocking.
extern std::function<void(const QString& jobNo)> OpenCourtesy;
// The re-assignment window of a job number; shows itself without blocking.
extern std::function<void(const QString& jobNo)> OpenAssign;

} // namespace GridCommands
