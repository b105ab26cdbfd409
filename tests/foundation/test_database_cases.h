/*
 * Supplies a small hotel job database, a table of SQL statements with the rows they must give, and
 * the code that runs and compares them. Schema() turns the script into one engine's column types,
 * and a test fixture has to load it and point the shared connection at it before any case runs.
 * Cases() then feeds a parameterised test, which hands each entry to ExpectRows(). That sends the
 * statements through ExecQuery and ExecRS, and Render() flattens the result into one string to
 * compare with the expected one. Many cases change data, so each needs a newly filled database.
 */
#pragma once
// Statements of the client, as its windows and commands write them, with a small fixture
// database: each runs on both database roads and must give the same rows.
#include "foundation/database.h"
#include "foundation/recordset.h"
#include "foundation/sqldialect.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace DbCases {

// The fixture: {T} text that compares without case, {D} date and time, {I} integer.
inline const char* const kSchema = R"SQL(
CREATE TABLE tbJobDetail (sJobType {T}, Description {T});
INSERT INTO tbJobDetail VALUES ('001','Housekeeping'), ('002','Engineering');
CREATE TABLE tbJobInput (ID {I}, sJobGroup {T}, JobDetail {T}, sJobCode {T});
INSERT INTO tbJobInput VALUES (1001,'001','Towel','1001'), (1002,'001','Bath Towel','1002'), (2001,'002','Aircon','2001');
CREATE TABLE tbJobMaster (JobIdx {I}, nJobID {I}, dtAddedDate {D}, sAddedBy {T}, nStatus {I}, sRoomNo {T},
  sExtNo {T}, sGuestCode {T}, sJobType {T}, sGuestName {T}, nAssignType {I}, sAssignToDept {T}, sAssignToUser {T},
  sRemarks {T}, dtSettledDate {D}, nIsNew {I}, sNotifyUsers {T}, sAddedUserDept {T}, sJobCode {T}, nCount {I},
  sCourtesy {I}, Duration {I}, dtNextExpire {D}, sMobileNo {T}, nPicture {I});
INSERT INTO tbJobMaster VALUES
  (1, 5, '2018-03-05 14:30:00', 'U1', 1, '101', '2101', 'G1', '001', 'Smith', 0, 'HK', 'R1', 'Towels', NULL, 1, '^u2^', 'FO', '1001', 1, 0, 10, '2018-03-05 14:40:00', '', 0),
  (2, 6, '2018-03-06 09:00:00', 'U2', 0, 'L1', '', 'CommonArea', '002', 'Lobby', 0, 'ENG', 'R2', 'Aircon', '2018-03-06 09:30:00', 0, '', 'FO', '2001', 1, 0, 15, NULL, '', 0),
  (3, 7, '2018-03-08 10:00:00', 'U1', 1, '101', '2101', 'G1', '001', 'Smith', 0, 'HK', 'R1', 'Bath', NULL, 1, '', 'FO', '1002', 1, 0, 10, NULL, '', 0);
