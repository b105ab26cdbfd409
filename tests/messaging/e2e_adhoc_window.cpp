// The ad-hoc messaging window (frmAdhoc) driven as an operator would, against the call-center
// server, FTP service and web endpoint stand-ins: choosing people and groups, composing within
// the limits, speed dials and templates, photos, the send with its rows, uploads and pages, a
// send broken halfway, and the history with its photos.
#include "chinesecaptions.h"
#include "messagingfixture.h"

#include "foundation/clock.h"
#include "foundation/captions.h"
#include "foundation/textutil.h"
#include "jobentry/frmjobtemplate.h"
#include "messaging/frmadhoc.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmcodetemplate.h"
#include "messaging/messagingwindows.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextCursor>

#include <sqlite3.h>

#include <functional>

namespace e2e_adhoc_window {

const QString Prefix = QStringLiteral("From: operator--> ");

// Another session that holds the history's messages from every reader until it goes: on the
// embedded database an exclusive transaction on the file, on PostgreSQL an exclusive lock on
// the table.
class HistoryLock {
public:
    HistoryLock(bool odbc, const QString& file)
    {
        if (!odbc) {
            held_ = sqlite3_open(file.toUtf8().constData(), &lite_) == SQLITE_OK &&
                    sqlite3_exec(lite_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            return;
        }
        if (!Module_Common::OpenConnection(kName, Module_Common::MainConnectionLogin()))
            return;
        QSqlDatabase db = QSqlDatabase::database(kName, false);
        held_ = db.transaction() &&
                QSqlQuery(db).exec(QStringLiteral("LOCK TABLE dbo.tbGroupPaging IN ACCESS EXCLUSIVE MODE"));
    }
    ~HistoryLock()
    {
        if (lite_) {
            sqlite3_exec(lite_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(lite_);
        }
        if (QSqlDatabase::contains(kName)) {
            QSqlDatabase::database(kName, false).rollback();
            Module_Common::RemoveConnection(kName);
        }
    }
    bool Held() const { return held_; }

private:
    static inline const QString kName = QStringLiteral("AdhocTest.HistoryLock");
    sqlite3* lite_ = nullptr;
    bool held_ = false;
};

class AdhocWindowTest : public MessagingRoadFixture {
protected:
    static frmAdhoc* Window(const Hands& op) { return static_cast<frmAdhoc*>(op.w); }
    // Opens the photo chooser on the test pictures and picks one file.
    void ChoosePhoto(const Hands& op, const QString& name)
    {
        op.Click("cmdPicture");
        frmChoosePicture* chooser = Window(op)->PictureChooser();
        ASSERT_NE(chooser, nullptr);
        if (chooser->Folder() != QDir(pics_).absolutePath())
            chooser->SetFolder(pics_);
        ASSERT_TRUE(chooser->SelectFile(name)) << name.toStdString();
        Hands{chooser}.Click("Command1");
    }
    // The person and the group of the first test, chosen as the operator does.
    void ChoosePersonAndGroup(const Hands& op)
    {
        op.ClickRow("lstUser", 1, QStringLiteral("9101"));
        op.Click("cmdSelect");
        op.ClickRow("lstUser", 1, QStringLiteral("_GW Engineering"), true);
        op.Click("Command1");
    }
};

TEST_P(AdhocWindowTest, OpensWithEveryPersonThenEveryGroupAndThePrefix)
{
    Hands op = OpenAdhocWindow();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Adhoc Messaging"));
    EXPECT_EQ(op.Control<QTabWidget>("SSTab1")->currentIndex(), 0);
    QComboBox* property = op.Combo("cboProperty");
    EXPECT_TRUE(property->isVisible());
    EXPECT_EQ(property->currentText(), QStringLiteral("*"));
    EXPECT_EQ(property->count(), 3);
    const QStringList names = op.Column("lstUser", 1);
    EXPECT_FALSE(names.contains(QStringLiteral("HKGrp"))); // group pagers are no people
    ASSERT_GE(names.size(), 22);
    EXPECT_EQ(names.first(), QStringLiteral("3101"));
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"_GW Engineering", "_HT Housekeeping"}));
    EXPECT_EQ(op.Message(), Prefix);
    EXPECT_EQ(op.Label("lblCount")->text(), QStringLiteral("No of Character(s): 18"));
    EXPECT_EQ(op.Label("lblMaxCount")->text(), QStringLiteral("Max Characters : 256 "));

    // Send with nobody chosen: told in one box, and nothing reset.
    op.TypeMessage(QStringLiteral("hello"));
    op.Click("cmdSend");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), (QStringList{"No Recipient selected !"}));
    EXPECT_EQ(op.Message(), QStringLiteral("hello"));
    EXPECT_TRUE(server_->Pages().isEmpty());
}

// "-> Add", "<- Del" and "Send Now..." of both ad-hoc windows have access keys, shown underlined,
// in English and in Chinese, and Alt with the key does what a click does.
TEST_P(AdhocWindowTest, AddDelAndSendHaveAccessKeysInBothLanguages)
{
    ASSERT_TRUE(TestCaptions::InstallChinese(Path(QString())));
    const struct {
        const char* button;
        Qt::Key key;
        const char* english;
        const char* chinese;
    } buttons[] = {
        {"cmdSelect", Qt::Key_A, "-> &Add", "-> 添加 (&A)"},
        {"cmdUnselect", Qt::Key_D, "<- &Del", "<- 删除 (&D)"},
        {"cmdSend", Qt::Key_S, "&Send Now...", "立即发送... (&S)"},
    };
    for (const qint16 language : {qint16(10000), qint16(0)}) {
        for (const bool singlePane : {false, true}) {
            SCOPED_TRACE(std::string(singlePane ? "frmEmergency" : "frmAdhoc") + (language ? " in Chinese" : " in English"));
            Globals::Workstation.Language = language;
            ASSERT_TRUE(Module_Main::CreateLangObject());
            Hands op = OpenAdhocWindow(singlePane);
            ASSERT_NE(op.w, nullptr);
            for (const auto& b : buttons) {
                const QString text = op.Control<QAbstractButton>(b.button)->text();
                EXPECT_EQ(text, QString::fromUtf8(language ? b.chinese : b.english)) << b.button;
                EXPECT_EQ(QKeySequence::mnemonic(text), QKeySequence(Qt::ALT | b.key)) << b.button;
            }
            // Alt+A adds the person chosen in the directory, Alt+D takes the chosen row back,
            // Alt+S sends (to nobody now: told).
            // (A button's click follows its press shown, as for a click.)
            op.ClickRow("lstUser", 1, QStringLiteral("3101"));
            Keyboard::Key(Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(TestSupport::WaitFor([&] { return op.Chosen() == QStringList{QStringLiteral("3101|60-3101")}; }, 5000))
                << op.Chosen().join(u',').toStdString();
            ASSERT_TRUE(Keyboard::Focus(op.List("lstSelectedUser")));
            op.List("lstSelectedUser")->topLevelItem(0)->setSelected(true);
            Keyboard::Key(Qt::Key_D, Qt::AltModifier);
            EXPECT_TRUE(TestSupport::WaitFor([&] { return op.Chosen().isEmpty(); }, 5000))
                << op.Chosen().join(u',').toStdString();
            MsgBoxSeam::Clear();
            Keyboard::Key(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, 5000));
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("No Recipient selected !")});
            MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
            op.w->close();
            QTest::qWait(20);
            Module_Main::ReleaseLangObject();
        }
    }
    Globals::Workstation.Language = 0;
}

