#pragma once
// The ground of the ad-hoc messaging windows' end-to-end tests: a fresh demo hotel database,
// the call-center server stand-in running the client's SQL on it, the FTP service (pyftpdlib)
// whose folder is the web endpoint stand-in's "uploads" folder, the web endpoint as the URL
// setting, and a loaded server link. Message boxes are answered in advance.
//
// The database is on one of the two roads (road_, set before SetUp): the embedded SQLite file,
// or PostgreSQL through ODBC with the client's SQLServer = 1. MessagingRoadFixture takes the
// road as its test parameter.
#include "keyboard.h"
#include "roads.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "messaging/frmadhoc.h"
#include "messaging/frmdm.h"
#include "messaging/frmemergency.h"
#include "messaging/messagingwindows.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/ftpserviceprocess.h"
#include "standins/httpendpoint.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

class MessagingFixture : public TestSupport::ProgramFolderFixture {
protected:
    static inline const QString FtpUser = QStringLiteral("olvftp");
    static inline const QString FtpSecret = QStringLiteral("Ftp-Msg-S3cret");

    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(road_);
        TestSupport::NoteSecret(FtpSecret);
        dbFile_ = Path(QStringLiteral("hotel.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        Globals::Workstation.LogQuery = 1;
        Globals::User.UserID = QStringLiteral("operator");
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();

        QString error;
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road_ == Roads::Road::Odbc, Roads::RoadSource(road_, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options));
        serverPort_ = server_->Port();

        QDir().mkpath(Path(QStringLiteral("www/uploads/message")));
        FtpServiceProcess::Options& ftp = ftpOptions_;
        ftp.root = Path(QStringLiteral("www/uploads"));
        ftp.user = FtpUser;
        ftp.password = FtpSecret;
        ASSERT_TRUE(ftp_.Start(ftp)) << TodaysLog().toStdString();
        web_.SetRoot(Path(QStringLiteral("www")));
        const quint16 webPort = web_.Listen();
        ASSERT_NE(webPort, 0);
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(webPort);

        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n"
                           "FTPUser=%2\r\nFTPPassword=%3\r\n")
                .arg(server_->Port())
                .arg(FtpUser, FtpSecret)
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 5;
        link_->FtpTimeoutSec = 10;
        link_->Load();
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 5000));
        Globals::Link.FTPPort = ftp_.Port();
        Globals::SocketForm = link_.get();

        pics_ = Path(QStringLiteral("pics"));
        QDir().mkpath(pics_);
        MakePicture(QStringLiteral("room.jpg"), Qt::darkCyan);
        MakePicture(QStringLiteral("lobby.jpg"), Qt::darkYellow);
        MakePicture(QStringLiteral("pool.gif"), Qt::blue, "PNG"); // a picture whatever its name says
        MakePicture(QStringLiteral("bar.jpeg"), Qt::darkRed);
        TestSupport::WriteFile(pics_ + QStringLiteral("/broken.jpg"), "not a picture");
        TestSupport::WriteFile(pics_ + QStringLiteral("/notes.txt"), "text");
    }
    void TearDown() override
    {
        // A history read still running ends before its database goes.
        if (QPointer<frmAdhoc> adhoc = MessagingWindows::Adhoc())
            TestSupport::WaitFor([adhoc] { return !adhoc || !adhoc->HistoryLoading(); });
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != link_.get())
                w->close();
        QApplication::processEvents();
        link_.reset();
        server_.reset();
        ftp_.Stop();
        Module_Common::ResetConnections();
        MsgBoxSeam::Enable(false);
        ProgramFolderFixture::TearDown();
    }

    // Starts the stopped server stand-in again on its port, and waits until the link has
    // connected again through its own reconnect timer.
    bool RestartServer()
    {
        server_->SetFaultHook(nullptr);
        CallCenterServer::Options options;
        options.port = serverPort_;
        if (!server_->Start(options))
            return false;
        link_->ReconnectDelayMs = 100;
        link_->Timer1()->setInterval(50);
        link_->Timer1()->start();
        const bool back =
            QTest::qWaitFor([this] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 10000);
        link_->Timer1()->stop();
        return back;
    }

    // Starts the stopped FTP service again (on a port of its own) and points the link at it.
    bool RestartFtp()
    {
        if (!ftp_.Start(ftpOptions_))
            return false;
        Globals::Link.FTPPort = ftp_.Port();
        return true;
    }

    void MakePicture(const QString& name, Qt::GlobalColor colour, const char* format = "JPG")
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(pics_ + QLatin1Char('/') + name, format)) << name.toStdString();
    }

    // Every row of a statement, its fields joined by "|".
    // The duty-manager log opened as its menu entry opens it, downloading into the test's folder.
    frmDM* OpenDMLog()
    {
        frmDM* w = MessagingWindows::OpenDMCreate();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            w->SetDownloadFolder(Path(QStringLiteral("dl")));
        }
        return w;
    }
    // The log's transfer waited for: its answer has come and what follows it is done (a box it
    // brings up answered as MsgBoxSeam says).
    static bool TransferEnded(frmDM* w)
    {
        return TestSupport::WaitFor([w] { return !w->TransferRunning(); }, 120000);
    }
    // The log's Save once its upload has answered: true when the entry was stored and every file
    // it listed reached the file server.
    static bool SaveAndUpload(frmDM* w) { return w->cmdSave_Click() && TransferEnded(w) && w->LocalAttachments().isEmpty(); }
    // One attachment downloaded through the window: its local path, or "" once the download has
    // said why not (*why).
    static QString Download(frmDM* w, const QString& logId, const QString& name, QString* why = nullptr)
    {
        bool answered = false;
        QString path;
        const bool started = w->DownloadAttachment(logId, name, [&](const QString& local, const QString& failure) {
            answered = true;
            path = local;
            if (why)
                *why = failure;
        });
        EXPECT_TRUE(started) << "another transfer ran";
        EXPECT_TRUE(TestSupport::WaitFor([&] { return answered; }, 120000)) << "the download never answered";
        return path;
    }
    static QStringList Rows(const QString& sql)
    {
        return TestSupport::DbRows(sql);
    }

    bool Odbc() const { return road_ == Roads::Road::Odbc; }

    Roads::Road road_ = Roads::Road::SQLite;
    quint16 serverPort_ = 0;
    QString dbFile_;
    QString pics_;
    std::unique_ptr<CallCenterServer> server_;
    FtpServiceProcess ftp_;
    FtpServiceProcess::Options ftpOptions_;
    HttpEndpoint web_;
    std::unique_ptr<frmSocket> link_;
};

