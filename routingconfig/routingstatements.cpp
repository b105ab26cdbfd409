#include "routingconfig/routingstatements.h"

#include "foundation/editorstatements.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"
#include "housekeeping/housekeepingstatements.h"

#include <QRegularExpression>

using Module_Common::SqlNText;
using Module_Common::SqlNumber;
using Module_Common::SqlText;

namespace RoutingStatements {

namespace {
// A lookup by a key column: the text compared as the key compares, trimmed and without letter case.
QString RoutingKeyIs(const QString& column, const QString& value)
{
    return Module_Common::KeyConditionSql({{column, value}});
}
} // namespace

QString UserFunctionSql(const QString& userId, int function)
{
    return QStringLiteral("select * from tbSecurityUser INNER JOIN tbSecurityUserGroupFunction ON "
                          "tbSecurityUser.UserGroupId = tbSecurityUserGroupFunction.UserGroupId WHERE "
                          "tbSecurityUser.sUserID = ") +
           SqlText(userId) + QStringLiteral(" AND tbSecurityUserGroupFunction.FunctionId=") +
           QString::number(function);
}

QString PropertyNamesSql() { return QStringLiteral("select BlockDesc from BlockNo order by nBlock"); }
QString DepartmentNamesSql()
{
    return QStringLiteral("select Description from tbDivision order by Description");
}

// ---- paging directory ----------------------------------------------------------------------

QString DirectoryListSql(const QString& pagerNo)
{
    QString sql =
        QStringLiteral("select id,sPagerNo,sCAllingNo,SPagingName,sProperty,sDepartment from tbPagingGroup");
    if (!pagerNo.isEmpty())
        sql += QStringLiteral(" where ") + RoutingKeyIs(QStringLiteral("sPagerNo"), pagerNo);
    return sql + QStringLiteral(" order by sPagerNo");
}

QString DirectoryInsert(const DirectoryEntry& e)
{
    return QStringLiteral(
               "Insert into tbPagingGroup (sPagerNo,sCallingNo,sPagingName,sProperty,sDepartment) VALUES (") +
           SqlNText(e.pagerNo) + QLatin1Char(',') + SqlText(e.callingNo) + QLatin1Char(',') +
           SqlNText(e.description) + QLatin1Char(',') + SqlNText(e.property) + QLatin1Char(',') +
           SqlNText(e.department) + QLatin1Char(')');
}

namespace {
// The condition that the group of the member row `row` (a table name or alias of
// tbPagingGroupDetail) holds `pager` as another member than `other` (as the key compares both,
// the group name too).
QString GroupsHolding(const QString& pager, const QString& other, const QString& row)
{
    return QStringLiteral("not (") + RoutingKeyIs(row + QStringLiteral(".sPagerNo"), pager) +
           QStringLiteral(") and exists (select 1 from tbPagingGroupDetail held where upper(ltrim(rtrim(held.sGroupName))) "
                          "= upper(ltrim(rtrim(") +
           row + QStringLiteral(".sGroupName))) and ") + RoutingKeyIs(QStringLiteral("held.sPagerNo"), pager) +
           QStringLiteral(" and not (") + RoutingKeyIs(QStringLiteral("held.sPagerNo"), other) + QStringLiteral("))");
}
} // namespace

QString GroupsHoldingBothSql(const QString& oldPagerNo, const QString& newPagerNo)
{
    return QStringLiteral("select distinct member.sGroupName from tbPagingGroupDetail member where ") +
           RoutingKeyIs(QStringLiteral("member.sPagerNo"), oldPagerNo) + QStringLiteral(" and ") +
           GroupsHolding(newPagerNo, oldPagerNo, QStringLiteral("member")) + QStringLiteral(" order by 1");
}

namespace {
// The rows of another table that name a directory entry by its pager: each column takes the new
// pager (the entry's calling number beside it, where the row carries one).
struct PagerFollower {
    const char* table;
    const char* pagerColumn;
    const char* callingColumn; // nullptr: the row carries no calling number
    const char* only;          // nullptr, or the rows of the table that still wait to be used
    bool fromToday = false;    // the rows of today and after only (by workDate)
};
const PagerFollower kPagerFollowers[] = {
    {"tbCallPath", "sPagerNo", nullptr, nullptr},
    {"tbRoomEscalationDetail", "sPagerNo", nullptr, nullptr},
    {"tbRoomEscalationDetailByJob", "sPagerNo", nullptr, nullptr},
    {"tbAssignRA", "sPagerNo", nullptr, nullptr},
    {"tbAssignRoom", "sPagerNo", nullptr, nullptr},
    {"tbPagingGroupDivert", "sPagerNo", "sCallingNo", nullptr},
    {"tbPagingGroupDivert", "sDivertPagerNo", "sDivertCallingNo", nullptr},
    {"tbEmployeeDetails", "sPagerNo", nullptr, nullptr},
    {"tbDutyRosterRA", "RA", nullptr, nullptr},
    // The roster of today and the days after it (a day's rows are searched by the day first);
    // the days before are the record of who worked them.
    {"tbDutyRoster", "maid", nullptr, nullptr, true},
    {"tbDutyRoster", "supervisor", nullptr, nullptr, true},
    // A job waiting to be raised pages its runner when it is raised.
    {"tbJobMasterSchedule", "sAssignToUser", "sMobileNo", "nStatus = 8"},
};
// The rows that name a runner by its calling number alone, with no pager beside it.
struct CallingFollower {
    const char* table;
    const char* callingColumn;
    const char* shownColumn; // how a person knows the row
};
const CallingFollower kCallingFollowers[] = {
    {"BlockNo", "DefaultRunner", "BlockDesc"},
    {"tbRunner", "sRunnerID", "sRunnerName"},
};
// Whether the update of an entry to `e` carries its old calling number to the rows naming it alone.
bool CallingNumberFollowed(const DirectoryEntry& e, const QString& oldCallingNo)
{
    const QString oldCalling = oldCallingNo.trimmed();
    return !oldCalling.isEmpty() && e.callingNo.trimmed().compare(oldCalling, Qt::CaseInsensitive) != 0;
}
} // namespace

QStringList DirectoryUpdate(const DirectoryEntry& e, const QString& id, const QString& oldPagerNo,
                            const QString& oldCallingNo, const QDate& today)
{
    QStringList s;
    s << QStringLiteral("Update tbPagingGroup Set sPagerNo = ") + SqlNText(e.pagerNo) +
             QStringLiteral(", sCallingNo = ") + SqlText(e.callingNo) + QStringLiteral(",sPagingName = ") +
             SqlNText(e.description) + QStringLiteral(",sProperty=") + SqlNText(e.property) +
             QStringLiteral(",sDepartment=") + SqlNText(e.department) + QStringLiteral(" Where ID = ") +
             SqlNumber(id);
    // The rows that name the entry are those of its old pager, as the key compares it: another
    // entry's row is never one of them, though it may share a calling number, and a blank pager
    // names nobody.
    const QString oldPager = oldPagerNo.trimmed();
    const QString oldCalling = oldCallingNo.trimmed();
    const bool newPager = !e.pagerNo.trimmed().isEmpty() &&
                          e.pagerNo.trimmed().compare(oldPager, Qt::CaseInsensitive) != 0;
    if (!oldPager.isEmpty()) {
        // A group that holds the new pager already keeps that member alone: the old pager's
        // member there goes rather than becoming a second one.
        if (newPager)
            s << QStringLiteral("Delete From tbPagingGroupDetail Where ") +
                     RoutingKeyIs(QStringLiteral("sPagerNo"), oldPager) + QStringLiteral(" and ") +
                     GroupsHolding(e.pagerNo, oldPager, QStringLiteral("tbPagingGroupDetail"));
        // The member kept of the new pager carries the entry's own calling number too: the entry
        // is the one the directory holds of the pager.
        QString members = QStringLiteral("Update tbPagingGroupDetail Set sCallingNo = ") + SqlText(e.callingNo) +
                          QStringLiteral(",sPagerNo=") + SqlNText(e.pagerNo) + QStringLiteral(" Where ") +
                          RoutingKeyIs(QStringLiteral("sPagerNo"), oldPager);
        if (newPager)
            members += QStringLiteral(" or ") + RoutingKeyIs(QStringLiteral("sPagerNo"), e.pagerNo);
        s << members;
        // Every row naming the old pager takes the pager as the directory now stores it (also when
        // the two compare alike: a row stored with a blank after it is then found by an exact join).
        for (const PagerFollower& f : kPagerFollowers) {
            QString sql = QStringLiteral("Update %1 Set %2 = ").arg(QLatin1String(f.table), QLatin1String(f.pagerColumn)) +
                          SqlText(e.pagerNo);
            if (f.callingColumn)
                sql += QStringLiteral(", %1 = ").arg(QLatin1String(f.callingColumn)) + SqlText(e.callingNo);
            sql += QStringLiteral(" Where ");
            // Each roster day is searched by the day first: the days from today, then the staff.
            if (f.fromToday)
                sql += QStringLiteral("workDate in (select distinct workDate from tbDutyRoster where workDate >= ") +
                       SqlText(Housekeeping::RosterDateD0(today)) + QStringLiteral(") and ");
            if (f.only)
                sql += QLatin1String(f.only) + QStringLiteral(" and ");
            s << sql + RoutingKeyIs(QLatin1String(f.pagerColumn), oldPager);
        }
    }
    // A row naming the runner by its calling number alone follows it only while no other entry
    // of the directory holds that number (the entry's own row holds the new one by now): a number
    // two entries share names neither alone.
    if (CallingNumberFollowed(e, oldCallingNo))
        for (const CallingFollower& f : kCallingFollowers)
            s << QStringLiteral("Update %1 Set %2 = ").arg(QLatin1String(f.table), QLatin1String(f.callingColumn)) +
                     SqlText(e.callingNo) + QStringLiteral(" Where ") +
                     RoutingKeyIs(QLatin1String(f.callingColumn), oldCalling) +
                     QStringLiteral(" and not exists (select 1 from tbPagingGroup where ") +
                     RoutingKeyIs(QStringLiteral("sCallingNo"), oldCalling) + QLatin1Char(')');
    return s;
}

QString DirectoryEntriesOfCallingSql(const QString& callingNo)
{
    return QStringLiteral("select sPagerNo, sPagingName from tbPagingGroup where ") +
           RoutingKeyIs(QStringLiteral("sCallingNo"), callingNo.trimmed()) + QStringLiteral(" order by sPagerNo");
}

QList<CallingRowsSql> CallingNumberRowsSql(const DirectoryEntry& e, const QString& oldCallingNo)
{
    QList<CallingRowsSql> reads;
    if (!CallingNumberFollowed(e, oldCallingNo))
        return reads;
    for (const CallingFollower& f : kCallingFollowers)
        reads << CallingRowsSql{QLatin1String(f.table),
                                QStringLiteral("select %1 from %2 where ").arg(QLatin1String(f.shownColumn), QLatin1String(f.table)) +
                                    RoutingKeyIs(QLatin1String(f.callingColumn), oldCallingNo.trimmed()) +
                                    QStringLiteral(" order by 1")};
    return reads;
}

const QList<KeptColumn>& DirectoryColumnsKept()
{
    // What these rows name is what happened: who was paged, who settled a job, who worked a
    // room or posted an item. They keep the pager or number of that moment.
    static const QList<KeptColumn> kept = {
        {"tbJobMaster", "sAssignToUser", "a job's record of the runner it paged"},
        {"tbJobMaster", "sMobileNo", "a job's record of the number it paged"},
        {"tbJobMaster", "sSettledBy", "a job's record of who settled it"},
        {"tbJobMasterScheduleLog", "sAssignToUser", "the log of scheduled jobs as they were made"},
        {"tbJobReminder", "sPagingName", "the reminders sent"},
        {"tbGroupPaging", "sPagingGroupNo", "the ad-hoc pages sent"},
        {"tbDutyRosterReport", "maid", "the record of rooms worked"},
        {"tbDutyRosterReport", "supervisor", "the record of rooms worked"},
        {"tbLinen", "maid", "the linen posted"},
        {"tbMaterial", "postby", "the material posted"},
        {"tbLostAndFound", "maid_id", "the lost items posted"},
        {"tbLostAndFound", "lastupdate_maid_id", "the lost items' last change"},
    };
    return kept;
}

QStringList DirectoryDelete(const QStringList& ids)
{
    return Module_Common::BatchedDeleteStatements(QStringLiteral("delete from tbPagingGroup where "),
                                                  QStringLiteral("ID"), ids);
}

Notice AddNotice(const DirectoryEntry& added) { return {QStringLiteral("add"), added.callingNo, QString()}; }

Notice UpdateNotice(const DirectoryEntry& updated, const QString& oldCallingNo)
{
    return {QStringLiteral("update"), updated.callingNo, oldCallingNo};
}

QList<Notice> DeleteNotices(const QStringList& deletedPagerNos)
{
    QList<Notice> notices;
    for (const QString& pager : deletedPagerNos)
        notices << Notice{QStringLiteral("delete"), pager, QString()};
    return notices;
}

// ---- paging groups -------------------------------------------------------------------------

QString GroupNamesSql()
{
    return QStringLiteral("select distinct sGroupName from tbPagingGroupDetail order by sGroupName");
}

namespace {
const QString kMembersSelect = QStringLiteral(
    "SELECT tbPagingGroupDetail.ID,tbPagingGroupDetail.sGroupName, tbPagingGroupDetail.sCallingNo, "
    "tbPagingGroupDetail.sPagerNo, tbPagingGroup.sPagingName");
// A member is the directory's entry of its pager, as the key compares it.
const QString kMembersFrom =
    QStringLiteral(" FROM tbPagingGroupDetail tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup tbPagingGroup ON ") +
    Module_Common::KeyJoinSql(QStringLiteral("tbPagingGroupDetail.sPagerNo"), QStringLiteral("tbPagingGroup.sPagerNo"));
} // namespace

QString GroupMemberRowSql(const QString& id)
{
    // The member's own row, the fields the list shows before the entry's name: the directory's
    // entries sharing its pager are rows of their own and no part of the member.
    return Module_Common::RowByKeySql(
        QStringLiteral("SELECT ID,sGroupName,sCallingNo,sPagerNo FROM tbPagingGroupDetail"), QStringLiteral("ID"), id);
}

QString GroupMembersSql(const QString& groupName)
{
    const QString& select = kMembersSelect;
    const QString& from = kMembersFrom;
    if (groupName.isEmpty())
        return select + from +
               QStringLiteral(" ORDER BY tbPagingGroupDetail.sGroupName,tbPagingGroup.sPagingName");
    return select + from + QStringLiteral(" WHERE ") + RoutingKeyIs(QStringLiteral("tbPagingGroupDetail.sGroupName"), groupName) +
           QStringLiteral(" ORDER BY tbPagingGroup.sPagingName");
}

QString PagerPickerSql(const QString& search)
{
    const QString select = QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup");
    if (search.isEmpty())
        return select + QStringLiteral(" order by sPagingName");
    const QString like = ContainsPattern(search, false);
    return select + QStringLiteral(" where (sCallingNo like ") + like +
           QStringLiteral(" OR sPagingName Like ") + like + QStringLiteral(") order by sPagingName");
}

QString ContainsPattern(const QString& text, bool unicode)
{
    const QChar escape = QLatin1Char('!');
    QString pattern;
    pattern.reserve(text.size() + 2);
    bool escaped = false;
    for (const QChar c : text) {
        if (c == escape || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            pattern += escape;
            escaped = true;
        }
        pattern += c;
    }
    pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    const QString literal = unicode ? SqlNText(pattern) : SqlText(pattern);
    return escaped ? literal + QStringLiteral(" ESCAPE '!'") : literal;
}

bool ValidGroupName(const QString& typedName) { return typedName.startsWith(QLatin1Char('_')); }

QString GroupMemberInsert(const QString& groupName, const QString& callingNo, const QString& pagerNo)
{
    return QStringLiteral("Insert into tbPagingGroupDetail (sGroupName,sCallingNo,sPagerNo) VALUES (") +
           SqlNText(groupName) + QLatin1Char(',') + SqlText(callingNo) + QLatin1Char(',') +
           SqlNText(pagerNo) + QLatin1Char(')');
}

QString GroupMemberUpdate(const QString& id, const QString& callingNo, const QString& pagerNo)
{
    return QStringLiteral("Update tbPagingGroupDetail Set sCallingNo = ") + SqlText(callingNo) +
           QStringLiteral(",sPagerNo=") + SqlNText(pagerNo) + QStringLiteral("  where ID = ") + SqlNumber(id);
}

QStringList GroupMemberDelete(const QStringList& ids)
{
    return Module_Common::BatchedDeleteStatements(QStringLiteral("Delete From tbPagingGroupDetail Where "),
                                                  QStringLiteral("ID"), ids);
}

// ---- pager diverts ---------------------------------------------------------------------------

QString DivertListSql() { return QStringLiteral("select * from tbPagingGroupDivert ORDER BY sPagerNo"); }
QString PagersByPagerNoSql()
{
    return QStringLiteral("select sPagerNo,sCallingNo from tbPagingGroup order by sPagerNo");
}
QString PagersByCallingNoSql()
{
    return QStringLiteral("select sPagerNo,sCallingNo from tbPagingGroup order by sCallingNo");
}

QString PartnerSql(bool byPagerNo, const QString& entry)
{
    return byPagerNo ? QStringLiteral("select sCallingNo from tbPagingGroup where ") +
                           RoutingKeyIs(QStringLiteral("sPagerNo"), entry)
                     : QStringLiteral("select sPagerNo from tbPagingGroup where ") +
                           RoutingKeyIs(QStringLiteral("sCallingNo"), entry);
}

QString DivertDuplicateSql(const QString& pagerNo)
{
    return QStringLiteral("select * from tbPagingGroupDivert where ") + RoutingKeyIs(QStringLiteral("sPagerNo"), pagerNo);
}

QString DirectoryRowSql(const QString& id)
{
    return QStringLiteral("select sPagerNo,sCallingNo,sPagingName,sProperty,sDepartment from tbPagingGroup "
                          "where ID = ") +
           SqlNumber(id.trimmed());
}

QString DivertOtherOfPagerSql(const QString& pagerNo, const QString& id)
{
    return Module_Common::KeyRowsSql(QStringLiteral("tbPagingGroupDivert"), {{QStringLiteral("sPagerNo"), pagerNo}},
                                     QStringLiteral("ID"), id);
}

QString DivertRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(QStringLiteral("select * from tbPagingGroupDivert"), QStringLiteral("ID"), id);
}

