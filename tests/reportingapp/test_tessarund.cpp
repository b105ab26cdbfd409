// Tessarund: its log and error reporter, its settings, its data source, its connection and
// its start-up with the report menu previewing a report through the ODBC data source (the
// SQLite ODBC driver over a copy of the demo hotel's database).
#include "pgtestdb.h"
#include "testsupport.h"

#include "reportingapp/modgeneral.h"

#include "reports/frmreport.h"
#include "reports/frmreportmain.h"
#include "reports/reportviewer.h"

#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <odbcinst.h>

namespace test_tessarund {

// The reporting program has no operator's main window: its windows run their statements on their
// one thread, as the program does.
const bool kWithoutTheOperatorsMainWindow = TestSupport::ProgramWithoutTheOperatorsMainWindow();

const char* kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// unixODBC finds its files through ODBCSYSINI and ODBCINI once per process: one folder for
// the whole test program, whose files each test writes afresh.
QString OdbcFolder()
{
    static QTemporaryDir dir;
    static bool set = false;
    if (!set) {
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + QStringLiteral("/user-odbc.ini")).toLocal8Bit());
        set = true;
    }
    return dir.path();
}

// The driver, and the data source "VuviVedari" over database ("" = none), written through
// the ODBC installer: unixODBC keeps what it read of its files for a while, and forgets it
// when the installer writes them.
void WriteOdbc(const QString& database)
{
    const QString folder = OdbcFolder();
    if (!QFile::exists(folder + QStringLiteral("/odbcinst.ini"))) {
        TestSupport::WriteFile(
            folder + QStringLiteral("/odbcinst.ini"),
            QStringLiteral("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\nSetup=%1\n\n")
                .arg(QString::fromLatin1(kSqliteDriver))
                .toUtf8());
        TestSupport::WriteFile(folder + QStringLiteral("/odbc.ini"), QByteArray());
        TestSupport::WriteFile(folder + QStringLiteral("/user-odbc.ini"), QByteArray());
    }
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    SQLWritePrivateProfileString("VuviVedari", nullptr, nullptr, "odbc.ini");
    if (!database.isEmpty()) {
        SQLWritePrivateProfileString("VuviVedari", "Driver", "SQLite3", "odbc.ini");
        SQLWritePrivateProfileString("VuviVedari", "Database", database.toLocal8Bit().constData(),
                                     "odbc.ini");
        SQLWritePrivateProfileString("VuviVedari", "Timeout", "5000", "odbc.ini");
    }
    SQLSetConfigMode(ODBC_BOTH_DSN);
}

// The database behind the data source: one place for the whole test program (the driver
// manager keeps what it read of a data source for a while), a fresh demo copy for each test.
QString DataFolder() { return OdbcFolder() + QStringLiteral("/data"); }
QString DemoDatabase() { return DataFolder() + QStringLiteral("/VuviVedari.db"); }
bool FreshDemoDatabase()
{
    QDir().mkpath(DataFolder());
    QFile::remove(DemoDatabase());
    return TestSupport::CopyDemoDatabase(DemoDatabase());
}

class Tessarund : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QCoreApplication::setApplicationName(QStringLiteral("Tessarund"));
        modGeneral::ResetState();
        ASSERT_TRUE(FreshDemoDatabase());
        WriteOdbc(DemoDatabase());
    }
    void TearDown() override
    {
        if (menu_)
            delete menu_.data();
        modGeneral::ReleaseConnection();
        modGeneral::ReleaseInstance();
        QCoreApplication::setApplicationName(QString());
        ProgramFolderFixture::TearDown();
    }
    QString HrsLog() const { return TestSupport::ReadFile(modGeneral::LogPath(Clock::Today())); }

    QPointer<frmReportMain> menu_;
};

// ---- log lines -------------------------------------------------------------------------------

