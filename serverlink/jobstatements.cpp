/*
 * Builds the SQL statements and the "MNEW" and "MPAG" frames for saving, re-assigning, paging and
 * courtesy-calling jobs, and words what the operator is told about them. The builders refuse
 * nothing: they pass texts through SqlInner or FrameSafe, so a caller who wants an unsendable text
 * refused, not altered, has to ask UnsendableText first. Changes to an existing job go through
 * GuardedBatch, which puts a row lock and a check against the state seen earlier before the real
 * statements, all joined by character 6. ReadExpiryMinutes is the one function here that runs a
 * query itself; the others return text or values for the caller to use.
 */
#include "serverlink/jobstatements.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/readresult.h"
#include "foundation/textutil.h"

#include <QRegularExpression>

#include <cmath>

namespace JobStatements {
namespace {

// The second half of the column list, shared by tbJobMaster and tbJobMasterSchedule. Its order has
// to match the values that BuildJobInsert appends, as nothing but position ties a value to its
// column.
const QString kInsertColumns = QStringLiteral(
    " nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, "
    "sAddedUserDept,sJobCode,sCourtesy,Duration,dtNextExpire,sMobileNo,sOther,sQty,nPicture) values ( ");

} // namespace

QString FrameSafe(const QString& text) { return MsgFrame::FrameSafe(text); }

// Makes a text fit to stand between the quotes of an SQL literal; the quotes themselves, and an N
// prefix where wanted, come from the caller. Escaping runs last, so nothing alters the escaped
// text afterwards.
QString SqlInner(const QString& text) { return Module_Common::EscapeSqlQuotes(FrameSafe(text)); }

// Cuts a runner entry at its separators and trims each part: "A || 12-345 ; 678" gives name "A",
// calling "12-345" and pager "678". A text without "||" has no calling number of its own, so the
// pager stands in for it. RunnerEntryParts makes the same cut but cleans nothing.
AssigneeParts SplitAssignee(const QString& assignee)
{
    AssigneeParts p;
    p.pager = FrameSafe(Module_Common::GetRightOf(assignee, QStringLiteral(";"))).trimmed();
    // Trimmed before it is cut to 50 characters, so leading blanks do not use up the length.
    p.name = FrameSafe(Module_Common::GetLeftOf(assignee, QStringLiteral("||"))).trimmed().left(50);
    if (assignee.contains(QStringLiteral("||")))
        p.calling =
            FrameSafe(Module_Common::GetLeftOf(Module_Common::GetRightOf(assignee, QStringLiteral("||")),
                                               QStringLiteral(";")))
                .trimmed();
    else
        p.calling = p.pager;
    return p;
}

// Gives 1 only for the exact text "TBA", blanks around it ignored, and only when singleList is
// false; "tba" or a runner gives 0.
int AssignTypeOf(const QString& assignee, bool singleList)
{
    return !singleList && assignee.trimmed() == QLatin1String("TBA") ? 1 : 0;
}

// The job type is "00" and the first character of the code: "3120" gives "003". An empty code
// gives just "00".
QString JobTypeOf(const QString& jobCode) { return QStringLiteral("00") + jobCode.left(1); }

// Besides being numeric the quantity must be finite, because BuildJobSentInsert writes it as a
// bare number, and infinity or NaN has no SQL literal.
bool ValidQuantity(const QString& qty)
{
    double v = 0;
    return Module_Common::IsNumeric(qty, &v) && std::isfinite(v);
}

// Composes quantity, "x", description and other details: "2", "**Towels" and " urgent " give
// "2xTowels urgent" with *marked true. The "**" is taken off here and handed back through the
// flag, because BuildJobInsert has to set it before the guest name, not inside the text. marked
// may be null.
QString RemarksTail(const JobItemEntry& item, const QString& txtOthers, bool* marked)
{
    QString description = item.description;
    const bool isMarked = description.startsWith(QStringLiteral("**"));
    if (isMarked)
        description = description.mid(2);
    if (marked)
        *marked = isMarked;
    // The blank stays even when there are no other details, so the tail then ends in one.
    return item.qty + QLatin1Char('x') + description + QLatin1Char(' ') + txtOthers.trimmed();
}

// The typed requester wins over the list; one made of blanks counts as not typed. Either is cut to
// 50 characters, and the list's text is not trimmed.
QString Requester(const QString& txtRequest, const QString& cboRequest)
{
    const QString typed = txtRequest.trimmed();
    return (typed.isEmpty() ? cboRequest : typed).left(50);
}

// Writes one row for tbJobMaster or, when scheduled, tbJobMasterSchedule. The assignee's parts
// land in columns with other names: the name in sAssignToDept, the pager in sAssignToUser and the
// calling number in sMobileNo. The "as seen" guard and BuildAssignBatch use the same mapping, so a
// change has to be made in all three.
QString BuildJobInsert(const JobInsert& v)
{
    auto q = [](const QString& s) { return SqlInner(s); };
    const QString job = QString::number(v.jobNo);
    const QString assignType = QString::number(v.assignType);
    const QString minutes = QString::number(v.minutes);
    // With the marker, guest name "G" and tail "2xTowels" this gives "**G-2xTowels". For a
    // common-area job v.guestName holds the location, which is how the location gets before the
    // remarks while the requester takes the guest name column.
    const QString remarks = (v.marked ? QStringLiteral("**") : QString()) + v.guestName.trimmed() +
                            QLatin1Char('-') + v.remarksTail;
    QString s =
        v.scheduled
            ? QStringLiteral("insert into tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, "
                             "sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName, ")
            : QStringLiteral("insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, "
                             "sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName, ");
    s += kInsertColumns;

    // A common-area job is stored the same way on every road and in schedule mode: guest code
    // "CommonArea", the requester as guest name, the location's name before the remarks and the
    // property in sNotifyUsers. A scheduled job is stored as the server stores its own: status 8,
    // with its duration and expiry.
    const bool commonArea = !v.guestRoom;
    // The fragment closes the quoted user before the status and opens the quotes of the room after
    // it, so both variants must keep the same quotes and commas.
    const QString status = v.scheduled ? QStringLiteral("', 8,'") : QStringLiteral("', 1,'");
    const QString guestCode = commonArea ? QStringLiteral("CommonArea") : q(v.guestCode);
    const QString guestName = commonArea ? q(v.requester) : q(v.guestName);
    const QString notifyUsers = commonArea ? q(v.property) : QString();
    // The roads differ in three places only: the moments' form; the remarks, which Jet keeps for
    // a guest-room job as the tail alone, without a marker, in a plain text column; and the other
    // details, a national text on Jet and for an immediate guest-room job on the server.
    const bool server = v.sqlServer;
    // The marked towel job is thus stored as "**G-2xTowels" on SQL Server but as "2xTowels" on Jet
    // if it is a guest-room job; a common-area job keeps the full text on both.
    const QString storedRemarks = server || commonArea ? remarks : v.remarksTail;
    const QString othersOpen =
        !server || (!v.scheduled && v.guestRoom) ? QStringLiteral("',N'") : QStringLiteral("','");
    // The values follow the column list one by one, and most fragments close one literal and open
    // the next. Adding or moving a column means changing both lists at the same place. The fixed
    // values are 1 for nIsNew and 0 for sCourtesy and nPicture.
    s += job + QLatin1Char(',') + Module_Common::SqlMoment(v.added, server) + QStringLiteral(",'") +
         q(v.user) + status + q(v.room) + QStringLiteral("','") + q(v.ext) + QStringLiteral("','") +
         guestCode + QStringLiteral("','") + q(v.jobType) + QStringLiteral("',N'") + guestName +
         QStringLiteral("',") + assignType + QStringLiteral(",'") + q(v.assignee.name) +
         QStringLiteral("','") + q(v.assignee.pager) +
         (server ? QStringLiteral("',N'") : QStringLiteral("','")) + q(storedRemarks) +
         QStringLiteral("',1,'") + notifyUsers + QStringLiteral("','") + q(v.userDept) +
         QStringLiteral("','") + q(v.jobCode) + QStringLiteral("',0,") + minutes + QLatin1Char(',') +
         Module_Common::SqlMoment(v.expiry, server) + QStringLiteral(",'") + q(v.assignee.calling) +
         othersOpen + q(v.others) + QStringLiteral("','") + q(v.qty) + QStringLiteral("',0)");
    return s;
}

// The quantity goes in unquoted as a number, unlike in BuildJobInsert, which stores it as text;
// ValidQuantity is the test for whether it can.
QString BuildJobSentInsert(qint32 jobNo, const QString& jobCode, const QString& qty)
{
    return QStringLiteral("insert into tbJobSent (nJobID, sJobcode,nQty) values ( ") +
           QString::number(jobNo) + QStringLiteral(",'") + SqlInner(jobCode) + QStringLiteral("',") +
           Module_Common::SqlNumber(qty) + QStringLiteral(")");
}

// Reads the minutes set for one job code, at expire level 1 only. ReadExpiryMinutes asks this
// first and falls back on the job type.
QString ExpiryByCodeSql(const QString& jobCode)
{
    return QStringLiteral("Select nExpireTimer From tbJobExpireByJob Where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("sJobCode"), jobCode}}) +
           QStringLiteral(" AND nExpireLevel = 1");
}

// The fallback for a code without minutes of its own. The type has the form JobTypeOf gives, such
// as "003".
QString ExpiryByTypeSql(const QString& jobType)
{
    return QStringLiteral("SELECT nExpireTimer From tbJobExpireAction WHERE (nExpireLevel = 1) AND (") +
           Module_Common::KeyConditionSql({{QStringLiteral("sJobType"), jobType}}) + QLatin1Char(')');
}

namespace {

// The first field of the first row as minutes; a missing row or an empty (Null) value is none.
// A read that failed sets unread to why.
bool ReadMinutes(const QString& sql, qint32& minutes, QString& unread)
{
    // Three outcomes have to stay apart: minutes found (true), nothing stored (false, unread
    // untouched) and a failed read (false, unread filled). On both kinds of false, minutes keeps
    // the value it came with.
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Told(Module_Main::CaptionText(2159, QStringLiteral("The expiry minutes of its job code"))); // told with the save's outcome
        unread = read.Why();
        return false;
    }
    if (rs->IsEOF())
        return false;
    const QVariant v = rs->Value(0);
    if (v.isNull() || !v.isValid())
        return false;
    // Narrowed to 16 bits, so values from -32768 to 32767 come through unchanged.
    minutes = static_cast<qint16>(Module_Common::ToLong(v.toString()));
    return true;
}

// Turns zero-based list positions into the numbers the operator sees: {0, 2} gives "items 1, 3"
// and {4} gives "item 5" with the English captions.
QString Positions(const QList<int>& positions)
{
    QStringList parts;
    for (int p : positions)
        parts << QString::number(p + 1);
    return (positions.size() == 1 ? Module_Main::CaptionText(1720, QStringLiteral("item %1"))
                                  : Module_Main::CaptionText(1721, QStringLiteral("items %1")))
        .arg(parts.join(QStringLiteral(", ")));
}

// Lets the text from Positions open a sentence: "items 1, 3" becomes "Items 1, 3". An empty text
// stays empty.
QString Capitalised(const QString& text) { return text.left(1).toUpper() + text.mid(1); }

} // namespace

// Takes the minutes of the job code, else those of the job type, else 0. A stored 0 for the code
// counts as not set: code 0 and type 15 give 15, while code 20 gives 20 without a second query. A
// 0 can also mean a failed read, and only *unread tells the two apart; it is written on failure
// alone, so the caller should pass it in empty.
qint32 ReadExpiryMinutes(const QString& jobCode, const QString& jobType, QString* unread)
{
    QString why;
    qint32 minutes = 0;
    if (ReadMinutes(ExpiryByCodeSql(jobCode), minutes, why) && minutes != 0)
        return minutes;
    minutes = 0;
    // After a failed read of the code the type is not asked: its minutes would pass for the right
    // ones although the code may have its own.
    if (why.isEmpty())
        ReadMinutes(ExpiryByTypeSql(jobType), minutes, why);
    if (!why.isEmpty()) {
        minutes = 0;
        if (unread)
            *unread = why;
    }
    return minutes;
}

// Immediate and scheduled jobs live in separate tables, so the flag has to be the one the job was
// sent with; with the other one the query looks in the wrong table and a stored job can appear
// missing.
QString JobExistsSql(qint32 jobNo, bool scheduled)
{
    return (scheduled ? QStringLiteral("select count(*) from tbJobMasterSchedule where nJobID = ")
                      : QStringLiteral("select count(*) from tbJobMaster where nJobID = ")) +
           QString::number(jobNo);
}

// Finds the first character that may not stand in a stored text: "|", the control characters 2 to
// 6 and, for a runner's part, the ";" that separates the parts of an entry. Character 6 also joins
// the statements of a batch in GuardedBatch. A null QChar means that none was found.
QChar FirstUncarried(const QString& text, StoredText kind)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|' || (u >= 2 && u <= 6) || (kind == StoredText::Runner && u == u';'))
            return c;
    }
    return QChar();
}

