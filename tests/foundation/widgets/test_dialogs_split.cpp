// The splitter bar: its geometry rules, and the live and bar drags on a QSplitter.
#include "foundation/widgets/cmdisplit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace SplitGeometry;

namespace test_dialogs_split {

TEST(SplitGeometry, HitTestOnTheStripOfEachAlignment)
{
    const Rect client{0, 0, 100, 50};
    const struct {
        qint32 align;
        QPoint point;
        qint32 code;
    } cases[] = {
        {AlignTop, {10, 46}, HtBottom}, {AlignTop, {10, 45}, HtNone},   {AlignTop, {10, 50}, HtNone},
        {AlignBottom, {10, 0}, HtTop},  {AlignBottom, {10, 4}, HtNone}, {AlignLeft, {96, 10}, HtRight},
        {AlignLeft, {100, 10}, HtNone}, {AlignLeft, {95, 10}, HtNone},  {AlignRight, {0, 10}, HtLeft},
        {AlignRight, {3, 49}, HtLeft},  {AlignRight, {4, 10}, HtNone},  {AlignNone, {99, 49}, HtNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTest(client, c.point, c.align, 4), c.code)
            << c.align << " " << c.point.x() << "," << c.point.y();
}

TEST(SplitGeometry, LiveSizingIsHeldToTheLimits)
{
    const Limits defaults;
    Limits capped;
    capped.maxSize = 250;
    const Rect client{0, 0, 600, 400}; // the rest of the window
    const struct {
        qint32 align;
        Rect proposed, present;
        std::optional<Rect> client;
        Limits limits;
        Rect expected;
    } cases[] = {
        // a top pane cannot be lower than 16 pixels
        {AlignTop, {0, 0, 800, 10}, {0, 0, 800, 100}, client, defaults, {0, 0, 800, 16}},
        // ... and grows until the client would keep fewer than 4 pixels
        {AlignTop, {0, 0, 800, 496}, {0, 0, 800, 100}, client, defaults, {0, 0, 800, 496}},
        {AlignTop, {0, 0, 800, 497}, {0, 0, 800, 100}, client, defaults, {0, 0, 800, 100}},
        // a left pane capped at 250
        {AlignLeft, {0, 0, 400, 600}, {0, 0, 200, 600}, client, capped, {0, 0, 250, 600}},
        {AlignLeft, {0, 0, 240, 600}, {0, 0, 200, 600}, client, capped, {0, 0, 240, 600}},
        // without a client area only the limits apply
        {AlignBottom, {0, 100, 800, 900}, {0, 500, 800, 900}, std::nullopt, defaults, {0, 100, 800, 900}},
        {AlignRight, {795, 0, 800, 600}, {600, 0, 800, 600}, std::nullopt, defaults, {784, 0, 800, 600}},
        // not aligned: passed through
        {AlignNone, {1, 2, 3, 4}, {0, 0, 10, 10}, client, defaults, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const Rect r = ClampSizing(c.proposed, c.present, c.client, c.align, c.limits);
        EXPECT_EQ(r, c.expected) << c.align << " " << r.left << "," << r.top << "," << r.right << ","
                                 << r.bottom;
    }
}

TEST(SplitGeometry, BarMovesFromTheLastUnclampedPoint)
{
    Limits limits;
    limits.maxSize = 250;
    const Rect w{0, 0, 200, 600};
    const Rect c{0, 0, 600, 600};
    Bar bar = StartBar(w, QPoint(198, 10), AlignLeft, 4);
    EXPECT_EQ(bar.bar, (Rect{196, 0, 200, 600}));
    EXPECT_FALSE(MoveBar(bar, QPoint(228, 10), w, c, AlignLeft, limits));
    EXPECT_EQ(bar.bar.right, 230);
    // Past the maximum: the bar stops at 250 and the last point stays at 228.
    EXPECT_TRUE(MoveBar(bar, QPoint(300, 10), w, c, AlignLeft, limits));
    EXPECT_EQ(bar.bar.right, 250);
    EXPECT_EQ(bar.last, QPoint(228, 10));
    // Coming back only part of the way is still measured from 228.
    EXPECT_TRUE(MoveBar(bar, QPoint(260, 10), w, c, AlignLeft, limits));
    EXPECT_EQ(bar.bar.right, 250);
    EXPECT_FALSE(MoveBar(bar, QPoint(218, 10), w, c, AlignLeft, limits));
    EXPECT_EQ(bar.bar.right, 240);
    EXPECT_EQ(EndBar(w, bar.bar, AlignLeft), (Rect{0, 0, 240, 600}));
    // Below the minimum.
    EXPECT_TRUE(MoveBar(bar, QPoint(-100, 10), w, c, AlignLeft, limits));
    EXPECT_EQ(bar.bar.right, 16);
}

TEST(SplitGeometry, BarOfABottomPaneKeepsTheClientRoom)
{
    const Limits limits;
    const Rect w{0, 500, 800, 600};
    const Rect c{0, 0, 800, 300};
    Bar bar = StartBar(w, QPoint(10, 501), AlignBottom, 4);
    EXPECT_EQ(bar.bar, (Rect{0, 500, 800, 504}));
    EXPECT_FALSE(MoveBar(bar, QPoint(10, 301), w, c, AlignBottom, limits));
    EXPECT_EQ(bar.bar.top, 300);
    // The client would keep fewer than 4 pixels: the bar stays.
    EXPECT_TRUE(MoveBar(bar, QPoint(10, 101), w, c, AlignBottom, limits));
    EXPECT_EQ(bar.bar.top, 300);
    EXPECT_EQ(EndBar(w, bar.bar, AlignBottom), (Rect{0, 300, 800, 600}));
}

// A splitter whose handle can be moved as a drag moves it.
class DragSplitter : public QSplitter {
public:
    using QSplitter::moveSplitter;
    using QSplitter::QSplitter;
};

struct Window {
    Window()
    {
        splitter.resize(800, 600);
        left = new QWidget;
        right = new QWidget;
        splitter.addWidget(left);
        splitter.addWidget(right);
        splitter.setSizes({200, 596});
        splitter.show();
    }
    DragSplitter splitter{Qt::Horizontal};
    QWidget* left;
    QWidget* right;
};

TEST(cMDISplit, LiveDragOfALeftPaneIsCappedByMaxSize)
{
    Window win;
    cMDISplit split;
    EXPECT_TRUE(split.FullDrag());
    EXPECT_EQ(split.SplitSize(), 4);
    EXPECT_EQ(split.MinSize(), 16);
    EXPECT_EQ(split.MaxSize(), INT_MAX);
    split.Attach(win.left);
    split.SetMaxSize(250);
    EXPECT_EQ(split.Alignment(), AlignLeft);
    EXPECT_EQ(split.Splitter(), &win.splitter);

    win.splitter.moveSplitter(400, 1);
    EXPECT_EQ(win.splitter.sizes().at(0), 250);
    win.splitter.moveSplitter(230, 1);
    EXPECT_EQ(win.splitter.sizes().at(0), 230);
    win.splitter.moveSplitter(5, 1);
    EXPECT_EQ(win.splitter.sizes().at(0), 16);
    // A size set by code is not held to the limits.
    win.splitter.setSizes({500, 296});
    EXPECT_EQ(win.splitter.sizes().at(0), 500);
}

TEST(cMDISplit, BarDragAppliesTheSizeOnRelease)
{
    Window win;
    cMDISplit split;
    split.Attach(win.left);
    split.SetMaxSize(250);
    split.SetFullDrag(false);
    EXPECT_FALSE(win.splitter.opaqueResize());
    QSplitterHandle* handle = win.splitter.handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_TRUE(split.Dragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(101, 10), handle->mapToGlobal(QPointF(101, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    EXPECT_EQ(win.splitter.sizes().at(0), 200); // nothing moves before the release
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(101, 10));
    EXPECT_FALSE(split.Dragging());
    EXPECT_EQ(win.splitter.sizes().at(0), 250);
}

TEST(cMDISplit, AttachDetachAndModeSwitch)
{
    Window win;
    cMDISplit split;
    split.Detach(); // nothing attached: nothing happens
    split.SetFullDrag(false);
    EXPECT_EQ(split.Box(), nullptr);
    split.SetFullDrag(true);
    split.Attach(win.left);
    EXPECT_TRUE(win.splitter.opaqueResize());
    split.Attach(win.right); // the first pane is let go
    EXPECT_EQ(split.Box(), win.right);
    EXPECT_EQ(split.Alignment(), AlignRight);
    split.SetFullDrag(false);
    EXPECT_FALSE(win.splitter.opaqueResize());
    split.SetFullDrag(false); // the same value: nothing changes
    split.Detach();
    EXPECT_EQ(split.Box(), nullptr);
    win.splitter.moveSplitter(700, 1); // no longer held
    EXPECT_EQ(win.splitter.sizes().at(0), 700);
}

TEST(cMDISplit, ASplitterThatWentFirstLeavesTheObjectFreeToAttachAgain)
{
    for (const bool fullDrag : {true, false}) {
        SCOPED_TRACE(fullDrag);
        cMDISplit split;
        split.SetFullDrag(fullDrag);
        split.SetMaxSize(250);
        {
            Window gone;
            split.Attach(gone.left);
        } // the window, its splitter and the bar mode's band are destroyed here
        EXPECT_EQ(split.Box(), nullptr);
        Window win;
        split.SetFullDrag(true);
        split.Attach(win.left);
        EXPECT_EQ(split.Box(), win.left);
        win.splitter.moveSplitter(400, 1);
        EXPECT_EQ(win.splitter.sizes().at(0), 250);
    }
}

// The window, the splitter, the pane or the helper going first, in either mode and in the
// middle of a bar drag: the helper lets go and never calls a splitter that is being
// destroyed (its filter still sees the events of the splitter's and the window's
// destruction; the sanitizer run of the suite checks that no call reaches a half-destroyed
// splitter).
TEST(cMDISplit, AnyPartMayGoFirstEvenDuringADrag)
{
    enum class First { Window, Splitter, Pane, Helper };
    for (const First first : {First::Window, First::Splitter, First::Pane, First::Helper}) {
        for (const bool fullDrag : {true, false}) {
            SCOPED_TRACE(testing::Message() << "first " << int(first) << " fullDrag " << fullDrag);
            auto* frame = new QWidget;
            frame->resize(800, 600);
            auto* splitter = new DragSplitter(Qt::Horizontal, frame);
            splitter->resize(800, 600);
            auto* left = new QWidget;
            splitter->addWidget(left);
            splitter->addWidget(new QWidget);
            splitter->setSizes({200, 596});
            frame->show();
            auto* split = new cMDISplit;
            split->SetFullDrag(fullDrag);
            split->Attach(left);
            ASSERT_EQ(split->Splitter(), splitter);
            if (!fullDrag) {
                QTest::mousePress(splitter->handle(1), Qt::LeftButton, {}, QPoint(1, 10));
                EXPECT_TRUE(split->Dragging());
            }
            switch (first) {
            case First::Window: delete frame; break;
            case First::Splitter: delete splitter; break;
            case First::Pane: delete left; break;
            case First::Helper:
                delete split;
                split = nullptr;
                break;
            }
            if (split) {
                EXPECT_EQ(split->Box(), nullptr);
                if (first != First::Pane)
                    EXPECT_EQ(split->Splitter(), nullptr);
                // It attaches anew afterwards.
                Window win;
                split->Attach(win.left);
                EXPECT_EQ(split->Box(), win.left);
                delete split;
            }
            if (first != First::Window)
                delete frame;
        }
    }
}

} // namespace test_dialogs_split