TEST_P(AdhocWindowTest, AFixedPropertyListsItsPeopleDepartmentsAndGroups)
{
    Globals::Workstation.Property = QStringLiteral("2");
    Hands op = OpenAdhocWindow();
    EXPECT_FALSE(op.Combo("cboProperty")->isVisible());
    EXPECT_FALSE(op.Label("Label3")->isVisible());
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("Garden Wing"));
    EXPECT_EQ(op.Column("lstUser", 1),
              (QStringList{"3201", "3202", "4201", "9102", "9502", "_GW Engineering"}));
    QComboBox* department = op.Combo("cboDepartment");
    ASSERT_GE(department->count(), 2);
    EXPECT_EQ(department->itemText(0), QStringLiteral("*"));
    op.Pick("cboDepartment", QStringLiteral("Engineering"));
    EXPECT_EQ(op.Column("lstUser", 1), (QStringList{"4201", "_GW Engineering"}));
    // Groups only: the department combo stays as it was.
    QTest::mouseClick(op.Control<QAbstractButton>("optShowAllUser_1"), Qt::LeftButton);
    EXPECT_EQ(op.Column("lstUser", 1), QStringList{"_GW Engineering"});
    EXPECT_EQ(department->currentText(), QStringLiteral("Engineering"));
}

TEST_P(AdhocWindowTest, SendsToAPersonAndAGroupWithAPhotoAndShowsItInTheHistory)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    op.ClickRow("lstUser", 1, QStringLiteral("9101"));
    op.Click("cmdSelect");
    EXPECT_EQ(op.Chosen(), QStringList{"9101|60-9101"});
    EXPECT_EQ(op.Row("lstUser", 1, QStringLiteral("9101")), nullptr); // it left the directory

    op.ClickRow("lstUser", 1, QStringLiteral("_GW Engineering"), true);
    EXPECT_EQ(op.Label("lblGroups")->text(), QStringLiteral("_GW Engineering"));
    EXPECT_EQ(op.Column("lstGroupUsers", 1), (QStringList{"4101", "4102", "4201"}));
    EXPECT_EQ(op.Label("lblSelected")->text(), QStringLiteral("3"));
    EXPECT_EQ(op.Label("lblQCnt")->text(), QStringLiteral("3"));
    op.Click("Command1");
    EXPECT_EQ(op.Chosen(), (QStringList{"9101|60-9101", "_GW Engineering|_GW Engineering"}));

    ChoosePhoto(op, QStringLiteral("room.jpg"));
    EXPECT_EQ(op.Label("lblPic4")->text(), pics_ + QStringLiteral("/room.jpg"));
    EXPECT_FALSE(op.Label("Image4")->pixmap().isNull());
    op.TypeMessage(QStringLiteral("Pool's closed at 6"));

    op.Click("cmdSend");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("4 message(s) sent")})
        << TodaysLog().toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("select AdhocID, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture from "
                            "tbGroupPaging where AdhocID between 2 and 800 order by AdhocID")),
        (QStringList{"2|operator|60-9101|888|Pool's closed at 6|1",
                     "3|operator|60-4101|888|_GW Engineering Pool's closed at 6|1",
                     "4|operator|60-4102|888|_GW Engineering Pool's closed at 6|1",
                     "5|operator|60-4201|888|_GW Engineering Pool's closed at 6|1"}));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select nJobID, sPath, nPhotoType from tbMobilePhoto where nPhotoType = 'Message' "
                  "order by nJobID")),
              (QStringList{"2|uploads/message/2/room.jpg|Message", "3|uploads/message/3/room.jpg|Message",
                           "4|uploads/message/4/room.jpg|Message", "5|uploads/message/5/room.jpg|Message"}));
    QFile original(pics_ + QStringLiteral("/room.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    for (int id = 2; id <= 5; ++id) {
        QFile uploaded(Path(QStringLiteral("www/uploads/message/%1/room.jpg").arg(id)));
        ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly)) << id;
        EXPECT_EQ(uploaded.readAll(), bytes) << id;
    }
    const QList<CallCenterServer::Page> pages = server_->Pages();
    ASSERT_EQ(pages.size(), 4);
    const QStringList pgp{"60-9101", "60-4101", "60-4102", "60-4201"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i].pgp, pgp[i]);
        EXPECT_EQ(pages[i].pgn, i == 0 ? QStringLiteral("9101") : QString());
        EXPECT_EQ(pages[i].uid, QStringLiteral("operator"));
        EXPECT_EQ(pages[i].job, QStringLiteral("888"));
        EXPECT_EQ(pages[i].rem, QStringLiteral("Pool's closed at 6"));
        EXPECT_EQ(pages[i].aid, QString::number(i + 2));
        EXPECT_EQ(pages[i].att, QStringLiteral("1"));
    }
    // The tab starts again: no recipient, the prefix, no photo; the directory whole again.
    EXPECT_TRUE(op.Chosen().isEmpty());
    EXPECT_EQ(op.Message(), Prefix);
    EXPECT_TRUE(op.Label("lblPic4")->text().isEmpty());
    EXPECT_NE(op.Row("lstUser", 1, QStringLiteral("9101")), nullptr);
    EXPECT_EQ(op.Label("lblSending")->text(), QStringLiteral("4 ->60-4201"));
    EXPECT_EQ(op.Label("lblProgress")->text(), QStringLiteral("Sent to 4 of 4 recipient(s)"));

    // The history: newest message numbers first, the group pager's message among them.
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    const QStringList ids = op.Column("lstJobs", 1);
    ASSERT_GE(ids.size(), 9);
    EXPECT_EQ(ids.mid(0, 9), (QStringList{"803", "802", "802", "802", "801", "5", "4", "3", "2"}));
    op.ClickRow("lstJobs", 1, QStringLiteral("2"));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !w->PhotosLoading(); }));
    EXPECT_EQ(op.Label("lblDescription")->text(), QStringLiteral("Pool's closed at 6"));
    const QString address = Globals::Workstation.URL + QStringLiteral("/uploads/message/2/room.jpg");
    EXPECT_EQ(op.Label("lblPic1")->text(), address) << TodaysLog().toStdString();
    EXPECT_FALSE(op.Label("Image1")->pixmap().isNull());
    EXPECT_TRUE(op.Label("lblPic2")->text().isEmpty());
    QTreeWidgetItem* row = op.Row("lstJobs", 1, QStringLiteral("2"));
    EXPECT_EQ(row->text(5), QStringLiteral("60-9101"));
    EXPECT_EQ(row->text(6), QStringLiteral("9101"));
    EXPECT_EQ(row->text(8), QStringLiteral("1"));

    // A double-click opens the photo's web address on the desktop.
    QList<QUrl> opened;
    w->openOnDesktop = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    QTest::mouseDClick(op.Label("Image1"), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(address)});

    // The sender is shown from the paging directory.
    op.ClickRow("lstJobs", 1, QStringLiteral("801"));
    EXPECT_EQ(op.Label("lblDescription")->text(),
              QStringLiteral("From: operator--> Please call the lobby about the airport transfer"));
    EXPECT_TRUE(op.Label("lblPic1")->text().isEmpty());
}

