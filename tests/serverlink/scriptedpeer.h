#pragma once
// A server on loopback whose every answer the test writes by hand: for the timing cases of the
// link (late replies, nested requests, notices at every place in the stream) that a real server
// cannot be made to produce on cue.
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class ScriptedPeer : public QObject {
public:
    explicit ScriptedPeer(quint16 port = 0)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                clients_.append(s);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    received_ += QString::fromUtf8(s->readAll());
                    AnswerNewFrames(s);
                });
            }
        });
        server_.listen(QHostAddress::LocalHost, port);
    }
    quint16 Port() const { return server_.serverPort(); }
    bool HasClient() const
    {
        return !clients_.isEmpty() && clients_.last()->state() == QAbstractSocket::ConnectedState;
    }
    void Send(const QString& text) { SendBytes(text.toUtf8()); }
    void SendBytes(const QByteArray& bytes)
    {
        if (!clients_.isEmpty()) {
            clients_.last()->write(bytes);
            clients_.last()->flush();
        }
    }
    // Every whole frame received so far (without Chr(2) and Chr(3)).
    QStringList Frames() const
    {
        QStringList out;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype s = received_.indexOf(QChar(2), pos);
            const qsizetype e = received_.indexOf(QChar(3), s + 1);
            if (s < 0 || e < 0)
                break;
            out << received_.mid(s + 1, e - s - 1);
            pos = e + 1;
        }
        return out;
    }
    QString Received() const { return received_; }
    // Answers every request frame the moment it arrives, with the text made for its counter
    // (nullptr: stop answering).
    void AnswerEachRequest(std::function<QString(qint32 cnt)> answer)
    {
        answer_ = std::move(answer);
        answeredUpTo_ = received_.size();
    }
    void DropClients()
    {
        for (QTcpSocket* s : std::as_const(clients_))
            s->abort();
        clients_.clear();
    }
    void Close()
    {
        DropClients();
        server_.close();
    }

private:
    void AnswerNewFrames(QTcpSocket* s)
    {
        if (!answer_)
            return;
        for (;;) {
            const qsizetype e = received_.indexOf(QChar(3), answeredUpTo_);
            if (e < 0)
                return;
            const QString frame = received_.mid(answeredUpTo_, e - answeredUpTo_);
            answeredUpTo_ = e + 1;
            const qsizetype at = frame.indexOf(QStringLiteral("|CNT"));
            if (at < 0 || frame.contains(QStringLiteral("TEST|")))
                continue;
            const qint32 cnt = frame.mid(at + 4, frame.indexOf(QLatin1Char('|'), at + 4) - at - 4).toInt();
            s->write(answer_(cnt).toUtf8());
            s->flush();
        }
    }

    std::function<QString(qint32)> answer_;
    qsizetype answeredUpTo_ = 0;
    QTcpServer server_;
    QList<QTcpSocket*> clients_;
    QString received_;
};
