#pragma once
// What the main window's lists show, worked out without a window: the job status texts,
// colours and fonts, the cells of one job-list row, the counters of status panel 1, the link
// state texts of panel 2 and the day roll-over rule.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace Module_Common {
class Recordset;
}

namespace MainWindowRules {

struct StatusLook {
    QString text;
    QColor color;
    bool bold = false;
    bool completed = false;
};

// The job list's rendering of nStatus (a Null or unknown status is "Opened").
StatusLook JobStatusLook(const QVariant& nStatus);
// The scheduled-job list's own two colours (green "Pending", yellow "Time-out").
StatusLook ScheduledStatusLook(const QVariant& nStatus);
// JobStatusLook(nStatus).completed without the look's texts and colours: a count of the
// completed jobs goes over every row of a list.
bool JobCompleted(const QVariant& nStatus);

// The record of one list in status panel 1.
struct MsgCounter {
    QString label;
    qint32 rows = 0;
    qint32 bold = 0;
};
// "Job : 12 Message(s). 3 Completed Job(s)." (the completed part only when withCompleted).
QString GetMsgStatText(const MsgCounter& counter, bool withCompleted);

// The 18 cells of a job-list row (index 0 = column 1) and its two icons.
struct JobRow {
    std::array<QString, 18> cells;
    bool flagIcon = false;     // column 4: the level is above 1
    bool courtesyIcon = false; // column 15
    StatusLook look;
};
// The row of the record set's current record, with the count-down taken at `now`.
JobRow JobRowOf(const Module_Common::Recordset& rs, const QDateTime& now);

// Column numbers (1-based) of the job list that other code reads back.
constexpr int JobColStatus = 3;
constexpr int JobColJobID = 5;
constexpr int JobColLevel = 10;

// Panel 2's text for a socket state 0..9; nothing for any other number.
std::optional<QString> SocketStateText(int state);

// The day roll-over: true when the time of day "hh:mm" is later (as text) than the cut-off.
// A cut-off that reads as a time is written "hh:mm" first; any other text is compared as it is.
bool RollOverDue(const QTime& timeOfDay, const QString& quenby);

// The main window's caption for a version: "Halvoric Call Center Client version  <1.4.6>".
QString VersionCaption(int major, int minor, int revision);
// The caption with the station it runs on ("... - Station DEMO02"), from the station id the
// server link gives the server; a station without an id keeps the caption as it is. Several
// stations side by side (or one remote desktop per station) tell their windows apart so.
QString StationCaption(const QString& caption, const QString& station);
// The caption with this station's id as the settings file holds it ([General] MAC), as the main
// window and the login dialog name their station.
QString StationTitle(const QString& caption);

} // namespace MainWindowRules
