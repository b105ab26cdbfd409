// frmFirstRun: first-run set-up of a workstation.
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/captions.h"
#include "foundation/widgets/formcaptions.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/frmsettingsmodel.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/msgbox.h"
#include "ui_frmfirstrun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QSysInfo>

// The built-in templates live in a resource of this static library.
static void InitFirstRunResources()
{
    // The linker can drop a static library's resources unless something refers to them, hence the
    // explicit registration. The static local makes it run once. Q_INIT_RESOURCE cannot be used
    // inside a namespace, so this function must stay at global scope.
    static const bool done = [] {
        Q_INIT_RESOURCE(frmfirstrun);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Written out explicitly because the files here are opened without text mode, so Qt turns no line
// ends into CR LF by itself.
const QString CRLF = QStringLiteral("\r\n");

// The platform's own version record, as far as the set-up writes it down.
struct OsVersionInfo {
    qint32 dwOSVersionInfoSize = 0;
    QString dwPlatformId;
};

// The size passed in is merely echoed into the record; it has no influence on the kernel name and
// version, which come from QSysInfo.
OsVersionInfo GetVersionInfo(qint32 recordSize)
{
    OsVersionInfo info;
    info.dwOSVersionInfoSize = recordSize;
    info.dwPlatformId = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    return info;
}

// Reports the current error of one failed step and lets the set-up go on.
void StepFailed(qint32 number, const QString& description)
{
    // Takes off the wait cursor PerformFirstRun put on, so the rest of the run goes on with the
    // normal pointer. Qt ignores a restore when no override cursor is left, which is why
    // PerformFirstRun can still restore at its end.
    QApplication::restoreOverrideCursor();
    Module_Common::ReportError(nullptr, QStringLiteral("CheckFirstRun : "), false, number, description);
}

} // namespace

namespace FirstRun {

QString ServerMarker() { return QStringLiteral("<<<RIR PATH>>>"); }

bool Is64BitMachine() { return QSysInfo::WordSize == 64; }

// The caption must keep its %1, since that is where 64 or 32 goes in before the system's name is
// added.
QString MachineLabel(bool is64)
{
    return Module_Main::CaptionText(1190, QStringLiteral("%1 bit")).arg(is64 ? 64 : 32) + QLatin1Char(' ') +
           QSysInfo::prettyProductName();
}

QString EndsText()
{
    return Module_Main::CaptionText(
        1069, QStringLiteral("When the set-up has run, the program ends: start it again to log in."));
}

// Asks the installer program to list the data source by name. An installer that cannot start,
// hangs, fails or lists something else gives the same empty answer as a station without the data
// source, and PerformFirstRun then installs without a question.
QString ExistingDataSource(const QString& installer)
{
    QProcess query;
    query.start(installer, {QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("VuviVedari")});
    // waitForFinished also returns false when the process never started. After the 30 second limit
    // the process is killed and waited for, so that the QProcess is not destroyed while its
    // program still runs.
    if (!query.waitForFinished(30000)) {
        query.kill();
        query.waitForFinished();
        return QString();
    }
    const QString listed = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // A zero exit code alone is not enough: the listing must open with the section header, so that
    // other output is not shown to the person as an existing definition.
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
        !listed.startsWith(QStringLiteral("[VuviVedari]"), Qt::CaseInsensitive))
        return QString();
    return listed;
}

QString TemplateName(bool is64)
{
    return is64 ? QStringLiteral("odbc-x64.ini") : QStringLiteral("odbc-x86.ini");
}

QString DataSourceFileName() { return QStringLiteral("ZAVADA.ini"); }

// A copy in the program folder wins whatever it holds: if it exists, the built-in one is not
// consulted. An empty result means that there is no usable template, and PerformFirstRun then
// names path in its message.
QString ReadTemplate(bool is64, QString& path)
{
    path = Module_Main::InProgramFolder(TemplateName(is64));
    if (QFileInfo::exists(path))
        return Module_Common::ReadWholeFile(path);
    // Must come before the open below, which looks for the file among the registered resources.
    InitFirstRunResources();
    QFile builtIn(QStringLiteral(":/odbc/") + TemplateName(is64));
    if (!builtIn.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(builtIn.readAll());
}

// Blanks are allowed inside the name, so a name of blanks alone would match the pattern; the
// trimmed test refuses it. For example "srv01\main" passes, while "srv;x=1" fails on ";" and "=".
bool IsValidServerName(const QString& name)
{
    // The anchored pattern has to cover the whole name. With a plain search, one allowed character
    // anywhere would be enough to pass.
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.\\-_\\\\: ]+")));
    return !name.trimmed().isEmpty() && allowed.match(name).hasMatch();
}

QString FillTemplate(const QString& templateText, const QString& serverName)
{
    // QString::replace changes the string in place, so it works on a copy. "Server=<<<RIR PATH>>>"
    // with "db01" becomes "Server=db01"; a template without the marker comes back unchanged.
    QString text = templateText;
    return text.replace(ServerMarker(), serverName);
}

// Puts the failures first and then, if there are any, the steps that succeeded, so the person can
// see what is already changed on the station before running it again.
QString FailureText(const QStringList& failed, const QStringList& done)
{
    QString text = Module_Main::CaptionText(1565, QStringLiteral("The set-up did not complete:")) +
                   QLatin1Char('\n') + failed.join(QLatin1Char('\n'));
    if (!done.isEmpty())
        text += QLatin1Char('\n') + done.join(QLatin1Char('\n'));
    return text + QLatin1Char('\n') +
           Module_Main::CaptionText(1566, QStringLiteral("This station is not marked as set up: the set-up opens "
                                                         "again at the next start. Correct what failed and press "
                                                         "Run again, or close this window and ask the system "
                                                         "administrator."));
}

QStringList InstallerArguments(const QString& dataSourceFile)
{
    // An unset and an empty ODBCSYSINI count the same here, as they do where PerformFirstRun
    // prepares odbc.ini. The two tests must agree, or the installer would be sent to a system
    // folder that was not prepared.
    const QString scope =
        qEnvironmentVariableIsEmpty("ODBCSYSINI") ? QStringLiteral("-h") : QStringLiteral("-l");
    return {QStringLiteral("-i"), QStringLiteral("-s"), scope, QStringLiteral("-f"), dataSourceFile};
}

} // namespace FirstRun

