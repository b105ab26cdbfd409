// frmSocket: ad-hoc messages to persons and paging groups, with their photos uploaded over FTP.
//
// Every person and every member of a group gets a message of its own: a new message id, the
// photos uploaded into message/<id>/, one store request (the tbGroupPaging row and one
// tbMobilePhoto row per uploaded photo) that the server answers, then the "MPAG" page, which
// it does not answer.
//
// A run that stops part-way leaves a note with the link, per recipient of the message (the
// user, the message, the person or the group): the members of a group already reached, and a
// message whose store went out but was never answered (the server may have run it). The next
// run of the same message skips those members, and asks the server whether that message
// number is stored before it stores anything for its recipient: found, the message is only
// paged; not found, it is sent anew. So a retry never stores or pages a message twice.
#include "serverlink/adhocwindow.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"
#include "serverlink/ftpupload.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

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
    // Quotes are doubled for the statement only: a pager shows the message as it was typed.
    return Clean(message).replace(QLatin1Char('|'), QStringLiteral("`~"));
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

// What a stopped run left for the next run of the same message to one recipient.
struct RecipientProgress {
    QStringList membersSent;   // of a group: the calling numbers reached
    qint32 unconfirmedId = -1; // a store that went out and was never answered
    QString unconfirmedNumber; // whose (the person's or the member's calling number)
    qint16 unconfirmedPhotos = 0;
    bool Empty() const { return membersSent.isEmpty() && unconfirmedId < 0; }
    // Notes a store whose outcome is not known (id -1: none).
    void Unconfirmed(qint32 id, const QString& number, qint16 photos)
    {
        unconfirmedId = id;
        unconfirmedNumber = number;
        unconfirmedPhotos = photos;
    }
};

// The notes of the interrupted runs, kept with the link (a child object of it), so that they
// last as long as the link whichever window sends.
class AdhocSendNotes : public QObject {
public:
    explicit AdhocSendNotes(QObject* parent) : QObject(parent) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("olv-adhoc-send-notes"); }
    static AdhocSendNotes& Of(frmSocket& link)
    {
        auto* notes =
            dynamic_cast<AdhocSendNotes*>(link.findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
        return notes ? *notes : *new AdhocSendNotes(&link);
    }
    static QString Key(const QString& user, const QString& message, const AdhocRecipient& row)
    {
        return user + QChar(0) + message + QChar(0) +
               (row.IsGroup() ? QStringLiteral("G") + row.name : QStringLiteral("P") + row.number);
    }
    // Keeps the note of a recipient for the next run, or drops it when there is nothing left.
    void Keep(const QString& key, const RecipientProgress& note)
    {
        if (note.Empty())
            progress.remove(key);
        else
            progress.insert(key, note);
    }
    QHash<QString, RecipientProgress> progress;
};

// The state of one run of SendEmergencyCmd.
struct AdhocRun {
    bool result = false;
    qint16 sent = 0;
    bool stopped = false;
    QString stopReason;
    QString lastReply;
    QStringList notes; // what the operator is told beyond the counts
    // The photos that did not go with a message: the local path and the numbers whose
    // message went without it, in the order of the photo slots.
    QList<QPair<QString, QStringList>> photosMissed;
    void PhotosMissed(const QStringList& photos, const QStringList& uploaded, const QString& number)
    {
        for (const QString& path : photos) {
            if (uploaded.contains(path))
                continue;
            auto at = std::find_if(photosMissed.begin(), photosMissed.end(),
                                   [&path](const auto& missed) { return missed.first == path; });
            if (at == photosMissed.end())
                photosMissed.append({path, {number}});
            else if (!at->second.contains(number))
                at->second.append(number);
        }
    }
    // One line per photo that did not go, for the operator.
    QStringList PhotoNotes() const
    {
        QStringList lines;
        for (const auto& [path, numbers] : photosMissed)
            lines << QStringLiteral("The photo %1 could not be uploaded: the message to %2 went without it.")
                         .arg(FtpUpload::RemoteName(path), numbers.join(QStringLiteral(", ")));
        return lines;
    }
};

enum class Step { Sent, Refused, Stopped };

