// frmSocket: ad-hoc messages to persons and paging groups, with their photos uploaded over FTP.
//
// Every person and every member of a group gets a message of its own: a new message id, the
// photos uploaded into message/<id>/, one store request (the tbGroupPaging row and one
// tbMobilePhoto row per uploaded photo) that the server answers, then the "MPAG" page, which
// it does not answer.
#include "serverlink/adhocwindow.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"
#include "serverlink/ftpupload.h"

#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

const QChar RowEnd = QChar(4);
const QChar StatementSep = QChar(6);

// A run that ends early: the recipients left over are kept and reported.
constexpr qint32 ErrSendStopped = 17;

// A value that must stay one frame field: no "|", no control characters.
QString Plain(const QString& text) { return AdhocMessage::Clean(text).remove(QLatin1Char('|')); }

} // namespace

namespace AdhocMessage {

QString Clean(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 32 || u == u'\t' || u == u'\r' || u == u'\n')
            out += c;
    }
    return out;
}

QString FrameText(const QString& message)
{
    return Module_Common::EscapeSqlQuotes(Clean(message)).replace(QLatin1Char('|'), QStringLiteral("`~"));
}

QString StoreStatement(qint32 messageId, const QDateTime& now, const QString& userId, const Target& target,
                       const QString& message, qint16 photoCount, bool sqlServer)
{
    QString remarks = Clean(message).remove(QLatin1Char('|'));
    if (target.IsMember())
        remarks = Plain(target.group) + QLatin1Char(' ') + remarks;
    QString sql =
        target.IsMember()
            ? QStringLiteral(
                  "insert into tbGroupPaging (AdhocID,dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, ")
            : QStringLiteral(
                  "insert into tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, ");
    sql += QStringLiteral(" sRemarks,nPicture) values ( ") + QString::number(messageId);
    sql += QLatin1Char(',') + Module_Common::SqlMoment(now, sqlServer) + QLatin1Char(',');
    sql += Module_Common::SqlText(userId) + QLatin1Char(',') + Module_Common::SqlText(Plain(target.number)) +
           QStringLiteral(",'888',") + (sqlServer ? QStringLiteral("N") : QString()) +
           Module_Common::SqlText(remarks) + QLatin1Char(',') + QString::number(photoCount) +
           QLatin1Char(')');
    return sql;
}

QString PhotoStatement(qint32 messageId, const QString& remoteName)
{
    const QString id = QString::number(messageId);
    return QStringLiteral("insert into tbMobilePhoto (nJobID, sPath, nPhotoType) values (") + id +
           QLatin1Char(',') +
           Module_Common::SqlText(QStringLiteral("uploads/message/") + id + QLatin1Char('/') +
                                  Plain(remoteName)) +
           QStringLiteral(",'Message')");
}

QString StoreDescription(const Target& target, const QString& message)
{
    const QString subject = target.IsMember() ? target.group : target.number;
    return QStringLiteral("SendEmergency : ") + Plain(subject) + QStringLiteral(" --> ") +
           FrameText(message) + QStringLiteral("')") + QStringLiteral(" Emergency Paging");
}

QString PageFrame(const QString& stationId, const QString& userId, const Target& target,
                  const QString& message, qint32 counter, qint32 messageId, qint16 photoCount)
{
    QList<MsgFrame::Field> fields{{QStringLiteral("MAC"), stationId},
                                  {QStringLiteral("UID"), userId},
                                  {QStringLiteral("PGP"), Plain(target.number)}};
    if (!target.IsMember())
        fields.append({QStringLiteral("PGN"), Plain(target.name)});
    fields.append({{QStringLiteral("JOB"), QStringLiteral("888")},
                   {QStringLiteral("REM"), FrameText(message)},
                   {QStringLiteral("CNT"), QString::number(counter)},
                   {},
                   {QStringLiteral("AID"), QString::number(messageId)},
                   {},
                   {QStringLiteral("ATT"), QString::number(photoCount)}});
    return MsgFrame::Build(QStringLiteral("MPAG"), fields);
}

