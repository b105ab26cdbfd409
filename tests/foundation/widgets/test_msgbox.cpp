// Where a message box opens: over the window that asked for it; without one, over the window
// the operator is at; on top of the other windows while a window of the program that stays on
// top of them is on screen (a box under it would refuse every click without being seen).
#include "foundation/errors.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace test_msgbox {

class BoxOwner : public TestSupport::ProgramFolderFixture {
protected:
    void TearDown() override
    {
        Globals::MainForm = nullptr;
        ProgramFolderFixture::TearDown();
    }
};

// A top-level window of the program, shown at a place on the offscreen screen.
std::unique_ptr<QWidget> Window(const char* name, Qt::WindowFlags flags = {})
{
    auto w = std::make_unique<QWidget>(nullptr, flags);
    w->setObjectName(QString::fromLatin1(name));
    w->resize(200, 120);
    w->move(40, 40);
    return w;
}

void Activate(QWidget* w)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000)) << w->objectName().toStdString();
}

TEST_F(BoxOwner, TheCallersWindowOrTheWindowTheOperatorIsAtAndOnTopWhileAWindowOnTopIsOnScreen)
{
    enum class Caller { None, ChildOfMain, Other, OnTop };
    enum class Owner { None, Main, Other, OnTop };
    struct Case {
        const char* name;
        Caller caller;
        bool mainShown;
        bool activateMain;
        QPoint onTopAt; // null: the window on top is not shown
        Owner owner;
        bool onTop;
    };
    const QPoint onScreen(100, 100);
    const QPoint parked(13333, 13333);
    const Case cases[] = {
        {"a box of a control opens over its window", Caller::ChildOfMain, true, true, {}, Owner::Main, false},
        {"a window asks while a window on top is on screen", Caller::Other, true, false, onScreen,
         Owner::Other, true},
        {"a window on top asks", Caller::OnTop, true, false, onScreen, Owner::OnTop, true},
        {"a window on top parked off every screen does not count", Caller::Other, true, false, parked,
         Owner::Other, false},
        {"nobody asks: the active window", Caller::None, true, true, {}, Owner::Main, false},
        {"nobody asks while a window on top is on screen", Caller::None, true, true, onScreen, Owner::Main,
         true},
        {"nobody asks and no window is shown", Caller::None, false, false, {}, Owner::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        auto main = Window("main");
        auto* child = new QLineEdit(main.get());
        (new QVBoxLayout(main.get()))->addWidget(child);
        auto other = Window("other");
        auto onTop = Window("onTop", Qt::Tool | Qt::WindowStaysOnTopHint);
        Globals::MainForm = main.get();
        if (!c.onTopAt.isNull()) {
            onTop->move(c.onTopAt);
            onTop->show();
        }
        if (c.caller == Caller::Other)
            other->show();
        if (c.mainShown)
            main->show();
        if (c.activateMain)
            Activate(main.get());

        QWidget* caller = c.caller == Caller::ChildOfMain ? static_cast<QWidget*>(child)
                          : c.caller == Caller::Other     ? other.get()
                          : c.caller == Caller::OnTop     ? onTop.get()
                                                          : nullptr;
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), caller);
        const QWidget* expected = c.owner == Owner::Main    ? main.get()
                                  : c.owner == Owner::Other ? other.get()
                                  : c.owner == Owner::OnTop ? onTop.get()
                                                            : nullptr;
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        const MsgBoxSeam::Shown shown = MsgBoxSeam::ShownBoxes().first();
        EXPECT_EQ(shown.parent, expected)
            << (shown.parent ? shown.parent->objectName().toStdString() : "none");
        EXPECT_EQ(shown.onTop, c.onTop);
        EXPECT_EQ(shown.text, QStringLiteral("Fail To Save this Job."));
        Globals::MainForm = nullptr;
    }
}

// The core's reporter names no window: its box opens over the window the operator is at.
TEST_F(BoxOwner, TheCoresBoxOpensOverTheActiveWindow)
{
    auto main = Window("main");
    main->show();
    Activate(main.get());
    Module_Common::ShowErrorThroughHook(QStringLiteral("frmMain::Load : \r\nFile not found - 53"));
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].parent, main.get());
}

} // namespace test_msgbox