// Whether the server holds message `id`: 1 stored, 0 not stored, -1 the server could not tell.
int StoredOnServer(frmSocket& link, qint32 id)
{
    clsRSFormat rs;
    if (!link.SendQueryWithRS(
            QStringLiteral(" Check Unconfirmed Message"),
            QStringLiteral("select count(*) from tbGroupPaging where AdhocID=") + QString::number(id), rs))
        return -1;
    bool number = false;
    const int count = rs.GetData(0, 0).trimmed().toInt(&number);
    Module_Common::ClearError();
    return number ? (count > 0 ? 1 : 0) : -1;
}

// The message stored: counted, shown and paged.
void PageStored(frmSocket& link, AdhocWindow& f, const AdhocMessage::Target& target, const QString& message,
                qint32 id, qint16 photoCount, AdhocRun& run)
{
    run.result = true;
    ++run.sent;
    f.SetSendingStatus(QString::number(run.sent) + QStringLiteral(" ->") + target.number);
    const qint32 pageCounter = link.getNextCntr();
    link.SendCmd(AdhocMessage::PageFrame(link.StationId(), Globals::User.UserID, target, message, pageCounter,
                                         id, photoCount));
}

// One message to one recipient. progress: the note of this recipient (its unconfirmed store
// is settled first, and a store left unanswered is noted in it).
Step SendOneMessage(frmSocket& link, AdhocWindow& f, const AdhocMessage::Target& target,
                    const QString& message, const QStringList& photos, AdhocRun& run,
                    RecipientProgress& progress)
{
    using namespace AdhocMessage;
    if (progress.unconfirmedId >= 0 && progress.unconfirmedNumber == target.number) {
        const qint32 earlier = progress.unconfirmedId;
        const int stored = StoredOnServer(link, earlier);
        if (stored < 0) {
            run.stopped = true;
            run.stopReason =
                QStringLiteral("The server could not say whether message %1 is stored").arg(earlier);
            run.notes << QStringLiteral(
                             "The message to %1 (message no. %2) may already be stored: the server "
                             "could not be asked. A new send asks again before storing it.")
                             .arg(target.number)
                             .arg(earlier);
            return Step::Stopped;
        }
        const qint16 earlierPhotos = progress.unconfirmedPhotos;
        progress.Unconfirmed(-1, QString(), 0);
        if (stored == 1) {
            run.notes << QStringLiteral("The message to %1 was found stored as message no. %2 when sent "
                                        "again; it was not stored again.")
                             .arg(target.number)
                             .arg(earlier);
            PageStored(link, f, target, message, earlier, earlierPhotos, run);
            return Step::Sent;
        }
        run.notes << QStringLiteral(
                         "The message to %1 (message no. %2) had not been stored after all and was "
                         "sent again.")
                         .arg(target.number)
                         .arg(earlier);
    }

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
        // The store went out: the server may have run it. The next run asks before storing.
        progress.Unconfirmed(id, target.number, photoCount);
        run.stopped = true;
        run.stopReason = QStringLiteral("The server did not answer");
        run.notes << QStringLiteral("The server did not answer about the message to %1 (message no. %2): it "
                                    "may already be stored, but it was not paged. A new send asks the server "
                                    "first and does not store it twice.")
                         .arg(target.number)
                         .arg(id);
        return Step::Stopped;
    }
    run.lastReply = replyText;
    clsMsgFmt reply;
    reply.SetMsg(replyText);
    Module_Common::ClearError();
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1")) {
        // The statements of a store run one by one: a refusal may come after the message row
        // went in (a photo row failing). The next run asks before storing it again.
        progress.Unconfirmed(id, target.number, photoCount);
        return Step::Refused;
    }

    // A photo that did not go is told with the message it should have gone with.
    run.PhotosMissed(photos, uploaded, target.number);
    PageStored(link, f, target, message, id, photoCount, run);
    return Step::Sent;
}

// The member list of a group, asked of the server; false when the query failed.
bool QueryGroupMembers(frmSocket& link, const QString& groupName, QString& dta)
{
    return link.SendUserPagerDetail(groupName, dta);
}

} // namespace

