// frmAbout: the About box.
#include "foundation/widgets/frmabout.h"

#include "foundation/userview.h"
#include "foundation/widgets/frmsplash.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowutil.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QFrame* EtchedLine(QWidget* parent, const QString& name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

std::function<bool(const QString&)>& frmAbout::ProgramStarter()
{
    static std::function<bool(const QString&)> starter = [](const QString& program) {
        return QProcess::startDetached(program, {});
    };
    return starter;
}

std::function<QString(const QString&)>& frmAbout::ProgramFinder()
{
    static std::function<QString(const QString&)> finder = [](const QString& name) {
        return QStandardPaths::findExecutable(name);
    };
    return finder;
}

QStringList frmAbout::KnownSysInfoTools()
{
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("plasma-systemmonitor"), QStringLiteral("kinfocenter")};
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(32, 32));
    lblTitle = new QLabel(QStringLiteral("Application Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(QStringLiteral("App Description"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->setColumnMinimumWidth(1, 320);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(EtchedLine(this, QStringLiteral("Line1_2")));
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK is both the default and the cancel button: Enter and Esc close (QDialog's Esc
    // rejects, which closes too).
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        Load();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void frmAbout::Load()
{
    const Module_Main::VersionInfo info = Module_Main::ProgramVersion();
    setWindowTitle(QStringLiteral("About :: ") + info.ProductName);
    lblTitle->setText(info.ProductName);
    lblVersion->setText(Module_Main::VersionText(info));
    lblDescription->setText(info.FileDescription);
    Module_Common::SetWindowAlwaysONTop(this);
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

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
                break;
            }
        }
    }
    Module_Common::ShowErrorBox(QStringLiteral("System Information Is Unavailable At This Time."));
}
