// frmSocket: load and unload, connect and reconnect, keep-alive, sending, the socket log and
// the send buffer.
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString KeepAliveFrame = QString(QChar(2)) + QStringLiteral("TEST|MSGU There?|") + QChar(3);

// How text becomes bytes on the wire: [General] WireEncoding, UTF-8 unless set.
QStringConverter::Encoding WireEncoding()
{
    const QString name = Module_Common::ReadProfileString(Module_Main::MainIni(),
                                                          QStringLiteral("General"),
                                                          QStringLiteral("WireEncoding"),
                                                          QStringLiteral("UTF-8"), 200);
    const auto enc = QStringConverter::encodingForName(name.toLatin1().constData());
    return enc.value_or(QStringConverter::Utf8);
}

} // namespace

frmSocket::frmSocket(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSocket"));
    setWindowTitle(QStringLiteral("Socket"));
    setAttribute(Qt::WA_DontShowOnScreen, true);

    socket_ = new QTcpSocket(this);
    socket_->setObjectName(QStringLiteral("Winsock1"));
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(500);
    lstIncoming_ = new QListWidget(this);
    lstIncoming_->setObjectName(QStringLiteral("LstIncoming"));
    lstIncoming_->hide();

    connect(timer1_, &QTimer::timeout, this, &frmSocket::Timer1_Timer);
    connect(timer2_, &QTimer::timeout, this, &frmSocket::Timer2_Timer);
    connect(socket_, &QTcpSocket::readyRead, this, &frmSocket::OnDataArrival);
    connect(socket_, &QTcpSocket::connected, this, &frmSocket::OnConnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { socketError_ = true; });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        // A reply can no longer come on this connection: wake every waiting request.
        for (Waiter* w : std::as_const(waiters_))
            if (w->loop)
                w->loop->quit();
    });
}

frmSocket::~frmSocket()
{
    if (loaded_)
        Unload();
}

void frmSocket::ReadSettings()
{
    const QString ini = Module_Main::MainIni();
    const QString general = QStringLiteral("General");
    stationId_ = Module_Common::ReadProfileString(ini, general, QStringLiteral("MAC"),
                                                  QStringLiteral("UNKNOWN"), 200).trimmed();
    Globals::CCServerIP = Module_Common::ReadProfileString(ini, general, QStringLiteral("CCServerIP"),
                                                           QStringLiteral("127.0.0.1"), 200).trimmed();
}

void frmSocket::Load()
{
    hide();
    commandCounter_ = 1;
    status_ = 0;
    errorMessage_.clear();
    pendingSend_.clear();
    const auto enc = WireEncoding();
    encoder_ = QStringEncoder(enc);
    wireEncoding_ = enc;

    ReadSettings();
    const QString ini = Module_Main::MainIni();
    const QString general = QStringLiteral("General");
    // The port must be a number; the whole TCP range is accepted.
    const QString portText = Module_Common::ReadProfileString(ini, general, QStringLiteral("CCServerPort"),
                                                              QStringLiteral("2000"), 200).trimmed();
    const qint32 port = Module_Common::IsNumeric(portText) ? Module_Common::ToLong(portText) : -1;
    if (port <= 0 || port > 65535) {
        // A port that is not a number stops the load here: no connection, no timers.
        Module_Common::ReportError(this, QStringLiteral("FormLoad : "), false,
                                   port < 0 ? Module_Common::ErrNo::TypeMismatch : Module_Common::ErrNo::Overflow,
                                   port < 0 ? QStringLiteral("Type mismatch") : QStringLiteral("Overflow"));
        return;
    }
    serverPort_ = static_cast<quint16>(port);
    loaded_ = true;
    Connect();
    timer1_->start();
    timer2_->start();
    Globals::FTPUser = Module_Common::ReadProfileString(ini, general, QStringLiteral("FTPUser"),
                                                        QStringLiteral("olvftp"), 200).trimmed();
    Globals::FTPPassword = Module_Common::ReadProfileString(ini, general, QStringLiteral("FTPPassword"),
                                                            QStringLiteral("Pruxe"), 200).trimmed();
    // The FTP service's port: 21 unless [General] FTPPort names another.
    const qint32 ftpPort = Module_Common::ToLong(Module_Common::ReadProfileString(
        ini, general, QStringLiteral("FTPPort"), QStringLiteral("21"), 200).trimmed());
    Globals::FTPPort = ftpPort > 0 && ftpPort <= 65535 ? static_cast<quint16>(ftpPort) : 0;
}

void frmSocket::Unload()
{
    timer1_->stop();
    SaveBuffer();
    Disconnect();
    timer2_->stop();
    noticeWindow_.clear();
    WriteSocketLog(QStringLiteral("~~~~~~~~~~ Unload Form ~~~~~~~~~~ \r\n"));
    loaded_ = false;
}

qint16 frmSocket::State() const
{
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState:
        return socketError_ ? sckError : sckClosed;
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::BoundState:
        return sckOpen;
    case QAbstractSocket::ListeningState:
        return sckListening;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    }
    return sckError;
}

void frmSocket::ShowConnectionStatus(qint16 state)
{
    if (Globals::MainForm)
        QMetaObject::invokeMethod(Globals::MainForm.data(), "SetConnectionStatus",
                                  Q_ARG(int, state));
}