frmFirstRun::frmFirstRun(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmFirstRun>())
{
    ui->setupUi(this);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    connect(ui->Command1, &QPushButton::clicked, this, &frmFirstRun::Command1_Click);
    // The label is filled during construction, so a Use64BitTemplate changed afterwards alters the
    // template PerformFirstRun picks but not the machine text on the dialog.
    Load();
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1065},
                                           {"Label1", -1, 1066},
                                           {"Label2", -1, 1067},
                                           {"Label3", -1, 1068},
                                           {"Command1", -1, 1070}});
}

frmFirstRun::~frmFirstRun() = default;

void frmFirstRun::Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->lblOS->setText(FirstRun::MachineLabel(Use64BitTemplate));
    ui->lblNext->setText(FirstRun::EndsText());
    // The address the station has already stays unless the person types another.
    const QString address = Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                                             QStringLiteral("CCServerIP"), QString(), 200)
                                .trimmed();
    // With no stored address the box keeps the text the form gives it.
    if (!address.isEmpty())
        ui->txtServerIP->setText(address);
    // The record starts with the time the dialog opened; it is written with the rest once the
    // set-up has gone through.
    openedAt_ = Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy HH:MM:SS AMPM"));
    QApplication::restoreOverrideCursor();
}

// Opens for append, so entries already in the file stay. A caller that needs several lines in one
// entry joins them with CR LF itself, as PerformFirstRun does.
bool frmFirstRun::CreateFirstRunLogFile(const QString& message)
{
    const QString path = Module_Main::InProgramFolder(QStringLiteral("FirstRun.dat"));
    QFile file(path);
    const QString entry =
        message.isEmpty()
            ? Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy HH:MM:SS AMPM"))
            : message;
    // Converted first so that the count returned by write is compared with bytes; a character
    // outside ASCII takes more than one. The flush matters because QFile buffers, and a full disk
    // may show up only there.
    const QByteArray bytes = (entry + CRLF).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        Module_Common::ReportError(nullptr, QStringLiteral("CreateFirstRunLogFile - ") + path, false,
                                   Module_Common::ErrNo::PathNotFound, file.errorString());
        return false;
    }
    return true;
}

