// The roster staff list and the linen and material catalogues when another station changed or
// deleted the row being changed, on both database roads: Update and Delete tell the person in one
// box, store nothing and show the stored list. A change the other station is still writing is
// waited for, then told the same way.
#include "chinesecaptions.h"
#include "housekeepingfixture.h"
#include "rowchangetold.h"

#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/housekeepingwindows.h"

#include <future>
#include <ostream>
#include <tuple>

namespace e2e_editorstations {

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

// An item given the description another item holds (typed in other letter case, with blanks
// around), or one another station stores as Update is pressed (the Update looks for it inside its own
// write, after the table's lock): refused as an Add is, in one box naming that item. Nothing is
// written, the description is stored once and the box keeps what was typed.
TEST_P(CatalogueStations, AnUpdateThatWouldGiveAnItemAnotherItemsDescriptionIsRefusedAsAnAddIs)
{
    const GoneCase& c = std::get<1>(GetParam());
    const QString name = QLatin1String(c.name);
    const QString table = name == QLatin1String("LinenItems")      ? QStringLiteral("tbLinenItem")
                          : name == QLatin1String("MaterialItems") ? QStringLiteral("tbMaterialItem")
                                                                   : QString();
    if (table.isEmpty())
        GTEST_SKIP() << "the staff list's Update changes no key";
    c.open();
    QWidget* w = c.window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QString all = QStringLiteral("select * from ") + table + QStringLiteral(" order by 1");
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "stored at once");
        QString other = QStringLiteral("Added Item");
        if (listed)
            for (const QString& item : Column(w, c.list, c.column))
                if (item != QLatin1String(c.row))
                    other = item;
        const QString typed = QStringLiteral(" ") + other.toUpper() + QStringLiteral(" ");
        const QString count = QStringLiteral("select count(*) from ") + table +
                              QStringLiteral(" where upper(itemDesc) = '") + other.toUpper() + QLatin1Char('\'');
        ClickRow(w, c.list, c.column, QLatin1String(c.row));
        ASSERT_NO_FATAL_FAILURE(Paste(Control<QWidget>(w, "txtItemDescription"), typed));
        const QStringList before = Rows(all);
        // Named as the other item stores it, not as typed.
        const QString what = QStringLiteral("The item \"") + other + QLatin1Char('"');
        MsgBoxSeam::Clear();
        if (listed) {
            Click(w, "cmdUpdate");
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{RowChangeTold::KeyStoredText(what, true)});
            EXPECT_EQ(Rows(all), before);
        } else {
            RowChangeTold::ExpectAddOfAKeyStoredAtOnceTold(
                road_, dbFile_,
                QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (itemDesc) VALUES ('") + other +
                    QStringLiteral("')"),
                [&] { Click(w, "cmdUpdate"); }, [&] { return Rows(count).value(0); }, what);
            EXPECT_EQ(Rows(all).mid(0, before.size()), before) << "the chosen item as it was";
        }
        EXPECT_EQ(Rows(count), QStringList{QStringLiteral("1")});
        EXPECT_EQ(Control<QLineEdit>(w, "txtItemDescription")->text(), typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, CatalogueStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kGone)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

// ---- a row changed or deleted elsewhere, at Update and at Delete ---------------------------------

struct RowCase {
    const char* name;
    void (*open)();
    QWidget* (*window)();
    const char* list;
    int column;
    const char* row;
    const char* changed; // the other station's change of the row
    int changedColumn;   // where the list shows it
    const char* changedText;
    const char* deleted; // the other station's delete of the row
    const char* table;
    const char* what;         // how the box names the row
    const char* changedThere; // how it names the other station's change: by the column's caption
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

const RowCase kRows[] = {
    {"StaffList", &HousekeepingWindows::OpenRADatabase,
     [] { return static_cast<QWidget*>(HousekeepingWindows::RADatabase()); }, "lstRA", 3, "3101",
     "UPDATE tbDutyRosterRA SET Property = 'Garden Wing' WHERE RA = '3101'", 2, "Garden Wing",
     "DELETE FROM tbDutyRosterRA WHERE RA = '3101'", "tbDutyRosterRA", "The staff entry 3101",
     "Property \"Harbour Tower\" to \"Garden Wing\""},
    {"LinenItems", &HousekeepingWindows::OpenLinenItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::LinenItem()); }, "lstLinen", 2, "Hand Towel",
     "UPDATE tbLinenItem SET itemDesc = 'Hand Towel (white)' WHERE itemDesc = 'Hand Towel'", 2,
     "Hand Towel (white)", "DELETE FROM tbLinenItem WHERE itemDesc = 'Hand Towel'", "tbLinenItem",
     "The item \"Hand Towel\"", "Description \"Hand Towel\" to \"Hand Towel (white)\""},
    {"MaterialItems", &HousekeepingWindows::OpenMaterialItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::MaterialItem()); }, "lstMaterial", 2, "Soap",
     "UPDATE tbMaterialItem SET itemDesc = 'Soap (lavender)' WHERE itemDesc = 'Soap'", 2, "Soap (lavender)",
     "DELETE FROM tbMaterialItem WHERE itemDesc = 'Soap'", "tbMaterialItem", "The item \"Soap\"",
     "Description \"Soap\" to \"Soap (lavender)\""},
};