// The same fixture on the road of the test's parameter.
class MessagingRoadFixture : public MessagingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        MessagingFixture::SetUp();
    }
};

// The operator's hands on one window.
struct Hands {
    QWidget* w;

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
    QTreeWidget* List(const char* name) const { return Control<QTreeWidget>(name); }
    QLabel* Label(const char* name) const { return Control<QLabel>(name); }
    void Click(const char* name) const { QTest::mouseClick(Control<QAbstractButton>(name), Qt::LeftButton); }
    void Type(const char* name, const QString& text) const { Keyboard::Retype(Box(name), text); }
    void TypeMessage(const QString& text) const
    {
        auto* box = Control<QPlainTextEdit>("txtMessage");
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    QString Message() const { return Control<QPlainTextEdit>("txtMessage")->toPlainText(); }
    void Pick(const char* combo, const QString& text) const
    {
        QComboBox* box = Combo(combo);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    QTreeWidgetItem* Row(const char* list, int column, const QString& text) const
    {
        QTreeWidget* l = List(list);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(column) == text)
                return l->topLevelItem(i);
        return nullptr;
    }
    // Clicks a row (with Ctrl it joins the selection); a double-click when asked.
    void ClickRow(const char* list, int column, const QString& text, bool twice = false,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTreeWidgetItem* row = Row(list, column, text);
        ASSERT_NE(row, nullptr) << list << " " << text.toStdString();
        QTreeWidget* l = List(list);
        l->scrollToItem(row);
        const QRect rect = l->visualItemRect(row);
        int x = rect.left() + 2;
        for (int c = 1; c < l->columnCount(); ++c)
            if (l->columnWidth(c) > 4) {
                x = l->header()->sectionViewportPosition(c) + 3;
                break;
            }
        const QPoint at(x, rect.center().y());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, at);
        if (twice)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, mods, at);
    }
    QStringList Column(const char* list, int column) const
    {
        QStringList out;
        QTreeWidget* l = List(list);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(column);
        return out;
    }
    // "name|number" of every row, and of the selected ones.
    QStringList Chosen(bool selectedOnly = false) const
    {
        QStringList out;
        QTreeWidget* l = List("lstSelectedUser");
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (!selectedOnly || l->topLevelItem(i)->isSelected())
                out << l->topLevelItem(i)->text(1) + QLatin1Char('|') + l->topLevelItem(i)->text(2);
        return out;
    }
};

