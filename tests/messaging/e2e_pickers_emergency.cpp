// The duty-manager code picker as the duty-manager log opens it, and the single-pane ad-hoc
// window (frmEmergency) opened through its opener, as a menu item would, sending through the
// server link.
#include "messagingfixture.h"

#include "messaging/frmcodetemplate.h"
#include "messaging/frmdmtemplate.h"
#include "messaging/frmemergency.h"
#include "messaging/messagingwindows.h"

namespace e2e_pickers_emergency {

class PickerTest : public MessagingRoadFixture {};

TEST_P(PickerTest, DutyManagerCodePickerListsSearchesAndPicks)
{
    QString group = QStringLiteral("Complaint");
    QStringList picked;
    frmDMTemplate* picker = MessagingWindows::OpenDMTemplate(
        nullptr, [&group] { return group; }, [&picked](const QString& text) { picked << text; });
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    Hands p{picker};
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(p.Column("lstJob", 3),
              (QStringList{"Engineering", "Food & Beverage", "Front Office", "Housekeeping"}));
    EXPECT_EQ(p.Column("lstJob", 2), QStringList(4, QStringLiteral("Complaint")));

    // A second Find of the log brings the same picker forward, without reloading it.
    group = QStringLiteral("*");
    EXPECT_EQ(MessagingWindows::OpenDMTemplate(nullptr, {}, {}), picker);
    EXPECT_EQ(p.List("lstJob")->topLevelItemCount(), 4);

    // The search reads the group at the click: "*" searches every group; quotes are data.
    p.Type("txtSearch", QStringLiteral("guest's"));
    p.Click("Command1");
    EXPECT_EQ(p.Column("lstJob", 4), QStringList{"Guest's luggage delayed"});
    p.Type("txtSearch", QStringLiteral("50%"));
    Keyboard::KeyInto(p.Box("txtSearch"), Qt::Key_Return);
    EXPECT_TRUE(p.Column("lstJob", 4).isEmpty());
    p.Type("txtSearch", QStringLiteral("  "));
    p.Click("Command1");
    EXPECT_EQ(p.List("lstJob")->topLevelItemCount(), 8);
    p.Type("txtSearch", QStringLiteral("guest's"));
    p.Click("Command1");

    p.ClickRow("lstJob", 4, QStringLiteral("Guest's luggage delayed"), true);
    EXPECT_EQ(picked, QStringList{"Front Office - Guest's luggage delayed"});
    ASSERT_TRUE(TestSupport::WaitFor([] { return MessagingWindows::DMTemplate() == nullptr; }));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
}

TEST_P(PickerTest, CodePickerOfOnePropertyAndADoubleClickOnNothing)
{
    frmCodeTemplate picker(QStringLiteral("Harbour Tower"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    Hands p{&picker};
    // The property's own codes and those stored for every property.
    EXPECT_EQ(p.Column("lstJob", 2), (QStringList{"101", "101", "102"}));
    EXPECT_EQ(p.Column("lstJob", 4), (QStringList{"*", "*", "Harbour Tower"}));
    emit p.List("lstJob")->itemDoubleClicked(nullptr, 0); // no row selected: nothing picked
    EXPECT_TRUE(picker.PickedCode().isEmpty());
    EXPECT_TRUE(picker.isVisible());
    // An empty search lists the same codes: only what the recall accepts.
    p.Click("Command1");
    EXPECT_EQ(p.Column("lstJob", 2), (QStringList{"101", "101", "102"}));
    EXPECT_EQ(p.Column("lstJob", 4), (QStringList{"*", "*", "Harbour Tower"}));
}

TEST_P(PickerTest, SinglePaneWindowSendsAndClosesItself)
{
    Globals::Workstation.Property = QStringLiteral("1");
    MessagingWindows::OpenEmergency();
    frmEmergency* w = MessagingWindows::Emergency();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Adhoc Messaging"));
    // The property is fixed and hidden, its label stays; every property's people and group
    // pagers are listed once the window is open.
    EXPECT_FALSE(op.Combo("cboProperty")->isVisible());
    EXPECT_TRUE(op.Label("Label3")->isVisible());
    EXPECT_NE(op.Row("lstUser", 1, QStringLiteral("HKGrp")), nullptr);
    EXPECT_NE(op.Row("lstUser", 1, QStringLiteral("3201")), nullptr);
    EXPECT_EQ(op.List("lstSelectedUser")->columnCount(), 3);

    // "-> Add" leaves the person in the directory; "<- Del" takes one chosen row away.
    op.ClickRow("lstUser", 1, QStringLiteral("3101"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("3101"));
    op.Click("cmdSelect");
    EXPECT_EQ(op.Chosen(), (QStringList{"3101|60-3101", "3101|60-3101"}));
    op.List("lstSelectedUser")->topLevelItem(1)->setSelected(true);
    op.Click("cmdUnselect");
    EXPECT_EQ(op.Chosen(), QStringList{"3101|60-3101"});
    EXPECT_NE(op.Row("lstUser", 1, QStringLiteral("3101")), nullptr);

    // A recalled code of the fixed property chooses its group.
    op.Type("txtEmergency", QStringLiteral("102"));
    Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
    EXPECT_EQ(op.Chosen(), (QStringList{"3101|60-3101", "_HT Housekeeping|_HT Housekeeping"}));
    op.List("lstSelectedUser")->clearSelection();
    op.List("lstSelectedUser")->topLevelItem(1)->setSelected(true);
    op.Click("cmdUnselect");

    op.TypeMessage(QStringLiteral("Lift 2 out of order"));
    QPointer<frmEmergency> watch = w;
    op.Click("cmdSend");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("1 message(s) sent")})
        << TodaysLog().toStdString();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return watch.isNull(); }));
    EXPECT_EQ(
        Rows(QStringLiteral("select sPagingGroupNo, sRemarks, nPicture from tbGroupPaging where AdhocID "
                            "between 2 and 800")),
        QStringList{"60-3101|Lift 2 out of order|0"});
    ASSERT_EQ(server_->Pages().size(), 1);
    EXPECT_EQ(server_->Pages()[0].pgn, QStringLiteral("3101"));
}

// A refused send (nobody chosen) is told in one box, which says what to change.
TEST_P(PickerTest, SinglePaneWindowTellsARefusalInOneBox)
{
    MessagingWindows::OpenEmergency();
    frmEmergency* w = MessagingWindows::Emergency();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.Click("cmdSend");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("No Recipient selected !")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(server_->Pages().isEmpty());
}

TEST_P(PickerTest, SinglePaneWindowKeepsWhatItCouldNotSend)
{
    MessagingWindows::OpenEmergency();
    frmEmergency* w = MessagingWindows::Emergency();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.ClickRow("lstUser", 1, QStringLiteral("3101"));
    op.Click("cmdSelect");
    op.ClickRow("lstUser", 1, QStringLiteral("3102"));
    op.Click("cmdSelect");
    QObject::connect(server_.get(), &CallCenterServer::pageRecorded, server_.get(),
                     [this] { server_->Stop(); });
    op.Click("cmdSend");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(op.Chosen(), QStringList{"3102|60-3102"});
    EXPECT_EQ(op.Chosen(true), op.Chosen());
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts()[0].startsWith(QStringLiteral("The send ended early")));
}

TEST_P(PickerTest, ScreenshotsOfThePickersAndTheSinglePaneWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmCodeTemplate code(QStringLiteral("*"));
    code.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&code));
    EXPECT_TRUE(code.grab().save(folder + QStringLiteral("/adhoc-code-picker.png")));
    frmDMTemplate* dm = MessagingWindows::OpenDMTemplate(nullptr, [] { return QStringLiteral("*"); }, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dm));
    EXPECT_TRUE(dm->grab().save(folder + QStringLiteral("/dm-code-picker.png")));
    MessagingWindows::OpenEmergency();
    frmEmergency* w = MessagingWindows::Emergency();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.ClickRow("lstUser", 1, QStringLiteral("_HT Housekeeping"), true);
    op.Click("Command1");
    op.TypeMessage(QStringLiteral("Briefing at 14:00 in the Grand Ballroom"));
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/adhoc-single-pane.png")));
}

INSTANTIATE_TEST_SUITE_P(Roads, PickerTest, Roads::Both(), Roads::Name);

} // namespace e2e_pickers_emergency
