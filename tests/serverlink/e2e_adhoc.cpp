// Ad-hoc messages and front-desk check-out jobs from end to end: the client's link against the
// call-center server stand-in (running the client's SQL on an SQLite file), the FTP service
// (pyftpdlib) and the web endpoint stand-in that serves the uploaded photos.
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "serverlink/adhocwindow.h"
#include "serverlink/frmsocket.h"
#include "serverlink/frontdeskwindow.h"
#include "serverlink/ftpupload.h"
#include "standins/callcenterserver.h"
#include "standins/ftpserviceprocess.h"
#include "standins/httpendpoint.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include <QDir>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

// Readable recipients in failure messages.
void PrintTo(const AdhocRecipient& r, std::ostream* os)
{
    *os << '{' << r.name.toStdString() << ", " << r.number.toStdString() << '}';
}

namespace e2e_adhoc {

// The same pair is given to the FTP service and written to the client's settings. The password is
// a text that would stand out in a log, so the tests can search for it there.
const QString FtpUser = QStringLiteral("olvftp");
const QString FtpSecret = QStringLiteral("Ftp-S3cret");

// The ad-hoc window as a plain object.
class TestAdhocWindow : public AdhocWindow {
public:
    QList<AdhocRecipient> SelectedRecipients() const override { return rows; }
    QString MessageText() const override { return message; }
    QString PhotoPath(int slot) const override { return photos[slot]; }
    void SetSendingStatus(const QString& text) override { sending = text; }
    // Each call replaces the list. The counter tells a call with an empty list, meaning that
    // everybody was reached, from no call at all.
    void KeepUnsentRecipients(const QList<AdhocRecipient>& unsent) override
    {
        kept = unsent;
        ++keepCalls;
    }
    // The window shows what it is told in a box, as the ad-hoc window does.
    void Tell(const QString& text) override { Module_Common::ShowPlainBox(text); }
    QList<AdhocRecipient> rows;
    QString message;
    QString photos[AdhocMessage::PhotoSlots];
    QString sending;
    QList<AdhocRecipient> kept;
    int keepCalls = 0;
};

// The front-desk window's runner combo as a plain object.
class TestFrontDeskWindow : public FrontDeskWindow {
public:
    // A number is added to the list once, however often it is chosen, and becomes the current text
    // either way.
    void SelectOrAddRunner(const QString& pagerNo) override
    {
        if (!entries.contains(pagerNo))
            entries.append(pagerNo);
        text = pagerNo;
    }
    // Only the current text goes; the entries stay in the list, as the check-out test expects.
    void ClearRunner() override { text.clear(); }
    QString RunnerText() const override { return text; }
    QStringList entries;
    QString text;
};

// Each test gets its own program folder with a database, a call-center server, an FTP service and
// a web endpoint. The FTP root is the uploads folder below the web root, so a file stored as
// message/41/x over FTP is served as /uploads/message/41/x. LoadLink has to be called by the test
// itself, since the password in the settings may differ.
class AdhocEndToEnd : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The client's statements are run by SQLite here, so they must not be written for SQL
        // Server.
        Globals::Workstation.SQLServer = false;
        Globals::User.UserID = QStringLiteral("op1");
        Globals::User.UserDept = QStringLiteral("FO");
        // This value comes back as sJobType in the check-out jobs.
        Globals::Workstation.FrontDesk = QStringLiteral("007");
        dbFile_ = Path(QStringLiteral("cc.db"));
        Globals::Workstation.DataSource = dbFile_;
        // The tables have to be there before the server opens the same file for its executor.
        ASSERT_TRUE(MakeDatabase());

        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile_, &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        // Port 0 lets the system choose a free one; LoadLink then writes the real number into the
        // settings.
        options.port = 0;
        ASSERT_TRUE(server_->Start(options));

