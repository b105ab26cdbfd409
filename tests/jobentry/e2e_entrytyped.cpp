// What the operator types into both job-entry windows stays, and a lookup or a key the window
// cannot take is told: a code or runner that continues no entry shows as typed, marked, with the
// bell, and Enter on it chooses nothing and says so; the quantity takes digits only; a room that
// is not found stays to be corrected; and a window opened while the database cannot be reached
// names what it could not load (in the chosen language) and keeps what is typed until the
// database answers again. The road the README gives, key by key, adds an item with the keyboard
// plainly shown where it is. On both database roads.
#include "chinesecaptions.h"
#include "jobentrylinkfixture.h"

#include "foundation/captions.h"
#include "foundation/stationworker.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/keyboardmark.h"
#include "jobentry/newjobrules.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QThread>

#include <atomic>
#include <memory>

namespace e2e_entrytyped {

using namespace JobEntryTests;
namespace R = NewJobRules;

using TypedEntry = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, TypedEntry, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// The colour a box's text is shown in.
QColor TextColour(QWidget* box) { return box->palette().color(QPalette::Text); }

// Backspace, n times, at whatever has the focus.
void Backspace(int n)
{
    for (int i = 0; i < n; ++i)
        Keyboard::Key(Qt::Key_Backspace);
}

TEST_P(TypedEntry, ACodeOrRunnerThatMatchesNothingStaysAsTypedAndEnterChoosesNothing)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    ASSERT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));

    // "1201" is no code: the type-ahead follows "1" to 1001, then shows what was typed.
    QComboBox* code = op.Combo("cboCode");
    ChoiceOf(op).code = QStringLiteral("none yet");
    const int bells = JobEntry::BellsRung();
    MsgBoxSeam::Clear();
    ASSERT_TRUE(Keyboard::Focus(code));
    Keyboard::Type(QStringLiteral("1"));
    EXPECT_EQ(code->currentText(), QStringLiteral("1001 || Extra Towels"));
    EXPECT_NE(TextColour(code), QColor(Qt::red));
    Keyboard::Type(QStringLiteral("201"));
    EXPECT_EQ(code->currentText(), QStringLiteral("1201"));
    EXPECT_EQ(code->currentIndex(), -1);
    EXPECT_EQ(TextColour(code), QColor(Qt::red));
    EXPECT_EQ(JobEntry::BellsRung(), bells + 3); // "2", "0" and "1" each continued no entry
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::MatchesNoEntryText(true, QStringLiteral("1201"))});
    EXPECT_EQ(code->currentText(), QStringLiteral("1201"));
    EXPECT_EQ(ChoiceOf(op).code, QStringLiteral("none yet"));
    EXPECT_TRUE(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText().isEmpty());
    EXPECT_TRUE(code->hasFocus());

    // Backspace corrects it: at "1" the type-ahead completes again, and Enter chooses.
    MsgBoxSeam::Clear();
    Backspace(3);
    EXPECT_EQ(code->currentText(), QStringLiteral("1001 || Extra Towels"));
    EXPECT_NE(TextColour(code), QColor(Qt::red));
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(ChoiceOf(op).code, QStringLiteral("1001"));
    EXPECT_TRUE(op.Box("txtQuantity")->hasFocus());
    op.Enter(op.Box("txtQuantity"));
    op.Enter(op.Control<QPlainTextEdit>("txtOthers"));

    // "cav" names no runner; "c" stood on Chloe Lim, who is not chosen by Enter on "cav".
    QComboBox* runner = op.Combo("cboIndv");
    ASSERT_TRUE(runner->hasFocus());
    Keyboard::Type(QStringLiteral("c"));
    EXPECT_TRUE(runner->currentText().startsWith(QStringLiteral("Chloe Lim"))) << runner->currentText().toStdString();
    Keyboard::Type(QStringLiteral("av"));
    EXPECT_EQ(runner->currentText(), QStringLiteral("cav"));
    EXPECT_EQ(TextColour(runner), QColor(Qt::red));
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::MatchesNoEntryText(false, QStringLiteral("cav"))});
    QTreeWidget* items = op.List("lstJobItems");
    EXPECT_EQ(items->topLevelItemCount(), 0);
    EXPECT_EQ(runner->currentText(), QStringLiteral("cav"));

    // Corrected to a runner, Enter adds the item for that runner.
    MsgBoxSeam::Clear();
    Backspace(2);
    Keyboard::Type(QStringLiteral("h"));
    ASSERT_TRUE(runner->currentText().startsWith(QStringLiteral("Chloe Lim"))) << runner->currentText().toStdString();
    Keyboard::Key(Qt::Key_Return);
    ASSERT_EQ(items->topLevelItemCount(), 1);
    EXPECT_TRUE(op.Row("lstJobItems", 0).value(3).startsWith(QStringLiteral("Chloe Lim")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
}

// The runner box finds a runner by name or by number, by keys or a paste at the focused box, and
// Enter adds the item for the runner it shows; an exact name is not lost to a longer one.
TEST_P(TypedEntry, ARunnerIsFoundByNameOrByNumber)
{
    using K = Keyboard::Stroke;
    const WindowCase c = TheCase();
    const struct {
        const char* name;
        std::vector<K> keys;
        const char* pasted;
        const char* runner; // the item's runner
    } cases[] = {
        {"a calling number", {{"60-3103"}}, nullptr, "Chloe Lim"},
        {"a pager number pasted", {}, "3102", "Ben Tan"},
        {"a name's first letters", {{"dan"}}, nullptr, "Daniel Wong"},
    };
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    QTreeWidget* items = op.List("lstJobItems");
    QComboBox* runner = op.Combo("cboIndv");
    int added = 0;
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Combo("cboCode")));
        Keyboard::Type(QStringLiteral("1001"));
        Keyboard::Key(Qt::Key_Return);
        op.Enter(op.Box("txtQuantity"));
        op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
        ASSERT_TRUE(runner->hasFocus());
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Backspace);
        Keyboard::Press(r.keys);
        if (r.pasted) {
            QGuiApplication::clipboard()->setText(QLatin1String(r.pasted));
            Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_TRUE(runner->currentText().startsWith(QLatin1String(r.runner) + QStringLiteral(" ||")))
            << runner->currentText().toStdString();
        Keyboard::Key(Qt::Key_Return);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        ASSERT_EQ(items->topLevelItemCount(), ++added);
        EXPECT_TRUE(op.Row("lstJobItems", added - 1).value(3).startsWith(QLatin1String(r.runner)))
            << op.Row("lstJobItems", added - 1).value(3).toStdString();
    }
    QGuiApplication::clipboard()->clear();
}

