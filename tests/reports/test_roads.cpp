// Every numbered report, usage key and print-out key on both database roads: the viewer's
// formula for a request, translated for the road and run with the report's own query, selects
// the same rows from the demo hotel on the embedded database and on PostgreSQL through ODBC.
#include "lockholder.h"
#include "pgtestdb.h"
#include "reportfixture.h"
#include "roaddb.h"
#include "roads.h"
#include "schedstat.h"
#include "testsupport.h"

#include "reports/frmgsm.h"
#include "reports/frmjobtemplatereport.h"
#include "reports/frmreport.h"
#include "reports/frmreportmain.h"
#include "reports/listreads.h"
#include "reports/reportengine.h"
#include "reports/reportload.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/odbcstatement.h"
#include "foundation/sqldialect.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

using namespace ReportTests;
using Reports::PrintRequest;
using Reports::ReportRequest;

namespace test_roads {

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

    // The workstation's roads of this run: the embedded one (false) and, when a PostgreSQL server
    // is set up, the ODBC one on the demo copied into it (true).
    void ViewerRoads(QList<bool>& roads)
    {
        roads = {false};
        if (PgTestDb::Port() == 0)
            return;
        OLV_REQUIRE_PG();
        const QString copied = DemoOnPostgres(Path(QStringLiteral("VuviVedari.db")));
        ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
        roads << true;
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

    // The rows the report file selects with formula on the connection (null on a failure).
    static std::unique_ptr<Reports::ReportDocument> Read(const QString& file, const QString& formula,
                                                         const QString& connection, QString& err)
    {
        QJsonObject definition;
        if (!Reports::ReadReportFile(file, definition, err))
            return nullptr;
        auto doc = Reports::ReportDocument::FromJson(definition, file, err);
        if (!doc)
            return nullptr;
        doc->SetRecordSelectionFormula(formula);
        if (!doc->Read(QSqlDatabase::database(connection), err))
            return nullptr;
        return doc;
    }
    static int Rows(const QString& file, const QString& formula, const QString& connection, QString& err)
    {
        const auto doc = Read(file, formula, connection, err);
        return doc ? int(doc->Rows().size()) : -1;
    }
    // The same for a numbered request as the viewer composes it on the server road's folder.
    int Rows(const ReportRequest& r, const QString& connection, QString& err) const
    {
        const Reports::ComposedReport c = Reports::ComposeNumberedReport(r, true);
        if (c.refused || !c.failure.isEmpty()) {
            err = c.refusal + c.failure;
            return -1;
        }
        return Rows(Path(QStringLiteral("Report_SQL/") + c.fileName), c.formula, connection, err);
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
        numbered("22", 24); // every settled job, the ones operators settled too
        numbered("23", 24); // nobody named: every settler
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

// On each road the numbered viewer reads and lays out its report on a thread of its own, with
// a connection of its own that is closed when the load ends, whether it ran to its end or was
// cancelled (a cancelled load tells nothing: no box, no log line).
TEST_F(ReportRoads, TheViewerLoadsOnAThreadOfItsOwnAndLeavesNoConnection)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    const QStringList connections = QSqlDatabase::connectionNames();
    for (const bool odbc : roads) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        Globals::Workstation.SQLServer = odbc;
        MsgBoxSeam::Clear();
        frmReport viewer;
        ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("13"))));
        EXPECT_TRUE(viewer.Viewer()
                        ->Pages()
                        .Texts()
                        .join(QLatin1Char(' '))
                        .contains(QStringLiteral("Waiting for the guest")));
        EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
        ASSERT_TRUE(viewer.LoadRequest(May2025(QStringLiteral("1"))));
        viewer.Viewer()->CancelLoad();
        ASSERT_TRUE(WaitForLoad(&viewer));
        EXPECT_FALSE(viewer.LoadSucceeded());
        EXPECT_FALSE(viewer.Viewer()->HasReport());
        EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
        EXPECT_TRUE(MsgBoxSeam::ShownBoxes().isEmpty());
    }
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
}

