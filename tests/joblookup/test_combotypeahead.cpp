// The type-ahead of the runner boxes: each key forms a prefix of the text before the caret and
// the first entry that begins with it (letter case ignored) is chosen; a key no entry continues
// stays as typed, red, with the bell, and an emptied box chooses nobody. The keys take a
// person's road: the box has the focus and every key goes to the focused widget.
#include "foundation/widgets/typeahead.h"

#include "keyboard.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

struct Box {
    QComboBox combo;
    ComboTypeAhead* typeAhead;
    int enters = 0;
    QStringList nobody; // the texts Enter found choosing nobody
    bool swallowEnter = true;
    Box()
    {
        combo.setObjectName(QStringLiteral("cboRunner"));
        combo.addItems({QStringLiteral("Aisha Rahman || 60-3101;3101"), QStringLiteral("Ben Tan || 60-3102;3102"),
                        QStringLiteral("Benedict Ho || 60-3109;3109")});
        typeAhead = new ComboTypeAhead(&combo);
        typeAhead->onEnter = [this] {
            ++enters;
            return swallowEnter;
        };
        typeAhead->onNobodyChosen = [this](const QString& typed) { nobody << typed; };
        combo.setCurrentIndex(-1);
        combo.setEditText(QString());
        Keyboard::Focus(&combo);
    }
    QLineEdit* Edit() { return combo.lineEdit(); }
};

} // namespace

TEST(ComboTypeAhead, KeysAtTheFocusedBoxChooseTheFirstEntryOfTheirPrefix)
{
    const struct {
        const char* name;
        std::vector<Keyboard::Stroke> keys;
        int index;        // the chosen entry
        const char* text; // the box's text
        int caret;        // where the selected, untyped rest begins
    } cases[] = {
        {"one letter", {{"b"}}, 1, "Ben Tan || 60-3102;3102", 1},
        {"capitals", {{"BENE"}}, 2, "Benedict Ho || 60-3109;3109", 4},
        {"a letter no entry continues stays as typed, choosing nobody", {{"bx"}}, -1, "bx", 2},
        {"no entry begins so: the letter stays, nobody chosen", {{"z"}}, -1, "z", 1},
        {"the typed letters keep their case", {{"beX"}}, -1, "beX", 3},
        {"Backspace back to an entry completes again", {{"bx"}, {nullptr, Qt::Key_Backspace}}, 1,
         "Ben Tan || 60-3102;3102", 1},
        {"Backspace to an empty box chooses nobody, not the first entry",
         {{"b"}, {nullptr, Qt::Key_Backspace}}, -1, "", 0},
        {"Backspace shortens the prefix once",
         {{"bene"}, {nullptr, Qt::Key_Backspace}},
         1,
         "Ben Tan || 60-3102;3102",
         3},
        {"Backspace with nothing before the caret", {{nullptr, Qt::Key_Backspace}}, -1, "", 0},
        {"Delete is swallowed", {{"ben"}, {nullptr, Qt::Key_Delete}}, 1, "Ben Tan || 60-3102;3102", 3},
        {"Down is the box's own: the next entry",
         {{"b"}, {nullptr, Qt::Key_Down}},
         2,
         "Benedict Ho || 60-3109;3109",
         -1},
        {"select all, then type over it",
         {{"bene"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {"a"}},
         0,
         "Aisha Rahman || 60-3101;3101",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        Keyboard::Press(c.keys);
        EXPECT_EQ(box.combo.currentIndex(), c.index);
        EXPECT_EQ(box.Edit()->text(), QLatin1String(c.text));
        if (c.caret >= 0 && c.index >= 0) {
            EXPECT_EQ(box.Edit()->selectionStart(), c.caret);
            EXPECT_EQ(box.Edit()->selectedText(), QString::fromLatin1(c.text).mid(c.caret));
        }
        if (c.index < 0) {
            EXPECT_EQ(box.Edit()->cursorPosition(), c.caret);
            EXPECT_FALSE(box.Edit()->hasSelectedText());
        }
        // A text no entry is shows red.
        const bool unmatched = c.index < 0 && *c.text;
        EXPECT_EQ(box.combo.palette().color(QPalette::Text) == QColor(Qt::red), unmatched);
        EXPECT_EQ(box.enters, 0);
        EXPECT_EQ(box.combo.count(), 3);
    }
}

TEST(ComboTypeAhead, EnterIsTheWindowsAndGoesOnToTheBoxOnlyWhenNotTaken)
{
    for (const bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "taken" : "passed on");
        Box box;
        box.swallowEnter = swallow;
        Keyboard::Type(QStringLiteral("ben"));
        int returns = 0;
        QObject::connect(box.Edit(), &QLineEdit::returnPressed, [&returns] { ++returns; });
        Keyboard::Enter();
        EXPECT_EQ(box.enters, 1) << "once per key";
        EXPECT_EQ(returns, swallow ? 0 : 1);
        EXPECT_EQ(box.combo.currentIndex(), 1);
        EXPECT_EQ(box.combo.count(), 3) << "Enter adds no entry";
    }
}

TEST(ComboTypeAhead, AKeyNoEntryContinuesRingsTheBellOnce)
{
    Box box;
    const int bells = ListTypeAhead::BellsRung();
    Keyboard::Type(QStringLiteral("bxy"));
    EXPECT_EQ(ListTypeAhead::BellsRung(), bells + 2); // "x" and "y"
    Keyboard::Key(Qt::Key_Backspace);
    Keyboard::Key(Qt::Key_Backspace);
    Keyboard::Key(Qt::Key_Backspace);
    EXPECT_EQ(ListTypeAhead::BellsRung(), bells + 2) << "Backspace rings no bell";
}

TEST(ComboTypeAhead, EnterOnABoxThatChoosesNobodySaysSoAndChoosesNothing)
{
    const struct {
        const char* name;
        std::vector<Keyboard::Stroke> keys;
        const char* told; // the text Enter tells of
    } cases[] = {
        {"a runner no name begins with", {{"bx"}}, "bx"},
        {"a box emptied by Backspace", {{"b"}, {nullptr, Qt::Key_Backspace}}, ""},
        {"a box never typed in", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        Keyboard::Press(c.keys);
        int returns = 0;
        QObject::connect(box.Edit(), &QLineEdit::returnPressed, [&returns] { ++returns; });
        Keyboard::Enter();
        EXPECT_EQ(box.nobody, QStringList{QString::fromLatin1(c.told)});
        EXPECT_EQ(box.enters, 0) << "the window's Enter of a chosen runner is not run";
        EXPECT_EQ(returns, 0) << "the key is swallowed";
        EXPECT_EQ(box.combo.currentIndex(), -1);
        EXPECT_EQ(box.Edit()->text(), QLatin1String(c.told));
        EXPECT_EQ(box.combo.count(), 3);
    }
}

TEST(ComboTypeAhead, FindPrefixIgnoresLetterCase)
{
    Box box;
    EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("AISHA")), 0);
    EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("ben")), 1);
    EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("x")), -1);
}
