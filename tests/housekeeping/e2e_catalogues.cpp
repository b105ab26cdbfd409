// The roster staff list and the linen and material catalogues end to end: add, update, delete
// of several selected rows, and each window's print-out rendered.
#include "housekeepingfixture.h"

#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/housekeepingwindows.h"

#include <QSignalSpy>

namespace e2e_catalogues {

// Drives the staff list and the item windows through their controls, found by object name, and
// checks each step twice: in the list the person sees and in the table, read back by SQL. A window
// is opened through HousekeepingWindows and its pointer fetched afterwards. Catalogues repeats the
// staff list tests on each database road, while ItemCatalogue runs one test over both item kinds
// crossed with both roads. The counts build on the fixture's starting rows and on the earlier
// steps of the same test, so the order of the steps matters.
class Catalogues : public HousekeepingRoadFixture {};

TEST_P(Catalogues, TheStaffListAddsUpdatesAndDeletes)
{
    HousekeepingWindows::OpenRADatabase();
    frmRADatabase* w = HousekeepingWindows::RADatabase();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The first property by name is chosen and its pagers offered.
    EXPECT_EQ(Control<QComboBox>(w, "cboProperty")->currentText(), QStringLiteral("Garden Wing"));
    EXPECT_EQ(Control<QComboBox>(w, "cboRA")->itemText(0), QStringLiteral("3201"));
    EXPECT_EQ(Column(w, "lstRA", 3).size(), 6);
    EXPECT_EQ(Column(w, "lstRA", 4).count(QStringLiteral("True")), 1);

    Choose(w, "cboProperty", QStringLiteral("Harbour Tower"));
    Choose(w, "cboRA", QStringLiteral("3104"));
    Choose(w, "cboSupervisor", QStringLiteral("True"));
    Click(w, "cmdAdd");
    EXPECT_EQ(Rows(QStringLiteral("select Property, bSupervisor from tbDutyRosterRA where RA='3104'")),
              QStringList{QStringLiteral("Harbour Tower|1")});
    // Update writes the flag of the clicked row only.
    ClickRow(w, "lstRA", 3, QStringLiteral("3104"));
    Choose(w, "cboSupervisor", QStringLiteral("False"));
    // The box now names a pager other than the clicked row's. An Update that took its key from the
    // box would miss 3104, and one that wrote the box would store 9999; the two queries below rule
    // out both.
    Control<QComboBox>(w, "cboRA")->setEditText(QStringLiteral("9999"));
    Click(w, "cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("select Property, bSupervisor from tbDutyRosterRA where RA='3104'")),
              QStringList{QStringLiteral("Harbour Tower|0")});
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbDutyRosterRA where RA='9999'")), QStringLiteral("0"));

    // Delete the selected rows.
    auto* list = Control<QTreeWidget>(w, "lstRA");
    // Delete takes the whole selection, so a row left selected by an earlier step would go too and
    // spoil the count.
    list->clearSelection();
    for (const char* ra : {"3104", "3201"})
        Row(w, "lstRA", 3, QLatin1String(ra))->setSelected(true);
    Click(w, "cmdDelete");
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbDutyRosterRA where RA in ('3104','3201')")),
              QStringLiteral("0"));
    // Six rows at the start, plus the added 3104, less 3104 and 3201, leave five.
    EXPECT_EQ(Column(w, "lstRA", 3).size(), 5);
}

TEST_P(Catalogues, TheStaffListUpdateBeforeAnyRowChangesNothing)
{
    HousekeepingWindows::OpenRADatabase();
    frmRADatabase* w = HousekeepingWindows::RADatabase();
    ASSERT_NE(w, nullptr);
    // Whole rows in a fixed order, so a change to any column of any row shows up in the
    // comparison.
    const QStringList before = Rows(QStringLiteral("select * from tbDutyRosterRA order by ID"));
    Choose(w, "cboSupervisor", QStringLiteral("True"));
    Click(w, "cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("select * from tbDutyRosterRA order by ID")), before);
    // The Update that had no row leaves an entry in the log naming the window and the table.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmRADatabase - tbDutyRosterRA : ")));
}

TEST_P(Catalogues, TheStaffListPrintsThePropertiesStaff)
{
    HousekeepingWindows::OpenRADatabase();
    frmRADatabase* w = HousekeepingWindows::RADatabase();
    ASSERT_NE(w, nullptr);
    // The spy has to be connected before the click, as it records only signals emitted after that.
    QSignalSpy asked(w, &frmRADatabase::printRequested);
    Click(w, "cmdPrint");
    ASSERT_EQ(asked.size(), 1);
    const auto request = asked.at(0).at(0).value<Reports::PrintRequest>();
    EXPECT_EQ(request.PrintReportName, QStringLiteral("PrintRA"));
    const QString text = PrintOutText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("Esther Ng"))) << text.toStdString();
}

// What differs between the two kinds of the one window class. The existing item must be among the
// fixture's rows, since the test looks for it in the list and the print-out and then deletes it.
struct CatalogueCase {
    Housekeeping::ItemKind kind;
    const char* window;
    const char* list;
    const char* table;
    const char* printKey;
    const char* existing;
};