QStringList GroupMembers(const QString& dta)
{
    QStringList members;
    qsizetype at = dta.indexOf(RowEnd);
    if (at < 0)
        return members;
    ++at;
    for (;;) {
        const qsizetype end = dta.indexOf(RowEnd, at);
        if (end < 0)
            break;
        const QString member = dta.mid(at, end - at);
        if (member.isEmpty())
            break;
        members.append(member);
        at = end + 1;
    }
    return members;
}

} // namespace AdhocMessage

namespace {

// The state of one run of SendEmergencyCmd.
struct AdhocRun {
    bool result = false;
    qint16 sent = 0;
    bool stopped = false;
    QString stopReason;
    QString lastReply;
};

enum class Step { Sent, Refused, Stopped };

// One message to one recipient.
Step SendOneMessage(frmSocket& link, AdhocWindow& f, const AdhocMessage::Target& target,
                    const QString& message, const QStringList& photos, AdhocRun& run)
{
    using namespace AdhocMessage;
    // A message without an id of its own would mix with another's rows and folder.
    const qint32 id = link.SendGetNextJobCounter(QStringLiteral("Adhoc"));
    if (id < 0) {
        run.stopped = true;
        run.stopReason = QStringLiteral("No message number could be taken");
        return Step::Stopped;
    }

    QStringList uploaded;
    if (!photos.isEmpty())
        uploaded = link.UploadNewFile(QString::number(id), photos);
    const qint16 photoCount = qint16(uploaded.size());

    QString statements = StoreStatement(id, Clock::Now(), Globals::User.UserID, target, message, photoCount,
                                        Globals::Workstation.SQLServer);
    if (Globals::Workstation.SQLServer && target.IsMember())
        Module_Common::WriteLog(statements);
    for (const QString& path : std::as_const(uploaded))
        statements += StatementSep + PhotoStatement(id, FtpUpload::RemoteName(path));

    const qint32 counter = link.getNextCntr();
    const QString frame =
        link.BuildQueryFrame(Globals::User.UserID, StoreDescription(target, message), statements, counter);
    if (!link.SendCmd(frame)) {
        if (target.IsMember())
            Module_Common::WriteLog(QStringLiteral("SendCmd Failed!! "));
        run.stopped = true;
        run.stopReason = QStringLiteral("The message could not be sent to the server");
        return Step::Stopped;
    }
    // The wait registers for its counter at once: a reply routed before that would be dropped.
    QString replyText;
    if (!link.GetResult(replyText, link.ReplyTimeoutSec, counter)) {
        if (target.IsMember())
            Module_Common::WriteLog(QStringLiteral("GetResult Failed!! ") + run.lastReply);
        run.stopped = true;
        run.stopReason = QStringLiteral("The server did not answer");
        return Step::Stopped;
    }
    run.lastReply = replyText;
    clsMsgFmt reply;
    reply.SetMsg(replyText);
    Module_Common::ClearError();
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return Step::Refused;

    run.result = true;
    ++run.sent;
    f.SetSendingStatus(QString::number(run.sent) + QStringLiteral(" ->") + target.number);
    const qint32 pageCounter = link.getNextCntr();
    link.SendCmd(
        PageFrame(link.StationId(), Globals::User.UserID, target, message, pageCounter, id, photoCount));
    return Step::Sent;
}

// The member list of a group, asked of the server into the shared member text; false when
// the query failed.
bool QueryGroupMembers(frmSocket& link, const QString& groupName, QString& dta)
{
    if (!Module_Main::PagerDetailRS)
        Module_Main::PagerDetailRS = std::make_shared<clsRSFormat>();
    if (!link.SendUserPagerDetail(*Module_Main::PagerDetailRS, groupName))
        return false;
    dta = Module_Main::PagerDetailData;
    return true;
}

} // namespace