TEST_F(Tessarund, LogLinesHaveTheirFormat)
{
    struct Case {
        const char* window;
        const char* label;
        qint32 number;
        const char* description;
        const char* line;
    } cases[] = {
        {"", "ExecRS", -2147467259, "no such table",
         "   ***                      \tExecRS\t-2147467259-no such table"},
        {"frmMain", "frmMain - ReloadServiceGroup", 5, "x",
         "   frmMain                  \tfrmMain - ReloadServiceGroup\t5-x"},
        {"aWindowNameLongerThanTwentyFive", "L", 1, "d", "   aWindowNameLongerThanTwen\tL\t1-d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modGeneral::ErrorLogText(c.window, c.label, c.number, c.description),
                  QString::fromLatin1(c.line));
    EXPECT_EQ(modGeneral::ErrorBoxText("", "ConnectDB", 13, "Type mismatch"),
              QStringLiteral("ConnectDB\r\nType mismatch - 13"));
    EXPECT_EQ(modGeneral::ErrorBoxText("frmMain", "", 13, "Type mismatch"),
              QStringLiteral("frmMain::Type mismatch - 13"));
    EXPECT_EQ(modGeneral::LogLine(QTime(7, 5, 3), QStringLiteral("   ***")),
              QStringLiteral("07:05:03   ***"));
    EXPECT_TRUE(modGeneral::LogPath(QDate(2026, 3, 9)).endsWith(QStringLiteral("/Log/HRS-09032026.log")));

    // The reporter writes "HH:MM:SS" and the text with no blank between; after midnight the
    // next day's file.
    Clock::SetFixed(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 58)));
    Module_Common::SetError(5, QStringLiteral("first"));
    modGeneral::ReportError(nullptr, QStringLiteral("ExecRS"), false, true);
    Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1)));
    Module_Common::SetError(5, QStringLiteral("second"));
    modGeneral::ReportError(nullptr, QStringLiteral("ExecRS"), false, true);
    Module_Common::SetError(5, QStringLiteral("not written"));
    modGeneral::ReportError(nullptr, QStringLiteral("ExecRS"), false, false);
    EXPECT_EQ(TestSupport::ReadFile(modGeneral::LogPath(QDate(2026, 3, 9))),
              QStringLiteral("23:59:58   ***                      \tExecRS\t5-first\r\n"));
    EXPECT_EQ(TestSupport::ReadFile(modGeneral::LogPath(QDate(2026, 3, 10))),
              QStringLiteral("00:00:01   ***                      \tExecRS\t5-second\r\n"));
    EXPECT_FALSE(Module_Common::HasError());
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
}

// ---- settings --------------------------------------------------------------------------------

TEST_F(Tessarund, SettingsReadTheirDefaultsAndRefuseANonTruthValue)
{
    struct Case {
        const char* name;
        const char* file; // nullptr: no settings file
        bool ok;
        bool sqlServer;
        const char* dataSource;
    } cases[] = {
        {"no file", nullptr, true, false, "VuviVedari.mdb"},
        {"no section", "[Other]\nSQLServer=1\n", true, false, "VuviVedari.mdb"},
        {"zero", "[General]\nSQLServer=0\nDATA_SOURCE=demo.db\n", true, false, "demo.db"},
        {"True", "[GENERAL]\nSQLServer=True\n", true, true, "VuviVedari.mdb"},
        {"empty value reads as the default", "[General]\nSQLServer=\n", true, false, "VuviVedari.mdb"},
        {"a word", "[General]\nSQLServer=yes\n", false, false, "VuviVedari.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path(QStringLiteral("VADazuze.ini")));
        if (c.file)
            TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), c.file);
        modGeneral::ResetState();
        MsgBoxSeam::Clear();
        EXPECT_EQ(modGeneral::LoadINIFile(), c.ok);
        EXPECT_EQ(modGeneral::Current().DataSource, QString::fromLatin1(c.dataSource));
        if (c.ok) {
            EXPECT_EQ(modGeneral::Current().SQLServer, c.sqlServer);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
        } else {
            ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("LoadINIFile\r\n")));
            EXPECT_TRUE(HrsLog().contains(QStringLiteral("\tLoadINIFile\t13-")));
        }
    }
}

// ---- the data source -------------------------------------------------------------------------

