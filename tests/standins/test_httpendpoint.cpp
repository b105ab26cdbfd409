/*
 * Checks what the HTTP endpoint records of a post, which files it serves and which paths it
 * refuses. SetUp builds a small web root with a secret file next to it and starts the endpoint on
 * a port that Base puts into each address. Ordinary requests go through the network access manager
 * and Run, while Raw writes the request line to a socket itself. The path and form rules are also
 * tested by calling ResolveFile and ParseForm directly, without a request.
 */
#include "standins/httpendpoint.h"
#include "standinstestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace StandinTest;

namespace test_httpendpoint {

class HttpEndpointTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        root_ = Path(QStringLiteral("www"));
        ASSERT_TRUE(QDir().mkpath(root_ + QStringLiteral("/uploads/message/12")));
        // The length is given because these are raw bytes: 2 for the escapes and 8 for "jpegdata"
        // make 10. They are not valid UTF-8, so a detour through text on the way out would show in
        // the body.
        TestSupport::WriteFile(root_ + QStringLiteral("/uploads/message/12/photo1.jpg"),
                               QByteArray("\xff\xd8jpegdata", 10));
        // Lies beside www, one level above the root, where the traversal tests try to reach it.
        TestSupport::WriteFile(Path(QStringLiteral("secret.txt")), "not for you");
        endpoint_.SetRoot(root_);
        // Listen returns the port, and 0 means that it failed.
        ASSERT_NE(endpoint_.Listen(), 0);
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(endpoint_.Port()); }

    // One request through the network access manager; the status and the body.
    std::pair<int, QByteArray> Run(QNetworkReply* reply)
    {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. If no answer comes, the status attribute is missing and status becomes
        // 0, so the caller's check fails too.
        EXPECT_TRUE(WaitFor([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }
    // A request sent as raw text, so that the path reaches the server exactly as written.
    QByteArray Raw(const QByteArray& requestLine)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), endpoint_.Port());
        EXPECT_TRUE(WaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }));
        s.write(requestLine + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        // Waits for the blank line that ends the headers. The result is not checked here: without
        // an answer the text stays empty and the caller's check of the status line fails.
        WaitFor(
            [&] {
                answer += s.readAll();
                return answer.contains("\r\n\r\n");
            },
            3000);
        return answer + s.readAll();
    }

    QString root_;
    HttpEndpoint endpoint_;
    QNetworkAccessManager nam_;
};

TEST_F(HttpEndpointTest, RecordsANoticePost)
{
    QNetworkRequest req(QUrl(Base() + QStringLiteral("/DERUdavaz.php")));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // Qt would add the port to the Host header by itself; setting it gives the test an exact value
    // to compare.
    req.setRawHeader("Host", "127.0.0.1");
    const auto [status, body] =
        Run(nam_.post(req, QByteArray("maid_id=1235&old_maid_id=12%2034&action=update")));
    EXPECT_EQ(status, 200);
    ASSERT_EQ(endpoint_.Posts().size(), 1);
    const HttpEndpoint::Post post = endpoint_.Posts().at(0);
    EXPECT_EQ(post.Field(QStringLiteral("maid_id")), QStringLiteral("1235"));
    // Fields are decoded, so 12%2034 becomes "12 34", while post.body keeps the bytes as they were
    // sent.
    EXPECT_EQ(post.Field(QStringLiteral("old_maid_id")), QStringLiteral("12 34"));
    EXPECT_EQ(post.Field(QStringLiteral("action")), QStringLiteral("update"));
    EXPECT_EQ(post.body, QByteArray("maid_id=1235&old_maid_id=12%2034&action=update"));
    EXPECT_EQ(post.hostHeader, QByteArray("127.0.0.1"));
    EXPECT_TRUE(endpoint_.LogLines().join(u'\n').contains(QStringLiteral("POST /DERUdavaz.php")));
}

TEST_F(HttpEndpointTest, ServesAFileAndAnswersMissingOnes)
{
    const auto [status, body] =
        Run(nam_.get(QNetworkRequest(QUrl(Base() + QStringLiteral("/uploads/message/12/photo1.jpg")))));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, QByteArray("\xff\xd8jpegdata", 10));
    const auto [missing, unused] =
        Run(nam_.get(QNetworkRequest(QUrl(Base() + QStringLiteral("/uploads/message/12/none.jpg")))));
    EXPECT_EQ(missing, 404);
    // Only posts are recorded; the two GET requests leave the list empty.
    EXPECT_TRUE(endpoint_.Posts().isEmpty());
}

TEST_F(HttpEndpointTest, RefusesTraversalOverTheWire)
{
    // In the second line %2e%2e stands for "..", so the path climbs from uploads to the root and
    // then out to the secret file. The third does the same with %5c, an encoded backslash. Both
    // show that the check has to see the decoded path.
    for (const QByteArray line : {QByteArray("GET /../secret.txt HTTP/1.1"),
                                  QByteArray("GET /uploads/%2e%2e/%2e%2e/secret.txt HTTP/1.1"),
                                  QByteArray("GET /uploads/..%5c..%5csecret.txt HTTP/1.1")}) {
        const QByteArray answer = Raw(line);
        EXPECT_FALSE(answer.contains("not for you")) << line.constData();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 403"))
            << line.constData() << " -> " << answer.left(40).constData();
    }
}

TEST_F(HttpEndpointTest, ResolveFileKeepsInsideTheRoot)
{
    // The link's own name is inside the root but its target is outside, so comparing the path text
    // alone would let it through.
    QFile::link(Path(QStringLiteral("secret.txt")), root_ + QStringLiteral("/link.txt"));
    struct Case {
        const char* path;
        bool served;
    };
    // An empty result from ResolveFile means refused. The second path would end at the very photo
    // served by the first, yet it is refused for its ".." part. A path without a leading slash is
    // refused as well.
    const Case cases[] = {
        {"/uploads/message/12/photo1.jpg", true},
        {"/uploads/message/12/../12/photo1.jpg", false},
        {"/..", false},
        {"/../secret.txt", false},
        {"//etc/passwd", false},
        {"/uploads\\message\\12\\photo1.jpg", false},
        {"/uploads/message/12", false}, // a folder
        {"/", false},
        {"uploads/message/12/photo1.jpg", false},
        {"/link.txt", false}, // a link out of the root
    };
    for (const Case& c : cases)
        EXPECT_EQ(!HttpEndpoint::ResolveFile(root_, QString::fromUtf8(c.path)).isEmpty(), c.served) << c.path;
}

TEST(HttpEndpointForm, DecodesFields)
{
    // The text is split at & before decoding, so %26 ends up inside the value "x y&z" and starts
    // no new field. The empty piece in && is dropped, which leaves five fields, but "c" without a
    // value and "=v" without a name are kept.
    const auto fields = HttpEndpoint::ParseForm("a=1&b=x+y%26z&c&=v&&d=");
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], qMakePair(QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_EQ(fields[1], qMakePair(QStringLiteral("b"), QStringLiteral("x y&z")));
    EXPECT_EQ(fields[2], qMakePair(QStringLiteral("c"), QString()));
    EXPECT_EQ(fields[3], qMakePair(QString(), QStringLiteral("v")));
    EXPECT_EQ(fields[4], qMakePair(QStringLiteral("d"), QString()));
}

} // namespace test_httpendpoint
