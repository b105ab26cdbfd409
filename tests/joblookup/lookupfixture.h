#pragma once
// The end-to-end ground of the job-settling windows: the demo hotel, the call-center server
// stand-in running the client's SQL on it, the web endpoint stand-in (notices and photo files
// from www/ of the test's folder), and the shared server link the windows send through. The
// windows are opened through the openers, as the main window's job list opens them.
#include "../serverlink/linkfixture.h"
#include "keyboard.h"
#include "roaddb.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "joblookup/joblookupwindows.h"
#include "serverlink/cachedlists.h"
#include "standins/httpendpoint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolBar>
#include <QTreeWidget>

class LookupFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
        QDir().mkpath(Path(QStringLiteral("www")));
        web_.SetRoot(Path(QStringLiteral("www")));
        ASSERT_NE(web_.Listen(), 0);
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(web_.Port());
        Globals::SocketForm = link_.get();
        Globals::Session.RefreshBusy = false;
        Globals::User.UseSystemDate = true;
        Globals::User.StartDate = QDate::currentDate();
        Module_Main::LoadJobTypeList(link_.get());
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, server_.get(),
                         [this](const QString& frame) { frames_ << frame; });
        listsChanged_ = std::make_unique<QSignalSpy>(JobLookupWindows::Notifier(),
                                                     &JobLookupWindows::LookupNotifier::listsChanged);
    }
    void TearDown() override
    {
        CloseWindows();
        listsChanged_.reset();
        Globals::SocketForm = nullptr;
        Module_Main::ReleaseCachedLists();
        MsgBoxSeam::Enable(false);
        LinkFixture::TearDown();
    }

    // Every top-level window of the class T that is open.
    template <typename T>
    static QList<T*> Windows()
    {
        QList<T*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                out << t;
        return out;
    }
    static void CloseWindows()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmReplyMessage") || w->inherits("frmAssignJob") || w->inherits("frmCourtesy") ||
                w->inherits("frmViewMessage") || w->inherits("frmQuery"))
                open << w;
        for (const QPointer<QWidget>& w : open)
            delete w.data();
    }

    template <typename T = QWidget>
    static T* Control(QWidget* window, const char* name)
    {
        T* c = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString Text(QWidget* window, const char* name) { return Control<QLabel>(window, name)->text(); }
    static void ClickToolbar(QWidget* window, const char* action)
    {
        auto* toolbar = Control<QToolBar>(window, "Toolbar1");
        auto* a = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        QTest::mouseClick(toolbar->widgetForAction(a), Qt::LeftButton);
    }
    // Replaces a combo's text by typing at the focused combo (a type-ahead box sees each key).
    static void TypeInto(QComboBox* box, const QString& text) { Keyboard::Retype(box, text); }

    bool Odbc() const { return road_ == Roads::Road::Odbc; }

    // Runs a statement straight on the road's database, past the server and the client (test
    // set-up only): the SQLite file, or the PostgreSQL test database as written (no bridge).
    void Direct(const QString& sql)
    {
        const QString why = Roads::RoadDb(road_, dbFile_).Run(sql);
        ASSERT_TRUE(why.isEmpty()) << sql.toStdString() << ": " << why.toStdString();
    }

    // A trigger named name that refuses every row of the event ("INSERT", "UPDATE OF sCourtesy")
    // on the table, on either road; DropTrigger takes it away again.
    void RefuseRows(const QString& name, const QString& event, const QString& table)
    {
        const QString why = Roads::RoadDb(road_, dbFile_).Refuse(name, event, table);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void DropTrigger(const QString& name, const QString& table)
    {
        const QString why = Roads::RoadDb(road_, dbFile_).DropTrigger(name, table);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // The fields of the frames with this header, in order of arrival.
    QList<clsMsgFmt> Frames(const QString& header) const
    {
        return FramesWith(frames_, header);
    }
    QStringList Rows(const QString& sql)
    {
        return TestSupport::DbRows(sql);
    }
    // The lines of the stand-in's log that tell of a frame it could not read.
    QStringList BrokenFrameLines() const
    {
        QStringList out;
        for (const QString& line : server_->LogLines())
            if (line.contains(QLatin1String("bad frame")) || line.contains(QLatin1String("dropped text")) ||
                line.contains(QLatin1String("bad request")) || line.contains(QLatin1String("bad MNEW")) ||
                line.contains(QLatin1String("query failed")))
                out << line;
        return out;
    }
    // The action the web endpoint was told, as "action:maid_id".
    QStringList Notices() const
    {
        QStringList out;
        for (const HttpEndpoint::Post& p : web_.Posts())
            out << p.Field(QStringLiteral("action")) + QLatin1Char(':') + p.Field(QStringLiteral("maid_id"));
        return out;
    }
    QStringList PageTexts() const
    {
        QStringList out;
        for (const CallCenterServer::Page& p : server_->Pages())
            out << p.pgn + QLatin1Char(' ') + p.pgp + QLatin1Char(' ') + p.rem;
        return out;
    }

    HttpEndpoint web_;
    QStringList frames_;
    std::unique_ptr<QSignalSpy> listsChanged_;
};

// The same ground on the road of the test's parameter (TEST_P, instantiated with Roads::Both()).
class RoadLookupFixture : public LookupFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        LookupFixture::SetUp();
    }
};
