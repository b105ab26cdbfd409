// Tessarund's start-up, settings, data source, database routines, error reporter and log.
#include "modgeneral.h"

#include "reports/frmreport.h"
#include "reports/frmreportmain.h"
#include "reports/reportwindows.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/recordset.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QObject>

#include <memory>

#include <odbcinst.h>

namespace modGeneral {
namespace {

const QString kConnection = QStringLiteral("tessarund_main");

std::unique_ptr<QLockFile>& InstanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// The installer's own description of its last failure.
QString InstallerError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {0};
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof(message) - 1, &length) == SQL_NO_DATA || length == 0)
        return QStringLiteral("The ODBC installer gave no reason.");
    return QString::fromLocal8Bit(message, length);
}

QString OdbcText(const char* section, const char* key, const char* file)
{
    char value[512] = {0};
    const int n = SQLGetPrivateProfileString(section, key, "", value, sizeof(value) - 1, file);
    return n > 0 ? QString::fromLocal8Bit(value, n) : QString();
}

// The report menu's services in this program: its own database routines and reporter, and
// the client's viewer reporting through them.
class ProgramServices : public Reports::ReportMenuServices {
public:
    // On the program's one thread, its connection opened afresh for the query: a connection that
    // cannot be opened, or a statement that fails, is logged here and told by the menu.
    Module_Common::ReadResult Query(const QString& sql) override
    {
        Module_Common::RemoveConnection(kConnection);
        Module_Common::StationOutcome out;
        if (!Module_Common::OpenConnection(kConnection, true, DataSourceName())) {
            out.openError = Module_Common::CurrentError().description;
            ReportError(nullptr, QStringLiteral("ConnectDB"), false, true);
            return Module_Common::ReadResult::Failure(out);
        }
        out.opened = true;
        Module_Common::Recordset rs;
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        if (!Module_Common::RunOnConnection(db, sql, rs, out.errText)) {
            ReportError(nullptr, QStringLiteral("ExecRS"), false, true);
            return Module_Common::ReadResult::Failure(out);
        }
        return Module_Common::ReadResult::Read(std::move(rs));
    }
    void ReportFailure(const QObject* window, const QString& label, qint32 number,
                       const QString& description) override
    {
        Module_Common::SetError(number, description);
        ReportError(window, label, true, true);
    }
    bool ShowReport(const Reports::ReportRequest& request, QWidget* parent) override
    {
        frmReport viewer(parent);
        viewer.SetFailureReporter([](const QString& label, qint32 number, const QString& description) {
            Module_Common::SetError(number, description);
            ReportError(nullptr, label, true, true);
        });
        // A request refused or a report that could not be opened was told: no empty viewer follows.
        if (!viewer.LoadRequest(request))
            return false;
        viewer.exec();
        return viewer.LoadSucceeded();
    }
};

} // namespace

State& Current()
{
    static State state;
    return state;
}

void ResetState() { Current() = State{}; }

QString DataSourceName() { return QStringLiteral("VuviVedari"); }

// ---- log and error reporter ------------------------------------------------------------------