// A report whose read the database breaks off partway (the job types' descriptions break at the
// last type: on the embedded database an integer overflow, on PostgreSQL a division by zero while
// the rows come) is told in the database's own words with what to do, never as the driver's bare
// note; the viewer shows no page of it, offers nothing to print or export, and closes once told
// (the menu's Preview reads it again). On each road.
TEST_F(ReportRoads, AReportCutShortIsToldInTheDatabasesWordsAndLeavesNoPageToPrint)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    for (const bool odbc : roads) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        Globals::Workstation.SQLServer = odbc;
        const Roads::RoadDb db(odbc ? Roads::Road::Odbc : Roads::Road::SQLite, Path(QStringLiteral("VuviVedari.db")));
        const QString schema = odbc ? QStringLiteral("dbo.") : QString();
        const QString breaks =
            odbc ? QStringLiteral("CASE WHEN 1 / (CASE WHEN sJobType = (SELECT max(sJobType) FROM %1tbJobDetailRows) "
                                  "THEN 0 ELSE 1 END) = 1 THEN Description END")
                 : QStringLiteral("CASE WHEN sJobType = (SELECT max(sJobType) FROM %1tbJobDetailRows) THEN "
                                  "abs(-9223372036854775807 - 1) ELSE Description END");
        ASSERT_EQ(db.Run(QStringLiteral("ALTER TABLE %1tbJobDetail RENAME TO tbJobDetailRows; CREATE VIEW %1tbJobDetail "
                                        "AS SELECT sJobType, %2 AS Description FROM %1tbJobDetailRows;")
                             .arg(schema, breaks.arg(schema))),
                  QString());
        MsgBoxSeam::Clear();
        frmReport viewer;
        viewer.show();
        ASSERT_TRUE(viewer.LoadRequest(May2025(QStringLiteral("13"))));
        ASSERT_TRUE(WaitForLoad(&viewer));
        ASSERT_EQ(db.Run(QStringLiteral("DROP VIEW %1tbJobDetail; ALTER TABLE %1tbJobDetailRows RENAME TO tbJobDetail;")
                             .arg(schema)),
                  QString());
        EXPECT_FALSE(viewer.LoadSucceeded());
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        const QString told = MsgBoxSeam::ShownBoxes().first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("The report \"Detail Service with Follow up\" could not be read: ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(odbc ? QStringLiteral("division by zero") : QStringLiteral("integer overflow")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("QODBC"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("tell the administrator what the database said"))) << told.toStdString();
        EXPECT_FALSE(viewer.Viewer()->HasReport());
        for (const char* command : {"actPrint", "actExportPdf"}) {
            const QAction* action = viewer.Viewer()->findChild<QAction*>(QLatin1String(command));
            ASSERT_NE(action, nullptr) << command;
            EXPECT_FALSE(action->isEnabled()) << command << " offered with no page to print";
        }
        EXPECT_TRUE(QTest::qWaitFor([&viewer] { return !viewer.isVisible(); }, 5000)) << "the viewer stays open, empty";
    }
}

