#pragma once
// The statement behind the main window's job list, built from the user's view and the date
// range. Plain functions: no window and no database are needed to build or test it.
//
// Two families: a user without job-type rights (SecurityJobTypeFilter "") sees the jobs
// assigned to, added by or notifying the user or the user's department; a user with job-type
// rights sees the jobs of the date range (and, as the [Refresh] switches say, the open ones
// of the last year) together with the scheduled jobs. The user id, department and property
// are quote-doubled; the filter clauses are the ones the login and the rights reply built.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace JobListQuery {

struct Inputs {
    QString userID;
    QString userDept;
    QString property = QStringLiteral("*");
    QString securityJobTypeFilter;
    QString userJobTypeFilter;
    QString userStatusFilter;
    QString showByType = QStringLiteral("3");
    QString showAddedBy = QStringLiteral("3");
    bool showAllPending = true;
    bool showAllIncompleteTimeout = false;
    bool sqlServer = false;
    QDate startDate;
    QDate endDate;
    QDateTime now; // for the one-year look-back
};

// The inputs as the shared globals hold them, with the given date range and Clock::Now().
Inputs FromGlobals(const QDate& startDate, const QDate& endDate);

// The pieces, as the statement uses them.
QString SelectList(const Inputs& in);
QString StartLiteral(const Inputs& in); // S
QString EndLiteral(const Inputs& in);   // E
QString VisibilityClause(const Inputs& in); // V
// "<column> like '%^<user id>^%'": the jobs whose notify list names the user. The id's LIKE
// wildcards ("%", "_", "[") stand for themselves (with an ESCAPE clause when it holds any).
QString NotifyUsersLike(const QString& column, const QString& userID);
QString SiteClause(const Inputs& in);       // B
// T: the user's job types (left out when the user's view selects none), then the type and
// added-by clauses.
QString FilterTail(const Inputs& in);
QString LookBackDate(const Inputs& in); // Y

// The whole statement, ending in " order by nJobID desc".
QString BuildStatement(const Inputs& in);

// A user status clause is applied only below this length.
constexpr int MaxStatusFilterLength = 105;

} // namespace JobListQuery