TEST_P(TypedEntry, TheQuantityTakesDigitsOnlyAndANumberBeyondNinetyNineIsShownAndRefused)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1001"));
    QLineEdit* qty = op.Box("txtQuantity");
    ASSERT_TRUE(qty->hasFocus());

    // The slip "1002" stays in view, marked, with the bell; Enter refuses it and stays.
    MsgBoxSeam::Clear();
    const int bells = JobEntry::BellsRung();
    Keyboard::Type(QStringLiteral("1002"));
    EXPECT_EQ(qty->text(), QStringLiteral("1002"));
    EXPECT_EQ(TextColour(qty), QColor(Qt::red));
    EXPECT_GT(JobEntry::BellsRung(), bells);
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::NotAQuantityText(QStringLiteral("1002"))});
    EXPECT_TRUE(qty->hasFocus());
    EXPECT_EQ(qty->text(), QStringLiteral("1002"));

    // A letter is not taken, and the box says so.
    MsgBoxSeam::Clear();
    Keyboard::Type(QStringLiteral("x"));
    EXPECT_EQ(qty->text(), QStringLiteral("1002"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{R::QuantityDigitsOnlyText(QStringLiteral("x"), QStringLiteral("1002"))});

    // Corrected, Enter goes on and the item keeps the quantity typed.
    MsgBoxSeam::Clear();
    Backspace(4);
    Keyboard::Type(QStringLiteral("12"));
    EXPECT_NE(TextColour(qty), QColor(Qt::red));
    Keyboard::Key(Qt::Key_Return);
    EXPECT_TRUE(op.Control<QPlainTextEdit>("txtOthers")->hasFocus());
    op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
    op.Enter(op.Combo("cboIndv"));
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
    EXPECT_EQ(op.Row("lstJobItems", 0).value(2), QStringLiteral("12"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
}

// In Chinese, the forms' own refusals are Chinese: a key the quantity does not take, an empty
// quantity, an item without a runner, and at Send a text no frame can carry (named by the item's
// position and its column in the list, the item taken back into the boxes).
TEST_P(TypedEntry, TheFormsOwnRefusalsFollowTheChosenLanguage)
{
    const TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    const bool tabbed = TheCase().window == Window::Tabbed;
    Hands op = Open(TheCase().window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1001"));
    QLineEdit* qty = op.Box("txtQuantity");
    ASSERT_TRUE(qty->hasFocus());

    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Type(QStringLiteral("2x"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("数量只接受数字：未接受“x”。数量保持为“2”；请键入项目数量，1 到 99。")});
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_Backspace);
    Keyboard::Enter();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("数量为空：请键入项目数量，1 到 99，然后按回车键。")});
    EXPECT_TRUE(qty->hasFocus());
    Keyboard::Type(QStringLiteral("2"));
    Keyboard::Enter();
    Keyboard::Type(QStringLiteral("soft | towels"));
    Keyboard::Enter();

    // The runner box emptied: Enter adds nothing and says so.
    QComboBox* runner = op.Combo("cboIndv");
    ASSERT_TRUE(runner->hasFocus());
    MsgBoxSeam::Clear();
    Keyboard::Type(QStringLiteral("c"));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_X, Qt::ControlModifier);
    Keyboard::Enter();
    const QString orUseTba =
        QString::fromUtf8("，或在其下方的框中键入姓名，或使用“To Be Assigned (TBA)”，然后按回车键。");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("此项目未选择执行人，因此未添加。请在执行人列表中选择一位（键入姓名的前几个字母）") +
                          (tabbed ? orUseTba : QString::fromUtf8("，然后按回车键。"))});
    QTreeWidget* items = op.List("lstJobItems");
    EXPECT_EQ(items->topLevelItemCount(), 0);
    Keyboard::Type(QStringLiteral("c"));
    Keyboard::Enter();
    ASSERT_EQ(items->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();

    // Send: the "|" is refused, the item named as the list shows it (its description column shows
    // the other details after the job's description), and taken back.
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("第 1 项的描述中含有\"|\"，无法发送。 该项目已退回到输入框中：请在输入框中删除该字符，"
                                            "按回车键重新列出该项目，然后再发送。")});
    EXPECT_EQ(items->topLevelItemCount(), 0);
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtOthers")->toPlainText(), QStringLiteral("soft | towels"));
}