// The report menu and the statistics window opened while another session holds the tables of
// their lists (PostgreSQL: an exclusive table lock; the embedded database: an exclusive
// transaction) past the station's lock wait: each says which list could not be read and keeps "*"
// as the one site, never an empty list without a word. Once the lock is given back, Preview and
// Refresh read the lists first and put them on view, showing nothing this time; the next Preview
// shows the report, the next Refresh the statistics. On each road.
TEST_F(ReportRoads, TheMenusListsReadUnderALockAreToldAndReadAgainByTheNextCommand)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    const int lockWait = Globals::Workstation.LockWaitSeconds;
    for (const bool odbc : roads) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        Globals::Workstation.SQLServer = odbc;
        Globals::Workstation.LockWaitSeconds = 1;
        Module_Common::ResetConnections(); // opened again with that wait
        Roads::LockHolder other(odbc ? Roads::Road::Odbc : Roads::Road::SQLite, Path(QStringLiteral("VuviVedari.db")),
                                odbc ? QStringLiteral("LOCK TABLE BlockNo, tbJobDetail IN ACCESS EXCLUSIVE MODE")
                                     : QStringLiteral("BEGIN EXCLUSIVE"),
                                60000);
        ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
        MsgBoxSeam::Clear();
        QPointer<frmReportMain> menu = Reports::OpenReportMenu();
        ASSERT_FALSE(menu.isNull());
        const QStringList lists{QStringLiteral("The sites"), QStringLiteral("The service groups")};
        const auto toldOf = [](const QString& list) {
            return MsgBoxSeam::ShownTexts().filter(list + QStringLiteral(" could not be read: ")).size();
        };
        // One wait: the first list not read ends the load, and one box names both.
        EXPECT_TRUE(QTest::qWaitFor([&] { return toldOf(QStringLiteral("The sites and the service groups")) == 1; }, 30000))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        auto* sites = menu->findChild<QComboBox*>(QStringLiteral("cboProperty"));
        auto* groups = menu->findChild<QListWidget*>(QStringLiteral("lstJobType"));
        ASSERT_TRUE(sites && groups);
        EXPECT_EQ(sites->count(), 1);
        EXPECT_EQ(groups->count(), 0);
        MsgBoxSeam::Clear();
        QPointer<frmGSM> statistics = Reports::OpenStatistics(nullptr);
        ASSERT_FALSE(statistics.isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return toldOf(QStringLiteral("The properties and the job types")) == 1; }, 30000))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(WaitForLoad(statistics.data()));
        other.Release();
        other.Join();
        EXPECT_EQ(other.Error(), QString());

        // The next command reads the lists and shows them; nothing is shown this time.
        int viewersShown = 0;
        QTimer closeViewer;
        QObject::connect(&closeViewer, &QTimer::timeout, [&] {
            if (auto* viewer = qobject_cast<frmReport*>(QApplication::activeModalWidget())) {
                ++viewersShown;
                WaitForLoad(viewer);
                viewer->close();
            }
        });
        closeViewer.start(10);
        MsgBoxSeam::Clear();
        QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{Reports::ListReads::ReadNowText(lists)});
        EXPECT_EQ(viewersShown, 0);
        EXPECT_EQ(sites->count(), 3);
        EXPECT_GT(groups->count(), 3);
        MsgBoxSeam::Clear();
        QTest::mouseClick(statistics->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().value(0).startsWith(QStringLiteral("The properties; The job types: read now")))
            << MsgBoxSeam::ShownTexts().value(0).toStdString();
        EXPECT_FALSE(statistics->Loading());

        // The command after it works as ever.
        MsgBoxSeam::Clear();
        QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
        EXPECT_EQ(viewersShown, 1);
        QTest::mouseClick(statistics->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_TRUE(WaitForLoad(statistics.data()));
        EXPECT_TRUE(statistics->Viewer()->HasReport());
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        closeViewer.stop();
        delete menu.data();
        delete statistics.data();
    }
    Globals::Workstation.LockWaitSeconds = lockWait;
    Module_Common::ResetConnections();
}

// A session of its own that, after a while, cancels every statement of the test database
// waiting on a lock: a close that waits for a stalled statement would end then, not never.
class LockBreaker {
public:
    LockBreaker()
        : user_(Globals::Workstation.DBUser), password_(Globals::Workstation.DBPassword),
          thread_([this] { Run(); })
    {
    }
    ~LockBreaker()
    {
        {
            // Stored under the lock, so that it cannot fall between Run's look and its wait.
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_.store(true);
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Broke() const { return broke_.load(); }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(TestSupport::Scaled(10000)), [this] { return stop_.load(); }))
            return;
        broke_.store(true);
        const QString name = QStringLiteral("lock_breaker");
        if (Module_Common::OpenConnection(name, {true, QStringLiteral("VuviVedari"), user_, password_})) {
            QSqlQuery q(QSqlDatabase::database(name, false));
            q.exec(QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_locks WHERE NOT granted"));
        }
        Module_Common::RemoveConnection(name);
    }
    const QString user_;
    const QString password_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Atomic as well as locked: the thread that sets it and the thread that reads it are two.
    std::atomic<bool> stop_{false};
    std::atomic<bool> broke_{false};
    std::thread thread_;
};