class ItemCatalogue : public HousekeepingFixture,
                      public ::testing::WithParamInterface<std::tuple<CatalogueCase, Roads::Road>> {
protected:
    // The road is the second part of the parameter and is set before the base SetUp, so that it is
    // in place when that runs.
    void SetUp() override
    {
        road_ = std::get<1>(GetParam());
        HousekeepingFixture::SetUp();
    }
    const CatalogueCase& Case() const { return std::get<0>(GetParam()); }
    // ASSERT macros return without a value and cannot be used here, so a missing window is
    // recorded as a failure and returned as null for the caller to assert on.
    frmItemCatalogue* Open()
    {
        if (Case().kind == Housekeeping::ItemKind::Linen)
            HousekeepingWindows::OpenLinenItem();
        else
            HousekeepingWindows::OpenMaterialItem();
        frmItemCatalogue* w = Case().kind == Housekeeping::ItemKind::Linen ? HousekeepingWindows::LinenItem()
                                                                               : HousekeepingWindows::MaterialItem();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Ordered by itemId, so last() is the item added most recently.
    QStringList Items()
    {
        return Rows(QStringLiteral("select itemDesc from ") + QLatin1String(Case().table) +
                    QStringLiteral(" order by itemId"));
    }
};

TEST_P(ItemCatalogue, AddsUpdatesDeletesAndPrints)
{
    const CatalogueCase& c = Case();
    frmItemCatalogue* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QLatin1String(c.window));
    ASSERT_NE(w->findChild<QTreeWidget*>(QLatin1String(c.list)), nullptr);
    EXPECT_TRUE(Column(w, c.list, 2).contains(QLatin1String(c.existing)));

    auto* text = Control<QLineEdit>(w, "txtItemDescription");
    text->clear();
    // The blanks around are dropped by Add, and the apostrophe has to reach the table as typed.
    QTest::keyClicks(text, QStringLiteral("  Guest's laundry bag  "));
    Click(w, "cmdAdd");
    EXPECT_EQ(Items().last(), QStringLiteral("Guest's laundry bag"));
    EXPECT_TRUE(Column(w, c.list, 2).contains(QStringLiteral("Guest's laundry bag")));

    ClickRow(w, c.list, 2, QStringLiteral("Guest's laundry bag"));
    EXPECT_EQ(text->text(), QStringLiteral("Guest's laundry bag"));
    text->setText(QStringLiteral(" Laundry bag "));
    Click(w, "cmdUpdate");
    // Unlike Add, Update stores the blanks around the text.
    EXPECT_EQ(Items().last(), QStringLiteral(" Laundry bag "));

    QSignalSpy asked(w, &frmItemCatalogue::printRequested);
    Click(w, "cmdPrint");
    ASSERT_EQ(asked.size(), 1);
    const auto request = asked.at(0).at(0).value<Reports::PrintRequest>();
    EXPECT_EQ(request.PrintReportName, QLatin1String(c.printKey));
    const QString printed = PrintOutText(request);
    EXPECT_TRUE(printed.contains(QLatin1String(c.existing))) << printed.toStdString();

    // Delete two selected rows; the other table is untouched.
    const QString other = QLatin1String(c.table) == QLatin1String("tbLinenItem") ? QStringLiteral("tbMaterialItem")
                                                                               : QStringLiteral("tbLinenItem");
    const QString otherBefore = DbValue(QStringLiteral("select count(*) from ") + other);
    auto* list = Control<QTreeWidget>(w, c.list);
    list->clearSelection();
    // The row is looked up without the blanks the table holds; the check after the delete needs
    // them, because Items() reads the table.
    Row(w, c.list, 2, QStringLiteral("Laundry bag"))->setSelected(true);
    Row(w, c.list, 2, QLatin1String(c.existing))->setSelected(true);
    Click(w, "cmdDelete");
    EXPECT_FALSE(Items().contains(QLatin1String(c.existing)));
    EXPECT_FALSE(Items().contains(QStringLiteral(" Laundry bag ")));
    // Four items at the start, plus one added, less two deleted, leave three.
    EXPECT_EQ(Items().size(), 3);
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from ") + other), otherBefore);
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, ItemCatalogue,
    ::testing::Combine(
        ::testing::Values(CatalogueCase{Housekeeping::ItemKind::Linen, "frmLinenItem", "lstLinen", "tbLinenItem",
                                        "PrintLinenItem", "Bath Towel"},
                          CatalogueCase{Housekeeping::ItemKind::Material, "frmMaterialItem", "lstMaterial",
                                        "tbMaterialItem", "PrintMaterialItem", "Shampoo"}),
        Roads::Both()),
    [](const ::testing::TestParamInfo<std::tuple<CatalogueCase, Roads::Road>>& info) {
        // GoogleTest needs unique names of letters, digits and underscores, here such as
        // Linen_SQLite or Material_Odbc.
        return std::string(std::get<0>(info.param).kind == Housekeeping::ItemKind::Linen ? "Linen" : "Material") +
               (std::get<1>(info.param) == Roads::Road::SQLite ? "_SQLite" : "_Odbc");
    });

TEST_P(Catalogues, ScreenshotOfTheStaffList)
{
    HousekeepingWindows::OpenRADatabase();
    Screenshot(HousekeepingWindows::RADatabase(), QStringLiteral("ra-database.png"));
}

TEST_P(Catalogues, ScreenshotOfTheLinenItems)
{
    HousekeepingWindows::OpenLinenItem();
    Screenshot(HousekeepingWindows::LinenItem(), QStringLiteral("linen-items.png"));
}

// Covers each Catalogues test in the file, wherever it stands, once per road.
INSTANTIATE_TEST_SUITE_P(Roads, Catalogues, Roads::Both(), Roads::Name);

} // namespace e2e_catalogues
