#pragma once
// The user's view: which jobs the main window's lists show for the logged-in user (job types,
// statuses, guest rooms or common areas, whose jobs, date range, refresh interval), read from
// the user's row of tbSecurityUser after a successful login. The statements and the clauses
// are plain functions so they can be checked without a window or a database.
//
// Also the per-user application settings area (the registry of the original workstation):
// a QSettings in the platform's native format named after the executable.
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

// The refresh interval in seconds as text: the trimmed value; "60" when it is Null or does
// not read as a whole number of seconds (a list that never reloads helps nobody).
QString RefreshTimeFrom(const QVariant& refreshTime);
QString DefaultRefreshTime();

// Runs the four reads for the user through Module_Common::ExecRS and sets Globals::ShowByType,
// ShowAddedBy, UserJobTypeFilter, UserStatusFilter, UseSystemDate, StartDate, EndDate and
// RefreshTime. A read that gives no row (or fails in the access layer, which reports it)
// leaves its values as they were. A value that cannot be taken (a date that is no date, a
// number too large) fails: the current error is set, the values read before it stay, and
// False comes back for the caller to report.
bool ReadUserView(const QString& userId);

// The per-user application settings area, named after the executable.
std::unique_ptr<QSettings> UserRegistrySettings();
// Security/LastLoginUser: the last user id that logged in successfully ("" when none).
QString LastLoginUser();
void SetLastLoginUser(const QString& userId);

} // namespace UserView
