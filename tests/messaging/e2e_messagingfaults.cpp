// The ad-hoc send when the call-center server goes away in the middle of it, on both database
// roads: the server stand-in stops before or after one request of the send (a message's store,
// its page, a group's member list) and comes back; the window keeps answering, says what went
// out and what did not, and the second send reaches the rest without storing or paging any
// message twice.
#include "messagingfixture.h"

#include "messaging/frmadhoc.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmdm.h"
#include "messaging/messagingwindows.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace e2e_messagingfaults {

using Fault = CallCenterServer::Fault;
enum class Request { Store, Page, Members };

struct FaultCase {
    const char* name;
    Request request;
    Fault fault;
    int k; // the how-manieth request of its kind the server stops at
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The recipients of every case: two people, then a group of three; five messages in this order.
const QStringList kNumbers{"60-9101", "60-9102", "60-4101", "60-4102", "60-4201"};
const QString kMessage = QStringLiteral("Fire drill at noon");

class AdhocSendFaults : public MessagingFixture,
                        public ::testing::WithParamInterface<std::tuple<Roads::Road, FaultCase>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        MessagingFixture::SetUp();
    }


    // The new message rows (not in `before`): "number|photo rows of the message".
    QStringList NewMessages(const QStringList& before)
    {
        QStringList out;
        for (const QString& row :
             Rows(QStringLiteral("select AdhocID, sPagingGroupNo from tbGroupPaging order by AdhocID"))) {
            if (before.contains(row))
                continue;
            const QString id = row.section(QLatin1Char('|'), 0, 0);
            out << row.section(QLatin1Char('|'), 1) + QLatin1Char('|') +
                       Rows(QStringLiteral("select count(*) from tbMobilePhoto where nJobID=") + id).value(0);
        }
        return out;
    }
};