// Closing the report window while its statement waits on the database (another session holds
// a lock on the jobs) returns at once on each road, far sooner than the database lets the
// statement go (the embedded database's 5 s busy wait; never on PostgreSQL while the lock is
// held). On the ODBC road the statement is cancelled in the database, so its thread ends while
// the lock is still held; on both roads the thread closes its connection: none is left behind,
// in the program or in the database, also when the window's thread was busy just before.
TEST_F(ReportRoads, ClosingTheViewerWhileTheDatabaseStallsReturnsAtOnceAndLeavesNoConnection)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    for (const bool odbc : roads) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        Globals::Workstation.SQLServer = odbc;
        const QString source = odbc ? QStringLiteral("VuviVedari") : QStringLiteral("VuviVedari.db");
        const QString watch = QStringLiteral("stall_watch");
        ASSERT_TRUE(Module_Common::OpenConnection(watch, odbc, source));
        const auto scalar = [&](const QString& sql) {
            QSqlQuery q(QSqlDatabase::database(watch));
            return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
        };
        // The database's client sessions by server process (the server's own workers come and go):
        // the close must leave none that was not there before (one that was still ending when they
        // were listed may be gone by then).
        const auto sessionPids = [&] {
            QSet<int> pids;
            QSqlQuery q(QSqlDatabase::database(watch));
            if (q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                                      "backend_type = 'client backend'")))
                while (q.next())
                    pids.insert(q.value(0).toInt());
            return pids;
        };
        const QSet<int> sessions = odbc ? sessionPids() : QSet<int>();
        const QStringList connections = QSqlDatabase::connectionNames();

        // The other session's lock on the jobs, held in an open transaction.
        const QString hold = QStringLiteral("stall_hold");
        ASSERT_TRUE(Module_Common::OpenConnection(hold, odbc, source));
        {
            QSqlDatabase db = QSqlDatabase::database(hold);
            QSqlQuery q(db);
            if (odbc) {
                ASSERT_TRUE(db.transaction());
                ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLE tbJobMaster IN ACCESS EXCLUSIVE MODE")))
                    << q.lastError().text().toStdString();
            } else {
                ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << q.lastError().text().toStdString();
            }
        }
        const QStringList withHold = QSqlDatabase::connectionNames();

        auto* viewer = new frmReport;
        ASSERT_TRUE(viewer->LoadRequest(May2025(QStringLiteral("13"))));
        // The report's statement waits on the lock.
        const Reports::LoadState& state = viewer->Viewer()->Loader()->State();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return state.stage.load() == Reports::LoadState::Reading; },
                            TestSupport::Scaled(10000)));
        if (odbc)
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) > 0; },
                TestSupport::Scaled(10000)));
        else
            QTest::qWait(200);
        ASSERT_TRUE(viewer->Loading());
        {
            std::optional<LockBreaker> breaker;
            if (odbc)
                breaker.emplace();
            // The window's thread is busy just before the close (a long paint, a reload): the
            // load's progress and whatever its thread posts meanwhile wait for it.
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 300)
                QThread::yieldCurrentThread();
            SchedTimes::HeldTimer closing;
            closing.start();
            delete viewer;
            EXPECT_LT(closing.elapsed(), TestSupport::Scaled(2000)) << "the close waited for the database";
            EXPECT_TRUE(!breaker || !breaker->Broke()) << "the close waited until the lock was broken";
            if (odbc)
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QSqlDatabase::connectionNames() == withHold; },
                                                    TestSupport::Scaled(8000)))
                    << "the statement was not cancelled in the database";
        }
        {
            QSqlDatabase db = QSqlDatabase::database(hold);
            if (odbc)
                db.rollback();
            else
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        }
        Module_Common::RemoveConnection(hold);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QSqlDatabase::connectionNames() == connections; },
                                     TestSupport::Scaled(15000)))
            << QSqlDatabase::connectionNames().join(QLatin1Char(' ')).toStdString();
        if (odbc)
            EXPECT_TRUE(QTest::qWaitFor([&] { return sessions.contains(sessionPids()); },
                                         TestSupport::Scaled(15000)))
                << sessionPids().size() << " sessions, " << (sessionPids() - sessions).size()
                << " of them new";
        Module_Common::RemoveConnection(watch);
    }
}

