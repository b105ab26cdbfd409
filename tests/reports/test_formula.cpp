// The selection-formula translator and the composers of the two report windows, without a
// database: what SQL and which bound values a formula becomes, and what formula, file and title
// a request gives.
#include "reports/formula.h"
#include "reports/reportrequest.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace Reports;
using SqlDialect::Target;

namespace test_formula {

// The names a formula may use in these tests. A table outside the list, or a formula field without
// an entry, makes the translation fail. The spelling here is the one that reaches the SQL:
// {TBJOBMASTER.sRoomno} becomes tbJobMaster.sRoomno, while the field part keeps the formula's own
// spelling.
FormulaScope JobScope()
{
    FormulaScope s;
    s.tables = {QStringLiteral("tbJobMaster"), QStringLiteral("tbDMLog"), QStringLiteral("Room"),
                QStringLiteral("tbPagingGroup")};
    // The key is written without the @ of the formula. {@status} and {@STATUS} both find it, and
    // its SQL is put in brackets: (CASE ... END) = ?.
    s.formulas.insert(QStringLiteral("status"),
                      QStringLiteral("CASE WHEN tbJobMaster.nStatus = 1 THEN 'Opened' END"));
    return s;
}

// One translation and what it must give. The target decides the SQL and also the form of a bound
// date: text such as 2024-05-01 00:00:00 for SQLite, a QDateTime for PostgreSQL and PassThrough.
struct TranslateCase {
    const char* name;
    const char* formula;
    Target target;
    const char* sql;
    // The bound values in the order of their question marks. Whole numbers are written as qint64,
    // so {tbJobMaster.nJobID}=1234 binds qint64(1234).
    QVariantList values;
};

// Runs each row through TranslateFormula and compares the statement text and the values. Year(...)
// = 2024 shows why the SQL may differ in shape from the formula: it becomes the range from 1
// January 2024 up to but not including 1 January 2025, so the last second of 31 December still
// counts. With >= the year is taken out of the date and compared as a number instead.
TEST(FormulaTranslator, TranslatesEveryConstructIntoBoundValues)
{
    const QDateTime may1(QDate(2024, 5, 1), QTime(0, 0));
    const QDateTime may31(QDate(2024, 5, 31), QTime(23, 59, 59));
    // In a Like pattern * becomes % and ? becomes _, while a typed % or _ gets a backslash in
    // front so that it matches only itself. '*5%_1?*' therefore binds as %5\%\_1_%. On PassThrough
    // a [ is escaped too, because SQL Server would read it as the start of a character set. The
    // backslashes are doubled here only for C++.
    const TranslateCase cases[] = {
        {"empty", "", Target::SQLite, "", {}},
        {"blank", "   ", Target::PostgreSQL, "", {}},
        {"job number", "{tbJobMaster.nJobID}=1234", Target::SQLite, "tbJobMaster.nJobID = ?", {qint64(1234)}},
        {"negative number",
         "{tbJobMaster.nJobID} = -5",
         Target::PostgreSQL,
         "tbJobMaster.nJobID = ?",
         {qint64(-5)}},
        {"range on SQLite",
         "{tbJobMaster.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbJobMaster.dtAddedDate} <= "
         "datetime('2024-05-31 23:59:59')",
         Target::SQLite,
         "datetime(tbJobMaster.dtAddedDate) >= ? AND datetime(tbJobMaster.dtAddedDate) <= ?",
         {QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-31 23:59:59")}},
        {"range on PostgreSQL",
         "{tbJobMaster.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbJobMaster.dtAddedDate} <= "
         "datetime('2024-05-31 23:59:59')",
         Target::PostgreSQL,
         "tbJobMaster.dtAddedDate >= ? AND tbJobMaster.dtAddedDate <= ?",
         {may1, may31}},
        {"strict bounds",
         "{tbDMLog.IncidentDate} > datetime('2024-05-01 00:00:00')",
         Target::PassThrough,
         "tbDMLog.IncidentDate > ?",
         {may1}},
        {"year as a range",
         "Year({tbJobMaster.dtAddedDate}) = 2024",
         Target::PostgreSQL,
         "(tbJobMaster.dtAddedDate >= ? AND tbJobMaster.dtAddedDate < ?)",
         {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0))}},
        {"year compared otherwise",
         "Year({tbJobMaster.dtAddedDate}) >= 2024",
         Target::SQLite,
         "CAST(strftime('%Y', tbJobMaster.dtAddedDate) AS INTEGER) >= ?",
         {qint64(2024)}},
        {"left on SQLite",
         "LEFT({tbJobMaster.sRoomNo},1) ='5'",
         Target::SQLite,
         "substr(tbJobMaster.sRoomNo, 1, 1) = ?",
         {QStringLiteral("5")}},
        {"left on PostgreSQL",
         " left({tbPagingGroup.sPagingName},7) <> '[Group]'",
         Target::PostgreSQL,
         "LEFT(tbPagingGroup.sPagingName, 7) <> ?",
         {QStringLiteral("[Group]")}},
        {"like with wildcards",
         "{tbDMLog.GuestName} Like '*Lee*'",
         Target::SQLite,
         "tbDMLog.GuestName LIKE ? ESCAPE '\\'",
         {QStringLiteral("%Lee%")}},
        {"like keeps % and _ literal",
         "{tbDMLog.Room} Like '*5%_1?*'",
         Target::PostgreSQL,
         "tbDMLog.Room LIKE ? ESCAPE '\\'",
         {QStringLiteral("%5\\%\\_1_%")}},
        {"like keeps [ literal on SQL Server",
         "{tbDMLog.Room} Like '[a]*'",
         Target::PassThrough,
         "tbDMLog.Room LIKE ? ESCAPE '\\'",
         {QStringLiteral("\\[a]%")}},
        {"formula field",
         "{@status} = 'Late'",
         Target::SQLite,
         "(CASE WHEN tbJobMaster.nStatus = 1 THEN 'Opened' END) = ?",
         {QStringLiteral("Late")}},
        {"formula field without case",
         "{@STATUS} = 'Late'",
         Target::SQLite,
         "(CASE WHEN tbJobMaster.nStatus = 1 THEN 'Opened' END) = ?",
         {QStringLiteral("Late")}},
        {"brackets and or",
         " And  ( {tbJobMaster.sJobType} = '001' or {tbJobMaster.sJobType} = '003' )",
         Target::SQLite,
         "",
         {}}, // a clause alone does not start a formula: checked below
        {"precedence kept",
         "{tbJobMaster.nJobID} = 1 OR {tbJobMaster.nJobID} = 2 and {tbJobMaster.nStatus} = 0",
         Target::SQLite,
         "tbJobMaster.nJobID = ? OR tbJobMaster.nJobID = ? AND tbJobMaster.nStatus = ?",
         {qint64(1), qint64(2), qint64(0)}},
        {"not",
         "NOT ({tbJobMaster.nStatus} = 3)",
         Target::SQLite,
         "NOT (tbJobMaster.nStatus = ?)",
         {qint64(3)}},
        {"table and field without case",
         "{TBJOBMASTER.sRoomno} =  '501'",
         Target::SQLite,
         "tbJobMaster.sRoomno = ?",
         {QStringLiteral("501")}},
        {"doubled quote is one quote",
         "{tbJobMaster.sRoomno} =  'O''Neil'",
         Target::SQLite,
         "tbJobMaster.sRoomno = ?",
         {QStringLiteral("O'Neil")}},
        {"typed statement stays a value",
         "{tbJobMaster.sRoomno} = 'x'' OR ''1''=''1'' ; DROP TABLE tbJobMaster --'",
         Target::PostgreSQL,
         "tbJobMaster.sRoomno = ?",
         {QStringLiteral("x' OR '1'='1' ; DROP TABLE tbJobMaster --")}},
        {"date alone",
         "{tbDMLog.IncidentDate} >= datetime('2024-05-01')",
         Target::PostgreSQL,
         "tbDMLog.IncidentDate >= ?",
         {may1}},
    };
    for (const TranslateCase& c : cases) {
        SCOPED_TRACE(c.name);
        SqlCondition out;
        QString err;
        const bool ok = TranslateFormula(QString::fromUtf8(c.formula), JobScope(), c.target, out, err);
        // This formula begins with And, so there is no comparison on its left and it must be
        // refused. The row leaves the loop here, before its empty sql could be compared. The name
        // is wrapped in a QByteArray because == on two plain char pointers would compare
        // addresses.
        if (QByteArray(c.name) == "brackets and or") {
            EXPECT_FALSE(ok);
            continue;
        }
        // ASSERT ends the whole test at the first row that is refused, since out holds nothing
        // worth comparing then.
        ASSERT_TRUE(ok) << err.toStdString();
        EXPECT_EQ(out.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(out.values, c.values);
        // A quote in the SQL means a typed text was written into the statement instead of bound.
        // Three constructs bring quotes of their own and are let through: ESCAPE '\', the 'Opened'
        // inside the CASE of {@status}, and the '%Y' of strftime.
        EXPECT_FALSE(out.sql.contains(QLatin1Char('\'')) && !out.sql.contains(QStringLiteral("ESCAPE")) &&
                     !out.sql.contains(QStringLiteral("CASE")) && !out.sql.contains(QStringLiteral("%Y")))
            << "a literal reached the statement: " << out.sql.toStdString();
    }
}

// Each formula here must give false together with a message. Half a formula is not accepted
// either: after a complete comparison such as {tbJobMaster.nJobID} = 1, a semicolon, a -- or a
// dangling AND fails the whole text.
TEST(FormulaTranslator, RefusesWhatItCannotRead)
{
    // The rows without a remark cover a date with month 13, text left over after a full
    // comparison, a missing operand, an unclosed bracket, Like with a number in place of a text, a
    // call of Substring, and a field reference without its dot.
    const char* const bad[] = {
        "{tbJobMaster.nJobID} = ",           // an empty id
        "{tbDMLog.ID} = ",                   //
        "{tbNoSuch.x} = 1",                  // a table the report does not read
        "{@priority} = 'High'",              // a formula field the report lacks
        "{tbJobMaster.sRoomno} = 'unclosed", // an unclosed text
        "{tbJobMaster.dtAddedDate} >= datetime('2024-13-01 00:00:00')",
        "{tbJobMaster.nJobID} = 1; DELETE FROM tbJobMaster",
        "{tbJobMaster.nJobID} = 1 --",
        "Year({tbJobMaster.dtAddedDate}) = abc", // a typed year that is no number
        "{tbJobMaster.nJobID} = 1 AND",
        "({tbJobMaster.nJobID} = 1",
        "{tbJobMaster.sRoomNo} Like 5",
        "Substring({tbJobMaster.sRoomNo}, 1) = '1'",
        "{tbJobMaster nJobID} = 1",
    };
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        // Made anew for each formula, so a message left by the one before cannot satisfy the check
        // for a non-empty err.
        SqlCondition out;
        QString err;
        EXPECT_FALSE(TranslateFormula(QString::fromUtf8(f), JobScope(), Target::SQLite, out, err));
        EXPECT_FALSE(err.isEmpty());
    }
    // Nesting deep enough to exhaust the stack is refused, not followed.
    for (const QString& deep :
         {QStringLiteral("(").repeated(100000) + QStringLiteral("{tbJobMaster.nJobID} = 1"),
          QStringLiteral("Year(").repeated(100000) + QStringLiteral("{tbJobMaster.dtAddedDate}")}) {
        SqlCondition out;
        QString err;
        EXPECT_FALSE(TranslateFormula(deep, JobScope(), Target::SQLite, out, err));
        // Neither text closes its brackets, so each would fail in the end anyway. The wording of
        // the message proves that the depth limit stopped it and not the missing brackets.
        EXPECT_TRUE(err.contains(QStringLiteral("nest deeper"))) << err.toStdString();
    }
    // A formula nested as deep as a person writes still reads.
    SqlCondition out;
    QString err;
    // Twenty pairs of brackets must pass, so the limit has to lie above 20 and below the 100000
    // tried before.
    EXPECT_TRUE(TranslateFormula(QStringLiteral("(").repeated(20) +
                                     QStringLiteral("{tbJobMaster.nJobID} = 1") +
                                     QStringLiteral(")").repeated(20),
                                 JobScope(), Target::SQLite, out, err))
        << err.toStdString();
}

// Translates a formula with every clause the numbered viewer can add: date range, site, room,
// service groups and statuses. The values must come out in reading order, from the two dates to
// 'Time Out', because the driver matches them to the question marks by position.
TEST(FormulaTranslator, TheWorkedExampleBindsEachValueOnce)
{
    const QString formula = QStringLiteral(
        "{tbJobMaster.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbJobMaster.dtAddedDate} <= "
        "datetime('2024-05-31 23:59:59') AND (LEFT({tbJobMaster.sRoomNo},1) ='5' OR "
        "{tbJobMaster.sNotifyUsers}='East') AND {tbJobMaster.sRoomno} =  '501' And  ( {tbJobMaster.sJobType} "
        "= "
        "'001' or {tbJobMaster.sJobType} = '003' ) And  ( {@status} = 'Late' or {@status} = 'Time Out' )");
    SqlCondition out;
    QString err;
    ASSERT_TRUE(TranslateFormula(formula, JobScope(), Target::SQLite, out, err)) << err.toStdString();
    EXPECT_EQ(out.values,
              (QVariantList{QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-31 23:59:59"),
                            QStringLiteral("5"), QStringLiteral("East"), QStringLiteral("501"),
                            QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("Late"),
                            QStringLiteral("Time Out")}));
    // One mark for each of the nine values. {@status} stands twice in the formula, so its CASE
    // text stands twice in the SQL, but the 1 and the 'Opened' inside it come from the report and
    // are not bound, so they add no marks.
    EXPECT_EQ(out.sql.count(QLatin1Char('?')), 9);
}

// ---- the numbered viewer's composer ---------------------------------------------------------

ReportRequest May(const QString& number)
{
    // The base that the composer tests change. The times are not set, and the expected titles show
    // their defaults: 00:00:00 for the start and 23:59:59 for the end. Room, site and filters are
    // left alone too, which adds no clause for any of them.
    ReportRequest r;
    r.ReportNumber = number;
    r.ReportStartDate = QDate(2024, 5, 1);
    r.ReportEndDate = QDate(2024, 5, 31);
    r.ReportYear = QStringLiteral("2024");
    return r;
}

// The clause that reports 22 and 23 share. IsNull is needed because a comparison with NULL is not
// true in SQL, so without it a settled job that has no paging group would drop out. The 7 is the
// length of '[Group]'.
const QString kSettled =
    QStringLiteral("{tbJobMaster.sSettledBy} <> '' and (IsNull({tbPagingGroup.sPagingName}) OR "
                   "left({tbPagingGroup.sPagingName},7) <> '[Group]')");

// The range for reports that read tbJobMaster by date. Both ends are included, so the end has to
// be the last second of 31 May for that day to count in full.
const QString kRange = QStringLiteral("{tbJobMaster.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND "
                                      "{tbJobMaster.dtAddedDate} <= datetime('2024-05-31 23:59:59')");

// One request and the four things composed from it. The formula is compared character by
// character, so leading blanks, doubled blanks and the case of And are part of what is expected.
struct ComposeCase {
    const char* name;
    // Changes the request that May("1") gives, so a row names only what differs from report 1 over
    // May 2024.
    std::function<void(ReportRequest&)> set;
    // False stands for Jet mode. In these rows it moves reports 1 and 20 to the folder Report,
    // while report 21 and the linen report stay in Report_SQL.
    bool sqlServer;
    QString folder;
    QString file;
    QString formula;
    QString title;
};

TEST(NumberedReportComposer, ComposesFileFormulaAndTitleAsTheViewerDoes)
{
    const QString dateTitle = QStringLiteral("Date : 01/May/2024  00:00:00 To 31/May/2024  23:59:59");
    // The two filters arrive as finished text that begins with And, and are appended unchanged.
    // They can therefore only follow another clause and never open a formula.
    const QString jt =
        QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' or {tbJobMaster.sJobType} = '003' )");
    const QString st = QStringLiteral(" And  ( {@status} = 'Late' or {@status} = 'Time Out' )");
    // Fills in every filter at once, so a row for a report that ignores some of them proves that
    // they are left out. It does not touch ReportNumber, so a row may set the number before or
    // after this call.
    const auto all = [jt, st](ReportRequest& r) {
        r.ReportSite = QStringLiteral("4 - East");
        r.ReportBlockDesc = QStringLiteral("East");
        r.ReportRoomNo = QStringLiteral("501");
        r.ReportJobTypeFilter = jt;
        r.ReportStatusFilter = st;
    };
    // The digit compared is not always the site's number. In these rows sites 1, 2 and 3 keep
    // theirs, while site 4 looks for rooms that begin with 5 and site 5 for rooms that begin with
    // 6. The second half matches the block description against sNotifyUsers.
    const QString site4 =
        QStringLiteral(" AND (LEFT({tbJobMaster.sRoomNo},1) ='5' OR {tbJobMaster.sNotifyUsers}='East')");
    const QString room = QStringLiteral(" AND {tbJobMaster.sRoomno} =  '501'");
    const ComposeCase cases[] = {
        {"1 with everything",
         [all](ReportRequest& r) {
             // Fixes the order of the clauses: date range, site, room, service groups, statuses.
             r.ReportNumber = "1";
             all(r);
         },
         true, "Report_SQL", "JobMaster.rpt", kRange + site4 + room + jt + st, dateTitle},
        {"1 site 4 alone",
         [](ReportRequest& r) {
             r.ReportSite = "4 - East";
             r.ReportBlockDesc = "East";
         },
         true, "Report_SQL", "JobMaster.rpt", kRange + site4, dateTitle},
        {"site 3 keeps its digit",
         [](ReportRequest& r) {
             r.ReportSite = "3 - West";
             r.ReportBlockDesc = "West";
         },
         true, "Report_SQL", "JobMaster.rpt",
         kRange + " AND (LEFT({tbJobMaster.sRoomNo},1) ='3' OR {tbJobMaster.sNotifyUsers}='West')",
         dateTitle},
        {"a quote in BlockDesc stays in the value",
         [](ReportRequest& r) {
             // The quote is doubled when the description goes into the formula, giving 'King''s'.
             // The translator reads the pair back as one quote, so the bound value is King's
             // again.
             r.ReportSite = "2 - King's";
             r.ReportBlockDesc = "King's";
         },
         true, "Report_SQL", "JobMaster.rpt",
         kRange + " AND (LEFT({tbJobMaster.sRoomNo},1) ='2' OR {tbJobMaster.sNotifyUsers}='King''s')",
         dateTitle},
        {"2 takes no status clause",
         [all](ReportRequest& r) {
             // Same request as for report 1, but the {@status} clause must be missing from the
             // result.
             r.ReportNumber = "2";
             all(r);
         },
         true, "Report_SQL", "JobMasterSum.rpt", kRange + site4 + room + jt, dateTitle},
        {"4 year",
         [](ReportRequest& r) {
             r.ReportNumber = "4";
             // The blanks are trimmed for the formula, which compares with 2024, but stay in the
             // title: "Year : " followed by " 2024 " gives two blanks before the year and one
             // after it.
             r.ReportYear = " 2024 ";
         },
         true, "Report_SQL", "JobMasterSumYearly.rpt", "Year({tbJobMaster.dtAddedDate}) = 2024",
         "Year :  2024 "},
        {"6 has the empty file name", [](ReportRequest& r) { r.ReportNumber = "6"; }, true, "Report_SQL",
         ".rpt", "Year({tbJobMaster.dtAddedDate}) = 2024", "Year : 2024"},
        {"9 ignores site, room, groups and statuses",
         [all](ReportRequest& r) {
             // The range moves to tbGroupPaging, and none of the clauses on tbJobMaster may follow
             // it.
             r.ReportNumber = "9";
             all(r);
         },
         true, "Report_SQL", "Adhoc.rpt",
         "{tbGroupPaging.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbGroupPaging.dtAddedDate} <= "
         "datetime('2024-05-31 23:59:59')",
         dateTitle},
        {"11 ranges over the days of cDate, whatever the times",
         [](ReportRequest& r) {
             r.ReportNumber = "11";
             // The start time shows in the title as 08:00:00 but not in the formula. Both bounds
             // there are midnight, of 1 May and of 31 May, because cDate is compared by day.
             r.ReportStartTime = QTime(8, 0);
         },
         true, "Report_SQL", "CourtesyCall.rpt",
         "{tbCourtesy.cDate} >= datetime('2024-05-01 00:00:00') AND {tbCourtesy.cDate} <= "
         "datetime('2024-05-31 00:00:00')",
         "Date : 01/May/2024  08:00:00 To 31/May/2024  23:59:59"},
        {"17 site form L",
         [](ReportRequest& r) {
             r.ReportNumber = "17";
             // This form has the room digit only, with no alternative on sNotifyUsers, and reads
             // it from the schedule log's own table. Site 5 gives '6'.
             r.ReportSite = "5 - Spa";
         },
         true, "Report_SQL", "ScheduledJob.rpt",
         "{tbJobMasterScheduleLog.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND "
         "{tbJobMasterScheduleLog.dtAddedDate} <= datetime('2024-05-31 23:59:59') AND "
         "(LEFT({tbJobMasterScheduleLog.sRoomNo},1) ='6')",
         dateTitle},
        {"18 site form B",
         [](ReportRequest& r) {
             r.ReportNumber = "18";
             // Here the digit is compared with the block number in Room and not with the first
             // digit of a room number.
             r.ReportSite = "1 - Harbour";
         },
         true, "Report_SQL", "PMS.rpt",
         "{tbPmsiSMS.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbPmsiSMS.dtAddedDate} <= "
         "datetime('2024-05-31 23:59:59') AND (LEFT({Room.BlockNo},1) ='1')",
         dateTitle},
        {"19 job id, no site",
         [all](ReportRequest& r) {
             // The job id takes the place of the date range, and site and statuses are dropped as
             // well although they are set. Room and service groups are still added. The blanks
             // around 1234 are removed in both formula and title.
             r.ReportNumber = "19";
             all(r);
             r.ReportJobID = " 1234 ";
         },
         true, "Report_SQL", "JobMasterByJobID.rpt", "{tbJobMaster.nJobID}=1234" + room + jt,
         "Job ID : 1234"},
        {"21 service code, Jet mode uses Report_SQL",
         [jt](ReportRequest& r) {
             r.ReportNumber = "21";
             // The service code comes first and the date range second; the service groups follow.
             r.ReportServiceCode = "1001";
             r.ReportJobTypeFilter = jt;
         },
         false, "Report_SQL", "ServiceRequest.rpt", "{tbJobMaster.sJobCode}='1001' AND " + kRange + jt,
         dateTitle},
        {"22 settled",
         [](ReportRequest& r) {
             r.ReportNumber = "22";
             // A site is set on purpose: report 22 must not add a clause for it.
             r.ReportSite = "1 - Harbour";
         },
         true, "Report_SQL", "SettledBy.rpt", " " + kSettled + " AND " + kRange, dateTitle},
        {"23 settled by nobody named: every settler", [](ReportRequest& r) { r.ReportNumber = "23"; }, true,
         "Report_SQL", "SettledByDetail.rpt", " " + kSettled + " AND " + kRange, dateTitle},
        {"23 settled by one, by id or name",
         [](ReportRequest& r) {
             r.ReportNumber = "23";
             // The trimmed text is tried as the settler's id and as the paging name. The brackets
             // around the two are needed because AND binds tighter than OR: without them a match
             // on the id alone would skip the settled and date conditions.
             r.ReportSettledBy = " 8001 ";
         },
         true, "Report_SQL", "SettledByDetail.rpt",
         " ({tbJobMaster.sSettledBy}='8001' OR {tbPagingGroup.sPagingName}='8001') and " + kSettled +
             " AND " + kRange,
         dateTitle},
        {"18 names the PMS event's room and takes no service groups",
         [jt](ReportRequest& r) {
             r.ReportNumber = "18";
             // The room clause follows the report's main table, so it names tbPmsiSMS.sRoomNo, and
             // the service group filter, which names tbJobMaster, is left out.
             r.ReportRoomNo = "1104";
             r.ReportJobTypeFilter = jt;
         },
         true, "Report_SQL", "PMS.rpt",
         "{tbPmsiSMS.dtAddedDate} >= datetime('2024-05-01 00:00:00') AND {tbPmsiSMS.dtAddedDate} <= "
         "datetime('2024-05-31 23:59:59') AND {tbPmsiSMS.sRoomNo} =  '1104'",
         dateTitle},
        {"1 in Jet mode", [](ReportRequest& r) { r.ReportNumber = "1"; }, false, "Report", "JobMaster.rpt",
         kRange, dateTitle},
        {"20 in Jet mode", [](ReportRequest& r) { r.ReportNumber = "20"; }, false, "Report",
         "JobMasterByStatus.rpt", kRange, dateTitle},
        {"linen on the third site, room and groups ignored",
         [all](ReportRequest& r) {
             all(r);
             r.ReportNumber = "LinenDetailByRoom";
             // The position in the property list is used as the block number, so 3 gives
             // {Room.BlockNo}='3'. Site, room, groups and statuses from the request have no effect
             // here.
             r.LinenPropertyPosition = 3;
         },
         true, "Report_SQL", "LinenDetailByRoom.rpt",
         " {tbLinen.txnDate} >= datetime('2024-05-01 00:00:00') AND {tbLinen.txnDate} <= "
         "datetime('2024-05-31 "
         "23:59:59') AND {Room.BlockNo}='3'",
         dateTitle},
        {"linen on *", [](ReportRequest& r) { r.ReportNumber = "LinenSummaryByRA"; }, false, "Report_SQL",
         "LinenSummaryByRA.rpt",
         " {tbLinen.txnDate} >= datetime('2024-05-01 00:00:00') AND {tbLinen.txnDate} <= "
         "datetime('2024-05-31 23:59:59')",
         dateTitle},
        {"material",
         [all](ReportRequest& r) {
             all(r);
             r.ReportNumber = "MaterialDetailByRA";
         },
         true, "Report_SQL", "MaterialDetailByRA.rpt",
         " {tbMaterial.sLastUpdate} >= datetime('2024-05-01 00:00:00') AND {tbMaterial.sLastUpdate} <= "
         "datetime('2024-05-31 23:59:59')",
         dateTitle},
        {"any other value",
         [](ReportRequest& r) {
             // A value without a rule of its own becomes the file name, Custom.rpt, and is given
             // the range and site clauses of report 1.
             r.ReportNumber = "Custom";
             r.ReportSite = "2 - Garden";
             r.ReportBlockDesc = "Garden";
         },
         true, "Report_SQL", "Custom.rpt",
         kRange + " AND (LEFT({tbJobMaster.sRoomNo},1) ='2' OR {tbJobMaster.sNotifyUsers}='Garden')",
         dateTitle},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh request for each row, so that no setting carries over from the row before.
        ReportRequest r = May(QStringLiteral("1"));
        c.set(r);
        const ComposedReport out = ComposeNumberedReport(r, c.sqlServer);
        // A request can go wrong in two ways that are told apart: refused with its refusal text,
        // and failure, which is set while refused stays false. Neither may appear for these rows.
        ASSERT_FALSE(out.refused) << out.refusal.toStdString();
        EXPECT_TRUE(out.failure.isEmpty());
        EXPECT_EQ(out.folder, c.folder);
        EXPECT_EQ(out.fileName, c.file);
        EXPECT_EQ(out.formula, c.formula);
        EXPECT_EQ(out.title, c.title);
    }
}

// Report 19 writes the job id into the formula without quotes, so only a number may get that far.
TEST(NumberedReportComposer, RefusesAJobIdThatIsNoNumberOrEmpty)
{
    // The last one is all digits but larger than a signed 32-bit number can hold (2147483647), so
    // a test for digits alone would not be enough.
    for (const char* id : {"", "  ", "12a", "1234; drop", "9999999999"}) {
        SCOPED_TRACE(id);
        ReportRequest r = May(QStringLiteral("19"));
        r.ReportJobID = QString::fromLatin1(id);
        const ComposedReport out = ComposeNumberedReport(r, true);
        EXPECT_TRUE(out.refused);
        EXPECT_FALSE(out.refusal.isEmpty());
        // A refused request leaves no formula behind that a caller could run by mistake.
        EXPECT_TRUE(out.formula.isEmpty());
    }
    // Other reports do not read the job id.
    ReportRequest r = May(QStringLiteral("1"));
    r.ReportJobID = QStringLiteral("abc");
    EXPECT_FALSE(ComposeNumberedReport(r, true).refused);
}

// The site's number is read from the front of its text. "4 - East" has one there and "East - 4"
// does not, which is reported as a failure of the load and not as a refusal.
TEST(NumberedReportComposer, ASiteThatIsNoNumberFailsTheLoad)
{
    ReportRequest r = May(QStringLiteral("1"));
    r.ReportSite = QStringLiteral("East - 4");
    const ComposedReport out = ComposeNumberedReport(r, true);
    EXPECT_FALSE(out.refused);
    EXPECT_FALSE(out.failure.isEmpty());
}

// Joins the two halves: what ComposeNumberedReport writes, TranslateFormula must be able to read.
// If the composer forgot to double a quote, the typed text would end early and the rest of it
// would be read as part of the formula.
TEST(NumberedReportComposer, EveryComposedFormulaTranslates)
{
    // Whatever the operator typed, the formula reads and keeps each typed text as one value.
    const QString typed = QStringLiteral("x' OR '1'='1");
    FormulaScope scope = JobScope();
    // The reports outside tbJobMaster name these tables. Without them the translation would fail
    // on an unknown table and say nothing about the quoting.
    scope.tables << QStringLiteral("tbGroupPaging") << QStringLiteral("tbCourtesy")
                 << QStringLiteral("tbJobMasterScheduleLog") << QStringLiteral("tbPmsiSMS")
                 << QStringLiteral("tbLinen") << QStringLiteral("tbMaterial");
    QStringList numbers;
    for (int n = 1; n <= 23; ++n)
        numbers << QString::number(n);
    // The usage reports have names instead of numbers, so their keys are added to 1 to 23.
    numbers << UsageReportKeys();
    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        ReportRequest r = May(number);
        r.ReportRoomNo = typed;
        r.ReportServiceCode = typed;
        r.ReportSettledBy = typed;
        // A plain number, because report 19 would refuse the typed text before composing a
        // formula.
        r.ReportJobID = QStringLiteral("7");
        // The leading 4 is needed so that the site can be read at all; the typed text follows it.
        r.ReportSite = QStringLiteral("4 - ") + typed;
        r.ReportBlockDesc = typed;
        const ComposedReport out = ComposeNumberedReport(r, true);
        for (const Target t : {Target::SQLite, Target::PostgreSQL}) {
            SqlCondition cond;
            QString err;
            ASSERT_TRUE(TranslateFormula(out.formula, scope, t, cond, err))
                << out.formula.toStdString() << err.toStdString();
            // The composed formulas have an OR of their own, but a field or a bracket follows it.
            // OR '1' can only come from the typed text, so finding it means the text got out of
            // its value.
            EXPECT_FALSE(cond.sql.contains(QStringLiteral("OR '1'")));
        }
    }
}

