// The program's multi-line text box: a paste with nothing usable on the clipboard changes
// nothing and does not bring the program down, text still pastes, and every multi-line box of
// every form is one.
#include "foundation/widgets/textboxes.h"
#include "keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

using TextBoxes::PlainTextBox;

namespace test_textboxes {

// The box's paste entry points, reached as Qt reaches them.
struct OpenBox : PlainTextBox {
    using PlainTextBox::canInsertFromMimeData;
    using PlainTextBox::insertFromMimeData;
};

const QString kBefore = QStringLiteral("Guest asked for towels");

struct Source {
    const char* name;
    std::function<std::unique_ptr<QMimeData>()> make; // nullptr: no source at all
    bool pastes;
};

std::unique_ptr<QMimeData> WithText(const QString& text)
{
    auto md = std::make_unique<QMimeData>();
    md->setText(text);
    return md;
}

const Source kSources[] = {
    {"missing", [] { return std::unique_ptr<QMimeData>(); }, false},
    // What the X11 clipboard hands over once it is cleared: no format at all.
    {"no formats", [] { return std::make_unique<QMimeData>(); }, false},
    {"html only",
     [] {
         auto md = std::make_unique<QMimeData>();
         md->setHtml(QStringLiteral("<b>bold</b>"));
         return md;
     },
     false},
    {"image only",
     [] {
         auto md = std::make_unique<QMimeData>();
         md->setImageData(QImage(4, 4, QImage::Format_RGB32));
         return md;
     },
     false},
    {"text", [] { return WithText(QStringLiteral(" and soap")); }, true},
};

TEST(PlainTextBox, PastesOnlyWhatCarriesText)
{
    for (const Source& s : kSources) {
        SCOPED_TRACE(s.name);
        OpenBox box;
        box.setPlainText(kBefore);
        box.moveCursor(QTextCursor::End);
        const std::unique_ptr<QMimeData> md = s.make();
        EXPECT_EQ(box.canInsertFromMimeData(md.get()), s.pastes);
        box.insertFromMimeData(md.get());
        EXPECT_EQ(box.toPlainText(), s.pastes ? kBefore + QStringLiteral(" and soap") : kBefore);
        EXPECT_EQ(box.document()->isUndoAvailable(), s.pastes) << "a refused paste leaves no undo step";
    }
}

// Ctrl+V and Shift+Insert typed into the focused box, with each clipboard.
TEST(PlainTextBox, PasteKeysWithAnEmptyClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        std::function<void()> fill;
        QString after;
    } clipboards[] = {
        {"cleared", [clipboard] { clipboard->clear(); }, kBefore},
        {"no formats", [clipboard] { clipboard->setMimeData(new QMimeData); }, kBefore},
        {"text", [clipboard] { clipboard->setText(QStringLiteral(" and soap")); },
         kBefore + QStringLiteral(" and soap")},
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};

    for (const auto& c : clipboards) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            PlainTextBox box;
            box.setObjectName(QStringLiteral("txtMessage"));
            box.setPlainText(kBefore);
            box.moveCursor(QTextCursor::End);
            ASSERT_TRUE(Keyboard::Focus(&box));
            c.fill();
            Keyboard::Key(k.key, k.modifiers);
            EXPECT_EQ(box.toPlainText(), c.after);
        }
    }
    clipboard->clear();
}

// Tab leaves the box for the next one and Shift+Tab comes back, typing no tab character.
TEST(PlainTextBox, TabMovesTheFocusOn)
{
    QWidget form;
    auto* box = new PlainTextBox(&form);
    auto* next = new QLineEdit(&form);
    box->setPlainText(kBefore);
    box->moveCursor(QTextCursor::End);
    form.show();
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), kBefore);
}