// Checks the texts in the order given and words a refusal for the first bad one. *field gets its
// index in the list, or -1 when all are fine, in which case the returned text is empty.
QString UncarriedStoredText(const QList<MsgFrame::NamedText>& texts, StoredText kind, int* field)
{
    if (field)
        *field = -1;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QChar c = FirstUncarried(texts.at(k).text, kind);
        if (c.isNull())
            continue;
        if (field)
            *field = int(k);
        return MsgFrame::HoldsUnsendableText(texts.at(k).name, c);
    }
    return QString();
}

// *field is 0 when the code holds the character and 1 when the description does; the code is
// looked at first.
QString UnsendableJobCodeText(const QString& code, const QString& description, const QString& codeName,
                              const QString& descriptionName, int* field)
{
    return UncarriedStoredText({{codeName, code}, {descriptionName, description}}, StoredText::JobCode, field);
}

// Cuts an entry into its parts exactly as they stand, without trimming or cleaning, so that
// characters no frame can carry are still there to be found. On false, parts is left untouched.
bool RunnerEntryParts(const QString& entry, AssigneeParts* parts)
{
    const qsizetype joint = entry.indexOf(QStringLiteral("||"));
    if (joint < 0)
        return false;
    // An entry is the directory's name, calling number and pager: without the ";" before the
    // pager it is none (its pager would be taken from the whole text).
    const qsizetype semi = entry.indexOf(QLatin1Char(';'), joint + 2);
    if (semi < 0)
        return false;
    parts->name = entry.left(joint);
    parts->calling = entry.mid(joint + 2, semi - joint - 2);
    // The pager runs to the end of the entry, so "A||1;2;3" gives the pager "2;3", and its extra
    // ";" is then caught by FirstUncarried.
    parts->pager = entry.mid(semi + 1);
    return true;
}