QString DivertInsert(const Divert& d, const QString& modified)
{
    return QStringLiteral(
               "insert into tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, "
               "dtDateModified) VALUES (") +
           SqlText(d.pagerNo) + QLatin1Char(',') + SqlText(d.callingNo) + QLatin1Char(',') +
           SqlText(d.divertPagerNo) + QLatin1Char(',') + SqlText(d.divertCallingNo) + QLatin1Char(',') +
           SqlText(modified) + QLatin1Char(')');
}

QString DivertUpdate(const Divert& d, const QString& modified, const QString& id)
{
    return QStringLiteral("update tbPagingGroupDivert set sPagerNo = ") + SqlText(d.pagerNo) +
           QStringLiteral(",sCallingNo = ") + SqlText(d.callingNo) + QStringLiteral(",sDivertPagerNo = ") +
           SqlText(d.divertPagerNo) + QStringLiteral(",sDivertCallingNo = ") + SqlText(d.divertCallingNo) +
           QStringLiteral(",dtDateModified = ") + SqlText(modified) + QStringLiteral(" where ID = ") +
           SqlNumber(id);
}

QString DivertDelete(const QString& id)
{
    return QStringLiteral("delete from tbPagingGroupDivert where ID =") + SqlNumber(id);
}

// ---- ad-hoc speed dials ----------------------------------------------------------------------

