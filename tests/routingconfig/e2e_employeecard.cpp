// The employee card (frmEmployeeInfoMaintain) opened as its caller opens it,
// RoutingWindows::ShowEmployeeCard(code, x, y) on the card's single instance, reading through the
// server link from the call-center server stand-in on the demo hotel.
#include "../serverlink/linkfixture.h"
#include "hostiletext.h"

#include "foundation/clsmsgfmt.h"

#include "foundation/widgets/sharedwindows.h"
#include "routingconfig/frmemployeeinfomaintain.h"
#include "routingconfig/routingwindows.h"
#include "foundation/widgets/textboxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace e2e_employeecard {

class EmployeeCard : public RoadLinkFixture {
protected:
    void SetUp() override
    {
        RoadLinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Globals::SocketForm = link_.get();
    }
    void TearDown() override
    {
        if (frmEmployeeInfoMaintain* card = RoutingWindows::EmployeeCard())
            delete card;
        Globals::SocketForm = nullptr;
        LinkFixture::TearDown();
    }
    frmEmployeeInfoMaintain* Show(const QString& code, long x = -1, long y = -1)
    {
        RoutingWindows::ShowEmployeeCard(code, x, y);
        frmEmployeeInfoMaintain* card = RoutingWindows::EmployeeCard();
        EXPECT_NE(card, nullptr);
        return card;
    }
    // The server meets `fault` on the first query of `table`; armed turns false then.
    void FaultOnce(const char* table, CallCenterServer::Fault fault, bool& armed)
    {
        server_->SetFaultHook([table, fault, &armed](const QString&, const QStringList& statements) {
            if (!armed || !statements.join(QLatin1Char(' ')).contains(QLatin1String(table)))
                return CallCenterServer::Fault::None;
            armed = false;
            return fault;
        });
    }
    // The server that a fault stopped is back, without faults, and the link has reconnected to it.
    void ServerBack()
    {
        server_->SetFaultHook({});
        RestartServer();
        link_->ReconnectDelayMs = 100;
        link_->Timer1()->setInterval(50);
        link_->Timer1()->start();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 10000));
        link_->Timer1()->stop();
    }
    template <typename T>
    static T* C(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString Text(QWidget* w, const char* name) { return C<QLineEdit>(w, name)->text(); }
    static QString Combo(QWidget* w, const char* name) { return C<QComboBox>(w, name)->currentText(); }
};

TEST_P(EmployeeCard, ShowsTheEmployeeRowOnItsThreeTabs)
{
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), QStringLiteral("bv"));
    EXPECT_EQ(card->CurrentEmployee(), QStringLiteral("E1001"));
    EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1001"));
    EXPECT_TRUE(C<QLineEdit>(card, "txtEmployeeID")->isReadOnly());
    EXPECT_EQ(C<QLabel>(card, "lblDisplayName")->text(), QStringLiteral("John,K Smith"));
    EXPECT_TRUE(C<QRadioButton>(card, "optGender_0")->isChecked());
    EXPECT_EQ(C<QDateEdit>(card, "cboBirthDate")->date(), QDate(1985, 4, 12));
    EXPECT_EQ(C<QDateEdit>(card, "cboExpiryDate")->date(), QDate(2029, 6, 30));
    EXPECT_EQ(Combo(card, "cboGreetation"), QStringLiteral("1 - Mr"));
    EXPECT_EQ(C<QComboBox>(card, "cboGreetation")->count(), 4);
    EXPECT_EQ(Combo(card, "cboNationality"), QStringLiteral("MY - Malaysia"));
    EXPECT_EQ(Combo(card, "cboPlaceofIssue"), QStringLiteral("MY - Malaysia"));
    EXPECT_EQ(Combo(card, "cboHomeState"), QStringLiteral("KL - Kuala Lumpur"));
    EXPECT_EQ(Combo(card, "cboSection"), QStringLiteral("FO - Front Office"));
    EXPECT_EQ(Combo(card, "cboDepartment"), QStringLiteral("HK - Housekeeping"));
    EXPECT_EQ(Text(card, "txtHomeAddr3"), QStringLiteral("50450 Kuala Lumpur"));
    EXPECT_EQ(Text(card, "txtHomeEmailAddr"), QStringLiteral("john.smith@example.com"));
    EXPECT_EQ(Text(card, "txtPosition"), QStringLiteral("Duty Manager"));
    EXPECT_EQ(Text(card, "txtCompanyExt"), QStringLiteral("8001"));
    EXPECT_EQ(Text(card, "txtCompanyFaxNo"), QStringLiteral("03-2141 8001"));
    EXPECT_EQ(Text(card, "txtPagerNo"), QStringLiteral("3101"));
    EXPECT_EQ(Text(card, "txtCompanyDID"), QStringLiteral("03-2141 8101"));
    EXPECT_EQ(C<QPlainTextEdit>(card, "txtRemark")->toPlainText(),
              QStringLiteral("Speaks Malay and Cantonese"));
    EXPECT_EQ(Text(card, "txtCompanyEmail"), QStringLiteral("j.smith@harbourtower.example"));
    // Positions 7 (the display name) and 26 (the office phone) are shown nowhere.
    for (QLineEdit* box : card->findChildren<QLineEdit*>()) {
        EXPECT_NE(box->text(), QStringLiteral("John K Smith")) << box->objectName().toStdString();
        EXPECT_NE(box->text(), QStringLiteral("03-2141 8000")) << box->objectName().toStdString();
    }
    EXPECT_FALSE(C<QPushButton>(card, "cmdSave")->isVisible());
    EXPECT_FALSE(C<QPushButton>(card, "cmdDelete")->isVisible());
    EXPECT_EQ(card->pos(), QPoint(0, 0));
}