TEST_P(TypedEntry, ARoomNotFoundStaysToBeCorrectedAndIsNeverSent)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    QLineEdit* room = op.Box("txtRoomNo");
    // The fourth digit looks the room up: none has the number.
    op.Type(room, QStringLiteral("1199"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::RoomNotFoundText(QStringLiteral("1199"))});
    EXPECT_EQ(room->text(), QStringLiteral("1199"));
    EXPECT_TRUE(room->hasFocus());
    EXPECT_EQ(room->cursorPosition(), 4);
    EXPECT_FALSE(room->hasSelectedText());
    EXPECT_EQ(TextColour(room), QColor(Qt::red));

    // Enter (the key that used to dismiss the box and empty the room) looks it up again.
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::RoomNotFoundText(QStringLiteral("1199"))});
    EXPECT_EQ(room->text(), QStringLiteral("1199"));

    // Send refuses the room as long as it stands, with the same words.
    MsgBoxSeam::Clear();
    ClickSend(op);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::RoomNotFoundText(QStringLiteral("1199"))});
    EXPECT_TRUE(room->hasFocus());
    EXPECT_TRUE(frames_.isEmpty());

    // Corrected in place: the room is found.
    MsgBoxSeam::Clear();
    Backspace(2);
    EXPECT_NE(TextColour(room), QColor(Qt::red));
    Keyboard::Type(QStringLiteral("04"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
}

// The operator types on while the room typed to its length is looked up (the station's worker is
// busy with another station's work first): the keys typed meanwhile go where the lookup moves the
// focus, as they would had the window been slow to take them, not into the room box.
TEST_P(TypedEntry, KeysTypedWhileTheRoomIsLookedUpFollowTheFocusTheLookupMoves)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    QLineEdit* room = op.Box("txtRoomNo");

    // The keys are typed while the lookup waits for the station's worker.
    QStringList typedInto;
    TestSupport::GiveDuringAWait(
        [&] {
            QWidget* focused = QApplication::focusWidget();
            typedInto << (focused ? focused->objectName() : QStringLiteral("nothing"));
            Keyboard::Type(QStringLiteral("1201"));
        },
        [&] { op.Type(room, QStringLiteral("1101")); });
    ASSERT_EQ(typedInto, QStringList{QStringLiteral("txtRoomNo")}) << "no key was typed during the lookup";

    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("John Smith"));
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, room) << "the lookup left the focus in the room box";
    const auto shown = [next] {
        if (auto* combo = qobject_cast<QComboBox*>(next))
            return combo->currentText();
        if (auto* box = qobject_cast<QLineEdit*>(next))
            return box->text();
        return QStringLiteral("<not a box>");
    };
    EXPECT_TRUE(TestSupport::WaitFor([&] { return shown() == QStringLiteral("1201"); }, 10000))
        << next->objectName().toStdString() << " shows \"" << shown().toStdString() << "\"";
    EXPECT_EQ(room->text(), QStringLiteral("1101"));
}