        // The folder is made first because the FTP service is started with it as its root.
        QDir().mkpath(Path(QStringLiteral("www/uploads")));
        FtpServiceProcess::Options ftp;
        ftp.root = Path(QStringLiteral("www/uploads"));
        ftp.user = FtpUser;
        ftp.password = FtpSecret;
        ASSERT_TRUE(ftp_.Start(ftp)) << TodaysLog().toStdString();
        web_.SetRoot(Path(QStringLiteral("www")));
        ASSERT_NE(web_.Listen(), 0);

        pics_ = Path(QStringLiteral("pics"));
        QDir().mkpath(pics_);
        // The contents are short texts, not pictures: the tests only compare what arrives with
        // what was written.
        TestSupport::WriteFile(pics_ + QStringLiteral("/room view.jpg"), "JPEG-ROOM");
        TestSupport::WriteFile(pics_ + QStringLiteral("/leak.png"), "PNG-LEAK");
    }
    void TearDown() override
    {
        // The link goes first, while its server still runs, and the database connections are
        // dropped before the base fixture finishes with the folder.
        link_.reset();
        server_.reset();
        ftp_.Stop();
        Module_Common::ResetConnections();
        // These globals outlive the test. Clearing them keeps a later test from reaching for a
        // port that is closed or using the wrong password of this one.
        Globals::Link.FTPPort = 0;
        Globals::Link.FTPUser.clear();
        Globals::Link.FTPPassword.clear();
        ProgramFolderFixture::TearDown();
    }

    // Runs the schema and the test rows through the sqlite3 command line tool, which has to be
    // installed. The tool takes a whole script, while Qt's SQLite driver runs one statement per
    // call. False makes SetUp stop the test.
    bool MakeDatabase()
    {
        QFile schema(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            return false;
        // The counter stands at 40, so the first ad-hoc message is number 41. Calling number 2002
        // is inserted before 2001 to show that the members are sent to in sorted order, not in
        // stored order. Room 1203 has a path that covers the day, room 1204 one from 235959 to
        // 000000 that covers no time. The trigger makes the store for 9999 fail, which stands for
        // a recipient the database refuses.
        const QByteArray rows =
            "UPDATE CounterMessage SET Count = 40 WHERE CounterType = 'Adhoc';\n"
            "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_Eng', '2002', "
            "'P2');\n"
            "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_Eng', '2001', "
            "'P1');\n"
            "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName) VALUES ('P100', '3100', 'Front "
            "Desk');\n"
            "INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo) "
            "VALUES ('1203', '800', 0, '000000', '235959', 'P100');\n"
            "INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo) "
            "VALUES ('1204', '800', 0, '235959', '000000', 'P100');\n"
            "CREATE TRIGGER refuse_9999 BEFORE INSERT ON tbGroupPaging WHEN NEW.sPagingGroupNo = '9999' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;\n";
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), dbFile_});
        if (!sqlite.waitForStarted(10000))
            return false;
        // The line break keeps the first test row apart from the schema's last line, however that
        // ends.
        sqlite.write(schema.readAll() + "\n" + rows);
        // The end of its input is what makes sqlite3 finish; without this the wait below would run
        // its full 30 seconds.
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(30000);
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return sqlite.exitCode() == 0;
    }

    // Writes the settings, loads the link and returns it once both ends see the connection. Call
    // it after SetUp, as it needs the ports of the running server and FTP service. The fixture
    // owns the link, so the reference is good until TearDown.
    frmSocket& LoadLink(const QString& ftpPassword = FtpSecret)
    {
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n"
                           "FTPUser=%2\r\nFTPPassword=%3\r\n")
                .arg(server_->Port())
                .arg(FtpUser, ftpPassword)
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 10;
        link_->FtpTimeoutSec = 10;
        link_->Load();
        // Without the timers nothing happens between a test's own calls, and the notices stay
        // queued for the check-out test to read.
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        // Both sides are asked: the client may count itself connected before the server has taken
        // the connection, and a test that reads the server's pages needs both.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 5000));
        // The settings file above has no FTP port. It is set after Load so that nothing Load does
        // can replace it.
        Globals::Link.FTPPort = ftp_.Port();
        return *link_;
    }

    // The rows of a query, each as its values joined by "|".
    QStringList Rows(const QString& sql)
    {
        // Also used to run a delete or an insert, which simply gives no rows. A NULL turns into an
        // empty text, so the two look alike in the result.
        QStringList out;
        {
            // A connection of its own reads the file directly, past the client and the server. The
            // inner block ends the life of the query and the connection object before
            // removeDatabase, which would otherwise complain that the connection is still in use.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("adhoc-check"));
            db.setDatabaseName(dbFile_);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                out << values.join(QLatin1Char('|'));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("adhoc-check"));
        return out;
    }

    QByteArray HttpGet(const QString& path)
    {
        QNetworkAccessManager net;
        QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(web_.Port()));
        // The path is passed unescaped, and QUrl encodes the space in "room view.jpg" for the
        // request.
        url.setPath(path);
        QNetworkReply* reply = net.get(QNetworkRequest(url));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        // An error gives an empty body, so a missing file fails the comparison in the test.
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return body;
    }

    // Joins every file in the log folder, not just today's log, so a password written to any of
    // them is found.
    QString AllLogs() const
    {
        QString text;
        for (const QFileInfo& f : QDir(Path(QStringLiteral("Log"))).entryInfoList(QDir::Files))
            text += TestSupport::ReadFile(f.filePath());
        return text;
    }

    // For failure messages: the client's logs followed by the server's lines, so that both sides
    // of an exchange can be read together.
    std::string Diagnostics() const
    {
        return (AllLogs() + QStringLiteral("\n--- server:\n") + server_->LogLines().join(QLatin1Char('\n')))
            .toStdString();
    }

    QString dbFile_;
    QString pics_;
    std::unique_ptr<CallCenterServer> server_;
    FtpServiceProcess ftp_;
    HttpEndpoint web_;
    // Null until a test calls LoadLink.
    std::unique_ptr<frmSocket> link_;
};