TEST_P(EmployeeCard, EmptyFieldsShowTodayFemaleAndTheFirstEntry)
{
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1002"), 4500, 3000);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(C<QLabel>(card, "lblDisplayName")->text(), QStringLiteral("Mei, Tan"));
    EXPECT_TRUE(C<QRadioButton>(card, "optGender_1")->isChecked());
    EXPECT_EQ(C<QDateEdit>(card, "cboBirthDate")->date(), QDate::currentDate());
    EXPECT_EQ(Combo(card, "cboGreetation"), QStringLiteral("3 - Ms"));
    EXPECT_EQ(Combo(card, "cboPlaceofIssue"), QStringLiteral("HK - Hong Kong")); // "" matches the first entry
    EXPECT_EQ(Combo(card, "cboHomeCountry"), QStringLiteral("SG - Singapore"));
    EXPECT_EQ(card->pos(), QPoint(300, 200));
}

TEST_P(EmployeeCard, AnUnknownEmployeeLeavesTheCardAsItWas)
{
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->LoadEmployeeDetail(QStringLiteral("E100"))); // a prefix of E1001 is no employee
    EXPECT_FALSE(card->LoadEmployeeDetail(QStringLiteral("O'Neil")));
    EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1001"));
    EXPECT_EQ(Text(card, "txtFirstName"), QStringLiteral("John"));
    card->Clear();
    EXPECT_TRUE(C<QLabel>(card, "lblDisplayName")->text().isEmpty());
    EXPECT_EQ(card->CurrentEmployee(), QStringLiteral("-1"));
    EXPECT_EQ(C<QComboBox>(card, "cboGreetation")->currentIndex(), -1);
    EXPECT_EQ(frmEmployeeInfoMaintain::FindCboKey(C<QComboBox>(card, "cboGreetation"), QStringLiteral("9")),
              -1);
    EXPECT_EQ(C<QComboBox>(card, "cboGreetation")->currentIndex(), -1);
    EXPECT_EQ(frmEmployeeInfoMaintain::FindCboKey(C<QComboBox>(card, "cboGreetation"), QStringLiteral("2")),
              1);
}

// An employee's row is found however it stores the code: with blanks around it, in other letters.
TEST_P(EmployeeCard, AnEmployeeIsFoundHoweverTheRowStoresTheCode)
{
    const struct {
        const char* name;
        const char* stored; // the code as another station stored it
        const char* code;   // the code the card is shown for
        const char* first;  // the first name shown
    } cases[] = {
        {"a blank after it", "UPDATE tbEmployeeDetails SET sEmployeeCode = 'E1001 ' WHERE sEmployeeCode = 'E1001'",
         "E1001", "John"},
        {"other letters and a blank before it",
         "UPDATE tbEmployeeDetails SET sEmployeeCode = ' e1002' WHERE sEmployeeCode = 'E1002'", "E1002", "Mei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = Roads::RunElsewhere(road_, dbFile_, QString::fromUtf8(c.stored));
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        frmEmployeeInfoMaintain* card = Show(QString::fromUtf8(c.code));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Text(card, "txtFirstName"), QString::fromUtf8(c.first));
        EXPECT_EQ(Text(card, "txtEmployeeID").trimmed().toUpper(), QString::fromUtf8(c.code));
    }
}

// Hostile text as an employee code to look up, and as the stored fields of an employee: a code
// that is no employee leaves the card as it was and the link reads on; stored fields come to
// the card as the server's record set carries them (its separators, "|" and Chr(2)-Chr(6),
// cannot travel in a value and are left out by the server), never shifted into other boxes,
// cut only to a box's visible length limit.
TEST_P(EmployeeCard, HostileTextIsLookedUpAndShownWhole)
{
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    for (const Hostile::Text& t : Hostile::Texts()) {
        EXPECT_FALSE(card->LoadEmployeeDetail(t.text)) << t.name;
        EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1001")) << t.name;
        EXPECT_TRUE(card->LoadEmployeeDetail(QStringLiteral("E1001"))) << t.name;
    }
    const QString rows = DbValue(QStringLiteral("select count(*) from tbEmployeeDetails"));
    QLineEdit* first = C<QLineEdit>(card, "txtFirstName");
    for (const Hostile::Text& t : Hostile::Texts()) {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("update tbEmployeeDetails set FirstName = ") + Module_Common::SqlText(t.text) +
                QStringLiteral(", GuestRemarks = ") + Module_Common::SqlText(t.text) +
                QStringLiteral(" where sEmployeeCode = 'E1001'"),
            err))
            << err.toStdString();
        first->clear();
        ASSERT_TRUE(card->LoadEmployeeDetail(QStringLiteral("E1001"))) << t.name;
        const QString carried = MsgFrame::FrameSafe(t.text);
        EXPECT_EQ(first->text(), TextBoxes::KeepWholeCharacters(QString(), carried, TextBoxes::TextLimit(first))) << t.name;
        EXPECT_EQ(C<QPlainTextEdit>(card, "txtRemark")->toPlainText(), carried) << t.name;
        EXPECT_EQ(Text(card, "txtLastName"), QStringLiteral("Smith")) << t.name;
        EXPECT_EQ(Text(card, "txtCompanyEmail"), QStringLiteral("j.smith@harbourtower.example")) << t.name;
        EXPECT_TRUE(card->LoadEmployeeDetail(QStringLiteral("E1002"))) << t.name; // the link reads on
    }
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbEmployeeDetails")), rows);
}