QString LogPath(const QDate& day)
{
    return Module_Main::InProgramFolder(QStringLiteral("Log/HRS-") +
                                        day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log"));
}

QString LogLine(const QTime& time, const QString& text)
{
    return time.toString(QStringLiteral("HH:mm:ss")) + text;
}

void WriteLog(const QString& text)
{
    const QDateTime now = Clock::Now();
    QDir().mkpath(Module_Main::InProgramFolder(QStringLiteral("Log")));
    QFile file(LogPath(now.date()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((LogLine(now.time(), text) + QStringLiteral("\r\n")).toUtf8());
}

QString ErrorLogText(const QString& windowName, const QString& label, qint32 number,
                     const QString& description)
{
    const QString name = windowName.isEmpty() ? QStringLiteral("***") : windowName;
    return QStringLiteral("   ") + name.leftJustified(25, QLatin1Char(' '), true) + QLatin1Char('\t') +
           label + QLatin1Char('\t') + QString::number(number) + QLatin1Char('-') + description;
}

QString ErrorBoxText(const QString& windowName, const QString& label, qint32 number,
                     const QString& description)
{
    QString text;
    if (!windowName.isEmpty())
        text += windowName + QStringLiteral("::");
    if (!label.isEmpty())
        text += label + QStringLiteral("\r\n");
    return text + description + QStringLiteral(" - ") + QString::number(number);
}

void ReportError(const QObject* window, const QString& label, bool showBox, bool writeLog)
{
    const Module_Common::ErrorInfo err = Module_Common::CurrentError();
    const QString name = window ? window->objectName() : QString();
    if (showBox)
        Module_Common::ShowErrorBox(ErrorBoxText(name, label, err.number, err.description),
                                    const_cast<QWidget*>(qobject_cast<const QWidget*>(window)));
    if (writeLog)
        WriteLog(ErrorLogText(name, label, err.number, err.description));
    Module_Common::ClearError();
}

// ---- settings and data source ----------------------------------------------------------------

bool LoadINIFile()
{
    State& s = Current();
    const QString file = s.IniFile.isEmpty() ? Module_Main::MainIni() : s.IniFile;
    s.DataSource =
        Module_Common::ReadProfileString(file, QStringLiteral("GENERAL"), QStringLiteral("DATA_SOURCE"),
                                         QStringLiteral("VuviVedari.mdb"), 200)
            .trimmed();
    QString sqlServer =
        Module_Common::ReadProfileString(file, QStringLiteral("GENERAL"), QStringLiteral("SQLServer"),
                                         QStringLiteral("0"), 200)
            .trimmed();
    // A key written without a value reads as the default.
    if (sqlServer.isEmpty())
        sqlServer = QStringLiteral("0");
    bool ok = false;
    const bool value = Module_Common::ToBoolean(sqlServer, &ok);
    if (!ok) {
        Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        ReportError(nullptr, QStringLiteral("LoadINIFile"), true, true);
        return false;
    }
    s.SQLServer = value;
    s.OdbcDriver =
        Module_Common::ReadProfileString(file, QStringLiteral("GENERAL"), QStringLiteral("ODBCDriver"),
                                         QStringLiteral("SQL Server"), 200)
            .trimmed();
    if (s.OdbcDriver.isEmpty())
        s.OdbcDriver = QStringLiteral("SQL Server");
    // The client's login on the same database (the stations' DBUser and DBPassword), "sa" where
    // none is given.
    Module_Main::ReadDatabaseLogin(file);
    return true;
}

bool CreateSystemDSN(const QString& dsnName, const QString& dataSource)
{
    Q_UNUSED(dataSource); // the server's data source needs no file
    const QByteArray dsn = dsnName.toLocal8Bit();
    // A data source of that name, the user's or the system's, is kept as it is.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    if (!OdbcText(dsn.constData(), "Driver", "odbc.ini").isEmpty())
        return true;

    const QString driver = Current().OdbcDriver;
    const QByteArray driverName = driver.toLocal8Bit();
    bool made = false;
    QString reason;
    if (OdbcText(driverName.constData(), "Driver", "odbcinst.ini").isEmpty()) {
        reason = QStringLiteral("The ODBC driver \"%1\" is not installed.").arg(driver);
    } else {
        // The driver's own set-up first; a driver without one gets the entry written by the
        // installer itself.
        QByteArray attributes = "DSN=" + dsn;
        attributes.append('\0');
        attributes.append("UID=" + Globals::Workstation.DBUser.toLocal8Bit());
        attributes.append('\0');
        attributes.append('\0');
        made = SQLConfigDataSource(nullptr, ODBC_ADD_SYS_DSN, driverName.constData(), attributes.constData());
        if (!made) {
            SQLSetConfigMode(ODBC_SYSTEM_DSN);
            made = SQLWriteDSNToIni(dsn.constData(), driverName.constData());
            if (!made)
                reason = InstallerError();
            SQLSetConfigMode(ODBC_BOTH_DSN);
        }
    }
    if (!made) {
        Module_Common::SetError(
            Module_Common::ErrNo::Database,
            QStringLiteral("The data source %1 could not be created: %2").arg(dsnName, reason));
        ReportError(nullptr, QStringLiteral("CreateSystemDSN"), true, true);
    }
    return made;
}

// ---- database --------------------------------------------------------------------------------

bool ConnectDB()
{
    // Whatever became of the held connection (open, or never opened), a new one replaces it.
    Module_Common::RemoveConnection(kConnection);
    if (!Module_Common::OpenConnection(kConnection, true, DataSourceName())) {
        ReportError(nullptr, QStringLiteral("ConnectDB"), true, true);
        return false;
    }
    return true;
}

bool ExecRS(const QString& sql, Module_Common::Recordset& rs, QString& errText)
{
    errText.clear();
    if (sql.trimmed().isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (!Module_Common::RunOnConnection(db, sql, rs, errText)) {
        rs.Close();
        ReportError(nullptr, QStringLiteral("ExecRS"), false, true);
        return false;
    }
    if (rs.IsOpen() && rs.RecordCount() > 0) {
        rs.MoveFirst();
        return true;
    }
    rs.Close();
    return false;
}

void CloseDB() {}

bool DBConnectionOpen()
{
    return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen();
}

void ReleaseConnection() { Module_Common::RemoveConnection(kConnection); }

// ---- start-up --------------------------------------------------------------------------------

StartOutcome Main(frmReportMain** menu)
{
    if (menu)
        *menu = nullptr;
    // 1. One instance.
    auto lock = std::make_unique<QLockFile>(Module_Main::InProgramFolder(QStringLiteral("Tessarund.lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        Module_Common::ShowErrorBox(
            QStringLiteral("Another Instance of This Application Is Already Running !"));
        return StartOutcome::AlreadyRunning;
    }
    // 2. and 3. The settings.
    Current().IniFile = Module_Main::MainIni();
    if (!LoadINIFile())
        return StartOutcome::SettingsFailed;
    InstanceLock() = std::move(lock);
    // 4. Always the server's data source, its report folder and its literals.
    Current().SQLServer = true;
    Globals::Workstation.SQLServer = true;
    Globals::Workstation.DataSource = Current().DataSource;
    // 5. The data source.
    CreateSystemDSN(DataSourceName(), Current().DataSource);
    // The report files shipped with the program (files edited on site are kept).
    QString err;
    if (!Reports::InstallReportFiles(Module_Main::ProgramFolder(), err)) {
        Module_Common::SetError(Module_Common::ErrNo::PathNotFound, err);
        ReportError(nullptr, QStringLiteral("InstallReportFiles"), false, true);
    }
    // 6. The report menu, not modal; the program runs while it is open.
    auto* window =
        new frmReportMain(std::make_shared<ProgramServices>(), Reports::ReportProgram::ReportingProgram);
    window->setObjectName(QStringLiteral("frmMain"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (menu)
        *menu = window;
    return StartOutcome::Running;
}

void ReleaseInstance() { InstanceLock().reset(); }

} // namespace modGeneral
