/*
 * Checks how captions in the selected language reach the widgets of a form, and how access keys
 * are written into a caption. The fixture's tests share the language object in Globals::Session,
 * created before each test and released after it. A test stores texts under numbers, builds
 * widgets that carry a number in their "Tag" property, runs the generic pass ApplyLanguageToForm
 * or an explicit list through ApplyCaptions, and reads the captions back. The AccessKeys tests
 * work on strings alone and need neither the fixture nor a language object.
 */
#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/formcaptions.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Module_Main;

namespace {

// Records the numbers asked of the language object by answering with a text that names them.
class Captions : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // A failed assertion here skips the test body, but TearDown still runs, so the release
        // there must cope with an object that was not created.
        ASSERT_TRUE(CreateLangObject());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. A test may have released the object itself, so a second
        // release must do no harm.
        ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }
};

// The login dialog as its form builds it.
struct LoginForm {
    // Parent of the labels and buttons below and deletes them with itself, so the raw pointers
    // hold only as long as this struct lives.
    QDialog dialog;
    QLabel* user;
    QLabel* password;
    QPushButton* ok;
    QPushButton* cancel;
    LoginForm()
    {
        dialog.setObjectName(QStringLiteral("frmLogin"));
        dialog.setWindowTitle(QStringLiteral("Login"));
        // The tags 113, 346 and 347 serve the generic pass; the explicit list in
        // ApplySelectedLanguage uses other numbers for the same widgets.
        dialog.setProperty("Tag", QStringLiteral("113"));
        user = new QLabel(QStringLiteral("&User Name:"), &dialog);
        user->setObjectName(QStringLiteral("lblLabels_0"));
        user->setProperty("Tag", QStringLiteral("346"));
        password = new QLabel(QStringLiteral("&Password:"), &dialog);
        password->setObjectName(QStringLiteral("lblLabels_1"));
        password->setProperty("Tag", QStringLiteral("347"));
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    }
    void ApplySelectedLanguage()
    {
        // The generic pass must come first, so that the explicit list has the last word: the title
        // gets text 113 and then 65. The other way round, the title and both labels would end with
        // their tag texts.
        ApplyLanguageToForm(&dialog);
        ApplyCaptions({{user, 61}, {password, 62}, {ok, 63}, {cancel, 64}, {&dialog, 65}});
    }
};

TEST_F(Captions, LoginDialogInEnglish)
{
    LoginForm f;
    f.ApplySelectedLanguage();
    EXPECT_EQ(f.user->text(), QStringLiteral("&User Name:"));
    EXPECT_EQ(f.password->text(), QStringLiteral("&Password:"));
    EXPECT_EQ(f.ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("Login"));
}

TEST_F(Captions, OffsetAsksForTheChineseNumbers)
{
    // mark every number the dialog asks for
    for (int n : {10061, 10062, 10063, 10064, 10065, 10113, 10346, 10347})
        Globals::Session.LangObject->SetText(n, QStringLiteral("#%1").arg(n));
    // The language is an offset added to the number a widget asks for: tag 113 asks for 10113.
    // SetText takes the full number, which is why the texts above are stored with the offset
    // already in it.
    Globals::Workstation.Language = 10000;
    LoginForm f;
    ApplyLanguageToForm(&f.dialog);
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("#10113"));
    EXPECT_EQ(f.user->text(), QStringLiteral("#10346"));
    EXPECT_EQ(f.password->text(), QStringLiteral("#10347"));
    EXPECT_EQ(f.ok->text(), QStringLiteral("OK")); // buttons are not part of the generic pass
    // Runs the generic pass again and then the list, so the user label goes through #10346 to
    // #10061.
    f.ApplySelectedLanguage();
    EXPECT_EQ(f.user->text(), QStringLiteral("#10061"));
    EXPECT_EQ(f.password->text(), QStringLiteral("#10062"));
    EXPECT_EQ(f.ok->text(), QStringLiteral("#10063"));
    EXPECT_EQ(f.cancel->text(), QStringLiteral("#10064"));
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("#10065"));
}