// Looks at the parts of a runner entry one by one, because FirstUncarried on the whole entry would
// stop at its own "||" and ";". Any other text is free text and is judged as a whole.
QChar FirstUncarriedAssignee(const QString& assignee)
{
    AssigneeParts p;
    if (!RunnerEntryParts(assignee, &p))
        return MsgFrame::FirstUnsendable(assignee);
    for (const QString& part : {p.name, p.calling, p.pager})
        if (const QChar c = FirstUncarried(part, StoredText::Runner); !c.isNull())
            return c;
    return QChar();
}

// Words the refusal by who can mend the text. Free text the operator can change, so the advice is
// to remove the character and send again; a runner entry comes from the paging directory, so it is
// quoted and the operator is sent there.
QString UncarriedAssigneeText(const QString& name, const QString& assignee)
{
    const QChar c = FirstUncarriedAssignee(assignee);
    if (c.isNull())
        return QString();
    AssigneeParts p;
    if (!RunnerEntryParts(assignee, &p))
        return MsgFrame::HoldsUnsendableText(name, c) + QLatin1Char(' ') + MsgFrame::RemoveAndSendAgainText();
    // The entry as listed, without the control characters a box cannot show.
    QString shown;
    for (const QChar k : assignee)
        if (k.unicode() >= 32)
            shown += k;
    return MsgFrame::HoldsUnsendableText(QStringLiteral("%1 \"%2\"").arg(name, shown), c) + QLatin1Char(' ') +
           CorrectInDirectoryText();
}

QString CorrectInDirectoryText()
{
    return Module_Main::CaptionText(2930, QStringLiteral("It is the runner's name, calling number and pager as the "
                                                         "paging directory stores them, and cannot be removed here: "
                                                         "have the entry corrected in the paging directory (Escalation "
                                                         "Table, Page Group), or choose another runner."));
}

QString CorrectInCatalogueText(const QString& code)
{
    return Module_Main::CaptionText(1933, QStringLiteral("It is job code %1 as the job-code catalogue stores it, and "
                                                         "cannot be removed here: have the code corrected in the "
                                                         "job-code catalogue (Edit Job), or choose another code."))
        .arg(code.trimmed());
}

