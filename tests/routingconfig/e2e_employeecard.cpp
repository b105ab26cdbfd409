// The employee card (frmEmployeeInfoMaintain) opened as its caller opens it,
// RoutingWindows::ShowEmployeeCard(code, x, y) on the card's single instance, reading through the
// server link from the call-center server stand-in on the demo hotel.
#include "../serverlink/linkfixture.h"

#include "foundation/widgets/sharedwindows.h"
#include "routingconfig/frmemployeeinfomaintain.h"
#include "routingconfig/routingwindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class EmployeeCard : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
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

TEST_F(EmployeeCard, ShowsTheEmployeeRowOnItsThreeTabs)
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

TEST_F(EmployeeCard, EmptyFieldsShowTodayFemaleAndTheFirstEntry)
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

TEST_F(EmployeeCard, AnUnknownEmployeeLeavesTheCardAsItWas)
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

TEST_F(EmployeeCard, ScreenshotOfTheCard)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmEmployeeInfoMaintain* card = Show(QStringLiteral("E1001"));
    ASSERT_NE(card, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(card->grab().save(folder + QStringLiteral("/employee-card.png")));
}

} // namespace
