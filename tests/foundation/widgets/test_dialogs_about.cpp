// The About box and the version history.
#include "testsupport.h"

#include "foundation/programfolder.h"
#include "foundation/userview.h"
#include "foundation/widgets/frmabout.h"
#include "foundation/widgets/frmsplash.h"
#include "foundation/widgets/frmupdates.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace test_dialogs_about {

// Checks the About box and the version history through their named widgets, and the message boxes
// through the seam's record. The fixture replaces the two hooks by which the About box starts and
// finds programs, so a click on the system information button ends in started_ and not in a real
// process. It also gives the settings a program name of the test's own, so a tool configured by
// one test is gone for the next. One test switches the seam off to look at the real message box,
// and must switch it on again.
class AboutBox : public TestSupport::ProgramFolderFixture {
protected:
    // The old program name is read before the new one is set, and the settings are cleared after
    // it, so that the clearing falls on the test's own area and not on the program's.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        savedExe_ = Module_Main::ExeName();
        // A settings area of the test's own, emptied before and after.
        Module_Main::SetExeName(QStringLiteral("OlvarinDialogTest"));
        UserView::UserRegistrySettings()->clear();
        savedStarter_ = frmAbout::ProgramStarter();
        savedFinder_ = frmAbout::ProgramFinder();
        // The hook captures this, so it must not outlive the fixture; TearDown puts the saved one
        // back. It reads startResult_ at the time of the call, so a test may change the answer
        // after SetUp.
        frmAbout::ProgramStarter() = [this](const QString& program) {
            started_ << program;
            return startResult_;
        };
        // An empty answer for every program asked for keeps the tests independent of what is
        // installed on the machine.
        frmAbout::ProgramFinder() = [](const QString&) { return QString(); };
    }
    // Runs in the reverse order of SetUp: the settings are emptied while the test's program name
    // still holds, and the name goes back after that.
    void TearDown() override
    {
        UserView::UserRegistrySettings()->clear();
        frmAbout::ProgramStarter() = savedStarter_;
        frmAbout::ProgramFinder() = savedFinder_;
        Module_Main::SetExeName(savedExe_);
        ProgramFolderFixture::TearDown();
    }
    QStringList started_;
    bool startResult_ = true;
    QString savedExe_;
    std::function<bool(const QString&)> savedStarter_;
    std::function<QString(const QString&)> savedFinder_;
};

TEST_F(AboutBox, ShowsTheBuildsVersionAndStaysOnTop)
{
    frmAbout about;
    about.show();
    const auto info = Module_Main::ProgramVersion();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About :: ") + info.ProductName);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), info.ProductName);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), Module_Main::VersionText(info));
    // The line above compares the label with the function that may have filled it; the fixed
    // prefix is checked on its own, so an empty text in both could not pass.
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))
                    ->text()
                    .startsWith(QStringLiteral("Version ")));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(), info.FileDescription);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(VersionText, MajorMinorRevision)
{
    Module_Main::VersionInfo info;
    info.Major = 1;
    info.Minor = 4;
    info.Revision = 6;
    EXPECT_EQ(Module_Main::VersionText(info), QStringLiteral("Version 1.4.6"));
}

TEST_F(AboutBox, SystemInfoStartsTheConfiguredTool)
{
    UserView::UserRegistrySettings()->setValue(QStringLiteral("SystemInfo/PATH"),
                                               QStringLiteral("/opt/tools/sysinfo"));
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    // One start, with the path exactly as configured; a second start or an added argument in the
    // text would make the lists differ.
    EXPECT_EQ(started_, QStringList{QStringLiteral("/opt/tools/sysinfo")});
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
}

