#include "housekeeping/frontdeskcheckout.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/stationworker.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "housekeeping/housekeepingstatements.h"
#include "serverlink/frmsocket.h"
#include "serverlink/frontdeskwindow.h"
#include "serverlink/jobstatements.h"

namespace Housekeeping {
namespace {

const QString kFailedSave = QStringLiteral("Fail To Save this Job.");
QString NotAnnouncedText()
{
    return Module_Main::CaptionText(1789, QStringLiteral("A check-out job is saved, but the other stations were not "
                                                         "told of it."));
}

bool Unreachable(const frmSocket& link) { return link.ServerUnreachable(); }

// Announces a job found stored after its answer was lost; the step says when that failed.
void Announce(frmSocket& link, qint32 jobNo, const QString& runner, CheckOutStep& step)
{
    if (link.SendCmd(FrontDeskJob::NotificationFrame(link.StationId(), Globals::User.UserID, jobNo,
                                                     link.getNextCntr(), runner))) {
        step.outcome = CheckOutOutcome::Saved;
        return;
    }
    step.outcome = CheckOutOutcome::Unannounced;
    step.failure = NotAnnouncedText();
    step.unreachable = true;
}

} // namespace

QChar FirstUncarried(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 32 || c == QLatin1Char('|'))
            return c;
    return QChar();
}

QString UncarriedText(const QString& room, const QString& what, const QString& text, bool runner)
{
    QChar c = runner ? JobStatements::FirstUncarried(text, JobStatements::StoredText::Runner) : QChar();
    if (c.isNull())
        c = FirstUncarried(text);
    if (c.isNull())
        return QString();
    const QString told = Module_Main::CaptionText(1790, QStringLiteral("Room %1 was not checked out: its %2 holds %3, "
                                                                       "which cannot be sent."))
                             .arg(room, what, MsgFrame::CharName(c));
    if (!runner)
        return told;
    return told + QLatin1Char(' ') +
           Module_Main::CaptionText(2933, QStringLiteral("It is the runner's pager number as the paging directory "
                                                         "stores it: have it corrected in the paging directory "
                                                         "(Escalation Table, Page Group), then press Check-out again."));
}

namespace {
QString RunnerNotLookedUpText(const QString& room)
{
    return Module_Main::CaptionText(2934, QStringLiteral("The front-desk runner of room %1 could not be looked up, "
                                                         "so the room was not checked out."))
        .arg(room);
}

// The room's front-desk runner's pager as the paging directory stores it (empty when the room has
// none); false when the database could not be read. The server's answer leaves out what a frame
// cannot carry, so a pager holding such a character would read as another runner's there.
bool StoredRunner(const QString& room, QString* pager)
{
    Module_Common::ReadResult read =
        Module_Common::ReadRows(FrontDeskJob::RunnerQuery(room, Clock::Now().toString(QStringLiteral("HHmmss"))));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Told(Module_Main::CaptionText(1798, QStringLiteral("front-desk runner")));
        return false;
    }
    *pager = rs->IsEOF() ? QString() : rs->Text(0);
    return true;
}
} // namespace

int CheckOutJobStored(qint32 jobNo, QString* runner)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(CheckOutJobSql(jobNo));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Told(Module_Main::CaptionText(2151, QStringLiteral("the room's job"))); // the check-out's report names the room as not known
        return -1;
    }
    if (rs->IsEOF())
        return 0;
    if (runner)
        *runner = rs->Text(1).trimmed();
    return 1;
}