// ---- the print-out viewer's composer --------------------------------------------------------

TEST(PrintOutComposer, ComposesEachKeyOfTheKeyTable)
{
    // One request with every field filled serves all the rows, and only the report name changes.
    // Each row thus shows which field its key reads: the roster date is 12 May, so a formula with
    // that day cannot have come from the range of 1 to 31 May.
    PrintRequest p;
    p.PrintJobID = QStringLiteral("10004");
    p.PrintProperty = QStringLiteral("Harbour Tower");
    p.PrintLogID = QStringLiteral("17");
    p.PrintSelection = QStringLiteral("{tbDMLog.sStatus}='Opened'");
    p.SelectedLostID = 42;
    p.StartDate = QDate(2024, 5, 1);
    p.EndDate = QDate(2024, 5, 31);
    p.RosterDate = QDate(2024, 5, 12);
    // A null formula or title means that none is set, which is reported apart from an empty text.
    // LFAnything shows that a key starting with LF gets the lost and found range even without an
    // entry of its own. The other unknown keys get just a file name made from the key.
    struct Case {
        const char* key;
        const char* file;
        const char* formula; // null: none
        const char* title;   // null: none
        const char* sub;
        const char* section;
    } cases[] = {
        {"AssignRoom", "AssignRoom.rpt", "{tbAssignRoom.Property} = 'Harbour Tower'",
         "Property :  Harbour Tower", "", ""},
        {"PrintJob", "JobMasterClient.rpt", "{tbJobMaster.nJobID} = 10004", "JOB ID :  10004", "followup",
         "Section4"},
        {"AssignRoomByRA", "AssignRoomByRA.rpt", "{tbDutyRoster.workDate} = datetime('2024-05-12 00:00:00')",
         "Date  :  2024-05-12", "", ""},
        {"AssignRoomInOutByRoom", "AssignRoomInOutByRoom.rpt",
         "{tbDutyRosterReport.workDate} = datetime('2024-05-12 00:00:00')", "Date  :  2024-05-12", "", ""},
        {"DMLogByID", "DMLogByID.rpt", "{tbDMLog.ID} = 17", "Log ID :  17", "", ""},
        {"DMLogByResults", "DMLogByResults.rpt", "{tbDMLog.sStatus}='Opened'",
         "Date Range :  2024-05-01 to 2024-05-31", "", ""},
        {"LFSummary", "LFSummary.rpt",
         "{tbLostAndFound.postdatetime} >= datetime('2024-05-01 00:00:00') AND {tbLostAndFound.postdatetime} "
         "<= "
         "datetime('2024-05-31 23:59:59')",
         "Date Range :  2024-05-01 to 2024-05-31", "", ""},
        {"LFAnything", "LFAnything.rpt",
         "{tbLostAndFound.postdatetime} >= datetime('2024-05-01 00:00:00') AND {tbLostAndFound.postdatetime} "
         "<= "
         "datetime('2024-05-31 23:59:59')",
         "Date Range :  2024-05-01 to 2024-05-31", "", ""},
        {"LostAndFound", "LostAndFound.rpt", "{tbLostAndFound.LostID} = 42", "Grand Hotel", "",
         "DetailSection1"},
        {"lfDetail", "lfDetail.rpt", nullptr, nullptr, "", ""}, // the prefix test is case-sensitive
        {"PrintRA", "PrintRA.rpt", nullptr, nullptr, "", ""},
        {"AssignRoomBySupervisor", "AssignRoomBySupervisor.rpt", nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        p.PrintReportName = QString::fromLatin1(c.key);
        // The second argument is the hotel's name. Among these rows it appears only as the title
        // of LostAndFound.
        const ComposedPrintOut out = ComposePrintOut(p, QStringLiteral("Grand Hotel"));
        ASSERT_FALSE(out.refused);
        EXPECT_EQ(out.fileName, QString::fromLatin1(c.file));
        // Checked separately from the text, since an empty formula alone would not tell whether
        // one was set.
        EXPECT_EQ(out.hasFormula, c.formula != nullptr);
        EXPECT_EQ(out.formula, c.formula ? QString::fromLatin1(c.formula) : QString());
        EXPECT_EQ(out.hasTitle, c.title != nullptr);
        EXPECT_EQ(out.title, c.title ? QString::fromLatin1(c.title) : QString());
        EXPECT_EQ(out.subreport, QString::fromLatin1(c.sub));
        EXPECT_EQ(out.photoSection, QString::fromLatin1(c.section));
    }
    p.PrintReportName = QStringLiteral("PrintJob");
    // The follow-up subreport has its own formula on the same job, so that it lists the entries of
    // job 10004 and no others.
    EXPECT_EQ(ComposePrintOut(p, QString()).subreportFormula,
              QStringLiteral("{tbJobFollowUp.nJobID} = 10004"));
}

// Ids go into the formula without quotes, so anything that is not a number is refused: "10004 OR
// 1=1" would otherwise select every job. The last row has a valid id but no report name, which is
// refused as well.
TEST(PrintOutComposer, RefusesEmptyAndNonNumericIds)
{
    struct Case {
        const char* key;
        const char* id;
    } cases[] = {{"PrintJob", ""},
                 {"PrintJob", "  "},
                 {"PrintJob", "10004 OR 1=1"},
                 {"PrintJob", "abc"},
                 {"DMLogByID", ""},
                 {"DMLogByID", "17)"},
                 {"", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.id);
        PrintRequest p;
        p.PrintReportName = QString::fromLatin1(c.key);
        // Both ids get the same text, so each key meets it in whichever of the two it reads.
        p.PrintJobID = p.PrintLogID = QString::fromLatin1(c.id);
        const ComposedPrintOut out = ComposePrintOut(p, QString());
        EXPECT_TRUE(out.refused);
        EXPECT_FALSE(out.refusal.isEmpty());
    }
    PrintRequest p;
    p.PrintReportName = QStringLiteral("AssignRoom");
    p.PrintProperty = QStringLiteral("O'Neil Wing");
    // A property is a text and not a number, so a quote in it is doubled and accepted rather than
    // refused.
    EXPECT_EQ(ComposePrintOut(p, QString()).formula,
              QStringLiteral("{tbAssignRoom.Property} = 'O''Neil Wing'"));
}

// An empty room box, like "*", means every room: the same formula, in the client and in the
// reporting program, for every numbered report.
TEST(NumberedReportComposer, AnEmptyRoomBoxMeansEveryRoom)
{
    for (const ReportProgram program : {ReportProgram::Client, ReportProgram::ReportingProgram}) {
        // The client has 23 numbered reports, the reporting program the first 20.
        for (int n = 1; n <= (program == ReportProgram::Client ? 23 : 20); ++n) {
            for (const char* room : {"", "   "}) {
                SCOPED_TRACE(std::to_string(n) + " '" + room + "'");
                ReportRequest every = May(QString::number(n));
                every.Program = program;
                // Without a number report 19 would be refused in both requests, and two empty
                // formulas would compare as equal without testing anything.
                every.ReportJobID = QStringLiteral("7");
                // Copied after the program and the job id are set, so that the room is the only
                // difference between the two requests.
                ReportRequest empty = every;
                empty.ReportRoomNo = QString::fromLatin1(room);
                const ComposedReport a = ComposeNumberedReport(every, true);
                const ComposedReport b = ComposeNumberedReport(empty, true);
                EXPECT_EQ(b.formula, a.formula);
                // No site is set, so a site clause cannot bring in a room field either. Any sRoom
                // found here would come from the empty room box.
                EXPECT_FALSE(b.formula.contains(QStringLiteral("sRoom"), Qt::CaseInsensitive));
            }
        }
    }
}

// The yearly reports take a year of four digits and nothing else.
TEST(NumberedReportComposer, TheYearIsFourDigitsOrRefused)
{
    // The accepted rows both stand for 2025, one with blanks around it. "20251" and "25" show that
    // the length counts, and "2025)" that nothing may follow the digits, since the year goes into
    // the formula without quotes.
    const struct {
        const char* year;
        bool refused;
    } cases[] = {{"2025", false}, {" 2025 ", false}, {"2025 or 1=1", true}, {"20251", true},
                 {"25", true},    {"", true},        {"abcd", true},        {"2025)", true}};
    for (const char* number : {"4", "5", "6"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(number) + " '" + c.year + "'");
            ReportRequest r = May(QString::fromLatin1(number));
            r.ReportYear = QString::fromLatin1(c.year);
            const ComposedReport out = ComposeNumberedReport(r, true);
            EXPECT_EQ(out.refused, c.refused);
            // A refusal has to say what is expected; an accepted year must appear without its
            // blanks, so " 2025 " gives the same formula as "2025".
            if (c.refused)
                EXPECT_TRUE(out.refusal.contains(QStringLiteral("four digits")));
            else
                EXPECT_EQ(out.formula, QStringLiteral("Year({tbJobMaster.dtAddedDate}) = 2025"));
        }
    }
}