// The program's forms, read from the source tree: no multi-line box is a bare QPlainTextEdit or
// QTextEdit, and each form that holds the program's box names its header. The table is the
// boxes known today, so that a scan reading the wrong folder cannot pass by finding nothing.
TEST(PlainTextBox, EveryFormUsesIt)
{
    const std::map<QString, std::set<QString>> known = {
        {QStringLiteral("jobentry/frmnewjob.ui"),
         {QStringLiteral("txtItemSelected"), QStringLiteral("txtOthers")}},
        {QStringLiteral("jobentry/frmnewjob2.ui"),
         {QStringLiteral("txtItemSelected"), QStringLiteral("txtOthers")}},
        {QStringLiteral("mainwindow/frmfollowup.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("routingconfig/frmassignroom.ui"), {QStringLiteral("txtOtherRemark")}},
        {QStringLiteral("routingconfig/frmadhocspeeddial.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("routingconfig/frmemployeeinfomaintain.ui"), {QStringLiteral("txtRemark")}},
        {QStringLiteral("messaging/frmemergency.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("messaging/frmdm.ui"), {QStringLiteral("txtIncident"), QStringLiteral("txtFinding")}},
        {QStringLiteral("messaging/frmadhoc.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("joblookup/frmassignjob.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("joblookup/frmquery.ui"), {QStringLiteral("txtJobDescription")}},
        {QStringLiteral("joblookup/frmviewmessage.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("joblookup/frmreplymessage.ui"), {QStringLiteral("txtMessage")}},
        {QStringLiteral("joblookup/frmcourtesy.ui"),
         {QStringLiteral("txtMessage"), QStringLiteral("txtComment")}},
        {QStringLiteral("foundation/widgets/frmupdates.ui"), {QStringLiteral("txtUpdates")}},
    };
    const QString boxClass = QStringLiteral("TextBoxes::PlainTextBox");
    const QDir source(QStringLiteral(OLV_SOURCE_DIR));
    const QString binary = QDir(QStringLiteral(OLV_BINARY_DIR)).canonicalPath();

    std::map<QString, std::set<QString>> found;
    QDirIterator files(source.path(),
                       {QStringLiteral("*.ui"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QFileInfo(files.next()).canonicalFilePath();
        const QString rel = source.relativeFilePath(path);
        if (path.startsWith(binary + u'/') || rel.startsWith(QStringLiteral("build")) || rel.startsWith(u'.'))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        if (!rel.endsWith(QStringLiteral(".ui"))) {
            // A box made in code is the program's box too.
            static const QRegularExpression bare(
                QStringLiteral(R"((new\s+|make_unique<\s*)Q(Plain)?TextEdit\b)"));
            if (!rel.startsWith(QStringLiteral("tests/")))
                EXPECT_FALSE(bare.match(QString::fromUtf8(f.readAll())).hasMatch()) << rel.toStdString();
            continue;
        }
        QXmlStreamReader xml(&f);
        QString header;
        bool declared = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"widget") {
                const QString cls = xml.attributes().value(QLatin1String("class")).toString();
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                EXPECT_TRUE(cls != u"QPlainTextEdit" && cls != u"QTextEdit")
                    << rel.toStdString() << ": " << name.toStdString() << " is a bare " << cls.toStdString();
                if (cls == boxClass)
                    found[rel].insert(name);
            } else if (xml.name() == u"class" && xml.readElementText() == boxClass) {
                declared = true;
            } else if (declared && header.isEmpty() && xml.name() == u"header") {
                header = xml.readElementText();
            }
        }
        ASSERT_FALSE(xml.hasError()) << rel.toStdString() << ": " << xml.errorString().toStdString();
        if (found.count(rel))
            EXPECT_EQ(header, QStringLiteral("foundation/widgets/textboxes.h")) << rel.toStdString();
    }
    for (const auto& [form, boxes] : known) {
        ASSERT_TRUE(found.count(form)) << form.toStdString();
        for (const QString& box : boxes)
            EXPECT_TRUE(found.at(form).count(box)) << form.toStdString() << ": " << box.toStdString();
    }
}

} // namespace test_textboxes

namespace test_textboxes {

// A drop of text on the box at its end, as the window system delivers one.
void DropText(QLineEdit* box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(box->width() - 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
}

using Keyboard::Commit;

} // namespace test_textboxes

// A limited single-line box keeps whole characters whichever way the text comes: 49 letters and
// an emoji (two UTF-16 units) over a limit of 50 keep the 49 letters, never half the emoji.
TEST(WholeCharacterLimit, EveryRoadKeepsWholeCharacters)
{
    using namespace test_textboxes;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one emoji, two units
    const QString accented = QStringLiteral("e\u0301");           // e and its accent: one character
    const QString a49(49, QLatin1Char('a'));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        QString before;
        std::function<void(QLineEdit*)> road;
        QString kept;
    } cases[] = {
        {"an emoji pasted after 49 letters", a49,
         [&](QLineEdit*) {
             clipboard->setText(smile);
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         },
         a49},
        {"a letter and an emoji pasted after 48: the letter stays", a49.left(48),
         [&](QLineEdit*) {
             clipboard->setText(QStringLiteral("b") + smile);
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         },
         a49.left(48) + QStringLiteral("b")},
        {"an emoji pasted after 48 fits", a49.left(48),
         [&](QLineEdit*) {
             clipboard->setText(smile + smile);
             Keyboard::Key(Qt::Key_Insert, Qt::ShiftModifier);
         },
         a49.left(48) + smile},
        {"an accented letter is not parted from its accent", a49,
         [&](QLineEdit*) {
             clipboard->setText(accented);
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         },
         a49},
        {"an emoji dropped after 49 letters", a49, [&](QLineEdit* box) { DropText(box, smile); }, a49},
        {"an emoji an input method commits after 49 letters", a49, [&](QLineEdit*) { Commit(smile); }, a49},
        {"a Chinese name committed fits as far as it goes", a49.left(47),
         [&](QLineEdit*) { Commit(QStringLiteral("\u6797\u7ea2\u6885\u82b1")); },
         a49.left(47) + QStringLiteral("\u6797\u7ea2\u6885")},
        {"a paste in the middle keeps the text after it", QStringLiteral("x") + a49.left(48),
         [&](QLineEdit*) {
             Keyboard::Key(Qt::Key_Home);
             Keyboard::Key(Qt::Key_Right);
             clipboard->setText(QStringLiteral("b") + smile);
             Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("xb") + a49.left(48)},
        {"a text the program sets is cut to whole characters", QString(),
         [&](QLineEdit* box) { box->setText(a49 + smile + QStringLiteral("z")); }, a49},
        // A row loaded over the one shown: its own beginning, never the old text kept.
        {"a text the program sets over one its end repeats", QStringLiteral("Lee"),
         [&](QLineEdit* box) { box->setText(a49 + QStringLiteral(" Lee")); }, a49 + QStringLiteral(" ")},
        {"a text the program sets over one it begins like", a49,
         [&](QLineEdit* box) { box->setText(a49 + smile); }, a49},
        {"a text the program sets in place of another", a49 + QStringLiteral("b"),
         [&](QLineEdit* box) { box->setText(a49.left(48) + smile + QStringLiteral("c")); }, a49.left(48) + smile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box;
        box.setObjectName(QStringLiteral("txtGuestName"));
        box.setAcceptDrops(true);
        TextBoxes::SetWholeCharacterLimit(&box, 50);
        EXPECT_EQ(TextBoxes::WholeCharacterLimit(&box), 50);
        box.setText(c.before);
        ASSERT_TRUE(Keyboard::Focus(&box));
        Keyboard::Key(Qt::Key_End);
        c.road(&box);
        EXPECT_EQ(box.text(), c.kept);
        EXPECT_TRUE(box.text().isValidUtf16()) << "half a character kept";
    }
    clipboard->clear();
}

// Typing stops at the limit on a whole character, and what a box without the limit takes is
// not cut.
TEST(WholeCharacterLimit, TypingStopsAtTheLimit)
{
    QLineEdit box;
    box.setObjectName(QStringLiteral("txtRequest"));
    TextBoxes::SetWholeCharacterLimit(&box, 5);
    ASSERT_TRUE(Keyboard::Focus(&box));
    Keyboard::Type(QStringLiteral("abcdefgh"));
    EXPECT_EQ(box.text(), QStringLiteral("abcde"));
    QLineEdit free;
    EXPECT_EQ(TextBoxes::WholeCharacterLimit(&free), 0);
}

namespace test_textboxes {

// A key that types `text` (an emoji, a mark: what a keyboard layout or an input method's key
// gives), at the focused box.
void TypeKey(const QString& text)
{
    QWidget* w = Keyboard::Focused();
    if (!w)
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

// Paste from the focused box's context menu: the Menu key (the window system makes it the
// context menu's event for the focused widget), then the menu's Paste.
void PasteFromTheMenu()
{
    if (QWidget* w = Keyboard::Focused()) {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, w->rect().center(), w->mapToGlobal(w->rect().center()));
        QCoreApplication::sendEvent(w, &menuKey);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "the Menu key opened no menu";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("&Paste")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    menu->setActiveAction(paste);
    QTest::keyClick(menu, Qt::Key_Return);
    // The keys go to the box again once the menu has gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

} // namespace test_textboxes

// What a limited box holds stays: only what is put in and does not fit is refused, whole. A mark
// that would join the last letter, or a skin tone that would join the emoji, and make it longer
// than the limit is refused, by every road; the letter or the emoji stays. The undo history
// stays too: Ctrl+Z still takes back what was typed before.
TEST(WholeCharacterLimit, WhatTheBoxHoldsStays)
{
    using namespace test_textboxes;
    const QString acute = QStringLiteral("\u0301");
    const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D");
    const QString tone = QString::fromUtf8("\xF0\x9F\x8F\xBD");
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto paste = [clipboard](const QString& text) {
        clipboard->setText(text);
        Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
    };
    const struct {
        const char* name;
        int units;
        QString typed; // key by key, first
        std::function<void(QLineEdit*)> road;
        QString kept;
    } cases[] = {
        {"a mark typed after hello, in a box of 5", 5, QStringLiteral("hello"), [&](QLineEdit*) { TypeKey(acute); },
         QStringLiteral("hello")},
        {"a mark pasted after hello", 5, QStringLiteral("hello"), [&](QLineEdit*) { paste(acute); },
         QStringLiteral("hello")},
        {"a mark an input method commits", 5, QStringLiteral("hello"), [&](QLineEdit*) { Commit(acute); },
         QStringLiteral("hello")},
        {"a mark dropped", 5, QStringLiteral("hello"), [&](QLineEdit* box) { DropText(box, acute); },
         QStringLiteral("hello")},
        {"a skin tone typed after a thumbs-up, in a box of 2", 2, QString(),
         [&](QLineEdit*) {
             TypeKey(thumbs);
             TypeKey(tone);
         },
         thumbs},
        {"a skin tone pasted after a thumbs-up", 2, QString(),
         [&](QLineEdit*) {
             TypeKey(thumbs);
             paste(tone);
         },
         thumbs},
        {"a thumbs-up with its tone pasted into a box of 2: one character, refused whole", 2, QString(),
         [&](QLineEdit*) { paste(thumbs + tone); }, QString()},
        {"of a letter and an accented letter, the letter that fits", 5, QStringLiteral("abc"),
         [&](QLineEdit*) { paste(QStringLiteral("de\u0301")); }, QStringLiteral("abcd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit box;
        box.setObjectName(QStringLiteral("txtRequest"));
        box.setAcceptDrops(true);
        TextBoxes::SetWholeCharacterLimit(&box, c.units);
        ASSERT_TRUE(Keyboard::Focus(&box));
        Keyboard::Type(c.typed);
        c.road(&box);
        EXPECT_EQ(box.text(), c.kept);
        EXPECT_TRUE(box.text().isValidUtf16());
        if (box.text().isEmpty())
            continue;
        // The history is as it was: Ctrl+Z takes back what was typed (one step, typed key by key).
        EXPECT_TRUE(box.isUndoAvailable()) << "the undo history was lost";
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(box.text(), c.kept);
    }
    clipboard->clear();
    EXPECT_EQ(TextBoxes::KeepWholeCharacters(QStringLiteral("hello"), QStringLiteral("hello") + acute, 5),
              QStringLiteral("hello"));
    EXPECT_EQ(TextBoxes::KeepWholeCharacters(thumbs, thumbs + tone, 2), thumbs);
}

// A paste cut short to the limit is one step of the box's undo history, as any paste: Ctrl+Z takes
// it back whole (a 100 kB paste included), Ctrl+Y puts it back, and what is typed after it and
// each key typed before it is a step of its own. By every road a paste comes: Ctrl+V, Shift+Insert
// and the context menu.
TEST(WholeCharacterLimit, APasteCutShortIsOneUndoStep)
{
    using namespace test_textboxes;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        std::function<void()> paste;
    } roads[] = {
        {"Ctrl+V", [] { Keyboard::Key(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [] { Keyboard::Key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu", [] { PasteFromTheMenu(); }},
    };
    const QString large = QStringLiteral("towels ").repeated(100 * 1024 / 14);
    for (const auto& r : roads) {
        for (const QString& clip : {large, QStringLiteral("XYZ")}) {
            SCOPED_TRACE(std::string(r.name) + (clip.size() > 3 ? ", 100 kB" : ", a word that fits"));
            QLineEdit box;
            box.setObjectName(QStringLiteral("txtRequest"));
            TextBoxes::SetWholeCharacterLimit(&box, 50);
            ASSERT_TRUE(Keyboard::Focus(&box));
            Keyboard::Type(QStringLiteral("abc"));
            clipboard->setText(clip);
            r.paste();
            const QString pasted = QStringLiteral("abc") + clip.left(47);
            ASSERT_EQ(box.text(), pasted);
            Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.text(), QStringLiteral("abc"));
            Keyboard::Key(Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(box.text(), pasted);
            Keyboard::Key(Qt::Key_Backspace);
            Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.text(), pasted) << "what was done after the paste is a step of its own";
            Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.text(), QStringLiteral("abc"));
            // Each key typed before it is a step of its own.
            Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.text(), QStringLiteral("ab"));
        }
    }
    clipboard->clear();
}

namespace test_textboxes {

// A limited single-line box and a limited multi-line box, each holding at most `units`.
struct LimitedBoxes {
    explicit LimitedBoxes(int units)
    {
        line.setObjectName(QStringLiteral("txtGuestName"));
        TextBoxes::SetWholeCharacterLimit(&line, units);
        plain.setObjectName(QStringLiteral("txtRemark"));
        plain.limit = [units](const QString& after) { return after.left(units); };
    }
    QLineEdit line;
    PlainTextBox plain;
    const struct Box {
        const char* name;
        QWidget* box;
        std::function<QString()> text;
    } both[2] = {
        {"single-line", &line, [this] { return line.text(); }},
        {"multi-line", &plain, [this] { return plain.toPlainText(); }},
    };
};

} // namespace test_textboxes

// Undo after a key the limit refused takes back the last key typed only, and Ctrl+Y puts it back,
// in a limited single-line box and in a multi-line box (the ad-hoc message's, tested with its
// window, is one).
TEST(WholeCharacterLimit, UndoAfterARefusedKeyTakesBackTheLastKeyOnly)
{
    using namespace test_textboxes;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    LimitedBoxes boxes(10);
    for (const auto& b : boxes.both) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(Keyboard::Focus(b.box));
        Keyboard::Type(QStringLiteral("Pool 6 pm!"));
        TypeKey(smile);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 pm!"));
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 pm"));
        Keyboard::Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 pm!"));
        // Backspace is a key of its own too.
        Keyboard::Key(Qt::Key_Backspace);
        Keyboard::Key(Qt::Key_Backspace);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 p"));
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 pm"));
        Keyboard::Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(b.text(), QStringLiteral("Pool 6 p"));
    }
}

namespace test_textboxes {

using Keyboard::Compose;
using Keyboard::ShowsAComposition;

} // namespace test_textboxes

// An input method's text a limited box refuses leaves no trace: "hello" at a limit of 5, the
// composition "xiao" and then its character committed, the box holds "hello" and shows "hello",
// not "helloxiao". Of a text committed in part the part that fits goes in, and a composition
// committed in full is shown no more either; in a single-line and in a multi-line box.
TEST(WholeCharacterLimit, AnInputMethodTextRefusedLeavesNoTrace)
{
    using namespace test_textboxes;
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // a caret that blinks would paint differently from one moment to the next
    LimitedBoxes boxes(5);
    const struct {
        const char* name;
        QString typed, composed, committed, held;
    } cases[] = {
        {"a character at the limit", QStringLiteral("hello"), QStringLiteral("xiao"), QStringLiteral("\u5c0f"),
         QStringLiteral("hello")},
        {"two characters where one fits", QStringLiteral("hell"), QStringLiteral("xiaohong"),
         QStringLiteral("\u5c0f\u7ea2"), QStringLiteral("hell\u5c0f")},
        {"a character that fits", QStringLiteral("hell"), QStringLiteral("xiao"), QStringLiteral("\u5c0f"),
         QStringLiteral("hell\u5c0f")},
    };
    for (const auto& b : boxes.both) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(b.name) + ", " + c.name);
            ASSERT_TRUE(Keyboard::Focus(b.box));
            Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
            Keyboard::Key(Qt::Key_Delete);
            Keyboard::Type(c.typed);
            Compose(c.composed);
            ASSERT_TRUE(ShowsAComposition(b.box)) << "the composition was never shown";
            Compose(c.composed);
            Commit(c.committed);
            EXPECT_EQ(b.text(), c.held);
            EXPECT_FALSE(ShowsAComposition(b.box)) << "the composition stays on show";
            // The box goes on as before: what is typed next goes in as far as it fits.
            Keyboard::Key(Qt::Key_Backspace);
            EXPECT_EQ(b.text(), c.held.chopped(1));
        }
    }
    QApplication::setCursorFlashTime(flash);
}
