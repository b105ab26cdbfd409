// What a settling window (follow-up, re-assignment, courtesy call) shows and sends is the job as
// the database holds it, not as an old list or an earlier reply showed it:
//  - the follow-up dialog opened from a job-list row that is a refresh old shows the job as it is
//    now, and says what changed since the row before the person chooses;
//  - a window opened while the database could not be read reads the job before it sends, sends
//    nothing until it could, and shows the job before it stores anything;
//  - a refusal because the server's database cannot be reached says so, read from the reply to
//    that request only.
// On both database roads; the other station works through its own windows as "supervisor".
#include "settlingforms.h"

#include "joblookup/lookupwindowutil.h"
#include "standins/sqlbatch.h"

#include <ctime>

namespace e2e_settlingseen {

using TestSupport::WaitFor;

class SettlingSeen : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The server again, over a database it can be made to find out of reach.
        Globals::SocketForm = nullptr;
        link_.reset();
        QString error;
        BatchExecutor real = StandinDb::OpenExecutor(Odbc(), Roads::RoadSource(road_, dbFile_), &error);
        ASSERT_TRUE(real) << error.toStdString();
        server_ = std::make_unique<CallCenterServer>([this, real](const Batch& batch) {
            if (serverDatabaseDown_ && serverDatabaseDown_(batch.statements.join(QLatin1Char(' ')))) {
                BatchOutcome out;
                out.error = QStringLiteral("The database cannot be reached");
                out.databaseDown = true;
                return out;
            }
            return real(batch); // with its checks, as the server runs it
        });
        ASSERT_NO_FATAL_FAILURE(StartLink(CallCenterServer::Options{}));
        Globals::SocketForm = link_.get();
        Module_Main::ReleaseCachedLists();
        Module_Main::LoadJobTypeList(link_.get());
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, server_.get(),
                         [this](const QString& frame) { frames_ << frame; });
    }
    void TearDown() override
    {
        ClientDatabase(true);
        SettlingFixture::TearDown();
    }

    // This station's own database connection out of reach (the server's stays): on the SQLite
    // road the file is looked for where there is none, on the ODBC road the login is refused.
    void ClientDatabase(bool reachable)
    {
        if (reachable == clientReachable_)
            return;
        clientReachable_ = reachable;
        QString& setting = Odbc() ? Globals::Workstation.DBUser : Globals::Workstation.DataSource;
        if (reachable) {
            setting = savedSetting_;
        } else {
            savedSetting_ = setting;
            setting = Odbc() ? QStringLiteral("olv_nobody") : Path(QStringLiteral("nowhere/hotel.db"));
        }
        Module_Common::ResetConnections();
    }

    // The database back as a database server comes back: the settings name it again, and nothing
    // at this station is opened afresh for it.
    void ClientDatabaseBackAsItWas()
    {
        if (clientReachable_)
            return;
        clientReachable_ = true;
        (Odbc() ? Globals::Workstation.DBUser : Globals::Workstation.DataSource) = savedSetting_;
    }
    // Opens the form on the job (the panel loaded) and fills it; the re-assignment names
    // "Night desk" in the free-text box, since the runner directory may not be read.
    QPointer<QWidget> OpenReady(Form form, const QString& job, int status)
    {
        QPointer<QWidget> alive = OpenShown(form, job, status);
        if (alive.isNull())
            return alive;
        if (form != Form::FollowUp)
            EXPECT_TRUE(WaitFor([&] { return !Text(alive, "lblStatus").isEmpty(); }));
        if (form == Form::Assign) {
            Keyboard::KeyInto(Control(alive, "optType_1"), Qt::Key_Space);
            Keyboard::TypeInto(Control(alive, "txtAssign"), QStringLiteral("Night desk"));
        }
        return alive;
    }

    static QStringList Offered(QWidget* w)
    {
        auto* box = Control<QComboBox>(w, "cboStatus");
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Sends the window, which then closes with no box, and finds what it stored.
    void SendAndFind(Form form, QPointer<QWidget>& alive, const char* storedSql, const char* stored)
    {
        MsgBoxSeam::Clear();
        Send(form, alive);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Rows(QLatin1String(storedSql)), QStringList{QLatin1String(stored)});
        delete alive.data();
    }
    int QueryFrames() const { return int(Frames(QStringLiteral("MSGQ")).size()); }

    std::function<bool(const QString& batch)> serverDatabaseDown_;
    bool clientReachable_ = true;
    QString savedSetting_;
};