TEST_P(AdhocWindowTest, HistorySearchesByTextOrRecipient)
{
    Hands op = OpenAdhocWindow();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    EXPECT_EQ(op.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}));
    const struct {
        const char* option; // nullptr: neither is selected
        QString text;
        QStringList ids;
    } cases[] = {
        {nullptr, QStringLiteral("lobby"), {"801"}}, // neither option: text or recipient
        {"optSearch_0", QStringLiteral("GENERATOR"), {"802", "802", "802"}},
        {"optSearch_1", QStringLiteral("42"), {"802"}},
        {"optSearch_0", QStringLiteral("Pool's"), {}}, // a quote is data
        {"optSearch_0", QStringLiteral("100%"), {}},   // so is a wildcard
    };
    for (const auto& c : cases) {
        if (c.option)
            QTest::mouseClick(op.Control<QAbstractButton>(c.option), Qt::LeftButton);
        op.Type("txtFind", c.text);
        Keyboard::KeyInto(op.Box("txtFind"), Qt::Key_Return);
        ASSERT_TRUE(HistoryLoaded(op));
        QStringList ids = op.Column("lstJobs", 1);
        ids.removeAll(QStringLiteral("1")); // the demo's own message, when it was sent today
        EXPECT_EQ(ids, c.ids) << c.text.toStdString();
    }
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
    // A later start date empties the list, whatever the search box holds.
    op.Control<QDateTimeEdit>("DTPicker1")->setDate(QDate::currentDate().addDays(1));
    ASSERT_TRUE(HistoryLoaded(op));
    EXPECT_EQ(op.List("lstJobs")->topLevelItemCount(), 0);
}

// The history is read off the GUI thread: the request returns at once with "Loading..." over the
// list (empty at first, later the rows last read until the new ones come), and the rows come
// later; a search asked while a read runs replaces it (only the search's rows are shown, once);
// the window answers meanwhile.
TEST_P(AdhocWindowTest, TheHistoryIsReadWhileTheWindowAnswers)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    auto* frame = op.Control<QGroupBox>("FrameJobs");
    QSignalSpy loaded(w, &frmAdhoc::historyLoaded);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    EXPECT_TRUE(w->HistoryLoading());
    EXPECT_EQ(op.List("lstJobs")->topLevelItemCount(), 0);
    EXPECT_EQ(frame->title(), QStringLiteral("List Jobs - Loading..."));
    ASSERT_TRUE(HistoryLoaded(op));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(op.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}));
    EXPECT_EQ(frame->title(), QStringLiteral("List Jobs"));

    // A new start date starts a read of the whole range; the search asked before it ends
    // replaces it.
    op.Type("txtFind", QStringLiteral("lobby"));
    op.Control<QDateTimeEdit>("DTPicker1")->setDate(QDate::currentDate().addDays(-1));
    EXPECT_TRUE(w->HistoryLoading());
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(op.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}))
        << "the rows last read stay until the search's rows come";
    ASSERT_TRUE(HistoryLoaded(op));
    QTest::qWait(20);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QStringList ids = op.Column("lstJobs", 1);
    ids.removeAll(QStringLiteral("1")); // the demo's own message, when it was sent today
    EXPECT_EQ(ids, QStringList{"801"});
    EXPECT_EQ(frame->title(), QStringLiteral("List Jobs"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(QLatin1Char('\n')).toStdString();
}

// A search asked while a read waits on the database stops that read there: the read ends while
// another session still holds what it waits for, the search is read next, and only its rows are
// listed once the session lets go.
TEST_P(AdhocWindowTest, ANewSearchStopsTheReadItReplaces)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    QObject* read = w->findChild<QObject*>(QStringLiteral("historyRead"));
    ASSERT_NE(read, nullptr);
    QSignalSpy ended(read, SIGNAL(finished()));
    QSignalSpy loaded(w, &frmAdhoc::historyLoaded);
    {
        HistoryLock lock(Odbc(), dbFile_);
        ASSERT_TRUE(lock.Held());
        op.Click("Command3"); // the whole range, read again: it waits on the lock
        ASSERT_TRUE(w->HistoryLoading());
        op.Type("txtFind", QStringLiteral("lobby"));
        Keyboard::Key(Qt::Key_Return);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return ended.size() == 1; }))
            << "the read replaced is still waiting on the database";
        EXPECT_TRUE(w->HistoryLoading()); // the search's read, waiting in turn
        EXPECT_EQ(loaded.size(), 0);
        EXPECT_EQ(op.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}))
            << "the rows last read stay until the search's rows come";
    }
    ASSERT_TRUE(HistoryLoaded(op));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QStringList ids = op.Column("lstJobs", 1);
    ids.removeAll(QStringLiteral("1")); // the demo's own message, when it was sent today
    EXPECT_EQ(ids, QStringList{"801"});
    EXPECT_EQ(ended.size(), 2);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(QLatin1Char('\n')).toStdString();
}