class RowStations : public HousekeepingFixture,
                    public ::testing::WithParamInterface<std::tuple<Roads::Road, RowCase, bool, bool>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
    }
    // The window open on the row clicked, with a change typed where the window takes one.
    QWidget* OpenOnRow(const RowCase& c)
    {
        c.open();
        QWidget* w = c.window();
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        ClickRow(w, c.list, c.column, QLatin1String(c.row));
        if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("txtItemDescription")))
            text->setText(QStringLiteral("Changed here"));
        return w;
    }
    QString All(const RowCase& c) const
    {
        return QStringLiteral("select * from ") + QLatin1String(c.table) + QStringLiteral(" order by 1");
    }
};

// Update or Delete (the third parameter: Delete) of a row the other station changed or deleted
// (the fourth: deleted) since the list was loaded.
TEST_P(RowStations, AChangeOfARowChangedOrDeletedElsewhereIsToldAndTheListReloads)
{
    const auto& [road, c, remove, gone] = GetParam();
    QWidget* w = OpenOnRow(c);
    ASSERT_NE(w, nullptr);
    Direct(QLatin1String(gone ? c.deleted : c.changed));
    const QStringList stored = Rows(All(c));
    MsgBoxSeam::Clear();

    Click(w, remove ? "cmdDelete" : "cmdUpdate");
    // A refused Update refills the boxes with the row as stored now, and the box says so.
    ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(MsgBoxSeam::ShownTexts(), QLatin1String(c.what), gone,
                                                      QString::fromUtf8(c.changedThere),
                                                      remove ? RowChangeTold::kReload : RowChangeTold::kRefilled));
    EXPECT_EQ(Rows(All(c)), stored);
    if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("txtItemDescription")); text && !remove && !gone)
        EXPECT_EQ(text->text(), QLatin1String(c.changedText));
    if (gone)
        EXPECT_FALSE(Column(w, c.list, c.column).contains(QLatin1String(c.row)));
    else
        EXPECT_TRUE(Column(w, c.list, c.changedColumn).contains(QLatin1String(c.changedText)));
}

// In Chinese the refused Update says in Chinese that the boxes now show the stored row.
TEST_P(RowStations, ARefusedUpdateSaysInChineseThatTheBoxesShowTheStoredRow)
{
    const auto& [road, c, remove, gone] = GetParam();
    if (remove || gone)
        GTEST_SKIP() << "one case per editor: the Update of a row changed elsewhere";
    TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    QWidget* w = OpenOnRow(c);
    ASSERT_NE(w, nullptr);
    Direct(QLatin1String(c.changed));
    MsgBoxSeam::Clear();

    Click(w, "cmdUpdate");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QString shown = MsgBoxSeam::ShownTexts().constFirst();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("输入框现在显示已存储的记录：您输入的值已被当前存储的内容替换。请在此基础上重新修改。")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("your typed values were replaced"))) << shown.toStdString();
    if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("txtItemDescription")))
        EXPECT_EQ(text->text(), QLatin1String(c.changedText));
}

