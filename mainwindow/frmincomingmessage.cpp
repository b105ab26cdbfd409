#include "mainwindow/frmincomingmessage.h"

#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/widgets/sound.h"
#include "foundation/widgets/windowutil.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kTwips = 15;
constexpr int kParked = 200000 / kTwips;

QRect Twips(int left, int top, int width, int height)
{
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

} // namespace

frmIncomingMessage::frmIncomingMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmIncomingMessage"));
    setWindowTitle(QStringLiteral("Incoming Messages"));
    setFixedSize(6945 / kTwips, 3690 / kTwips);

    auto label = [this](const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->move(left / kTwips, top / kTwips);
        l->adjustSize();
        return l;
    };
    label("Label1", "New Job / Reminder Received", 45, 45);
    label("Label2", "Receive Date", 60, 645);
    label("Label5", "Type", 3465, 645);
    label("Label3", "Job ID", 4875, 645);
    label("Label4", "Reminder ID", 5865, 645);

    lstMessages = new QListWidget(this);
    lstMessages->setObjectName(QStringLiteral("lstMessages"));
    lstMessages->setSortingEnabled(false);
    lstMessages->setGeometry(Twips(75, 900, 6825, 2370));
    QFont mono(QStringLiteral("Courier New"), 8);
    mono.setStyleHint(QFont::TypeWriter);
    lstMessages->setFont(mono);

    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips(5370, 3315, 1515, 375));
    connect(cmdCancel, &QPushButton::clicked, this, &frmIncomingMessage::cmdCancel_Click);
}

void frmIncomingMessage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Module_Common::SetWindowAlwaysONTop(this);
    Module_Common::ClearError();
}

bool frmIncomingMessage::AddNewMessage(int iMsgType, const QString& strMessage)
{
    lstMessages->addItem(strMessage);

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        Module_Common::ReportError(this, QStringLiteral("Add New Message :"), false, 91,
                                   QStringLiteral("No screen to show the notice on"));
        return false;
    }
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);

    if (iMsgType == 1 && !Globals::Workstation.AlertTimeoutSound.isEmpty())
        Module_Main::PlayASoundFile(Globals::Workstation.AlertTimeoutSound);
    else if (iMsgType == 2 && !Globals::Workstation.AlertNewJobSound.isEmpty())
        Module_Main::PlayASoundFile(Globals::Workstation.AlertNewJobSound);

    emit refreshRequested();
    return true;
}

void frmIncomingMessage::cmdCancel_Click()
{
    lstMessages->clear();
    Park();
    emit refreshRequested();
}

void frmIncomingMessage::Park()
{
    move(kParked, kParked);
}

bool frmIncomingMessage::IsParked() const
{
    return pos() == QPoint(kParked, kParked);
}

bool frmIncomingMessage::QueryUnload(bool byOperator)
{
    if (!byOperator)
        return true;
    cmdCancel_Click();
    return false;
}

void frmIncomingMessage::closeEvent(QCloseEvent* event)
{
    event->setAccepted(QueryUnload(event->spontaneous()));
}