// Closing the window while its history is read: the window goes at once, the read ends on its
// own and frees itself, nothing is told; the window opened again reads its history.
TEST_P(AdhocWindowTest, ClosingWhileTheHistoryLoadsNeitherWaitsNorFails)
{
    Hands op = OpenAdhocWindow();
    QPointer<frmAdhoc> w = Window(op);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(w->HistoryLoading());
    QPointer<QObject> read = w->findChild<QObject*>(QStringLiteral("historyRead"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(w->close());
    delete w.data(); // what the close does next, here at once: the read has not ended yet
    EXPECT_NE(read, nullptr); // let go, not waited for
    ASSERT_TRUE(TestSupport::WaitFor([&] { return read.isNull(); }));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(QLatin1Char('\n')).toStdString();

    Hands again = OpenAdhocWindow();
    again.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(again));
    EXPECT_EQ(again.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}));
}

// A read the database refuses is told in a box that says what to do; the list stays empty and
// the next read fills it.
TEST_P(AdhocWindowTest, AHistoryReadThatFailsIsToldAndTheNextOneFillsTheList)
{
    const QString table = Odbc() ? QStringLiteral("dbo.tbGroupPaging") : QStringLiteral("tbGroupPaging");
    const QString away = Odbc() ? QStringLiteral("dbo.tbGroupPagingAway") : QStringLiteral("tbGroupPagingAway");
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("ALTER TABLE ") + table +
                                             QStringLiteral(" RENAME TO tbGroupPagingAway"),
                                         err))
        << err.toStdString();
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    QSignalSpy loaded(w, &frmAdhoc::historyLoaded);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("The message history could not be read ("))) << told.first().toStdString();
    EXPECT_TRUE(told.first().endsWith(QStringLiteral("click Refresh to read it again."))) << told.first().toStdString();
    EXPECT_EQ(op.List("lstJobs")->topLevelItemCount(), 0);
    EXPECT_EQ(op.Control<QGroupBox>("FrameJobs")->title(), QStringLiteral("List Jobs"));

    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("ALTER TABLE ") + away +
                                             QStringLiteral(" RENAME TO tbGroupPaging"),
                                         err))
        << err.toStdString();
    op.Click("Command3");
    ASSERT_TRUE(HistoryLoaded(op));
    EXPECT_EQ(op.Column("lstJobs", 1).mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
}

// A read the database breaks off at one row (on the embedded database an integer overflow while
// the statement steps, on PostgreSQL a division by zero at that row) is a failure: the list keeps
// the rows last read, the box says so, and the next read that succeeds replaces them.
TEST_P(AdhocWindowTest, AHistoryReadCutShortKeepsTheRowsLastReadAndSaysSo)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    const QStringList shown = op.Column("lstJobs", 1);
    ASSERT_EQ(shown.mid(0, 5), (QStringList{"803", "802", "802", "802", "801"}));
    QSignalSpy loaded(w, &frmAdhoc::historyLoaded);

    // The messages' table becomes a view that breaks off at message 802.
    const QString rows = Odbc() ? QStringLiteral("dbo.tbGroupPagingRows") : QStringLiteral("tbGroupPagingRows");
    const QString broken =
        Odbc() ? QStringLiteral("1 / (AdhocID - 802) * 0 + nPicture")
               : QStringLiteral("CASE WHEN AdhocID = 802 THEN abs(-9223372036854775807 - 1) ELSE nPicture END");
    const QString view = QStringLiteral("CREATE VIEW %1 AS SELECT AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, "
                                        "sJobType, sRemarks, %2 AS nPicture, dtReadDate FROM %3")
                             .arg(Odbc() ? QStringLiteral("dbo.tbGroupPaging") : QStringLiteral("tbGroupPaging"),
                                  broken, rows);
    {
        const TestSupport::FixtureStatements mine;
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("ALTER TABLE ") +
                (Odbc() ? QStringLiteral("dbo.tbGroupPaging") : QStringLiteral("tbGroupPaging")) +
                QStringLiteral(" RENAME TO tbGroupPagingRows"),
            err))
            << err.toStdString();
        ASSERT_TRUE(Module_Common::ExecQuery(view, err)) << err.toStdString();
    }
    MsgBoxSeam::Clear();
    op.Click("Command3");
    ASSERT_TRUE(HistoryLoaded(op));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool()) << "a read cut short was taken as the history";
    EXPECT_EQ(op.Column("lstJobs", 1), shown) << "the rows last read are kept";
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("The message history could not be read ("))) << told.first().toStdString();
    EXPECT_TRUE(told.first().endsWith(
        QStringLiteral("The list shows the rows as last read: click Refresh to read it again.")))
        << told.first().toStdString();
    EXPECT_EQ(op.Control<QGroupBox>("FrameJobs")->title(), QStringLiteral("List Jobs"));

    {
        const TestSupport::FixtureStatements mine;
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("DROP VIEW ") + (Odbc() ? QStringLiteral("dbo.tbGroupPaging") : QStringLiteral("tbGroupPaging")),
            err))
            << err.toStdString();
        ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("ALTER TABLE ") + rows + QStringLiteral(" RENAME TO tbGroupPaging"), err))
            << err.toStdString();
    }
    op.Control<QDateTimeEdit>("DTPicker1")->setDate(QDate::currentDate().addDays(1));
    ASSERT_TRUE(HistoryLoaded(op));
    EXPECT_EQ(op.List("lstJobs")->topLevelItemCount(), 0) << "a read that succeeds with no rows empties the list";
}

TEST_P(AdhocWindowTest, PhotosOpenOnlyFromTheirWebFolder)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    QList<QUrl> opened;
    w->openOnDesktop = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    const QString foreign[] = {QStringLiteral("file:///etc/passwd"), QStringLiteral("/usr/bin/xterm"),
                               QStringLiteral("http://198.51.100.7/uploads/message/2/a.jpg"),
                               QStringLiteral("ftp://127.0.0.1/uploads/a.jpg")};
    for (const QString& address : foreign) {
        op.Label("lblPic2")->setText(address);
        w->OpenPhoto(1);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(TodaysLog().count(QStringLiteral("frmAdhoc - Image_DblClick : ")), 4);
}

