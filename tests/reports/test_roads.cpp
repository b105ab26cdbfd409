// Every numbered report, usage key and print-out key on both database roads: the viewer's
// formula for a request, translated for the road and run with the report's own query, selects
// the same rows from the demo hotel on the embedded database and on PostgreSQL through ODBC.
#include "pgtestdb.h"
#include "reportfixture.h"
#include "roads.h"
#include "testsupport.h"

#include "reports/frmjobtemplatereport.h"
#include "reports/reportengine.h"
#include "reports/reportload.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/sqldialect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace ReportTests;
using Reports::PrintRequest;
using Reports::ReportRequest;

namespace {

using Module_Common::SqlText;

// The hostile texts typed into the report windows' boxes: those of every window, the report
// formula's own wildcard and a backslash.
QStringList HostileTexts()
{
    return TestSupport::HostileTexts() << QStringLiteral("*") << QStringLiteral("back\\slash");
}

// The copy is made once per test program: "" when it is there.
QString DemoOnPostgres(const QString& sqliteFile)
{
    static const QString why = Roads::CopySqliteToPostgres(sqliteFile);
    return why;
}

class ReportRoads : public ReportFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ReportFolderFixture::SetUp();
        Globals::Workstation.DBUser = QStringLiteral("olvtest");
        Globals::Workstation.DBPassword = QStringLiteral("olvtest");
    }

    // Opens the embedded road ("road_sqlite") and, when a PostgreSQL server is set up, the ODBC
    // road on the demo copied into it ("road_pg"), each with whether it speaks the server dialect.
    void OpenRoads(QList<std::pair<QString, bool>>& roads)
    {
        ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("road_sqlite"), false,
                                                  QStringLiteral("VuviVedari.db")));
        roads.append({QStringLiteral("road_sqlite"), false});
        if (PgTestDb::Port() == 0)
            return;
        OLV_REQUIRE_PG();
        const QString copied = DemoOnPostgres(Path(QStringLiteral("VuviVedari.db")));
        ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
        ASSERT_TRUE(
            Module_Common::OpenConnection(QStringLiteral("road_pg"), true, QStringLiteral("VuviVedari")));
        roads.append({QStringLiteral("road_pg"), true});
    }

    // The rows the report file selects with formula on the connection.
    static int Rows(const QString& file, const QString& formula, const QString& connection, QString& err)
    {
        QJsonObject definition;
        if (!Reports::ReadReportFile(file, definition, err))
            return -1;
        auto doc = Reports::ReportDocument::FromJson(definition, file, err);
        if (!doc)
            return -1;
        doc->SetRecordSelectionFormula(formula);
        if (!doc->Read(QSqlDatabase::database(connection), err))
            return -1;
        return int(doc->Rows().size());
    }

    struct Case {
        QString what;
        QString file;
        QString formula;
        int rows;
    };

    QList<Case> Cases() const
    {
        QList<Case> cases;
        const auto numbered = [&](const QString& number, int rows,
                                  std::function<void(ReportRequest&)> set = {}) {
            ReportRequest r = May2025(number);
            if (set)
                set(r);
            const Reports::ComposedReport c = Reports::ComposeNumberedReport(r, true);
            cases.append({number, Path(QStringLiteral("Report_SQL/") + c.fileName), c.formula, rows});
        };
        const auto jobTypes = [](ReportRequest& r) {
            r.ReportJobTypeFilter =
                QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' or {tbJobMaster.sJobType} = '003' )");
        };
        const auto site1 = [](ReportRequest& r) {
            r.ReportSite = QStringLiteral("1 - Harbour Tower");
            r.ReportBlockDesc = QStringLiteral("Harbour Tower");
        };
        numbered("1", 40);
        numbered("1", 20, [](ReportRequest& r) {
            r.ReportStatusFilter = QStringLiteral(
                " And  ( {@status} = 'Late' or {@status} = 'On-Time' or {@status} = 'Pending' )");
        });
        numbered("1", 20, site1);
        numbered("2", 14, jobTypes);
        numbered("3", 2, [](ReportRequest& r) { r.ReportRoomNo = QStringLiteral("1101"); });
        numbered("4", 40);
        numbered("4", 0, [](ReportRequest& r) { r.ReportYear = QStringLiteral("2024"); });
        numbered("5", 20);
        numbered(".", 40, [](ReportRequest& r) { r.ReportNumber = QStringLiteral("6"); });
        numbered("7", 40);
        numbered("8", 10, [](ReportRequest& r) {
            r.ReportStartDate = QDate(2025, 5, 7);
            r.ReportEndDate = QDate(2025, 5, 13);
        });
        numbered("9", 3);
        numbered("10", 40);
        numbered("11", 3);
        numbered("11", 2, [](ReportRequest& r) { r.ReportEndDate = QDate(2025, 5, 15); });
        numbered("12", 40);
        numbered("13", 40);
        numbered("14", 40);
        numbered("15", 40);
        numbered("16", 40);
        numbered("17", 3);
        numbered("17", 2, [](ReportRequest& r) { r.ReportSite = QStringLiteral("2 - Garden Wing"); });
        numbered("18", 4);
        numbered("18", 2, [](ReportRequest& r) { r.ReportSite = QStringLiteral("2 - Garden Wing"); });
        numbered("19", 1, [](ReportRequest& r) { r.ReportJobID = QStringLiteral("9003"); });
        numbered("20", 40);
        numbered("21", 7, [](ReportRequest& r) { r.ReportServiceCode = QStringLiteral("1001"); });
        numbered("22", 20);
        numbered("23", 4, [](ReportRequest& r) { r.ReportSettledBy = QStringLiteral("60-3101"); });
        numbered("23", 0, [](ReportRequest& r) { r.ReportSettledBy = QStringLiteral("60-3101' OR '1'='1"); });
        for (const QString& key : Reports::UsageReportKeys())
            numbered(key, key.startsWith(QLatin1String("Linen")) ? 7 : 4);
        numbered("LinenDetailByRoom", 3, [](ReportRequest& r) {
            r.ReportNumber = QStringLiteral("LinenDetailByRoom");
            r.LinenPropertyPosition = 2;
        });

        const auto printOut = [&](const QString& key, int rows, std::function<void(PrintRequest&)> set = {}) {
            PrintRequest p;
            p.PrintReportName = key;
            p.StartDate = QDate(2025, 5, 1);
            p.EndDate = QDate(2025, 5, 31);
            p.RosterDate = QDate(2025, 5, 12);
            if (set)
                set(p);
            const Reports::ComposedPrintOut c = Reports::ComposePrintOut(p, QStringLiteral("Hotel"));
            cases.append({key, Path(QStringLiteral("Report_SQL/") + c.fileName), c.formula, rows});
        };
        printOut("AssignRoom", 3, [](PrintRequest& p) { p.PrintProperty = QStringLiteral("harbour tower"); });
        printOut("PrintJob", 1, [](PrintRequest& p) { p.PrintJobID = QStringLiteral("9001"); });
        for (const char* k : {"AssignRoomByRoom", "AssignRoomByRA"})
            printOut(QString::fromLatin1(k), 4);
        for (const char* k :
             {"AssignRoomCompletedByRoom", "AssignRoomCompletedByRA", "AssignRoomInOutByRoom"})
            printOut(QString::fromLatin1(k), 4);
        printOut("AssignRoomByRoom", 0, [](PrintRequest& p) { p.RosterDate = QDate(2025, 5, 13); });
        printOut("DMLogByID", 1, [](PrintRequest& p) { p.PrintLogID = QStringLiteral("901"); });
        printOut("DMLogByResults", 1, [](PrintRequest& p) {
            p.PrintSelection = QStringLiteral(
                "({tbDMLog.Room} Like '*120*' OR {tbDMLog.sLocation} Like '*120*') AND "
                "{tbDMLog.IncidentDate} > datetime('2025-05-01 00:00:00') AND "
                "{tbDMLog.IncidentDate} < datetime('2025-05-31 23:59:59') AND "
                "{tbDMLog.GuestName} Like '*SOFIA*' AND {tbDMLog.Property}='1 - Harbour Tower'");
        });
        printOut("DMLogByResults", 0, [](PrintRequest& p) {
            p.PrintSelection = QStringLiteral("{tbDMLog.GuestName} Like '*So_ia*'"); // "_" is no wildcard
        });
        printOut("LFDetail", 3);
        printOut("LFSummary", 2, [](PrintRequest& p) { p.EndDate = QDate(2025, 5, 20); });
        printOut("LostAndFound", 1, [](PrintRequest& p) { p.SelectedLostID = 902; });
        printOut("LostAndFound", 0); // no item chosen: LostID 0
        for (const char* k :
             {"PagingGroup", "PagingGroupDetail", "PagingGroupByMobileDetail", "RoomEscByRoom",
              "RoomEscByJobType", "ExpireTiming", "PageByJob", "ExpireByJob", "ScheduleJob", "PrintLinenItem",
              "PrintMaterialItem", "PrintRA", "PrintDMCode", "AssignRoomInOutByRA", "AssignRoomBySupervisor",
              "AssignRoomCompletedBySupervisor", "AssignRoomInOutBySupervisor"})
            printOut(QString::fromLatin1(k), -1); // every row of their tables
        return cases;
    }
};