CREATE TABLE tbJobReminder (JobReminderIdx {I}, nJobID {I}, sAddedBy {T}, dtAddedDate {D}, nStatus {I}, sRemarks {T}, nIsNew {I}, sPagingName {T});
INSERT INTO tbJobReminder VALUES (1, 5, 'SYS', '2018-03-05 14:40:00', 1, 'Reminder 1', 1, 'P100');
CREATE TABLE tbPagingGroup (sPagerNo {T}, sCallingNo {T}, sPagingName {T}, sProperty {T}, sDepartment {T});
INSERT INTO tbPagingGroup VALUES ('P100','100','Ann','1','HK'), ('P200','200','Bob','1','ENG'), ('HKGrp','300','[Group] HK','1','HK');
CREATE TABLE tbPagingGroupDetail (ID {I}, sGroupName {T}, sCallingNo {T}, sPagerNo {T});
INSERT INTO tbPagingGroupDetail VALUES (1,'_HK','100','P100'), (2,'_HK','200','P200'), (3,'Ann','100','P100');
CREATE TABLE tbGreetation (nID {I}, Description {T});
INSERT INTO tbGreetation VALUES (1,'Mr'), (2,'Mrs');
CREATE TABLE tbCountry (CountryCode {T}, Description {T});
INSERT INTO tbCountry VALUES ('SG','Singapore'), ('MY', NULL);
CREATE TABLE tbDMLog (ID {I}, Property {T}, sStatus {T});
INSERT INTO tbDMLog VALUES (3,'1','Opened'), (9,'1','Completed'), (4,'1','Opened');
CREATE TABLE tbDutyRoster (roomNumber {T}, status {T}, maid {T}, workDate {D});
INSERT INTO tbDutyRoster VALUES ('101','2','RA1','2024-01-05 00:00:00'), ('102','2','RA1','2024-01-06 00:00:00'), ('103','2','RA2','2024-01-05 00:00:00');
CREATE TABLE CounterJob (CounterNo {I});
INSERT INTO CounterJob VALUES (41);
CREATE TABLE Room (RoomNo {T}, GuestName {T}, GroupID {T}, BlockNo {T});
INSERT INTO Room VALUES ('101','Smith','G','1'), ('102','Lee','G','1'), ('103','Tan','G','2'), ('L1','Lobby','CommonArea','1');
CREATE TABLE tbCourtesy (nJobID {I}, cDate {D}, cTime {T}, Status {I});
CREATE TABLE tbSecurityUser (sUserId {T}, sUserPassword {T}, UserGroupId {I}, sName {T}, sDept {T});
INSERT INTO tbSecurityUser VALUES ('U1','pw',1,'User One','FO');
CREATE TABLE tbSecurityUserGroupFunction (UserGroupId {I}, FunctionID {I});
INSERT INTO tbSecurityUserGroupFunction VALUES (1,14), (1,13), (2,20);
CREATE TABLE tbCallPath (sPath {T}, nLevel {I}, sPagerNo {T}, dtStartTime {T}, dtEndTime {T});
INSERT INTO tbCallPath VALUES ('A',0,'P100','000000','120000'), ('A',0,'P200','120001','235959'), ('A',1,'P100','000000','235959');
CREATE TABLE tbRoomEscalationDetail (sRoom {T}, sJobType {T}, sPath {T});
INSERT INTO tbRoomEscalationDetail VALUES ('101','001','A');
CREATE TABLE GNS_MessageTx (msg_receiver {T}, msg_text {T});
)SQL";

// Fills the placeholders in the script; with the SQLite types, "sJobType {T}" becomes "sJobType
// varchar(50) COLLATE NOCASE". The replacements run one after another over the whole text, data
// included, so neither a sample value nor an inserted type may contain a placeholder. A new engine
// needs only its three type names here, provided it accepts the date literals and the inserts of
// several rows.
inline QString Schema(const QString& text, const QString& date, const QString& integer)
{
    return QString::fromUtf8(kSchema)
        .replace(QStringLiteral("{T}"), text)
        .replace(QStringLiteral("{D}"), date)
        .replace(QStringLiteral("{I}"), integer);
}

// One statement and its expected result, held as plain literals. Entries are filled by position,
// so a new field belongs at the end with a default value, as jetOnly has.
struct Case {
    // Used as the test name too, so it must be unique and made of letters and digits.
    const char* name;
    const char* statement; // a query, or a statement followed by the check query
    // Its first character decides the path in ExpectRows: with a check query, statement goes
    // through ExecQuery; without one, it goes through ExecRS and has to return rows itself.
    const char* check;     // "" when the statement is the query
    // Split at the commas without trimming, so no blanks may stand around a name. A name may carry
    // a table alias, as a.sGuestName does, and one made of digits is taken as a column position.
    const char* fields;    // comma-separated names to show, "" for every field
    // Order counts, so a statement giving several rows needs an "order by". The separators are not
    // escaped in the values.
    const char* rows;      // rows joined by ";", fields by "|"; Null as <null>
    // Only a mark for the suites to read: ExpectRows does not look at it, and the SQLite suite
    // runs such cases as well.
    bool jetOnly = false;  // Jet's own functions, not on the server road
};

