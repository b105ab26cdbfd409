// Message boxes and modal dialogs come up in front of every window of the program: over the
// window that asked for them, and on top of the others while the notice window (which stays on
// top of every window) is on screen; a modal window hidden under it would refuse every click
// without being seen, and the program would look frozen.
#include "foundation/errors.h"
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/msgbox.h"
#include "keyboard.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/windowmenus.h"
#include "mainwindowfixture.h"
#include "serverlink/frmchangepassword.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <functional>

namespace test_boxesinfront {

// What a person would see of the first modal window the action opens; it is then closed.
struct SeenModal {
    bool found = false;
    QString type;
    QPointer<QWidget> parent;
    bool onTop = false;
    QWindow* transientParent = nullptr;
    QString text;
};

SeenModal FirstModalOf(const std::function<void()>& action)
{
    SeenModal seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!seen.found) {
            seen.found = true;
            seen.type = QString::fromLatin1(dialog->metaObject()->className());
            seen.parent = dialog->parentWidget();
            seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.transientParent =
                dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                seen.text = box->text();
        }
        dialog->reject();
    });
    const bool seam = MsgBoxSeam::Enabled();
    MsgBoxSeam::Enable(false);
    closer.start();
    action();
    closer.stop();
    MsgBoxSeam::Enable(seam);
    return seen;
}

class BoxesInFront : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false), QString());
        Globals::Workstation.AlertNewJobSound.clear();
        Globals::Workstation.AlertTimeoutSound.clear();
        notice_ = MainWindowTest::ParkedNoticeWindow();
    }
    void TearDown() override
    {
        notice_.reset();
        WindowFixture::TearDown();
    }
    // The main window shown and active, as the operator works in it.
    frmMain& ActiveMainWindow()
    {
        frmMain& w = LoadWindow();
        w.showNormal();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
        return w;
    }
    // A new-job notice: the notice window comes to the middle of the screen, on top.
    void NoticeArrives()
    {
        ASSERT_TRUE(notice_->AddNewMessage(2, QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t10012\t---")));
        ASSERT_FALSE(notice_->IsParked());
        ASSERT_TRUE(notice_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    std::unique_ptr<frmIncomingMessage> notice_;
};

// A box nobody asked for from a window (the core's reporter, background work) opens over the
// window the operator is at, on top while the notice window is on screen.
TEST_F(BoxesInFront, ABoxWithoutAWindowOpensOverTheActiveWindowAndOnTopOfTheNoticeWindow)
{
    frmMain& w = ActiveMainWindow();
    const struct {
        const char* name;
        bool noticeOnScreen;
    } cases[] = {{"a notice on screen", true}, {"the notice window parked", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noticeOnScreen)
            NoticeArrives();
        else
            notice_->cmdCancel_Click();
        const SeenModal box = FirstModalOf([] {
            Module_Common::ShowErrorThroughHook(QStringLiteral("frmMain::Load : \r\nFile not found - 53"));
        });
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.parent, &w);
        EXPECT_EQ(box.transientParent, w.windowHandle());
        EXPECT_EQ(box.onTop, c.noticeOnScreen);
        EXPECT_EQ(box.text, QStringLiteral("frmMain::Load : \r\nFile not found - 53"));
    }
}

// The other modal dialogs the program opens likewise: a picker without a parent, the file
// chooser of the settings.
TEST_F(BoxesInFront, ModalDialogsOpenInFrontWhileTheNoticeWindowIsOnScreen)
{
    frmMain& w = ActiveMainWindow();
    NoticeArrives();
    const SeenModal picker = FirstModalOf([] {
        QDialog dialog;
        dialog.exec();
    });
    ASSERT_TRUE(picker.found);
    EXPECT_TRUE(picker.onTop);
    EXPECT_EQ(picker.transientParent, w.windowHandle());

    const SeenModal chooser = FirstModalOf(
        [&w] { QFileDialog::getOpenFileName(&w, QString(), QString(), QStringLiteral("Wav File (*.wav)")); });
    ASSERT_TRUE(chooser.found);
    EXPECT_EQ(chooser.type, QStringLiteral("QFileDialog"));
    EXPECT_EQ(chooser.parent, &w);
    EXPECT_TRUE(chooser.onTop);
}

// The boxes of the windows that used to name no window now open over their window, even while
// the operator's active window is another one.
TEST_F(BoxesInFront, EachWindowsBoxOpensOverThatWindow)
{
    frmMain& w = ActiveMainWindow();
    auto click = [](const char* button) {
        return [button](QWidget* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        };
    };
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> type; // the entries, typed first
        std::function<void(QWidget*)> press;
        const char* text;
    } cases[] = {
        {"login without a user name", [] { return static_cast<QWidget*>(new frmLogin()); }, nullptr,
         click("cmdOK"), "Please Enter User Name."},
        {"change password without the existing one",
         [] { return static_cast<QWidget*>(new frmChangePassword()); }, nullptr, click("cmdOK"),
         "Please Enter Existing Password"},
        {"first run with a server name of other characters",
         [] { return static_cast<QWidget*>(new frmFirstRun()); },
         [](QWidget* d) {
             Keyboard::TypeInto(d->findChild<QLineEdit*>(QStringLiteral("txtDSN")),
                                QStringLiteral("db;drop"));
         },
         click("Command1"), "The database server name may hold letters, digits, blanks and . - _ \\ : only."},
        {"options with too short a refresh", [&w] { return static_cast<QWidget*>(new frmOption(&w)); },
         [](QWidget* d) {
             Keyboard::Retype(d->findChild<QLineEdit*>(QStringLiteral("txtRefreshTime")),
                              QStringLiteral("5"));
         },
         click("cmdSave"), "Invalid Refresh Timing !"},
        {"Help > On Line", [&w] { return static_cast<QWidget*>(&w); }, nullptr,
         [](QWidget* main) { WindowMenus::Table::Of(main)->Open(QStringLiteral("mnuHelpOnLine")); },
         "Function Not Yet Implemented!"},
    };
    QWidget elsewhere; // the window the operator is at when the box comes
    elsewhere.setObjectName(QStringLiteral("elsewhere"));
    elsewhere.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        QWidget* window = c.open();
        window->show();
        if (c.type)
            c.type(window);
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere, 2000));
        c.press(window);
        const QList<MsgBoxSeam::Shown> shown = MsgBoxSeam::ShownBoxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown[0].parent, window);
        if (window != &w)
            delete window;
    }
}

} // namespace test_boxesinfront