TEST_F(AboutBox, SystemInfoWithoutAToolSaysSo)
{
    frmAbout about;
    about.StartSysInfo();
    // With nothing configured and nothing found, the starter is not even called.
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("System Information Is Unavailable At This Time.")});

    // A configured tool that does not start says the same.
    MsgBoxSeam::Clear();
    UserView::UserRegistrySettings()->setValue(QStringLiteral("SystemInfo/PATH"), QStringLiteral("/nowhere"));
    // From here the starter still records the call but reports failure, which has to lead to the
    // same box as having no tool.
    startResult_ = false;
    about.StartSysInfo();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("System Information Is Unavailable At This Time.")});
    QString value;
    EXPECT_TRUE(frmAbout::GetKeyValue(QStringLiteral("SystemInfo"), QStringLiteral("PATH"), value));
    EXPECT_EQ(value, QStringLiteral("/nowhere"));
    // The variable still holds "/nowhere" from the call before, so the empty string below shows
    // that a missing key clears the result as well as returning false.
    EXPECT_FALSE(frmAbout::GetKeyValue(QStringLiteral("SystemInfo"), QStringLiteral("Other"), value));
    EXPECT_EQ(value, QString());
}

TEST_F(AboutBox, SystemInfoUnavailableBoxOpensOverTheAboutBox)
{
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    const QList<MsgBoxSeam::Shown> shown = MsgBoxSeam::ShownBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(shown[0].parent, &about);
}

// The real box, not the seam's record: a child of the About box (so the window system keeps
// it in front of it) that stays on top as the About box does.
TEST_F(AboutBox, TheRealUnavailableBoxIsAChildOfTheAboutBoxAndStaysOnTop)
{
    frmAbout about;
    about.show();
    ASSERT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    // With the seam off, StartSysInfo opens a real modal box and does not return until it is
    // closed, so the timer that closes it has to be running before the call.
    MsgBoxSeam::Enable(false);
    struct Seen {
        bool found = false;
        QWidget* parent = nullptr;
        bool onTop = false;
        QString text;
    } seen;
    QTimer closer;
    closer.setInterval(20);
    // Polls every 20 ms; a tick that finds no message box does nothing and waits for the next.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is copied before done() closes the box, since the box need not exist any more
        // once StartSysInfo has returned.
        seen = {true, box->parentWidget(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                box->text()};
        box->done(QMessageBox::Ok);
    });
    closer.start();
    about.StartSysInfo();
    closer.stop();
    // Comes before the first ASSERT, which would leave the test at once and let the later tests
    // run with the seam off.
    MsgBoxSeam::Enable(true);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, &about);
    EXPECT_TRUE(seen.onTop);
    EXPECT_EQ(seen.text, QStringLiteral("System Information Is Unavailable At This Time."));
}

TEST(VersionHistory, LinesOfTheHistory)
{
    const QString text = frmUpdates::UpdatesText();
    ASSERT_TRUE(text.endsWith(QStringLiteral("Adhoc \r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after the last CR LF, hence 22 + 1 = 23; the last line with
    // text is lines[21].
    ASSERT_EQ(lines.size(), 23); // 22 lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("                   *** Version 1.3.2 on 5/Sept/2012"));
    EXPECT_EQ(lines[2], QString());
    // No empty line between the entry of 1.4.4 and the heading of 1.4.5.
    EXPECT_EQ(lines[14], QStringLiteral("1) Added the Duty Manager Log "));
    EXPECT_EQ(lines[15], QStringLiteral("                   *** Version 1.4.5 on 11/May/2018"));
    EXPECT_EQ(lines[21], QStringLiteral("2) Able to attach photos in the client PC for New job and Adhoc "));
}

TEST(VersionHistory, TypingChangesNothing)
{
    frmUpdates updates;
    updates.show();
    EXPECT_EQ(updates.windowTitle(), QStringLiteral("Version Updates"));
    auto* box = updates.findChild<QPlainTextEdit*>(QStringLiteral("txtUpdates"));
    ASSERT_NE(box, nullptr);
    const QString before = box->toPlainText();
    // The text box gives its line ends back as a single LF, so the 22 ended lines count as 22
    // here.
    EXPECT_EQ(before.count(QLatin1Char('\n')), 22);
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->toPlainText(), before);
}

} // namespace test_dialogs_about