// GoogleTest finds this by its name and the namespace of Case, and prints the case name in
// messages instead of the raw bytes of the struct.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The family A job list of the main window for the user "u2" of department "XX".
#define OLV_JOBLIST(S, E)                                                                                    \
    "SELECT "                                                                                                \
    "a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,a.sExtNo,a.sGuestName,a.sRemarks,"       \
    "a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,a.sCourtesy,b.Description,"             \
    "a.dtSettledDate,a.Duration,a.dtNextExpire,a.sMobileNo,a.nPicture,a.sAddedBy"                            \
    " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between " S      \
    " and " E " and (a.sAssignToUser = 'u2' or a.sAssignToDept = 'XX' or a.sAddedBy = 'u2' or "              \
    "a.sAddedUserDept = 'XX' or a.sNotifyUsers like '%^u2^%' ) and (a.sJobType = '001' OR a.sJobType = "     \
    "'002')"                                                                                                 \
    " order by nJobID desc"

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid. The two job list cases share one statement and differ in how the dates are written. Their
// window of 5 to 7 March leaves out job 7, added on the 8th. For user u2, job 5 matches through
// '^u2^' in sNotifyUsers and job 6 because it was added by 'U2', compared without case; descending
// order gives 6, then 5.
inline const std::vector<Case>& Cases()
{
    // Some expected rows are worked out like this. LenSubstring: 'HKGrp' has length 5, so three
    // characters from position 3 give 'Grp' and the row is dropped. CallPathWindow: '143000' lies
    // between '120001' and '235959', so only P200 remains at level 0; the times compare correctly
    // as text because they all have six digits. StrConcatenation: str() pads the number on the
    // left to ten characters, hence nine blanks before the 1. ConcatenationWithNull: a Null
    // description makes the whole result Null.
    static const std::vector<Case> cases = {
        {"JobListServerDates", OLV_JOBLIST("'2018-03-05 00:00:00.000'", "'2018-03-07 23:59:59.000'"), "",
         "nJobID,dtAddedDate,Description,a.sGuestName",
         "6|2018-03-06 09:00:00|Engineering|Lobby;5|2018-03-05 14:30:00|Housekeeping|Smith"},
        {"JobListJetDates", OLV_JOBLIST("#05/Mar/2018 00:00:00#", "#07/Mar/2018 23:59:59#"), "", "nJobID",
         "6;5"},
        {"JetLikeWildcards",
         "select nJobID from tbJobMaster where dtAddedDate between #05/Mar/2018 00:00:00# and "
         "#08/Mar/2018 23:59:59# and (sNotifyUsers like '*^u2^*' ) order by nJobID",
         "", "", "5"},
        {"ThreePartNames",
         "SELECT tbJobReminder.JobReminderIdx, tbJobReminder.sAddedBy,tbJobReminder.dtAddedDate,"
         "tbJobReminder.nStatus,tbJobReminder.sRemarks,tbJobReminder.sPagingName,tbPagingGroup.sCallingNo"
         " FROM   (VuviVedari.dbo.tbJobReminder tbJobReminder INNER JOIN VuviVedari.dbo.tbJobMaster "
         "tbJobMaster"
         " ON tbJobReminder.nJobID=tbJobMaster.nJobID) INNER JOIN VuviVedari.dbo.tbPagingGroup tbPagingGroup"
         " ON tbJobReminder.sPagingName=tbPagingGroup.sPagerNo where tbJobReminder.nJobID =5"
         " order by tbJobReminder.dtAddedDate",
         "", "JobReminderIdx,dtAddedDate,sCallingNo", "1|2018-03-05 14:40:00|100"},
        {"LenSubstring",
         "select * from tbPagingGroup where (SUBSTRING(sPagerNo, LEN(sPagerNo) - 2, 3) <> 'Grp') "
         "order by sDepartment,sPagingName",
         "", "sPagerNo", "P200;P100"},
        {"RightWithBlank",
         "Select sPagerNo from tbPagingGroup where sCallingNo='100' and RIGHT (sPagerNo,3) <> 'Grp'", "", "",
         "P100"},
        {"LeftOfCode", "select * from tbJobInput where LEFT(sJobCode,1) = '1' order by sJobCode", "", "",
         "1001|001|Towel|1001;1002|001|Bath Towel|1002"},
        {"LeftDistinctGroups",
         "select distinct sGroupName from tbPagingGroupDetail where left(sGroupName,1)='_' order by "
         "sGroupName",
         "", "", "_HK"},
        {"StrConcatenation", "Select str(nID) + ' - ' + Description from tbGreetation order by nID", "", "",
         "         1 - Mr;         2 - Mrs"},
        {"ConcatenationWithNull",
         "Select CountryCode + ' - ' + Description from tbCountry order by CountryCode", "", "",
         "<null>;SG - Singapore"},
        {"Top1", "select TOP 1 ID from tbDMLog order by ID desc", "", "", "9"},
        {"UnicodeLike", "select * from tbJobInput where JobDetail Like N'%tow%' ORDER BY sJobCode", "",
         "sJobCode", "1001;1002"},
        {"NotInList",
         "select Roomno,Guestname,BlockNo from Room where GroupId<>'CommonArea' AND Roomno NOT IN "
         "('101','102') "
         "order by Roomno",
         "", "", "103|Tan|2"},
        {"ImplicitJoinRights",
         "Select FunctionID From tbSecurityUserGroupFunction, tbSecurityUser Where "
         "tbSecurityUserGroupFunction.UserGroupId = tbSecurityUser.UserGroupId And sUserId = 'u1' order by "
         "FunctionID",
         "", "", "13;14"},
        {"CallPathWindow",
         "SELECT tbCallPath.sPagerNo,tbPagingGroup.sCallingNo FROM (tbRoomEscalationDetail "
         "tbRoomEscalationDetail "
         "INNER JOIN tbCallPath ON tbRoomEscalationDetail.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup "
         "ON "
         "tbCallPath.sPagerNo=tbPagingGroup.sPagerNo WHERE tbRoomEscalationDetail.sRoom='101' AND "
         "tbRoomEscalationDetail.sJobType='001' AND tbCallPath.nLevel=0 AND ('143000' BETWEEN "
         "tbCallPath.dtStartTime "
         "AND tbCallPath.dtEndTime) order by tbCallPath.dtStartTime",
         "", "", "P200|200"},
        {"DeleteWithoutFrom", "Delete tbDutyRoster where workdate='2024-01-05 00:00:00.000' AND maid='ra1'",
         "select roomNumber from tbDutyRoster order by roomNumber", "", "102;103"},
        {"CourtesyTrue", "update tbJobMaster set sCourtesy = True where nJobID = 5",
         "select nJobID, sCourtesy from tbJobMaster where sCourtesy = 1", "", "5|1"},
        {"UnicodeInsertKeepsText",
         "Insert into tbPagingGroup (sPagerNo,sCallingNo,sPagingName,sProperty,sDepartment) VALUES "
         "(N'P9',N'9',N'O''Neil #1# + True',N'1',N'HK')",
         "select sPagingName from tbPagingGroup where sPagerNo = 'p9'", "", "O'Neil #1# + True"},
        {"JetInsertDate",
         "insert into tbJobReminder (JobReminderIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, "
         "nIsNew, "
         "sPagingName) values (2, 6, 'U1', #06/Mar/2018 02:30:00PM#, 1, 'Call #2', 1, 'P200')",
         "select JobReminderIdx, dtAddedDate, sRemarks from tbJobReminder where dtAddedDate = '2018-03-06 "
         "14:30:00.000'",
         "", "2|2018-03-06 14:30:00|Call #2"},
        {"JetUpdateDateWithBlank",
         "update tbJobMaster set dtSettledDate = #07/Mar/2018 09:15:00 AM#, nStatus = 0 where nJobID = 5",
         "select dtSettledDate, nStatus from tbJobMaster where nJobID = 5", "", "2018-03-07 09:15:00|0"},
        {"CourtesyJetDateAndTime",
         "insert into tbCourtesy (nJobID, cDate, cTime, Status) values (5, #05/03/2018#, #02:30:00PM#, 1)",
         "select cDate, cTime, Status from tbCourtesy", "", "2018-03-05 00:00:00|14:30:00|1"},
        {"CounterArithmetic", "update CounterJob set CounterNo = CounterNo + 1",
         "select CounterNo from CounterJob", "", "42"},
        {"BracketedSchemaNames",
         "INSERT INTO [dbo].[GNS_MessageTx] ([msg_receiver], [msg_text]) VALUES ('+6590001234', N'Room 101 + "
         "towels')",
         "select msg_receiver, msg_text from GNS_MessageTx", "", "+6590001234|Room 101 + towels"},
        {"JetFormatOfDates",
         "select Distinct(Format(dtAddedDate,\"dd/mmm/yyyy\")) as dtAddedDate from tbJobMaster where "
         "dtAddedDate "
         "between #05/Mar/2018 00:00:00# and #08/Mar/2018 23:59:59# order by "
         "Format(dtAddedDate,\"dd/mmm/yyyy\") ",
         "", "", "05/Mar/2018;06/Mar/2018;08/Mar/2018", true},
    };
    // Among the writing cases, DeleteWithoutFrom removes only room 101, as 102 has another date
    // and 103 another maid. On SQLite dates are compared as text, so its '00:00:00.000' must be
    // brought to the stored form without milliseconds or nothing would match.
    // CourtesyJetDateAndTime reads 05/03/2018 as 5 March, day first, and 02:30:00PM as 14:30:00.
    // UnicodeInsertKeepsText and the 'Call #2' of JetInsertDate guard quoted text: '#', '+' and
    // True inside a literal must arrive unchanged although they have a meaning outside it.
    return cases;
}

