/*
 * Holds the rules of job entry as functions without state of their own: what a job must have to be
 * sent, how list entries are put together and taken apart, what the operator is told, and which
 * SQL the lists are read with. The SQL functions only build text; running it is left to the
 * caller. Entry texts are a contract between functions, as SplitJobCodeEntry and EntryOfJobCode
 * rely on the separator JobCodeEntry writes. In the property filters that use IsAllProperties, an
 * empty property or "*" means no filter.
 */
#include "jobentry/newjobrules.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/editorstatements.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/typeahead.h"
#include "jobentry/runnerrule.h"
#include "serverlink/jobstatements.h"

namespace NewJobRules {

using Module_Common::SqlText;

// The first check that fails decides the refusal, so the order of the checks is the order in which
// the operator is led through the window. Passing them all gives a default Refusal.
Refusal ValidationRefusal(const ValidationInput& in)
{
    if (in.room.isEmpty())
        return {Refused::Room, Module_Main::CaptionText(1992, QStringLiteral("Invalid Room No."))};
    // Tested after the empty room, so that an empty box gets its own message and not one that
    // quotes a blank number.
    if (in.roomNotFound)
        return {Refused::Room, RoomNotFoundText(in.room.trimmed())};
    if (in.ext.isEmpty())
        return {Refused::Extension, Module_Main::CaptionText(1995, QStringLiteral("Invalid Extension No."))};
    // allowVacant lifts the two guest checks and nothing else; room, extension and items are still
    // required.
    if (!in.allowVacant && in.guestCode.isEmpty())
        return {Refused::GuestCode, Module_Main::CaptionText(1996, QStringLiteral("Invalid Customer ID."))};
    if (!in.allowVacant && in.guestName.isEmpty())
        return {Refused::GuestName, Module_Main::CaptionText(1997, QStringLiteral("Invalid Customer Name."))};
    if (in.items.isEmpty())
        return {Refused::NoItem, NoItemText()};
    // Rows are checked from first to last, and within a row the code, description, runner and
    // quantity in that order. The index goes into the refusal so that the caller can tell which
    // row is meant.
    for (int i = 0; i < in.items.size(); ++i) {
        const JobItemEntry& item = in.items.at(i);
        // Length is counted with blanks included; a code of one character is refused.
        if (item.code.size() < 2)
            return {Refused::Item, Module_Main::CaptionText(1998, QStringLiteral("Invalid Job ID")), i};
        if (item.description.isEmpty())
            return {Refused::Item, Module_Main::CaptionText(1999, QStringLiteral("No Job Selected")), i};
        // Blanks alone count as no runner, and so does an entry that RunnerRule recognises as
        // standing for none.
        if (item.assignee.trimmed().isEmpty() || JobEntry::RunnerRule::IsNoRunnerEntry(item.assignee))
            return {Refused::Item, Module_Main::CaptionText(1994, QStringLiteral("No Runner Selected")), i};
        if (!IsValidQuantity(item.qty))
            return {Refused::Item, Module_Main::CaptionText(1737, QStringLiteral("Invalid Quantity")), i};
    }
    return {};
}

QString ValidationMessage(const ValidationInput& in) { return ValidationRefusal(in).message; }

Refusal BoxRefusal(JobEntryBox box, const QString& message)
{
    // Ties a message about an entry box to the matching kind of refusal. For None the message is
    // dropped and a default Refusal comes back.
    switch (box) {
    case JobEntryBox::RoomNo: return {Refused::Room, message};
    case JobEntryBox::ExtNo: return {Refused::Extension, message};
    case JobEntryBox::CustID: return {Refused::GuestCode, message};
    case JobEntryBox::CustName: return {Refused::GuestName, message};
    case JobEntryBox::Others: return {Refused::OtherDetails, message};
    case JobEntryBox::Request: return {Refused::Requester, message};
    case JobEntryBox::RequestList: return {Refused::RequesterList, message};
    case JobEntryBox::Property: return {Refused::Property, message};
    case JobEntryBox::None: break;
    }
    return {};
}

QString NoItemText()
{
    return Module_Main::CaptionText(
        824,
        QStringLiteral(
            "No item is in the list yet, so there is nothing to send. To add one: choose the job (type its "
            "code in the code box and press Enter, or press Enter on it in the job list), type the quantity "
            "and press Enter, press Enter past the other details (Shift+Enter starts a new line there), then "
            "choose the runner (type the first letters of the name) and press Enter. The item then shows in "
            "the list."));
}

// freeText selects the wording that also offers a typed name and To Be Assigned, so it should be
// true only where the window has these.
QString NoRunnerChosenText(bool freeText)
{
    if (freeText)
        return Module_Main::CaptionText(
            1544, QStringLiteral("No runner is chosen for this item, so it was not added. Choose one in the runner "
                                 "list (type the first letters of the name), or type a name in the box below it or "
                                 "use To Be Assigned, then press Enter."));
    return Module_Main::CaptionText(1543, QStringLiteral("No runner is chosen for this item, so it was not added. "
                                                         "Choose one in the runner list (type the first letters of "
                                                         "the name) then press Enter."));
}

// The seconds go in after CaptionText has returned, so a wording used for this caption must keep
// its %1.
QString WaitingForServerText(int seconds)
{
    return Module_Main::CaptionText(793, QStringLiteral("Sending: waiting for the call-center server to answer ... %1 s"))
        .arg(seconds);
}

// Tells three cases apart by the sentences found in the refusal, so whoever builds the refusal
// must use the same text functions. The directory sentence is tested first: a directory refusal
// without the "remove and send again" sentence would otherwise be answered as a catalogue one.
QString TakenBackText(const QString& refusal)
{
    // A job code or description as the catalogue stores it cannot be removed in the entry boxes:
    // the refusal says whose it is to correct (JobStatements::CorrectInCatalogueText).
    if (refusal.contains(JobStatements::CorrectInDirectoryText()))
        return refusal + QLatin1Char(' ') +
               Module_Main::CaptionText(2931, QStringLiteral("The item is back in the entry boxes: choose another "
                                                             "runner there and press Enter to list the item again, "
                                                             "or send it once the paging directory is corrected."));
    if (!refusal.contains(MsgFrame::RemoveAndSendAgainText()))
        return refusal + QLatin1Char(' ') +
               Module_Main::CaptionText(1934, QStringLiteral("The item is back in the entry boxes: choose another "
                                                             "code there and press Enter to list the item again, "
                                                             "or send it once the catalogue is corrected."));
    QString text = refusal;
    // Only the advice is exchanged; the rest of the refusal, which says what is wrong, stays as it
    // came.
    text.replace(MsgFrame::RemoveAndSendAgainText(),
                 Module_Main::CaptionText(1512, QStringLiteral("The item is back in the entry boxes: remove it "
                                                               "there, press Enter to list the item again, then "
                                                               "send.")));
    return text;
}

// Empty text passes, so this is a test of what the box may contain and not of a finished quantity;
// IsValidQuantity makes that stricter test. The comparison admits just 0 to 9, whereas
// QChar::isDigit would also accept digits of other scripts.
bool IsQuantityBoxText(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Finds what an edit put in by cutting off what both texts share at the start and at the end. From
// "12" to "1x2" one character is shared on each side, which leaves "x". A plain deletion, "123" to
// "13", leaves an empty text.
QString AddedText(const QString& before, const QString& after)
{
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    // The end may not reach into the shared start, or characters would be counted twice. From "11"
    // to "111" the start already takes two, so the end stays at 0 and the result is "1".
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return after.mid(start, after.size() - start - end);
}

QString QuantityDigitsOnlyText(const QString& refused, const QString& kept)
{
    // Both texts go in with one call of arg, so a "%2" within the refused text is not itself
    // replaced by the kept quantity.
    return Module_Main::CaptionText(1545, QStringLiteral("Qty takes digits only: \"%1\" was not taken. Qty keeps "
                                                         "\"%2\"; type the number of items, 1 to 99."))
        .arg(refused, kept);
}

QString NotAQuantityText(const QString& qty)
{
    // An empty box gets its own wording, since there is nothing to quote.
    if (qty.isEmpty())
        return Module_Main::CaptionText(
            1546, QStringLiteral("Qty is empty: type the number of items, 1 to 99, then press Enter."));
    return Module_Main::CaptionText(1547, QStringLiteral("\"%1\" is not a quantity: Qty takes a number from 1 to "
                                                         "99. It stays in Qty: correct it, then press Enter."))
        .arg(qty);
}

// The flag chooses between the code box (true) and the runner box (false); the typed text is
// quoted as it stands.
QString MatchesNoEntryText(bool code, const QString& typed)
{
    if (code)
        return Module_Main::CaptionText(
                   826, QStringLiteral("No job code begins with \"%1\", so no job was chosen. The text stays in "
                                       "the code box: correct it (Backspace) or pick a code from its list, then "
                                       "press Enter."))
            .arg(typed);
    return Module_Main::CaptionText(
               827, QStringLiteral("No runner's name or number begins with \"%1\", so no item was added. The text stays in "
                                   "the runner box: correct it (Backspace) or pick a runner from its list, then "
                                   "press Enter."))
        .arg(typed);
}

QString JobCodesUnreadText(const QString& typed)
{
    return Module_Main::CaptionText(1548, QStringLiteral("The job codes could not be read from the database, so "
                                                         "\"%1\" could not be checked and no job was chosen. The "
                                                         "text stays in the code box: press Enter again once the "
                                                         "database answers."))
        .arg(typed);
}

// Gives two lines: the short caption, then the advice that quotes the number.
QString RoomNotFoundText(const QString& room)
{
    return Module_Main::CaptionText(1993, QStringLiteral("No room found !!")) + QLatin1Char('\n') +
           Module_Main::CaptionText(1549, QStringLiteral("No guest room has the number \"%1\". The number stays in "
                                                         "the room box: correct it, then press Enter."))
               .arg(room);
}

QString ListsUnreadText(const QStringList& what)
{
    return Module_Main::CaptionText(1736, QStringLiteral("The database could not be read, so these were not loaded: "
                                                         "%1. What you typed stays in the window. Once the database "
                                                         "answers again, press Refresh on the toolbar to load them."))
        .arg(what.join(QStringLiteral(", ")));
}

QString ListsUnreadPanel()
{
    return Module_Main::CaptionText(790, QStringLiteral("Database cannot be reached - lists not loaded"));
}

// Blanks around the number are allowed, and so are leading zeros: " 5 " and "007" pass, "0" and
// "100" do not. The empty text is ruled out first because IsQuantityBoxText accepts it.
bool IsValidQuantity(const QString& qty)
{
    const QString t = qty.trimmed();
    if (t.isEmpty() || !IsQuantityBoxText(t))
        return false;
    // A run of digits too long for an int makes toInt return 0, which the range below refuses.
    const int n = t.toInt();
    return n >= 1 && n <= 99;
}

// For example "Ann", "201" and "35" give "Ann || 201 ; 35". An empty number still leaves its
// separators in the entry.
QString LoadedRunnerEntry(const QString& pagingName, const QString& callingNo, const QString& pagerNo)
{
    return pagingName + QStringLiteral(" || ") + callingNo + QStringLiteral(" ; ") + pagerNo;
}

QString RequesterEntry(const QString& pagingName, const QString& callingNo)
{
    return pagingName + QLatin1Char(' ') + callingNo;
}

QString JobCodeEntry(const QString& jobCode, const QString& jobDetail)
{
    // The code as the key compares it: a code stored with a blank before it is found by its digits.
    return jobCode.trimmed() + QStringLiteral(" || ") + jobDetail;
}

// Cuts at the first "||", so a description may contain another one. "12 || Towels" gives "12" and
// "Towels". Either pointer may be null when that part is not wanted, and without a separator both
// targets stay untouched.
bool SplitJobCodeEntry(const QString& text, QString* code, QString* description)
{
    const int k = text.indexOf(QStringLiteral("||"));
    if (k < 0)
        return false;
    if (code)
        *code = text.left(k).trimmed();
    if (description)
        *description = text.mid(k + 2).trimmed();
    return true;
}

// An exact match returns at once, wherever it stands. The first entry that matches merely as a key
// is remembered and returned only when the whole list holds no exact one, so a looser match
// earlier in the list cannot win. With no match the result is -1.
int EntryOfJobCode(const QStringList& entries, const QString& code)
{
    int asKey = -1;
    for (int i = 0; i < entries.size(); ++i) {
        QString entryCode;
        if (!SplitJobCodeEntry(entries.at(i), &entryCode, nullptr))
            continue;
        if (entryCode == code.trimmed())
            return i;
        if (asKey < 0 && Module_Common::SameKey(entryCode, code))
            asKey = i;
    }
    return asKey;
}

// The blank is added even when there are no other details, so "Towels" alone becomes "Towels "
// with a blank at its end.
QString ItemDescription(const QString& description, const QString& others)
{
    return description + QLatin1Char(' ') + others;
}

// Gives the name part of a property entry: in "2 - East Wing" the separator is at 1, so the text
// from 4 on, "East Wing", is returned. The first " - " counts, and a name may hold more of them.
// An empty entry or "*" gives an empty text, which IsAllProperties takes as no filter.
QString PropertyOfEntry(const QString& entry)
{
    if (entry.trimmed() == QLatin1String("*") || entry.trimmed().isEmpty())
        return QString();
    const int k = entry.indexOf(QStringLiteral(" - "));
    // Without the separator the first two characters are dropped and the rest is taken as the
    // name.
    return (k >= 0 ? entry.mid(k + 3) : entry.mid(2)).trimmed();
}

bool IsAllProperties(const QString& property)
{
    const QString t = property.trimmed();
    return t.isEmpty() || t == QLatin1String("*");
}

QString TypeAheadPrefix(const QString& text, int caret, QChar key) { return ListTypeAhead::Prefix(text, caret, key); }

int FirstEntryWithPrefix(const QStringList& entries, const QString& prefix)
{
    return ListTypeAhead::FirstEntryWithPrefix(entries, prefix);
}

// A key typed into an empty box always means Runner; tbaBox matters only once the box already
// holds text.
AssigneeKind KindForKey(bool tbaBox, const QString& textBeforeKey)
{
    if (textBeforeKey.isEmpty())
        return AssigneeKind::Runner;
    return tbaBox ? AssigneeKind::TBA : AssigneeKind::FreeText;
}

// ---- statements ---------------------------------------------------------------------------

namespace {

// Ends without a blank, so each clause appended to it has to begin with one.
const QString RunnerColumns = QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup");

} // namespace

QString PropertyListSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

// With wholeDirectory the property number is ignored. Otherwise the runners are joined to BlockNo
// by the property's description, because tbPagingGroup is matched by description while the caller
// has the number. The first three columns come in the same order in both queries; the second adds
// nBlock and BlockDesc after them.
QString LoadRunnersSql(bool wholeDirectory, const QString& propertyNumber)
{
    if (wholeDirectory)
        return RunnerColumns + QStringLiteral(" order by sPagingName");
    return QStringLiteral("select a.sPagerNo,a.sCallingNo,a.sPagingName,b.nBlock,b.BlockDesc from tbPagingGroup AS a,"
                          "BlockNo AS b where a.sProperty=b.BlockDesc AND nBlock=") +
           Module_Common::SqlNumber(propertyNumber.trimmed()) + QStringLiteral(" order by a.sPagingName");
}

QString JobTypesSql() { return QStringLiteral("select * from tbJobDetail order by sJobType"); }

QString UserJobTypesSql(const QString& userId)
{
    return QStringLiteral("select * from tbSecurityFunctionGroup WHERE sUserID = ") + SqlText(userId) +
           QStringLiteral(" order by sJobType");
}

// ltrim comes before LEFT so that a code stored with a blank in front is still found by its first
// digit: " 12" belongs to 1.
QString JobCodesOfTypeSql(int digit)
{
    return QStringLiteral("select * from tbJobInput where LEFT(ltrim(sJobCode),1) = '%1' order by sJobCode").arg(digit);
}

QString AllJobCodesSql() { return QStringLiteral("select * from tbJobInput order by sJobCode"); }

// The outer join keeps a room whose VIP value has no row in tbVIP. Common areas are left out, and
// so is a row whose GroupID is null, since SQL does not count a comparison with null as true.
QString RoomLookupSql(const QString& room, const QString& propertyNumber)
{
    QString sql = QStringLiteral("select * from Room LEFT OUTER JOIN tbVIP on Room.VIP = tbVIP.VIP where ") +
                  Module_Common::KeyConditionSql({{QStringLiteral("Room.RoomNo"), room}});
    // BlockNo is a column here, whereas PropertyListSql reads a table of the same name.
    if (!IsAllProperties(propertyNumber))
        sql += QStringLiteral(" AND BlockNo =") + SqlText(propertyNumber.trimmed());
    return sql + QStringLiteral(" AND GroupID<>'CommonArea'");
}

// byPager takes effect only when no single property is asked for; the runners of one property come
// sorted by name.
QString RunnersOfPropertySql(const QString& property, bool byPager)
{
    if (IsAllProperties(property))
        return RunnerColumns + (byPager ? QStringLiteral(" order by sPagerNo") : QStringLiteral(" order by sPagingName"));
    return RunnerColumns + QStringLiteral(" where sProperty=") + SqlText(property.trimmed()) +
           QStringLiteral(" order by sPagingName");
}

QString RunnersOfDepartmentSql(const QString& property, const QString& department)
{
    const QString d = department.trimmed();
    // No department chosen means all of them, so the property alone decides.
    if (d == QLatin1String("*") || d.isEmpty())
        return RunnersOfPropertySql(property);
    QString sql = RunnerColumns + QStringLiteral(" where sDepartment=") + SqlText(d);
    if (!IsAllProperties(property))
        sql += QStringLiteral(" AND sProperty=") + SqlText(property.trimmed());
    return sql + QStringLiteral(" order by sPagingName");
}

QString DepartmentsSql(const QString& property)
{
    if (IsAllProperties(property))
        return QStringLiteral("select distinct sDepartment from tbPagingGroup order by sDepartment");
    return QStringLiteral("select distinct sDepartment from tbPagingGroup where sProperty=") + SqlText(property.trimmed()) +
           QStringLiteral(" order by sDepartment");
}

QString FloorsSql(const QString& property)
{
    if (IsAllProperties(property))
        return QStringLiteral("select distinct Floor from tbLocation order by Floor");
    return QStringLiteral("select distinct Floor from tbLocation where sProperty =") + SqlText(property.trimmed()) +
           QStringLiteral(" order by Floor");
}

QString LocationsSql(const QString& property, const QString& floor)
{
    // The conditions are collected first, so that "where" and "AND" appear just as often as
    // needed: none without a filter, "where" alone for one, both for two.
    QStringList where;
    const QString f = floor.trimmed();
    if (!f.isEmpty() && f != QLatin1String("*"))
        where << QStringLiteral("Floor=") + SqlText(f);
    if (!IsAllProperties(property))
        where << QStringLiteral("sProperty=") + SqlText(property.trimmed());
    QString sql = QStringLiteral("select LocationID,Floor,Location from tbLocation");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" order by Floor");
}

// Unlike in RunnersOfDepartmentSql, the department is always compared, even when it is empty or
// "*".
QString RequestersSql(const QString& property, const QString& department)
{
    QString sql = RunnerColumns + QStringLiteral(" where sDepartment=") + SqlText(department.trimmed());
    if (!IsAllProperties(property))
        sql += QStringLiteral(" AND sProperty=") + SqlText(property.trimmed());
    return sql + QStringLiteral(" order by sPagingName");
}

// ---- the job catalogue's text search ------------------------------------------------------

QString LikeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == LikeEscape || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += LikeEscape;
        out += c;
    }
    return out;
}