TEST_F(AdhocEndToEnd, PersonAndTwoMemberGroupWithAPhoto)
{
    frmSocket& link = LoadLink();
    TestAdhocWindow window;
    // A leading underscore marks a group. It is replaced by its members' calling numbers, so these
    // two rows become three messages: 1234, 2001 and 2002.
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")},
                   {QStringLiteral("_Eng"), QStringLiteral("_Eng")}};
    window.message = QStringLiteral("Pool's shut  sorry");
    window.photos[0] = pics_ + QStringLiteral("/room view.jpg");

    EXPECT_TRUE(link.SendEmergencyCmd(window)) << Diagnostics();
    // The box counts messages, not the rows chosen in the window.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("3 message(s) sent")});
    // The status names the running count and the number last sent to.
    EXPECT_EQ(window.sending, QStringLiteral("3 ->2002"));
    // The window is told even when nobody is left over, with an empty list.
    EXPECT_EQ(window.keepCalls, 1);
    EXPECT_TRUE(window.kept.isEmpty());

    // The numbers follow the counter's 40. The stored text of a group message begins with the
    // group's name, and the single quote in the text arrives undamaged, as do the two spaces.
    EXPECT_EQ(Rows(QStringLiteral("select AdhocID, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture "
                                  "from tbGroupPaging order by AdhocID")),
              (QStringList{QStringLiteral("41|op1|1234|888|Pool's shut  sorry|1"),
                           QStringLiteral("42|op1|2001|888|_Eng Pool's shut  sorry|1"),
                           QStringLiteral("43|op1|2002|888|_Eng Pool's shut  sorry|1")}));
    // Every message has its own folder and photo row, so the one photo is uploaded three times.
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sPath, nPhotoType from tbMobilePhoto order by nJobID")),
              (QStringList{QStringLiteral("41|uploads/message/41/room view.jpg|Message"),
                           QStringLiteral("42|uploads/message/42/room view.jpg|Message"),
                           QStringLiteral("43|uploads/message/43/room view.jpg|Message")}));
    // The counter holds the number last given out, not the next free one.
    EXPECT_EQ(Rows(QStringLiteral("select Count from CounterMessage where CounterType = 'Adhoc'")),
              QStringList{QStringLiteral("43")});
    for (const char* id : {"41", "42", "43"}) {
        EXPECT_EQ(TestSupport::ReadFile(
                      Path(QStringLiteral("www/uploads/message/%1/room view.jpg").arg(QLatin1String(id)))),
                  QStringLiteral("JPEG-ROOM"));
    }
    // The photo row's path is where the web endpoint serves the uploaded file.
    EXPECT_EQ(HttpGet(QStringLiteral("/uploads/message/41/room view.jpg")), QByteArray("JPEG-ROOM"));

    const QList<CallCenterServer::Page> pages = server_->Pages();
    // The loop below indexes three pages, so a wrong count has to end the test here.
    ASSERT_EQ(pages.size(), 3);
    const QString rem = QStringLiteral("Pool's shut  sorry"); // quotes are doubled for SQL only
    // The page carries the calling number and, for a person, the name. Group members have no name
    // there.
    const struct {
        QString pgp, pgn, aid;
    } expected[] = {{QStringLiteral("1234"), QStringLiteral("Ann Lee"), QStringLiteral("41")},
                    {QStringLiteral("2001"), QString(), QStringLiteral("42")},
                    {QStringLiteral("2002"), QString(), QStringLiteral("43")}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].mac, QStringLiteral("ST01"));
        EXPECT_EQ(pages[i].uid, QStringLiteral("op1"));
        EXPECT_EQ(pages[i].pgp, expected[i].pgp);
        EXPECT_EQ(pages[i].pgn, expected[i].pgn);
        EXPECT_EQ(pages[i].job, QStringLiteral("888"));
        // Unlike the stored remark, the paged text has no group name in front, so one text fits
        // all three.
        EXPECT_EQ(pages[i].rem, rem);
        EXPECT_EQ(pages[i].aid, expected[i].aid);
        EXPECT_EQ(pages[i].att, QStringLiteral("1"));
    }
    // A group send leaves one log line with all its members, each number followed by Chr(4), the
    // last one too.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Adhoc Messaging for Group By :op1 -_Eng --> 2001") +
                                     QChar(4) + QStringLiteral("2002") + QChar(4)));
    EXPECT_FALSE(AllLogs().contains(FtpSecret));
}