// The linen view's property list: a site adds its clause, "*" (position 0) and nothing chosen
// (position -1) add none.
TEST(NumberedReportComposer, TheLinenPropertyAddsAClauseOnlyForASite)
{
    // The position is the row in the list, where row 0 is the "*". The first site is therefore row
    // 1 and gives block '1'.
    const struct {
        int position;
        const char* clause;
    } cases[] = {{-1, ""}, {0, ""}, {1, " AND {Room.BlockNo}='1'"}, {3, " AND {Room.BlockNo}='3'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ReportRequest r = May(QStringLiteral("LinenDetailByRoom"));
        r.LinenPropertyPosition = c.position;
        EXPECT_EQ(
            ComposeNumberedReport(r, true).formula,
            QStringLiteral(" {tbLinen.txnDate} >= datetime('2024-05-01 00:00:00') AND {tbLinen.txnDate} <= "
                           "datetime('2024-05-31 23:59:59')") +
                QString::fromLatin1(c.clause));
    }
}

// "LostAndFound" with no item chosen is refused, as "PrintJob" without a job is.
TEST(PrintOutComposer, LostAndFoundWithoutAnItemIsRefused)
{
    // Both 0 and a negative id count as no item chosen; the table of keys above shows 42 being
    // accepted.
    for (const qint32 id : {0, -1}) {
        SCOPED_TRACE(id);
        PrintRequest p;
        p.PrintReportName = QStringLiteral("LostAndFound");
        p.SelectedLostID = id;
        const ComposedPrintOut out = ComposePrintOut(p, QStringLiteral("Hotel"));
        EXPECT_TRUE(out.refused);
        EXPECT_FALSE(out.refusal.isEmpty());
    }
}

// IsNull(x): a field an outer join did not fill.
TEST(FormulaTranslator, IsNullReadsAFieldWithoutValue)
{
    SqlCondition out;
    QString err;
    ASSERT_TRUE(TranslateFormula(QStringLiteral("(IsNull({tbPagingGroup.sPagingName}) OR "
                                                "{tbJobMaster.sSettledBy} <> '')"),
                                 JobScope(), Target::SQLite, out, err))
        << err.toStdString();
    // IS NULL needs no value, so the only question mark belongs to the empty text on the right of
    // <>.
    EXPECT_EQ(out.sql, QStringLiteral("(tbPagingGroup.sPagingName IS NULL OR tbJobMaster.sSettledBy <> ?)"));
    // ASSERT, because the lines below read values[0].
    ASSERT_EQ(out.values.size(), 1);
    // An empty text is bound as an empty text, not as NULL.
    EXPECT_FALSE(out.values[0].toString().isNull());
    // Together with the check before it this tells the two apart: Qt treats a null QString as
    // empty too, but a null one would be bound as NULL, and <> NULL matches no row.
    EXPECT_TRUE(out.values[0].toString().isEmpty());
    // The table is checked inside IsNull as well: tbOther is not in the scope, so the formula is
    // refused.
    EXPECT_FALSE(
        TranslateFormula(QStringLiteral("IsNull({tbOther.x})"), JobScope(), Target::SQLite, out, err));
}

} // namespace test_formula