// Gives the refusal for the first text of the window that no frame can carry, or "" when
// everything can go. Guest boxes come before items, so a bad room number hides a bad item until it
// is corrected. On a refusal one of refusedBox and refusedItem names the place and the other keeps
// its "none" value; both pointers may be null.
QString UnsendableText(const JobEntrySnapshot& w, int* refusedItem, JobEntryBox* refusedBox)
{
    using Module_Main::BoxNameText;
    if (refusedItem)
        *refusedItem = -1;
    if (refusedBox)
        *refusedBox = JobEntryBox::None;
    // Each box by the name of its label (the item list's by its columns).
    const struct {
        JobEntryBox box;
        MsgFrame::NamedText text;
    } guestBoxes[] = {
        {JobEntryBox::RoomNo, {BoxNameText(47, QStringLiteral("Room No")), w.txtRoomNo}},
        {JobEntryBox::ExtNo, {BoxNameText(48, QStringLiteral("Extension")), w.txtExtNo}},
        {JobEntryBox::CustID, {BoxNameText(720, QStringLiteral("Guest Code")), w.txtCustID}},
        {JobEntryBox::CustName, {BoxNameText(721, QStringLiteral("Guest Name")), w.txtCustName}},
        {JobEntryBox::Others, {BoxNameText(729, QStringLiteral("Other Details")), w.txtOthers}},
        {JobEntryBox::Request, {BoxNameText(739, QStringLiteral("Requester")), w.txtRequest}},
        {JobEntryBox::RequestList, {BoxNameText(739, QStringLiteral("Requester list")), w.cboRequest}},
        {JobEntryBox::Property, {BoxNameText(731, QStringLiteral("Property")), w.cboChooseProperty}},
    };
    // The table's order decides which box is reported when several are bad.
    for (const auto& guest : guestBoxes) {
        const QString refusal = MsgFrame::Unsendable({guest.text});
        if (refusal.isEmpty())
            continue;
        if (refusedBox)
            *refusedBox = guest.box;
        return refusal;
    }
    for (qsizetype i = 0; i < w.items.size(); ++i) {
        const JobItemEntry& item = w.items.at(i);
        // Names a column of the item as the operator counts it: for i = 2 and the quantity it
        // gives "Item 3 quantity".
        const auto name = [i](const QString& column) {
            return Module_Main::CaptionText(1513, QStringLiteral("Item %1 %2")).arg(QString::number(i + 1), column);
        };
        // The code and the description as the catalogue gave them: the catalogue's to correct.
        if (const QString stored = UnsendableJobCodeText(item.code, item.catalogueDescription,
                                                         name(BoxNameText(741, QStringLiteral("job code"))),
                                                         name(BoxNameText(765, QStringLiteral("description"))));
            !stored.isEmpty()) {
            // Zero-based, as a position in the snapshot's list, while the text counts from 1.
            if (refusedItem)
                *refusedItem = int(i);
            // Returned ahead of the general check of the same code below, whose text would not
            // send the operator to the catalogue.
            return stored + QLatin1Char(' ') + CorrectInCatalogueText(item.code);
        }
        // A runner entry's parts as the paging directory stores them: the directory's to correct.
        QString refusal =
            MsgFrame::Unsendable({{name(BoxNameText(741, QStringLiteral("job code"))), item.code},
                                  {name(BoxNameText(765, QStringLiteral("description"))), item.description},
                                  {name(BoxNameText(767, QStringLiteral("quantity"))), item.qty}});
        // Each later check runs only while nothing has been found, so the leftmost bad column is
        // named and its text is not overwritten.
        if (refusal.isEmpty())
            refusal = UncarriedAssigneeText(name(BoxNameText(768, QStringLiteral("assignee"))), item.assignee);
        if (refusal.isEmpty())
            refusal = MsgFrame::Unsendable({{name(BoxNameText(769, QStringLiteral("other details"))), item.others}});
        if (!refusal.isEmpty()) {
            if (refusedItem)
                *refusedItem = int(i);
            return refusal;
        }
    }
    return QString();
}

QString UnsendableText(const AssignJobSnapshot& f)
{
    // Only the assignee the window sends: the runner entry (its parts joined by "||"), or the free text.
    using Module_Main::BoxNameText;
    if (f.runnerChosen)
        return UncarriedAssigneeText(BoxNameText(1071, QStringLiteral("Runner")), f.cboIndv);
    return MsgFrame::Unsendable({{BoxNameText(52, QStringLiteral("Assign To")), f.txtAssign}});
}

QString UnsendableText(const CourtesySnapshot& f)
{
    using Module_Main::BoxNameText;
    return MsgFrame::Unsendable({{BoxNameText(964, QStringLiteral("Call Made By")), f.txtAgent},
                                 {BoxNameText(965, QStringLiteral("Other Remarks")), f.txtComment}});
}

// Lists what was stored, pairing the two lists by index: saved {0, 2} with job numbers {501, 502}
// gives "Saved: item 1 (job 501), item 3 (job 502)." Nothing saved gives "".
QString SavedText(const JobSaveOutcome& outcome)
{
    if (outcome.saved.isEmpty())
        return QString();
    QStringList saved;
    for (qsizetype k = 0; k < outcome.saved.size(); ++k)
        saved << Module_Main::CaptionText(1702, QStringLiteral("item %1 (job %2)"))
                     .arg(outcome.saved[k] + 1)
                     .arg(outcome.savedJobNos.value(k));
    return Module_Main::CaptionText(1701, QStringLiteral("Saved: %1.")).arg(saved.join(QStringLiteral(", ")));
}

// storedUnanswered holds item positions, not indexes into savedJobNos, so the job number is found
// through the item's place in saved. For items {1} with saved {0, 1} and numbers {501, 502} that
// is job 502.
QString StoredUnansweredText(const JobSaveOutcome& outcome)
{
    QStringList lines;
    for (int i : outcome.storedUnanswered)
        lines << Module_Main::CaptionText(2250, QStringLiteral("The call-center server did not answer, but item %1 "
                                                               "is stored as job %2; its runner was paged."))
                     .arg(i + 1)
                     .arg(outcome.savedJobNos.value(outcome.saved.indexOf(i)));
    return lines.join(QLatin1Char('\n'));
}

// Tells, for a named window, how each unconfirmed item stands, and takes the job numbers from the
// outcome itself. Unlike SaveSummary it promises no later check or resend.
QString StillUnconfirmedText(const JobSaveOutcome& outcome, const QString& title, bool moreHeld)
{
    QStringList lines;
    for (qsizetype k = 0; k < outcome.unconfirmed.size(); ++k) {
        const int i = outcome.unconfirmed[k];
        // Made a text so that it can go in together with the title through one arg() call, which
        // does not look for place markers inside the values it has just inserted.
        const QString job = QString::number(outcome.unconfirmedJobNos.value(k));
        // Stored but not paged is tested first, then not found out; what is left is reported as
        // not stored.
        if (outcome.storedNotPaged.contains(i))
            lines << Module_Main::CaptionText(2254, QStringLiteral("Item %1 of \"%3\" is stored as job %2, but its "
                                                                   "runner was not paged: the call-center server "
                                                                   "could not be reached. Closing the window leaves "
                                                                   "job %2 unpaged."))
                         .arg(i + 1)
                         .arg(job, title);
        else if (outcome.notFoundOut.contains(i))
            lines << Module_Main::CaptionText(2255, QStringLiteral("Whether item %1 of \"%3\" was stored as job %2 "
                                                                   "could not be found out: the server did not "
                                                                   "answer and the database could not be read (%4)."))
                         .arg(i + 1)
                         .arg(job, title, outcome.notFoundWhy);
        else
            lines << Module_Main::CaptionText(2256, QStringLiteral("Item %1 of \"%3\" was sent as job %2, but the "
                                                                   "server did not answer and it is not stored."))
                         .arg(i + 1)
                         .arg(job, title);
    }
    if (moreHeld)
        lines << Module_Main::CaptionText(2257, QStringLiteral("What else was typed in \"%1\" has not been sent "
                                                               "or saved."))
                     .arg(title);
    return lines.join(QLatin1Char('\n'));
}