TEST_P(AdhocSendFaults, TheServerStopsInTheMiddleAndTheRetrySendsEachMessageOnce)
{
    const FaultCase c = std::get<1>(GetParam());
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = static_cast<frmAdhoc*>(op.w);
    for (const char* who : {"9101", "9102", "_GW Engineering"}) {
        op.ClickRow("lstUser", 1, QString::fromLatin1(who));
        op.Click("cmdSelect");
    }
    op.TypeMessage(kMessage);
    op.Click("cmdPicture");
    ASSERT_NE(w->PictureChooser(), nullptr);
    w->PictureChooser()->SetFolder(pics_);
    ASSERT_TRUE(w->PictureChooser()->SelectFile(QStringLiteral("room.jpg")));
    Hands{w->PictureChooser()}.Click("Command1");
    w->PictureChooser()->close();

    const QStringList before =
        Rows(QStringLiteral("select AdhocID, sPagingGroupNo from tbGroupPaging order by AdhocID"));
    const int photosBefore = Rows(QStringLiteral("select count(*) from tbMobilePhoto")).value(0).toInt();

    int seen[3] = {0, 0, 0};
    server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
        Request r;
        if (header == QLatin1String("MPAG"))
            r = Request::Page;
        else if (header == QLatin1String("MSGQ") && !statements.isEmpty() &&
                 statements[0].startsWith(QLatin1String("insert into tbGroupPaging"), Qt::CaseInsensitive))
            r = Request::Store;
        else if (header == QLatin1String("MSGQ") && !statements.isEmpty() &&
                 statements[0].contains(QLatin1String("tbPagingGroupDetail")))
            r = Request::Members;
        else
            return Fault::None;
        return ++seen[int(r)] == c.k && r == c.request ? c.fault : Fault::None;
    });

    // The send, with a timer that must keep firing while the window waits for the server.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(0);
    op.Click("cmdSend");
    ticker.stop();
    EXPECT_GT(ticks, 0) << "the events stopped while the window waited";
    EXPECT_FALSE(server_->IsListening());
    EXPECT_FALSE(w->Sending());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(op.Control<QAbstractButton>("cmdSend")->isEnabled());

    // What went out: the stores that ran, the pages recorded, the messages the window counts.
    int storedFirst = c.k - 1;
    int pagedFirst = c.k - 1;
    int sentFirst = c.k - 1;
    if (c.request == Request::Store && c.fault == Fault::StopAfterRunning)
        storedFirst = c.k;
    if (c.request == Request::Page) {
        storedFirst = sentFirst = c.k;
        pagedFirst = c.fault == Fault::StopAfterRunning ? c.k : c.k - 1;
    }
    if (c.request == Request::Members)
        storedFirst = pagedFirst = sentFirst = 2;
    QStringList expected;
    for (int i = 0; i < storedFirst; ++i)
        expected << kNumbers[i] + QStringLiteral("|1");
    EXPECT_EQ(NewMessages(before), expected);
    ASSERT_EQ(server_->Pages().size(), pagedFirst);
    for (int i = 0; i < pagedFirst; ++i)
        EXPECT_EQ(server_->Pages()[i].pgp, kNumbers[i]);

    const QList<MsgBoxSeam::Shown> boxes = MsgBoxSeam::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(boxes[0].kind, MsgBoxSeam::Kind::Error);
    const QString told = boxes[0].text;
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("The send ended early: sent to %1 of 5 recipient(s).").arg(sentFirst)))
        << told.toStdString();
    if (c.request == Request::Store) {
        // The store went out and no answer came: the window cannot know whether it was stored.
        EXPECT_TRUE(
            told.contains(QStringLiteral("The server did not answer about the message to %1 (message no. ")
                              .arg(kNumbers[c.k - 1])))
            << told.toStdString();
    }
    if (sentFirst > 2 && sentFirst < 5)
        EXPECT_TRUE(told.contains(QStringLiteral("_GW Engineering: sent to ") +
                                  kNumbers.mid(2, sentFirst - 2).join(QStringLiteral(", ")) +
                                  QStringLiteral("; not yet to ")))
            << told.toStdString();
    QStringList kept;
    for (int i = sentFirst; i < 2; ++i)
        kept << kNumbers[i].mid(3) + QLatin1Char('|') + kNumbers[i];
    kept << QStringLiteral("_GW Engineering|_GW Engineering");
    EXPECT_EQ(op.Chosen(), kept);
    EXPECT_TRUE(told.contains(QStringLiteral("Not sent to: ") +
                              QStringList(kept)
                                  .replaceInStrings(QRegularExpression("^.*\\|"), QString())
                                  .join(QStringLiteral(", "))))
        << told.toStdString();
    EXPECT_EQ(op.Message(), kMessage);
    EXPECT_EQ(op.Label("lblPic4")->text(), pics_ + QStringLiteral("/room.jpg"));

    // The server comes back; the operator sends again.
    ASSERT_TRUE(RestartServer());
    MsgBoxSeam::Clear();
    op.Click("cmdSend");
    const QString toldAgain = MsgBoxSeam::ShownTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(toldAgain.startsWith(QStringLiteral("%1 message(s) sent").arg(5 - sentFirst)))
        << toldAgain.toStdString();
    if (c.request == Request::Store && c.fault == Fault::StopAfterRunning)
        EXPECT_TRUE(toldAgain.contains(QRegularExpression(
            QStringLiteral("The message to %1 was found stored as message no. \\d+ when sent again; "
                           "it was not stored again.")
                .arg(kNumbers[c.k - 1]))))
            << toldAgain.toStdString();
    if (c.request == Request::Store && c.fault == Fault::StopBeforeRunning)
        EXPECT_TRUE(toldAgain.contains(QStringLiteral("had not been stored after all and was sent again.")))
            << toldAgain.toStdString();
    EXPECT_TRUE(op.Chosen().isEmpty());

    // Every recipient has its message once, with its one photo row; nothing else was written.
    QStringList all = NewMessages(before);
    std::sort(all.begin(), all.end());
    QStringList once;
    for (const QString& n : kNumbers)
        once << n + QStringLiteral("|1");
    std::sort(once.begin(), once.end());
    EXPECT_EQ(all, once);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbMobilePhoto")).value(0).toInt(), photosBefore + 5);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbGroupPaging")).value(0).toInt(), before.size() + 5);

    // Every message paged once under its own number. A page has no answer in the protocol: one
    // the server lost before recording it cannot be known, so it is not sent again.
    QStringList paged;
    for (const CallCenterServer::Page& page : server_->Pages()) {
        paged << page.pgp;
        EXPECT_EQ(Rows(QStringLiteral("select sPagingGroupNo from tbGroupPaging where AdhocID=") + page.aid),
                  QStringList{page.pgp});
        EXPECT_EQ(page.rem, kMessage);
    }
    QStringList pagedOnce = kNumbers;
    if (c.request == Request::Page && c.fault == Fault::StopBeforeRunning)
        pagedOnce.removeAt(c.k - 1);
    std::sort(paged.begin(), paged.end());
    std::sort(pagedOnce.begin(), pagedOnce.end());
    EXPECT_EQ(paged, pagedOnce);
}

