// The stand-in programs as the demo runs them.
#include "foundation/clsrsformat.h"
#include "standinstestutil.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>

using namespace StandinTest;

namespace test_programs {

QString Program(const char* name)
{
    // OLV_BINARY_DIR has to be a string literal, because it is joined to "/standins/" at compile
    // time.
    return QStringLiteral(OLV_BINARY_DIR "/standins/") + QString::fromLatin1(name);
}

// Holds the long-running programs as members, so that TearDown can stop them even when a failed
// ASSERT leaves the test early.
class StandinPrograms : public TestSupport::ProgramFolderFixture {
protected:
    void TearDown() override
    {
        for (QProcess* p : {&server_, &http_}) {
            // Each test starts at most one of the two, so a process that was never started is
            // skipped.
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                // A program that ignores the polite request is killed after three seconds; the
                // second wait then collects it, and returns at once if it has already ended. This
                // comes before the base TearDown because the programs were given files in the
                // program folder.
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
        }
        ProgramFolderFixture::TearDown();
    }
    // Starts a program and returns the first line it prints.
    QString StartAndReadLine(QProcess& p, const QString& program, const QStringList& args)
    {
        p.setProgram(program);
        p.setArguments(args);
        p.start();
        EXPECT_TRUE(p.waitForStarted(5000)) << program.toStdString();
        // Also stops waiting when the program exits, so one that fails at startup gives an empty
        // line at once instead of using up the whole limit.
        EXPECT_TRUE(WaitFor([&] { return p.canReadLine() || p.state() == QProcess::NotRunning; }, 10000));
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    // Runs olv-ccserver a second time as a short-lived control client and returns what it prints.
    // Blocking here is fine, since the server is a process of its own and can go on answering.
    QString RunControl(const QStringList& args)
    {
        QProcess p;
        p.start(Program("olv-ccserver"), args);
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QProcess server_;
    QProcess http_;
};

TEST_F(StandinPrograms, ServerAnswersAndControlCommandsPushNotices)
{
    const QString db = Path(QStringLiteral("cc.db"));
    ASSERT_TRUE(MakeFixtureDatabase(db));
    // Port 0 lets the system pick free ports, so the real numbers are only known from the line the
    // server prints. Even with --quiet it has to print that line.
    const QString line = StartAndReadLine(
        server_, Program("olv-ccserver"),
        {QStringLiteral("serve"), QStringLiteral("--db"), db, QStringLiteral("--port"), QStringLiteral("0"),
         QStringLiteral("--control-port"), QStringLiteral("0"), QStringLiteral("--quiet"),
         QStringLiteral("--log"), Path(QStringLiteral("cc.log"))});
    const auto match = QRegularExpression(QStringLiteral("port (\\d+), control port (\\d+)")).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    const quint16 port = quint16(match.captured(1).toUInt());
    const QString control = match.captured(2);

    FrameClient client;
    // The client connects before the push commands run, because the notices they cause are read
    // from this connection.
    ASSERT_TRUE(client.Connect(port));
    client.Send(
        Query(QStringLiteral("select sGuestName from tbGuest where sRoomNo = '1203'"), QStringLiteral("2")));
    const clsMsgFmt reply = Parse(client.Next());
    EXPECT_EQ(reply.GetField(QStringLiteral("CNT")), QStringLiteral("2"));
    // The data holds the column name and then the value, each closed by character 4.
    EXPECT_EQ(reply.GetField(QStringLiteral("DTA")),
              QStringLiteral("sGuestName") + QChar(4) + QStringLiteral("Mr Lee") + QChar(4));

    EXPECT_EQ(RunControl({QStringLiteral("push-call"), QStringLiteral("--control-port"), control,
                          QStringLiteral("--room"), QStringLiteral("1203"), QStringLiteral("--ext"),
                          QStringLiteral("1203"), QStringLiteral("--guest"), QStringLiteral("Mr Lee"),
                          QStringLiteral("--code"), QStringLiteral("G123")}),
              QStringLiteral("OK 1"));
    const QString call = client.Next();
    ASSERT_EQ(call.left(4), QStringLiteral("MSGW"));
    // The DTA field of the notice is itself a packed record set, so it is unpacked a second time
    // before the guest name and code can be compared.
    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(Parse(call).GetField(QStringLiteral("DTA"))));
    EXPECT_EQ(rs.GetData(0, 2), QStringLiteral("Mr Lee"));
    EXPECT_EQ(rs.GetData(0, 3), QStringLiteral("G123"));

    EXPECT_EQ(RunControl({QStringLiteral("push-reminder"), QStringLiteral("--control-port"), control,
                          QStringLiteral("--job"), QStringLiteral("42"), QStringLiteral("--text"),
                          QStringLiteral("Towels overdue")}),
              QStringLiteral("OK 1"));
    // Each field is a three-letter tag followed directly by its value: JOB and 42, then RMD and
    // the text given to --text. Next returns the message without its frame characters.
    EXPECT_EQ(client.Next(), QStringLiteral("MSAL|JOB42|RMDTowels overdue|"));

    // A message written by hand needs its frame: character 2 in front and character 3 at the end.
    client.Send(QString(QChar(2)) +
                QStringLiteral("MPAG|MACS1|UIDop1|PGP5001|PGN5001|JOB888|REMOK#12|CNT3|") + QChar(3));
    // The page and the pages command below reach the server over different connections, so their
    // order is not fixed. Waiting for the log line makes sure that the page has been handled
    // before it is asked for.
    EXPECT_TRUE(WaitFor([&] {
        return TestSupport::ReadFile(Path(QStringLiteral("cc.log"))).contains(QStringLiteral("PAGE to 5001"));
    }));
    const QString pages = RunControl({QStringLiteral("pages"), QStringLiteral("--control-port"), control});
    // One page, with its fields split by tabs: 5001 from PGP and PGN, 888 from JOB and OK#12 from
    // REM. Only the start is compared, so further columns may follow.
    EXPECT_TRUE(pages.startsWith(QStringLiteral("OK 1\n5001\t5001\t888\tOK#12"))) << pages.toStdString();
}

TEST_F(StandinPrograms, ControlCommandWithoutServerFails)
{
    QProcess p;
    // Nothing is expected to listen on port 1, so the command cannot deliver its reminder and must
    // say so by its exit code.
    p.start(Program("olv-ccserver"), {QStringLiteral("push-reminder"), QStringLiteral("--control-port"),
                                      QStringLiteral("1"), QStringLiteral("--job"), QStringLiteral("1")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
}

TEST_F(StandinPrograms, HttpEndpointProgramRecordsPosts)
{
    const QString line = StartAndReadLine(
        http_, Program("olv-httpendpoint"),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--root"), Path(QString()),
         QStringLiteral("--quiet"), QStringLiteral("--log"), Path(QStringLiteral("http.log"))});
    const auto match = QRegularExpression(QStringLiteral("port (\\d+)")).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/DERUdavaz.php").arg(match.captured(1))));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = nam.post(req, QByteArray("maid_id=77&action=completejob"));
    ASSERT_TRUE(WaitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();
    // There is no wait here, so the program must have the line in its log file by the time the
    // reply is finished.
    EXPECT_TRUE(TestSupport::ReadFile(Path(QStringLiteral("http.log")))
                    .contains(QStringLiteral("POST /DERUdavaz.php maid_id=77&action=completejob")));
}

} // namespace test_programs
