#pragma once
// The statements of the routing and catalogue editors, built as plain text so they can be
// checked without a window: the paging directory and its groups (frmEscalation), the pager
// diverts (frmDivert), the ad-hoc speed dials (frmAdhocSpeedDial) and the job-code catalogue
// with its expiry minutes (frmEditJob).
//
// Every text value is quote-doubled into its literal (Module_Common::SqlText / SqlNText);
// every id is written as a number (Module_Common::SqlNumber). A change of several statements
// is returned as a list, which the editor runs as one transaction.
#include "foundation/clock.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace RoutingStatements {

// ---- rights and lookups -------------------------------------------------------------------

// The function number of the right to change the paging directory and the paging groups.
constexpr int EditRightFunction = 13;
// A row when the user's group holds the function.
QString UserFunctionSql(const QString& userId, int function);
// The property names in nBlock order (field 0), and the department names.
QString PropertyNamesSql();
QString DepartmentNamesSql();

// ---- paging directory (tbPagingGroup) -------------------------------------------------------

// What the directory tab's boxes hold, trimmed.
struct DirectoryEntry {
    QString pagerNo;
    QString callingNo;
    QString description;
    QString property;
    QString department;
};
// The directory list: id, pager number, calling number, description, property, department,
// by pager number; with a pager number given, that pager's rows only.
QString DirectoryListSql(const QString& pagerNo = QString());
QString DirectoryInsert(const DirectoryEntry& e);
// The update of the directory row `id` with the entry, carried to the rows that name that entry,
// to run as one change: the rows of its old pager (as the key compares it; a blank pager names
// nobody) in every table naming a runner by pager (group members, call paths, room escalations,
// pager diverts, room attendants and their rooms, staff records, the roster's staff and the
// roster of `today` and after, jobs waiting to be raised) take the new pager and, where they
// carry one, the entry's calling number; a row naming the runner by calling number alone (the
// properties' default runner, the runner list) takes the new number while no other entry holds
// the old one. A new pager is never made a group's member twice: in a group that holds it
// already, the old pager's member is deleted (GroupsHoldingBothSql names them) and the member
// kept takes the entry's calling number.
QStringList DirectoryUpdate(const DirectoryEntry& e, const QString& id, const QString& oldPagerNo,
                            const QString& oldCallingNo, const QDate& today = Clock::Today());
// The rows that name a runner by its calling number alone (by table: "BlockNo", "tbRunner"), each
// read as a person knows the row (the property's name, the runner's name), when an update of the
// entry to `e` carries its old calling number to them (none when it does not). Read after the
// update, while DirectoryEntriesOfCallingSql still finds an entry holding that number, they are the
// rows the update left on it.
struct CallingRowsSql {
    QString table;
    QString sql;
};
QList<CallingRowsSql> CallingNumberRowsSql(const DirectoryEntry& e, const QString& oldCallingNo);
// The directory's entries holding a calling number, as the key compares it: pager and description.
QString DirectoryEntriesOfCallingSql(const QString& callingNo);
// A column naming a runner's pager or calling number that a directory update leaves as it is,
// and why.
struct KeptColumn {
    const char* table;
    const char* column;
    const char* why;
};
const QList<KeptColumn>& DirectoryColumnsKept();
// The groups (sGroupName, in order) where a change of the old pager to the new one would list the
// new pager twice: they hold both, as the key compares them. None when the two are one pager.
QString GroupsHoldingBothSql(const QString& oldPagerNo, const QString& newPagerNo);
// The deletes of directory rows by id, 11 ids a statement.
QStringList DirectoryDelete(const QStringList& ids);

// The web notices of the directory tab: what SMSHttp::sendSMS posts.
struct Notice {
    QString action;
    QString maidId;
    QString oldMaidId; // "" = not sent
    bool operator==(const Notice&) const = default;
};
Notice AddNotice(const DirectoryEntry& added);
Notice UpdateNotice(const DirectoryEntry& updated, const QString& oldCallingNo);
// One "delete" notice per deleted row, carrying its pager number.
QList<Notice> DeleteNotices(const QStringList& deletedPagerNos);

// ---- paging groups (tbPagingGroupDetail) ----------------------------------------------------

QString GroupNamesSql();
// The members of one group ("" = every group) with the description of their calling number.
QString GroupMembersSql(const QString& groupName);
// The pager picker: the directory, or the rows whose calling number or description contains
// the search text as typed.
QString PagerPickerSql(const QString& search);
// The LIKE operand that finds the text as typed anywhere in a value: '%text%' (N'%text%' when
// unicode), and when the text holds a wildcard (%, _, [) or the escape character !, those
// characters escaped with ! and " ESCAPE '!'" after the literal.
QString ContainsPattern(const QString& text, bool unicode);
// A group name must begin with "_" (as typed).
bool ValidGroupName(const QString& typedName);
QString GroupMemberInsert(const QString& groupName, const QString& callingNo, const QString& pagerNo);
QString GroupMemberUpdate(const QString& id, const QString& callingNo, const QString& pagerNo);
QStringList GroupMemberDelete(const QStringList& ids);
// One member's own row by its ID: the columns of GroupMembersSql up to the pager (to check that it
// is still as listed; the name is its pager's directory entry, not the member).
QString GroupMemberRowSql(const QString& id);