TEST_F(AdhocEndToEnd, FtpFailureStoresTheMessageWithoutPhotoRows)
{
    // The wrong password makes the service refuse the login, while the link to the call-center
    // server works as usual.
    frmSocket& link = LoadLink(QStringLiteral("Wrong-Pw-77"));
    TestAdhocWindow window;
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")}};
    window.message = QStringLiteral("See photo");
    window.photos[1] = pics_ + QStringLiteral("/leak.png"); // the first slot empty: the second still counts

    // True, because the message itself went; a lost photo does not make the send a failure.
    EXPECT_TRUE(link.SendEmergencyCmd(window));
    // The operator is told that the runner got the text without the photo.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("1 message(s) sent\nThe photo leak.png could not be uploaded: the "
                                         "message to 1234 went without it.")});
    // nPicture counts the photos that arrived, not those chosen, so it is 0 here and the page must
    // say the same.
    EXPECT_EQ(Rows(QStringLiteral("select AdhocID, sPagingGroupNo, nPicture from tbGroupPaging")),
              QStringList{QStringLiteral("41|1234|0")});
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbMobilePhoto")).isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("www/uploads/message/41/leak.png"))));
    ASSERT_EQ(server_->Pages().size(), 1);
    EXPECT_EQ(server_->Pages().first().att, QStringLiteral("0"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("UploadNewFile : "))) << TodaysLog().toStdString();
    // The failed login is logged, but without the password that was tried.
    EXPECT_FALSE(AllLogs().contains(QStringLiteral("Wrong-Pw-77")));
}

