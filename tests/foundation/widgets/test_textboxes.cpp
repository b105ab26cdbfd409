// The program's multi-line text box: a paste with nothing usable on the clipboard changes
// nothing and does not bring the program down, text still pastes, and every multi-line box of
// every form is one.
#include "foundation/widgets/textboxes.h"
#include "keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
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

// A text an input method commits into the focused box.
void Commit(const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    if (QWidget* w = Keyboard::Focused())
        QCoreApplication::sendEvent(w, &commit);
}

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