// ---- the database out of reach --------------------------------------------------------------

class EntryOutage : public TypedEntry {
protected:
    // The client's database goes away (its connection is dropped, and no new one opens), or
    // comes back.
    void CutDatabase(bool cut)
    {
        const QString why = Roads::CutDatabase(std::get<0>(GetParam()), dbFile_, cut);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    static QString Status(const Hands& op) { return op.Control<QLabel>("StatusBar1_1")->text(); }
    static void ClickRefresh(const Hands& op)
    {
        auto* toolbar = op.Control<QToolBar>("Toolbar1");
        QTest::mouseClick(toolbar->widgetForAction(op.w->findChild<QAction*>(QStringLiteral("Toolbar1_3"))),
                          Qt::LeftButton);
        EXPECT_TRUE(TestSupport::WaitFor([&op] { return Status(op) != R::ListsUnreadPanel(); }))
            << "the status line still says the lists were not loaded";
    }
    // Waits for the window's box (it comes once the reads a reaction makes have ended).
    static void WaitForBox()
    {
        EXPECT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); })) << "no box came";
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, EntryOutage, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

TEST_P(EntryOutage, AWindowOpenedDuringAnOutageSaysWhatItCouldNotLoadAndKeepsWhatIsTyped)
{
    const WindowCase c = TheCase();
    const bool tabbed = c.window == Window::Tabbed;
    CutDatabase(true);
    Hands op = Open(c.window);
    WaitForBox();
    // One box names the lists the load could not read; the status line says so.
    QStringList missing{QStringLiteral("the properties"), QStringLiteral("the runner list")};
    if (tabbed)
        missing << QStringLiteral("the service tabs") << QStringLiteral("the job codes of the tab");
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(R::ListsUnreadText({}).section(QLatin1Char(':'), 0, 0))) << told[0].toStdString();
    for (const QString& what : missing)
        EXPECT_TRUE(told[0].contains(what)) << what.toStdString();
    EXPECT_EQ(Status(op), R::ListsUnreadPanel());

    // The room, typed to its length and with Enter: the failure is told, the room stays.
    const QString failed = QStringLiteral("The room lookup failed");
    QLineEdit* room = op.Box("txtRoomNo");
    MsgBoxSeam::Clear();
    op.Type(room, QStringLiteral("1104"));
    Keyboard::Key(Qt::Key_Return);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 2) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    for (const QString& shown : MsgBoxSeam::ShownTexts())
        EXPECT_TRUE(shown.startsWith(failed)) << shown.toStdString();
    EXPECT_EQ(room->text(), QStringLiteral("1104"));
    EXPECT_TRUE(room->hasFocus());

    // A code with Enter: the codes cannot be read to check it; it stays in the box.
    MsgBoxSeam::Clear();
    QComboBox* code = op.Combo("cboCode");
    op.Type(code, QStringLiteral("1001"));
    Keyboard::Key(Qt::Key_Return);
    WaitForBox();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::JobCodesUnreadText(QStringLiteral("1001"))});
    EXPECT_EQ(code->currentText(), QStringLiteral("1001"));

    // The database is back: Enter on the code reads the codes and chooses it; Refresh loads what
    // the window could not, and the status line is itself again.
    CutDatabase(false);
    MsgBoxSeam::Clear();
    ASSERT_TRUE(Keyboard::Focus(code));
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(ChoiceOf(op).code, QStringLiteral("1001"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    ClickRefresh(op);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Status(op), QStringLiteral("Ready"));
    EXPECT_GT(op.Combo("cboIndv")->count(), 0);
    if (tabbed) {
        auto* tabs = op.Control<QTabWidget>("SSTab1");
        EXPECT_TRUE(tabs->isTabVisible(0));
        EXPECT_GT(op.List("ListView1")->topLevelItemCount(), 0);
    }
    EXPECT_EQ(room->text(), QStringLiteral("1104"));
}