TEST_F(AdhocEndToEnd, APhotoThatDidNotGoIsNamedOnceWithEveryMessageItMissed)
{
    frmSocket& link = LoadLink();
    TestAdhocWindow window;
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")},
                   {QStringLiteral("_Eng"), QStringLiteral("_Eng")}};
    window.message = QStringLiteral("Lift 2 out of order");
    window.photos[0] = pics_ + QStringLiteral("/room view.jpg");
    // No such file is ever written, so the upload fails for this photo while the one in the slot
    // before it goes through.
    window.photos[1] = pics_ + QStringLiteral("/gone.jpg"); // removed since it was chosen

    EXPECT_TRUE(link.SendEmergencyCmd(window));
    // One line names the photo and then the numbers of all three messages. The group appears
    // through its members, 2001 and 2002, not as "_Eng".
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("3 message(s) sent\nThe photo gone.jpg could not be uploaded: the "
                                         "message to 1234, 2001, 2002 went without it.")})
        << Diagnostics();
    // The photo that went is with every message.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbMobilePhoto where sPath like '%room view.jpg'")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(server_->Pages().size(), 3);
}

TEST_F(AdhocEndToEnd, PhotoInTheLastSlotAndFileNamesAsData)
{
    frmSocket& link = LoadLink();
    // "%41" and "%2F" are the URL forms of "A" and "/". If any step decoded the name, the file
    // would be stored under another name or in another folder, and the stored path would no longer
    // match.
    const QString odd = pics_ + QStringLiteral("/a;b %41 ..%2F x.jpg");
    TestSupport::WriteFile(odd, "ODD");
    TestAdhocWindow window;
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")}};
    window.message = QStringLiteral("two");
    // The first slot stays empty: the slots are looked at one by one, and a gap does not end the
    // list.
    window.photos[1] = pics_ + QStringLiteral("/leak.png");
    window.photos[2] = odd;

    EXPECT_TRUE(link.SendEmergencyCmd(window));
    EXPECT_EQ(Rows(QStringLiteral("select sPath from tbMobilePhoto order by sPath")),
              (QStringList{QStringLiteral("uploads/message/41/a;b %41 ..%2F x.jpg"),
                           QStringLiteral("uploads/message/41/leak.png")}));
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("www/uploads/message/41/a;b %41 ..%2F x.jpg"))),
              QStringLiteral("ODD"));
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("www/uploads/message/41/leak.png"))),
              QStringLiteral("PNG-LEAK"));
    ASSERT_EQ(server_->Pages().size(), 1);
    // The two photos that went, not the number of the last slot used.
    EXPECT_EQ(server_->Pages().first().att, QStringLiteral("2"));
}

TEST_F(AdhocEndToEnd, UploadIntoAnExistingFolderAndPastAnUnreadablePhoto)
{
    // Upload is called directly, without a link, so the settings that would come from the globals
    // are filled in by hand.
    FtpUpload::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = ftp_.Port();
    settings.user = FtpUser;
    settings.password = FtpSecret;
    settings.timeoutSec = 10;
    const QString room = pics_ + QStringLiteral("/room view.jpg");
    const QString leak = pics_ + QStringLiteral("/leak.png");

    FtpUpload::Outcome first = FtpUpload::Upload(settings, QStringLiteral("77"), {room});
    EXPECT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.uploaded, QStringList{room});

    // The same message id again: the folder is there already, the photos go into it.
    const QString missing = pics_ + QStringLiteral("/gone.jpg");
    // The missing file stands first, so the arrival of the second one shows that the upload goes
    // on after a failure.
    FtpUpload::Outcome second = FtpUpload::Upload(settings, QStringLiteral("77"), {missing, leak});
    // One failed photo makes the whole outcome not ok, although another was stored. A caller must
    // go by the uploaded list to know which photos are there.
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.error.contains(QStringLiteral("gone.jpg"))) << second.error.toStdString();
    EXPECT_EQ(second.uploaded, QStringList{leak});
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("www/uploads/message/77/room view.jpg"))),
              QStringLiteral("JPEG-ROOM"));
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("www/uploads/message/77/leak.png"))),
              QStringLiteral("PNG-LEAK"));
    // The failed photo leaves no empty file behind on the server.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("www/uploads/message/77/gone.jpg"))));
}