bool frmSocket::SendEmergencyCmd(AdhocWindow& f)
{
    const QString label = QStringLiteral("SendEmergencyCmd : ");
    const QList<AdhocRecipient> rows = f.SelectedRecipients();
    if (rows.isEmpty()) {
        f.Refused(AdhocPart::Recipients);
        f.Tell(QStringLiteral("No Recipient selected !"));
        return false;
    }
    const QString message = f.MessageText();
    // A message the frames and the stored row cannot carry as typed is refused, never altered.
    const QString refusal = MsgFrame::Unsendable({{Module_Main::BoxNameText(872, QStringLiteral("Message")), message}});
    if (!refusal.isEmpty()) {
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument, refusal);
        f.KeepUnsentRecipients(rows);
        f.Refused(AdhocPart::Message);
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
    AdhocSendNotes& notes = AdhocSendNotes::Of(*this);
    QList<AdhocRecipient> unsent;
    QStringList notSent; // for the report: a person's number, or a group with its missed members
    // The calling numbers this run reached: a person chosen directly and again as a member of a
    // chosen group (or a member of two chosen groups) is paged once.
    QSet<QString> reached;
    for (const AdhocRecipient& row : rows) {
        if (row.number.isEmpty())
            continue;
        if (run.stopped) {
            unsent.append(row);
            notSent.append(row.IsGroup() ? row.name : row.number);
            continue;
        }
        const QString key = AdhocSendNotes::Key(Globals::User.UserID, message, row);
        RecipientProgress progress = notes.progress.value(key);
        if (!row.IsGroup()) {
            if (reached.contains(row.number.trimmed()))
                continue;
            const AdhocMessage::Target target{row.number, row.name, QString()};
            if (SendOneMessage(*this, f, target, message, photos, run, progress) != Step::Sent) {
                unsent.append(row);
                notSent.append(row.number);
            } else {
                reached.insert(row.number.trimmed());
            }
            notes.Keep(key, progress);
            continue;
        }

        QString dta;
        QStringList missed;
        bool complete = QueryGroupMembers(*this, row.name, dta);
        if (!complete && ServerUnreachable()) {
            // The link is down: this group and every recipient after it wait for a new send.
            run.stopped = true;
            run.stopReason =
                QStringLiteral("The members of ") + row.name + QStringLiteral(" could not be asked");
        }
        if (complete) {
            const qsizetype first = dta.indexOf(RowEnd);
            const QString memberText = first < 0 ? QString() : dta.mid(first + 1);
            Module_Common::WriteLog(QStringLiteral("Adhoc Messaging for Group By :") + Globals::User.UserID +
                                    QStringLiteral(" -") + row.name + QStringLiteral(" --> ") + memberText);
            const QStringList members = AdhocMessage::GroupMembers(dta);
            complete = !members.isEmpty();
            for (const QString& member : members) {
                if (progress.membersSent.contains(member))
                    continue; // reached by an earlier run of this message
                if (reached.contains(member.trimmed())) {
                    progress.membersSent.append(member); // reached by this run already
                    continue;
                }
                if (run.stopped) {
                    missed.append(member);
                    continue;
                }
                const AdhocMessage::Target target{member, QString(), row.name};
                if (SendOneMessage(*this, f, target, message, photos, run, progress) == Step::Sent) {
                    progress.membersSent.append(member);
                    reached.insert(member.trimmed());
                } else
                    missed.append(member);
            }
        }
        if (complete && missed.isEmpty())
            progress = RecipientProgress(); // the whole group is reached: nothing to remember
        else if (!progress.membersSent.isEmpty() && !missed.isEmpty())
            run.notes << row.name + QStringLiteral(": sent to ") + progress.membersSent.join(QStringLiteral(", ")) +
                             QStringLiteral("; not yet to ") + missed.join(QStringLiteral(", ")) +
                             QStringLiteral(". A new send reaches only these.");
        notes.Keep(key, progress);
        if (!complete || !missed.isEmpty()) {
            unsent.append(row);
            notSent.append(missed.isEmpty() ? row.name
                                            : row.name + QStringLiteral(" (") +
                                                  missed.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }

    run.notes << run.PhotoNotes();
    if (run.stopped && !run.notes.isEmpty())
        f.ExplainStop(run.notes);
    f.KeepUnsentRecipients(unsent);
    const QString notSentText = QStringLiteral("Not sent to: ") + notSent.join(QStringLiteral(", "));
    if (run.stopped) {
        Module_Common::ReportError(this, label, false, ErrSendStopped,
                                   run.stopReason + QStringLiteral(". ") + notSentText);
        return run.result;
    }
    if (!notSent.isEmpty())
        Module_Common::WriteLog(label + notSentText);
    QStringList told{QString::number(run.sent) + QStringLiteral(" message(s) sent")};
    f.Tell((told + run.notes).join(QLatin1Char('\n')));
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
