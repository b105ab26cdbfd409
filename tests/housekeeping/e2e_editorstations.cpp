// The roster staff list and the linen and material catalogues when another station deleted the
// row being changed, on both database roads: Update tells the person in one box, stores nothing
// and shows the stored list.
#include "housekeepingfixture.h"

#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/housekeepingwindows.h"

#include <ostream>
#include <tuple>

namespace {

struct GoneCase {
    const char* name;
    void (*open)();
    QWidget* (*window)();
    const char* list;
    int column;          // the list column the row is found by
    const char* row;     // its text there
    const char* deleted; // the other station's delete
    const char* what;    // how the box names the row
    const char* stored;  // counts the rows the update would have written
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

const GoneCase kGone[] = {
    {"StaffList", &HousekeepingWindows::OpenRADatabase,
     [] { return static_cast<QWidget*>(HousekeepingWindows::RADatabase()); }, "lstRA", 3, "3101",
     "DELETE FROM tbDutyRosterRA WHERE RA='3101'", "The staff entry 3101",
     "select count(*) from tbDutyRosterRA where RA='3101'"},
    {"LinenItems", &HousekeepingWindows::OpenLinenItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::LinenItem()); }, "lstLinen", 2, "Hand Towel",
     "DELETE FROM tbLinenItem WHERE itemDesc='Hand Towel'", "The item \"Hand Towel\"",
     "select count(*) from tbLinenItem where itemDesc='Changed here'"},
    {"MaterialItems", &HousekeepingWindows::OpenMaterialItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::MaterialItem()); }, "lstMaterial", 2, "Soap",
     "DELETE FROM tbMaterialItem WHERE itemDesc='Soap'", "The item \"Soap\"",
     "select count(*) from tbMaterialItem where itemDesc='Changed here'"},
};

class CatalogueStations : public HousekeepingFixture,
                          public ::testing::WithParamInterface<std::tuple<Roads::Road, GoneCase>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
    }
};

TEST_P(CatalogueStations, AnUpdateOfARowDeletedAtAnotherStationIsTold)
{
    const GoneCase& c = std::get<1>(GetParam());
    c.open();
    QWidget* w = c.window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ClickRow(w, c.list, c.column, QLatin1String(c.row));
    if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("txtItemDescription")))
        text->setText(QStringLiteral("Changed here"));
    Direct(QLatin1String(c.deleted));

    Click(w, "cmdUpdate");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QLatin1String(c.what) +
                    QStringLiteral(" no longer exists: it was deleted at another station since the list was "
                                   "loaded.\r\nNothing was saved. The list now shows the stored rows: choose "
                                   "the row again to make your change.")});
    EXPECT_EQ(DbValue(QLatin1String(c.stored)), QStringLiteral("0"));
    EXPECT_FALSE(Column(w, c.list, c.column).contains(QLatin1String(c.row)));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("no longer exists")));
}

INSTANTIATE_TEST_SUITE_P(Roads, CatalogueStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kGone)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace
