// The ad-hoc speed-dial editor (frmAdhocSpeedDial) on the demo hotel.
#include "editorunderlock.h"
#include "routingfixture.h"
#include "whileitwaits.h"

#include "routingconfig/frmadhocspeeddial.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

namespace e2e_speeddial {

enum { ColId = 1, ColCode = 2, ColMessage = 3, ColProperty = 4, ColGroup = 5 };

class SpeedDialWindow : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    Hands<frmAdhocSpeedDial> Open()
    {
        window_ = std::make_unique<frmAdhocSpeedDial>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmAdhocSpeedDial>{window_.get()};
    }
    static void TypeMessage(const Hands<frmAdhocSpeedDial>& op, const QString& text)
    {
        auto* box = op.Control<QPlainTextEdit>("txtMessage");
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Chooses a property as a click in the combo's list does.
    static void ChooseProperty(const Hands<frmAdhocSpeedDial>& op, const QString& property)
    {
        QComboBox* c = op.Combo("cboProperty");
        const int i = c->findText(property);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    std::unique_ptr<frmAdhocSpeedDial> window_;
};

TEST_P(SpeedDialWindow, ListsEveryCodeWithThePropertyAndGroupChoices)
{
    Hands<frmAdhocSpeedDial> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Adhoc Speed Dial"));
    QComboBox* property = op.Combo("cboProperty");
    ASSERT_EQ(property->count(), 3);
    EXPECT_EQ(property->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(property->itemText(1), QStringLiteral("Harbour Tower"));
    EXPECT_EQ(property->currentText(), QStringLiteral("*"));
    EXPECT_EQ(op.Combo("cboPager")->count(), 2);
    EXPECT_EQ(op.List("lstAdhoc")->topLevelItemCount(), 3);

    // One property: its own codes only, not those of every property ("*").
    ChooseProperty(op, QStringLiteral("Harbour Tower"));
    EXPECT_EQ(op.Column("lstAdhoc", ColCode), QStringList{QStringLiteral("102")});
}

TEST_P(SpeedDialWindow, AddUpdateAndDelete)
{
    Hands<frmAdhocSpeedDial> op = Open();
    ChooseProperty(op, QStringLiteral("Harbour Tower"));
    op.Type("txtCode", QStringLiteral("103 "));
    TypeMessage(op, QStringLiteral("Don't use lift 3"));
    op.TypeCombo("cboProperty", QStringLiteral("Garden Wing"));
    op.TypeCombo("cboPager", QStringLiteral("_GW Engineering"));
    op.Click("cmdAdd");
    EXPECT_EQ(
        Rows(QStringLiteral("select code,sMessage,sProperty,sPageGroup from tbEmergency where code = '103'")),
        QStringList{QStringLiteral("103|Don't use lift 3|Garden Wing|_GW Engineering")});
    EXPECT_EQ(op.List("lstAdhoc")->topLevelItemCount(), 4); // every property after an add

    // Update one row of code 101: every row of the code takes the new message.
    op.ClickRow("lstAdhoc", ColCode, QStringLiteral("103"));
    ASSERT_EQ(op.Control<QPlainTextEdit>("txtMessage")->toPlainText(), QStringLiteral("Don't use lift 3"));
    op.ClickRow("lstAdhoc", ColCode, QStringLiteral("101"));
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("*"));
    TypeMessage(op, QStringLiteral("Evacuate now"));
    op.Click("cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("select sMessage from tbEmergency where code = '101'")),
              (QStringList{"Evacuate now", "Evacuate now"}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbEmergency")), QStringLiteral("4"));

    // Delete two selected rows.
    op.ClickRow("lstAdhoc", ColCode, QStringLiteral("102"));
    op.ClickRow("lstAdhoc", ColCode, QStringLiteral("103"), Qt::ControlModifier);
    op.Click("cmdDelete");
    EXPECT_EQ(Rows(QStringLiteral("select code from tbEmergency order by code")),
              (QStringList{"101", "101"}));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmAdhocSpeed"))) << TodaysLog().toStdString();
}

TEST_P(SpeedDialWindow, UpdateWithNoSelectedRowWritesNothing)
{
    Hands<frmAdhocSpeedDial> op = Open();
    op.Type("txtCode", QStringLiteral("101"));
    TypeMessage(op, QStringLiteral("changed"));
    op.Click("cmdUpdate");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbEmergency where sMessage = 'changed'")),
              QStringLiteral("0"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmAdhocSpeedidial - Update  : ")));
}

// The Delete of a speed dial waits for another station that holds the speed dials, and meanwhile
// the operator clicks another row: once the Delete is done and the list read again, the click
// chooses the row it was given on, wherever that row stands now (not the row that moved up into
// its place), and the next Delete deletes that row. A click given on the row being deleted, and
// the Update clicked after it, are not done: the operator is told. Keys and clicks go to the
// window as a person's do, the statements run on the station's worker.
TEST_P(SpeedDialWindow, AClickGivenDuringADeleteActsOnTheRowItWasGivenOn)
{
    const EditorUnderLock::MainWindowUp up;
    Hands<frmAdhocSpeedDial> op = Open();
    QTreeWidget* list = op.List("lstAdhoc");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList ids = op.Column("lstAdhoc", ColId);
    auto id = [&](int row) { return ids.at(row); };
    auto current = [list] { return list->currentItem() ? list->currentItem()->text(ColId) : QString(); };
    // The ids stored, and ids of the list, in the one order.
    auto byNumber = [](QStringList l) {
        std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return l;
    };
    auto stored = [this] { return Rows(QStringLiteral("select id from tbEmergency order by id")); };
    // Delete on the chosen row while another station holds the speed dials; `during` runs in the
    // Delete's wait, and the other station lets go once it has.
    auto deleteWhile = [&](const std::function<void()>& during) {
        Roads::LockHolder other(road_, dbFile_,
                                OnOdbc() ? QStringLiteral("LOCK TABLE tbEmergency IN ACCESS EXCLUSIVE MODE")
                                         : QStringLiteral("BEGIN EXCLUSIVE"),
                                60000);
        ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
        const Roads::WhileItWaits person(other, [] { return Module_Common::HeldInput::Holding(); }, during);
        op.Click("cmdDelete");
        other.Join();
        EXPECT_TRUE(person.Acted()) << "the Delete never waited";
    };

    op.ClickRow("lstAdhoc", ColId, id(0));
    MsgBoxSeam::Clear();
    deleteWhile([&] { op.ClickRow("lstAdhoc", ColId, id(1)); });
    EXPECT_EQ(stored(), byNumber({id(1), id(2)}));
    EXPECT_EQ(op.Column("lstAdhoc", ColId), QStringList({id(1), id(2)}));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return current() == id(1); }))
        << "the click landed on the row that moved into its place: " << current().toStdString();
    EXPECT_EQ(op.Box("txtCode")->text(), op.Row("lstAdhoc", ColId, id(1))->text(ColCode));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    op.Click("cmdDelete");
    EXPECT_EQ(stored(), QStringList{id(2)});

    // The row being deleted clicked during the wait, then Update.
    op.ClickRow("lstAdhoc", ColId, id(2));
    MsgBoxSeam::Clear();
    deleteWhile([&] {
        op.ClickRow("lstAdhoc", ColId, id(2));
        op.Click("cmdUpdate");
    });
    EXPECT_EQ(stored(), QStringList());
    EXPECT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    EXPECT_EQ(current(), QString());
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("You clicked the row \"")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(
        QStringLiteral("What you did after that click during the wait was not done either.")));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmAdhocSpeedidial - Update  : ")))
        << "the Update given after the click was done";
}

TEST_P(SpeedDialWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmAdhocSpeedDial> op = Open();
    op.ClickRow("lstAdhoc", ColCode, QStringLiteral("102"));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/adhoc-speed-dial.png")));
}

INSTANTIATE_TEST_SUITE_P(Roads, SpeedDialWindow, Roads::Both(), Roads::Name);

} // namespace e2e_speeddial
