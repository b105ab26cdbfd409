// A row clicked in an editor's list while its Update waits for another station, which has given
// another row a key that moves it above the clicked one: once the Update is saved and the list
// read again, the row clicked is the one chosen, by its key, wherever it stands now (not the row
// that came to its place), its values fill the boxes, and the next Update acts on it. The speed
// dials, the duty-manager codes and the pager diverts, on both database roads.
//
// Run at a desktop (the test program on an X server's screen, tests/common/onvirtualscreen.sh),
// the press and the release go through the X server with xdotool, as a person's do, and reach the
// program as the window system hands them over; elsewhere they are given to the list's viewport.
#include "editorunderlock.h"
#include "hostiletext.h"
#include "lockholder.h"
#include "routingfixture.h"

#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "messaging/frmdmcodeinput.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmdivert.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

namespace e2e_heldclicks {

struct Case {
    const char* name;
    std::function<QWidget*()> open;
    const char* table;       // the table the other station holds during the Update
    QStringList rows;        // the rows of the case, stored before the window opens
    const char* list;
    int idColumn;            // where the list shows each row's id
    int nameColumn;          // the column the rows below are named by
    const char* chosen;      // the row the Update saves
    const char* clicked;     // the row clicked during its wait
    QString move;            // another station's change of a row's key: that row now stands above
    const char* box;         // a box the chosen row fills...
    int boxColumn;           // ...from this column
    const char* changedBox;  // the next Update: this box typed over...
    const char* typed;       // ...with this text
    QString storedSql;       // what that stores in the clicked row (%1: its id)
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    // Clicked R1, after the reload Z101 (now A101) stood at its place.
    {"SpeedDials",
     [] { return new frmAdhocSpeedDial; },
     "tbEmergency",
     {QStringLiteral("DELETE FROM tbEmergency"),
      QStringLiteral("INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES "
                     "('R1', 'Smoke in room 1', '*', '_HT Housekeeping')"),
      QStringLiteral("INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES "
                     "('R2', 'Smoke in room 2', '*', '_HT Housekeeping')"),
      QStringLiteral("INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES "
                     "('Z101', 'Lift 1 stuck', '*', '_GW Engineering')")},
     "lstAdhoc",
     1,
     2,
     "R2",
     "R1",
     QStringLiteral("UPDATE tbEmergency SET code = 'A101' WHERE code = 'Z101'"),
     "txtCode",
     2,
     "txtMessage",
     "Evacuate floor 1",
     QStringLiteral("select sMessage from tbEmergency where id = %1")},
    // Clicked Complaint / Housekeeping / Room cleanliness, which Incident / Security / Guest
    // injury (now Accident) pushed down a row.
    {"DutyManagerCodes",
     [] { return new frmDMCodeInput; },
     "tbDMCode",
     {},
     "lstCode",
     1,
     4,
     "Lost key card",
     "Room cleanliness",
     QStringLiteral("UPDATE tbDMCode SET ServiceCode = 'Accident' WHERE Items = 'Guest injury'"),
     "txtItems",
     4,
     "txtItems",
     "Room not cleaned",
     QStringLiteral("select Items from tbDMCode where id = %1")},
    // Clicked 3104, after the reload 3201 (now 3101) stood at its place.
    {"PagerDiverts",
     [] { return new frmDivert; },
     "tbPagingGroupDivert",
     {QStringLiteral("INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) "
                     "VALUES ('3201', '60-3201', '3102', '60-3102')"),
      QStringLiteral("INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) "
                     "VALUES ('4101', '60-4101', '3103', '60-3103')")},
     "ListView1",
     1,
     2,
     "4101",
     "3104",
     QStringLiteral("UPDATE tbPagingGroupDivert SET sPagerNo = '3101', sCallingNo = '60-3101' WHERE sPagerNo = '3201'"),
     "cboPagerName",
     2,
     "cboDivertPageName",
     "3103",
     QStringLiteral("select sDivertPagerNo from tbPagingGroupDivert where ID = %1")},
};

// Whether the test program shows its windows on an X server's screen, where xdotool reaches them.
bool AtADesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// The person's hand on the mouse during the wait: a click on a point of a list's viewport. At a
// desktop the pointer goes there, and the press and the release go through the X server, each
// once the program has taken the one before it from the window system (the buttons down as the
// program knows them); a program that leaves them with the window system until the wait is over
// never takes them meanwhile, and the hand lets go after a while. Elsewhere the click is given to
// the viewport.
class Hand {
public:
    Hand(Roads::LockHolder& other, QWidget* viewport, QPoint at) : other_(other), viewport_(viewport), at_(at)
    {
        QObject::connect(&beat_, &QTimer::timeout, [this] { Beat(); });
        beat_.start(5);
    }
    bool Clicked() const { return step_ == Step::Done; }
    // At a desktop: whether the program took the press during the wait.
    bool Taken() const { return taken_; }

private:
    enum class Step { Waiting, Pressed, Released, Done };
    // As long as the window system may take to hand the program one press.
    static constexpr int kHandOverMs = 5000;