// A cancel given from another thread at a point of the read (just before the statement starts,
// or once its first row was read) ends the read, on each road, as cancelled; on the ODBC road
// no cancel reaches the statement outside its execution.
void CancelAt(const QList<bool>& roads, const QString& sql, std::function<void()> Reports::LoadState::*point)
{
    QString err;
    const auto report = Reports::ReportDocument::FromJson(
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Cancelled")}, {QStringLiteral("sql"), sql}}, QString(),
        err);
    ASSERT_TRUE(report) << err.toStdString();
    for (const bool odbc : roads) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        const int outside = Module_Common::StoppableOdbcStatement::CancelsOutsideExecution();
        Reports::LoadState state;
        std::thread canceller;
        // The window's cancel: the read goes on once the interrupt was given.
        state.*point = [&] {
            state.cancel.store(true);
            canceller = std::thread([&] { state.Interrupt(); });
            while (state.interruptsGiven.load() == 0)
                std::this_thread::yield();
        };
        report->SetLoadState(&state);
        std::atomic<bool> done{false};
        bool read = true;
        QString readErr;
        std::thread reader([&] {
            const QString name = QStringLiteral("cancelled_read");
            if (Module_Common::OpenConnection(name, odbc,
                                              odbc ? QStringLiteral("VuviVedari") : QStringLiteral("VuviVedari.db")))
                read = report->Read(QSqlDatabase::database(name, false), readErr);
            else
                readErr = QStringLiteral("not opened");
            Module_Common::RemoveConnection(name);
            done.store(true);
        });
        const bool ended = QTest::qWaitFor([&] { return done.load(); }, TestSupport::Scaled(20000));
        if (!ended) // let the statement go, so that the test ends
            state.Interrupt();
        reader.join();
        if (canceller.joinable())
            canceller.join();
        report->SetLoadState(nullptr);
        EXPECT_TRUE(ended) << "the cancel missed the statement";
        EXPECT_FALSE(read);
        EXPECT_EQ(readErr, Reports::ReportDocument::CancelledText());
        EXPECT_EQ(Module_Common::StoppableOdbcStatement::CancelsOutsideExecution(), outside)
            << "a cancel reached the statement beside another call on it";
    }
}

// A cancel that comes after the report's statement was armed to be stopped and before it
// started still stops it, on each road: the statement here would never end by itself.
TEST_F(ReportRoads, ACancelBetweenArmingAndStartingStillStopsTheStatement)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    CancelAt(roads,
             QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) AS n "
                            "FROM c WHERE {selection}"),
             &Reports::LoadState::beforeStatement);
}