TEST_P(AdhocWindowTest, ASendBrokenHalfwayKeepsTheRecipientsNotSentSelected)
{
    Hands op = OpenAdhocWindow();
    op.ClickRow("lstUser", 1, QStringLiteral("9101"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("9102"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"));
    op.Click("cmdSelect");
    op.TypeMessage(QStringLiteral("Fire drill at noon"));
    ChoosePhoto(op, QStringLiteral("lobby.jpg"));
    // The server goes away right after it has taken the first page.
    QObject::connect(server_.get(), &CallCenterServer::pageRecorded, server_.get(),
                     [this] { server_->Stop(); });

    op.Click("cmdSend");
    const QList<MsgBoxSeam::Shown> boxes = MsgBoxSeam::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, MsgBoxSeam::Kind::Error);
    EXPECT_TRUE(
        boxes[0].text.startsWith(QStringLiteral("The send ended early: sent to 1 of 6 recipient(s).")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Not sent to: 60-9102, _HT Housekeeping")));
    EXPECT_EQ(op.Chosen(), (QStringList{"9102|60-9102", "_HT Housekeeping|_HT Housekeeping"}));
    EXPECT_EQ(op.Chosen(true), op.Chosen());
    EXPECT_EQ(op.Message(), QStringLiteral("Fire drill at noon"));
    EXPECT_EQ(op.Label("lblPic4")->text(), pics_ + QStringLiteral("/lobby.jpg"));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select AdhocID, sPagingGroupNo from tbGroupPaging where AdhocID between 2 and 800")),
              QStringList{"2|60-9101"});
    EXPECT_EQ(server_->Pages().size(), 1);
    EXPECT_TRUE(op.Control<QAbstractButton>("cmdSend")->isEnabled());
}

TEST_P(AdhocWindowTest, TheWindowStaysResponsiveAndOpenWhileItSends)
{
    Hands op = OpenAdhocWindow();
    frmAdhoc* w = Window(op);
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"));
    op.Click("cmdSelect");
    op.TypeMessage(QStringLiteral("Briefing"));
    QStringList progress;
    bool checked = false;
    QObject::connect(server_.get(), &CallCenterServer::pageRecorded, w, [&] {
        progress << op.Label("lblProgress")->text();
        if (checked)
            return;
        checked = true;
        // Inside the send: the window answers, refuses a second send and a close.
        EXPECT_TRUE(w->Sending());
        EXPECT_FALSE(op.Control<QAbstractButton>("cmdSend")->isEnabled());
        w->cmdSend_Click();
        EXPECT_FALSE(w->close());
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(0);
    });
    op.Click("cmdSend");
    EXPECT_TRUE(checked);
    EXPECT_EQ(progress.first(), QStringLiteral("Sent to 1 of 4 recipient(s)"));
    EXPECT_EQ(op.Label("lblProgress")->text(), QStringLiteral("Sent to 4 of 4 recipient(s)"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("4 message(s) sent")});
    EXPECT_TRUE(w->isVisible());
}

TEST_P(AdhocWindowTest, SpeedDialPickerRecallsACodeWithItsGroup)
{
    Hands op = OpenAdhocWindow();
    bool shown = false;
    WhenShown<frmCodeTemplate>([&](frmCodeTemplate& picker) {
        shown = true;
        Hands p{&picker};
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Find Code"));
        EXPECT_EQ(p.Column("lstJob", 2), (QStringList{"101", "101", "102"}));
        p.Type("txtSearch", QStringLiteral("Don't"));
        p.Click("Command1");
        EXPECT_TRUE(p.Column("lstJob", 2).isEmpty());
        p.Type("txtSearch", QStringLiteral("vip"));
        Keyboard::KeyInto(p.Box("txtSearch"), Qt::Key_Return);
        EXPECT_EQ(p.Column("lstJob", 2), QStringList{"102"});
        p.ClickRow("lstJob", 2, QStringLiteral("102"), true);
    });
    op.Click("Command2");
    EXPECT_TRUE(shown);
    EXPECT_EQ(op.Box("txtEmergency")->text(), QStringLiteral("102"));
    EXPECT_EQ(op.Message(), QStringLiteral("VIP arrival at the main lobby in 10 minutes"));
    EXPECT_EQ(op.Chosen(), QStringList{"_HT Housekeeping|_HT Housekeeping"});
    EXPECT_EQ(op.Label("lblGroups")->text(), QStringLiteral("_HT Housekeeping"));
    EXPECT_EQ(op.Column("lstGroupUsers", 1), (QStringList{"3101", "3102", "3103", "3105"}));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();

    // A code found for two groups ("*" shows every property) chooses both.
    op.Type("txtEmergency", QStringLiteral("101"));
    Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
    EXPECT_EQ(op.Chosen(),
              (QStringList{"_HT Housekeeping|_HT Housekeeping", "_HT Housekeeping|_HT Housekeeping",
                           "_GW Engineering|_GW Engineering"}));

    // An unknown code (a quote in it included) is told; the message stays.
    const QString message = op.Message();
    op.Type("txtEmergency", QStringLiteral("9'9"));
    Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().contains(QStringLiteral("9'9 Not found in the database!!!!")));
    EXPECT_EQ(op.Message(), message);
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
}

// A group's member is the directory's entry of its pager, as the key compares it: a calling number
// another entry holds too lists no member twice, and a member stored with a blank after its pager
// (as older data holds it) is listed with its runner's number and name.
TEST_P(AdhocWindowTest, AGroupListsEachMemberOnceWithTheEntryOfItsPager)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("insert into tbPagingGroup (sPagerNo, sCallingNo, sPagingName, "
                                                        "sProperty, sDepartment) values ('3108', '60-3101', 'Wan Li', "
                                                        "'Harbour Tower', 'Housekeeping')"),
                                         err))
        << err.toStdString();
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("update tbPagingGroupDetail set sPagerNo = '3102 ' where sPagerNo = '3102'"), err))
        << err.toStdString();
    Hands op = OpenAdhocWindow();
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"), true);
    QTreeWidget* members = op.List("lstGroupUsers");
    QStringList listed;
    for (int i = 0; i < members->topLevelItemCount(); ++i)
        listed << members->topLevelItem(i)->text(1).trimmed() + QLatin1Char('|') + members->topLevelItem(i)->text(2) +
                      QLatin1Char('|') + members->topLevelItem(i)->text(3);
    EXPECT_EQ(listed, (QStringList{"3101|60-3101|Aisha Rahman", "3102|60-3102|Ben Tan", "3103|60-3103|Chloe Lim",
                                   "3105|60-3105|Esther Ng"}));
    EXPECT_EQ(op.Label("lblSelected")->text(), QStringLiteral("4"));
}

TEST_P(AdhocWindowTest, TemplateTextIsAppendedAndTheLimitsCut)
{
    Hands op = OpenAdhocWindow();
    bool shown = false;
    WhenShown<frmJobTemplate>([&](frmJobTemplate& picker) {
        shown = true;
        Hands{&picker}.ClickRow("lstJob", 4, QStringLiteral("1001"), true);
    });
    op.Click("cmdTemplate");
    EXPECT_TRUE(shown);
    EXPECT_EQ(op.Message(), Prefix + QStringLiteral("Extra Towels"));
    EXPECT_EQ(op.Label("lblCount")->text(), QStringLiteral("No of Character(s): 30"));
}