// The follow-up dialog opened from a job-list row that changed since the list was loaded: the
// dialog shows the status as the database holds it, offers what follows from it, and a box says
// what changed before the person chooses. An old row that says "Opened" no longer lets a job
// completed elsewhere be cancelled.
TEST_P(SettlingSeen, AFollowUpOpenedFromAnOldListShowsTheJobAsItIsNow)
{
    const struct {
        const char* name;
        const char* job;
        const char* listedStatus;
        const char* listedAssignee;
        Form otherForm; // what the other station does meanwhile (status for a follow-up)
        int otherStatus;
        const char* shown; // the dialog's status label then
        const char* told;  // part of the box; "" = no box
    } cases[] = {
        {"a courtesy call is no change of the row", "10001", "Opened", "3101", Form::Courtesy, 0, "Opened",
         ""},
        {"completed there", "10001", "Opened", "3101", Form::FollowUp, 0, "Completed",
         "Job 10001 has changed since the job list showed it Opened, assigned to 3101.\nIt is now Completed, "
         "assigned to Aisha Rahman (supervisor completed it at "},
        {"cancelled there", "10003", "Pending", "4102", Form::FollowUp, 3, "Cancelled",
         "Job 10003 has changed since the job list showed it Pending, assigned to 4102.\nIt is now "
         "Cancelled, "
         "assigned to Irfan Yusof (supervisor cancelled it at "},
        {"re-assigned there", "10002", "Opened", "4101", Form::Assign, 0, "Opened",
         "Job 10002 has changed since the job list showed it Opened, assigned to 4101.\nIt is now Opened, "
         "assigned to Ben Tan (supervisor re-assigned it to Ben Tan at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            SettleAs(QStringLiteral("supervisor"), c.otherForm, QLatin1String(c.job), c.otherStatus));
        const QStringList afterTheOther = Stored(QLatin1String(c.job));
        // The row as the list showed it before the other station's act.
        MsgBoxSeam::Clear();
        QPointer<frmReplyMessage> w = JobLookupWindows::OpenFollowUpWindow(
            QLatin1String(c.job), QLatin1String(c.listedStatus), QLatin1String(c.listedAssignee));
        ASSERT_FALSE(w.isNull());
        ASSERT_TRUE(TestSupport::SettleStationWorker()); // the dialog has read the job
        EXPECT_EQ(Text(w, "lblnStatus"), QLatin1String(c.shown));
        if (!*c.told) {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
                << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
            EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Info);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QLatin1String(c.told)))
                << MsgBoxSeam::ShownTexts().first().toStdString();
        }
        EXPECT_EQ(Offered(w).size(), QLatin1String(c.shown) == QLatin1String("Completed") ? 1 : 5);
        if (QLatin1String(c.shown) == QLatin1String("Completed")) {
            // Only "completed" is offered; sending it stores nothing over the other station's.
            MsgBoxSeam::Clear();
            ClickToolbar(w, "Toolbar1_1");
            EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                      QStringList{QStringLiteral("Status already updated as completed !")});
            EXPECT_TRUE(WaitFor([&] { return w.isNull(); }));
        }
        EXPECT_EQ(Stored(QLatin1String(c.job)), afterTheOther);
        delete w.data();
    }
}