// Puts together the whole report of a save, one line per finding, and gives "" when everything was
// simply saved. With item 1 saved as job 501 and item 2 refused it reads "Saved: item 1 (job
// 501)." and then "Not saved: item 2." with the reason and the advice. unconfirmedJobNos has to
// run parallel to outcome.unconfirmed; a missing entry would show as job 0.
QString SaveSummary(const JobSaveOutcome& outcome, const QList<qint32>& unconfirmedJobNos)
{
    QStringList lines;
    // The saved items are listed only beside items that failed or were not paged, where the
    // operator needs to tell them apart.
    if (!outcome.saved.isEmpty() && (!outcome.notSaved.isEmpty() || !outcome.storedNotPaged.isEmpty()))
        lines << SavedText(outcome);
    if (!outcome.notSaved.isEmpty()) {
        using Cause = JobSaveOutcome::Cause;
        const bool one = outcome.notSaved.size() == 1;
        // Puts a blank before each sentence, so why and kept can be appended directly, and an
        // empty why leaves no gap.
        const auto said = [](qint32 number, const QString& english) {
            return QLatin1Char(' ') + Module_Main::CaptionText(number, english);
        };
        QString why;
        // The general advice, which stays for a refusal, unread minutes or no known cause. The two
        // outages below replace it, since sending again helps only once the server or its database
        // is back.
        QString kept = one ? said(1706, QStringLiteral("It is still in the list; send again to save it."))
                           : said(1707, QStringLiteral("They are still in the list; send again to save them."));
        switch (outcome.cause) {
        case Cause::NoAnswer:
            why = said(1712, QStringLiteral("The call-center server is not answering."));
            kept = one ? said(1708, QStringLiteral("It is still in the list: send again once the server answers."))
                       : said(1709, QStringLiteral("They are still in the list: send again once the server answers."));
            break;
        case Cause::DatabaseDown:
            why = said(1713, QStringLiteral("The call-center server cannot reach its database."));
            kept = one ? said(1710, QStringLiteral("It is still in the list: send again once the server's database "
                                                   "is back."))
                       : said(1711, QStringLiteral("They are still in the list: send again once the server's "
                                                   "database is back."));
            break;
        case Cause::Refused:
            why = one ? said(1714, QStringLiteral("The call-center server refused to store it."))
                      : said(1715, QStringLiteral("The call-center server refused to store them."));
            break;
        case Cause::Unread:
            why = QLatin1Char(' ') +
                  Module_Main::CaptionText(1405, QStringLiteral("The expiry minutes of its job code could not be read "
                                                                "from the database: %1; nothing of it was sent."))
                      .arg(outcome.unread);
            break;
        case Cause::None: break;
        }
        lines << Module_Main::CaptionText(1703, QStringLiteral("Not saved: %1.")).arg(Positions(outcome.notSaved)) +
                     why + kept;
    }
    if (const QString found = StoredUnansweredText(outcome); !found.isEmpty())
        lines << found;
    // An item can be in notSaved and in unconfirmed at once; it then appears in the line above and
    // again here, where its job number and its state are given.
    for (qsizetype k = 0; k < outcome.unconfirmed.size(); ++k) {
        const int i = outcome.unconfirmed[k];
        if (outcome.storedNotPaged.contains(i))
            lines << Module_Main::CaptionText(2251, QStringLiteral("Item %1 is stored as job %2, but its runner was "
                                                                   "not paged: the call-center server could not be "
                                                                   "reached. It stays in the list: send again once "
                                                                   "the server answers, and job %2 is paged then, "
                                                                   "not stored again."))
                         .arg(i + 1)
                         .arg(unconfirmedJobNos.value(k));
        else if (outcome.notFoundOut.contains(i))
            lines << Module_Main::CaptionText(2252, QStringLiteral("Whether item %1 was stored as job %2 could not be "
                                                                   "found out: the server did not answer and the "
                                                                   "database could not be read (%3). It is checked "
                                                                   "with the server before it is sent again."))
                         .arg(i + 1)
                         .arg(unconfirmedJobNos.value(k))
                         .arg(outcome.notFoundWhy);
        else
            lines << Module_Main::CaptionText(1716, QStringLiteral("Item %1 may already be stored as job %2: the "
                                                                   "server did not confirm it. It is checked with the "
                                                                   "server before it is sent again."))
                         .arg(i + 1)
                         .arg(unconfirmedJobNos.value(k));
    }
    // Settled items are also in saved, so their number is looked up by position there; it is the
    // number of the first sending, as no new one was used.
    for (int i : outcome.settledStored) {
        const qsizetype k = outcome.saved.indexOf(i);
        lines << Module_Main::CaptionText(1717, QStringLiteral("Item %1 was found stored as job %2 after the link "
                                                               "came back; it was not sent again."))
                     .arg(i + 1)
                     .arg(outcome.savedJobNos.value(k));
    }
    if (!outcome.settledMissing.isEmpty())
        lines << (outcome.settledMissing.size() == 1
                      ? Module_Main::CaptionText(1718, QStringLiteral("%1 had not been stored after all and was sent "
                                                                      "again."))
                      : Module_Main::CaptionText(1719, QStringLiteral("%1 had not been stored after all and were sent "
                                                                      "again.")))
                     .arg(Capitalised(Positions(outcome.settledMissing)));
    return lines.join(QLatin1Char('\n'));
}

// Logs a scheduled job. dtAddedDate takes the moment the job is scheduled for, and the moment of
// writing goes into dtCreated. Both are always written in the SQL Server form, and the remarks are
// the one text passed as a national literal.
QString BuildScheduleLogInsert(qint32 jobNo, const QDateTime& scheduled, const QString& user,
                               const QString& room, const QString& guestName, const QString& pager,
                               const QString& remarksTail, const QDateTime& now)
{
    return QStringLiteral(
               "insert into tbJobMasterScheduleLog (nJobID,dtAddedDate,sAddedBy,sRoomNo,sGuestName,") +
           QStringLiteral("sAssignToUser, sRemarks,dtCreated,nAction) values (") + QString::number(jobNo) +
           QLatin1Char(',') + Module_Common::SqlMoment(scheduled, true) + QStringLiteral(",'") +
           SqlInner(user) + QStringLiteral("','") + SqlInner(room) + QStringLiteral("','") +
           SqlInner(guestName) + QStringLiteral("','") + SqlInner(pager) + QStringLiteral("',N'") +
           SqlInner(remarksTail) + QStringLiteral("',") + Module_Common::SqlMoment(now, true) +
           QStringLiteral(",0)");
}