bool frmSocket::SendEmergencyCmd(AdhocWindow& f)
{
    const QString label = QStringLiteral("SendEmergencyCmd : ");
    const QList<AdhocRecipient> rows = f.SelectedRecipients();
    if (rows.isEmpty()) {
        f.Tell(QStringLiteral("No Recipient selected !"));
        return false;
    }
    const QString message = f.MessageText();
    // A message the frames and the stored row cannot carry as typed is refused, never altered.
    const QString refusal = MsgFrame::Unsendable({{QStringLiteral("Message"), message}});
    if (!refusal.isEmpty()) {
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument, refusal);
        f.KeepUnsentRecipients(rows);
        f.Tell(refusal);
        return false;
    }
    QStringList photos;
    for (int slot = 0; slot < AdhocMessage::PhotoSlots; ++slot) {
        const QString path = f.PhotoPath(slot);
        if (!path.isEmpty())
            photos.append(path);
    }

    AdhocRun run;
    QList<AdhocRecipient> unsent;
    QStringList notSent; // for the report: a person's number, or a group with its missed members
    for (const AdhocRecipient& row : rows) {
        if (row.number.isEmpty())
            continue;
        if (run.stopped) {
            unsent.append(row);
            notSent.append(row.IsGroup() ? row.name : row.number);
            continue;
        }
        if (!row.IsGroup()) {
            const AdhocMessage::Target target{row.number, row.name, QString()};
            if (SendOneMessage(*this, f, target, message, photos, run) != Step::Sent) {
                unsent.append(row);
                notSent.append(row.number);
            }
            continue;
        }

        QString dta;
        QStringList missed;
        bool complete = QueryGroupMembers(*this, row.name, dta);
        if (complete) {
            const qsizetype first = dta.indexOf(RowEnd);
            const QString memberText = first < 0 ? QString() : dta.mid(first + 1);
            Module_Common::WriteLog(QStringLiteral("Adhoc Messaging for Group By :") + Globals::User.UserID +
                                    QStringLiteral(" -") + row.name + QStringLiteral(" --> ") + memberText);
            const QStringList members = AdhocMessage::GroupMembers(dta);
            complete = !members.isEmpty();
            for (const QString& member : members) {
                if (run.stopped) {
                    missed.append(member);
                    continue;
                }
                const AdhocMessage::Target target{member, QString(), row.name};
                if (SendOneMessage(*this, f, target, message, photos, run) != Step::Sent)
                    missed.append(member);
            }
        }
        if (!complete || !missed.isEmpty()) {
            unsent.append(row);
            notSent.append(missed.isEmpty() ? row.name
                                            : row.name + QStringLiteral(" (") +
                                                  missed.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }

    f.KeepUnsentRecipients(unsent);
    const QString notSentText = QStringLiteral("Not sent to: ") + notSent.join(QStringLiteral(", "));
    if (run.stopped) {
        Module_Common::ReportError(this, label, false, ErrSendStopped,
                                   run.stopReason + QStringLiteral(". ") + notSentText);
        return run.result;
    }
    if (!notSent.isEmpty())
        Module_Common::WriteLog(label + notSentText);
    f.Tell(QString::number(run.sent) + QStringLiteral(" message(s) sent"));
    return run.result;
}

QStringList frmSocket::UploadNewFile(const QString& folder, const QStringList& photos)
{
    if (photos.isEmpty())
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    FtpUpload::Settings settings;
    settings.host = Globals::Link.CCServerIP;
    settings.port = Globals::Link.FTPPort;
    settings.user = Globals::Link.FTPUser;
    settings.password = Globals::Link.FTPPassword;
    settings.timeoutSec = FtpTimeoutSec;
    const FtpUpload::Outcome outcome =
        FtpUpload::Upload(settings, folder, photos, [] { QCoreApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    if (!outcome.ok)
        Module_Common::ReportError(this, QStringLiteral("UploadNewFile : "), false, outcome.errorNumber,
                                   outcome.error);
    return outcome.uploaded;
}
