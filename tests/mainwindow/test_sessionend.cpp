// Every way out of the program runs the Exit command's steps once (the layout saved, the exit
// logged), and the caption carries the build's version.
#include "foundation/programfolder.h"
#include "mainwindow/buildversion.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSettings>

namespace test_sessionend {

using MainWindowTest::WindowFixture;

class SessionEnd : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString()), QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
    int ExitLines()
    {
        return int(TodaysLog().count(QStringLiteral(" Program Exit at : 05/03/2024 10:00:00 AM")));
    }
    QString Stored(const char* key)
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName());
        return s.value(QStringLiteral("General/") + QLatin1String(key)).toString();
    }
    // The desktop session ends: Qt asks the application to commit its data. The program reads
    // nothing of the session manager, which only Qt itself can make.
    static void EndDesktopSession()
    {
        alignas(QSessionManager) unsigned char storage[sizeof(QSessionManager)] = {};
        emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(storage));
    }
};

TEST_F(SessionEnd, TheEndOfTheDesktopSessionSavesTheLayoutAndLogsTheExitOnce)
{
    frmMain& w = LoadWindow();
    w.show();
    w.mnuViewWebWindow->trigger(); // the failed-SMS pane hidden
    ASSERT_TRUE(Stored("WebWindow").isEmpty());

    EndDesktopSession();
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(ExitLines(), 1);
    EXPECT_EQ(Stored("WebWindow"), QStringLiteral("0"));
    EXPECT_EQ(Stored("StatusBar"), QStringLiteral("1"));
    EXPECT_FALSE(Stored("TreeViewWidth").isEmpty());
    EXPECT_EQ(Globals::MainForm, nullptr);

    // The session's end then closes the windows, and Exit may still be chosen: nothing runs twice.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName())
        .setValue(QStringLiteral("General/WebWindow"), QStringLiteral("untouched"));
    w.close();
    w.mnuFileExit->trigger();
    EndDesktopSession();
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(ExitLines(), 1);
    EXPECT_EQ(Stored("WebWindow"), QStringLiteral("untouched"));
}

TEST_F(SessionEnd, EveryWayOutRunsTheExitStepsOnce)
{
    struct Case {
        const char* name;
        std::function<void(frmMain&)> leave;
    };
    const Case cases[] = {
        {"File > Exit", [](frmMain& w) { w.mnuFileExit->trigger(); }},
        {"Ctrl+X", [](frmMain& w) { QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier); }},
        {"the window system's close", [](frmMain& w) { w.close(); }},
        {"the end of the desktop session", [](frmMain&) { EndDesktopSession(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended_ = 0;
        const int before = ExitLines();
        frmMain& w = LoadWindow();
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        c.leave(w);
        EXPECT_EQ(ended_, 1);
        EXPECT_EQ(ExitLines(), before + 1);
        window_.reset();
        Globals::MainForm = nullptr;
    }
}

TEST_F(SessionEnd, AWindowThatNeverLoadedIgnoresTheSessionsEnd)
{
    NewWindow();
    EndDesktopSession();
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(ExitLines(), 0);
}

TEST_F(SessionEnd, TheCaptionCarriesTheBuildsVersion)
{
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString()); // as a program that never set its own
    EXPECT_EQ(BuildVersion::Text(), QStringLiteral(OLV_PROJECT_VERSION));
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Halvoric Call Center Client version  <" OLV_PROJECT_VERSION ">"));
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("<0.0.0>")));
    QCoreApplication::setApplicationVersion(saved);
}

} // namespace test_sessionend