const FaultCase kCases[] = {
    {"StoreOfSecondPersonNotRun", Request::Store, Fault::StopBeforeRunning, 2},
    {"StoreOfSecondPersonRunUnanswered", Request::Store, Fault::StopAfterRunning, 2},
    {"StoreOfSecondMemberNotRun", Request::Store, Fault::StopBeforeRunning, 4},
    {"StoreOfSecondMemberRunUnanswered", Request::Store, Fault::StopAfterRunning, 4},
    {"PageOfSecondPersonRecorded", Request::Page, Fault::StopAfterRunning, 2},
    {"PageOfFirstMemberLost", Request::Page, Fault::StopBeforeRunning, 3},
    {"GroupMembersNotAnswered", Request::Members, Fault::StopBeforeRunning, 1},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Roads::Road, FaultCase>>& info)
{
    return std::string(std::get<1>(info.param).name) +
           (std::get<0>(info.param) == Roads::Road::SQLite ? "_SQLite" : "_Odbc");
}

INSTANTIATE_TEST_SUITE_P(Roads, AdhocSendFaults,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)), CaseName);

// A store the server refuses at its photo row, after its message row: the batch is one
// transaction, so the message row is undone with it, and the second send stores it once and pages
// it.
class AdhocRefusedStore : public MessagingRoadFixture {};

TEST_P(AdhocRefusedStore, ARefusalAfterTheMessageRowIsNotStoredTwice)
{
    const QString trap = QStringLiteral("trap_photo");
    if (Odbc()) {
        const QString why = PgTestDb::RunScript(QStringLiteral(
            "CREATE FUNCTION dbo.olv_trap() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
            "'refused by the test'; END $$;\n"
            "CREATE TRIGGER trap_photo BEFORE INSERT ON dbo.tbMobilePhoto FOR EACH ROW EXECUTE FUNCTION "
            "dbo.olv_trap();\n"));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("CREATE TRIGGER trap_photo BEFORE INSERT ON tbMobilePhoto BEGIN SELECT "
                           "RAISE(ABORT, 'refused by the test'); END"),
            err))
            << err.toStdString();
    }
    MessagingWindows::OpenAdhoc();
    frmAdhoc* w = MessagingWindows::Adhoc();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.ClickRow("lstUser", 1, QStringLiteral("9101"));
    op.Click("cmdSelect");
    op.TypeMessage(kMessage);
    op.Click("cmdPicture");
    w->PictureChooser()->SetFolder(pics_);
    ASSERT_TRUE(w->PictureChooser()->SelectFile(QStringLiteral("room.jpg")));
    Hands{w->PictureChooser()}.Click("Command1");
    w->PictureChooser()->close();
    const QString mine = QStringLiteral("select count(*) from tbGroupPaging where sPagingGroupNo='60-9101'");
    const int before = Rows(mine).value(0).toInt();

    op.Click("cmdSend");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().contains(QStringLiteral("Fail To Save this Job.")))
        << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Chosen(), QStringList{"9101|60-9101"});
    EXPECT_EQ(Rows(mine).value(0).toInt(), before) << "the row before the refusal is undone with it";
    EXPECT_TRUE(server_->Pages().isEmpty());

    if (Odbc())
        ASSERT_TRUE(
            PgTestDb::RunScript(QStringLiteral("DROP TRIGGER trap_photo ON dbo.tbMobilePhoto;\n")).isEmpty());
    else {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("DROP TRIGGER ") + trap, err))
            << err.toStdString();
    }
    MsgBoxSeam::Clear();
    op.Click("cmdSend");
    const QString told = MsgBoxSeam::ShownTexts().join('\n');
    EXPECT_TRUE(told.startsWith(QStringLiteral("1 message(s) sent"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("found stored"))) << told.toStdString();
    EXPECT_EQ(Rows(mine).value(0).toInt(), before + 1);
    ASSERT_EQ(server_->Pages().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select sPagingGroupNo from tbGroupPaging where AdhocID=") +
                   server_->Pages()[0].aid),
              QStringList{"60-9101"});
}

