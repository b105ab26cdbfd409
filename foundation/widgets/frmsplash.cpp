// frmSplash: the start-up window.
#include "foundation/widgets/frmsplash.h"
#include "foundation/captions.h"

#include "foundation/widgets/msgbox.h"
#include "ui_frmsplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#ifndef OLV_VERSION
// Gathers the program's name, company and version numbers into one VersionInfo and shows them on a
// frameless start-up window with a logo painted in code. The constructor builds the form, fixes
// its size, centres it, then hands ProgramVersion's result to Load, which fills the labels. The
// value here applies only when the build defines no OLV_VERSION; a replacement must also be a
// quoted literal, since QStringLiteral takes nothing else.
#define OLV_VERSION "1.0.0"
#endif

namespace Module_Main {

VersionInfo ProgramVersion()
{
    VersionInfo info;
    info.ProductName = Module_Common::ProductName();
    info.CompanyName = QCoreApplication::organizationName().isEmpty()
                           ? QStringLiteral("Olvarin Hotel Systems")
                           : QCoreApplication::organizationName();
    info.FileDescription = QStringLiteral("Hotel guest-service call center: operator client");
    const QStringList parts = QStringLiteral(OLV_VERSION).split(QLatin1Char('.'));
    // A missing or non-numeric part becomes 0, because value() yields an empty string past the end
    // and toInt() returns 0 on failure: "2.5" gives 2, 5, 0.
    info.Major = parts.value(0).toInt();
    info.Minor = parts.value(1).toInt();
    info.Revision = parts.value(2).toInt();
    return info;
}

QString VersionText(const VersionInfo& info)
{
    return Module_Main::CaptionText(1186, QStringLiteral("Version %1"))
        .arg(QString::number(info.Major) + QLatin1Char('.') + QString::number(info.Minor) + QLatin1Char('.') +
             QString::number(info.Revision));
}

} // namespace Module_Main

namespace {

// The logo: a bell on a blue disc, drawn so the program carries no picture file.
QPixmap Logo()
{
    QPixmap pixmap(88, 88);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 80, 80);
    p.setBrush(Qt::white);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, from y 22 to
    // 44, where the rectangle below takes over.
    p.drawChord(QRectF(24, 22, 40, 44), 0, 180 * 16);
    p.drawRect(QRectF(24, 44, 40, 10));
    p.drawEllipse(QRectF(39, 56, 10, 10));
    return pixmap;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmSplash>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(sizeHint().expandedTo(QSize(480, 220)));
    ui->picLogo->setPixmap(Logo());
    // Centring reads rect(), so the size must be fixed first; with no primary screen the position
    // is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Load(Module_Main::ProgramVersion());
}

// Defined here, where Ui::frmSplash is complete, because unique_ptr cannot delete a
// forward-declared type.
frmSplash::~frmSplash() = default;

void frmSplash::Load(const Module_Main::VersionInfo& info)
{
    ui->lblVersion->setText(Module_Main::VersionText(info));
    ui->lblPlatform->setText(Module_Main::CaptionText(1189, ui->lblPlatform->text()));
    ui->lblCompany->setText(info.CompanyName);
    ui->lblCompanyProduct->setText(info.CompanyName);
    ui->lblProductName->setText(info.ProductName);
}