// Builds the notice of a new job with its fields in a fixed order. ITE is added at the end when
// withItem is set, even if the code is empty, so the flag and not the text decides whether the
// field exists.
QString BuildNewJobNotice(const QString& mac, const QString& uid, const QString& inf, qint32 counter,
                          qint32 jobNo, const QString& assignType, const QString& asd, const QString& asu,
                          const QString& itemCode, bool withItem)
{
    QList<MsgFrame::Field> fields{
        {QStringLiteral("MAC"), FrameSafe(mac)},         {QStringLiteral("UID"), FrameSafe(uid)},
        {QStringLiteral("INF"), FrameSafe(inf)},         {QStringLiteral("CNT"), QString::number(counter)},
        {QStringLiteral("JOB"), QString::number(jobNo)}, {QStringLiteral("AST"), FrameSafe(assignType)},
        {QStringLiteral("ASD"), FrameSafe(asd)},         {QStringLiteral("ASU"), FrameSafe(asu)}};
    if (withItem)
        fields.append({QStringLiteral("ITE"), FrameSafe(itemCode)});
    return MsgFrame::Build(QStringLiteral("MNEW"), fields);
}

namespace {

// A seen text compared in the guard: "" stands for an empty or a missing (Null) value.
QString SeenTextIs(const QString& column, const QString& value, bool sqlServer)
{
    // The N prefix matters on SQL Server: without it, characters outside the database's code page
    // would turn into "?" and the comparison would fail for a row nobody changed.
    return QStringLiteral(" and coalesce(") + column + QStringLiteral(", '') = ") +
           (sqlServer ? QStringLiteral("N'") : QStringLiteral("'")) + SqlInner(value) + QLatin1Char('\'');
}

// A moment as the database gave it, compared in the form it is stored: a text to the second
// ("yyyy-MM-dd HH:mm:ss", with or without a fraction) as that second, whatever fraction the column
// keeps; any other text (the ISO "T" form, a date alone) as that very text; left out ("") when no
// frame can carry it. The second is reckoned without a time zone, so a local time that a
// daylight-saving change skips is still the time stored.
QString SeenMomentIs(const QString& column, const QString& text, bool sqlServer)
{
    // A moment seen as empty has to be still empty, which only "is null" can test; a comparison
    // with "=" is never true for Null.
    if (text.trimmed().isEmpty())
        return QStringLiteral(" and ") + column + QStringLiteral(" is null");
    static const QRegularExpression toTheSecond(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:\\d{2}:\\d{2})(\\.\\d{1,9})?$"));
    // Seen as "2024-03-05 10:20:30.457", the column must be at or after 10:20:30 and before
    // 10:20:31.
    if (const QRegularExpressionMatch m = toTheSecond.match(text); m.hasMatch()) {
        const QDateTime at(QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")),
                           QTime::fromString(m.captured(2), QStringLiteral("HH:mm:ss")), Qt::UTC);
        // A text can fit the pattern and still be no date, such as February 30; it then falls
        // through to the comparison as plain text.
        if (at.isValid())
            return QStringLiteral(" and ") + column + QStringLiteral(" >= ") +
                   Module_Common::SqlMoment(at, sqlServer) + QStringLiteral(" and ") + column +
                   QStringLiteral(" < ") + Module_Common::SqlMoment(at.addSecs(1), sqlServer);
    }
    if (FrameSafe(text) != text)
        return QString();
    return QStringLiteral(" and ") + column + QStringLiteral(" = '") + SqlInner(text) + QLatin1Char('\'');
}

// Reads a flag as either database may deliver it: "1", "-1" and "True" count as set, while "", "0"
// and "false" in any letter case do not.
bool SeenFlagSet(const QString& flag)
{
    const QString f = flag.trimmed();
    return !f.isEmpty() && f != QLatin1String("0") &&
           f.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

} // namespace

// Builds an update that changes nothing but matches the job's row only if it is still as the
// operator saw it, so the number of rows it affects answers the question: one means unchanged,
// none means changed or gone. An unknown state gives "", and GuardedBatch then leaves the guard
// out. A negative followUps and an empty turnaround or nextExpire are not compared.
QString JobAsSeenGuard(qint32 jobNo, const JobSeen& seen, bool sqlServer)
{
    if (!seen.known)
        return QString();
    QString s =
        QStringLiteral("update tbJobMaster set nIsNew = nIsNew where nJobID = ") + QString::number(jobNo);
    const QString status = seen.status.trimmed();
    // Status 7 is let through beside the one seen: "1" gives "(nStatus = 1 or nStatus = 7)". The
    // brackets are needed, since "and" binds tighter than "or" and a bare "or" would let rows of
    // other jobs match.
    s += status.isEmpty() ? QStringLiteral(" and (nStatus is null or nStatus = 7)")
                          : QStringLiteral(" and (nStatus = ") + Module_Common::SqlNumber(status) +
                                QStringLiteral(" or nStatus = 7)");
    // A value no frame can carry cannot be named; the other columns still guard the row.
    const struct {
        const char* column;
        const QString& value;
    } texts[] = {{"sAssignToDept", seen.assignedName},
                 {"sAssignToUser", seen.assignedPager},
                 {"sSettledBy", seen.settledBy}};
    for (const auto& t : texts)
        if (FrameSafe(t.value) == t.value)
            s += SeenTextIs(QLatin1String(t.column), t.value, sqlServer);
    // Compared only when the caller says the date was read. If so, an empty one is a condition
    // too: the job must still have no settled date.
    if (seen.settledDateNamed)
        s += SeenMomentIs(QStringLiteral("dtSettledDate"), seen.settledDate, sqlServer);
    // Tests against 0 rather than 1, because a set flag is 1 on SQL Server but -1 on Jet; coalesce
    // makes Null count as not set.
    s += SeenFlagSet(seen.courtesy) ? QStringLiteral(" and coalesce(sCourtesy, 0) <> 0")
                                    : QStringLiteral(" and coalesce(sCourtesy, 0) = 0");
    // Another station's follow-up (a re-opening, an extension) may leave the row as it was: the
    // count of follow-ups tells it.
    if (seen.followUps >= 0)
        s += QStringLiteral(" and (select count(*) from tbJobFollowUp where nJobID = ") +
             QString::number(jobNo) + QStringLiteral(") = ") + QString::number(seen.followUps);
    // What an extension computed its new times from.
    if (!seen.turnaround.trimmed().isEmpty())
        s += QStringLiteral(" and nTurnAroundTime = ") + Module_Common::SqlNumber(seen.turnaround.trimmed());
    // Unlike the settled date, an empty next expiry is taken as not seen and adds no condition.
    if (!seen.nextExpire.trimmed().isEmpty())
        s += SeenMomentIs(QStringLiteral("dtNextExpire"), seen.nextExpire, sqlServer);
    return s;
}

// The same update that changes nothing, without conditions. Writing the row takes its lock, so
// when the batch runs as one transaction no other station can change the job between the guard and
// the statements that follow.
QString JobRowLock(qint32 jobNo)
{
    return QStringLiteral("update tbJobMaster set nIsNew = nIsNew where nJobID = ") + QString::number(jobNo);
}

// Puts the lock first, the guard second and the real statements after them, separated by character
// 6. The lock has to come before the guard, or the row could still change after it was checked.
// Without a known state the batch is returned as it came.
QString GuardedBatch(qint32 jobNo, const JobSeen& seen, bool sqlServer, const QString& batch)
{
    const QString guard = JobAsSeenGuard(jobNo, seen, sqlServer);
    return guard.isEmpty() ? batch : JobRowLock(jobNo) + QChar(6) + guard + QChar(6) + batch;
}

// Names the statements that GuardedBatch puts in front, the lock and the guard, counted from 1.
// Changing their number or order there means changing this text as well; "" goes with a batch that
// has no guard.
QString GuardPositions(const JobSeen& seen) { return seen.known ? QStringLiteral("1,2") : QString(); }

// Records the re-assignment as a follow-up and then puts the new runner into the job's row. The
// guard has to run before the insert, because it counts the job's follow-ups and this insert
// raises that count by one.
QString BuildAssignBatch(const AssignChange& c)
{
    const QString job = QString::number(c.jobNo);
    // The Jet form spells the month as letters, because Jet would read an all-digit day and month
    // in American order.
    const QString when =
        c.sqlServer ? Module_Common::SqlMoment(c.now, true)
                    : QLatin1Char('#') +
                          Module_Common::FormatDate(c.now, QStringLiteral("dd/mmm/yyyy hh:mm:ss AMPM")) +
                          QLatin1Char('#');
    // Has to stay letter for letter what AssignRemark gives, since AssignSavedCountSql looks for
    // the stored follow-up by that text.
    const QString remark = QStringLiteral("ReAssign Job ") + job + QStringLiteral(" By:") + c.user +
                           QStringLiteral(" From : ") + c.previous + QStringLiteral(" To : ") + c.name;
    return GuardedBatch(
        c.jobNo, c.seen, c.sqlServer,
        QStringLiteral("INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, "
                       "nIsNew) values ") +
            QStringLiteral("(") + job + QStringLiteral(",") + QStringLiteral("'") + SqlInner(c.user) +
            QStringLiteral("',") + when + QStringLiteral(",") + QStringLiteral("1,") + QStringLiteral("'") +
            SqlInner(remark) + QStringLiteral("',") + QStringLiteral("0)") + QChar(6) +
            QStringLiteral("update tbJobMaster set sAssignToUser='") + SqlInner(c.pager) +
            QStringLiteral("',sAssignToDept='") + SqlInner(c.name) + QStringLiteral("'") +
            QStringLiteral(",sMobileNo ='") + SqlInner(c.calling) + QStringLiteral("' where nJobID = ") +
            job);
}

// Gathers what BuildAssignBatch needs from the window. A chosen runner supplies name, pager and
// calling number. Free text supplies only a name, so pager and calling number stay empty and the
// update clears those of the former runner.
AssignChange AssignChangeOf(const AssignJobSnapshot& f, qint32 jobNo, const QString& user,
                            const QDateTime& now, bool sqlServer)
{
    AssignChange c;
    c.jobNo = jobNo;
    c.user = user;
    c.now = now;
    c.sqlServer = sqlServer;
    c.seen = f.seen;
    c.previous = f.lblAssignTo;
    if (f.runnerChosen) {
        // The parts are taken as they stand, without the trimming and the 50-character limit that
        // SplitAssignee applies.
        c.name = Module_Common::GetLeftOf(f.cboIndv, QStringLiteral("||"));
        c.pager = Module_Common::GetRightOf(f.cboIndv, QStringLiteral(";"));
        c.calling = Module_Common::GetLeftOf(Module_Common::GetRightOf(f.cboIndv, QStringLiteral("||")),
                                             QStringLiteral(";"));
    } else {
        c.name = f.txtAssign.trimmed();
    }
    return c;
}

// Returns "" when there is someone to assign to, otherwise the text for the operator. It goes
// through AssignChangeOf so that the test sees the very name and pager that would be stored; user,
// moment and database kind do not matter for that and are left as dummies. A name or a pager alone
// is enough.
QString NoAssigneeText(const AssignJobSnapshot& f, qint32 jobNo)
{
    const AssignChange c = AssignChangeOf(f, jobNo, QString(), QDateTime(), false);
    if (!c.name.trimmed().isEmpty() || !c.pager.trimmed().isEmpty())
        return {};
    const QString head =
        Module_Main::CaptionText(1722, QStringLiteral("No runner chosen: job %1 was not re-assigned.")).arg(jobNo);
    return head + QLatin1Char(' ') +
           (f.runnerChosen
                ? Module_Main::CaptionText(1723, QStringLiteral("Type the first letters of the new runner's name in the "
                                                                "list (or choose the runner with the arrow keys), then "
                                                                "Update."))
                : Module_Main::CaptionText(1724, QStringLiteral("Type the new assignee's name in the free-text box, or "
                                                                "choose a runner from the list, then Update.")));
}

QString NoSuchRunnerText(const QString& typed, qint32 jobNo)
{
    return Module_Main::CaptionText(1725, QStringLiteral("No runner's name or number begins with \"%1\": job %2 was "
                                                         "not re-assigned. The text stays in the runner box: correct it "
                                                         "(Backspace) or choose a runner from its list, then Update."))
        .arg(typed)
        .arg(jobNo);
}

// For job 501, user "U", from "A" to "B", this gives "ReAssign Job 501 By:U From : A To : B".
QString AssignRemark(const AssignChange& c)
{
    return QStringLiteral("ReAssign Job ") + QString::number(c.jobNo) + QStringLiteral(" By:") + c.user +
           QStringLiteral(" From : ") + c.previous + QStringLiteral(" To : ") + c.name;
}

// Counts the follow-ups that BuildAssignBatch would have written for this change, by job, user,
// status 1 and remark. The texts pass through SqlInner just as they do when stored, so they
// compare equal.
QString AssignSavedCountSql(const AssignChange& c)
{
    return QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + QString::number(c.jobNo) +
           QStringLiteral(" and sAddedBy = '") + SqlInner(c.user) +
           QStringLiteral("' and nStatus = 1 and sRemarks = '") + SqlInner(AssignRemark(c)) +
           QStringLiteral("'");
}

// Turns the index of the feedback choice into the stored status: 0, 1 and 2 become 1, 2 and 3.
// Anything else, including -1 for no choice, becomes 4.
int CourtesyStatus(int feedbackIndex)
{
    switch (feedbackIndex) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 4;
    }
}

