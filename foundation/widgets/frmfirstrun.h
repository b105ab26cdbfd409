#pragma once
// frmFirstRun: the set-up of a workstation where the client has never run. It creates the
// "VuviVedari" data source of the call-center database (unixODBC: a template with the
// database server's name filled in, installed with odbcinst), writes the call-center server's
// address into VADazuze.ini and records what it did in FirstRun.dat, the marker that the
// set-up has happened. An address the next start would refuse (a blank one) is refused before
// Run, as a database server name that would change the data source is. The marker is written only by a run that went through: closing the
// dialog, or a run in which a step failed, leaves the station to be set up at the next start.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frmFirstRun;
}

namespace FirstRun {

// The marker in the templates where the database server's name goes.
QString ServerMarker();
// True on a 64-bit machine (the word size of the program).
bool Is64BitMachine();
// The machine as the set-up sees it: "64 bit " or "32 bit " and the name of the operating
// system this program runs on.
QString MachineLabel(bool is64);
// What happens after the dialog, said on it and in its last box: the program ends and is started
// again.
QString EndsText();
// The template's file name for the machine: "odbc-x64.ini" or "odbc-x86.ini".
QString TemplateName(bool is64);
// The template's text: the copy in the program folder when there is one, else the copy built
// into the program. path gets the program-folder path either way (for messages).
QString ReadTemplate(bool is64, QString& path);
// A database server name the set-up accepts: letters, digits, ".", "-", "_", "\", ":" and
// blanks, not empty. Anything else (line breaks, "=", "[", quotes ...) would change what the
// data source says, so it is refused.
bool IsValidServerName(const QString& name);
// The template with every marker replaced by the server name.
QString FillTemplate(const QString& templateText, const QString& serverName);
// odbcinst's arguments that install the data-source file: a system data source in the folder
// named by ODBCSYSINI when that is set, else the user's own ($ODBCINI or ~/.odbc.ini).
QStringList InstallerArguments(const QString& dataSourceFile);
// The file written from the template in the program folder and installed.
QString DataSourceFileName();
// The box of a set-up that did not go through: what failed (one line each), what was done all
// the same, and what to do (the station stays unmarked, so the set-up comes again).
QString FailureText(const QStringList& failed, const QStringList& done);
// The definition of the data source "VuviVedari" the station has already ("" when none), as
// the installer program lists it.
QString ExistingDataSource(const QString& installer);

} // namespace FirstRun

class frmFirstRun : public QDialog {
    Q_OBJECT
public:
    explicit frmFirstRun(QWidget* parent = nullptr);
    ~frmFirstRun() override;

    // Closed without a set-up that went through: the person is told that the station is not set
    // up and that the program ends.
    void done(int result) override;

    // Appends one entry to FirstRun.dat: the message, or the present date and time when it
    // is "", then CR LF. False (reported, no box) when the file could not be written.
    bool CreateFirstRunLogFile(const QString& message);
    // The set-up itself; each step on its own, a failing one logged and skipped. Only a run in
    // which every step went through writes FirstRun.dat (the time the dialog opened, then the
    // record of the steps): true. Otherwise the marker stays unwritten, so the next start
    // offers the set-up again, and *failure (when given) gets the box's text.
    bool PerformFirstRun(QString* failure = nullptr);

    // The installer program (tests may point it elsewhere) and the word-size answer used for
    // the template choice.
    QString InstallerProgram = QStringLiteral("odbcinst");
    bool Use64BitTemplate = FirstRun::Is64BitMachine();

private:
    void Load();
    void Command1_Click();

    std::unique_ptr<Ui::frmFirstRun> ui;
    QString openedAt_; // the first line of the record: when the dialog opened
};