qint16 frmSocket::Connect()
{
    errorMessage_.clear();
    status_ = 0;
    socketError_ = false;
    reconnectPending_ = false;
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        status_ = -1;
        errorMessage_ = QStringLiteral("Exception in Connect!");
        return 0;
    }
    connectStarted_.start();
    socket_->connectToHost(Globals::CCServerIP, serverPort_);
    WriteSocketLog(QStringLiteral("******* Connecting (") + Globals::CCServerIP + QLatin1Char(',') +
                   QString::number(serverPort_) + QStringLiteral(") ******* "));
    const qint16 st = State();
    if (st == sckConnected) {
        OnConnected();
    } else if (st == sckClosed || st == sckError || st == sckClosing) {
        status_ = -1;
        errorMessage_ = QStringLiteral("Connection Failed!");
    }
    ShowConnectionStatus(st);
    return 0;
}

void frmSocket::OnConnected()
{
    // The connection is complete: from here sends and the keep-alive work, and whatever an
    // earlier run left in the send buffer goes out first.
    status_ = 1;
    const QString saved = ReadBuffer().trimmed();
    pendingSend_ = saved + pendingSend_;
    SendBuffer();
    ShowConnectionStatus(State());
}

qint16 frmSocket::Disconnect()
{
    socket_->abort();
    receive_ = FrameCutter();
    WriteSocketLog(QStringLiteral("******* Disconnect ******* "));
    status_ = -1;
    ShowConnectionStatus(State());
    return 0;
}

void frmSocket::Timer1_Timer()
{
    const qint16 st = State();
    if (st != sckListening && st != sckConnected) {
        const bool inProgress = st >= sckConnectionPending && st <= sckConnecting;
        if (inProgress && connectStarted_.isValid() && connectStarted_.elapsed() < ConnectGraceMs)
            return; // let the connection in progress finish
        if (!reconnectPending_) {
            // Close now and connect again after the pause, without blocking the window.
            Disconnect();
            reconnectPending_ = true;
            reconnectDue_.start();
            return;
        }
        if (reconnectDue_.elapsed() >= ReconnectDelayMs)
            Connect();
        return;
    }
    if (!lastSend_.isValid() || lastSend_.secsTo(Clock::Now()) > 5) {
        if (!SendData(KeepAliveFrame)) {
            status_ = -11;
            errorMessage_ = QStringLiteral("Error connecting to host.");
        }
    }
    ShowConnectionStatus(State());
}

bool frmSocket::WriteFrame(const QString& text)
{
    const QByteArray bytes = encoder_.encode(text);
    return socket_->write(bytes) == bytes.size();
}

bool frmSocket::SendCmd(const QString& strCmd, const QString& logText)
{
    if (State() != sckConnected)
        return false;
    const bool written = WriteFrame(strCmd);
    socket_->flush();
    WriteSocketLog(QStringLiteral(">> ") + (logText.isNull() ? strCmd : logText));
    // A fast reply can arrive in the events processed here, before its sender waits for it:
    // it is kept for that sender's wait.
    if (sendDepth_ == 0)
        justArrived_.clear();
    ++sendDepth_;
    QCoreApplication::processEvents();
    --sendDepth_;
    if (written && State() == sckConnected) {
        lastSend_ = Clock::Now();
        return true;
    }
    // The link dropped under the send: close it; the connection timer keeps running and
    // connects again on its next ticks.
    Disconnect();
    status_ = -1;
    errorMessage_ = QStringLiteral("Fail To Send Command.");
    return false;
}

bool frmSocket::SendData(const QString& strdata)
{
    if (State() != sckConnected || status_ != 1)
        return false;
    const bool written = WriteFrame(strdata);
    WriteSocketLog(QStringLiteral(">> ") + strdata);
    if (written && State() == sckConnected) {
        lastSend_ = Clock::Now();
        return true;
    }
    Disconnect();
    status_ = -1;
    errorMessage_ = QStringLiteral("Fail To Send Data.");
    return false;
}

bool frmSocket::SendBuffer()
{
    if (State() != sckConnected || pendingSend_.isEmpty() || status_ != 1)
        return false;
    const bool written = WriteFrame(pendingSend_);
    if (written && State() == sckConnected) {
        lastSend_ = Clock::Now();
        pendingSend_.clear();
        return true;
    }
    Disconnect();
    status_ = -1;
    errorMessage_ = QStringLiteral("Fail To Send Buffer.");
    return false;
}

bool frmSocket::SaveBuffer()
{
    QFile file(Module_Main::InProgramFolder(QStringLiteral("MsgBuffer.log")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Module_Common::ReportError(this, QStringLiteral("SaveBuffer : "), false, 75,
                                   QStringLiteral("Path/File access error"));
        return false;
    }
    file.write(encoder_.encode(pendingSend_ + QStringLiteral("\r\n")));
    pendingSend_.clear();
    return true;
}

QString frmSocket::ReadBuffer()
{
    const QString path = Module_Main::InProgramFolder(QStringLiteral("MsgBuffer.log"));
    if (!QFile::exists(path))
        return QString();
    const QString text = Module_Common::ReadWholeFile(path);
    Module_Common::KillFile(path);
    return text;
}

void frmSocket::WriteSocketLog(const QString& strMsg)
{
    if (Globals::LogQuery != 1)
        return;
    const QDateTime now = Clock::Now();
    Module_Common::MakeDir(Module_Main::InProgramFolder(QStringLiteral("Log")));
    QFile file(Module_Main::InProgramFolder(QStringLiteral("Log/SCK-") +
                                            now.date().toString(QStringLiteral("yyyy-MM-dd")) +
                                            QStringLiteral(".log")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((now.time().toString(QStringLiteral("HH:mm:ss")) + strMsg + QStringLiteral("\r\n")).toUtf8());
}
