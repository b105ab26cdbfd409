#pragma once
// Tessarund's own start-up, settings, data source, database routines, error reporter and log.
// It shares the client's report menu, viewer and report engine (reports/) and the client's
// access layer (foundation/), and keeps apart only what differs:
//   - its settings: [GENERAL] DATA_SOURCE and SQLServer of VADazuze.ini; it always works
//     through the ODBC data source "VuviVedari", whatever SQLServer says, with the client's
//     login ([General] DBUser and DBPassword, "sa" where not given);
//   - its data source: created through unixODBC's installer when no data source of that name
//     is defined yet (an existing one is kept);
//   - its connection: one of its own, opened afresh by every ConnectDB (so a failed one can be
//     tried again without a restart), never closed by CloseDB;
//   - its error reporter, which asks whether to write the log line and titles its boxes
//     "Tessarund", and its log Log/HRS-ddmmyyyy.log ("HH:MM:SS" directly followed by the text).
#include <QDate>
#include <QString>
#include <QTime>

class QObject;
class frmReportMain;

namespace Module_Common {
class Recordset;
}

namespace modGeneral {

// The program's state for the whole run.
struct State {
    QString IniFile;                                       // the settings file
    QString DataSource = QStringLiteral("VuviVedari.mdb"); // [GENERAL] DATA_SOURCE
    bool SQLServer = false;                                // read from the file, then always true
    QString OdbcDriver = QStringLiteral("SQL Server");     // [GENERAL] ODBCDriver: the data source's driver
};
State& Current();
void ResetState(); // tests

// The data source the program reads through.
QString DataSourceName(); // "VuviVedari"

// ---- log and error reporter ------------------------------------------------------------------
// Log/HRS-ddmmyyyy.log in the program folder.
QString LogPath(const QDate& day);
// One log line: the time as "HH:MM:SS" directly followed by the text.
QString LogLine(const QTime& time, const QString& text);
// Appends one line to the day's log; every failure is ignored.
void WriteLog(const QString& text);
// The reporter's texts: the log line's text (three blanks, the window's name or "***" in
// exactly 25 characters, TAB, label, TAB, number "-" description) and the box text (the
// window's name and "::", the label and a line break, the description, " - " and the number).
QString ErrorLogText(const QString& windowName, const QString& label, qint32 number,
                     const QString& description);
QString ErrorBoxText(const QString& windowName, const QString& label, qint32 number,
                     const QString& description);
// Reports the current error (Module_Common::SetError): a box titled "Tessarund" when showBox,
// the log line when writeLog; then clears the error.
void ReportError(const QObject* window, const QString& label, bool showBox, bool writeLog);

// ---- settings and data source ----------------------------------------------------------------
// Reads DATA_SOURCE, SQLServer (and ODBCDriver) of [GENERAL], and the login as the client reads
// it (Module_Main::ReadDatabaseLogin). An SQLServer value that is
// empty reads as the default "0"; one that is no truth value is reported ("LoadINIFile", box
// and log) and gives false.
bool LoadINIFile();
// Makes the system data source dsnName for the configured driver through the ODBC installer,
// unless a data source of that name is already defined. A failure is reported
// ("CreateSystemDSN", box and log) and gives false.
bool CreateSystemDSN(const QString& dsnName, const QString& dataSource);

// ---- database --------------------------------------------------------------------------------
// Opens a new connection in place of the held one (whatever its state). A failure is reported
// ("ConnectDB", box and log) and gives false; the next call tries again.
bool ConnectDB();
// True when the query returned rows (rs on the first). A blank statement gives false at once;
// a failure is reported ("ExecRS", log only) with errText set. No reconnection, no retry.
bool ExecRS(const QString& sql, Module_Common::Recordset& rs, QString& errText);
// Leaves the connection open: the next ConnectDB replaces it.
void CloseDB();
bool DBConnectionOpen();
void ReleaseConnection(); // program end, tests

// ---- start-up --------------------------------------------------------------------------------
enum class StartOutcome { Running, AlreadyRunning, SettingsFailed };
// The start-up: one instance, the settings, the data source, the report files, then the report
// menu shown (not modal). menu receives the menu when the program runs.
StartOutcome Main(frmReportMain** menu = nullptr);
void ReleaseInstance(); // tests

} // namespace modGeneral
