/*
 * Turns what an operator picks or types for a job's follow-up into checked numbers, and those into
 * SQL text. For an extension the order matters: ReadExtension yields the minutes, Extend applies
 * them to the job's times, and both results must be in the FollowUpChange before
 * BuildFollowUpBatch reads it. The batch and SavedCountSql write the user, moment and status
 * through the same helpers, so the count finds exactly the row the insert stored. Failures come
 * back as false with a message, and nothing is kept between calls.
 */
#include "joblookup/followuprules.h"

#include "foundation/captions.h"
#include "foundation/dateformat.h"
#include "foundation/textutil.h"
#include "serverlink/jobstatements.h"

#include <limits>

namespace FollowUpRules {
namespace {

// Each entry's index equals its leading digit and its Status value, and the prefix is four
// characters long because StatusWord cuts there. Reordering or rewording an entry changes what is
// written to the database.
const QStringList kEntries{QStringLiteral("0 - Completed"), QStringLiteral("1 - Opened"), QStringLiteral("2 - Pending"),
                           QStringLiteral("3 - Cancelled"), QStringLiteral("4 - Extended")};

// Held as 64 bits so that sums are compared before they are narrowed to qint32.
constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();

// A whole number from 0 to the 32-bit maximum, blanks around allowed; nothing else.
bool WholeNumber(const QString& text, qint32* out)
{
    const QString t = text.trimmed();
    // The maximum, 2147483647, has ten digits, so a longer text is refused before conversion, even
    // one padded with zeros such as "00000000001". Ten digits cannot overflow toLongLong.
    if (t.isEmpty() || t.size() > 10)
        return false;
    // Comparing with '0' to '9' also refuses signs, decimal points and the digits of other
    // scripts.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    const qint64 v = t.toLongLong();
    if (v > kMax32)
        return false;
    *out = static_cast<qint32>(v);
    return true;
}

} // namespace

QStringList StatusEntries(const QString& selectedJobStatus)
{
    if (selectedJobStatus == QLatin1String("Completed"))
        return {kEntries.first()};
    return kEntries;
}

QString StatusWord(const QString& entry) { return entry.mid(4); }

QString RunnerIdOf(const QString& entry) { return Module_Common::GetLeftOf(entry, QStringLiteral(" - ")); }

QString NoRunnerChosenText(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return Module_Main::CaptionText(1687, QStringLiteral("No runner chosen: the job is recorded as settled by you. "
                                                             "To name the runner, type the first letters of the name or "
                                                             "number (or choose one with the arrow keys)."));
    return Module_Main::CaptionText(1688, QStringLiteral("No runner's name or number begins with \"%1\", so no runner "
                                                         "was chosen and nothing was sent. The text stays in the runner "
                                                         "box: correct it (Backspace) or choose a runner from its list."))
        .arg(typed);
}

bool ReadExtension(const QString& dayText, const QString& hourText, const QString& minuteText, Extension* out,
                   QString* problem)
{
    // Filled locally, so a failure at any box leaves the caller's Extension untouched.
    Extension e;
    const struct {
        const QString& text;
        qint32* value;
        const char* name;
    } parts[] = {{dayText, &e.days, "days"}, {hourText, &e.hours, "hours"}, {minuteText, &e.minutes, "minutes"}};
    for (const auto& p : parts) {
        if (!WholeNumber(p.text, p.value)) {
            if (problem)
                *problem = QStringLiteral("The %1 to extend by must be a whole number from 0 on (\"%2\").")
                               .arg(QLatin1String(p.name), JobStatements::FrameSafe(p.text));
            return false;
        }
    }
    // Widened before multiplying, since a day count near the 32-bit maximum times 1440 would
    // overflow. For 1 day, 2 hours and 30 minutes the total is 1440 + 120 + 30 = 1590.
    const qint64 total = qint64(e.days) * 1440 + qint64(e.hours) * 60 + qint64(e.minutes);
    if (total > kMax32) {
        if (problem)
            *problem = QStringLiteral("The extension is too long: at most %1 minutes in all.").arg(kMax32);
        return false;
    }
    e.total = static_cast<qint32>(total);
    if (out)
        *out = e;
    return true;
}

bool Extend(const JobTimes& now, const Extension& ext, JobTimes* out, QString* problem)
{
    if (!now.nextExpire.isValid()) {
        if (problem)
            *problem = QStringLiteral("The job has no expiry time to extend.");
        return false;
    }
    const qint64 turnaround = qint64(now.turnaround) + ext.total;
    if (turnaround > kMax32 || turnaround < std::numeric_limits<qint32>::min()) {
        if (problem)
            *problem = QStringLiteral("The extension is too long for the job's turnaround time.");
        return false;
    }
    // The seconds need 64 bits too: 2147483647 minutes are 128849018820 seconds.
    const QDateTime expiry = now.nextExpire.addSecs(qint64(ext.total) * 60);
    if (!expiry.isValid() || expiry.date().year() > 9999) {
        if (problem)
            *problem = QStringLiteral("The extension is too long: the new expiry is no date.");
        return false;
    }
    // Both times are written together, after every check has passed, so expiry and turnaround
    // never disagree about the extension.
    if (out) {
        out->nextExpire = expiry;
        out->turnaround = static_cast<qint32>(turnaround);
    }
    return true;
}

QString DateLiteral(const QDateTime& when, bool sqlServer)
{
    if (sqlServer)
        return Module_Common::SqlMoment(when, true);
    return QLatin1Char('#') + Module_Common::FormatDate(when, QStringLiteral("dd/mmm/yyyy hh:mm:ss AMPM")) +
           QLatin1Char('#');
}

QString RequestTitle(qint32 jobNo) { return QStringLiteral("Add FollowUp for Job : ") + QString::number(jobNo); }

// On SQL Server the status word, the user and any extension go before the text, as in N'Extended
// ** ann ** 1 day 2 hour 30 min note', while the desktop database gets the text alone. The
// trailing comma is needed because BuildFollowUpBatch appends the last column's "0)" directly.
QString RemarkValue(const FollowUpChange& c)
{
    const QString text = c.text.isEmpty() ? QStringLiteral(" ") : c.text;
    const QString remark = JobStatements::SqlInner(text);
    if (!c.sqlServer)
        return QStringLiteral("'") + remark + QStringLiteral("',");
    QString v = QStringLiteral("N'") + JobStatements::SqlInner(c.statusWord) + QStringLiteral(" ** ") +
                JobStatements::SqlInner(c.user) + QStringLiteral(" ** ");
    if (c.status == Extended)
        v += QString::number(c.ext.days) + QStringLiteral(" day ") + QString::number(c.ext.hours) +
             QStringLiteral(" hour ") + QString::number(c.ext.minutes) + QStringLiteral(" min ");
    return v + remark + QStringLiteral("',");
}

QString BuildFollowUpBatch(const FollowUpChange& c)
{
    const QString job = QString::number(c.jobNo);
    const QString when = DateLiteral(c.now, c.sqlServer);
    const QString status = QString::number(c.status);
    QString batch = QStringLiteral("INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, "
                                   "nIsNew) values ") +
                    QStringLiteral("(") + job + QStringLiteral(",") + QStringLiteral("'") +
                    JobStatements::SqlInner(c.user) + QStringLiteral("',") + when + QStringLiteral(",") + status +
                    QStringLiteral(",") + RemarkValue(c) + QStringLiteral("0)");
    const QChar sep(6);
    // The insert stands whichever update follows; a job whose nStatus is 7 keeps that status in
    // every branch.
    switch (c.status) {
    case Opened:
    case Pending:
        batch += sep + QStringLiteral("update tbJobMaster set nStatus = ") + status +
                 QStringLiteral(", nIsNew = 0 where nJobID = ") + job + QStringLiteral(" AND nStatus <> 7");
        break;
    // Reads c.extended as it is, so Extend must have filled it: a default JobTimes would write a
    // turnaround of 0 and no valid expiry.
    case Extended:
        batch += sep + QStringLiteral("update tbJobMaster set nStatus = ") + QStringLiteral("4") +
                 QStringLiteral(", nIsNew = 0,nTurnAroundTime =") + QString::number(c.extended.turnaround) +
                 QStringLiteral(",dtNextExpire = ") + DateLiteral(c.extended.nextExpire, c.sqlServer) +
                 QStringLiteral(" where nJobID = ") + job + QStringLiteral(" AND nStatus <> 7");
        break;
    // Completed, Cancelled and any unlisted status settle the job. The two updates have opposite
    // conditions, so one job matches at most one: at 7 or 3 it keeps its status and gets only a
    // new settler and date, otherwise the status is written too. The first leaves nStatus alone;
    // in reverse order, a job just set to 3 would match again.
    default: {
        const QString runner = JobStatements::SqlInner(c.runnerId.trimmed().isEmpty() ? c.user : c.runnerId);
        batch += sep + QStringLiteral("update tbJobMaster set nIsNew = 0, dtSettledDate = ") + when +
                 QStringLiteral(", sSettledBy = '") + runner + QStringLiteral("'  where nJobID = ") + job +
                 QStringLiteral(" AND (nStatus = 7 or nStatus =3) ");
        batch += sep + QStringLiteral("update tbJobMaster set nStatus = ") + status +
                 QStringLiteral(", nIsNew = 0, dtSettledDate = ") + when + QStringLiteral(", sSettledBy = '") +
                 runner + QStringLiteral("'  where nJobID = ") + job +
                 QStringLiteral(" AND (nStatus <> 7 AND nStatus <> 3)");
        break;
    }
    }
    return JobStatements::GuardedBatch(c.jobNo, c.seen, c.sqlServer, batch);
}

QString SavedCountSql(const FollowUpChange& c)
{
    // The moment is compared for equality, so c.now must be the value the batch was built with; a
    // fresh clock reading would count 0 for a stored follow-up.
    return QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + QString::number(c.jobNo) +
           QStringLiteral(" and sAddedBy = '") + JobStatements::SqlInner(c.user) +
           QStringLiteral("' and dtAddedDate = ") + DateLiteral(c.now, c.sqlServer) +
           QStringLiteral(" and nStatus = ") + QString::number(c.status);
}

} // namespace FollowUpRules
