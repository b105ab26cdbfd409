// A row clicked and then F5 given during one wait: the held click is delivered first and chooses
// the row, and what the window's reaction to it shows (at once, at the event loop's next turn, or
// once a wait of its own is over) is the person's own doing, which F5 was given after: F5 is done.
// What the program changes during the wait is not the person's: F5 is then not done, and told.
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "jobswindow.h"
#include "testsupport.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace test_heldbaseline {

// How the window shows the row chosen in its label.
enum class Reaction { AtOnce, AtTheLoopsNextTurn, AfterAWaitOfItsOwn };

// The jobs window, its label showing the job clicked.
struct Window : JobsWindow {
    QLabel* chosen = label;

    explicit Window(Reaction reaction) : JobsWindow(QStringLiteral("none"))
    {
        QObject::connect(list, &QTableView::clicked, &window, [this, reaction](const QModelIndex& at) {
            const QString job = at.data().toString();
            switch (reaction) {
            case Reaction::AtOnce: chosen->setText(job); break;
            case Reaction::AtTheLoopsNextTurn:
                QMetaObject::invokeMethod(chosen, [this, job] { chosen->setText(job); }, Qt::QueuedConnection);
                break;
            case Reaction::AfterAWaitOfItsOwn: {
                // It reads the job first (a wait of its own, the event loop running).
                {
                    const Module_Common::HeldInput read;
                    QEventLoop loop;
                    QTimer::singleShot(20, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                chosen->setText(job);
                break;
            }
            }
        });
        window.show();
    }
};

struct Case {
    const char* name;
    Reaction reaction;
    bool programChanges; // the program changes what the window shows during the wait, after F5
    bool done;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"ShownAtOnce_F5IsDone", Reaction::AtOnce, false, true},
    {"ShownAtTheLoopsNextTurn_F5IsDone", Reaction::AtTheLoopsNextTurn, false, true},
    {"ShownAfterAWaitOfItsOwn_F5IsDone", Reaction::AfterAWaitOfItsOwn, false, true},
    {"TheProgramChangedTheWindow_F5IsNotDone", Reaction::AtTheLoopsNextTurn, true, false},
};

class HeldBaseline : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override { MsgBoxSeam::Enable(false); }
};

TEST_P(HeldBaseline, F5GivenAfterARowClickDuringOneWaitIsWeighedAgainstWhatTheClickLeft)
{
    const Case& c = GetParam();
    Window w(c.reaction);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.list->setFocus();
    {
        const Module_Common::HeldInput wait;
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, w.Row(1));
        QTest::keyClick(w.list, Qt::Key_F5);
        ASSERT_NE(w.list->currentIndex().row(), 1) << "the click was not held";
        ASSERT_EQ(w.refreshed, 0) << "F5 was not held";
        if (c.programChanges)
            w.chosen->setText(QStringLiteral("changed by the program"));
    }
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    QApplication::processEvents();

    EXPECT_EQ(w.list->currentIndex().row(), 1) << "the click chose no row";
    const QStringList told = MsgBoxSeam::ShownTexts();
    if (c.done) {
        EXPECT_EQ(w.chosen->text(), QStringLiteral("10008"));
        EXPECT_EQ(w.refreshed, 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    } else {
        EXPECT_EQ(w.refreshed, 0);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("The command \"Refresh (F5)\" was not done")))
            << told.at(0).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, HeldBaseline, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace test_heldbaseline