// The server goes down in the middle of the card's read (before the query ran, or after it ran
// without a reply): the window's event loop keeps running during the wait, the card keeps the
// employee it showed, the operator is told the server could not be reached, and once the server
// is back the card reads again.
TEST_P(EmployeeCard, ServerStoppedMidReadIsToldAndTheCardKeepsItsRow)
{
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    TestSupport::RecordHookedBoxes();
    for (const CallCenterServer::Fault fault :
         {CallCenterServer::Fault::StopBeforeRunning, CallCenterServer::Fault::StopAfterRunning}) {
        TestSupport::ClearHookedBoxes();
        bool armed = true;
        FaultOnce("tbEmployeeDetails", fault, armed);
        bool ticked = false;
        QTimer::singleShot(0, card, [&] { ticked = true; });
        EXPECT_FALSE(card->LoadEmployeeDetail(QStringLiteral("E1002")));
        EXPECT_FALSE(armed) << "the query never reached the server";
        EXPECT_TRUE(ticked) << "the event loop stood still during the wait";
        EXPECT_FALSE(server_->IsListening());
        EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1001"));
        EXPECT_EQ(Text(card, "txtFirstName"), QStringLiteral("John"));
        const QStringList told = TestSupport::HookedTexts();
        ASSERT_EQ(told.size(), 1) << TodaysLog().toStdString();
        EXPECT_TRUE(told.first().contains(
            frmSocket::UnreachableText(QStringLiteral("the employee's details were not read"))))
            << told.first().toStdString();

        ASSERT_NO_FATAL_FAILURE(ServerBack());
        EXPECT_TRUE(card->LoadEmployeeDetail(QStringLiteral("E1002")));
        EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1002"));
        ASSERT_TRUE(card->LoadEmployeeDetail(QStringLiteral("E1001")));
    }
}

// A code list the server does not read as the card opens: the lists read before it keep their
// entries, one box names that list, every list after it and the employee, none of them read, and
// the Save button (shown while a read is left) reads them all again first once the server is back.
TEST_P(EmployeeCard, ListsNotReadAreNamedInOneBoxAndSaveReadsThemAgain)
{
    TestSupport::RecordHookedBoxes();
    TestSupport::ClearHookedBoxes();
    bool armed = true;
    FaultOnce("tbCountry", CallCenterServer::Fault::StopBeforeRunning, armed);
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(armed) << "the list's query never reached the server";
    const QStringList told = TestSupport::HookedTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    for (const char* label : {"lblNationality", "lblHomeCountry", "lblDepartment"})
        EXPECT_TRUE(told.first().contains(C<QLabel>(card, label)->text(), Qt::CaseInsensitive))
            << label << ": " << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(C<QLabel>(card, "lblGreetation")->text(), Qt::CaseInsensitive))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("the employee's details"))) << told.first().toStdString();
    EXPECT_GT(C<QComboBox>(card, "cboGreetation")->count(), 0);
    EXPECT_EQ(Text(card, "txtEmployeeID"), QString());
    QPushButton* save = C<QPushButton>(card, "cmdSave");
    ASSERT_TRUE(save->isVisible()) << "no command reads again";

    ASSERT_NO_FATAL_FAILURE(ServerBack());
    TestSupport::ClearHookedBoxes();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(TestSupport::HookedTexts(), QStringList());
    for (const char* box : {"cboNationality", "cboHomeCountry", "cboDepartment"})
        EXPECT_GT(C<QComboBox>(card, box)->count(), 0) << box;
    EXPECT_EQ(Text(card, "txtEmployeeID"), QStringLiteral("E1001"));
    EXPECT_EQ(Text(card, "txtFirstName"), QStringLiteral("John"));
    EXPECT_FALSE(save->isVisible()) << "nothing is left to read";
}

TEST_P(EmployeeCard, ScreenshotOfTheCard)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(card->grab().save(folder + QStringLiteral("/employee-card.png")));
}

INSTANTIATE_TEST_SUITE_P(Roads, EmployeeCard, Roads::Both(), Roads::Name);

} // namespace e2e_employeecard
