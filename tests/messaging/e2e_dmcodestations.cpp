// The duty-manager code table's Update and Delete, on both database roads: with no code chosen,
// and over a code another station changed or deleted since the list was loaded (on a connection
// of its own). Each is told in one box; nothing is stored and the list shows the stored codes.
#include "gapwatch.h"
#include "lockholder.h"
#include "messagingfixture.h"
#include "rowchangetold.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "messaging/frmdmcodeinput.h"
#include "messaging/messagingwindows.h"

#include <future>

namespace e2e_dmcodestations {

class DMCodeStations : public MessagingRoadFixture {
protected:
    frmDMCodeInput* Open()
    {
        frmDMCodeInput* w = MessagingWindows::OpenDMCodeInput();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // The database goes away (the connection is dropped and no new one opens) or comes back.
    void CutDatabase(bool cut)
    {
        const QString why = Roads::CutDatabase(road_, dbFile_, cut);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    // Another station's write, on a connection of its own.
    void Elsewhere(const QString& sql)
    {
        const QString why = Roads::RunElsewhere(road_, dbFile_, sql);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
};

TEST_P(DMCodeStations, AnUpdateWithNoCodeChosenIsTold)
{
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    const QStringList before = Rows(QStringLiteral("select * from tbDMCode order by id"));
    op.Type("txtItems", QStringLiteral("Late check-out"));
    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Nothing was saved.\nno row chosen")});
    EXPECT_EQ(Rows(QStringLiteral("select * from tbDMCode order by id")), before);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmDMCodeInput - Update DM Code : ")));
}

TEST_P(DMCodeStations, AnUpdateOfACodeDeletedElsewhereIsTold)
{
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.ClickRow("lstCode", 4, QStringLiteral("Airport transfer"));
    ASSERT_FALSE(op.Label("lblItem")->text().isEmpty());
    op.Type("txtItems", QStringLiteral("Airport limousine"));
    ASSERT_NO_FATAL_FAILURE(
        Elsewhere(QStringLiteral("DELETE FROM tbDMCode WHERE Items = 'Airport transfer'")));
    op.Click("cmdUpdate");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("The code \"Request / Concierge / Airport transfer\" no longer exists: it was deleted at another station "
                                   "since the list was loaded.\r\nNothing was saved. The list now shows the "
                                   "stored rows: choose the row again to make your change.")});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Items like 'Airport%'")),
              QStringList{"0"});
    EXPECT_EQ(op.Row("lstCode", 4, QStringLiteral("Airport transfer")), nullptr);
}

TEST_P(DMCodeStations, AnUpdateOrDeleteOfACodeChangedOrDeletedElsewhereIsTold)
{
    const struct {
        const char* name;
        const char* button;
        const char* elsewhere;
        const char* told; // the box's text up to its reload sentence
        const char* shownItem; // a row of the list after it ("" for none)
        bool refilled;         // the boxes show the stored code again, and the box says so
    } cases[] = {
        {"UpdateOfAChangedCode", "cmdUpdate", "UPDATE tbDMCode SET Dept = 'Bell Desk' WHERE Items = 'Airport transfer'",
         "The code \"Request / Concierge / Airport transfer\" was changed at another station since you opened it "
         "(changed there: Dept \"Concierge\" to \"Bell Desk\").",
         "Bell Desk", true},
        {"DeleteOfAChangedCode", "cmdDelete", "UPDATE tbDMCode SET Dept = 'Bell Desk' WHERE Items = 'Airport transfer'",
         "The code \"Request / Concierge / Airport transfer\" was changed at another station since you opened it "
         "(changed there: Dept \"Concierge\" to \"Bell Desk\").",
         "Bell Desk", false},
        {"DeleteOfADeletedCode", "cmdDelete", "DELETE FROM tbDMCode WHERE Items = 'Airport transfer'",
         "The code \"Request / Concierge / Airport transfer\" no longer exists: it was deleted at another station since the list was loaded.", "", false},
    };
    const QString reload = QStringLiteral(
        "\r\nNothing was saved. The list now shows the stored rows: choose the row again to make your change.");
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The code as the demo hotel holds it, before each case.
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral("DELETE FROM tbDMCode WHERE Items = 'Airport transfer'")));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral(
            "INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES ('Request', 'Concierge', 'Airport transfer')")));
        w->ReloadCodes();
        op.ClickRow("lstCode", 4, QStringLiteral("Airport transfer"));
        ASSERT_FALSE(op.Label("lblItem")->text().isEmpty());
        op.Type("txtItems", QStringLiteral("Airport limousine"));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));
        const QStringList stored = Rows(QStringLiteral("select * from tbDMCode order by id"));
        MsgBoxSeam::Clear();
        op.Click(c.button);
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.first().startsWith(QLatin1String(c.told))) << shown.first().toStdString();
        EXPECT_TRUE(shown.first().endsWith(c.refilled ? RowChangeTold::kRefilled : reload))
            << shown.first().toStdString();
        if (c.refilled) {
            EXPECT_EQ(op.Box("txtDept")->text(), QStringLiteral("Bell Desk"));
            EXPECT_EQ(op.Box("txtItems")->text(), QStringLiteral("Airport transfer"));
        }
        EXPECT_EQ(Rows(QStringLiteral("select * from tbDMCode order by id")), stored);
        if (*c.shownItem)
            EXPECT_NE(op.Row("lstCode", 3, QLatin1String(c.shownItem)), nullptr);
        else
            EXPECT_EQ(op.Row("lstCode", 4, QStringLiteral("Airport transfer")), nullptr);
    }
}