INSTANTIATE_TEST_SUITE_P(Roads, AdhocRefusedStore, Roads::Both(), Roads::Name);

// ---- the duty-manager log ---------------------------------------------------------------------
//
// An entry is one statement on the station's own database connection (an insert naming its
// new id, or an update by id), then its files over FTP into DMLog/<id>/; the call-center server
// has no part in it. The FTP service going away between two files leaves the entry stored once
// and loaded with its id, and the next save updates that entry and uploads only what is left.

class DMLogSaveFaults : public MessagingRoadFixture {};

TEST_P(DMLogSaveFaults, AnUploadBrokenBetweenTwoFilesIsFinishedByTheNextSaveWithoutASecondEntry)
{
    // The server stand-in is away the whole time: the entry does not go through it.
    server_->Stop();
    TestSupport::WriteFile(pics_ + QStringLiteral("/big.bin"), QByteArray(16 << 20, 'b'));
    frmDM* w = MessagingWindows::OpenDMCreate();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1102"));
    op.Type("txtGuestName", QStringLiteral("Ann Lee"));
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("big.bin")}) {
        op.Click("Command2");
        auto* chooser = w->findChild<frmChoosePicture*>();
        ASSERT_NE(chooser, nullptr);
        chooser->SetFolder(pics_);
        ASSERT_TRUE(chooser->SelectFile(name));
        chooser->Command1_Click();
    }
    const int entriesBefore = Rows(QStringLiteral("select count(*) from tbDMLog")).value(0).toInt();

    // The FTP service stops once the first file has arrived whole.
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        if (!ftp_.IsRunning())
            return;
        QDir dm(Path(QStringLiteral("www/uploads/DMLog")));
        for (const QString& id : dm.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo(dm.filePath(id + QStringLiteral("/notes.txt"))).size() == 4)
                ftp_.Stop();
    });
    watch.start(0);
    MsgBoxSeam::Clear();
    EXPECT_FALSE(SaveAndUpload(w));
    watch.stop();
    EXPECT_GT(ticks, 0) << "the events stopped while the window uploaded";
    EXPECT_FALSE(ftp_.IsRunning());
    const qint64 id = w->LastSavedId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("DM Log ID :%1 saved, but these attachments were not uploaded: big.bin "
                                   "(uploaded: notes.txt). Save again to upload them.")
                        .arg(id)});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMLog")).value(0).toInt(), entriesBefore + 1);
    EXPECT_EQ(op.Label("lblLogID")->text(), QString::number(id));
    EXPECT_EQ(w->Attachments(), (QStringList{"notes.txt", pics_ + QStringLiteral("/big.bin")}));
    EXPECT_EQ(w->LocalAttachments(), QStringList{pics_ + QStringLiteral("/big.bin")});
    EXPECT_EQ(op.Box("txtGuestName")->text(), QStringLiteral("Ann Lee"));

    // The service comes back; the operator saves again.
    ASSERT_TRUE(RestartFtp());
    const QString notes = Path(QStringLiteral("www/uploads/DMLog/%1/notes.txt").arg(id));
    const QDateTime notesWritten = QFileInfo(notes).lastModified();
    MsgBoxSeam::Clear();
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("DM Log ID :%1 Updated.").arg(id)});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMLog")).value(0).toInt(), entriesBefore + 1);
    EXPECT_EQ(Rows(QStringLiteral("select Room,GuestName,sAttachment from tbDMLog where ID=%1").arg(id)),
              QStringList{"1102|Ann Lee|2"});
    QDir folder(Path(QStringLiteral("www/uploads/DMLog/%1").arg(id)));
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), (QStringList{"big.bin", "notes.txt"}));
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("big.bin"))).size(), qint64(16 << 20));
    EXPECT_EQ(QFileInfo(notes).lastModified(), notesWritten); // not uploaded a second time
    EXPECT_EQ(QDir(Path(QStringLiteral("www/uploads/DMLog"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QString::number(id)});
}

INSTANTIATE_TEST_SUITE_P(Roads, DMLogSaveFaults, Roads::Both(), Roads::Name);

} // namespace e2e_messagingfaults
