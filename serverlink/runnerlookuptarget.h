#pragma once
// What the runner lookups of the server link (frmSocket::SendGetPagerGroup and its two
// siblings) and the level-0 runner rule of the job-entry subsystem read from, and write to, a
// job-entry window. Both job-entry windows implement it; the server link knows nothing of
// their classes.
//
// Which window receives a lookup's result: the caller passes its own window. A caller that
// passes none gets the shared job-entry window, the one the job-entry subsystem registers with
// SetShared when it opens it (the tabbed window or the single-list one, as [General]
// LoadNewJob chooses). An incoming-call pop-up that opens a further job-entry window passes
// itself, so its lookups land in the pop-up and not in the shared window.
#include "foundation/globals.h"

#include <QString>
#include <QTime>

class RunnerLookupTarget {
public:
    virtual ~RunnerLookupTarget() = default;

    // The runner combo (cboIndv): select the entry equal to the text, or add it and select it
    // (Module_Common::SelectOrAddListItem). "" proposes no runner: the combo is left with no
    // runner chosen (no entry selected, an empty text), never with the one it showed before.
    virtual void SelectOrAddRunner(const QString& entry) = 0;
    // The divert label (lblDivert).
    virtual void SetDivertCaption(const QString& text) = 0;
    // The floor combo's text (cboFloor), untrimmed.
    virtual QString FloorText() const = 0;
    // The single-list window's hidden label of the ticked location (lblLocSelected), untrimmed;
    // the tabbed window has none and gives "".
    virtual QString SelectedLocationId() const = 0;
    // True for the single-list window (frmNewJob2), false for the tabbed one (frmNewJob).
    virtual bool IsSingleListForm() const = 0;
    // The time of the schedule frame's time picker (DTPicker2).
    virtual QTime ScheduledTime() const = 0;
    // Whether the window logs a scheduled job; by default the program-wide mode.
    virtual bool IsScheduleMode() const { return Globals::Session.ScheduleMode; }

    // The shared job-entry window (may be null: no window open).
    static RunnerLookupTarget* Shared() { return shared_; }
    static void SetShared(RunnerLookupTarget* target) { shared_ = target; }
    // The target a lookup uses: the given one, else the shared one.
    static RunnerLookupTarget* Resolve(RunnerLookupTarget* given) { return given ? given : shared_; }

private:
    static inline RunnerLookupTarget* shared_ = nullptr;
};
