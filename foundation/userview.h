#pragma once
// The user's view: which jobs the main window's lists show for the logged-in user (job types,
// statuses, guest rooms or common areas, whose jobs, date range, refresh interval), read from
// the user's row of tbSecurityUser after a successful login. The statements and the clauses
// are plain functions so they can be checked without a window or a database.
//
// Also the per-user application settings area (the registry of the original workstation):
// a QSettings in the platform's native format named after the executable.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QObject;
class QSettings;

namespace UserView {

// The four reads of the user's row, in the order the login runs them.
enum class ViewQuery { ShowBy, JobTypes, Statuses, Dates };

// The statement of one read for the user; the user id is quote-doubled inside its literal.
QString ViewStatement(ViewQuery which, const QString& userId);

// "1" and "2" are kept; anything else, Null included, gives "3".
QString ShowByTypeFrom(const QVariant& sShowByType);
QString ShowAddedByFrom(const QVariant& sShowAddedBy);

// The job-type clause from JobType1..JobType9 (a flag is set when it holds 1):
// "(a.sJobType = '001' OR a.sJobType = '003')"; "" when none is set.
QString JobTypeFilterFrom(const QVariantList& jobTypeFlags);
// The status clause from nStatus0..nStatus5 (Null counts as not set); the fifth flag
// (Extended) is "a.nTurnAroundTime > 0", the sixth (Time-out) status 7; "" when none is set.
QString StatusFilterFrom(const QVariantList& statusFlags);

// The refresh interval: the seconds between two reloads of the main window's lists. One rule
// for the login, the options dialog and the main window: a refresh time is a number that
// rounds to a 16-bit whole number of at least MinimumRefreshSeconds; where the user has none
// (a Null column, or a stored value that fails the check) the interval is the default.
constexpr int DefaultRefreshSeconds = 60;
constexpr int MinimumRefreshSeconds = 20;
enum class RefreshCheck { Ok, NotANumber, TooShort };
// The check of a typed or stored refresh time; seconds gets the rounded value (0 when it is no
// number). NotANumber sets the current error (13 "Type mismatch", 6 "Overflow" beyond 16 bits)
// for the caller to report.
RefreshCheck CheckRefreshTime(const QString& text, int& seconds);
// The interval of the user's stored value: its seconds when it passes the check, else the
// default. The current error is left as it was.
int RefreshTimeFrom(const QVariant& refreshTime);

// The view's dates. One text form for them, dd/mm/yyyy (as the main window writes today into
// [Refresh] StartDate and EndDate of VADazuze.ini), and one reading of a stored one: any date
// text the access layer gives; False, with the current error 13 "Type mismatch", when the text
// is no date.
QString ViewDateText(const QDate& date);
bool ViewDateFrom(const QString& stored, QDateTime& when);

// The dates the main window's lists cover: today alone when the user's view says so (the shared
// start date then becomes today), else the user's StartDate to EndDate.
struct DateRange {
    QDate start;
    QDate end;
};
DateRange ViewDateRange();
// The one rule of the stored UseSystemDate (a number, or a check box's value 0, 1 or 2): only
// 1 means the lists cover today alone.
constexpr bool TodayOnly(qint32 useSystemDate) { return useSystemDate == 1; }

// The rights reads of a login: the function ids of the user's group, and the job types the
// user may see. The user id goes in as a quoted literal.
QString RightsStatement(const QString& userId);
QString RightsJobTypeStatement(const QString& userId);

// Runs the four reads for the user through Module_Common::ReadRows and sets Globals::User.ShowByType,
// ShowAddedBy, UserJobTypeFilter, UserStatusFilter, UseSystemDate, StartDate, EndDate and
// RefreshTime. A read that gives no row leaves its values as they were. A read that fails (told
// in the road's box) or a value that cannot be taken (a date that is no date, a number too
// large) fails: the current error is set, the values read before it stay, and False comes back
// for the caller to report.
bool ReadUserView(const QString& userId);

// The per-user application settings area, named after the executable.
std::unique_ptr<QSettings> UserRegistrySettings();
// Security/LastLoginUser: the last user id that logged in successfully ("" when none).
QString LastLoginUser();
void SetLastLoginUser(const QString& userId);

} // namespace UserView
