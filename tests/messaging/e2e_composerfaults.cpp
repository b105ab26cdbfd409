// The ad-hoc window's speed-dial recall as an operator meets it, on both database roads: a
// message composed first survives "Find Code " closed without a choice and a code that does not
// exist; only a code found fills the message, however its row stores it.
#include "messagingfixture.h"

#include "messaging/frmadhoc.h"
#include "messaging/frmcodetemplate.h"
#include "messaging/messagingwindows.h"

#include <QPlainTextEdit>

#include <functional>

namespace e2e_composerfaults {

const QString Composed = QStringLiteral("Pool closed at 6, use the spa entrance");
// Unlike SpaMessage, the test never stores this text: code 102 must already be in the fixture's
// data with exactly this message.
const QString VipMessage = QStringLiteral("VIP arrival at the main lobby in 10 minutes");
const QString SpaMessage = QStringLiteral("Spa closed for cleaning until noon");

class SpeedDialRecall : public MessagingRoadFixture {};

TEST_P(SpeedDialRecall, OnlyACodeFoundReplacesTheComposedMessage)
{
    // All cases run in order on one window, and the loop resets only the message and the recorded
    // boxes, so a case that depends on the code box sets it itself.
    struct Case {
        const char* name;
        std::function<void(const Hands&)> act;
        QString message;   // the message afterwards
        QStringList boxes; // the boxes shown
    } cases[] = {
        {"Find Code closed without a choice",
         [](const Hands& op) {
             // Armed before the click, so that the handler is already waiting when the picker
             // opens.
             WhenShown<frmCodeTemplate>([](frmCodeTemplate& picker) { picker.reject(); });
             op.Click("Command2");
         },
         Composed,
         {}},
        {"Find Code closed without a choice over a typed code",
         [](const Hands& op) {
             // The apostrophe would end an SQL text literal early if the code were pasted into a
             // query unescaped.
             op.Type("txtEmergency", QStringLiteral("9'9"));
             WhenShown<frmCodeTemplate>([](frmCodeTemplate& picker) { picker.reject(); });
             op.Click("Command2");
         },
         Composed,
         {}},
        {"a code that does not exist, with Enter",
         [](const Hands& op) {
             op.Type("txtEmergency", QStringLiteral("9'9"));
             Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
         },
         Composed,
         {QStringLiteral("9'9 Not found in the database!!!!")}},
        {"an empty code, with Enter",
         [](const Hands& op) {
             // Clears what an earlier case may have left. The expected box starts with a blank
             // because the code in front of " Not found" is empty.
             Keyboard::SelectAllAndDelete(op.Box("txtEmergency"));
             Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
         },
         Composed,
         {QStringLiteral(" Not found in the database!!!!")}},
        {"a code chosen in Find Code",
         [](const Hands& op) {
             WhenShown<frmCodeTemplate>([](frmCodeTemplate& picker) {
                 // Nothing else in this handler closes the picker, so choosing the row has to do
                 // that too.
                 Hands{&picker}.ClickRow("lstJob", 2, QStringLiteral("102"), true);
             });
             op.Click("Command2");
         },
         VipMessage,
         {}},
        {"a code typed, with Enter",
         [](const Hands& op) {
             op.Type("txtEmergency", QStringLiteral("102"));
             Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
         },
         VipMessage,
         {}},
        {"a code stored with blanks around it, typed in other letters, with Enter",
         [](const Hands& op) {
             // Differs from the stored ' VIP9 ' in both letter case and surrounding blanks, so an
             // exact comparison would miss the row.
             op.Type("txtEmergency", QStringLiteral("vip9"));
             Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
         },
         SpaMessage,
         {}},
    };
    // SpaMessage is joined straight into the SQL literal, so it must not contain an apostrophe.
    const QString stored = Roads::RunElsewhere(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES (' VIP9 ', '") +
            SpaMessage + QStringLiteral("', '*', '_HT Housekeeping')"));
    ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
    Hands op = OpenAdhocWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Composed anew each round, since a case that finds a code leaves that code's message
        // behind.
        op.TypeMessage(Composed);
        ASSERT_EQ(op.Message(), Composed);
        MsgBoxSeam::Clear();
        c.act(op);
        EXPECT_EQ(op.Message(), c.message);
        // Compares the whole list: {} means that no box appeared, and an extra box fails the case.
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), c.boxes);
        EXPECT_TRUE(op.w->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SpeedDialRecall, Roads::Both(), Roads::Name);

} // namespace e2e_composerfaults