// The status line of a window that could not load its lists, and of one whose send waits, is in
// the chosen language.
TEST_P(EntryOutage, TheStatusLineSaysListsWereNotLoadedInTheChosenLanguage)
{
    ASSERT_TRUE(TestCaptions::InstallChinese(Path(QString())));
    CutDatabase(true);
    for (const qint16 language : {qint16(10000), qint16(0)}) {
        SCOPED_TRACE(language ? "Chinese" : "English");
        Globals::Workstation.Language = language;
        ASSERT_TRUE(Module_Main::CreateLangObject());
        Hands op = Open(TheCase().window);
        const QString unread = language ? QString::fromUtf8("无法连接数据库 - 列表未加载")
                                        : QStringLiteral("Database cannot be reached - lists not loaded");
        EXPECT_TRUE(TestSupport::WaitFor([&] { return Status(op) == unread; }));
        EXPECT_EQ(Status(op), unread);
        // The line a send shows while it waits, likewise.
        EXPECT_EQ(R::WaitingForServerText(3),
                  language ? QString::fromUtf8("正在发送：等待呼叫中心服务器应答 ... 3 秒")
                           : QStringLiteral("Sending: waiting for the call-center server to answer ... 3 s"));
        delete op.w;
        Module_Main::ReleaseLangObject();
    }
    Globals::Workstation.Language = 0;
    CutDatabase(false);
}

bool Green(const QWidget* box) { return box->palette().color(QPalette::Base) == QColor(0, 255, 0); }

// The control has the keyboard, and the window shows it: the mark's frame, drawn in its colour
// just outside the control, on all four sides.
void ExpectKeyboardShownOn(const Hands& op, const char* name)
{
    SCOPED_TRACE(name);
    QWidget* control = op.Control<QWidget>(name);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), control)
        << "the keyboard is in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    QCoreApplication::processEvents();
    auto* mark = op.w->findChild<QWidget*>(QStringLiteral("olvKeyboardMark"));
    ASSERT_NE(mark, nullptr) << "the window marks no control";
    EXPECT_TRUE(mark->isVisible());
    const QRect box(control->mapTo(op.w, QPoint(0, 0)), control->size());
    EXPECT_TRUE(mark->geometry().contains(box)) << "the mark is not around the control";
    const QImage shown = op.w->grab().toImage();
    const QColor colour = JobEntry::KeyboardMark::Colour();
    const QPoint outside[] = {{box.left() - 1, box.center().y()},
                              {box.right() + 1, box.center().y()},
                              {box.center().x(), box.top() - 1},
                              {box.center().x(), box.bottom() + 1}};
    for (const QPoint& at : outside)
        EXPECT_EQ(shown.pixelColor(at * shown.devicePixelRatio()), colour) << at.x() << "," << at.y();
}

