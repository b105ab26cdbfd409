// What a job-entry window says and leaves in view, on both windows and both database roads: a
// common area without a call path proposes no runner, and Enter lists nothing until the operator
// picks one; the window's refusals and its discard question speak the chosen language, the
// question's buttons as its text; a notice that comes while a job is typed covers none of the
// boxes the job is typed in, nor a box that waits for its answer, which stays in front of it.
#include "chinesecaptions.h"
#include "jobentrylinkfixture.h"

#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmincomingmessage.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QRadioButton>

#include <functional>

namespace e2e_ownwords {

using namespace JobEntryTests;
using TestSupport::WaitFor;

using OwnWords = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, OwnWords, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// Common Area (its option and Space), the location's floor picked, the location ticked by a click
// on its name.
void TickLocation(const Hands& op, const QString& floor, const QString& id)
{
    ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>("optLocation_1")));
    Keyboard::Key(Qt::Key_Space);
    op.Pick(op.Combo("cboFloor"), floor);
    QTreeWidget* locations = op.List("lstLocation");
    for (int i = 0; i < locations->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = locations->topLevelItem(i);
        if (row->text(1) != id)
            continue;
        locations->scrollToItem(row);
        const QRect name = locations->visualRect(locations->indexFromItem(row, 3));
        QTest::mouseClick(locations->viewport(), Qt::LeftButton, {}, name.center());
        ASSERT_EQ(row->checkState(0), Qt::Checked);
        return;
    }
    FAIL() << "no location " << id.toStdString();
}

// A message box as it is shown on screen (not answered by the tests' seam): its text and its
// buttons' captions (the access key's mark taken out); `whileShown` runs while it waits, then the
// key answers it. A failure when no box comes.
struct ShownBox {
    QString text;
    QStringList buttons;
};
ShownBox AnswerTheBox(Qt::Key key, const std::function<void()>& act, const std::function<void(QMessageBox&)>& whileShown = {})
{
    ShownBox seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !seen.text.isEmpty())
            return;
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        if (whileShown)
            whileShown(*box);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, key);
    });
    const bool seam = MsgBoxSeam::Enabled();
    MsgBoxSeam::Enable(false);
    watcher.start();
    act();
    // A box the act asks for at a later turn of the event loop (Esc's question) is waited for.
    EXPECT_TRUE(WaitFor([&] { return !seen.text.isEmpty(); })) << "no box came";
    watcher.stop();
    MsgBoxSeam::Enable(seam);
    return seen;
}

TEST_P(OwnWords, ACommonAreaWithoutACallPathProposesNoRunnerAndListsNothingUntilOneIsPicked)
{
    // Floor 1 of the Harbour Tower (its café, 1L03) has no call path for any job type.
    const QString removed = Roads::RunElsewhere(road_, dbFile_, QStringLiteral("DELETE FROM tbJobExpireLocation WHERE sFloor = '1'"));
    ASSERT_TRUE(removed.isEmpty()) << removed.toStdString();
    TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    const Hands op = Open(TheCase().window);
    ASSERT_NO_FATAL_FAILURE(TickLocation(op, QStringLiteral("1"), QStringLiteral("1L03")));
    ChooseCode(op, QStringLiteral("5001"));
    QComboBox* runner = op.Combo("cboIndv");
    EXPECT_EQ(runner->currentIndex(), -1);
    EXPECT_TRUE(runner->currentText().trimmed().isEmpty()) << runner->currentText().toStdString();

    // The item road: quantity, Enter, Enter past the other details, Enter in the runner box: nothing
    // is listed, the refusal says why in Chinese, and the keyboard stays in the runner box.
    Keyboard::Type(QStringLiteral("1"));
    Keyboard::Enter();
    Keyboard::Enter();
    ASSERT_TRUE(runner->hasFocus());
    MsgBoxSeam::Clear();
    Keyboard::Enter();
    QTreeWidget* items = op.List("lstJobItems");
    EXPECT_EQ(items->topLevelItemCount(), 0);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("此项目未选择执行人")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_TRUE(runner->hasFocus());

    // A runner picked by the first letters of the name: Enter lists the item for that runner.
    Keyboard::Type(QStringLiteral("chl"));
    Keyboard::Enter();
    ASSERT_EQ(items->topLevelItemCount(), 1);
    const QString listed = op.Row("lstJobItems", 0).join(QLatin1Char('|'));
    EXPECT_TRUE(listed.contains(QStringLiteral("Chloe"))) << listed.toStdString();
}

