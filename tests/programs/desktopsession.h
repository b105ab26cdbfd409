#pragma once
// One operator's session at a desktop of its own, for the acceptance tests of the real
// Olvarin program: a virtual screen with a window manager (desktop.h), the demo hotel's
// program folder and stand-ins made and started by scripts/demo.sh on free ports, and the
// built client (build/programs/Olvarin) shown on that screen. The test types and clicks as a
// person does and checks what came of it in the demo database and in the pages the
// call-center stand-in received.
//
// Each test has a folder of its own, build/tests/programs/runs/<suite>.<test>/ (with the
// process id added while another run of the same test uses it), kept after the run: the demo folder (the client's logs in demo/Log/, the stand-ins' in
// demo/standins/), the client's output (client.log), the demo script's (demo.log), the steps
// with their times (steps.log) and, when the test failed, a picture of the screen
// (failure.png; box.png when an unexpected message box came).
#include "desktop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Texts in the tests' messages as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace DesktopTests {

// How long a window, a row or a page may take to come (the machine may be busy with the rest
// of the suite; every wait ends as soon as what it waits for is there).
constexpr int kWaitMs = 30000;
// How long the client may take to start, up to its login dialog (splash, server link).
constexpr int kStartMs = 90000;

class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A key of the client's settings file (VADazuze.ini), before the client starts.
    void SetClientSetting(const QString& section, const QString& key, const QString& value);
    // Starts the client on the demo folder: true once its process runs.
    bool StartClient();
    // Types the user and the password into the login dialog and presses Enter; the main
    // window's id ("" and a failure when it does not come).
    QString LogIn(const QString& user, const QString& password);
    QString StartAndLogIn(const QString& user, const QString& password);

    // The first window whose title matches the pattern (a regular expression), once it is
    // there; "" and a failure when none comes in time or the client ends meanwhile.
    QString WaitForWindow(const QString& titlePattern, int ms = kWaitMs);
    // A window that was not there before (Screen().Windows() taken before the keys that
    // should bring it: a message box, say); "" when none comes (no failure).
    QString WaitForNewWindow(const QStringList& before, int ms = kWaitMs);
    // The first window of `now` that is not in `before` ("" when none).
    static QString NewWindow(const QStringList& before, const QStringList& now);
    // True once the window is gone; false (no failure) when it is still there after ms.
    bool WaitUntilGone(const QString& window, int ms = kWaitMs);
    // Presses the key that must raise a message box (the box `what`): it comes on top of every
    // window, with the keyboard, and Enter takes it away.
    void ExpectBoxAnsweredWithEnter(const QString& key, const char* what);
    // Activates the window, presses the keys and waits for the window they open, which is
    // activated in turn ("" and a failure when it does not come).
    QString OpenWithKeys(const QString& from, const QStringList& keys, const QString& titlePattern);

    bool ClientRunning() const;
    // How the client ended: "exit code n" or "crashed (signal n)"; "" while it runs.
    QString ClientEnd() const;
    // A failure when the client is no longer running, naming how it ended.
    void ExpectClientRunning(const char* when) const;
    // Why a wait of ms came to nothing: " in n s", or how the client ended meanwhile.
    std::string Meanwhile(int ms) const;

    // The demo database: every row of the statement, its fields joined by "|".
    QStringList Rows(const QString& sql) const;
    // The rows of the statement once there are any ("" and a failure when none come).
    QStringList WaitForRows(const QString& sql, const QString& what, int ms = kWaitMs);
    // The highest job number in the table.
    qint64 LastJob(const QString& table = QStringLiteral("tbJobMaster")) const;

    // The call-center stand-in's control port: the pages the clients sent, one list of fields
    // each (calling number, pager, job, text, message id, photos), and its notices.
    QList<QStringList> Pages() const;
    QStringList WaitForPage(const std::function<bool(const QStringList&)>& wanted, const QString& what,
                            int ms = kWaitMs);
    bool Control(const QStringList& args, QString* out = nullptr) const;

    // A line of the test's steps.log: the seconds since the test began, then the text.
    void Note(const QString& text) const;

    const Desktop::Display& Screen() const { return desktop_; }
    QString RunFolder() const { return run_; }
    QString DemoFolder() const { return run_ + QStringLiteral("/demo"); }
    // The main window's id, once logged in.
    QString MainWindow() const { return main_; }

private:
    bool StartStandins(QString* why);
    void StopStandins();
    void StopClient();

    Desktop::Display desktop_;
    QElapsedTimer clock_;
    QString run_;
    std::unique_ptr<QLockFile> runLock_;
    QProcess demo_;
    qint64 demoGroup_ = 0;
    QProcess client_;
    QString main_;
    quint16 controlPort_ = 0;
};

// Runs until the condition holds (true) or the time is up (false), looking every 100 ms (a
// look may start xdotool or import) with the events of the test program running meanwhile.
bool Poll(const std::function<bool()>& condition, int ms);

} // namespace DesktopTests