#undef OLV_JOBLIST

// The rows of a record set as text, from its current row on.
inline QString Render(Module_Common::Recordset& rs, const QString& fields)
{
    // Splitting an empty string would give one empty name, not an empty list, so "every field" is
    // handled separately: the positions 0 to FieldCount() - 1 stand in for the names.
    QStringList names = fields.isEmpty() ? QStringList() : fields.split(QLatin1Char(','));
    if (names.isEmpty())
        for (int i = 0; i < rs.FieldCount(); ++i)
            names.append(QString::number(i));
    QStringList rows;
    // Moves the caller's record set to its end; it has to be moved back before it can be read
    // again.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& name : names) {
            bool numeric = false;
            // toInt() sets numeric only if the whole text is a number: "2" is read by position,
            // "nJobID" by name.
            const int index = name.toInt(&numeric);
            const QVariant v = numeric ? rs.Value(index) : rs.Value(name);
            // The missing field is tested first because isNull() is also true for an invalid
            // value; a misspelt name would otherwise pass for <null>. Dates get a fixed format,
            // since QVariant's own text for them is the ISO form with a "T" between date and time.
            if (!v.isValid() && !numeric && rs.FieldIndex(name) < 0)
                cells.append(QStringLiteral("<no field ") + name + QLatin1Char('>'));
            else if (v.isNull())
                cells.append(QStringLiteral("<null>"));
            else if (v.metaType().id() == QMetaType::QDateTime)
                cells.append(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            else
                cells.append(v.toString());
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char(';'));
}

// Runs a case on the shared connection (its statement first, then its check query) and
// compares the rows; the bridge's text for the target is shown when the query fails.
inline void ExpectRows(const Case& c, SqlDialect::Target target)
{
    Module_Common::Recordset rs;
    QString err;
    QString query = QString::fromUtf8(c.statement);
    // A successful ExecQuery closes the shared connection, so the check query runs on a new one
    // and sees what was really stored, not the state of an open session.
    if (*c.check) {
        ASSERT_TRUE(Module_Common::ExecQuery(query, err)) << err.toStdString();
        query = QString::fromUtf8(c.check);
    }
    // ExecRS gives false for an empty result as well, so each case must expect at least one row;
    // to test a delete, check the rows that remain. The translation is only made for the failure
    // message, as GoogleTest evaluates the streamed text only when the check fails.
    ASSERT_TRUE(Module_Common::ExecRS(query, rs, err)) << err.toStdString() << "\n"
                                                       << SqlDialect::Translate(query, target).toStdString();
    // Comparing one string shows missing rows, wrong order and wrong values together in a single
    // message.
    EXPECT_EQ(Render(rs, QString::fromUtf8(c.fields)), QString::fromUtf8(c.rows));
}

} // namespace DbCases
