// The answer of work done on the station's worker, on both roads, when it comes while held input
// is delivered: a row clicked and then F5 given during one wait, and a read's answer changing what
// the window shows between the click's delivery and F5's. A read the program started before the
// wait is the program's news, which F5 was not given on: F5 is not done, and told. A read the
// click's own reaction started is the person's doing, which F5 was given after: F5 is done.
#include "demohotelroad.h"
#include "jobswindow.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"

#include <QSqlDatabase>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace e2e_heldanswer {

enum class Read {
    ByTheProgram, // started before the wait, answered once the click's reaction lets it end
    ByTheClick,   // started by the click's reaction
};

struct Case {
    const char* name;
    Read read;
    bool f5Done;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"TheProgramsReadAnswersBetweenTheClickAndF5_F5IsNotDone", Read::ByTheProgram, false},
    {"TheClicksOwnReadAnswersBetweenTheClickAndF5_F5IsDone", Read::ByTheClick, true},
};

// The jobs window, its label filled by the read's answer.
struct Window : JobsWindow {
    QLabel* read = label;

    Window() : JobsWindow(QStringLiteral("not read")) { window.show(); }

    // The read on the station's worker; it goes on once `go` is set, and its answer fills the label.
    void StartRead(const std::shared_ptr<std::atomic<bool>>& go)
    {
        Module_Common::PostToStationWorker(
            Module_Common::MainConnectionLogin(),
            [go](QSqlDatabase&, QString&) {
                while (!go->load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            },
            &window,
            [this](const Module_Common::StationOutcome&) {
                read->setText(QStringLiteral("read"));
                Module_Common::HeldInput::ShownChanged(&window);
            });
    }
};

// Until the worker has answered every work given it (its answer is queued to the window's
// thread, which is not let run meanwhile).
bool WorkerAnswered()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::Scaled(30000));
    while (Module_Common::StationWorksPending() != 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HeldAnswer : public DemoHotelRoad {
protected:
    void SetUp() override
    {
        DemoHotelRoad::SetUp();
        MsgBoxSeam::Enable(true);
    }
    void TearDown() override
    {
        MsgBoxSeam::Enable(false);
        DemoHotelRoad::TearDown();
    }
};

TEST_P(HeldAnswer, F5GivenAfterARowClickIsWeighedAgainstWhatAReadsAnswerChangedMeanwhile)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        Window w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.list->setFocus();
        auto go = std::make_shared<std::atomic<bool>>(false);
        // The click's reaction lets the read end, and returns once its answer is queued: the
        // answer comes at the event loop's next turn, before F5 is delivered.
        QObject::connect(w.list, &QTableView::clicked, &w.window, [&w, &c, go] {
            if (c.read == Read::ByTheClick)
                w.StartRead(go);
            go->store(true);
            EXPECT_TRUE(WorkerAnswered());
        });
        {
            const Module_Common::HeldInput wait;
            if (c.read == Read::ByTheProgram)
                w.StartRead(go);
            QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, w.Row(1));
            QTest::keyClick(w.list, Qt::Key_F5);
            ASSERT_FALSE(go->load()) << "the click was not held";
            ASSERT_EQ(w.refreshed, 0) << "F5 was not held";
        }
        ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
        ASSERT_TRUE(TestSupport::SettleStationWorker());
        QApplication::processEvents();

        EXPECT_EQ(w.list->currentIndex().row(), 1) << "the click chose no row";
        EXPECT_EQ(w.read->text(), QStringLiteral("read"));
        const QStringList told = MsgBoxSeam::ShownTexts();
        if (c.f5Done) {
            EXPECT_EQ(w.refreshed, 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(w.refreshed, 0) << "F5 was done on a window the program changed after it was given";
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("The command \"Refresh (F5)\" was not done")))
                << told.at(0).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldAnswer, Roads::Both(), Roads::Name);

} // namespace e2e_heldanswer