// Typed, pasted or appended text beyond the limit is refused and told; the text before stays.
TEST_P(AdhocWindowTest, TextBeyondTheLimitIsRefusedAndTold)
{
    Hands op = OpenAdhocWindow();
    auto* box = op.Control<QPlainTextEdit>("txtMessage");
    const QString wide = QString(QChar(0x4E2D));
    // Typed through the input method, as such characters are.
    const auto typeWide = [&] {
        QInputMethodEvent typed;
        typed.setCommitString(wide);
        QApplication::sendEvent(box, &typed);
    };
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const auto typeSmile = [&] {
        QInputMethodEvent typed;
        typed.setCommitString(smile);
        QApplication::sendEvent(box, &typed);
    };
    const QString hello = QString(100, QLatin1Char('a')) + QStringLiteral("HELLO") + QString(100, QLatin1Char('b'));
    const auto overHello = [&] {
        QTextCursor selection = box->textCursor();
        selection.setPosition(100);
        selection.setPosition(105, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);
        typeWide();
    };
    const auto pick = [&](const QString& code) {
        WhenShown<frmJobTemplate>(
            [code](frmJobTemplate& picker) { Hands{&picker}.ClickRow("lstJob", 4, code, true); });
        op.Click("cmdTemplate");
    };
    const struct Case {
        const char* name;
        QString before;
        std::function<void()> act;
        QString after;
        const char* max;
        QString told; // "" = no box
    } cases[] = {
        {"a wide character into 200 characters", QString(200, QLatin1Char('a')), typeWide,
         QString(200, QLatin1Char('a')), "256",
         QStringLiteral("these 1 character(s) were not added:\n\"") + wide},
        {"a wide character into a short message", QStringLiteral("short"), typeWide,
         QStringLiteral("short") + wide, "140", QString()},
        {"300 characters pasted", QString(),
         [&] {
             QApplication::clipboard()->setText(QString(256, QLatin1Char('b')) +
                                                QString(44, QLatin1Char('c')));
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         },
         QString(256, QLatin1Char('b')), "256",
         QStringLiteral("these 44 character(s) were not added:\n\"") + QString(44, QLatin1Char('c'))},
        {"a key typed into a full message", QString(256, QLatin1Char('d')),
         [&] { Keyboard::Type(QStringLiteral("x")); }, QString(256, QLatin1Char('d')), "256",
         QStringLiteral("these 1 character(s) were not added:\n\"x\"")},
        // Keys typed on into a full message: one box once the typing pauses, naming them all.
        {"24 keys typed into a full message", QString(256, QLatin1Char('d')),
         [&] { Keyboard::Type(QStringLiteral("abcdefghijklmnopqrstuvwx")); }, QString(256, QLatin1Char('d')),
         "256", QStringLiteral("these 24 character(s) were not added:\n\"abcdefghijklmnopqrstuvwx\"")},
        // An emoji is one character, kept or refused whole.
        {"an emoji into a short message", QStringLiteral("short"), typeSmile, QStringLiteral("short") + smile,
         "140", QString()},
        {"an emoji into a full message", QString(256, QLatin1Char('d')), typeSmile,
         QString(256, QLatin1Char('d')), "256",
         QStringLiteral("these 1 character(s) were not added:\n\"") + smile + QLatin1Char('"')},
        // A refused character typed over a selection leaves the selection where it was.
        {"a wide character typed over a selection", hello, overHello, hello, "256",
         QStringLiteral("these 1 character(s) were not added:\n\"") + wide},
        {"a template appended to 250 characters", QString(250, QLatin1Char('e')),
         [&] { pick(QStringLiteral("1001")); }, QString(250, QLatin1Char('e')) + QStringLiteral("Extra "),
         "256", QStringLiteral("these 6 character(s) were not added:\n\"Towels\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        op.TypeMessage(c.before);
        ASSERT_EQ(op.Message(), c.before);
        ASSERT_TRUE(Keyboard::Focus(box));
        box->moveCursor(QTextCursor::End);
        MsgBoxSeam::Clear();
        c.act();
        EXPECT_EQ(op.Message(), c.after);
        EXPECT_EQ(op.Label("lblMaxCount")->text(), QStringLiteral("Max Characters : %1 ").arg(c.max));
        EXPECT_EQ(op.Label("lblCount")->text(),
                  QStringLiteral("No of Character(s): %1").arg(Module_Common::CharacterCount(c.after)));
        // What was refused is told once the typing pauses.
        TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, c.told.isEmpty() ? 1000 : 5000);
        const QStringList shown = MsgBoxSeam::ShownTexts();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("The message is full: ") + c.told))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(QStringLiteral("at most 256 characters, or 140")));
    }
}

// A key the full message refuses changes nothing at all: the text, the selection (its anchor and
// its caret) and the undo history stay exactly as they were, so Ctrl+Z still takes back what was
// typed before. The same for a paste refused whole and for the part of a paste that is cut off.
TEST_P(AdhocWindowTest, ARefusedChangeLeavesTextSelectionAndUndoAsTheyWere)
{
    Hands op = OpenAdhocWindow();
    auto* box = op.Control<QPlainTextEdit>("txtMessage");
    const QString wide = QString(QChar(0x4E2D));
    const QString hello = QString(100, QLatin1Char('a')) + QStringLiteral("HELLO") + QString(100, QLatin1Char('b'));
    // A key with a character, at the focused box (a wide one has no key of its own).
    const auto press = [](const QString& text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(Keyboard::Focused(), &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(Keyboard::Focused(), &up);
    };
    const struct {
        const char* name;
        QString typed;         // typed first, key by key
        int anchor, position;  // the selection then
        std::function<void()> act;
    } cases[] = {
        {"a key into a full message", QString(256, QLatin1Char('d')), 256, 256,
         [&] { Keyboard::Type(QStringLiteral("x")); }},
        {"a wide character over a selection, anchored after it", hello, 105, 100, [&] { press(wide); }},
        {"a wide character over a selection, anchored before it", hello, 100, 105, [&] { press(wide); }},
        {"a paste into a full message, refused whole", QString(256, QLatin1Char('d')), 20, 20,
         [&] {
             QApplication::clipboard()->setText(QString(30, QLatin1Char('p')));
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op.TypeMessage(c.typed);
        ASSERT_EQ(op.Message(), c.typed);
        ASSERT_TRUE(Keyboard::Focus(box));
        QTextCursor selection = box->textCursor();
        selection.setPosition(c.anchor);
        selection.setPosition(c.position, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);
        const int undoSteps = box->document()->availableUndoSteps();
        ASSERT_GT(undoSteps, 0);
        c.act();
        EXPECT_EQ(op.Message(), c.typed);
        EXPECT_EQ(box->textCursor().anchor(), c.anchor);
        EXPECT_EQ(box->textCursor().position(), c.position);
        EXPECT_EQ(box->document()->availableUndoSteps(), undoSteps);
        // Ctrl+Z takes back the typing (the box was emptied and typed into).
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(op.Message(), c.typed) << "Ctrl+Z did nothing: the undo history was lost";
        TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, 5000);
        MsgBoxSeam::Clear();
    }

    // A paste cut short: what is kept is one undo step, Ctrl+Z takes it back whole.
    op.TypeMessage(QString(250, QLatin1Char('e')));
    ASSERT_TRUE(Keyboard::Focus(box));
    box->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString(10, QLatin1Char('p')));
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(op.Message(), QString(250, QLatin1Char('e')) + QString(6, QLatin1Char('p')));
    EXPECT_EQ(box->textCursor().position(), 256);
    Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(op.Message(), QString(250, QLatin1Char('e')));
    TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, 5000);
    MsgBoxSeam::Clear();
}