CheckOutStep CheckOutRoom(frmSocket& link, FrontDeskWindow& window, const QString& room, const QString& guest,
                          qint32& openJobNo)
{
    CheckOutStep step;
    qint32 jobNo = openJobNo;
    if (jobNo > 0) {
        // An earlier insert of the room went out unanswered: the server may have run it since.
        QString runner;
        const int stored = CheckOutJobStored(jobNo, &runner);
        if (stored < 0) {
            step.outcome = CheckOutOutcome::Unknown;
            step.failure = kFailedSave;
            return step;
        }
        if (stored == 1) {
            openJobNo = 0;
            Announce(link, jobNo, runner, step);
            return step;
        }
        // Not stored: raised again under the same number, which no other job can have.
    } else {
        jobNo = link.SendGetNextJobCounterCmd();
        if (jobNo == -1) {
            step.failure = QStringLiteral("Failed to get next job number.");
            step.unreachable = Unreachable(link);
            return step;
        }
    }
    // A room whose runner could not be looked up (the link, the database) is not checked out: it
    // would be stored paging nobody. It stays for another try.
    if (!link.SendGetPagerNo(window, room)) {
        window.ClearRunner();
        step.failure = RunnerNotLookedUpText(room);
        step.unreachable = Unreachable(link);
        return step;
    }
    // The runner's pager number would reach the job cut, or as another runner's: the room is not
    // checked out. The check reads the pager as the directory stores it.
    QString storedRunner;
    if (!StoredRunner(room, &storedRunner)) {
        window.ClearRunner();
        step.failure = RunnerNotLookedUpText(room);
        return step;
    }
    if (const QString refusal = UncarriedText(room, Module_Main::CaptionText(1798, QStringLiteral("front-desk runner")),
                                              storedRunner.trimmed(), true);
        !refusal.isEmpty()) {
        step.failure = refusal;
        return step;
    }
    // A room with no front-desk runner by design is checked out paging nobody, and named so.
    step.noRunner = window.RunnerText().trimmed().isEmpty();
    if (link.SendFrontDesk(window, room, guest, jobNo)) {
        openJobNo = 0;
        step.outcome = CheckOutOutcome::Saved;
        return step;
    }
    step.failure = kFailedSave;
    step.unreachable = Unreachable(link);
    if (link.Link().LastExchange() != ServerLink::Exchange::NoReply) {
        // Refused, or never sent: nothing of the room was stored by this request.
        step.outcome = CheckOutOutcome::NotSaved;
        return step;
    }
    // The insert went out and no answer came: whether the server ran it, its row tells.
    openJobNo = jobNo;
    QString runner;
    const int stored = CheckOutJobStored(jobNo, &runner);
    if (stored == 1) {
        openJobNo = 0;
        Announce(link, jobNo, runner, step);
        // The headline stays the failed save: the operator saw no answer to it.
        step.failure = kFailedSave;
    } else {
        step.outcome = stored == 0 ? CheckOutOutcome::NotSaved : CheckOutOutcome::Unknown;
    }
    return step;
}

QString NoRunnerLine(const QStringList& noRunner)
{
    if (noRunner.isEmpty())
        return QString();
    return Module_Main::CaptionText(2935, QStringLiteral("Checked out with no runner (the room has no front-desk "
                                                         "runner, so nobody was paged): %1."))
        .arg(noRunner.join(QStringLiteral(", ")));
}

QString CheckOutReport(const CheckOutStep& stop, const QStringList& saved, const QStringList& unannounced,
                       const QStringList& notSaved, const QStringList& unknown, const QStringList& noRunner)
{
    const auto list = [](const QStringList& rooms) {
        return rooms.isEmpty() ? Module_Main::CaptionText(1791, QStringLiteral("none")) : rooms.join(QStringLiteral(", "));
    };
    QStringList lines;
    lines << stop.failure;
    if (stop.unreachable)
        lines << Module_Main::CaptionText(1792, QStringLiteral("The call-center server could not be reached or did not "
                                                               "answer."));
    lines << Module_Main::CaptionText(1793, QStringLiteral("Checked out: %1.")).arg(list(saved + unannounced));
    if (!unannounced.isEmpty())
        lines << Module_Main::CaptionText(1794, QStringLiteral("Checked out, but the other stations were not told of "
                                                               "the job: %1."))
                     .arg(list(unannounced));
    if (!noRunner.isEmpty())
        lines << NoRunnerLine(noRunner);
    lines << Module_Main::CaptionText(1795, QStringLiteral("Not checked out: %1.")).arg(list(notSaved));
    if (!unknown.isEmpty())
        lines << Module_Main::CaptionText(1796, QStringLiteral("Not known whether checked out (the database could not "
                                                               "be read): %1. Check-out looks for their jobs before it "
                                                               "raises them again."))
                     .arg(list(unknown));
    lines << Module_Main::CaptionText(1797, QStringLiteral("The rooms not checked out stay ticked: press Check-out again "
                                                           "to retry."));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace Housekeeping