// A cancel that comes while the rows are fetched ends the read there, on each road.
TEST_F(ReportRoads, ACancelWhileTheRowsAreFetchedEndsTheRead)
{
    QList<bool> roads;
    ViewerRoads(roads);
    if (HasFatalFailure())
        return;
    CancelAt(roads,
             QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                            "SELECT x AS n FROM c WHERE {selection}"),
             &Reports::LoadState::whileFetching);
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
    for (const auto& road : roads) {
        // No structured binding: clang before 16 cannot capture one in a lambda.
        const QString& connection = road.first;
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

// Every numbered report takes every clause the report menu can add (a room, a site, ticked
// service groups and statuses): each clause names only what the report reads, so the report
// loads on both roads. The PMS report limits its own events by the room and ignores the ticks.
TEST_F(ReportRoads, EveryNumberedReportTakesTheClausesTheMenuAdds)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    QStringList numbers;
    for (int n = 1; n <= 23; ++n)
        numbers << QString::number(n);
    numbers << Reports::UsageReportKeys();
    const auto everything = [](ReportRequest& r) {
        r.ReportRoomNo = QStringLiteral("1104");
        r.ReportSite = QStringLiteral("1 - Harbour Tower");
        r.ReportBlockDesc = QStringLiteral("Harbour Tower");
        r.ReportJobTypeFilter =
            QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' or {tbJobMaster.sJobType} = '003' )");
        r.ReportStatusFilter = QStringLiteral(" And  ( {@status} = 'Late' or {@status} = 'On-Time' )");
        r.ReportJobID = QStringLiteral("9003");
        r.ReportServiceCode = QStringLiteral("1001");
        r.ReportSettledBy = QStringLiteral("60-3101");
    };
    for (const auto& [connection, sqlServer] : roads) {
        for (const QString& number : numbers) {
            SCOPED_TRACE(connection.toStdString() + " " + number.toStdString());
            ReportRequest r = May2025(number);
            everything(r);
            QString err;
            EXPECT_GE(Rows(r, connection, err), 0) << err.toStdString();
        }
        // The PMS report: the events of the room; ticked service groups change nothing.
        const struct {
            const char* room;
            bool ticks;
            int rows;
        } pms[] = {{"1104", false, 2}, {"2203", true, 2}, {"*", true, 4}, {"9999", false, 0}};
        for (const auto& c : pms) {
            SCOPED_TRACE(connection.toStdString() + " 18 room " + c.room);
            ReportRequest r = May2025(QStringLiteral("18"));
            r.ReportRoomNo = QString::fromLatin1(c.room);
            if (c.ticks)
                r.ReportJobTypeFilter = QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' )");
            QString err;
            EXPECT_EQ(Rows(r, connection, err), c.rows) << err.toStdString();
        }
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

// A cleared room box selects every room, as "*" does, in the client and in the reporting
// program, on both roads.
TEST_F(ReportRoads, AnEmptyRoomBoxSelectsEveryRoom)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    for (const auto& [connection, sqlServer] : roads) {
        for (const Reports::ReportProgram program :
             {Reports::ReportProgram::Client, Reports::ReportProgram::ReportingProgram}) {
            for (const char* number : {"1", "2", "3", "7", "10", "11", "12", "13", "16", "17", "18", "20"}) {
                SCOPED_TRACE(connection.toStdString() + " " + number +
                             (program == Reports::ReportProgram::Client ? " client" : " reporting program"));
                ReportRequest every = May2025(QString::fromLatin1(number));
                every.Program = program;
                QString err;
                const int all = Rows(every, connection, err);
                ASSERT_GT(all, 0) << err.toStdString();
                for (const char* room : {"", "  "}) {
                    ReportRequest cleared = every;
                    cleared.ReportRoomNo = QString::fromLatin1(room);
                    EXPECT_EQ(Rows(cleared, connection, err), all) << err.toStdString();
                }
            }
        }
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

// The courtesy calls are kept by day: a start or end time other than midnight loses no call of
// the first or the last day.
TEST_F(ReportRoads, CourtesyCallsOfTheFirstAndLastDayStayWhateverTheTimes)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    // The demo's May calls: the 1st at 09:30, the 3rd at 14:30, the 25th at 19:30.
    const struct {
        int firstDay;
        QTime start;
        int lastDay;
        QTime end;
        int rows;
    } cases[] = {{1, QTime(0, 0), 31, QTime(23, 59, 59), 3},
                 {1, QTime(8, 0), 31, QTime(23, 59, 59), 3},
                 {1, QTime(10, 0), 25, QTime(8, 0), 3},
                 {2, QTime(8, 0), 25, QTime(0, 0), 2},
                 {3, QTime(23, 0), 3, QTime(1, 0), 1}};
    for (const auto& [connection, sqlServer] : roads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(connection.toStdString() + " " + std::to_string(c.firstDay) + " " +
                         c.start.toString().toStdString() + " to " + std::to_string(c.lastDay) + " " +
                         c.end.toString().toStdString());
            ReportRequest r = May2025(QStringLiteral("11"));
            r.ReportStartDate = QDate(2025, 5, c.firstDay);
            r.ReportStartTime = c.start;
            r.ReportEndDate = QDate(2025, 5, c.lastDay);
            r.ReportEndTime = c.end;
            QString err;
            EXPECT_EQ(Rows(r, connection, err), c.rows) << err.toStdString();
        }
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

// "Settled By Detail" selects the jobs "Settled By Summary" counts: every settler's jobs when
// no settler is named, one settler's by the id or the name the summary shows. Runners settle
// under their calling numbers, operators (a job settled without a runner named) under their
// user ids: those come under the name "Operator".
TEST_F(ReportRoads, SettledByDetailSelectsTheJobsOfTheSummary)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    for (const auto& [connection, sqlServer] : roads) {
        SCOPED_TRACE(connection.toStdString());
        QString err;
        ReportRequest summary = May2025(QStringLiteral("22"));
        const Reports::ComposedReport c = Reports::ComposeNumberedReport(summary, true);
        const auto doc = Read(Path(QStringLiteral("Report_SQL/") + c.fileName), c.formula, connection, err);
        ASSERT_NE(doc, nullptr) << err.toStdString();
        QMap<QString, int> perSettler;
        QMap<QString, QString> names;
        for (const Reports::ReportRow& row : doc->Rows()) {
            const QString settler = row.value(QStringLiteral("ssettledby")).toString();
            ++perSettler[settler];
            names[settler] = row.value(QStringLiteral("ssettlername")).toString();
        }
        EXPECT_EQ(doc->Rows().size(), 24);
        EXPECT_EQ(perSettler.value(QStringLiteral("admin")), 4);
        EXPECT_EQ(names.value(QStringLiteral("admin")), QStringLiteral("Operator"));
        EXPECT_EQ(names.value(QStringLiteral("60-5101")), QStringLiteral("Kavitha Nair"));
        ReportRequest detail = May2025(QStringLiteral("23"));
        EXPECT_EQ(Rows(detail, connection, err), int(doc->Rows().size())) << err.toStdString();
        for (auto it = perSettler.cbegin(); it != perSettler.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            detail.ReportSettledBy = it.key();
            EXPECT_EQ(Rows(detail, connection, err), it.value()) << err.toStdString();
            if (names.value(it.key()) != QLatin1String("Operator")) {
                detail.ReportSettledBy = names.value(it.key());
                EXPECT_EQ(Rows(detail, connection, err), it.value()) << err.toStdString();
            }
        }
        // The room the operator chose limits both alike.
        summary.ReportRoomNo = detail.ReportRoomNo = QStringLiteral("1101");
        detail.ReportSettledBy.clear();
        const int inRoom = Rows(summary, connection, err);
        EXPECT_GT(inRoom, 0);
        EXPECT_EQ(Rows(detail, connection, err), inRoom);
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

// The lost-and-found print-outs take the items posted at the first and the last moment of
// their range.
TEST_F(ReportRoads, LostAndFoundPrintOutsKeepTheRangesEnds)
{
    QList<std::pair<QString, bool>> roads;
    OpenRoads(roads);
    if (HasFatalFailure())
        return;
    for (const auto& [connection, sqlServer] : roads) {
        for (const char* key : {"LFDetail", "LFSummary"}) {
            SCOPED_TRACE(connection.toStdString() + " " + key);
            PrintRequest p;
            p.PrintReportName = QString::fromLatin1(key);
            p.StartDate = QDate(2025, 5, 1);
            p.EndDate = QDate(2025, 5, 31);
            const Reports::ComposedPrintOut c = Reports::ComposePrintOut(p, QStringLiteral("Hotel"));
            const QString file = Path(QStringLiteral("Report_SQL/") + c.fileName);
            QString err;
            const int before = Rows(file, c.formula, connection, err);
            ASSERT_GE(before, 0) << err.toStdString();
            QSqlQuery q(QSqlDatabase::database(connection));
            for (const auto& [id, when] :
                 {std::pair{8801, "2025-05-01 00:00:00"}, std::pair{8802, "2025-05-31 23:59:59"}}) {
                q.prepare(
                    QStringLiteral("INSERT INTO tbLostAndFound (LostID, itemdesc, locationId, postdatetime, "
                                   "maid_id, status) VALUES (?, ?, ?, ?, ?, ?)"));
                q.addBindValue(id);
                q.addBindValue(QStringLiteral("Umbrella"));
                q.addBindValue(QStringLiteral("1101"));
                q.addBindValue(sqlServer
                                   ? QVariant(QDateTime::fromString(QString::fromLatin1(when),
                                                                    QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                   : QVariant(QString::fromLatin1(when)));
                q.addBindValue(QStringLiteral("5101"));
                q.addBindValue(1);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            const int after = Rows(file, c.formula, connection, err);
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM tbLostAndFound WHERE LostID IN (8801, 8802)")));
            EXPECT_EQ(after, before + 2) << err.toStdString();
        }
    }
    for (const auto& road : roads)
        Module_Common::RemoveConnection(road.first);
}

} // namespace test_roads
