// How rows read again inside a change are told apart from the rows a window saw, and how the
// box names the difference.
#include "foundation/editorstatements.h"

#include <gtest/gtest.h>

using namespace Module_Common;

namespace {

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

} // namespace