TEST_F(Captions, GenericPassRules)
{
    QDialog w;
    w.setWindowTitle(QStringLiteral("Design Title"));
    w.setProperty("Tag", QStringLiteral("500"));
    Globals::Session.LangObject->SetText(500, QStringLiteral("   ")); // blanks only: the title stays
    // Blanks around a text are trimmed before it is shown, so the frame's title becomes "Frame
    // text".
    Globals::Session.LangObject->SetText(501, QStringLiteral("  Frame text "));
    Globals::Session.LangObject->SetText(502, QStringLiteral("Option"));
    // A label without a tag counts as number 0 and is emptied, whatever its design caption.
    auto* untagged = new QLabel(QStringLiteral("Untagged"), &w);
    auto* wordTag = new QLabel(QStringLiteral("Word tag"), &w);
    // A tag that is no number is treated like a missing one, so this label is emptied too.
    wordTag->setProperty("Tag", QStringLiteral("abc"));
    auto* frame = new QGroupBox(QStringLiteral("Frame"), &w);
    // The tag is an integer here and a string elsewhere; the pass must read both.
    frame->setProperty("Tag", 501);
    // A child of the frame, not of the dialog: the pass has to go down through nested containers.
    auto* option = new QRadioButton(QStringLiteral("opt"), frame);
    option->setProperty("Tag", QStringLiteral("502"));
    auto* check = new QCheckBox(QStringLiteral("Check"), frame);
    check->setProperty("Tag", QStringLiteral("9999")); // no text: its caption stays
    auto* edit = new QLineEdit(QStringLiteral("typed"), &w);
    // Has a number, but its text is the user's input and no caption, so the pass must leave it.
    edit->setProperty("Tag", QStringLiteral("63"));
    auto* button = new QPushButton(QStringLiteral("Button"), &w);

    ApplyLanguageToForm(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Design Title"));
    EXPECT_EQ(untagged->text(), QString());
    EXPECT_EQ(wordTag->text(), QString());
    EXPECT_EQ(frame->title(), QStringLiteral("Frame text"));
    EXPECT_EQ(option->text(), QStringLiteral("Option"));
    EXPECT_EQ(check->text(), QStringLiteral("Check"));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    EXPECT_EQ(button->text(), QStringLiteral("Button"));
}

TEST_F(Captions, FailureEndsThePassQuietlyAtThatControl)
{
    ReleaseLangObject(); // between the login and the main window: no language object
    QDialog w;
    w.setWindowTitle(QStringLiteral("Title"));
    auto* first = new QLabel(QStringLiteral("first"), &w); // number 0: emptied, nothing asked
    auto* second = new QLabel(QStringLiteral("second"), &w);
    second->setProperty("Tag", QStringLiteral("61")); // asks: fails, the pass ends
    auto* third = new QLabel(QStringLiteral("third"), &w);
    ApplyLanguageToForm(&w);
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(second->text(), QStringLiteral("second"));
    // With no tag this label would have been emptied like the first, so its unchanged text shows
    // that the pass stopped at the second.
    EXPECT_EQ(third->text(), QStringLiteral("third"));
    EXPECT_FALSE(Module_Common::HasError());
    EXPECT_TRUE(TodaysLog().isEmpty());

    // the ApplySelectedLanguage pattern skips the failing statements and runs the rest
    auto* button = new QPushButton(QStringLiteral("OK"), &w);
    EXPECT_FALSE(ApplyCaption(button, 63));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    // Number 0 asks nothing of the language object, so the label is emptied even without one,
    // while 63 fails, again leaving no error behind.
    ApplyCaptions({{third, 0}, {button, 63}});
    EXPECT_EQ(third->text(), QString());
    EXPECT_FALSE(Module_Common::HasError());
}

TEST_F(Captions, BarsAndOtherWindowsAreLeftAlone)
{
    QWidget w;
    auto* bar = new QStatusBar(&w);
    auto* inBar = new QLabel(QStringLiteral("Connected"), bar);
    // The control case: an untagged label of the window itself is emptied, which proves that the
    // pass ran and passed over the other two.
    auto* own = new QLabel(QStringLiteral("own"), &w);
    auto* childDialog = new QDialog(&w);
    auto* dialogLabel = new QLabel(QStringLiteral("other window"), childDialog);
    ApplyLanguageToForm(&w);
    EXPECT_EQ(inBar->text(), QStringLiteral("Connected"));
    EXPECT_EQ(own->text(), QString());
    EXPECT_EQ(dialogLabel->text(), QStringLiteral("other window"));
}

} // namespace