QString BuildCourtesyInsert(qint32 jobNo, const QDate& day, const QTime& time, int status,
                            const QString& agent, const QString& comment, bool sqlServer)
{
    // The time needs a date to be formatted as a moment. This one is day zero of OLE dates, and it
    // does not show in the result, as only the time of day is written out.
    const QDateTime at(QDate(1899, 12, 30), time);
    QString s = QStringLiteral("insert into tbCourtesy (JobID,cDate,cTime,Status,Agent,Remarks) values ( ") +
                QString::number(jobNo);
    // SQL Server takes the day and the time as quoted texts and the agent and comment as national
    // literals; Jet takes its moments between "#" signs and plain literals.
    if (sqlServer)
        s += QStringLiteral(",'") + Module_Common::FormatDate(day, QStringLiteral("yyyy-mm-dd")) +
             QStringLiteral("','") + Module_Common::FormatDate(at, QStringLiteral("hh:mm:ss.000")) +
             QStringLiteral("',") + QString::number(status) + QStringLiteral(",N'") +
             SqlInner(agent.trimmed()) + QStringLiteral("',N'") + SqlInner(comment.trimmed()) +
             QStringLiteral("')");
    else
        s += QStringLiteral(",#") + Module_Common::FormatDate(day, QStringLiteral("dd/mm/yyyy")) +
             QStringLiteral("#,#") + Module_Common::FormatDate(at, QStringLiteral("hh:mm:ssAMPM")) +
             QStringLiteral("#,") + QString::number(status) + QStringLiteral(",'") +
             SqlInner(agent.trimmed()) + QStringLiteral("','") + SqlInner(comment.trimmed()) +
             QStringLiteral("')");
    return s;
}

