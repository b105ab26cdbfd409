// frmAbout: the About box.
#include "foundation/widgets/frmabout.h"
#include "foundation/captions.h"

#include "foundation/userview.h"
#include "foundation/widgets/frmsplash.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowutil.h"
#include "ui_frmabout.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QLayout>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>

// Hands out a reference to a function-local static, so assigning through it swaps the starter for
// later StartSysInfo calls in the whole process.
std::function<bool(const QString&)>& frmAbout::ProgramStarter()
{
    // The program goes in as one path with an empty argument list, so blanks in it do not split
    // it. Being detached, the tool outlives this program.
    static std::function<bool(const QString&)> starter = [](const QString& program) {
        return QProcess::startDetached(program, {});
    };
    return starter;
}

// Replaceable in the same way as ProgramStarter; the default gives an empty string when the name
// is not on the search path.
std::function<QString(const QString&)>& frmAbout::ProgramFinder()
{
    static std::function<QString(const QString&)> finder = [](const QString& name) {
        return QStandardPaths::findExecutable(name);
    };
    return finder;
}

// The order is the preference: StartSysInfo stops at the first of these it finds executable.
QStringList frmAbout::KnownSysInfoTools()
{
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("plasma-systemmonitor"), QStringLiteral("kinfocenter")};
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    // These members are plain aliases for widgets the dialog's widget tree owns, so they must not
    // be deleted here.
    picIcon = ui->picIcon;
    lblTitle = ui->lblTitle;
    lblVersion = ui->lblVersion;
    lblDescription = ui->lblDescription;
    cmdOK = ui->cmdOK;
    cmdSysInfo = ui->cmdSysInfo;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(32, 32));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblTitle->setFont(big);

    // OK is both the default and the cancel button: Enter and Esc close (QDialog's Esc
    // rejects, which closes too).
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

frmAbout::~frmAbout() = default;

void frmAbout::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not reload or recentre the box.
    if (!event->spontaneous()) {
        Load();
        // The version lines just set size the form: it takes its fixed size now, so that it is
        // centred at the size it shows.
        Module_Common::SettleFixedSize(this);
        // rect() is relative to the window itself: a 400 by 200 box on a 1920 by 1040 area moves
        // to 959 - 199 = 760, 519 - 99 = 420.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void frmAbout::Load()
{
    const Module_Main::VersionInfo info = Module_Main::ProgramVersion();
    setWindowTitle(Module_Main::CaptionText(19, QStringLiteral("About")) + QStringLiteral(" :: ") +
                   info.ProductName);
    lblTitle->setText(info.ProductName);
    lblVersion->setText(Module_Main::VersionText(info));
    lblDescription->setText(Module_Main::CaptionText(1187, info.FileDescription));
    cmdSysInfo->setText(Module_Main::CaptionText(1188, cmdSysInfo->text()));
    Module_Common::SetWindowAlwaysONTop(this);
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// True means that the key exists, even with an empty value, so callers must test the text as well.
bool frmAbout::GetKeyValue(const QString& keyName, const QString& valueName, QString& value)
{
    const auto settings = UserView::UserRegistrySettings();
    const QString key = keyName + QLatin1Char('/') + valueName;
    if (!settings->contains(key)) {
        value.clear();
        return false;
    }
    value = settings->value(key).toString();
    return true;
}

// A configured program that fails to start leads straight to the error box; the known tools are
// tried only when the setting is absent or blank.
void frmAbout::StartSysInfo()
{
    QString program;
    if (GetKeyValue(QStringLiteral("SystemInfo"), QStringLiteral("PATH"), program) &&
        !program.trimmed().isEmpty()) {
        if (ProgramStarter()(program.trimmed()))
            return;
    } else {
        for (const QString& tool : KnownSysInfoTools()) {
            const QString found = ProgramFinder()(tool);
            if (!found.isEmpty() && QFileInfo(found).isExecutable()) {
                if (ProgramStarter()(found))
                    return;
                // One start attempt is made: if the first executable tool does not start, the
                // later ones are not tried.
                break;
            }
        }
    }
    // Over the About box, which stays on top: the box must open in front of it.
    Module_Common::ShowErrorBox(QStringLiteral("System Information Is Unavailable At This Time."), this);
}