TEST_F(ReportRoads, EveryReportSelectsTheSameRowsOnBothRoads)
{
    OLV_REQUIRE_PG();
    const QString copied = DemoOnPostgres(Path(QStringLiteral("VuviVedari.db")));
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    ASSERT_TRUE(
        Module_Common::OpenConnection(QStringLiteral("road_sqlite"), false, QStringLiteral("VuviVedari.db")));
    ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("road_pg"), true, QStringLiteral("VuviVedari")));
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what.toStdString() + ": " + c.formula.toStdString());
        QString err;
        const int embedded = Rows(c.file, c.formula, QStringLiteral("road_sqlite"), err);
        ASSERT_GE(embedded, 0) << err.toStdString();
        const int server = Rows(c.file, c.formula, QStringLiteral("road_pg"), err);
        ASSERT_GE(server, 0) << err.toStdString();
        EXPECT_EQ(server, embedded);
        if (c.rows >= 0)
            EXPECT_EQ(embedded, c.rows);
        else
            EXPECT_GT(embedded, 0);
    }
    Module_Common::RemoveConnection(QStringLiteral("road_sqlite"));
    Module_Common::RemoveConnection(QStringLiteral("road_pg"));
}

// On the server road the viewers log on to the data source and show the same reports.
TEST_F(ReportRoads, TheViewersReadThroughTheDataSourceInSqlServerMode)
{
    OLV_REQUIRE_PG();
    const QString copied = DemoOnPostgres(Path(QStringLiteral("VuviVedari.db")));
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    Globals::Workstation.SQLServer = true;
    QString err;
    ReportRequest r = May2025(QStringLiteral("13"));
    r.ReportStatusFilter = QStringLiteral(" And  ( {@status} = 'Pending' )");
    ASSERT_TRUE(Reports::RenderNumberedReportToPdf(r, Path(QStringLiteral("pg13.pdf")), err))
        << err.toStdString();
    QString text = Squeezed(PdfText(Path(QStringLiteral("pg13.pdf"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Detail Service with Follow up")));
    EXPECT_TRUE(text.contains(QStringLiteral("Waiting for the guest")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total jobs: 4"))) << text.toStdString();
    PrintRequest p;
    p.PrintReportName = QStringLiteral("PrintJob");
    p.PrintJobID = QStringLiteral("9001");
    ASSERT_TRUE(Reports::RenderPrintOutToPdf(p, Path(QStringLiteral("pgjob.pdf")), err)) << err.toStdString();
    text = Squeezed(PdfText(Path(QStringLiteral("pgjob.pdf"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Harriet Vance")));
    EXPECT_TRUE(text.contains(QStringLiteral("Completed ** admin ** Done")));
}

// The same cases on the embedded road alone (this runs where no PostgreSQL server is set up).
TEST_F(ReportRoads, EveryReportSelectsItsRowsOnTheEmbeddedRoad)
{
    ASSERT_TRUE(
        Module_Common::OpenConnection(QStringLiteral("road_sqlite"), false, QStringLiteral("VuviVedari.db")));
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what.toStdString() + ": " + c.formula.toStdString());
        QString err;
        const int embedded = Rows(c.file, c.formula, QStringLiteral("road_sqlite"), err);
        ASSERT_GE(embedded, 0) << err.toStdString();
        if (c.rows >= 0)
            EXPECT_EQ(embedded, c.rows);
        else
            EXPECT_GT(embedded, 0);
    }
    Module_Common::RemoveConnection(QStringLiteral("road_sqlite"));
}

// The report menu's free-text filters (room number, service code, settled by) with every
// hostile text: the report selects exactly the rows whose field holds that text, as many as the
// plain value selected before (no quote, wildcard or bracket widens or breaks the selection), on
// the embedded road and, when a PostgreSQL server is set up, on the ODBC road.
TEST_F(ReportRoads, HostileFilterTextsSelectExactlyTheirOwnRows)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    const auto run = [](const QString& connection, const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(connection));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    };
    const struct {
        const char* number;
        const char* field;
        const char* plain;
        void (*set)(ReportRequest&, const QString&);
        const char* joined; // "table.field" holding the same value, or null
    } filters[] = {
        {"3", "sRoomNo", "1101", [](ReportRequest& r, const QString& v) { r.ReportRoomNo = v; }, nullptr},
        {"21", "sJobCode", "1001", [](ReportRequest& r, const QString& v) { r.ReportServiceCode = v; },
         nullptr},
        // The settled-by report joins the runner by the calling number.
        {"23", "sSettledBy", "60-3101", [](ReportRequest& r, const QString& v) { r.ReportSettledBy = v; },
         "tbPagingGroup.sCallingNo"},
    };
    const QStringList texts = HostileTexts();
    for (const auto& [connection, sqlServer] : roads) {
        for (const auto& f : filters) {
            const auto rows = [&](const QString& value, QString& err) {
                ReportRequest r = May2025(QLatin1String(f.number));
                f.set(r, value);
                const Reports::ComposedReport c = Reports::ComposeNumberedReport(r, true);
                return Rows(Path(QStringLiteral("Report_SQL/") + c.fileName), c.formula, connection, err);
            };
            QString err;
            const int plain = rows(QLatin1String(f.plain), err);
            ASSERT_GT(plain, 0) << err.toStdString();
            for (const QString& text : texts) {
                SCOPED_TRACE(connection.toStdString() + " " + f.number + " " + text.left(30).toStdString());
                // "*" in the room box means every room: it is the box's own word, not a value.
                if (text == QLatin1String("*") && QLatin1String(f.field) == QLatin1String("sRoomNo"))
                    continue;
                const auto replace = [&](const QString& from, const QString& to) {
                    run(connection, QStringLiteral("UPDATE tbJobMaster SET %1 = %2 WHERE %1 = %3")
                                        .arg(QLatin1String(f.field), SqlText(to), SqlText(from)));
                    if (f.joined) {
                        const QString joined = QLatin1String(f.joined);
                        run(connection,
                            QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                                .arg(joined.section(QLatin1Char('.'), 0, 0),
                                     joined.section(QLatin1Char('.'), 1, 1), SqlText(to), SqlText(from)));
                    }
                };
                replace(QLatin1String(f.plain), text);
                EXPECT_EQ(rows(text, err), plain) << err.toStdString();
                EXPECT_EQ(rows(QLatin1String(f.plain), err), 0) << err.toStdString();
                replace(text, QLatin1String(f.plain));
            }
            EXPECT_EQ(rows(QLatin1String(f.plain), err), plain);
        }
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

// The job-code picker's search box with every hostile text, on both roads: the search lists
// exactly the templates whose text holds the typed text (no wildcard, bracket or quote of it
// widens, narrows or breaks the search).
TEST_F(ReportRoads, HostileSearchTextsFindExactlyTheTemplatesHoldingThem)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    const QStringList texts = HostileTexts();
    for (const auto& [connection, sqlServer] : roads) {
        QSqlDatabase db = QSqlDatabase::database(connection);
        QSqlQuery q(db);
        // A template holding each text in the middle of others, and one holding none of them.
        for (int i = 0; i < texts.size(); ++i) {
            q.prepare(QStringLiteral(
                "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (?, ?, ?, ?)"));
            q.addBindValue(8000 + i);
            q.addBindValue(QStringLiteral("001"));
            q.addBindValue(QStringLiteral("before ") + texts[i] + QStringLiteral(" after"));
            q.addBindValue(QString::number(8000 + i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        QStringList all;
        ASSERT_TRUE(q.exec(QStringLiteral("select JobDetail from tbJobInput")));
        while (q.next())
            all << q.value(0).toString();
        for (const QString& text : texts) {
            SCOPED_TRACE(connection.toStdString() + " " + text.left(30).toStdString());
            QStringList expected;
            for (const QString& detail : all)
                if (detail.contains(text, Qt::CaseInsensitive))
                    expected << detail;
            expected.sort();
            // One statement through the dialect bridge, as the picker's query runs it.
            QSqlQuery search(db);
            const QString sql = SqlDialect::Translate(Reports::JobTemplateSearchSql(text, sqlServer),
                                                      Module_Common::DialectOf(db));
            ASSERT_TRUE(search.exec(sql)) << search.lastError().text().toStdString();
            QStringList found;
            while (search.next())
                found << search.value(QStringLiteral("JobDetail")).toString();
            found.sort();
            EXPECT_EQ(found, expected);
        }
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM tbJobInput WHERE ID >= 8000 AND ID < 8100")));
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

} // namespace
