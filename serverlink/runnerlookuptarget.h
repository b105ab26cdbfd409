#pragma once
// What the runner lookups of the server link (frmSocket::SendGetPagerGroup and its two
// siblings) and the level-0 runner rule of the job-entry subsystem read from, and write to, a
// job-entry window. Both job-entry windows implement it; the server link knows nothing of
// their classes.
//
// Which window receives a lookup's result: the caller passes its own window, always; a lookup
// reads the job choice of that window and writes into that window alone. Every job-entry window
// (the one New Job opens, each incoming call's own) holds its own choice, so a code chosen in
// one never lists, looks up or stores in another.
#include <QString>
#include <QTime>

class RunnerLookupTarget {
public:
    virtual ~RunnerLookupTarget() = default;

    // The window's job choice: the job code the operator chose last in this window, its
    // description, the room (or location id) at the moment of the choice, and the code whose
    // first character gives the job type for the room lookups. Nothing clears it; the window's
    // next choice replaces it.
    struct JobChoice {
        QString code, lookupCode, description, room;
    };
    JobChoice& Choice() { return choice_; }
    const JobChoice& Choice() const { return choice_; }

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
    // Whether the window was opened to schedule a job (its mode, set as it opened).
    virtual bool IsScheduleMode() const = 0;

private:
    JobChoice choice_;
};