// Marks the job as having had its courtesy call, the flag that JobAsSeenGuard compares, so a
// second station still holding the old state no longer matches.
QString BuildCourtesyUpdate(qint32 jobNo, bool sqlServer)
{
    return (sqlServer ? QStringLiteral("update tbJobMaster set sCourtesy = 1 where nJobID = ")
                      : QStringLiteral("update tbJobMaster set sCourtesy = True where nJobID = ")) +
           QString::number(jobNo);
}

// Stores the call and marks the job in one batch. With a known state this makes four statements:
// lock, guard, insert, update.
QString BuildCourtesyBatch(const CourtesySnapshot& f, qint32 jobNo, bool sqlServer)
{
    return GuardedBatch(jobNo, f.seen, sqlServer,
                        BuildCourtesyInsert(jobNo, f.dtDate, f.dtTime, CourtesyStatus(f.guestFeedback),
                                            f.txtAgent, f.txtComment, sqlServer) +
                            QChar(6) + BuildCourtesyUpdate(jobNo, sqlServer));
}

// The outer join keeps a reminder whose paging name matches no pager number; its calling and pager
// numbers then come back as Null, and only the third column says who was meant. Readers that go by
// position rely on this column order.
QString ReminderPagersSql(qint32 jobId)
{
    return QStringLiteral(
               "select tbPagingGroup.sCallingNo,tbPagingGroup.sPagerNo,tbJobReminder.sPagingName from "
               "tbJobReminder LEFT OUTER JOIN tbpagingGroup ON ") +
           Module_Common::KeyJoinSql(QStringLiteral("tbJobReminder.sPagingName"), QStringLiteral("tbPagingGroup.sPagerNo")) +
           QStringLiteral(" where nJobID=") + QString::number(jobId);
}

// Takes what follows the dash of a calling number: "12-345" gives "345".
QString PagedNumber(const QString& callingNo)
{
    return Module_Common::GetRightOf(callingNo, QStringLiteral("-"));
}

// Builds a page that belongs to no single job: the JOB field is always "888". The calling number
// travels as PGP and the pager as PGN, so swapping the two arguments would still give a
// well-formed frame with the numbers in the wrong fields.
QString BuildPageFrame(const QString& mac, const QString& uid, const QString& calling, const QString& pager,
                       const QString& rem, qint32 counter)
{
    return MsgFrame::Build(QStringLiteral("MPAG"), {{QStringLiteral("MAC"), FrameSafe(mac)},
                                                    {QStringLiteral("UID"), FrameSafe(uid)},
                                                    {QStringLiteral("PGP"), FrameSafe(calling)},
                                                    {QStringLiteral("PGN"), FrameSafe(pager)},
                                                    {QStringLiteral("JOB"), QStringLiteral("888")},
                                                    {QStringLiteral("REM"), FrameSafe(rem)},
                                                    {QStringLiteral("CNT"), QString::number(counter)}});
}

} // namespace JobStatements