// A window opened while this station's database could not be read: its Send reads the job first.
// While it still cannot be read nothing is sent; once it can, the window shows the job as it is
// (settled meanwhile at another station) and sends nothing that time; the next Send stores the
// change the person made knowing it.
TEST_P(SettlingSeen, AWindowThatCouldNotReadTheJobReadsItBeforeItSends)
{
    const struct {
        Form form;
        int status;
        const char* job;
        Form otherForm;
        int otherStatus;
        const char* told;      // how the second box goes on after "Job <n> could not be read ... It is now "
        const char* shown;     // the window's status then (the label, or the panel's code)
        const char* storedSql; // what is stored at last
        const char* stored;
    } cases[] = {
        {Form::FollowUp, 0, "10003", Form::FollowUp, 3,
         "Cancelled, assigned to Irfan Yusof (supervisor cancelled it at ", "Cancelled",
         "select count(*) from tbJobFollowUp where nJobID = 10003 and sAddedBy = 'operator' and nStatus = 0",
         "1"},
        {Form::Assign, 0, "10001", Form::FollowUp, 3,
         "Cancelled, assigned to Aisha Rahman (supervisor cancelled it at ", "3",
         "select sAssignToDept from tbJobMaster where nJobID = 10001", "Night desk"},
        {Form::Courtesy, 0, "10002", Form::FollowUp, 0,
         "Completed, assigned to Henry Chua (supervisor completed it at ", "0",
         "select Agent from tbCourtesy where JobID = 10002", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const QString job = QLatin1String(c.job);
        ClientDatabase(false);
        MsgBoxSeam::Clear();
        // The panel comes from the server, whose database answers; the runner directory is read
        // from this station's database: the re-assignment names "Night desk".
        QPointer<QWidget> alive = OpenReady(c.form, job, c.status);
        ASSERT_FALSE(alive.isNull());

        // Still out of reach: nothing is sent (the re-assignment reads the runners it could not read
        // first, and says so).
        const int framesBefore = QueryFrames();
        MsgBoxSeam::Clear();
        Send(c.form, alive);
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
            c.form == Form::Assign
                ? QStringLiteral("The runners (the paging directory) could not be read: ")
                : QStringLiteral("Job ") + job +
                      QStringLiteral(" could not be read from the database when this window opened, and it cannot "
                                     "be read now")))
            << MsgBoxSeam::ShownTexts().first().toStdString();
        EXPECT_EQ(QueryFrames(), framesBefore);
        ASSERT_FALSE(alive.isNull()) << "the window stays, with what was entered";

        // Back, after another station settled the job: it is shown, nothing stored yet.
        ClientDatabase(true);
        ASSERT_NO_FATAL_FAILURE(SettleAs(QStringLiteral("supervisor"), c.otherForm, job, c.otherStatus));
        const QStringList afterTheOther = Stored(job);
        Send(c.form, alive);
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(
            told.startsWith(QStringLiteral("Job ") + job +
                            QStringLiteral(" could not be read from the database when this window opened. "
                                           "It is now ") +
                            QLatin1String(c.told)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved."))) << told.toStdString();
        EXPECT_EQ(Stored(job), afterTheOther);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(WaitFor([&] {
            return Text(alive, c.form == Form::FollowUp ? "lblnStatus" : "lblStatus") ==
                   QLatin1String(c.shown);
        })) << Text(alive, c.form == Form::FollowUp ? "lblnStatus" : "lblStatus").toStdString();

        // Seen: the next Send stores what the person chose.
        SendAndFind(c.form, alive, c.storedSql, c.stored);
    }
}

// A window opened while this station's database could not be read says so as it opens. The
// database then comes back as a server does (nothing at this station is reset): the first Send
// reads the job afresh and shows it, the next stores the change.
TEST_P(SettlingSeen, AWindowOpenedInAnOutageSaysSoAndItsFirstSendOnceBackReadsTheJob)
{
    const struct {
        Form form;
        const char* job;
        const char* storedSql;
        const char* stored;
    } cases[] = {
        {Form::FollowUp, "10003",
         "select count(*) from tbJobFollowUp where nJobID = 10003 and sAddedBy = 'operator' and nStatus = 0", "1"},
        {Form::Assign, "10001", "select sAssignToDept from tbJobMaster where nJobID = 10001", "Night desk"},
        {Form::Courtesy, "10002", "select Agent from tbCourtesy where JobID = 10002", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const QString job = QLatin1String(c.job);
        ClientDatabase(false);
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenReady(c.form, job, 0);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().join(u'\n').contains(
            QStringLiteral("Job ") + job + QStringLiteral(" cannot be read from the database now")))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();

        ClientDatabaseBackAsItWas();
        MsgBoxSeam::Clear();
        Send(c.form, alive);
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
            QStringLiteral("Job ") + job +
            QStringLiteral(" could not be read from the database when this window opened. It is now ")))
            << MsgBoxSeam::ShownTexts().first().toStdString();
        ASSERT_FALSE(alive.isNull());
        SendAndFind(c.form, alive, c.storedSql, c.stored);
    }
}