// The other station's change is still being written when Update is pressed: the Update waits for
// it, then tells it as above (on the embedded road it was refused with the database's "database
// is locked").
TEST_P(RowStations, AnUpdateWhileAnotherStationWritesTheRowWaitsAndIsTold)
{
    const auto& [road, c, remove, gone] = GetParam();
    if (remove || gone)
        GTEST_SKIP() << "one case per editor";
    QWidget* w = OpenOnRow(c);
    ASSERT_NE(w, nullptr);
    MsgBoxSeam::Clear();
    std::future<QString> other = Roads::WriteElsewhereHolding(road_, dbFile_, QLatin1String(c.changed), 800);

    Click(w, "cmdUpdate");
    EXPECT_EQ(other.get(), QString());
    ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(MsgBoxSeam::ShownTexts(), QLatin1String(c.what), false,
                                                      QString::fromUtf8(c.changedThere), RowChangeTold::kRefilled));
    EXPECT_TRUE(Column(w, c.list, c.changedColumn).contains(QLatin1String(c.changedText)));
    EXPECT_FALSE(Rows(All(c)).join(u'\n').contains(QStringLiteral("Changed here")));
}

INSTANTIATE_TEST_SUITE_P(Roads, RowStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRows), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const auto& info) { return RowChangeTold::Name(info.param); });

// ---- an Add of a row that has a key, at two stations at once -------------------------------------

struct AddCase {
    const char* name;
    void (*open)();
    QWidget* (*window)();
    QList<QPair<const char*, const char*>> boxes; // the boxes (or editable combos) and their text
    const char* elsewhere;                        // the other station's insert of the same key
    const char* count;                            // the rows with the key
    const char* what;                             // how the box names the row
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

const AddCase kAdds[] = {
    {"StaffList",
     &HousekeepingWindows::OpenRADatabase,
     [] { return static_cast<QWidget*>(HousekeepingWindows::RADatabase()); },
     {{"cboProperty", "Garden Wing"}, {"cboRA", "3104"}},
     "INSERT INTO tbDutyRosterRA (Property, RA, bSupervisor) VALUES ('Garden Wing', '3104', 0)",
     "select count(*) from tbDutyRosterRA where RA = '3104'",
     "The staff entry 3104 of property Garden Wing"},
    {"LinenItems",
     &HousekeepingWindows::OpenLinenItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::LinenItem()); },
     {{"txtItemDescription", "Face Towel"}},
     "INSERT INTO tbLinenItem (itemDesc) VALUES ('Face Towel')",
     "select count(*) from tbLinenItem where itemDesc = 'Face Towel'",
     "The item \"Face Towel\""},
    {"MaterialItems",
     &HousekeepingWindows::OpenMaterialItem,
     [] { return static_cast<QWidget*>(HousekeepingWindows::MaterialItem()); },
     {{"txtItemDescription", "Lotion"}},
     "INSERT INTO tbMaterialItem (itemDesc) VALUES ('Lotion')",
     "select count(*) from tbMaterialItem where itemDesc = 'Lotion'",
     "The item \"Lotion\""},
};

class AddStations : public HousekeepingFixture,
                    public ::testing::WithParamInterface<std::tuple<Roads::Road, AddCase>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
    }
};

// The other station's insert of the same key is being written when Add is pressed: the Add looks
// for the key inside its own write, after the table's lock, so it waits, finds the row and says it
// was added there; the row is stored once.
TEST_P(AddStations, TwoStationsAddingTheSameKeyAtOnceStoreItOnceAndTheSecondIsTold)
{
    const auto& [road, c] = GetParam();
    c.open();
    QWidget* w = c.window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const auto& [box, text] : c.boxes)
        ASSERT_NO_FATAL_FAILURE(Paste(Control<QWidget>(w, box), QString::fromUtf8(text)));
    RowChangeTold::ExpectAddOfAKeyStoredAtOnceTold(
        road_, dbFile_, QLatin1String(c.elsewhere), [&] { Click(w, "cmdAdd"); },
        [&] { return Rows(QLatin1String(c.count)).value(0); }, QLatin1String(c.what));
}

INSTANTIATE_TEST_SUITE_P(Roads, AddStations, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kAdds)),
                         Roads::NameWithCase<AddCase>);

} // namespace e2e_editorstations