// Runs the data-source step and the address step independently, so one failing does not stop the
// other. Texts gather in failed and done, while the record is built in memory and reaches
// FirstRun.dat only if failed is still empty at the end. A failed run can therefore leave a data
// source or an address in place, and a repeat has to cope with that.
bool frmFirstRun::PerformFirstRun(QString* failure)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What did not go through, and what did all the same: the box's lines.
    QStringList failed;
    // Inside this method the list hides the member function done(int).
    QStringList done;
    // Use this for a failure that must keep the station unmarked: it both reports the error and
    // adds the line that makes the run count as failed. StepFailed alone only reports.
    const auto fail = [&failed](qint32 number, const QString& what) {
        StepFailed(number, what);
        failed << what;
    };

    const OsVersionInfo os = GetVersionInfo(148);
    QString record = QStringLiteral("dwPlatformId =  ") + os.dwPlatformId + CRLF +
                     QStringLiteral("dwOSVersionInfoSize =  ") + QString::number(os.dwOSVersionInfoSize) +
                     CRLF;

    QString templatePath;
    const QString templateText = FirstRun::ReadTemplate(Use64BitTemplate, templatePath);
    // The record notes the steps as they are reached, not their results. That is enough because it
    // is written only when nothing failed.
    record +=
        (Use64BitTemplate ? QStringLiteral("Create DSN x64 ") : QStringLiteral("Create DSN x86 ")) + CRLF;

    if (!templateText.isEmpty()) {
        // The name as the data source takes it, without the blanks the box allows around it.
        const QString serverName = ui->txtDSN->text().trimmed();
        if (!FirstRun::IsValidServerName(serverName)) {
            fail(Module_Common::ErrNo::InvalidArgument,
                 Module_Main::CaptionText(1567, QStringLiteral("Invalid database server name: %1")).arg(serverName));
        } else {
            const QString dataSourceFile = Module_Main::InProgramFolder(FirstRun::DataSourceFileName());
            // A data source the station has already is replaced only on the person's word.
            const QString existing = FirstRun::ExistingDataSource(InstallerProgram);
            bool keep = false;
            if (!existing.isEmpty()) {
                // The question is asked under the normal pointer; the wait cursor goes back on
                // afterwards so that the final restore has its counterpart.
                QApplication::restoreOverrideCursor();
                // Anything but Yes keeps the existing data source, including an answer given by
                // closing the box.
                keep = Module_Common::AskYesNo(
                           Module_Main::CaptionText(
                               1556, QStringLiteral("This station already has the data source \"VuviVedari\":")) +
                               QLatin1Char('\n') + existing + QStringLiteral("\n\n") +
                               Module_Main::CaptionText(
                                   1570, QStringLiteral("Replace it with one for the database server \"%1\"?"))
                                   .arg(serverName) +
                               QLatin1Char('\n') +
                               Module_Main::CaptionText(1571, QStringLiteral("(No keeps it as it is.)")),
                           this) != Module_Common::BoxYes;
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            // The file is opened for append below, so an old copy has to go first; otherwise the
            // new definition would be added behind the old one.
            if (!keep)
                Module_Main::DeleteFiles(dataSourceFile);
            QFile file(dataSourceFile);
            if (keep) {
                done << Module_Main::CaptionText(
                    1557, QStringLiteral("The data source \"VuviVedari\" the station had was kept as it was."));
            } else if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                fail(Module_Common::ErrNo::PathNotFound,
                     Module_Main::CaptionText(1558, QStringLiteral("Cannot write %1: %2"))
                         .arg(dataSourceFile, file.errorString()));
            } else {
                file.write((FirstRun::FillTemplate(templateText, serverName) + CRLF).toUtf8());
                // Closed before the installer starts, because the other process reads the file and
                // must not miss text still held in the buffer.
                file.close();
                // A system data source goes into the folder of ODBCSYSINI, whose odbc.ini the
                // installer only changes, never creates.
                const QString sysFolder = qEnvironmentVariable("ODBCSYSINI");
                if (!sysFolder.isEmpty()) {
                    QFile sysIni(QDir(sysFolder).filePath(QStringLiteral("odbc.ini")));
                    // Opening for writing is what creates the empty file, and it would truncate
                    // one already there, hence the exists test first. A failure here is reported
                    // without failing the run: the installer's exit code decides that.
                    if (!sysIni.exists() && !sysIni.open(QIODevice::WriteOnly))
                        StepFailed(Module_Common::ErrNo::PathNotFound, sysIni.errorString());
                }
                const int exitCode =
                    Module_Main::RunAndWait(InstallerProgram, FirstRun::InstallerArguments(dataSourceFile));
                // Three outcomes: 0 is installed, a negative code is reported as an installer that
                // could not be run, and a positive one as the installer's own failure, with the
                // number in the message.
                if (exitCode == 0)
                    done << Module_Main::CaptionText(1559, QStringLiteral("The data source \"VuviVedari\" was "
                                                                          "installed (database server %1)."))
                                .arg(serverName);
                else if (exitCode < 0)
                    fail(Module_Common::ErrNo::FileNotFound,
                         Module_Main::CaptionText(1560, QStringLiteral("The data-source installer %1 could not be "
                                                                       "run: the data source \"VuviVedari\" was not "
                                                                       "created."))
                             .arg(InstallerProgram));
                else
                    fail(Module_Common::ErrNo::PathNotFound,
                         Module_Main::CaptionText(1561, QStringLiteral("The data-source installer %1 ended with "
                                                                       "exit code %2: the data source "
                                                                       "\"VuviVedari\" was not created."))
                             .arg(InstallerProgram, QString::number(exitCode)));
            }
        }
    } else {
        // Names the program-folder path, the place where a template can be supplied by hand.
        fail(Module_Common::ErrNo::FileNotFound,
             QStringLiteral("Invalid DSN Registry File :: ") + templatePath);
    }
    record += QStringLiteral("Create DSN ") + CRLF;

    // An address the next start would refuse is not written: the station stays to be set up.
    // It is written as the link dials it, without the blanks the box allows around it.
    const QString address = ui->txtServerIP->text().trimmed();
    // Checked here as well as in Command1_Click, because this method is public and can be called
    // without the button.
    if (!SettingsModel::ValidServerAddress(address))
        fail(Module_Common::ErrNo::InvalidArgument, SettingsModel::ServerAddressRefusedText());
    else if (Module_Common::WriteProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                               QStringLiteral("CCServerIP"), address))
        done << Module_Main::CaptionText(1562, QStringLiteral("The server address \"%1\" was written to %2."))
                    .arg(address, Module_Main::MainIni());
    else
        fail(Module_Common::ErrNo::PathNotFound,
             Module_Main::CaptionText(1563, QStringLiteral("Cannot write the server address to %1."))
                 .arg(Module_Main::MainIni()));
    record += QStringLiteral("Write the Server IP : ") + address + CRLF;

    // The marker: only for a run that went through, in one write.
    if (failed.isEmpty() && !CreateFirstRunLogFile(openedAt_ + CRLF + record)) {
        // The failed write may have left part of the record behind, and a leftover file would mark
        // the station as set up.
        QFile::remove(Module_Main::InProgramFolder(QStringLiteral("FirstRun.dat")));
        // Added directly rather than through fail, since CreateFirstRunLogFile has already
        // reported the error.
        failed << Module_Main::CaptionText(1564, QStringLiteral("Cannot write %1."))
                      .arg(Module_Main::InProgramFolder(QStringLiteral("FirstRun.dat")));
    }
    QApplication::restoreOverrideCursor();
    // The pointer may be null. On success the string is emptied, so a caller's variable does not
    // keep the text of an earlier run.
    if (failure)
        *failure = failed.isEmpty() ? QString() : FirstRun::FailureText(failed, done);
    return failed.isEmpty();
}

