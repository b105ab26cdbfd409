// The HTTP notice client against a bare loopback socket: the request it writes, the replies it
// takes, failures and the time-out.
#include "foundation/clock.h"
#include "foundation/globals.h"
#include "foundation/smshttp.h"
#include "testsupport.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers every request with a fixed response once the whole request is in (or never).
class RawHttpPeer : public QObject {
public:
    // An empty response makes a peer that accepts the connection and collects the bytes but never
    // answers.
    explicit RawHttpPeer(QByteArray response) : response_(std::move(response))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // One request may arrive in several pieces, so each signal adds to the same buffer
                // and checks again whether it is complete. The buffer is never cleared, so a peer
                // serves one request.
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    request += s->readAll();
                    const qsizetype end = request.indexOf("\r\n\r\n");
                    if (end < 0 || response_.isEmpty())
                        return;
                    const qsizetype at = request.toLower().indexOf("content-length: ");
                    // The name with its colon and blank is 16 characters, so for "Content-Length:
                    // 7" the number starts at at + 16 and runs to the next line end. Without the
                    // header the body counts as empty. The lower-case copy serves only the search;
                    // request keeps its own letters for the tests to compare.
                    const qsizetype length =
                        at < 0 ? 0 : request.mid(at + 16, request.indexOf("\r\n", at) - at - 16).toInt();
                    // The body starts 4 bytes after end, past the blank line. No interim 100 reply
                    // is sent, so a client that announces Expect: 100-continue must send its body
                    // without one.
                    if (request.size() - (end + 4) < length)
                        return;
                    s->write(response_);
                    s->flush();
                });
            }
        });
        // Port 0 lets the system pick a free port, which Port() then reports.
        server_.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return server_.serverPort(); }
    QByteArray request;

private:
    QTcpServer server_;
    QByteArray response_;
};

QByteArray Response(const QByteArray& status, const QByteArray& body)
{
    // The peer leaves the socket open after writing, so Content-Length is what tells the client
    // where the body ends.
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The shared state (the URL among it) comes back to its defaults after each test.
class SMSHttpTest : public TestSupport::ProgramFolderFixture {};

} // namespace

TEST(SMSHttpBody, FormBodiesAreEncoded)
{
    struct Case {
        const char *action, *id, *old, *body;
    } cases[] = {
        {"add", "1234", "", "maid_id=1234&action=add"},
        {"update", "1235", "1234", "maid_id=1235&old_maid_id=1234&action=update"},
        {"delete", "12 & 3=4", "", "maid_id=12%20%26%203%3D4&action=delete"},
        {"completejob", "77", "", "maid_id=77&action=completejob"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            SMSHttp::SmsBody(QString::fromUtf8(c.action), QString::fromUtf8(c.id), QString::fromUtf8(c.old)),
            QString::fromUtf8(c.body));
}

TEST_F(SMSHttpTest, EndpointFollowsTheUrlSetting)
{
    Globals::Workstation.URL = QStringLiteral("http://10.0.0.5:8080");
    EXPECT_EQ(SMSHttp::EndpointUrl(), QStringLiteral("http://10.0.0.5:8080/DERUdavaz.php"));
    Globals::Workstation.URL.clear();
    EXPECT_EQ(SMSHttp::EndpointUrl(),
              QStringLiteral("http://") + Globals::Link.CCServerIP + QStringLiteral("/DERUdavaz.php"));
}

TEST_F(SMSHttpTest, RequestHeadersAndAnyAnswerIsTheReply)
{
    RawHttpPeer peer(Response("500 Internal Server Error", "oops"));
    SMSHttp http;
    http.SetGeneralAddress(QStringLiteral("http://localhost:%1/cas").arg(peer.Port()));
    // The peer lives on the test's thread, so it can answer only while sendCAS lets that thread
    // handle events. The 500 status does not matter: the body is still the result.
    EXPECT_EQ(http.sendCAS(QStringLiteral("a=1&b=2")), QStringLiteral("oops"));
    const QByteArray request = peer.request;
    EXPECT_TRUE(request.startsWith("POST /cas HTTP/1.1\r\n")) << request.constData();
    // The address names localhost with a port, while the Host line expected here has the numeric
    // loopback address and no port.
    for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Host: 127.0.0.1\r\n",
                               "Content-Length: 7", "Expect: 100-continue", "Connection: Keep-Alive"})
        EXPECT_TRUE(request.contains(header)) << header << "\n" << request.constData();
    EXPECT_TRUE(request.endsWith("\r\n\r\na=1&b=2"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral(" oops\r\n")));
}

TEST_F(SMSHttpTest, FailuresAreOneLogLineAndGiveNothing)
{
    quint16 closedPort = 0;
    {
        // Listening and then closing at the end of the block yields a port that was just free, so
        // that the connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    SMSHttp http;
    http.sendSMS(QStringLiteral("add"), QStringLiteral("1"), QString());
    const QStringList lines = TodaysLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // The first nine characters of a log line stand before the message and are skipped.
    EXPECT_TRUE(lines[0].mid(9).startsWith(QStringLiteral("httpPost :")));
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral(" - http://127.0.0.1:%1/DERUdavaz.php - maid_id=1&action=add").arg(closedPort)));

    // No general address: nothing to post to.
    EXPECT_EQ(http.sendCAS(QStringLiteral("x")), QString());
    // The address is empty, hence the two blanks between the dashes.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("httpPost :The URL is invalid -  - x")));
}

TEST_F(SMSHttpTest, SilentServerEndsWithTheTimeOut)
{
    // Braces are needed: with parentheses this line would declare a function.
    RawHttpPeer silent{QByteArray()};
    SMSHttp http;
    http.TimeoutMs = 300;
    http.SetGeneralAddress(QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port()));
    EXPECT_EQ(http.sendCAS(QStringLiteral("x=1")), QString());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("httpPost :The operation timed out - ")));
}

TEST_F(SMSHttpTest, CreditRepliesAndThePasswordStaysOutOfTheLog)
{
    {
        RawHttpPeer peer(Response("200 OK", "125.50"));
        SMSHttp http;
        http.SetCreditAddress(
            QStringLiteral("http://127.0.0.1:%1/API21/HTTP/getCredit.ashx").arg(peer.Port()));
        // The ampersand in the password must go out as %26, or it would start a new field.
        EXPECT_TRUE(http.getCredit(QStringLiteral("acct"), QStringLiteral("s3cret&x")));
        EXPECT_DOUBLE_EQ(http.getCreditValue(), 125.5);
        EXPECT_TRUE(peer.request.endsWith("UID=acct&PWD=s3cret%26x"));
    }
    {
        RawHttpPeer peer(Response("200 OK", "-3"));
        SMSHttp http;
        http.SetCreditAddress(
            QStringLiteral("http://127.0.0.1:%1/API21/HTTP/getCredit.ashx").arg(peer.Port()));
        // A negative reply counts as failure: its text becomes the last error and the credit stays
        // 0.
        EXPECT_FALSE(http.getCredit(QStringLiteral("acct"), QStringLiteral("s3cret")));
        EXPECT_EQ(http.LastError(), QStringLiteral("-3"));
        EXPECT_DOUBLE_EQ(http.getCreditValue(), 0);
    }
    SMSHttp http;
    http.SetCreditAddress(QString());
    EXPECT_FALSE(http.getCredit(QStringLiteral("acct"), QStringLiteral("s3cret")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("UID=acct&PWD=********")));
    // The log holds all three calls by now, so this covers success, a refused request and a
    // missing address alike.
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("s3cret")));
}
