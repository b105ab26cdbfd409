// The type-ahead of the runner boxes: each key forms a prefix of the text before the caret and
// the first entry that begins with it (letter case ignored) is chosen; a key no entry continues
// stays as typed, red, with the bell, and an emptied box chooses nobody. The keys take a
// person's road: the box has the focus and every key goes to the focused widget.
#include "foundation/widgets/typeahead.h"

#include "keyboard.h"
#include "testsupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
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

namespace {

// What comes into the focused box by another road than its keys.
struct Road {
    const char* clip = nullptr;    // put on the clipboard first
    Qt::Key key = Qt::Key_unknown; // then this key with Ctrl (select all, paste, cut)
    const char* committed = nullptr; // or an input method commits this text (UTF-8)
};

void Take(const std::vector<Road>& roads)
{
    for (const Road& r : roads) {
        if (r.clip)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(r.clip));
        if (r.committed) {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8(r.committed));
            if (QWidget* w = Keyboard::Focused())
                QCoreApplication::sendEvent(w, &commit);
        } else if (r.key == Qt::Key_Insert) {
            Keyboard::Key(Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            Keyboard::Key(r.key, Qt::ControlModifier);
        }
    }
}

} // namespace

// A paste, a cut, a drop or an input method's text goes through the type-ahead as typed keys do:
// a name pasted over a chosen runner is that runner, in any letter case; a Chinese name an input
// method commits completes; a box cut empty chooses nobody, and Enter says so.
TEST(ComboTypeAhead, PastesCutsAndInputMethodTextGoThroughTheTypeAhead)
{
    const struct {
        const char* name;
        const char* typed; // keys first
        std::vector<Road> roads;
        int index;
        const char* text;   // the box's text (UTF-8)
        bool nobody;        // Enter then says nobody was chosen
    } cases[] = {
        {"a runner pasted over the chosen one is kept", "a",
         {{nullptr, Qt::Key_A}, {"Ben Tan || 60-3102;3102", Qt::Key_V}}, 1, "Ben Tan || 60-3102;3102", false},
        {"a runner pasted in small letters is that runner", "a",
         {{nullptr, Qt::Key_A}, {"ben tan || 60-3102;3102", Qt::Key_V}}, 1, "Ben Tan || 60-3102;3102", false},
        {"the start of a name pasted completes it", "", {{"bene", Qt::Key_Insert}}, 2,
         "Benedict Ho || 60-3109;3109", false},
        {"a pasted text no name begins with stays, nobody chosen", "a",
         {{nullptr, Qt::Key_A}, {"Zed", Qt::Key_V}}, -1, "Zed", true},
        {"a box cut empty chooses nobody", "b", {{nullptr, Qt::Key_A}, {nullptr, Qt::Key_X}}, -1, "", true},
        {"an input method's text completes", "", {{nullptr, Qt::Key_unknown, "\xe6\x9e\x97"}}, 3,
         "\xe6\x9e\x97\xe7\xba\xa2 || 60-3120;3120", false},
        {"an input method's text after typed keys", "b", {{nullptr, Qt::Key_unknown, "enedict"}}, 2,
         "Benedict Ho || 60-3109;3109", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        box.combo.addItem(QString::fromUtf8("\xe6\x9e\x97\xe7\xba\xa2 || 60-3120;3120"));
        Keyboard::Type(QString::fromLatin1(c.typed));
        Take(c.roads);
        EXPECT_EQ(box.combo.currentIndex(), c.index);
        EXPECT_EQ(box.Edit()->text(), QString::fromUtf8(c.text));
        Keyboard::Enter();
        EXPECT_EQ(box.enters, c.nobody ? 0 : 1);
        EXPECT_EQ(box.nobody, c.nobody ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
    }
    QGuiApplication::clipboard()->clear();
}

// What the box chooses is read from what it shows, trimmed and letter case ignored: Enter on a
// text equal to an entry is Enter on that entry, whatever position the box kept; on any other
// text, nobody.
TEST(ComboTypeAhead, TheChoiceIsTheEntryTheBoxShows)
{
    const struct {
        const char* shown;
        bool entry;
    } cases[] = {
        {"Ben Tan || 60-3102;3102", true},
        {"BEN TAN || 60-3102;3102", true},
        {" Ben Tan || 60-3102;3102", true},
        {"ben tan || 60-3102;3102  ", true},
        {"Ben Tan", false},
        {"", false},
        {"  ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Box box;
        box.combo.setCurrentIndex(0); // a position kept beside the text means nothing
        box.combo.setEditText(QString::fromLatin1(c.shown));
        Keyboard::Enter();
        EXPECT_EQ(box.enters, c.entry ? 1 : 0);
        EXPECT_EQ(box.nobody, c.entry ? QStringList{} : QStringList{QString::fromLatin1(c.shown)});
    }
}

// An entry typed with a blank before or after it is that entry: Enter chooses it and tells of
// nobody.
TEST(ComboTypeAhead, AnEntryTypedWithBlanksAroundItIsThatEntry)
{
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"a blank after it", "Ben Tan || 60-3102;3102 "},
        {"a blank before it, in small letters", " ben tan || 60-3102;3102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        Keyboard::Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(box.Edit()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(ListTypeAhead::ShownEntry(&box.combo), 1);
        EXPECT_FALSE(ListTypeAhead::MatchesNoEntry(&box.combo));
        Keyboard::Enter();
        EXPECT_EQ(box.enters, 1);
        EXPECT_TRUE(box.nobody.isEmpty()) << box.nobody.join('\n').toStdString();
    }
}

namespace test_combotypeahead {

// A box fitted with the type-ahead over entries of its own, holding the keyboard.
struct ListBox {
    QComboBox combo;
    explicit ListBox(const QStringList& entries, bool runners = false)
    {
        combo.setObjectName(QStringLiteral("cboRunner"));
        combo.addItems(entries);
        new ComboTypeAhead(&combo);
        if (runners)
            ListTypeAhead::FindByEveryPart(&combo);
        combo.setCurrentIndex(-1);
        combo.setEditText(QString());
        Keyboard::Focus(&combo);
    }
};

// Put in by the clipboard, at the focused box.
void Paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
}

} // namespace test_combotypeahead

// Backspace takes off one whole character before the caret: an emoji (two UTF-16 units) or a
// letter with its accent goes whole, and the box never holds half a character.
TEST(ComboTypeAhead, BackspaceTakesOffAWholeCharacter)
{
    using namespace test_combotypeahead;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with a skin tone
    const struct {
        const char* name;
        QString pasted;
        QString after; // after End and Backspace
        int index;     // the entry then chosen
    } cases[] = {
        {"an emoji after a letter", QStringLiteral("Q") + smile, QStringLiteral("Q"), -1},
        {"an emoji with its skin tone", QStringLiteral("Q") + thumbs, QStringLiteral("Q"), -1},
        {"a letter with its accent", QStringLiteral("Qe\u0301"), QStringLiteral("Q"), -1},
        {"back to an entry", QStringLiteral("Ben") + smile, QStringLiteral("Ben Tan"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox box({QStringLiteral("Aisha Rahman"), QStringLiteral("Ben Tan")});
        Paste(c.pasted);
        EXPECT_EQ(box.combo.currentText(), c.pasted);
        Keyboard::Key(Qt::Key_End);
        Keyboard::Key(Qt::Key_Backspace);
        EXPECT_EQ(box.combo.currentText(), c.after);
        EXPECT_TRUE(box.combo.currentText().isValidUtf16());
        EXPECT_EQ(box.combo.currentIndex(), c.index);
        EXPECT_EQ(ListTypeAhead::ShownEntry(&box.combo), c.index);
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(ListTypeAhead::Prefix(QStringLiteral("Q") + smile, 3, QChar(8)), QStringLiteral("Q"));
}

// An entry the text names exactly is chosen, even with a longer one that begins with it before
// it in the list; typed on, the text goes on to the longer one.
TEST(ComboTypeAhead, AnEntryNamedExactlyIsChosen)
{
    using namespace test_combotypeahead;
    using K = Keyboard::Stroke;
    const struct {
        const char* name;
        bool runners;
        QStringList entries;
        std::vector<K> keys;
        QString pasted; // then pasted over all (when not empty)
        int index;
    } cases[] = {
        {"typed", false, {QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, {{"Lee"}}, QString(), 1},
        {"typed in small letters", false, {QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, {{"lee"}}, QString(), 1},
        {"pasted", false, {QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, {}, QStringLiteral("Lee"), 1},
        {"typed on to the longer", false, {QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, {{"Lee "}}, QString(), 0},
        {"a runner's name typed", true,
         {QStringLiteral("Lee Ann || 60-3301 ; 3301"), QStringLiteral("Lee || 60-3302 ; 3302")}, {{"Lee"}}, QString(), 1},
        {"a runner's name pasted", true,
         {QStringLiteral("60-3301 - Lee Ann"), QStringLiteral("60-3302 - Lee")}, {}, QStringLiteral("lee"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox box(c.entries, c.runners);
        Keyboard::Press(c.keys);
        if (!c.pasted.isEmpty()) {
            Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
            Paste(c.pasted);
        }
        EXPECT_EQ(box.combo.currentIndex(), c.index);
        EXPECT_EQ(box.combo.currentText(), c.entries.at(c.index));
        EXPECT_EQ(ListTypeAhead::ShownEntry(&box.combo), c.index);
        EXPECT_EQ(ComboTypeAhead::FindPrefix(&box.combo, QStringLiteral("LEE")), 1);
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(ListTypeAhead::FirstEntryWithPrefix({QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, QStringLiteral("lee")), 1);
    EXPECT_EQ(ListTypeAhead::FirstEntryWithPrefix({QStringLiteral("Lee Ann"), QStringLiteral("Lee")}, QStringLiteral("le")), 0);
}

// A runner box finds a runner by the first letters of the name or of a number, whichever part
// of the entry comes first; the entry is shown whole with what was typed picked out, and the
// keys go on from what was typed (Backspace included).
TEST(ComboTypeAhead, ARunnerIsFoundByNameOrByNumber)
{
    using namespace test_combotypeahead;
    using K = Keyboard::Stroke;
    const QStringList byNumber{QStringLiteral("60-3101 - Aisha Rahman"), QStringLiteral("60-3102 - Ben Tan"),
                               QStringLiteral("60-3109 - Benedict Ho")};
    const QStringList byName{QStringLiteral("Aisha Rahman || 60-3101 ; 3101"),
                             QStringLiteral("Ben Tan || 60-3102 ; 3102"),
                             QStringLiteral("Benedict Ho || 60-3109 ; 3109")};
    const struct {
        const char* name;
        const QStringList& entries;
        std::vector<K> keys;
        QString pasted;  // pasted after the keys (when not empty)
        int index;       // -1: nobody
        QString text;    // the box's text when nobody is chosen
        QString picked;  // what was typed, as the entry shows it (the selection follows it)
    } cases[] = {
        {"a name's first letters", byNumber, {{"ai"}}, QString(), 0, QString(), QStringLiteral("Ai")},
        {"a name in capitals", byNumber, {{"BEN"}}, QString(), 1, QString(), QStringLiteral("Ben")},
        {"a longer name", byNumber, {{"bene"}}, QString(), 2, QString(), QStringLiteral("Bene")},
        {"a whole name pasted", byNumber, {}, QStringLiteral("Ben Tan"), 1, QString(), QStringLiteral("Ben Tan")},
        {"a pager number", byNumber, {{"60-3109"}}, QString(), 2, QString(), QStringLiteral("60-3109")},
        {"Backspace goes on from what was typed", byNumber, {{"bene"}, {nullptr, Qt::Key_Backspace}}, QString(), 1,
         QString(), QStringLiteral("Ben")},
        {"Backspace to nothing chooses nobody", byNumber,
         {{"ai"}, {nullptr, Qt::Key_Backspace}, {nullptr, Qt::Key_Backspace}}, QString(), -1, QString(), QString()},
        {"letters no part begins with", byNumber, {{"aix"}}, QString(), -1, QStringLiteral("aix"), QString()},
        {"a calling number", byName, {{"60-3102"}}, QString(), 1, QString(), QStringLiteral("60-3102")},
        {"a pager number pasted", byName, {}, QStringLiteral("3109"), 2, QString(), QStringLiteral("3109")},
        {"a name", byName, {{"ben"}}, QString(), 1, QString(), QStringLiteral("Ben")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox box(c.entries, true);
        Keyboard::Press(c.keys);
        if (!c.pasted.isEmpty())
            Paste(c.pasted);
        EXPECT_EQ(box.combo.currentIndex(), c.index);
        EXPECT_EQ(ListTypeAhead::ShownEntry(&box.combo), c.index);
        QLineEdit* edit = box.combo.lineEdit();
        if (c.index < 0) {
            EXPECT_EQ(edit->text(), c.text);
            continue;
        }
        const QString entry = c.entries.at(c.index);
        EXPECT_EQ(edit->text(), entry);
        // What was typed stands before the caret, the rest of the entry selected after it.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        EXPECT_EQ(entry.left(caret).right(c.picked.size()), c.picked);
        EXPECT_EQ(edit->selectedText(), entry.mid(caret));
    }
    QGuiApplication::clipboard()->clear();
}