// Both inputs are checked before PerformFirstRun starts, so a typing mistake changes nothing on
// the station. The focus goes to the box to correct.
void frmFirstRun::Command1_Click()
{
    if (!SettingsModel::ValidServerAddress(ui->txtServerIP->text())) {
        Module_Common::ShowErrorBox(SettingsModel::ServerAddressRefusedText(), this);
        ui->txtServerIP->setFocus();
        return;
    }
    if (!FirstRun::IsValidServerName(ui->txtDSN->text())) {
        Module_Common::ShowErrorBox(Module_Main::CaptionText(1568, QStringLiteral("The database server name may "
                                                                                  "hold letters, digits, blanks and "
                                                                                  ". - _ \\ : only.")),
                                    this);
        ui->txtDSN->setFocus();
        return;
    }
    QString failure;
    if (!PerformFirstRun(&failure)) {
        // The dialog stays for another try.
        Module_Common::ShowErrorBox(failure, this);
        return;
    }
    // accept() ends in done() with Accepted, which skips the message there about a set-up that was
    // not run.
    Module_Common::ShowInfoBox(QStringLiteral("Completed.\n") + FirstRun::EndsText(), this);
    accept();
}

// Accepting, Esc and the window's close button all end here, so one override covers each way out.
// The box comes before the base call because that call hides the dialog, which is the box's
// parent.
void frmFirstRun::done(int result)
{
    if (result != QDialog::Accepted)
        Module_Common::ShowInfoBox(
            Module_Main::CaptionText(
                1569, QStringLiteral("The set-up was not run: this station is not set up yet.")) +
                QLatin1Char('\n') +
                Module_Main::CaptionText(
                    1572, QStringLiteral("The program ends now; the set-up opens again at its next start.")),
            this);
    QDialog::done(result);
}