QString SpeedDialListSql(const QString& property)
{
    QString sql = QStringLiteral("select * from tbEmergency");
    if (!property.isEmpty())
        sql += QStringLiteral(" where ") + RoutingKeyIs(QStringLiteral("sProperty"), property);
    return sql + QStringLiteral(" order by sProperty,code");
}

QString SpeedDialPropertiesSql()
{
    return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock");
}

QString SpeedDialInsert(const SpeedDial& s)
{
    return QStringLiteral("Insert into tbEmergency (code,sMessage,sProperty,sPageGroup) VALUES (") +
           SqlText(s.code) + QLatin1Char(',') + SqlNText(s.message) + QLatin1Char(',') + SqlText(s.property) +
           QLatin1Char(',') + SqlText(s.group) + QLatin1Char(')');
}

QStringList SpeedDialUpdate(const SpeedDial& s, const QString& id)
{
    return {QStringLiteral("Update tbEmergency Set code = ") + SqlText(s.code) +
                QStringLiteral(", sMessage = ") + SqlNText(s.message) + QStringLiteral(",sProperty = ") +
                SqlNText(s.property) + QStringLiteral(",sPageGroup = ") + SqlNText(s.group) +
                QStringLiteral(" Where id = ") + SqlNumber(id),
            QStringLiteral("Update tbEmergency Set sMessage = ") + SqlNText(s.message) + QStringLiteral(" Where ") +
                RoutingKeyIs(QStringLiteral("code"), s.code)};
}