    void Beat()
    {
        switch (step_) {
        case Step::Waiting:
            if (!Module_Common::HeldInput::Holding())
                return;
            if (!AtADesktop()) {
                QTest::mouseClick(viewport_, Qt::LeftButton, Qt::NoModifier, at_);
                Finish();
                return;
            }
            {
                const QPoint screen = viewport_->mapToGlobal(at_);
                Xdo({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
                     QStringLiteral("mousedown"), QStringLiteral("1")});
            }
            step_ = Step::Pressed;
            clock_.start();
            return;
        case Step::Pressed:
            if (QGuiApplication::mouseButtons() & Qt::LeftButton)
                taken_ = true;
            else if (!clock_.hasExpired(kHandOverMs))
                return;
            Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
            step_ = Step::Released;
            clock_.start();
            return;
        case Step::Released:
            if (QGuiApplication::mouseButtons() != Qt::NoButton && !clock_.hasExpired(kHandOverMs))
                return;
            Finish();
            return;
        case Step::Done: return;
        }
    }
    void Finish()
    {
        beat_.stop();
        step_ = Step::Done;
        other_.Release();
    }
    static void Xdo(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }

    Roads::LockHolder& other_;
    QWidget* viewport_;
    QPoint at_;
    QTimer beat_;
    QElapsedTimer clock_;
    Step step_ = Step::Waiting;
    bool taken_ = false;
};

class HeldClick : public RoutingFixture, public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        RoutingFixture::SetUp();
    }
    void TearDown() override
    {
        window_.reset();
        RoutingFixture::TearDown();
    }
    bool OnOdbc() const { return road_ == Roads::Road::Odbc; }
    void Elsewhere(const QString& sql)
    {
        const QString why = Roads::RunElsewhere(road_, dbFile_, sql);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    std::unique_ptr<QWidget> window_;
};

TEST_P(HeldClick, TheRowClickedDuringAnUpdateIsChosenByItsKeyAfterTheReload)
{
    const Case& c = std::get<1>(GetParam());
    const EditorUnderLock::MainWindowUp up;
    // The wait lasts until the click is given: the other station lets go then.
    Globals::Workstation.LockWaitSeconds = 60;
    for (const QString& sql : c.rows)
        ASSERT_NO_FATAL_FAILURE(Elsewhere(sql));
    window_.reset(c.open());
    window_->show();
    if (AtADesktop()) { // on top, where the pointer goes
        window_->raise();
        window_->activateWindow();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    Hands<QWidget> op{window_.get()};
    QTreeWidget* list = op.List(c.list);
    const auto idOf = [&](const char* name) {
        const QTreeWidgetItem* row = op.Row(c.list, c.nameColumn, QLatin1String(name));
        return row ? row->text(c.idColumn) : QString();
    };
    const auto current = [&] { return list->currentItem() ? list->currentItem()->text(c.idColumn) : QString(); };
    const QStringList shownBefore = op.Column(c.list, c.idColumn);

    // The row to save chosen; another station gives a third row a key that moves it above the
    // row to be clicked (the list still shows it where it was).
    op.ClickRow(c.list, c.nameColumn, QLatin1String(c.chosen));
    ASSERT_EQ(current(), idOf(c.chosen));
    ASSERT_NO_FATAL_FAILURE(Elsewhere(c.move));
    const QString clicked = idOf(c.clicked);
    ASSERT_FALSE(clicked.isEmpty()) << c.clicked;
    QTreeWidgetItem* clickedRow = op.Row(c.list, c.idColumn, clicked);
    list->scrollToItem(clickedRow);
    const QPoint at = list->visualItemRect(clickedRow).center();
    const int placeBefore = list->indexOfTopLevelItem(clickedRow);

    // Update, while another station holds the table; the click during its wait.
    MsgBoxSeam::Clear();
    Roads::LockHolder other(road_, dbFile_,
                            OnOdbc() ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(QLatin1String(c.table))
                                     : QStringLiteral("BEGIN EXCLUSIVE"),
                            120000);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    Hand hand(other, list->viewport(), at);
    op.Click("cmdUpdate");
    other.Join();
    ASSERT_TRUE(hand.Clicked()) << "the Update never waited";
    if (AtADesktop())
        EXPECT_TRUE(hand.Taken()) << "the program left the press with the window system during the wait";

    // The list read again, in its new order: the row clicked is chosen where it stands now, and
    // fills the boxes.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return current() == clicked; }))
        << "the click chose the row now at its place: " << current().toStdString();
    QTreeWidgetItem* now = op.Row(c.list, c.idColumn, clicked);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(list->indexOfTopLevelItem(now), placeBefore) << "the other station's change moved no row";
    EXPECT_NE(op.Column(c.list, c.idColumn), shownBefore);
    EXPECT_EQ(Hostile::Shown(op.Control(c.box)).toStdString(), now->text(c.boxColumn).trimmed().toStdString());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());

    // The next Update acts on it.
    Keyboard::Retype(op.Control(c.changedBox), QLatin1String(c.typed));
    op.Click("cmdUpdate");
    EXPECT_EQ(Value(c.storedSql.arg(clicked)).toStdString(), c.typed);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldClick,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         Roads::NameWithCase<Case>);

} // namespace e2e_heldclicks
