#pragma once
// Helpers of the stand-in tests: a tagged-message client over a real socket, waits that run
// the event loop, and a small call-center database.
#include "foundation/clsmsgfmt.h"
#include "foundation/framecutter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace StandinTest {

// Runs the event loop until cond holds or the time is up.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the event loop run for a while (to see that nothing arrives).
inline void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

// A client of the server: sends bytes, collects the frames it receives.
class FrameClient {
public:
    bool Connect(quint16 port)
    {
        socket_ = std::make_unique<QTcpSocket>();
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
            for (const QByteArray& f : cutter_.Feed(socket_->readAll()).frames)
                frames_.append(QString::fromUtf8(f));
        });
        socket_->connectToHost(QStringLiteral("127.0.0.1"), port);
        return WaitFor([this] { return socket_->state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray& bytes)
    {
        socket_->write(bytes);
        socket_->flush();
    }
    void Send(const QString& text) { Send(text.toUtf8()); }
    // Waits for the next frame and takes it; "" after the time-out.
    QString Next(int ms = 5000)
    {
        if (!WaitFor([this] { return !frames_.isEmpty(); }, ms))
            return QString();
        return frames_.takeFirst();
    }
    const QStringList& Frames() const { return frames_; }
    QTcpSocket* Socket() { return socket_.get(); }

private:
    std::unique_ptr<QTcpSocket> socket_;
    FrameCutter cutter_;
    QStringList frames_;
};

// A parsed frame.
inline clsMsgFmt Parse(const QString& frameText)
{
    clsMsgFmt m;
    m.SetMsg(frameText);
    return m;
}

// A query request as the client builds it.
inline QString Query(const QString& sql, const QString& cnt)
{
    return MsgFrame::Build(QStringLiteral("MSGQ"),
                           {{QStringLiteral("MAC"), QStringLiteral("STATION1")},
                            {QStringLiteral("UID"), QStringLiteral("op1")},
                            {QStringLiteral("INF"), QStringLiteral("QueryWithRStest")},
                            {QStringLiteral("QRY"), sql},
                            {QStringLiteral("CNT"), cnt}});
}

// Creates a small database file: a counter, a guest table with a date column, a user table.
inline bool MakeFixtureDatabase(const QString& file)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        ok = db.open();
        const char* const statements[] = {
            "CREATE TABLE CounterJob (CounterNo INTEGER)",
            "INSERT INTO CounterJob VALUES (5)",
            "CREATE TABLE tbGuest (sRoomNo TEXT COLLATE NOCASE, sGuestName TEXT, dtArrival DATETIME, "
            "cDate DATE, nNights INTEGER)",
            "INSERT INTO tbGuest VALUES ('1203', 'Mr Lee', '2024-03-03 14:05:09', '2024-03-03', 3)",
            "INSERT INTO tbGuest VALUES ('0815', 'Ms O''Neil', '2024-12-31 09:00:00', NULL, 1)",
            "CREATE TABLE tbShift (sName TEXT, tStart TIME)",
            "INSERT INTO tbShift VALUES ('late', '14:30:00')",
            "CREATE TABLE tbSecurityUser (sUserId TEXT, sUserPassword TEXT, UserGroupId INTEGER)",
            "INSERT INTO tbSecurityUser VALUES ('op1', 'Sesame42', 1)",
        };
        for (const char* s : statements) {
            QSqlQuery q(db);
            ok = ok && q.exec(QString::fromLatin1(s));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

} // namespace StandinTest