namespace {

// A text shared by a menu item and a window's title: the item keeps its access key, the title
// shows without it.
TEST_F(Captions, AWindowTitleShowsATextWithoutItsAccessKey)
{
    // In a title a bracketed key such as "(&N)" goes as a whole, a single "&" goes alone, and "&&"
    // becomes one "&". The button gets the text unchanged.
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"&New Job", "New Job"},
        {"新建工作(&N)", "新建工作"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"Plain", "Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Globals::Session.LangObject->SetText(600, QString::fromUtf8(c.text));
        QDialog window;
        // Declared after its parent so that it is destroyed first and leaves the parent's child
        // list; otherwise the window would try to delete an object on the stack.
        QPushButton item(QStringLiteral("x"), &window);
        ApplyCaptions({{&item, 600}, {&window, 600}});
        EXPECT_EQ(item.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
    }
}

} // namespace

namespace {

// The access key of a command: its letter marked where a word begins with it, else where the
// letter first comes, else added after the caption; a mark the caption had gives way.
TEST(AccessKeys, TheKeyIsMarkedInTheCaptionOrAddedToIt)
{
    // The letter is matched without regard to case. A word's beginning beats an earlier place: 'R'
    // in "Material Report" marks "Report", not the "r" in "Material". 'F' begins no word of
    // "Refresh", so its first "f" is marked. The "D" after the literal "&&" in "R&&D" is not
    // marked; the key is added instead. An old mark loses its "&" but keeps its letter, so "(&N)"
    // becomes "(N)" before " (&Q)" is added.
    const struct {
        const char* caption;
        char key;
        const char* marked;
    } cases[] = {
        {"Send", 'S', "&Send"},
        {"  Reply  ", 'R', "  &Reply  "},
        {"Refresh", 'F', "Re&fresh"},
        {"Update", 'S', "Update (&S)"},
        {"&Save", 'S', "&Save"},
        {"\u53d1\u9001", 'S', "\u53d1\u9001 (&S)"},
        {"R&&D", 'D', "R&&D (&D)"},
        {"Material Report", 'R', "Material &Report"},
        {"Schedule Job", 'J', "Schedule &Job"},
        {"E&xit", 'X', "E&xit"},
        {"&Log File HouseKeeping", 'H', "Log File &HouseKeeping"},
        {"\u65b0\u5efa\u5de5\u4f5c(&N)", 'N', "\u65b0\u5efa\u5de5\u4f5c(&N)"},
        {"\u65b0\u5efa\u5de5\u4f5c(&N)", 'Q', "\u65b0\u5efa\u5de5\u4f5c(N) (&Q)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithAccessKey(QString::fromUtf8(c.caption), QLatin1Char(c.key)), QString::fromUtf8(c.marked))
            << c.caption;
}

// A name from the database shows every "&" as it is.
TEST(AccessKeys, ALiteralCaptionShowsItsAmpersands)
{
    EXPECT_EQ(LiteralCaption(QStringLiteral("Food & Beverage")), QStringLiteral("Food && Beverage"));
    // Doubled, the text is "R&&D &&Co", in which Qt finds no mnemonic; left as it was, the "&D"
    // would become a shortcut.
    EXPECT_EQ(QKeySequence::mnemonic(LiteralCaption(QStringLiteral("R&D &Co"))), QKeySequence());
    EXPECT_EQ(LiteralCaption(QStringLiteral("Housekeeping")), QStringLiteral("Housekeeping"));
}

} // namespace