// The job-entry road as the README's "At the keyboard" gives it, key by key on both windows, with
// nothing but keys at whatever has the keyboard: Send with no item says so and how to add one;
// the code and Enter, the quantity and Enter, Enter past the other details, the runner and Enter
// add the item (on the single-list window also from the search results); Alt+D takes it out. The
// control that has the keyboard is framed all the way, and the road's green goes where the
// keyboard goes.
TEST_P(TypedEntry, TheReadmesRoadAddsAnItemAndSendWithoutOneSaysHow)
{
    const bool tabbed = TheCase().window == Window::Tabbed;
    Hands op = Open(TheCase().window);
    ASSERT_TRUE(Keyboard::Focus(op.Box("txtRoomNo")));
    ExpectKeyboardShownOn(op, "txtRoomNo");

    // A full room number is looked up as it is typed: the keyboard goes on to the code box (the
    // single-list window's search box).
    Keyboard::Type(QStringLiteral("1104"));
    ASSERT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
    ExpectKeyboardShownOn(op, tabbed ? "cboCode" : "txtSearch");

    // Send with no item: says so, and how to add one.
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(MsgBoxSeam::ShownTexts(), QStringList{R::NoItemText()});
    EXPECT_TRUE(R::NoItemText().startsWith(QStringLiteral("No item is in the list")));
    MsgBoxSeam::Clear();

    // The code box (Shift+Tab from the search box), the code and Enter.
    if (!tabbed)
        Keyboard::Key(Qt::Key_Backtab);
    ExpectKeyboardShownOn(op, "cboCode");
    Keyboard::Type(QStringLiteral("1001"));
    Keyboard::Enter();
    QLineEdit* quantity = op.Box("txtQuantity");
    ExpectKeyboardShownOn(op, "txtQuantity");
    EXPECT_TRUE(Green(quantity));

    // The quantity and Enter; Enter past the other details; the runner's first letter and Enter.
    Keyboard::Type(QStringLiteral("2"));
    Keyboard::Enter();
    auto* others = op.Control<QPlainTextEdit>("txtOthers");
    ExpectKeyboardShownOn(op, "txtOthers");
    EXPECT_FALSE(Green(quantity)) << "the green stayed on the quantity the keyboard left";
    EXPECT_TRUE(Green(others));
    Keyboard::Enter();
    QComboBox* runner = op.Combo("cboIndv");
    ExpectKeyboardShownOn(op, "cboIndv");
    EXPECT_FALSE(Green(others));
    EXPECT_TRUE(Green(runner));
    Keyboard::Type(QStringLiteral("c"));
    Keyboard::Enter();
    QTreeWidget* items = op.List("lstJobItems");
    ASSERT_EQ(items->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Row("lstJobItems", 0).value(0), QStringLiteral("1001"));
    EXPECT_EQ(op.Row("lstJobItems", 0).value(2), QStringLiteral("2"));
    EXPECT_TRUE(op.Row("lstJobItems", 0).value(3).startsWith(QStringLiteral("Chloe Lim")));
    EXPECT_FALSE(Green(runner));
    // The next item starts where the first did.
    ExpectKeyboardShownOn(op, tabbed ? "cboCode" : "txtSearch");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();

    // Tab leaves a road box without Enter: the green leaves with the keyboard.
    if (!tabbed)
        Keyboard::Key(Qt::Key_Backtab);
    Keyboard::Type(QStringLiteral("1001"));
    Keyboard::Enter();
    ExpectKeyboardShownOn(op, "txtQuantity");
    Keyboard::Key(Qt::Key_Tab);
    ExpectKeyboardShownOn(op, "txtOthers");
    EXPECT_FALSE(Green(quantity));
    Keyboard::Key(Qt::Key_Backtab);
    ExpectKeyboardShownOn(op, "txtQuantity");
    EXPECT_TRUE(Green(quantity));

    // Alt+D ("<- Del") takes the selected item out of the list.
    auto* del = op.Control<QAbstractButton>("cmdDelete");
    EXPECT_EQ(QKeySequence::mnemonic(del->text()), QKeySequence(Qt::ALT | Qt::Key_D)) << del->text().toStdString();
    ASSERT_TRUE(Keyboard::Focus(items));
    items->setCurrentItem(items->topLevelItem(0));
    Keyboard::Key(Qt::Key_D, Qt::AltModifier); // the button's click follows its press shown
    EXPECT_TRUE(TestSupport::WaitFor([items] { return items->topLevelItemCount() == 0; }, 5000));
    if (tabbed)
        return;

    // The single-list window's search: a word and Enter, Tab twice to the results, Enter on a job.
    ASSERT_TRUE(Keyboard::Focus(op.Box("txtSearch")));
    Keyboard::Type(QStringLiteral("pillow"));
    Keyboard::Enter();
    Keyboard::Key(Qt::Key_Tab);
    Keyboard::Key(Qt::Key_Tab);
    ExpectKeyboardShownOn(op, "lstJob");
    Keyboard::Enter();
    ExpectKeyboardShownOn(op, "txtQuantity");
    Keyboard::Enter();
    Keyboard::Enter();
    Keyboard::Type(QStringLiteral("c"));
    Keyboard::Enter();
    ASSERT_EQ(items->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Row("lstJobItems", 0).value(0), QStringLiteral("1002"));
}

} // namespace e2e_entrytyped
