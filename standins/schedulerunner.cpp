/*
 * Turns rows of tbPM that have fallen due into rows of tbJobMasterSchedule. RaiseDueSchedules does
 * it in one write transaction: it locks, reads the active schedules, keeps the due ones and lets
 * Raise write a job and move NextRun on for each; a database failure rolls the whole run back.
 * NextRunAfter works out the following date, and an invalid result marks an unknown interval.
 * OpenScheduleRunner binds the run to a connection of its own, so its caller passes just the
 * current moment.
 */
#include "standins/schedulerunner.h"
#include "standins/sqlbatch.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"
#include "foundation/textutil.h"

#include <QFileInfo>
#include <QList>
#include <QSqlError>

#include <atomic>
#include <memory>

namespace StandinSchedules {
namespace {

using Module_Common::SqlText;

const QString kLabel = QStringLiteral("RaiseDueSchedules : ");

std::function<void(RunStep)>& Hook()
{
    // Built on first use, so it is ready whatever the order in which other files' globals are set
    // up. Access is not locked: set the hook while no run is under way.
    static std::function<void(RunStep)> hook;
    return hook;
}
void Step(RunStep step)
{
    if (Hook())
        Hook()(step);
}
const QChar kSep(6);

// A tbPM row held in memory, so that reading is finished before the first job is written.
struct Schedule {
    qint64 id = 0;
    QString jobCode;
    int locationType = 0; // 0 guest room, 1 common area
    QString location;
    QString interval;
    QDateTime nextRun;
    QDateTime expire;
};

// A stored moment: the driver gives a date column as QDateTime, or as its text.
QDateTime ToMoment(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A format must match the whole text; a date alone becomes midnight of that day. Text that
    // fits none yields an invalid moment, and the run then passes the row over.
    const QString text = v.toString().trimmed();
    for (const char* format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime when = QDateTime::fromString(text, QString::fromLatin1(format));
        if (when.isValid())
            return when;
    }
    return {};
}

// The moment as the client writes it into its statements.
QString Moment(const QDateTime& when)
{
    return SqlText(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000"));
}

// The job type of a job code, as the client derives it: "00" and the code's first character.
QString JobTypeOf(const QString& jobCode) { return QStringLiteral("00") + jobCode.left(1); }

bool Query(QSqlDatabase& db, const QString& sql, Module_Common::Recordset& rs, QString& err)
{
    return Module_Common::RunOnConnection(db, sql, rs, err);
}

// The first field of the first row, "" when there is none.
bool FirstText(QSqlDatabase& db, const QString& sql, QString& out, QString& err)
{
    Module_Common::Recordset rs;
    if (!Query(db, sql, rs, err))
        return false;
    // No row and an empty field both come out as "" with true returned; false is kept for a failed
    // query.
    out = rs.IsOpen() && rs.RecordCount() > 0 ? rs.At(0, 0).toString() : QString();
    return true;
}

// Writes the job of one due schedule and moves the schedule on.
bool Raise(QSqlDatabase& db, const Schedule& s, const QDateTime& following, QString& err)
{
    Module_Common::Recordset rs;
    QString jobNo;
    // The counter is raised before it is read, so a CounterNo of 41 gives job 42. This happens
    // inside the caller's transaction, so a rollback takes the increase back too.
    if (!FirstText(db,
                   QStringLiteral("update CounterJob set CounterNo = CounterNo + 1 ") + kSep +
                       QStringLiteral("select CounterNo from CounterJob "),
                   jobNo, err))
        return false;
    if (jobNo.isEmpty()) {
        err = QStringLiteral("CounterJob has no row");
        return false;
    }

    QString ext, guestName, guestCode;
    // For a common area the location's name goes in as the guest name and the extension stays
    // empty. A room that is not found leaves all three texts empty, and the job is still written.
    if (s.locationType == 1) {
        guestCode = QStringLiteral("CommonArea");
        if (!FirstText(db,
                       QStringLiteral("select Location from tbLocation where ") +
                           Module_Common::KeyConditionSql({{QStringLiteral("LocationID"), s.location}}),
                       guestName, err))
            return false;
    } else {
        if (!Query(db,
                   QStringLiteral("select ExtNo,GuestName,CustomerID from Room where ") +
                       Module_Common::KeyConditionSql({{QStringLiteral("RoomNo"), s.location}}),
                   rs, err))
            return false;
        if (rs.IsOpen() && rs.RecordCount() > 0) {
            ext = rs.At(0, 0).toString();
            guestName = rs.At(0, 1).toString();
            guestCode = rs.At(0, 2).toString();
        }
    }
    QString detail;
    if (!FirstText(db,
                   QStringLiteral("select JobDetail from tbJobInput where ") +
                       Module_Common::KeyConditionSql({{QStringLiteral("sJobCode"), s.jobCode}}),
                   detail, err))
        return false;

    const bool sqlServer = Module_Common::DialectOf(db) == SqlDialect::Target::PassThrough;
    // The added date is the planned run, not the present moment, so a job raised late still
    // carries the time it was due. With the detail Towels the remark reads 1xTowels and a blank.
    const QString insert =
        QStringLiteral(
            "insert into tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
            "sGuestCode, sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, "
            "nIsNew, sNotifyUsers, sAddedUserDept, sJobCode, sCourtesy, Duration, sMobileNo, sOther, "
            "sQty, nPicture) values (") +
        Module_Common::SqlNumber(jobNo) + QLatin1Char(',') + Moment(s.nextRun) + QLatin1Char(',') +
        SqlText(kRaisedBy) + (sqlServer ? QStringLiteral(",8,") : QStringLiteral(",1,")) +
        SqlText(s.location) + QLatin1Char(',') + SqlText(ext) + QLatin1Char(',') + SqlText(guestCode) +
        QLatin1Char(',') + SqlText(JobTypeOf(s.jobCode)) + QLatin1Char(',') + SqlText(guestName) +
        QStringLiteral(",0,'','',") + SqlText(QStringLiteral("1x") + detail + QLatin1Char(' ')) +
        QStringLiteral(",1,'','',") + SqlText(s.jobCode) + QStringLiteral(",0,0,'','','1',0)");
    // LastRun also takes the planned moment. The new NextRun is what keeps a later run from
    // raising the same date again.
    const QString advance = QStringLiteral("update tbPM set LastRun = ") + Moment(s.nextRun) +
                            QStringLiteral(", NextRun = ") + Moment(following) +
                            QStringLiteral(" where ID = ") + QString::number(s.id);
    return Query(db, insert + kSep + advance, rs, err);
}

} // namespace

void SetRunHook(std::function<void(RunStep)> hook) { Hook() = std::move(hook); }

// Counts from the planned run, so the time of day does not drift when a run comes late.
// addMonths() falls back to the last day of a shorter month: monthly from 31 January gives 28
// February in a common year, and the step after that starts there and gives 28 March.
QDateTime NextRunAfter(const QDateTime& run, const QString& interval)
{
    const QString i = interval.trimmed().toLower();
    if (!run.isValid())
        return {};
    if (i == u"daily")
        return run.addDays(1);
    if (i == u"weekly")
        return run.addDays(7);
    if (i == u"biweekly")
        return run.addDays(14);
    if (i == u"monthly")
        return run.addMonths(1);
    if (i == u"quarterly")
        return run.addMonths(3);
    if (i == u"halfyearly")
        return run.addMonths(6);
    if (i == u"yearly")
        return run.addYears(1);
    return {};
}

int RaiseDueSchedules(QSqlDatabase& db, const QDateTime& now)
{
    // The stand-in's statements, never the program's, on whichever thread the run is given.
    const Module_Common::GuiThreadStatementsNamed named(StandinDb::kStatementsSite);
    // The due schedules are read inside the transaction that raises them, after the schedules'
    // guard lock (SQLite: the write lock the transaction begins with): a second run at the same
    // moment waits, then reads them moved on, so a schedule is raised once.
    const auto failed = [&db](bool rollback, const QString& why) {
        // A failed begin is the one case without a rollback, as no transaction is open then. The
        // -1 sets a failed run apart from 0, a run that raised nothing.
        if (rollback)
            db.rollback();
        Module_Common::ReportError(nullptr, kLabel, false, Module_Common::ErrNo::Database, why);
        return -1;
    };
    Step(RunStep::Begin);
    QString err;
    if (!Module_Common::BeginWriteTransaction(db, err))
        return failed(false, err);
    Module_Common::Recordset rs;
    const QString lock = Module_Common::GuardLockSql(Module_Common::DialectOf(db), QStringLiteral("tbPM"));
    if (!lock.isEmpty() && !Query(db, lock, rs, err))
        return failed(true, err);
    if (!Query(db,
               QStringLiteral("select ID,JobCode,LocationType,Location,Interval,NextRun,Expire from tbPM "
                              "where status = 1 order by ID"),
               rs, err))
        return failed(true, err);
    Step(RunStep::Read);
    QList<Schedule> due;
    for (int r = 0; rs.IsOpen() && r < rs.RecordCount(); ++r) {
        Schedule s;
        s.id = rs.At(r, 0).toLongLong();
        s.jobCode = rs.At(r, 1).toString().trimmed();
        s.locationType = rs.At(r, 2).toInt();
        s.location = rs.At(r, 3).toString().trimmed();
        s.interval = rs.At(r, 4).toString();
        s.nextRun = ToMoment(rs.At(r, 5));
        s.expire = ToMoment(rs.At(r, 6));
        // Due means NextRun has come, now included, and Expire has not, now excluded: at 08:00 a
        // schedule planned for 08:00 is raised, while one expiring at 08:00 is not.
        if (!s.nextRun.isValid() || !s.expire.isValid() || s.nextRun > now || s.expire <= now)
            continue;
        // Without a following date the schedule could not be moved on after its job. It is
        // reported and left as it is while the others go ahead, and the report comes again on
        // later runs as long as the row stays due.
        if (!NextRunAfter(s.nextRun, s.interval).isValid()) {
            Module_Common::ReportError(
                nullptr, kLabel, false, Module_Common::ErrNo::InvalidArgument,
                QStringLiteral("schedule %1 has an unknown interval \"%2\"").arg(s.id).arg(s.interval));
            continue;
        }
        due.append(s);
    }
    // A schedule gets one job per run even if several dates have passed. A daily one planned for
    // Monday 08:00 and seen on Wednesday at 09:00 moves to Tuesday, so it is due again at the next
    // run.
    for (const Schedule& s : due)
        if (!Raise(db, s, NextRunAfter(s.nextRun, s.interval), err))
            return failed(true, QStringLiteral("schedule %1: %2").arg(s.id).arg(err));
    if (!db.commit()) {
        // Taken before failed() rolls back, since the rollback can replace the connection's last
        // error.
        const QString why = db.lastError().text();
        return failed(true, why);
    }
    return static_cast<int>(due.size());
}

ScheduleRunner OpenScheduleRunner(bool odbc, const QString& source, QString* error)
{
    // Owns the connection for as long as a runner copy lives.
    struct Connection {
        QString name;
        ~Connection() { Module_Common::RemoveConnection(name); }
    };
    static std::atomic<int> counter{0};
    // The destructor runs when the last runner copy goes, and also when opening fails below, so
    // the name is released in both cases.
    auto conn = std::make_shared<Connection>();
    conn->name = QStringLiteral("olv-standin-schedules-%1").arg(++counter);
    if (!Module_Common::OpenConnection(conn->name, odbc,
                                       odbc ? source : QFileInfo(source).absoluteFilePath())) {
        // The text is handed to the caller, then the shared error state is cleared so that it is
        // not taken for a later failure.
        if (error)
            *error = Module_Common::CurrentError().description;
        Module_Common::ClearError();
        return {};
    }
    return [conn](const QDateTime& now) {
        // Looked up by name at each call instead of captured, so the runner holds no QSqlDatabase
        // handle when the connection is removed; false means it is not opened here. Qt ties a
        // connection to its thread, so call the runner on the thread that opened it.
        QSqlDatabase db = QSqlDatabase::database(conn->name, false);
        return RaiseDueSchedules(db, now);
    };
}

} // namespace StandinSchedules