TEST_F(AdhocEndToEnd, RefusedAndEmptyRecipientsAreKeptWhileTheOthersGo)
{
    frmSocket& link = LoadLink();
    TestAdhocWindow window;
    // Between two good recipients stand the three that cannot be reached: a number the trigger
    // refuses, a row without a number and a group without members. The last good one proves that
    // none of them ends the run.
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")},
                   {QStringLiteral("Refused"), QStringLiteral("9999")},
                   {QStringLiteral("No number"), QString()},
                   {QStringLiteral("_Nobody"), QStringLiteral("_Nobody")},
                   {QStringLiteral("Bo Chan"), QStringLiteral("5678")}};
    window.message = QStringLiteral("hello");

    EXPECT_TRUE(link.SendEmergencyCmd(window));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("2 message(s) sent")});
    // The refused number and the memberless group are handed back for another try. The row without
    // a number is neither sent nor kept.
    EXPECT_EQ(window.kept, (QList<AdhocRecipient>{{QStringLiteral("Refused"), QStringLiteral("9999")},
                                                  {QStringLiteral("_Nobody"), QStringLiteral("_Nobody")}}));
    // Number 42 was taken for the refused message and is not given out again. The empty group
    // takes no number, so the next message is 43.
    EXPECT_EQ(Rows(QStringLiteral("select AdhocID, sPagingGroupNo from tbGroupPaging order by AdhocID")),
              (QStringList{QStringLiteral("41|1234"), QStringLiteral("43|5678")}));
    ASSERT_EQ(server_->Pages().size(), 2);
    EXPECT_EQ(server_->Pages()[1].pgp, QStringLiteral("5678"));
    EXPECT_EQ(window.sending, QStringLiteral("2 ->5678"));
}

TEST_F(AdhocEndToEnd, AMessageTheFramesCannotCarryIsRefusedNotAltered)
{
    frmSocket& link = LoadLink();
    TestAdhocWindow window;
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")}};
    // The bar ends a field inside a frame and Chr(6) separates the statements of a batch, so
    // either one in the text would change what the server reads. The box names the character, with
    // Chr(6) written out because it cannot be seen.
    const struct {
        QString message;
        const char* told;
    } cases[] = {
        {QStringLiteral("a|b"), "Message holds \"|\", which cannot be sent. Remove it and send again."},
        {QStringLiteral("a") + QChar(6) + QStringLiteral("delete from tbJobMaster"),
         "Message holds Chr(6), which cannot be sent. Remove it and send again."},
    };
    // Taken before the sends: an unchanged counter at the end shows that not one command was built
    // for the refused messages.
    const qint32 counter = link.CommandCounter();
    for (const auto& c : cases) {
        // Empties the recorded boxes, so the check sees only what this case has shown.
        MsgBoxSeam::Clear();
        window.message = c.message;
        EXPECT_FALSE(link.SendEmergencyCmd(window));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(window.kept, window.rows);
    }
    // Nothing went to the server: no message number taken, nothing stored or paged.
    EXPECT_EQ(link.CommandCounter(), counter);
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbGroupPaging")).isEmpty());
    EXPECT_TRUE(server_->Pages().isEmpty());
}

TEST_F(AdhocEndToEnd, EarlyEndsKeepEveryRecipientNotSent)
{
    frmSocket& link = LoadLink();
    TestAdhocWindow window;
    window.rows = {{QStringLiteral("Ann Lee"), QStringLiteral("1234")},
                   {QStringLiteral("_Eng"), QStringLiteral("_Eng")}};
    window.message = QStringLiteral("hello");

    // No message number: nothing is stored under -1, nothing is paged, no closing box.
    Rows(QStringLiteral("delete from CounterMessage"));
    // With its row gone, the counter gives no number. The run ends before anything is stored, and
    // the result is false.
    EXPECT_FALSE(link.SendEmergencyCmd(window));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_EQ(window.kept, window.rows);
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbGroupPaging")).isEmpty());
    EXPECT_TRUE(server_->Pages().isEmpty());
    // The log names the recipients as they were chosen: the group is not yet split into its
    // members.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Not sent to: 1234, _Eng"))) << TodaysLog().toStdString();

    // The link down: the first store cannot be sent.
    Rows(QStringLiteral("insert into CounterMessage (CounterType, Count) values ('Adhoc', 40)"));
    // The counter row is back at 40, so from here on the only thing that can stop the send is the
    // lost connection.
    server_->Stop();
    // The client learns of the closed connection through its event loop. Sending before that would
    // test a different moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.State() != frmSocket::sckConnected; }, 5000));
    // Set back because the first half has already counted one call.
    window.keepCalls = 0;
    EXPECT_FALSE(link.SendEmergencyCmd(window));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_EQ(window.keepCalls, 1);
    // Nobody was reached, so the list given back equals the one chosen, in the same order and with
    // the group unsplit.
    EXPECT_EQ(window.kept, window.rows);
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbGroupPaging")).isEmpty());
}

