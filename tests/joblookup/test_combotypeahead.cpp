// The type-ahead of the runner boxes: each key forms a prefix of the text before the caret and
// the first entry that begins with it (letter case ignored) is chosen.
#include "joblookup/combotypeahead.h"

#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

struct Box {
    QComboBox combo;
    ComboTypeAhead* typeAhead;
    int enters = 0;
    Box()
    {
        combo.addItems({QStringLiteral("Aisha Rahman || 60-3101;3101"), QStringLiteral("Ben Tan || 60-3102;3102"),
                        QStringLiteral("Benedict Ho || 60-3109;3109")});
        typeAhead = new ComboTypeAhead(&combo);
        typeAhead->onEnter = [this] {
            ++enters;
            return true;
        };
        combo.setCurrentIndex(-1);
        combo.setEditText(QString());
    }
    QLineEdit* Edit() { return combo.lineEdit(); }
};

} // namespace

TEST(ComboTypeAhead, TypedPrefixChoosesTheFirstEntryAndSelectsTheRest)
{
    const struct {
        const char* keys;
        int index;
        const char* text;
        int caret;
    } cases[] = {
        {"b", 1, "Ben Tan || 60-3102;3102", 1},
        {"BENE", 2, "Benedict Ho || 60-3109;3109", 4},
        {"bx", 1, "Ben Tan || 60-3102;3102", 1}, // "bx" matches nothing: the x is lost
        {"z", -1, "", 0},
    };
    for (const auto& c : cases) {
        Box box;
        QTest::keyClicks(box.Edit(), QLatin1String(c.keys));
        EXPECT_EQ(box.combo.currentIndex(), c.index) << c.keys;
        EXPECT_EQ(box.Edit()->text(), QLatin1String(c.text)) << c.keys;
        if (c.index >= 0) {
            EXPECT_EQ(box.Edit()->selectionStart(), c.caret) << c.keys;
            EXPECT_EQ(box.Edit()->selectedText(), QString::fromLatin1(c.text).mid(c.caret)) << c.keys;
        }
    }
}

TEST(ComboTypeAhead, BackspaceShortensThePrefixDeleteIsSwallowedEnterGoesToTheWindow)
{
    Box box;
    QTest::keyClicks(box.Edit(), QStringLiteral("bene"));
    ASSERT_EQ(box.combo.currentIndex(), 2);
    QTest::keyClick(box.Edit(), Qt::Key_Backspace); // prefix "ben": the first entry beginning so
    EXPECT_EQ(box.combo.currentIndex(), 1);
    EXPECT_EQ(box.Edit()->selectionStart(), 3);
    QTest::keyClick(box.Edit(), Qt::Key_Delete);
    EXPECT_EQ(box.Edit()->text(), QStringLiteral("Ben Tan || 60-3102;3102"));
    QTest::keyClick(box.Edit(), Qt::Key_Return);
    EXPECT_EQ(box.enters, 1);
    EXPECT_EQ(box.combo.count(), 3) << "Enter adds no entry";
    EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("AISHA")), 0);
    EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("x")), -1);
}