// The database goes away after a code was chosen, and comes back. The Update during the outage
// is refused; the list keeps the codes it showed. Once the database answers, the Update checks
// the code as its boxes show it (nothing changed elsewhere) and saves.
TEST_P(DMCodeStations, AnUpdateAfterAnOutageChecksTheCodeTheBoxesShow)
{
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.ClickRow("lstCode", 4, QStringLiteral("Airport transfer"));
    const QString id = op.Label("lblItem")->text();
    ASSERT_FALSE(id.isEmpty());
    op.Type("txtItems", QStringLiteral("Airport limousine"));
    const QStringList listed = op.Column("lstCode", 4);

    ASSERT_NO_FATAL_FAILURE(CutDatabase(true));
    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_FALSE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_EQ(op.Column("lstCode", 4), listed);
    ASSERT_NO_FATAL_FAILURE(CutDatabase(false));
    EXPECT_EQ(Rows(QStringLiteral("select Items from tbDMCode where id = ") + id),
              QStringList{QStringLiteral("Airport transfer")});

    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select Items from tbDMCode where id = ") + id),
              QStringList{QStringLiteral("Airport limousine")});
    EXPECT_NE(op.Row("lstCode", 4, QStringLiteral("Airport limousine")), nullptr);
}

// Two stations add the same code at once: the other station's insert is being written when Add is
// pressed. The Add looks for the code inside its own write, after the table's lock: it waits,
// finds the code and says it was added there; the code is stored once. Added again where the list
// shows it, the box names the code as stored.
TEST_P(DMCodeStations, TwoStationsAddingTheSameCodeAtOnceStoreItOnce)
{
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.Type("txtServiceCode", QStringLiteral("Request"));
    op.Type("txtDept", QStringLiteral("Front Office"));
    op.Type("txtItems", QStringLiteral("Late check-out"));
    const QString count = QStringLiteral("select count(*) from tbDMCode where Items = 'Late check-out'");
    ASSERT_EQ(Rows(count), QStringList{"0"});
    MsgBoxSeam::Clear();
    std::future<QString> other = Roads::WriteElsewhereHolding(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES ('Request', 'Front Office', "
                       "'Late check-out')"),
        800);
    op.Click("cmdAdd");
    EXPECT_EQ(other.get(), QString());
    const QString name = QStringLiteral("The code \"Request / Front Office / Late check-out\"");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("Record Already Exist !!\r\n") + name +
                    QStringLiteral(" was added at another station since the list was loaded. Nothing was "
                                   "saved. The list now shows the stored rows.")});
    EXPECT_EQ(Rows(count), QStringList{"1"}) << "stored once";
    EXPECT_NE(op.Row("lstCode", 4, QStringLiteral("Late check-out")), nullptr) << "the list shows it";

    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\n") + name +
                          QStringLiteral(" is stored already. Nothing was saved.")});
    EXPECT_EQ(Rows(count), QStringList{"1"});
}