// ---- pager diverts (tbPagingGroupDivert) ----------------------------------------------------

// A directory row's values as the list shows them (pager, calling number, name, property,
// department), to check that the row is still what was listed.
QString DirectoryRowSql(const QString& id);

struct Divert {
    QString pagerNo;
    QString callingNo;
    QString divertPagerNo;
    QString divertCallingNo;
};
QString DivertListSql();
// The directory's pagers by pager number and by calling number (sPagerNo, sCallingNo).
QString PagersByPagerNoSql();
QString PagersByCallingNoSql();
// The partner of a combo entry: byPagerNo true gives the calling number of a pager number,
// false the pager number of a calling number.
QString PartnerSql(bool byPagerNo, const QString& entry);
QString DivertDuplicateSql(const QString& pagerNo);
// Another divert of the pager than the row id (an update must not make a second one): its pager
// as stored (none when the row id holds the pager already: see KeyRowsSql).
QString DivertOtherOfPagerSql(const QString& pagerNo, const QString& id);
// One listed divert by its ID, with the list's columns (to check that it is still as listed).
QString DivertRowSql(const QString& id);
// `modified` as "yyyy-mm-dd hh:mm:ss.000".
QString DivertInsert(const Divert& d, const QString& modified);
QString DivertUpdate(const Divert& d, const QString& modified, const QString& id);
QString DivertDelete(const QString& id);

// ---- ad-hoc speed dials (tbEmergency) -------------------------------------------------------

struct SpeedDial {
    QString code;
    QString message;
    QString property;
    QString group;
};
// The codes of one property ("" = every property, "*" rows included), by property and code.
QString SpeedDialListSql(const QString& property);
QString SpeedDialPropertiesSql();
QString SpeedDialInsert(const SpeedDial& s);
// The row's update and the new message carried to every row of the code.
QStringList SpeedDialUpdate(const SpeedDial& s, const QString& id);
QStringList SpeedDialDelete(const QStringList& ids);
// One speed dial by its id, with the columns of SpeedDialListSql.
QString SpeedDialRowSql(const QString& id);

// ---- job-code catalogue (tbJobInput, tbJobExpireByJob) --------------------------------------
// A job code is the catalogue's key: every statement finds a code's rows as the key compares,
// trimmed and without letter case ("5555 " and "5555", "AB12" and "ab12" are one code).

QString JobListSql();
// The catalogue rows of the code (every column, as the list reads them).
QString JobByCodeSql(const QString& code);
// The code's expiry levels (level, minutes) in level order.
QString ExpiryLevelsOfCodeSql(const QString& code);
// The expiry minutes of levels 1 to 6 as typed: a box holding nothing but blanks has no row;
// any other box must hold a whole number of minutes (0 to 999999999). On a box that does not:
// false, *badLevel = its level (1-6). minutes gets one entry per level.
bool ParseExpiryBoxes(const QStringList& boxes, QList<std::optional<int>>& minutes, int* badLevel = nullptr);
// The catalogue row's insert (id = the code's numeric value, 0 for a code that is not numeric).
QString JobInsert(const QString& code, const QString& group, const QString& description);
// The catalogue row of the code gets the group and the description.
QString JobUpdate(const QString& code, const QString& group, const QString& description);
// A code stored more than once (no key keeps it from it): a row is changed by all its fields
// (ID, group, description, code, as "select *" gives them), and rows whose fields the database
// compares as equal (SameJobRow: the ID, the texts trimmed and without letter case) cannot be told
// apart by a statement. JobRowReplace changes the row `chosen` of `alike` (those rows, each with
// its fields as stored): it removes them all, puts back the others as stored, and, for an Update
// (group and description given), stores the chosen one with them. rowsChanged: the rows each
// statement must change.
bool SameJobRow(const QStringList& a, const QStringList& b);
QStringList JobRowReplace(const QList<QStringList>& alike, int chosen,
                          const std::optional<QPair<QString, QString>>& update, QList<int>* rowsChanged);
QString JobDelete(const QString& code);
// The code's expiry rows replaced by the levels that have minutes (stored under the code trimmed).
QStringList ExpiryRewrite(const QString& code, const QList<std::optional<int>>& minutes);
QString ExpiryDelete(const QString& code);

} // namespace RoutingStatements
