#pragma once
// The report menu's rules without a window: which inputs each report choice shows, the two
// ready-made clauses (service groups and statuses), and the request a Preview hands to the
// viewer. The client's menu offers reports 1 to 23; the reporting program's menu offers 1 to
// 20 without the status, service and settled-by inputs and with every service group ticked
// after loading.
//
// A Preview builds a new request from the inputs the chosen report shows: a value typed or
// ticked under an earlier choice and now hidden does not reach the report, and nothing of an
// earlier request (a job number, a site's description, a service code) is carried over.
#include "reports/reportrequest.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Reports {

// The inputs a report choice shows besides "Room No" and "Site", which every choice shows.
struct MenuVisibility {
    bool dates = true;      // the two date and the two time pickers with "Start Date", "End Date"
    bool year = false;      // "Year" and cboYear
    bool jobId = false;     // "Job ID" and txtJobID
    bool status = false;    // "Status" and lstStatus
    bool service = false;   // "Service", txtService, "Find" and lblService
    bool groups = true;     // "Service Group" and lstJobType with "Select All", "Unselect All"
    bool settledBy = false; // "Settled By" and txtSettledBy
    // Where the cursor goes after the click ("" = it stays): "txtJobID" or "txtService".
    QString focus;
    bool operator==(const MenuVisibility&) const = default;
};

// One tick-list entry: its text and whether it is ticked.
using TickEntry = QPair<QString, bool>;

// What the operator has put into the menu when Preview is pressed.
struct MenuInputs {
    int choice = 0; // the chosen report choice's index
    QDateTime startDate;
    QDateTime endDate;
    QTime startTime = QTime(0, 0, 0);
    QTime endTime = QTime(23, 59, 59);
    QString year;
    QString roomNo = QStringLiteral("*");
    QString jobId;
    QString settledBy;
    QString site = QStringLiteral("*");
    QString serviceCode;
    QList<TickEntry> jobTypes;
    QList<TickEntry> statuses;
    // The looked-up value of the chosen site: its BlockDesc (client) or its DefaultRunner (the
    // reporting program); "" when the site is "*" or its row was not found.
    QString siteValue;
};

class ReportMenuRules {
public:
    explicit ReportMenuRules(ReportProgram program = ReportProgram::Client) : program_(program) {}

    ReportProgram Program() const { return program_; }
    // The number of report choices: 23 in the client, 20 in the reporting program.
    int ChoiceCount() const;
    // Whether the choice's button is shown (choice 5, the agent load report, never is).
    bool ChoiceOffered(int index) const;
    // "1" to "23" (the index plus one); "" for an index beyond the menu.
    QString ReportNumberOf(int index) const;
    QString CaptionOf(int index) const;
    // The inputs the choice shows.
    MenuVisibility ForChoice(int index) const;
    // The inputs that exist at all in this program's menu (the reporting program has no status,
    // service or settled-by inputs).
    bool HasStatus() const { return program_ == ReportProgram::Client; }
    bool HasService() const { return program_ == ReportProgram::Client; }
    bool HasSettledBy() const { return program_ == ReportProgram::Client; }
    // Whether the service groups are all ticked after loading (the reporting program).
    bool GroupsTickedAtLoad() const { return program_ == ReportProgram::ReportingProgram; }

    // The eight status names of lstStatus, in order.
    static QStringList StatusNames();
    // The job type of a service-group entry: the text before its first "-", trimmed.
    static QString JobTypeOfEntry(const QString& entry);
    // " And  ( {tbJobMaster.sJobType} = 'T1' or ... )", or "" when nothing or everything is
    // ticked.
    static QString JobTypeClause(const QList<TickEntry>& entries);
    // The same on {@status} with the entries' trimmed texts.
    static QString StatusClause(const QList<TickEntry>& entries);

    // The statement that looks up the chosen site's value (BlockDesc in the client,
    // DefaultRunner in the reporting program) by the site's whole block number; "" for "*" or
    // a site that does not start with a number (nothing is looked up).
    QString SiteLookupSql(const QString& site) const;

    // The request a Preview hands to the viewer.
    ReportRequest Compose(const MenuInputs& in) const;

private:
    ReportProgram program_;
};

// The window title: "Halvoric Call Center Reporting version " + " <major.minor.revision>",
// trimmed (two blanks before "<").
QString ReportMenuTitle(int major, int minor, int revision);

} // namespace Reports