// A code changed to the service code, department and item another code holds (typed in other
// letter case, with blanks around): refused as an Add is, in one box naming that code, with the other
// code stored before the list was read, and stored by another station as Update is pressed (the
// Update looks for the key inside its own write, after the table's lock). Nothing is written, the
// code is stored once and the boxes keep what was typed.
TEST_P(DMCodeStations, AnUpdateThatWouldGiveACodeAnotherCodesKeyIsRefusedAsAnAddIs)
{
    const QString insert = QStringLiteral(
        "INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES ('Request', 'Front Office', 'Late check-out')");
    const QString count = QStringLiteral("select count(*) from tbDMCode where Items = 'Late check-out'");
    const QString all = QStringLiteral("select * from tbDMCode order by id");
    // Named as the other code stores it, not as typed.
    const QString what = QStringLiteral("The code \"Request / Front Office / Late check-out\"");
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "stored at once");
        if (listed)
            ASSERT_NO_FATAL_FAILURE(Elsewhere(insert));
        else
            ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral("DELETE FROM tbDMCode WHERE Items = 'Late check-out'")));
        frmDMCodeInput* w = Open();
        ASSERT_NE(w, nullptr);
        Hands op{w};
        w->ReloadCodes();
        op.ClickRow("lstCode", 4, QStringLiteral("Airport transfer"));
        op.Type("txtServiceCode", QStringLiteral(" request"));
        op.Type("txtDept", QStringLiteral("front office "));
        op.Type("txtItems", QStringLiteral("Late Check-Out"));
        const QStringList before = Rows(all);
        MsgBoxSeam::Clear();
        if (listed) {
            op.Click("cmdUpdate");
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{RowChangeTold::KeyStoredText(what, true)});
            EXPECT_EQ(Rows(all), before);
        } else {
            RowChangeTold::ExpectAddOfAKeyStoredAtOnceTold(
                road_, dbFile_, insert, [&] { op.Click("cmdUpdate"); }, [&] { return Rows(count).value(0); }, what);
            EXPECT_EQ(Rows(all).mid(0, before.size()), before) << "the chosen code as it was";
        }
        EXPECT_EQ(Rows(count), QStringList{"1"});
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Items = 'Airport transfer'")),
                  QStringList{"1"});
        EXPECT_EQ(op.Box("txtItems")->text(), QStringLiteral("Late Check-Out"));
        EXPECT_EQ(op.Box("txtServiceCode")->text(), QStringLiteral(" request"));
    }
}

// Another station holds the code table so that its readers wait too (an exclusive table lock on
// PostgreSQL, an exclusive transaction on SQLite): the Update gives up after the lock wait, and the
// list's reload after it gives up the same way; through both the window answers (no gap of the
// GUI thread reaches 150 ms), and the window says that its list shows the codes as last loaded.
TEST_P(DMCodeStations, AReloadAfterAnUpdateGivenUpAnswersAndSaysTheListIsAsLastLoaded)
{
    constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);
    Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
    frmDMCodeInput* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.ClickRow("lstCode", 4, QStringLiteral("Airport transfer"));
    ASSERT_FALSE(op.Label("lblItem")->text().isEmpty());
    op.Type("txtItems", QStringLiteral("Airport limousine"));
    const QStringList listed = op.Column("lstCode", 4);
    const QString caption = w->windowTitle();
    MsgBoxSeam::Clear();

    Roads::LockHolder other(road_, dbFile_,
                            road_ == Roads::Road::Odbc ? QStringLiteral("LOCK TABLE tbDMCode IN ACCESS EXCLUSIVE MODE")
                                                       : QStringLiteral("BEGIN EXCLUSIVE"),
                            30000);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    TestSupport::GapWatch watch;
    op.Click("cmdUpdate");
    EXPECT_LT(watch.Largest(), TestSupport::GapWatch::AnsweringBound(kLockWaitSeconds)) << "the window did not answer for that long";
    other.Release();
    other.Join();

    EXPECT_TRUE(MsgBoxSeam::ShownTexts().join(u'\n').contains(Module_Common::LockWaitText(kLockWaitSeconds)))
        << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.Column("lstCode", 4), listed);
    EXPECT_TRUE(w->ReloadFailed().startsWith(
        QStringLiteral("The list could not be read again and shows the rows as they were last loaded: another "
                       "station is saving the rows it reads")))
        << w->ReloadFailed().toStdString();
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("shows the rows as they were last loaded")));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Items = 'Airport limousine'")),
              QStringList{"0"});
    // Read again once the other station is done: the window no longer says it.
    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(w->ReloadFailed(), QString());
    EXPECT_EQ(w->windowTitle(), caption);
}

INSTANTIATE_TEST_SUITE_P(Roads, DMCodeStations, Roads::Both(), Roads::Name);

} // namespace e2e_dmcodestations
