// The shared state: each group's defaults, and one reset that brings all of them back.
#include "foundation/captions.h"
#include "foundation/globals.h"

#include <gtest/gtest.h>

namespace test_globals {

// Writes a value into fields of the four groups Workstation, User, Link and Session, calls the one
// reset, then compares each field with its literal or named default. The groups are static state
// shared by whatever runs in the process, so the closing reset also leaves nothing of this test
// behind.
TEST(Globals, ResetBringsEveryGroupBackToItsDefaults)
{
    // Each value must differ from the field's default, or its check would pass even if the reset
    // skipped the field: AllowVacant goes to false because it defaults to true. The dates must be
    // real ones too (2024 is a leap year, so 29 February is valid), since an invalid date would
    // satisfy the isValid checks beforehand.
    Globals::Workstation.SQLServer = true;
    Globals::Workstation.CompanyName = QStringLiteral("Grand Hotel");
    Globals::Workstation.DataSource = QStringLiteral("hotel.db");
    Globals::Workstation.Language = 10000;
    Globals::Workstation.DBPassword = QStringLiteral("changed");
    Globals::Workstation.AllowVacant = false;
    Globals::User.UserID = QStringLiteral("op1");
    Globals::User.UseSystemDate = true;
    Globals::User.StartDate = QDate(2024, 2, 1);
    Globals::User.EndDate = QDate(2024, 2, 29);
    Globals::User.RefreshTime = 30;
    Globals::User.ReplyAllowed = true;
    Globals::Link.CCServerIP = QStringLiteral("10.0.0.9");
    Globals::Link.FTPPort = 2121;
    Globals::Session.LangObject = std::make_shared<clsLanguage>();
    Globals::Session.RefreshBusy = true;

    Globals::Reset();

    // DBUser is not written above, so its line pins the default alone.
    EXPECT_FALSE(Globals::Workstation.SQLServer);
    EXPECT_EQ(Globals::Workstation.CompanyName, QStringLiteral("Unknown"));
    EXPECT_EQ(Globals::Workstation.DataSource, QStringLiteral("VuviVedari.mdb"));
    EXPECT_EQ(Globals::Workstation.Language, 0);
    EXPECT_EQ(Globals::Workstation.DBUser, QStringLiteral("sa"));
    EXPECT_EQ(Globals::Workstation.DBPassword, QStringLiteral("qxt"));
    EXPECT_TRUE(Globals::Workstation.AllowVacant);
    EXPECT_TRUE(Globals::User.UserID.isEmpty());
    EXPECT_FALSE(Globals::User.UseSystemDate); // no row read yet: the whole range, as a 0 would
    EXPECT_FALSE(Globals::User.StartDate.isValid());
    EXPECT_FALSE(Globals::User.EndDate.isValid());
    EXPECT_EQ(Globals::User.RefreshTime, UserView::DefaultRefreshSeconds);
    EXPECT_FALSE(Globals::User.ReplyAllowed);
    EXPECT_EQ(Globals::Link.CCServerIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Globals::Link.FTPPort, 0);
    EXPECT_EQ(Globals::Session.LangObject, nullptr);
    EXPECT_FALSE(Globals::Session.RefreshBusy);
}

} // namespace test_globals
