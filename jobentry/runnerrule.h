#pragma once
// The level-0 runner rule: when the operator chooses a job code on a job-entry window, the
// window proposes the runner who stands at level 0 of the call path that applies now (or at
// the scheduled time, in schedule mode):
//
//   1. the job code's own call path (tbEscalationByJobcode);
//   2. guest room: the server link's lookup by room and job type, or by room and job code,
//      as [General] EscMode chooses;
//   3. common area: the server link's lookup by location, then the floor's call path for the
//      job type (tbJobExpireLocation); when nothing applies no runner is proposed (the runner
//      box shows none, as on the room road, and Enter lists nothing until one is picked).
//
// The rule only proposes: it selects (or adds and selects) an entry in the window's runner
// combo, which the operator may still change. The tabbed job-entry window, the single-list one
// and the job-code picker each run it with their own variant (RunnerRuleVariant). It reads the
// window's own job choice (RunnerLookupTarget::Choice: code, room, lookup code) and EscMode.
#include "serverlink/runnerlookuptarget.h"

#include <QString>

#include <optional>

namespace JobEntry {

// The entry window as the rule reads it; the runner combo, divert label, floor and schedule
// time come from RunnerLookupTarget.
class RunnerRuleWindow : public RunnerLookupTarget {
public:
    // The room box (txtRoomNo) as it stands; "" is empty, blanks are text.
    virtual QString RoomText() const = 0;
    // True when the Guest Room option (optLocation(0)) is selected, false for Common Area.
    virtual bool IsGuestRoomMode() const = 0;
};

// What differs between the roads that run the rule.
struct RunnerRuleVariant {
    // The rule sets the choice's lookup code from its code itself: when the code path found a
    // row and the room box is not empty, and before the room lookups. Otherwise the road has
    // set it before the rule.
    bool setsLookupCode = false;
    // The site the job code's call path must belong to; none when absent ("" is a site).
    std::optional<QString> codePathSite;
    // The code path found a runner while the room box is empty: tell the operator (and go on).
    bool warnEmptyRoomOnCodePath = true;
    // A guest-room choice needs a room before the room lookups: tell the operator and stop.
    bool requireRoom = false;
    QString requireRoomMessage;
    // The site of the floor's call path; none when absent.
    std::optional<QString> floorSite;
    // Write the floor statement to the daily log ("By Location:" + statement).
    bool logFloorPath = false;

    // The tabbed window (frmNewJob): a double-click on a tab list, and Enter in the code box.
    static RunnerRuleVariant NewJobListRoad();
    static RunnerRuleVariant NewJobCodeRoad();
    // The single-list window (frmNewJob2): a double-click on the job list (with the guest
    // property's site and the common-area property's site), and Enter in the code combo.
    static RunnerRuleVariant NewJob2ListRoad(const QString& guestSite, const QString& areaSite);
    static RunnerRuleVariant NewJob2CodeEnter();
    // The job-code picker (frmJobTemplate) in job-entry mode.
    static RunnerRuleVariant JobTemplatePicker();
};

// The stage that ended the rule.
enum class RunnerStage {
    JobCodePath,        // the job code's call path gave the runner
    RoomLookup,         // the room lookup ran (runnerFound tells whether it selected one)
    LocationLookup,     // the location lookup selected a runner
    FloorPath,          // the floor's call path gave the runner
    NoRunner,           // nothing applies: no runner chosen
    StoppedAtRoomCheck, // guest room without a room: the operator was told, nothing looked up
    Unread,             // a read of the rule failed: no runner proposed, the operator told why
    Failed,             // the rule could not run (reported to the daily log)
};

struct RunnerRuleResult {
    RunnerStage stage = RunnerStage::Failed;
    // True when a runner was selected.
    bool runnerFound = false;
};

class RunnerRule {
public:
    static QString RoomMessage();       // the entry windows' room check
    static QString PickerRoomMessage(); // the job-code picker's room check

    // True for an assignee that names no runner (" - ", a dash typed as the assignee).
    static bool IsNoRunnerEntry(const QString& assignee);

    // Runs the rule for the current job choice on the window.
    static RunnerRuleResult Run(RunnerRuleWindow& window, const RunnerRuleVariant& variant);
};

} // namespace JobEntry