// A settled stamp stored in another form than the one a station writes (the ISO "T" form that
// Qt's SQLite driver writes for a bound date-time, a date alone, a local time that a summer-time
// change skips) is no change at another station: each window stores its change at the first Send.
TEST_P(SettlingSeen, ASettledStampStoredInAnotherFormIsNoChange)
{
    const struct {
        const char* name;
        const char* stamp;
        const char* zone; // the station's time zone ("" = as it is)
    } stamps[] = {
        {"the ISO T form", "2026-03-05T10:00:00.000", ""},
        {"a date alone", "2026-03-05", ""},
        {"a local time that summer time skips", "2026-03-29 02:30:00", "Europe/Berlin"},
    };
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto setZone = [&](const char* z) {
        if (*z)
            qputenv("TZ", z);
        else if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    };
    for (const auto& st : stamps) {
        for (Form form : {Form::FollowUp, Form::Assign, Form::Courtesy}) {
            SCOPED_TRACE(std::string(st.name) + ", " + FormName(form));
            const QString job = QStringLiteral("10003");
            ASSERT_NO_FATAL_FAILURE(Direct(QStringLiteral("update tbJobMaster set sSettledBy = '4102', "
                                                          "dtSettledDate = '") +
                                           QLatin1String(st.stamp) + QStringLiteral("' where nJobID = 10003")));
            const QString countSql =
                form == Form::Courtesy
                    ? QStringLiteral("select count(*) from tbCourtesy where JobID = 10003")
                    : QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10003");
            const int before = Rows(countSql).value(0).toInt();
            setZone(st.zone);
            QPointer<QWidget> alive = OpenReady(form, job, 2); // a follow-up: Pending again
            if (!alive.isNull()) {
                MsgBoxSeam::Clear();
                Send(form, alive);
                EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
                    << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
                delete alive.data();
            }
            setZone("");
            EXPECT_EQ(Rows(countSql).value(0).toInt(), before + 1);
        }
    }
}

// A job the window cannot find in tbJobMaster (the job list shows scheduled jobs too: the demo's
// wake-up call 10011 is in tbJobMasterSchedule): each settling window says at open what it is, as
// Send would (a scheduled job, due at ..., nothing to settle yet), not that it changed since the
// list showed it; it offers nothing to send and sends nothing.
TEST_P(SettlingSeen, AScheduledJobIsToldAtOpenAndNothingIsOfferedToSend)
{
    const struct {
        Form form;
        const char* send; // the command that sends
    } cases[] = {{Form::FollowUp, "Toolbar1_1"}, {Form::Assign, "cmdUpdate"}, {Form::Courtesy, "cmdSave"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive;
        if (c.form == Form::FollowUp) {
            // As the job list opens it on the row it shows "Scheduled".
            alive = JobLookupWindows::OpenFollowUpWindow(QStringLiteral("10011"), QStringLiteral("Scheduled"));
        } else {
            alive = OpenShown(c.form, QStringLiteral("10011"));
        }
        ASSERT_FALSE(alive.isNull());
        ASSERT_TRUE(WaitFor([&] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Job 10011 is a scheduled job (Mei Chen-1xWake-Up Call), due at ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("not raised yet: there is nothing to settle yet.")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("changed since"))) << told.toStdString();
        if (c.form == Form::FollowUp) {
            EXPECT_EQ(Control<QComboBox>(alive, "cboStatus")->count(), 0);
            auto* send = alive->findChild<QAction*>(QLatin1String(c.send));
            ASSERT_NE(send, nullptr);
            EXPECT_FALSE(send->isEnabled());
        } else {
            EXPECT_FALSE(Control<QPushButton>(alive, c.send)->isEnabled());
        }
        // The window's own reads are done as it opens; Send adds no request.
        const int framesBefore = QueryFrames();
        Send(c.form, alive);
        ASSERT_FALSE(alive.isNull()) << "the window stays";
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_EQ(QueryFrames(), framesBefore);
        delete alive.data();
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10011")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbCourtesy where JobID = 10011")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(QStringLiteral("select nStatus from tbJobMasterSchedule where nJobID = 10011")),
              QStringList{QStringLiteral("8")});
}