QString SpeedDialRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(QStringLiteral("select * from tbEmergency"), QStringLiteral("id"), id);
}

QStringList SpeedDialDelete(const QStringList& ids)
{
    return Module_Common::BatchedDeleteStatements(QStringLiteral("delete from tbEmergency where "),
                                                  QStringLiteral("id"), ids);
}

// ---- job-code catalogue ----------------------------------------------------------------------

namespace {
// The rows of a job code.
QString JobCodeWhere(const QString& code) { return QStringLiteral(" where ") + RoutingKeyIs(QStringLiteral("sJobCode"), code); }
} // namespace

QString JobListSql() { return QStringLiteral("select * from tbJobInput ORDER BY sJobGroup,sJobCode"); }

QString JobByCodeSql(const QString& code) { return QStringLiteral("select * from tbJobInput") + JobCodeWhere(code); }

QString ExpiryLevelsOfCodeSql(const QString& code)
{
    return QStringLiteral("select nExpireLevel,nExpireTimer from tbJobExpireByJob") + JobCodeWhere(code) +
           QStringLiteral(" order by nExpireLevel,nExpireTimer");
}

bool ParseExpiryBoxes(const QStringList& boxes, QList<std::optional<int>>& minutes, int* badLevel)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
    minutes.clear();
    if (badLevel)
        *badLevel = 0;
    for (int level = 1; level <= 6; ++level) {
        const QString text = boxes.value(level - 1).trimmed();
        if (text.isEmpty()) {
            minutes << std::nullopt;
            continue;
        }
        if (!wholeNumber.match(text).hasMatch()) {
            if (badLevel)
                *badLevel = level;
            minutes.clear();
            return false;
        }
        minutes << text.toInt();
    }
    return true;
}