TEST_P(OwnWords, TheWindowsRefusalsAndItsDiscardQuestionSpeakTheChosenLanguage)
{
    TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    const Hands op = Open(TheCase().window);
    auto send = [&] {
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Box("txtRoomNo")));
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    };
    send();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("房号无效。")});

    MsgBoxSeam::Clear();
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("9999"));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("找不到房间！！\n")))
        << MsgBoxSeam::ShownTexts().first().toStdString();

    if (TheCase().window == Window::Tabbed) {
        // An item named for nobody (Enter in an empty free-text box), then Send.
        op.Retype(op.Box("txtRoomNo"), QStringLiteral("1206"));
        ChooseCode(op, QStringLiteral("5001"));
        op.Enter(op.Box("txtQuantity"));
        op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
        op.Enter(op.Box("txtAssign"));
        ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
        send();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("未选择执行人")});
    }

    // The discard question (Close), as it shows on screen: its text names the No button it has.
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1206"));
    auto* close = op.w->findChild<QAction*>(QStringLiteral("mnuClose"));
    ASSERT_NE(close, nullptr);
    const ShownBox question = AnswerTheBox(Qt::Key_N, [&] { close->trigger(); });
    EXPECT_TRUE(question.text.contains(QStringLiteral("“否”"))) << question.text.toStdString();
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("是 (Y)"), QStringLiteral("否 (N)")}));
    EXPECT_TRUE(op.w->isVisible()); // N keeps the window with what was typed
}

TEST_P(OwnWords, ANoticeLeavesTheJobsBoxesAndAWaitingBoxInView)
{
    const Hands op = Open(TheCase().window);
    auto notice = std::make_unique<frmIncomingMessage>();
    notice->Park();
    int jobs = 10100;
    auto comes = [&] {
        ASSERT_TRUE(notice->AddNewMessage(2, QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t%1\t---").arg(++jobs)));
        ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
    };
    auto covers = [&](const QRect& area) { return notice->frameGeometry().intersects(area); };
    auto coversControl = [&](const char* name) {
        QWidget* c = op.Control<QWidget>(name);
        return c->isVisible() && covers(QRect(c->mapToGlobal(QPoint(0, 0)), c->size()));
    };
    for (const char* mode : {"optLocation_0", "optLocation_1"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>(mode)));
        Keyboard::Key(Qt::Key_Space);
        ASSERT_NO_FATAL_FAILURE(comes());
        for (const char* control : {"cboCode", "lstJobItems", "txtRequest", "cboRequest"})
            EXPECT_FALSE(coversControl(control)) << control;
        notice->cmdCancel_Click();
    }

    // Send with nothing typed: the refusal waits for its answer while a notice comes; the notice
    // keeps clear of it, and the box is still the one the program waits on (which window has the
    // keyboard is the window manager's: the desktop test looks at it).
    ASSERT_TRUE(Keyboard::Focus(op.Box("txtRoomNo")));
    bool clear = false;
    bool boxKeptKeyboard = false;
    const ShownBox refusal = AnswerTheBox(
        Qt::Key_Return, [&] { Keyboard::Key(Qt::Key_S, Qt::AltModifier); },
        [&](QMessageBox& box) {
            comes();
            clear = !covers(box.frameGeometry());
            boxKeptKeyboard = QApplication::activeModalWidget() == &box;
        });
    EXPECT_EQ(refusal.text, QStringLiteral("Invalid Room No."));
    EXPECT_TRUE(clear);
    EXPECT_TRUE(boxKeptKeyboard);
}

} // namespace e2e_ownwords
