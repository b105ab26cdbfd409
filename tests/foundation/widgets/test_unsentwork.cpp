// Typed work a window holds and has not sent: a close by any road asks first (No keeps the
// window and the text), a window holding nothing closes at once, a window whose work went out
// closes without a question, and the program's end asks once for every such window.
#include "boxkeys.h"
#include "keyboard.h"
#include "testsupport.h"

#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/unsentwork.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace test_unsentwork {

// The answer to the question of something other than a close, as given (no wait is on, so it comes
// before MayDiscardThen returns); false as well when none came.
bool MayDiscard(QWidget* window, const QString& question)
{
    bool yes = false;
    UnsentWork::MayDiscardThen(window, question, [&yes](bool answer) { yes = answer; });
    return yes;
}

class UnsentWorkTest : public TestSupport::ProgramFolderFixture {
protected:
    // A window with one box; it holds work while the box holds text.
    struct Window {
        std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
        QLineEdit* box = new QLineEdit(w.get());
        explicit Window(const QString& title)
        {
            w->setWindowTitle(title);
            (new QVBoxLayout(w.get()))->addWidget(box);
            UnsentWork::Watch(w.get(), [b = box] { return !b->text().trimmed().isEmpty(); });
            w->show();
        }
    };
};

TEST_F(UnsentWorkTest, ACloseAsksOnlyWhileTypedWorkIsHeld)
{
    Window one(QStringLiteral("Adhoc Messaging"));
    // Nothing typed: closed at once.
    EXPECT_FALSE(UnsentWork::Holds(one.w.get()));
    EXPECT_TRUE(one.w->close());
    EXPECT_TRUE(MsgBoxSeam::ShownBoxes().isEmpty());

    one.w->show();
    ASSERT_TRUE(Keyboard::Focus(one.box));
    Keyboard::Type(QStringLiteral("Lift 3 out of order"));
    EXPECT_TRUE(UnsentWork::Holds(one.w.get()));
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    EXPECT_FALSE(one.w->close());
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    const MsgBoxSeam::Shown question = MsgBoxSeam::ShownBoxes().first();
    EXPECT_EQ(question.kind, MsgBoxSeam::Kind::YesNo);
    EXPECT_EQ(question.parent, one.w.get());
    EXPECT_EQ(question.text, UnsentWork::CloseQuestion(one.w.get()));
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("What was typed in \"Adhoc Messaging\" has not been sent or saved.")));
    EXPECT_TRUE(one.w->isVisible());
    EXPECT_EQ(one.box->text(), QStringLiteral("Lift 3 out of order"));

    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    EXPECT_TRUE(one.w->close());
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 2);

    // Sent: closed without a question, the next close asks again.
    MsgBoxSeam::Clear();
    one.w->show();
    EXPECT_TRUE(UnsentWork::CloseSent(one.w.get()));
    EXPECT_TRUE(MsgBoxSeam::ShownBoxes().isEmpty());
    one.w->show();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    EXPECT_FALSE(one.w->close());

    // Something else that would throw the work away asks its own question.
    MsgBoxSeam::Clear();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    EXPECT_FALSE(MayDiscard(one.w.get(), QStringLiteral("Show another list?")));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Show another list?")});
    one.box->clear();
    EXPECT_TRUE(MayDiscard(one.w.get(), QStringLiteral("Show another list?")));
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
}

TEST_F(UnsentWorkTest, TheProgramsEndAsksOnceForEveryWindowHoldingWork)
{
    Window one(QStringLiteral("Adhoc Messaging"));
    Window two(QStringLiteral("New Job"));
    Window empty(QStringLiteral("Query"));
    one.box->setText(QStringLiteral("message"));
    two.box->setText(QStringLiteral("1101"));
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    EXPECT_FALSE(UnsentWork::MayEndProgram(nullptr));
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    const QString text = MsgBoxSeam::ShownTexts().first();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Adhoc Messaging\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"New Job\""))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Query"))) << text.toStdString();

    MsgBoxSeam::Clear();
    EXPECT_TRUE(UnsentWork::MayEndProgram(nullptr)); // Yes
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    for (QWidget* w : {one.w.get(), two.w.get(), empty.w.get()})
        EXPECT_TRUE(w->close());
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 1); // the windows asked no more

    // Nothing held anywhere: no question.
    MsgBoxSeam::Clear();
    EXPECT_TRUE(UnsentWork::MayEndProgram(nullptr));
    EXPECT_TRUE(MsgBoxSeam::ShownBoxes().isEmpty());
}

// Esc on a window and then a stray Enter: the question's default is No, so the typed work
// stays; only Yes itself (its letter Y) throws it away. On every road that asks.
TEST_F(UnsentWorkTest, EnterOnTheQuestionKeepsTheWorkOnlyYesThrowsItAway)
{
    const struct {
        const char* name;
        std::function<bool(QWidget*)> ask; // true when the work was thrown away
    } roads[] = {
        {"close", [](QWidget* w) { return w->close(); }},
        {"another list in its place",
         [](QWidget* w) { return MayDiscard(w, QStringLiteral("Show another list?")); }},
        {"the program's end", [](QWidget* w) { return UnsentWork::MayEndProgram(w); }},
    };
    const struct {
        const char* name;
        int key;
        bool thrownAway;
    } keys[] = {
        {"Enter", Qt::Key_Return, false},
        {"keypad Enter", Qt::Key_Enter, false},
        {"Esc", Qt::Key_Escape, false},
        {"Y", Qt::Key_Y, true},
    };
    for (const auto& road : roads) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(road.name) + ", " + k.name);
            Window one(QStringLiteral("Adhoc Messaging"));
            ASSERT_TRUE(Keyboard::Focus(one.box));
            Keyboard::Type(QStringLiteral("Lift 3 out of order"));
            bool thrownAway = false;
            const QStringList asked = BoxKeys::OnEachBox(Qt::Key(k.key), [&] { thrownAway = road.ask(one.w.get()); });
            ASSERT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
            EXPECT_TRUE(asked.first().startsWith(road.name == std::string("another list in its place")
                                                     ? QStringLiteral("Show another list?")
                                                     : QStringLiteral("What was typed in")))
                << asked.first().toStdString();
            EXPECT_EQ(thrownAway, k.thrownAway);
            if (road.name == std::string("close"))
                EXPECT_EQ(one.w->isVisible(), !k.thrownAway);
            EXPECT_EQ(one.box->text(), QStringLiteral("Lift 3 out of order"));
            one.box->clear();
            one.w->close();
        }
    }
}

} // namespace test_unsentwork