QString LikeContains(const QString& text, bool sqlServer)
{
    // The order matters: the text is escaped before the outer % signs are added, so that these
    // stay wildcards, and SqlText then quotes the finished pattern.
    const QString pattern = QStringLiteral("%") + LikeLiteral(text) + QStringLiteral("%");
    // On SQL Server the N makes the literal Unicode; without it, characters outside the database's
    // code page would be lost and not be found.
    return QStringLiteral("Like ") + (sqlServer ? QStringLiteral("N") : QString()) + SqlText(pattern) +
           QStringLiteral(" ESCAPE '") + LikeEscape + QLatin1Char('\'');
}

// The outer join keeps job codes whose group has no row in tbJobDetail; their Description is null.
QString JobListSql(const QString& search, bool sqlServer)
{
    const QString head = QStringLiteral(
        "select tbJobDetail.Description,tbJobInput.sJobGroup,tbJobInput.JobDetail,tbJobInput.sJobCode,tbJobInput.ID "
        "from tbJobInput LEFT OUTER JOIN tbJobDetail ON tbJobDetail.sJobType=tbJobInput.sJobGroup");
    // Trimmed first, so that a search of blanks alone lists everything and does not look for
    // details containing a blank.
    const QString s = search.trimmed();
    if (s.isEmpty())
        return head + QStringLiteral(" ORDER BY sJobCode");
    return head + QStringLiteral(" where JobDetail ") + LikeContains(s, sqlServer) + QStringLiteral(" ORDER BY sJobCode");
}

// Filters as JobListSql does, but reads all the columns of tbJobInput without the join, so the
// group's description is not among them.
QString JobTemplateSql(const QString& search, bool sqlServer)
{
    const QString s = search.trimmed();
    if (s.isEmpty())
        return QStringLiteral("select * from tbJobInput ORDER BY sJobCode");
    return QStringLiteral("select * from tbJobInput where JobDetail ") + LikeContains(s, sqlServer) +
           QStringLiteral(" ORDER BY sJobCode");
}

} // namespace NewJobRules