// Undo after a refused key takes back the last edit only: the message typed to its limit key by
// key, an emoji refused (typed, or committed by an input method), Ctrl+Z takes back the last key
// typed and no more, Ctrl+Y puts it back (as Ctrl+Shift+Z does); a paste is one step as before.
TEST_P(AdhocWindowTest, UndoAfterARefusedKeyTakesBackTheLastEditOnly)
{
    Hands op = OpenAdhocWindow();
    auto* box = op.Control<QPlainTextEdit>("txtMessage");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char* name;
        std::function<void()> refused;
    } cases[] = {
        {"an emoji typed",
         [&] {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, smile);
             QApplication::sendEvent(Keyboard::Focused(), &down);
         }},
        {"an emoji an input method commits",
         [&] {
             QInputMethodEvent typed;
             typed.setCommitString(smile);
             QApplication::sendEvent(Keyboard::Focused(), &typed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op.TypeMessage(QStringLiteral("Room 1203 asks for two more towels and soap. "));
        ASSERT_TRUE(Keyboard::Focus(box));
        box->moveCursor(QTextCursor::End);
        Keyboard::Type(QString(256 - op.Message().size(), QLatin1Char('d')));
        const QString full = op.Message();
        ASSERT_EQ(full.size(), 256);
        MsgBoxSeam::Clear();
        c.refused();
        EXPECT_EQ(op.Message(), full);
        TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, 5000);
        ASSERT_TRUE(Keyboard::Focus(box));
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(op.Message(), full.left(255)) << "Ctrl+Z took back more than the last key";
        Keyboard::Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(op.Message(), full) << "Ctrl+Y did not put the key back";
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(op.Message(), full.left(254));
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(op.Message(), full.left(255));
        EXPECT_EQ(op.Label("lblCount")->text(), QStringLiteral("No of Character(s): 255"));
        MsgBoxSeam::Clear();
    }
}

// A code stored for every property is a code of a station fixed to one property, in the recall
// and in the picker alike, on either database.
TEST_P(AdhocWindowTest, AStationOfOnePropertyRecallsAndListsTheCodesOfEveryProperty)
{
    Globals::Workstation.Property = QStringLiteral("2");
    Hands op = OpenAdhocWindow();
    ASSERT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("Garden Wing"));
    op.Type("txtEmergency", QStringLiteral("101"));
    MsgBoxSeam::Clear();
    Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
        << MsgBoxSeam::ShownTexts().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(op.Message(), QStringLiteral("Fire alarm activated - please proceed to your assembly point"));
    EXPECT_EQ(op.Chosen(),
              (QStringList{"_HT Housekeeping|_HT Housekeeping", "_GW Engineering|_GW Engineering"}));

    // A code of the other property is not this station's.
    op.Type("txtEmergency", QStringLiteral("102"));
    Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{"102 Not found in the database!!!!"});

    // The picker lists and finds exactly what the recall accepts.
    bool shown = false;
    WhenShown<frmCodeTemplate>([&](frmCodeTemplate& picker) {
        shown = true;
        Hands p{&picker};
        EXPECT_EQ(p.Column("lstJob", 2), (QStringList{"101", "101"}));
        const struct {
            const char* search;
            QStringList codes;
        } searches[] = {{"vip", {}}, {"fire", {"101", "101"}}, {"", {"101", "101"}}};
        for (const auto& c : searches) {
            p.Type("txtSearch", QString::fromLatin1(c.search));
            Keyboard::KeyInto(p.Box("txtSearch"), Qt::Key_Return);
            EXPECT_EQ(p.Column("lstJob", 2), c.codes) << c.search;
        }
        picker.reject();
    });
    op.Click("Command2");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
}

// Every message sent is listed once per recipient: to a number no longer in the directory, to a
// number with two directory rows, and to a group pager.
TEST_P(AdhocWindowTest, TheHistoryListsEveryMessageOncePerRecipient)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral(
            "insert into tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
            "values ('8801', '60-8801', 'Twin One', 'Harbour Tower', 'Laundry'), ('8802', "
            "'60-8801', 'Twin Two', 'Harbour Tower', 'Laundry')"),
        err))
        << err.toStdString();
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, "
                       "sRemarks, nPicture) values (901, '%1', 'operator', '60-7777', '888', 'To a pager "
                       "handed back', 0), (902, '%1', 'operator', '60-8801', '888', 'To a shared number', 0)")
            .arg(now),
        err))
        << err.toStdString();

    Hands op = OpenAdhocWindow();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    const QStringList ids = op.Column("lstJobs", 1);
    for (const char* id : {"901", "902", "803", "801"})
        EXPECT_EQ(ids.count(QString::fromLatin1(id)), 1) << id;
    EXPECT_EQ(ids.count(QStringLiteral("802")), 3);
    const struct {
        const char* id;
        const char* sentTo;
        const char* recipient;
    } rows[] = {{"901", "60-7777", ""}, {"902", "60-8801", "8801"}, {"803", "60-HKGrp", "HKGrp"}};
    for (const auto& r : rows) {
        QTreeWidgetItem* row = op.Row("lstJobs", 1, QString::fromLatin1(r.id));
        ASSERT_NE(row, nullptr) << r.id;
        EXPECT_EQ(row->text(5), QString::fromLatin1(r.sentTo));
        EXPECT_EQ(row->text(6), QString::fromLatin1(r.recipient));
    }
    // A recipient no longer in the directory is found by the number the message went to.
    QTest::mouseClick(op.Control<QAbstractButton>("optSearch_1"), Qt::LeftButton);
    op.Type("txtFind", QStringLiteral("7777"));
    Keyboard::KeyInto(op.Box("txtFind"), Qt::Key_Return);
    ASSERT_TRUE(HistoryLoaded(op));
    EXPECT_EQ(op.Column("lstJobs", 1), QStringList{"901"});
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
}