// Opens the ad-hoc window as its menu entry does (or the single-pane one through its opener)
// and waits until it is shown.
inline Hands OpenAdhocWindow(bool singlePane = false)
{
    QWidget* w = nullptr;
    if (singlePane) {
        MessagingWindows::OpenEmergency();
        w = MessagingWindows::Emergency();
    } else {
        MessagingWindows::OpenAdhoc();
        w = MessagingWindows::Adhoc();
    }
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
    return Hands{w};
}

// Waits until the ad-hoc window's history read has ended and its rows are in the list.
inline bool HistoryLoaded(const Hands& op)
{
    QPointer<frmAdhoc> w = qobject_cast<frmAdhoc*>(op.w);
    return w && TestSupport::WaitFor([w] { return !w || !w->HistoryLoading(); }) && w;
}

// The hostile texts every text box of these windows is tried with.
struct HostileText {
    const char* label;
    QString text;
};
inline QList<HostileText> HostileTexts()
{
    QList<HostileText> texts{
        {"quotes", QStringLiteral("O'Neil \"the\" guest's")},
        {"bar", QStringLiteral("a|b")},
        {"drop", QStringLiteral("'; DROP TABLE Room; --")},
        {"percent", QStringLiteral("100%")},
        {"underscore", QStringLiteral("a_b")},
        {"brackets", QStringLiteral("[a]")},
        {"long", QStringLiteral("Long-text-").repeated(100)},
        {"jetdate", QStringLiteral("#01/02/2024#")},
        {"chinese", QStringLiteral("客房清洁")},
    };
    for (char16_t c = 2; c <= 6; ++c)
        texts.append({"control", QStringLiteral("x") + QChar(c) + QStringLiteral("y")});
    return texts;
}
// The first of Chr(2) to Chr(6) in a text (a null QChar when none).
inline QChar ControlIn(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 2 && c.unicode() <= 6)
            return c;
    return QChar();
}
// Enters a text into a box as the operator does: typed on the keyboard, typed through the
// input method (wide characters), or pasted when it holds characters no keyboard types. The
// box's old text is replaced.
inline void Enter(QWidget* box, const QString& text)
{
    if (!Keyboard::Focus(box))
        return;
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Delete);
    bool keys = true;
    bool controls = false;
    for (const QChar c : text) {
        keys = keys && c.unicode() >= 32 && c.unicode() < 127;
        controls = controls || c.unicode() < 32;
    }
    if (keys) {
        Keyboard::Type(text);
    } else if (!controls) {
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    } else {
        QApplication::clipboard()->setText(text);
        Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
    }
}

// Runs `act` on the first visible top-level window of type T once it shows (modal windows'
// exec() does not return to the test meanwhile).
template <typename T>
void WhenShown(const std::function<void(T&)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<T*>(w);
            if (window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*window);
                return;
            }
        }
    });
    timer->start();
}