QString JobInsert(const QString& code, const QString& group, const QString& description)
{
    return QStringLiteral("insert into tbJobInput (id,sJobGroup,JobDetail,sJobCode) VALUES (") +
           QString::number(Module_Common::ToLong(code)) + QLatin1Char(',') + SqlText(group) +
           QLatin1Char(',') + SqlNText(description) + QLatin1Char(',') + SqlText(code) + QLatin1Char(')');
}

bool SameJobRow(const QStringList& a, const QStringList& b)
{
    if (a.value(0).trimmed() != b.value(0).trimmed())
        return false;
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (int k = 1; k <= 3; ++k)
        if (!Module_Common::SameKey(a.value(k), b.value(k), meaning))
            return false;
    return true;
}

namespace {
// The rows SameJobRow finds alike to the row: its ID, and its group, description and code as the
// database compares texts (trimmed, without letter case; Null as "").
QString JobRowWhere(const QStringList& row)
{
    const QString id = row.value(0).trimmed();
    const auto textIs = [](const char* column, const QString& value) {
        return QStringLiteral(" and upper(ltrim(rtrim(coalesce(") + QLatin1String(column) +
               QStringLiteral(", '')))) = upper(") + SqlNText(value.trimmed()) + QLatin1Char(')');
    };
    return QStringLiteral(" where ") +
           (id.isEmpty() ? QStringLiteral("ID is null") : QStringLiteral("ID = ") + SqlNumber(id)) +
           textIs("sJobGroup", row.value(1)) + textIs("JobDetail", row.value(2)) + textIs("sJobCode", row.value(3));
}
} // namespace