// The progress counts the people paged against the people chosen; a refused send clears it and
// gives the keyboard back to the box that must change.
TEST_P(AdhocWindowTest, CountsPeopleAndARefusalLeavesTheKeyboardWhereTheChangeIs)
{
    Hands op = OpenAdhocWindow();
    // Two selections naming four people: Aisha Rahman alone and in her group.
    op.ClickRow("lstUser", 1, QStringLiteral("3101"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"));
    op.Click("cmdSelect");
    op.TypeMessage(QStringLiteral("Briefing moved to 15:00"));
    op.Click("cmdSend");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("4 message(s) sent")});
    EXPECT_EQ(server_->Pages().size(), 4);
    EXPECT_EQ(op.Label("lblProgress")->text(), QStringLiteral("Sent to 4 of 4 recipient(s)"));

    const struct {
        const char* name;
        std::function<void()> prepare;
        QStringList boxes;
        const char* focus;
    } cases[] = {
        {"nobody chosen", [] {}, {"No Recipient selected !"}, "lstUser"},
        {"a message the frames cannot carry",
         [&] {
             op.ClickRow("lstUser", 1, QStringLiteral("9101"));
             op.Click("cmdSelect");
             op.TypeMessage(QStringLiteral("Gate 1|2"));
         },
         {"Message holds \"|\", which cannot be sent. Remove it and send again."},
         "txtMessage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Control("cmdSend")));
        Keyboard::Key(Qt::Key_Space);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), c.boxes);
        EXPECT_TRUE(op.Label("lblProgress")->text().isEmpty())
            << op.Label("lblProgress")->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), op.Control(c.focus));
    }
    EXPECT_EQ(server_->Pages().size(), 4);
}

TEST_P(AdhocWindowTest, PhotoChooserFillsThreeSlotsAndRefusesTheRest)
{
    Hands op = OpenAdhocWindow();
    op.Click("cmdPicture");
    frmChoosePicture* chooser = Window(op)->PictureChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose Picture"));
    chooser->SetFolder(pics_);
    Hands c{chooser};
    QStringList files;
    for (int i = 0; i < c.Control<QListWidget>("File1")->count(); ++i)
        files << c.Control<QListWidget>("File1")->item(i)->text();
    EXPECT_EQ(files, (QStringList{"bar.jpeg", "broken.jpg", "lobby.jpg", "pool.gif", "room.jpg"}));

    // Nothing selected, and a file that is no picture: refused.
    c.Control<QListWidget>("File1")->setCurrentItem(nullptr);
    c.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Invalid file type")});
    ChoosePhoto(op, QStringLiteral("broken.jpg"));
    EXPECT_TRUE(op.Label("lblPic4")->text().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("ChoosePicture - Command1 : ")));

    for (const QString& name :
         {QStringLiteral("room.jpg"), QStringLiteral("pool.gif"), QStringLiteral("lobby.jpg")})
        ChoosePhoto(op, name);
    MsgBoxSeam::Clear();
    ChoosePhoto(op, QStringLiteral("bar.jpeg"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Max 3 photos allowed!")});
    EXPECT_EQ(op.Label("lblPic4")->text(), pics_ + QStringLiteral("/room.jpg"));
    EXPECT_EQ(op.Label("lblPic5")->text(), pics_ + QStringLiteral("/pool.gif"));
    EXPECT_EQ(op.Label("lblPic6")->text(), pics_ + QStringLiteral("/lobby.jpg"));
    EXPECT_TRUE(chooser->isVisible()); // it stays open after a choice

    op.Click("Command4");
    for (const char* slot : {"lblPic4", "lblPic5", "lblPic6"})
        EXPECT_TRUE(op.Label(slot)->text().isEmpty()) << slot;
    EXPECT_TRUE(op.Label("Image4")->pixmap().isNull());
    ChoosePhoto(op, QStringLiteral("bar.jpeg"));
    EXPECT_EQ(op.Label("lblPic4")->text(), pics_ + QStringLiteral("/bar.jpeg"));
}

TEST_P(AdhocWindowTest, ReturningRecipientsPutsThemBackInPagerOrder)
{
    Hands op = OpenAdhocWindow();
    op.ClickRow("lstUser", 1, QStringLiteral("3103"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("_GW Engineering"));
    op.Click("cmdSelect");
    op.ClickRow("lstSelectedUser", 1, QStringLiteral("3103"));
    op.ClickRow("lstSelectedUser", 1, QStringLiteral("_GW Engineering"), false, Qt::ControlModifier);
    op.Click("cmdUnselect");
    EXPECT_TRUE(op.Chosen().isEmpty());
    const QStringList names = op.Column("lstUser", 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains(QStringLiteral("3103")));
    EXPECT_EQ(op.Row("lstUser", 1, QStringLiteral("3103"))->text(3), QStringLiteral("Chloe Lim"));

    // Unticking a member adds the ticked members one by one.
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"), true);
    op.Row("lstGroupUsers", 1, QStringLiteral("3102"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(op.Label("lblSelected")->text(), QStringLiteral("3"));
    op.Click("Command1");
    EXPECT_EQ(op.Chosen(), (QStringList{"3101|60-3101", "3103|60-3103", "3105|60-3105"}));
}

TEST_P(AdhocWindowTest, ScreenshotsOfTheWindowAndThePhotoChooser)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands op = OpenAdhocWindow();
    op.w->resize(1000, 700);
    ChoosePersonAndGroup(op);
    ChoosePhoto(op, QStringLiteral("room.jpg"));
    ChoosePhoto(op, QStringLiteral("pool.gif"));
    frmChoosePicture* chooser = Window(op)->PictureChooser();
    QApplication::processEvents();
    EXPECT_TRUE(chooser->grab().save(folder + QStringLiteral("/choose-picture.png")));
    op.TypeMessage(QStringLiteral("Pool closed at 6 pm today for cleaning"));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/adhoc-send.png")));
    op.Click("cmdSend");
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_TRUE(HistoryLoaded(op));
    op.ClickRow("lstJobs", 1, QStringLiteral("2"));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !Window(op)->PhotosLoading(); }));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/adhoc-history.png")));
}

INSTANTIATE_TEST_SUITE_P(Roads, AdhocWindowTest, Roads::Both(), Roads::Name);

} // namespace e2e_adhoc_window