TEST_F(AdhocEndToEnd, CheckOutJobsForTwoRooms)
{
    frmSocket& link = LoadLink();
    TestFrontDeskWindow window;
    // A runner is chosen beforehand, so a lookup that left the window alone would show up as "OLD"
    // in the first job.
    window.SelectOrAddRunner(QStringLiteral("OLD"));
    const QPair<QString, QString> rooms[] = {{QStringLiteral("1203"), QStringLiteral("Mr O'Hara")},
                                             {QStringLiteral("1204"), QStringLiteral("Ms Lee")}};
    QList<qint32> jobs;
    QStringList dropped;
    // Collects the replies the link drops. None may be, even with several exchanges for each room.
    QObject::connect(&link, &frmSocket::ReplyDropped, [&dropped](const QString& f) { dropped << f; });
    for (const auto& [room, guest] : rooms) {
        // The steps build on each other: the job number first, then the runner, which the lookup
        // puts into the window, then the job, stored with that number and the runner then shown.
        const qint32 job = link.SendGetNextJobCounterCmd();
        ASSERT_GT(job, 0) << Diagnostics();
        jobs << job;
        // Also true for room 1204, where no runner is found: the lookup has worked and leaves the
        // runner empty.
        EXPECT_TRUE(link.SendGetPagerNo(window, room));
        EXPECT_TRUE(link.SendFrontDesk(window, room, guest, job));
        QTest::qWait(100); // the window's own pause between rooms; the announcement is relayed meanwhile
    }
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(QLatin1Char(' ')).toStdString();
    // Jobs are numbered apart from ad-hoc messages, whose counter stands at 40 here.
    EXPECT_EQ(jobs, (QList<qint32>{1, 2}));
    // Room 1204's only path starts after it ends: no runner, and not room 1203's either.
    EXPECT_EQ(
        Rows(QStringLiteral("select nJobID, sAddedBy, nStatus, sRoomNo, sJobType, sGuestName, nAssignType, "
                            "sAssignToUser, sRemarks, nIsNew, sAddedUserDept, sJobCode, sCourtesy "
                            "from tbJobMaster order by nJobID")),
        (QStringList{QStringLiteral("1|op1|1|1203|007|Mr O'Hara|0|P100|Check-Out|1|FO|8888|0"),
                     QStringLiteral("2|op1|1|1204|007|Ms Lee|0||Check-Out|1|FO|8888|0")}));
    // Clearing the runner for the second room took nothing out of the list, and P100 was added
    // once behind the entry already there.
    EXPECT_EQ(window.entries, (QStringList{QStringLiteral("OLD"), QStringLiteral("P100")}));
    // Both jobs are announced; the server relays each "MNEW" to the connected clients.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.PendingNotices().size() >= 2; }, 5000));
    const QStringList notices = link.PendingNotices();
    // The bar belongs to the search text, so that "JOB1" is not found in a longer number such as
    // JOB10.
    EXPECT_TRUE(notices.join(QLatin1Char(' ')).contains(QStringLiteral("JOB1|")));
    EXPECT_TRUE(notices.join(QLatin1Char(' ')).contains(QStringLiteral("JOB2|")));
}

} // namespace e2e_adhoc
