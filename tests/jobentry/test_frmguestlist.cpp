// The guest picker: which records of the guest record set a search lists, and what the
// window reports for OK, a double-click, Cancel and the title bar's close.
#include "foundation/clsrsformat.h"
#include "jobentry/frmguestlist.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace test_frmguestlist {

using JobEntry::GuestListRS;
namespace Rules = JobEntry::GuestListRules;

// Records: room, extension, guest name, guest code.
clsRSFormat Records(const QList<QStringList>& rows)
{
    // Chr(5) separates fields and Chr(4) ends a record, and the first record holds the field
    // names. The literal is cut after the separators because a hex escape takes in the hex digits
    // that follow it: in one piece, "\x05ExtNo" would read the E as part of the number.
    QString text = QStringLiteral("RoomNo\x05" "ExtNo\x05" "GuestName\x05" "CustomerID\x04");
    for (const QStringList& r : rows)
        text += r.join(QChar(5)) + QChar(4);
    clsRSFormat rs;
    rs.InterprateString(text);
    return rs;
}

// A01 is planted in different fields: in the rooms of records 0 to 2, the extension of 4, and the
// name and code of 3. A search that reads the wrong field therefore gives other record numbers.
const QList<QStringList> Hotel{
    {"A01", "501", "Anna Müller", "G1"},   // 0
    {"a015", "502", "Ben Tan", "G2"},      // 1
    {"PA01", "503", "Carla Diaz", "G3"},   // 2
    {"1A0", "504", "A01 Tours", "X-A01"},  // 3
    {"B20", "A01", "Dev Patel", "G5"},     // 4
};

TEST(GuestListRules, OneFieldPerSearchTypeAnywhereWithoutCase)
{
    const clsRSFormat rs = Records(Hotel);
    struct Case {
        int type;
        const char* criterion;
        QList<int> rows;
    } cases[] = {
        {1, "a01", {0, 1, 2}},          // rooms A01, a015, PA01 - not 1A0
        {1, "", {0, 1, 2, 3, 4}},       // an empty criterion lists every record
        {2, "a01", {4}},                // the extension only
        {3, "a01", {3}},                // the guest code only
        {4, "A01", {3}},                // the guest name only
        {4, "MÜLLER", {0}},
        {0, "", {}},                    // no such search type
        {5, "", {}},
        {1, "zzz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::Matches(rs, c.type, QString::fromUtf8(c.criterion)), c.rows)
            << c.type << " " << c.criterion;
    // A default-built set holds no records, and even the empty criterion, which otherwise lists
    // everything, must give an empty list for it.
    EXPECT_TRUE(Rules::Matches(clsRSFormat(), 1, QString()).isEmpty());
}

// Runs `act` on the picker once it is shown (ShowForm is modal).
void WhenShown(const std::function<void(frmGuestList&)>& act)
{
    // Must be armed before ShowForm, because that call blocks and its own event loop is what lets
    // the timer fire.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* picker = qobject_cast<frmGuestList*>(w);
            // Earlier pickers of the same test are still alive on the stack but hidden, so the
            // visibility check is what finds the one now open.
            if (picker && picker->isVisible()) {
                // Stopped before acting, so that a further tick cannot run the action twice;
                // deleteLater is used because the timer is still emitting its signal here.
                timer->stop();
                timer->deleteLater();
                act(*picker);
                return;
            }
        }
    });
    timer->start();
}

// Reads the texts of one grid column from top to bottom. A missing grid gives an empty list, and a
// listed row needs an item in that column.
QStringList Column(frmGuestList& picker, int column)
{
    auto* grid = picker.findChild<QTableWidget*>(QStringLiteral("tdbgGuestList"));
    QStringList cells;
    for (int r = 0; grid && r < grid->rowCount(); ++r)
        cells << grid->item(r, column)->text();
    return cells;
}

// The guest record set is shared by the whole process, so it is filled before a test and emptied
// afterwards.
class GuestPicker : public ::testing::Test {
protected:
    void SetUp() override { GuestListRS() = Records(Hotel); }
    void TearDown() override { GuestListRS() = clsRSFormat(); }
};

// Type 3 searches the guest code, and "G" finds G1, G2, G3 and G5 but not X-A01, so the grid shows
// records 0, 1, 2 and 4.
TEST_F(GuestPicker, TheChosenRowGivesItsRecordNumberInTheWholeSet)
{
    frmGuestList picker;
    QStringList idx;
    QStringList rooms;
    WhenShown([&](frmGuestList& p) {
        idx = Column(p, 0);
        rooms = Column(p, 1);
        auto* grid = p.findChild<QTableWidget*>(QStringLiteral("tdbgGuestList"));
        grid->setCurrentCell(1, 1);
        QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    EXPECT_TRUE(picker.ShowForm(3, QString(), QString(), QStringLiteral("G"), QString()));
    EXPECT_EQ(idx, (QStringList{"0", "1", "2", "4"}));
    EXPECT_EQ(rooms, (QStringList{"A01", "a015", "PA01", "B20"}));
    EXPECT_TRUE(picker.bOK);
    EXPECT_EQ(picker.iSelected, 1);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Guest List"));

    frmGuestList second;
    WhenShown([](frmGuestList& p) {
        auto* grid = p.findChild<QTableWidget*>(QStringLiteral("tdbgGuestList"));
        // Grid row 3 is the fourth match. Record 3 was skipped, so the choice must report record 4
        // and not the row number.
        grid->setCurrentCell(3, 1);
        emit grid->cellDoubleClicked(3, 1); // the row choice does what OK does
    });
    second.ShowForm(3, QString(), QString(), QStringLiteral("G"), QString());
    EXPECT_TRUE(second.bOK);
    EXPECT_EQ(second.iSelected, 4);
}

TEST_F(GuestPicker, CancelAndTheCloseBoxGiveNoChoice)
{
    frmGuestList picker;
    WhenShown([](frmGuestList& p) { QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton); });
    picker.ShowForm(1, QString(), QString(), QString(), QString());
    EXPECT_FALSE(picker.bOK);
    EXPECT_EQ(picker.iSelected, -1);

    frmGuestList closed;
    WhenShown([](frmGuestList& p) { p.close(); });
    closed.ShowForm(1, QString(), QString(), QString(), QString());
    EXPECT_FALSE(closed.bOK);
    EXPECT_EQ(closed.iSelected, -1);

    // An empty set lists nothing; OK then chooses nothing.
    GuestListRS() = clsRSFormat();
    frmGuestList empty;
    // Starts at -1, so a 0 afterwards proves that the action ran and counted an empty grid.
    int rows = -1;
    WhenShown([&](frmGuestList& p) {
        rows = int(Column(p, 0).size());
        QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    empty.ShowForm(1, QString(), QString(), QString(), QString());
    EXPECT_EQ(rows, 0);
    // Nothing is armed to close a window here, so with an empty set the call must come back by
    // itself.
    EXPECT_FALSE(empty.ShowGuestList(QString(), QString(), QString(), QString()));
    EXPECT_FALSE(empty.bOK);
}

} // namespace test_frmguestlist