TEST_F(Tessarund, TheDataSourceIsMadeKeptOrItsFailureReported)
{
    // An existing data source is kept as it is.
    const QString before = TestSupport::ReadFile(OdbcFolder() + QStringLiteral("/odbc.ini"));
    EXPECT_TRUE(modGeneral::CreateSystemDSN(QStringLiteral("VuviVedari"), QStringLiteral("x.mdb")));
    EXPECT_EQ(TestSupport::ReadFile(OdbcFolder() + QStringLiteral("/odbc.ini")), before);

    // None defined, and a driver that is not installed: reported in a box and the log.
    WriteOdbc(QString());
    MsgBoxSeam::Clear();
    EXPECT_FALSE(modGeneral::CreateSystemDSN(QStringLiteral("VuviVedari"), QStringLiteral("x.mdb")));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("CreateSystemDSN\r\n")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("SQL Server")));
    EXPECT_TRUE(HrsLog().contains(QStringLiteral("\tCreateSystemDSN\t")));

    // An installed driver: the installer makes the system data source.
    modGeneral::Current().OdbcDriver = QStringLiteral("SQLite3");
    MsgBoxSeam::Clear();
    EXPECT_TRUE(modGeneral::CreateSystemDSN(QStringLiteral("VuviVedari"), QStringLiteral("x.mdb")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    const QString made = TestSupport::ReadFile(OdbcFolder() + QStringLiteral("/odbc.ini"));
    EXPECT_TRUE(made.contains(QStringLiteral("[VuviVedari]"))) << made.toStdString();
    EXPECT_FALSE(made.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
}

// ---- the connection --------------------------------------------------------------------------

TEST_F(Tessarund, AFailedConnectionCanBeRetriedWithoutARestart)
{
    // The data source's database cannot be opened (its folder is missing).
    ASSERT_TRUE(QDir(DataFolder()).removeRecursively());
    MsgBoxSeam::Clear();
    EXPECT_FALSE(modGeneral::ConnectDB());
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("ConnectDB\r\n")));
    EXPECT_TRUE(HrsLog().contains(QStringLiteral("\tConnectDB\t")));
    Module_Common::Recordset rs;
    QString err;
    EXPECT_FALSE(modGeneral::ExecRS(QStringLiteral("select nBlock from BlockNo"), rs, err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(HrsLog().contains(QStringLiteral("\tExecRS\t")));

    // The database is put back: the next ConnectDB opens.
    ASSERT_TRUE(FreshDemoDatabase());
    EXPECT_TRUE(modGeneral::ConnectDB()) << HrsLog().toStdString();
    EXPECT_TRUE(modGeneral::ExecRS(QStringLiteral("select nBlock,DefaultRunner from BlockNo order by nBlock"),
                                   rs, err));
    EXPECT_EQ(rs.Text(1), QStringLiteral("60-9101"));
    // A blank statement and a query without rows: false, nothing logged.
    const QString log = HrsLog();
    EXPECT_FALSE(modGeneral::ExecRS(QStringLiteral("   "), rs, err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_FALSE(modGeneral::ExecRS(QStringLiteral("select nBlock from BlockNo where nBlock=99"), rs, err));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(HrsLog(), log);
    // CloseDB leaves the connection open.
    modGeneral::CloseDB();
    EXPECT_TRUE(modGeneral::DBConnectionOpen());
}

// The stations' database on PostgreSQL with a login of its own: the program logs in as the
// stations do ([General] DBUser and DBPassword), and as "sa" where the settings name none.
TEST_F(Tessarund, ItLogsInWithTheStationsLogin)
{
    if (PgTestDb::Port() == 0)
        GTEST_SKIP() << "OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road";
    const QString name = QStringLiteral("olvreport_%1").arg(QCoreApplication::applicationPid());
    struct Dropped {
        QString name;
        ~Dropped()
        {
            PgTestDb::DropDatabaseNamed(name);
            PgTestDb::RunPsqlCommand(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS ") + name);
        }
    } dropped{name};
    const QString made = PgTestDb::MakeDatabaseInEncoding(name, QStringLiteral("UTF8"));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    const QString role = PgTestDb::RunPsqlCommand(
        QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'Rep-0rt'").arg(name));
    ASSERT_TRUE(role.isEmpty()) << role.toStdString();
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    SQLWritePrivateProfileString("VuviVedari", nullptr, nullptr, "odbc.ini");
    const QByteArray port = QByteArray::number(PgTestDb::Port());
    for (const auto& [key, value] :
         {std::pair<const char*, QByteArray>{"Driver", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"},
          {"Servername", "127.0.0.1"}, {"Port", port}, {"Database", name.toLatin1()}})
        SQLWritePrivateProfileString("VuviVedari", key, value.constData(), "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);

    const struct {
        const char* settings;
        const char* loggedIn; // nullptr: refused
    } cases[] = {
        {"[General]\nSQLServer=1\nDBUser=%1\nDBPassword=Rep-0rt\n", "%1"},
        {"[General]\nSQLServer=1\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), QString::fromLatin1(c.settings).arg(name).toUtf8());
        modGeneral::ResetState();
        MsgBoxSeam::Clear();
        ASSERT_TRUE(modGeneral::LoadINIFile());
        if (!c.loggedIn) {
            EXPECT_FALSE(modGeneral::ConnectDB());
            ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("\"sa\"")))
                << MsgBoxSeam::ShownTexts().first().toStdString();
            continue;
        }
        ASSERT_TRUE(modGeneral::ConnectDB()) << HrsLog().toStdString();
        Module_Common::Recordset rs;
        QString err;
        ASSERT_TRUE(modGeneral::ExecRS(QStringLiteral("select current_user"), rs, err)) << err.toStdString();
        EXPECT_EQ(rs.Text(0), QString::fromLatin1(c.loggedIn).arg(name));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
        // The password reaches no log.
        EXPECT_FALSE(HrsLog().contains(QStringLiteral("Rep-0rt")));
    }
}

// ---- the program -----------------------------------------------------------------------------

// Presses Preview; when the modal viewer is up, writes what it shows to pdfPath and closes it.
bool PreviewToPdf(frmReportMain* menu, const QString& pdfPath)
{
    bool exported = false;
    QPointer<QTimer> timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* viewer = qobject_cast<frmReport*>(QApplication::activeModalWidget());
        const int waited = timer->property("waited").toInt() + 1;
        timer->setProperty("waited", waited);
        if (!viewer && waited < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (!viewer)
            return;
        QString err;
        exported = QTest::qWaitFor([viewer] { return !viewer->Loading(); }, TestSupport::Scaled(60000)) &&
                   viewer->Viewer()->HasReport() && viewer->Viewer()->ExportPdf(pdfPath, err);
        viewer->close();
    });
    timer->start();
    QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
    if (timer && timer->isActive())
        delete timer.data();
    return exported;
}

QString PdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(Tessarund, TheProgramStartsChoosesAReportAndPreviewsIt)
{
    // SQLServer=0 in the file: the program still reads through the data source.
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                           "[General]\nSQLServer=0\nODBCDriver=SQLite3\n");
    frmReportMain* menu = nullptr;
    ASSERT_EQ(modGeneral::Main(&menu), modGeneral::StartOutcome::Running);
    menu_ = menu;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Globals::Workstation.SQLServer);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Report_SQL/JobMasterSum.rpt"))));
    EXPECT_TRUE(menu->windowTitle().startsWith(QStringLiteral("Halvoric Call Center Reporting version  <")));
    // Reports 1 to 20, every service group ticked, no status list.
    EXPECT_EQ(menu->findChild<QRadioButton*>(QStringLiteral("Option1_20"))->isHidden(), true);
    EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("lstStatus"))->isHidden());
    auto* groups = menu->findChild<QListWidget*>(QStringLiteral("lstJobType"));
    ASSERT_GT(groups->count(), 3);
    for (int i = 0; i < groups->count(); ++i)
        EXPECT_EQ(groups->item(i)->checkState(), Qt::Checked);
    auto* sites = menu->findChild<QComboBox*>(QStringLiteral("cboProperty"));
    ASSERT_EQ(sites->count(), 3);

    // A second copy does not start.
    MsgBoxSeam::Clear();
    EXPECT_EQ(modGeneral::Main(), modGeneral::StartOutcome::AlreadyRunning);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownTexts().first(),
              QStringLiteral("Another Instance of This Application Is Already Running !"));

    // Summary Service Request of May 2025 for the Harbour Tower.
    auto* option = menu->findChild<QRadioButton*>(QStringLiteral("Option1_1"));
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    menu->findChild<QDateTimeEdit*>(QStringLiteral("DTStartDate"))->setDate(QDate(2025, 5, 1));
    menu->findChild<QDateTimeEdit*>(QStringLiteral("DTEndDate"))->setDate(QDate(2025, 5, 31));
    sites->setCurrentIndex(1);
    ASSERT_TRUE(PreviewToPdf(menu, Path(QStringLiteral("summary.pdf")))) << HrsLog().toStdString();
    EXPECT_EQ(menu->LastRequest().ReportNumber, QStringLiteral("2"));
    EXPECT_EQ(menu->LastRequest().ReportDefaultRunner, QStringLiteral("60-9101"));
    EXPECT_EQ(menu->LastRequest().ReportJobTypeFilter, QString());
    const QString text = PdfText(Path(QStringLiteral("summary.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Summary Service Request"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01/May/2025"))) << text.toStdString();
    EXPECT_TRUE(HrsLog().isEmpty()) << HrsLog().toStdString();
    // The connection stays open after the viewer has closed.
    EXPECT_TRUE(modGeneral::DBConnectionOpen());
}

TEST_F(Tessarund, AFailedReportLoadIsShownAndLogged)
{
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), "[General]\nODBCDriver=SQLite3\n");
    frmReportMain* menu = nullptr;
    ASSERT_EQ(modGeneral::Main(&menu), modGeneral::StartOutcome::Running);
    menu_ = menu;
    QFile::remove(Path(QStringLiteral("Report_SQL/JobMaster.rpt")));
    MsgBoxSeam::Clear();
    PreviewToPdf(menu, Path(QStringLiteral("none.pdf")));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("frmReport - \r\n")));
    EXPECT_TRUE(HrsLog().contains(QStringLiteral("   ***                      \tfrmReport - \t53-")));
}

// The picture of the program's menu in the documentation (OLV_SCREENSHOT_DIR).
TEST_F(Tessarund, ScreenshotOfTheReportMenu)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), "[General]\nODBCDriver=SQLite3\n");
    frmReportMain* menu = nullptr;
    ASSERT_EQ(modGeneral::Main(&menu), modGeneral::StartOutcome::Running);
    menu_ = menu;
    QApplication::processEvents();
    EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("/tessarund.png")));
}

} // namespace test_tessarund