QStringList JobRowReplace(const QList<QStringList>& alike, int chosen,
                          const std::optional<QPair<QString, QString>>& update, QList<int>* rowsChanged)
{
    const auto insert = [](const QStringList& fields) {
        const QString id = fields.value(0).trimmed();
        return QStringLiteral("insert into tbJobInput (id,sJobGroup,JobDetail,sJobCode) VALUES (") +
               (id.isEmpty() ? QStringLiteral("null") : SqlNumber(id)) + QLatin1Char(',') + SqlText(fields.value(1)) +
               QLatin1Char(',') + SqlNText(fields.value(2)) + QLatin1Char(',') + SqlText(fields.value(3)) +
               QLatin1Char(')');
    };
    const QStringList row = alike.value(chosen);
    QStringList out{QStringLiteral("delete from tbJobInput") + JobRowWhere(row)};
    QList<int> counts{int(alike.size())};
    for (int k = 0; k < alike.size(); ++k) {
        if (k == chosen)
            continue;
        out << insert(alike.at(k));
        counts << 1;
    }
    if (update) {
        out << insert({row.value(0), update->first, update->second, row.value(3)});
        counts << 1;
    }
    if (rowsChanged)
        *rowsChanged = counts;
    return out;
}

QString JobUpdate(const QString& code, const QString& group, const QString& description)
{
    return QStringLiteral("update tbJobInput set sJobGroup = ") + SqlText(group) +
           QStringLiteral(", JobDetail = ") + SqlNText(description) + JobCodeWhere(code);
}

QString JobDelete(const QString& code) { return QStringLiteral("delete from tbJobInput") + JobCodeWhere(code); }

QString ExpiryDelete(const QString& code) { return QStringLiteral("Delete from tbJobExpirebyJob") + JobCodeWhere(code); }

QStringList ExpiryRewrite(const QString& code, const QList<std::optional<int>>& minutes)
{
    QStringList s{ExpiryDelete(code)};
    for (int level = 1; level <= minutes.size() && level <= 6; ++level) {
        const std::optional<int>& m = minutes.at(level - 1);
        if (!m)
            continue;
        s << QStringLiteral("Insert into tbJobExpirebyJob (sJobCode,nExpireLevel,nExpireTimer) VALUES (") +
                 SqlText(code.trimmed()) + QLatin1Char(',') + QString::number(level) + QLatin1Char(',') +
                 QString::number(*m) + QLatin1Char(')');
    }
    return s;
}

} // namespace RoutingStatements