// The server answers that its database cannot be reached: each window says so (not that the
// server refused), keeps what was entered, and stores it once the database is back.
TEST_P(SettlingSeen, ARefusalBecauseTheServersDatabaseIsDownSaysSo)
{
    const struct {
        Form form;
        const char* job;
        const char* batch; // a part of the batch the server cannot run
        const char* notDone;
        const char* storedSql;
        const char* stored;
    } cases[] = {
        {Form::FollowUp, "10003", "tbJobFollowUp", "the follow-up was not saved",
         "select nStatus from tbJobMaster where nJobID = 10003", "0"},
        {Form::Assign, "10001", "ReAssign Job", "the job was not re-assigned",
         "select sAssignToDept from tbJobMaster where nJobID = 10001", "Ben Tan"},
        {Form::Courtesy, "10002", "tbCourtesy", "the courtesy call was not saved",
         "select Agent from tbCourtesy where JobID = 10002", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const QString job = QLatin1String(c.job);
        QPointer<QWidget> alive = OpenShown(c.form, job);
        ASSERT_FALSE(alive.isNull());
        if (c.form != Form::FollowUp)
            ASSERT_TRUE(WaitFor([&] { return !Text(alive, "lblStatus").isEmpty(); }));
        const QStringList before = Stored(job);
        const QString part = QLatin1String(c.batch);
        serverDatabaseDown_ = [part](const QString& batch) {
            return batch.contains(part, Qt::CaseInsensitive) &&
                   !batch.startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        };
        MsgBoxSeam::Clear();
        Send(c.form, alive);
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_EQ(
            MsgBoxSeam::ShownTexts().first(),
            QStringLiteral("The call-center server cannot reach its database: ") + QLatin1String(c.notDone) +
                QStringLiteral(". Nothing was changed; send again once the server's database is back."));
        EXPECT_EQ(Stored(job), before);
        ASSERT_FALSE(alive.isNull());

        serverDatabaseDown_ = nullptr;
        SendAndFind(c.form, alive, c.storedSql, c.stored);
    }
}

// Why a request failed is read from the reply to that request: after a reply that said the
// server's database is down, a request that was never built (or never answered) is not taken for
// another such reply.
TEST_P(SettlingSeen, TheCauseIsReadFromTheReplyToThisRequestOnly)
{
    const QString refused = QStringLiteral("refused");
    const QString down = QStringLiteral("The call-center server cannot reach its database: not done. Nothing "
                                        "was changed; send again once the "
                                        "server's database is back.");
    serverDatabaseDown_ = [](const QString&) { return true; };
    EXPECT_FALSE(link_->SendQueryWithoutRSCmd(QStringLiteral("Test"), QStringLiteral("select 1")));
    EXPECT_TRUE(link_->ServerDatabaseDown());
    EXPECT_EQ(LookupWindowUtil::FailureText(link_.get(), QStringLiteral("not done"), refused), down);

    // A frame that cannot be built (a character no frame carries): no reply, no cause of its own.
    EXPECT_FALSE(link_->SendQueryWithoutRSCmd(QStringLiteral("Test"),
                                              QStringLiteral("select '") + QChar(3) + QStringLiteral("'")));
    EXPECT_EQ(link_->Link().LastExchange(), ServerLink::Exchange::NotBuilt);
    EXPECT_FALSE(link_->ServerDatabaseDown());
    EXPECT_EQ(LookupWindowUtil::FailureText(link_.get(), QStringLiteral("not done"), refused), refused);

    // A plain refusal after it is a refusal.
    serverDatabaseDown_ = nullptr;
    EXPECT_FALSE(
        link_->SendQueryWithoutRSCmd(QStringLiteral("Test"), QStringLiteral("select * from tbNoSuchTable")));
    EXPECT_EQ(link_->Link().LastExchange(), ServerLink::Exchange::Answered);
    EXPECT_FALSE(link_->ServerDatabaseDown());
    EXPECT_EQ(LookupWindowUtil::FailureText(link_.get(), QStringLiteral("not done"), refused), refused);
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingSeen, Roads::Both(), Roads::Name);

} // namespace e2e_settlingseen
