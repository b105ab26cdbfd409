// How rows read again inside a change are told apart from the rows a window saw, and how the
// box names the difference.
#include "foundation/editorstatements.h"

#include <gtest/gtest.h>

using namespace Module_Common;

namespace test_rowsseen {

QString Room(const QStringList& fields) { return QStringLiteral("room ") + fields.value(0); }

TEST(RowsSeen, TheDifferenceIsNamedRowByRow)
{
    const QString todo = QStringLiteral("Press Save again.");
    const struct {
        const char* name;
        QStringList seen;
        QStringList now;
        bool changed;
        const char* told; // the part in brackets
    } cases[] = {
        {"Same", {"1104\t20", "1105\t30"}, {"1104\t20", "1105\t30"}, false, ""},
        {"Added", {"1104\t20"}, {"1101\t10", "1104\t20"}, true, "added there: room 1101"},
        {"Removed", {"1104\t20", "1105\t30"}, {"1104\t20"}, true, "removed there: room 1105"},
        {"AddedAndRemoved",
         {"1104\t20"},
         {"1101\t10"},
         true,
         "added there: room 1101; removed there: room 1104"},
        {"ChangedByKey", {"1104\t20"}, {"1104\t30"}, true, "changed there: room 1104"},
        {"Reordered", {"1104\t20", "1105\t30"}, {"1105\t30", "1104\t20"}, true, "its order changed"},
        {"TwiceSeenOnceNow", {"1104\t20", "1104\t20"}, {"1104\t20"}, true, "removed there: room 1104"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowsChange change = CompareRows(c.seen, c.now);
        const bool differs = !change.gone.isEmpty() || !change.added.isEmpty() || change.reordered;
        EXPECT_EQ(differs, c.changed);
        if (!differs)
            continue;
        change.guard = 0;
        EXPECT_EQ(ChangedElsewhereText(QStringLiteral("The list"), change, Room, todo),
                  QStringLiteral("The list was changed at another station since you opened it (") +
                      QLatin1String(c.told) + QStringLiteral(").\r\nNothing was saved. ") + todo);
    }
}

TEST(RowsSeen, AChangedRowIsShownAsItWasAndAsItIs)
{
    RowsChange change =
        CompareRows({QStringLiteral("3102\tBen Tan")}, {QStringLiteral("3102\tBen Tan (nights)")});
    change.guard = 0;
    EXPECT_EQ(
        ChangedElsewhereText(
            QStringLiteral("The entry"), change,
            [](const QStringList& f) { return f.join(QStringLiteral(" / ")); }, QString()),
        QStringLiteral("The entry was changed at another station since you opened it (changed there: 3102 / "
                       "Ben Tan to 3102 / Ben Tan (nights)).\r\nNothing was saved. "));
}

// With the captions of the list's columns, a changed row is told by the fields that changed, each
// under its caption, never by the internal numbers the list hides; a row added or removed by the
// fields the list shows; a row of a guard of several rows by its key under the key's caption.
TEST(RowsSeen, AChangeIsToldByTheCaptionsOfTheFieldsThatChanged)
{
    const QStringList item{QString(), QStringLiteral("Description")}; // the id is hidden
    const QStringList speedDial{QString(), QStringLiteral("Code"), QStringLiteral("Message"),
                                QStringLiteral("Property"), QStringLiteral("Page")};
    const QStringList levels{QStringLiteral("Level"), QStringLiteral("Minutes")};
    const struct {
        const char* name;
        QStringList captions;
        bool rowNamed;
        QStringList seen, now;
        const char* told; // the part in brackets
    } cases[] = {
        {"one field", item, false, {"2\tHand Towel"}, {"2\tHand Towel (white)"},
         "changed there: Description \"Hand Towel\" to \"Hand Towel (white)\""},
        {"the message once, the fields unchanged left out", speedDial, false,
         {"4\t102\tFire on floor 3\tHarbour Tower\t_GW"}, {"4\t102\tFire on floor 4\tHarbour Tower\t_GW"},
         "changed there: Message \"Fire on floor 3\" to \"Fire on floor 4\""},
        {"two fields", speedDial, false, {"4\t102\tFire\tHarbour Tower\t_GW"},
         {"4\t102\tSmoke\tHarbour Tower\t_HT"},
         "changed there: Message \"Fire\" to \"Smoke\", Page \"_GW\" to \"_HT\""},
        {"a hidden field only", item, false, {"2\tHand Towel\tx"}, {"2\tHand Towel\ty"},
         "changed there: what the list does not show"},
        {"a row of several, by its key", levels, true, {"1\t10", "2\t20"}, {"1\t15", "2\t20"},
         "changed there: Level 1: Minutes \"10\" to \"15\""},
        {"added and removed rows by their shown fields", item, false, {"2\tHand Towel"}, {"3\tBath Mat"},
         "added there: Bath Mat; removed there: Hand Towel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowsChange change = CompareRows(c.seen, c.now);
        change.guard = 0;
        EXPECT_EQ(ChangedElsewhereText(QStringLiteral("The row"), change, c.captions, c.rowNamed, QString()),
                  QStringLiteral("The row was changed at another station since you opened it (") +
                      QString::fromUtf8(c.told) + QStringLiteral(").\r\nNothing was saved. "));
    }
    EXPECT_EQ(ShownFields({"4", "102", "Fire", "", "_GW"}, speedDial), QStringLiteral("102 / Fire / _GW"));
}

} // namespace test_rowsseen
