// A list box a window fills as it opens, on both roads, with its table held by another station past
// LockWaitSeconds as the window opens (an ACCESS EXCLUSIVE lock on that table on PostgreSQL, an
// exclusive transaction on SQLite): a box says the list could not be read, the box keeps what it
// showed (never the stored rows' place taken by an empty list read as an answer), and once the lock
// is gone the window's next command reads the list again first: it shows the stored rows, and the
// command acts on them.
#include "everywindow.h"
#include "keyboard.h"
#include "lockholder.h"

#include "foundation/widgets/msgbox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QToolBar>

#include <memory>
#include <ostream>

namespace e2e_listsreadagain {

using Roads::Road;

struct HeldList {
    const char* window; // as EveryWindow::Openings names it
    const char* list;   // the list box
    const char* table;  // the table it reads
    // What the box that tells the failure calls the list ("" when the window tells a read of its
    // own that the list goes with: the incoming call's room lookup on SQLite, where the whole file
    // is held).
    const char* named;
    // The window's next command: a button or round button pressed with the space bar, a tool bar's
    // action clicked, or "combo:<name>": the entry the list box shows chosen again.
    const char* next;
};
void PrintTo(const HeldList& c, std::ostream* os) { *os << c.window << ", " << c.list; }

const HeldList kCases[] = {
    {"New Job, common area", "cboCode", "tbJobInput", "the job codes", "Toolbar1_3"},
    {"incoming call", "cboCode", "tbJobInput", "the job codes", "Toolbar1_3"},
    {"option", "cboProperty", "BlockNo", "the properties", "cmdSave"},
    {"ad-hoc messaging", "cboProperty", "BlockNo", "the properties", "optShowAllUser_0"},
    {"ad-hoc single pane", "cboProperty", "BlockNo", "the properties", "optShowAllUser_0"},
    {"room attendants", "cboAssignRoomProperty", "BlockNo", "the properties", "optRA_0"},
    {"room attendants (second form)", "cboAssignRoomProperty", "BlockNo", "the properties",
     "combo:cboAssignRoomProperty"},
};

class ListsReadAgain : public EveryWindow::RunningProgram,
                       public ::testing::WithParamInterface<std::tuple<Road, HeldList>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }
    QString MoreGeneralSettings() const override { return QStringLiteral("LockWaitSeconds=1\r\n"); }

    static int Entries(QWidget* window, const char* list)
    {
        const auto* box = window->findChild<QComboBox*>(QLatin1String(list));
        return box ? box->count() : -1;
    }
    static void Command(QWidget* window, const char* next)
    {
        if (const QLatin1String combo(next); combo.startsWith(QLatin1String("combo:"))) {
            auto* box = window->findChild<QComboBox*>(combo.mid(6));
            ASSERT_NE(box, nullptr) << next;
            ASSERT_TRUE(Keyboard::Focus(box));
            emit box->activated(box->currentIndex());
            return;
        }
        if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(next))) {
            ASSERT_TRUE(Keyboard::Focus(button)) << next;
            Keyboard::Key(Qt::Key_Space);
            return;
        }
        auto* action = window->findChild<QAction*>(QLatin1String(next));
        ASSERT_NE(action, nullptr) << next;
        QWidget* button = EveryWindow::ToolBarButton(window, action);
        ASSERT_NE(button, nullptr) << next << " is on no tool bar";
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_P(ListsReadAgain, AListNotReadAsTheWindowOpenedIsToldAndTheNextCommandReadsItAgain)
{
    const HeldList& c = std::get<1>(GetParam());
    const std::vector<EveryWindow::Opening> openings = Openings();
    const auto opening = std::find_if(openings.cbegin(), openings.cend(), [&c](const EveryWindow::Opening& o) {
        return QLatin1String(o.name) == QLatin1String(c.window);
    });
    ASSERT_NE(opening, openings.cend()) << c.window;

    // What the list shows of the stored rows, the window opened with no lock held.
    int stored = -1;
    ASSERT_TRUE(Visit(*opening, [&](QWidget* window) {
        EveryWindow::Settle(window);
        stored = Entries(window, c.list);
    }));
    ASSERT_GT(stored, 1) << c.list;

    auto other = Roads::HoldAgainstReaders(TheRoad(), DbFile(), QLatin1String(c.table), 600000);
    ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    MsgBoxSeam::Clear();
    const bool visited = Visit(*opening, [&](QWidget* window) {
        EveryWindow::Settle(window);
        const QStringList boxes = MsgBoxSeam::ShownTexts();
        const QString named = TheRoad() == Road::SQLite && QLatin1String(c.window) == QLatin1String("incoming call")
                                  ? QString()
                                  : QLatin1String(c.named);
        EXPECT_TRUE(std::any_of(boxes.cbegin(), boxes.cend(), [&named](const QString& box) {
            return box.contains(QLatin1String("could not be read")) && box.contains(named, Qt::CaseInsensitive);
        })) << boxes.join(u'\n').toStdString();
        EXPECT_LT(Entries(window, c.list), stored) << c.list << " shows the stored rows while they were held";
        other->Release();
        other->Join();
        other.reset();

        MsgBoxSeam::Clear();
        const int failed = Module_Common::StatementsFailed();
        Command(window, c.next);
        EveryWindow::Settle(window);
        EXPECT_EQ(Module_Common::StatementsFailed(), failed);
        EXPECT_EQ(Entries(window, c.list), stored) << c.list << " was not read again by " << c.next;
    });
    if (other) {
        other->Release();
        other->Join();
    }
    EXPECT_TRUE(visited) << c.window;
}

INSTANTIATE_TEST_SUITE_P(Roads, ListsReadAgain, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, HeldList>>& info) {
                             return EveryWindow::RoadAndWindowName(std::get<0>(info.param),
                                                                   std::get<1>(info.param).window);
                         });

} // namespace e2e_listsreadagain
