// Two stations settle one job while the database is slow: another session holds a lock on the
// job's row (PostgreSQL) or the database's write lock (SQLite) until the second station's batch
// is sent, so the call-center server (the stand-in program, olv-ccserver, in a process of its
// own) has both stations' batches in its queue before it runs either. Each window's check before it sends
// passes (the job is not changed yet), so the database decides: the batch that runs second finds
// the job no longer as its window saw it, nothing of it is stored, and that window names who did
// what and when, as when its own check finds the change. The second Send comes a second after
// the first, or at once (while the first one waits for its answer). Two stations' batches, built
// as their windows build them from the job as each saw it, sent less than a millisecond apart:
// the one the server runs first is stored, the other refused. Both database roads.
#include "../standins/standinstestutil.h"
#include "lockholder.h"
#include "settlingforms.h"

#include "joblookup/followuprules.h"
#include "joblookup/jobchangecheck.h"
#include "serverlink/jobstatements.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace e2e_slowdatabase {

using TestSupport::WaitFor;

struct SlowCase {
    const char* name;
    const char* job;
    Form first;
    int firstStatus; // a follow-up's status position
    Form second;
    int secondStatus;
    int gapMs;          // the second Send this long after the first (0: at once)
    const char* told;   // part of what the second station is told
    const char* stored; // the job's nStatus|sSettledBy after the first station ("" = not looked at)
};

// One job each, as the demo hotel has it.
const SlowCase kSlowCases[] = {
    {"CompletedThenCancelledASecondLater", "10001", Form::FollowUp, 0, Form::FollowUp, 3, 1000,
     "Job 10001 was changed at another station after this window opened: operator completed it at ",
     "0|operator"},
    {"CompletedAndCancelledAtOnce", "10003", Form::FollowUp, 0, Form::FollowUp, 3, 0,
     "Job 10003 was changed at another station after this window opened: operator completed it at ",
     "0|operator"},
    {"TimedOutJobCompletedAndCancelledAtOnce", "10007", Form::FollowUp, 0, Form::FollowUp, 3, 0,
     "Job 10007 was changed at another station after this window opened: operator completed it at ",
     "7|operator"},
    {"TwoCourtesyCallsAtOnce", "10002", Form::Courtesy, 0, Form::Courtesy, 0, 0,
     "Job 10002 was changed at another station after this window opened: Mary recorded a courtesy call", ""},
    {"ReAssignedAndSetPendingAtOnce", "10009", Form::Assign, 0, Form::FollowUp, 2, 0,
     "Job 10009 was changed at another station after this window opened: operator re-assigned it to Ben Tan "
     "at ",
     ""},
};

class SlowDatabase : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        lockWaitSeconds_ = Globals::Workstation.LockWaitSeconds;
        SettlingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(UseServerProgram());
    }
    void TearDown() override
    {
        CloseWindows();
        link_.reset();
        if (program_.state() != QProcess::NotRunning) {
            program_.terminate();
            if (!program_.waitForFinished(5000))
                program_.kill();
            program_.waitForFinished(5000);
        }
        SettlingFixture::TearDown();
        Globals::Workstation.LockWaitSeconds = lockWaitSeconds_;
    }
    // The stand-in program in place of the stand-in of the test's own process, on the same
    // database, and the link connected to it.
    void UseServerProgram()
    {
        server_->Stop();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OLV_DB_USER"), Globals::Workstation.DBUser);
        env.insert(QStringLiteral("OLV_DB_PASSWORD"), Globals::Workstation.DBPassword);
        program_.setProcessEnvironment(env);
        program_.setProgram(QStringLiteral(OLV_BINARY_DIR "/standins/olv-ccserver"));
        program_.setArguments(
            {QStringLiteral("serve"), Odbc() ? QStringLiteral("--odbc") : QStringLiteral("--db"),
             Roads::RoadSource(road_, dbFile_), QStringLiteral("--port"), QStringLiteral("0"),
             QStringLiteral("--quiet"), QStringLiteral("--log"), Path(QStringLiteral("ccserver.log")),
             QStringLiteral("--program-folder"), Path(QStringLiteral("ccserver"))});
        program_.start();
        // A busy machine may take long to start a program: the waits end as soon as it answers.
        ASSERT_TRUE(program_.waitForStarted(30000));
        ASSERT_TRUE(WaitFor(
            [&] { return program_.canReadLine() || program_.state() == QProcess::NotRunning; }, 60000));
        const QString line = QString::fromUtf8(program_.readLine()).trimmed();
        const auto port = QRegularExpression(QStringLiteral("port (\\d+)")).match(line);
        ASSERT_TRUE(port.hasMatch()) << line.toStdString() << program_.readAllStandardError().toStdString();
        programPort_ = quint16(port.captured(1).toUInt());

        link_.reset();
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                .arg(port.captured(1))
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 30;
        link_->Load();
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        ASSERT_TRUE(WaitFor([this] { return link_->Status() == 1; }, 30000));
        Globals::SocketForm = link_.get();
    }
    int Count(const QString& sql) { return Rows(sql).value(0).toInt(); }

    // The longest a lock is held; it is given back as soon as what it waits for happened.
    static constexpr int kHoldAtMostMs = 30000;
    // Gives the holder's lock back once sent() holds, looked at from the event loop: a window is
    // Sending only once its read of the job is done and its batch was written to the link, so
    // the server then has that batch, behind the one that waits on the lock.
    static void ReleaseOnceSending(QTimer& watch, Roads::LockHolder& holder, std::function<bool()> sent)
    {
        QObject::connect(&watch, &QTimer::timeout, [&watch, &holder, sent = std::move(sent)] {
            if (sent()) {
                watch.stop();
                holder.Release();
            }
        });
        watch.start(1);
    }

    // A station's request as its window sends it: its batch and the request's "CHK".
    QString Request(const QString& user, const QString& batch, const QString& checks, int counter) const
    {
        return MsgFrame::Build(QStringLiteral("MSGQ"),
                               {{QStringLiteral("MAC"), user.left(4)},
                                {QStringLiteral("UID"), user},
                                {QStringLiteral("INF"), QStringLiteral("QueryWithoutRS")},
                                {QStringLiteral("QRY"), batch},
                                {QStringLiteral("CNT"), QString::number(counter)},
                                {QStringLiteral("CHK"), checks}});
    }

    QProcess program_;
    quint16 programPort_ = 0;
    int lockWaitSeconds_ = 0; // the setting before the test, given back after it
};

TEST_P(SlowDatabase, TheBatchThatRunsSecondStoresNothingAndItsStationIsTold)
{
    for (const SlowCase& c : kSlowCases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString job = QLatin1String(c.job);
        const QString user = Globals::User.UserID;
        QPointer<QWidget> first = OpenShown(c.first, job, c.firstStatus);
        QPointer<QWidget> second = OpenShown(c.second, job, c.secondStatus);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        const QString followUpsSql =
            QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job;
        const QString callsSql = QStringLiteral("select count(*) from tbCourtesy where JobID = ") + job;
        const int followUpsBefore = Count(followUpsSql);
        const int callsBefore = Count(callsSql);

        // The lock is held until the second station's batch is on its way (kHoldAtMostMs at most).
        Roads::LockHolder holder(road_, dbFile_,
                                 QStringLiteral("SELECT nJobID FROM tbJobMaster WHERE nJobID = ") + job +
                                     QStringLiteral(" FOR UPDATE"),
                                 kHoldAtMostMs);
        ASSERT_TRUE(holder.WaitHeld()) << holder.Error().toStdString();

        QElapsedTimer clock;
        qint64 secondAtNs = -1;
        const auto sendSecond = [&] {
            secondAtNs = clock.nsecsElapsed();
            Globals::User.UserID = QStringLiteral("supervisor");
            Send(c.second, second);
        };
        // At once: as soon as the first one waits for its answer (its read of the job is done).
        QTimer atOnce;
        QObject::connect(&atOnce, &QTimer::timeout, second.data(), [&] {
            if (secondAtNs < 0 && !first.isNull() && AwaitingAnswer(c.first, first)) {
                atOnce.stop();
                sendSecond();
            }
        });
        if (c.gapMs > 0)
            QTimer::singleShot(c.gapMs, second.data(), sendSecond);
        else
            atOnce.start(0);
        QTimer bothSent;
        ReleaseOnceSending(bothSent, holder,
                           [&] { return secondAtNs >= 0 && !second.isNull() && AwaitingAnswer(c.second, second); });
        Globals::User.UserID = QStringLiteral("operator");
        clock.start();
        Send(c.first, first);
        EXPECT_TRUE(WaitFor([&] { return first.isNull(); }, 30000))
            << "the first station's work is stored: " << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return secondAtNs >= 0 && !Sending(c.second, second); }, 30000));
        Globals::User.UserID = user;
        holder.Join();
        EXPECT_EQ(holder.Error(), QString());
        if (c.gapMs == 0)
            RecordProperty(std::string(c.name) + "_secondSendAfterUs", std::to_string(secondAtNs / 1000));

        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved."))) << told.toStdString();
        ASSERT_FALSE(second.isNull()) << "the second window stays, with what was entered";

        // Only the first station's work is stored: one follow-up or one call, the job as it left it.
        EXPECT_EQ(Count(followUpsSql), followUpsBefore + (c.first == Form::Courtesy ? 0 : 1));
        EXPECT_EQ(Count(callsSql), callsBefore + (c.first == Form::Courtesy ? 1 : 0));
        EXPECT_EQ(Count(followUpsSql + QStringLiteral(" and sAddedBy = 'supervisor'")), 0);
        if (*c.stored)
            EXPECT_EQ(
                Rows(QStringLiteral("select nStatus, sSettledBy from tbJobMaster where nJobID = ") + job)
                    .value(0),
                QLatin1String(c.stored));
        delete second.data();
    }
}

// Two stations' follow-ups that leave the job's row as it was, or reckon from its times: two
// extensions of one extended job (+1 h, +2 h), a re-opening and an extension of an open job. Their
// batches wait at the server behind another session's lock; the one that runs second finds a
// follow-up more than its station saw (and, after an extension, other times), stores nothing, and
// its station is told who did what.
TEST_P(SlowDatabase, TwoFollowUpsThatLeaveTheRowAsItWasStoreOnlyOne)
{
    const struct {
        const char* name;
        const char* job;
        int status[2], hours[2];
    } cases[] = {
        {"TwoExtensions", "10006", {4, 4}, {1, 2}},
        {"ReOpenedAndExtended", "10001", {1, 4}, {0, 2}},
    };
    const QString users[2] = {QStringLiteral("operator"), QStringLiteral("supervisor")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString job = QLatin1String(c.job);
        const QString user = Globals::User.UserID;
        QPointer<QWidget> windows[2];
        for (int k = 0; k < 2; ++k) {
            windows[k] = OpenShown(Form::FollowUp, job, c.status[k]);
            ASSERT_FALSE(windows[k].isNull());
            if (c.hours[k] > 0)
                TypeInto(Control<QComboBox>(windows[k], "cboHour"), QString::number(c.hours[k]));
        }
        const QString turnaroundSql = QStringLiteral("select nTurnAroundTime from tbJobMaster where nJobID = ") + job;
        const QString followUpsSql = QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job;
        const int turnaroundBefore = Count(turnaroundSql);
        const int followUpsBefore = Count(followUpsSql);

        {
            Roads::LockHolder holder(road_, dbFile_,
                                     QStringLiteral("SELECT nJobID FROM tbJobMaster WHERE nJobID = ") + job +
                                         QStringLiteral(" FOR UPDATE"),
                                     3000);
            ASSERT_TRUE(holder.WaitHeld()) << holder.Error().toStdString();
            // Both Sends at once: each window's read finds the job as it saw it, and both batches
            // wait at the server behind the lock. (The Send that came first reads in an event loop
            // under the other's wait for its answer: that its read is done cannot be seen from
            // here, so the lock is held for a time.)
            int sent = 0;
            for (int k = 0; k < 2; ++k)
                QTimer::singleShot(0, windows[k].data(), [&, k] {
                    Globals::User.UserID = users[k];
                    Send(Form::FollowUp, windows[k]);
                    ++sent;
                });
            EXPECT_TRUE(WaitFor([&] { return sent == 2; }, 30000));
            Globals::User.UserID = user;
        }

        // One window stored its follow-up and closed; the other names it and keeps what was entered.
        ASSERT_TRUE(windows[0].isNull() != windows[1].isNull()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const int stored = windows[0].isNull() ? 0 : 1;
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Job ") + job +
                                    QStringLiteral(" was changed at another station after this window opened: ") +
                                    users[stored] +
                                    (c.status[stored] == 4 ? QStringLiteral(" extended it at ")
                                                           : QStringLiteral(" set it to Opened at "))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved."))) << told.toStdString();
        EXPECT_EQ(Count(followUpsSql), followUpsBefore + 1);
        EXPECT_EQ(Count(turnaroundSql), turnaroundBefore + 60 * c.hours[stored]) << "one extension at most";
        delete windows[1 - stored].data();
    }
}

// The settling windows read the job at Send off the GUI thread: while another session holds the
// job table (PostgreSQL: LOCK TABLE; SQLite: an exclusive lock on the file, which readers wait
// for too), the window answers and says it waits for another station; once the lock is given
// back the change is stored. A wait that runs out (PostgreSQL: the lock time-out; SQLite: the
// busy time-out, both [General] LockWaitSeconds) ends in a box in words, nothing is stored, and
// the window keeps what was entered for the next Send. A read the database breaks off for another
// reason (PostgreSQL: the waiting read cancelled) is told as a failed read with its words, not as
// another station's lock.
TEST_P(SlowDatabase, TheReadAtSendWaitsOffTheGuiThreadAndAWaitThatRunsOutIsTold)
{
    // A short wait for another station's lock, as the station's settings give it: every
    // connection opened from now on waits that long.
    Globals::Workstation.LockWaitSeconds = 2;
    const struct {
        Form form;
        const char* job;
        int status;
        const char* countSql;
    } cases[] = {
        {Form::FollowUp, "10003", 2, "select count(*) from tbJobFollowUp where nJobID = 10003"},
        {Form::Assign, "10001", 0, "select count(*) from tbJobFollowUp where nJobID = 10001"},
        {Form::Courtesy, "10002", 0, "select count(*) from tbCourtesy where JobID = 10002"},
    };
    const QString lockSql =
        Odbc() ? QStringLiteral("LOCK TABLE tbJobMaster IN ACCESS EXCLUSIVE MODE") : QStringLiteral("BEGIN EXCLUSIVE");
    const auto waitingShown = [](Form form, QWidget* w) {
        const QString text = form == Form::FollowUp
                                 ? Control<QStatusBar>(w, "StatusBar1")->currentMessage()
                                 : Control<QPushButton>(w, form == Form::Assign ? "cmdUpdate" : "cmdSave")->text();
        return QString(text).remove(u'&') == JobChangeCheck::WaitingText();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const QString countSql = QLatin1String(c.countSql);

        enum class End { RunsOut, GivenBack, Cancelled };
        for (const End end : {End::RunsOut, End::GivenBack, End::Cancelled}) {
            if (end == End::Cancelled && !Odbc())
                continue;
            SCOPED_TRACE(end == End::RunsOut     ? "the wait runs out"
                         : end == End::GivenBack ? "the lock is given back"
                                                 : "the waiting read is cancelled");
            const bool runsOut = end != End::GivenBack;
            const int before = Count(countSql);
            QPointer<QWidget> alive = OpenShown(c.form, QLatin1String(c.job), c.status);
            ASSERT_FALSE(alive.isNull());
            if (c.form != Form::FollowUp)
                ASSERT_TRUE(WaitFor([&] { return !Text(alive, "lblStatus").isEmpty(); }));
            MsgBoxSeam::Clear();
            // The holder gives the lock back once the window showed that it waits (or, for a wait
            // that runs out, once the window told it); for a cancelled read it cancels the waiting
            // read on PostgreSQL first.
            std::atomic<bool> release{false};
            std::atomic<bool> shown{false};
            Roads::LockHolder holder(road_, dbFile_, lockSql, 0, [&](const Roads::LockHolder::Runner& run) {
                for (int waited = 0; waited < 30000 && !release; waited += 10) {
                    if (end == End::Cancelled && shown) {
                        QString waiting;
                        // A transaction keeps the activity it first read: read it afresh.
                        run(QStringLiteral("SELECT pg_stat_clear_snapshot()"), nullptr);
                        if (run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                               "current_database() AND pid <> pg_backend_pid() AND "
                                               "backend_type = 'client backend' AND wait_event_type = 'Lock'"),
                                &waiting) &&
                            waiting.toInt() > 0) {
                            run(QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE "
                                               "datname = current_database() AND pid <> pg_backend_pid() AND "
                                               "backend_type = 'client backend' AND wait_event_type = 'Lock'"),
                                nullptr);
                            return;
                        }
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
            ASSERT_TRUE(holder.WaitHeld()) << holder.Error().toStdString();
            bool sawWaiting = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!alive.isNull() && waitingShown(c.form, alive)) {
                    sawWaiting = true;
                    shown = true;
                    if (!runsOut)
                        release = true;
                }
                if (runsOut && !MsgBoxSeam::ShownTexts().isEmpty())
                    release = true;
            });
            watch.start(10);
            Send(c.form, alive);
            watch.stop();
            release = true;
            holder.Join();
            EXPECT_TRUE(sawWaiting) << "the window answered while it waited, and said so";
            if (runsOut) {
                ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
                const QString told = MsgBoxSeam::ShownTexts().first();
                const QString job = QStringLiteral("Job ") + QLatin1String(c.job);
                if (end == End::RunsOut)
                    EXPECT_TRUE(told.startsWith(job + QStringLiteral(" could not be read: another station is writing to it")))
                        << told.toStdString();
                else
                    EXPECT_TRUE(told.startsWith(job + QStringLiteral(" could not be read: the database refused the read (")) &&
                                told.contains(QStringLiteral("canceling statement due to user request")))
                        << told.toStdString();
                EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved."))) << told.toStdString();
                ASSERT_FALSE(alive.isNull()) << "the window stays, with what was entered";
                EXPECT_FALSE(waitingShown(c.form, alive));
                EXPECT_EQ(Count(countSql), before);
                delete alive.data();
            } else {
                EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
                    << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
                EXPECT_EQ(Count(countSql), before + 1);
                delete alive.data();
            }
        }
    }
}

// Both stations read the job as their windows do when they open, build their batches as the
// windows build them, and send them at once: the second frame leaves less than a millisecond
// after the first, long before the server can have run the first.
TEST_P(SlowDatabase, TwoSendsLessThanAMillisecondApartStoreOnlyTheFirst)
{
    namespace F = FollowUpRules;
    const auto followUp = [&](qint32 job, const QString& user, int status) {
        F::FollowUpChange c;
        c.jobNo = job;
        c.user = user;
        c.now = QDateTime::currentDateTime();
        c.sqlServer = Globals::Workstation.SQLServer;
        c.status = status;
        c.statusWord = F::StatusWord(F::StatusEntries(QString()).at(status));
        c.text = QStringLiteral("at once");
        c.seen = JobChangeCheck::Seen(JobChangeCheck::Read(job));
        return Request(user, F::BuildFollowUpBatch(c), JobStatements::GuardPositions(c.seen), 7);
    };
    const auto call = [&](qint32 job, const QString& user) {
        CourtesySnapshot f;
        f.dtDate = QDate::currentDate();
        f.dtTime = QTime::currentTime();
        f.txtAgent = user;
        f.seen = JobChangeCheck::Seen(JobChangeCheck::Read(job));
        return Request(user, JobStatements::BuildCourtesyBatch(f, job, Globals::Workstation.SQLServer),
                       JobStatements::GuardPositions(f.seen), 7);
    };
    const struct {
        const char* name;
        qint32 job;
        QString first, second;
        const char* stored[2]; // the job's nStatus|sSettledBy|sCourtesy after the first's or the second's
    } cases[] = {
        {"CompletedAndCancelled",
         10008,
         followUp(10008, QStringLiteral("operator"), F::Completed),
         followUp(10008, QStringLiteral("supervisor"), F::Cancelled),
         {"0|operator|0", "3|supervisor|0"}},
        {"TwoCourtesyCalls",
         10006,
         call(10006, QStringLiteral("Mary")),
         call(10006, QStringLiteral("Anne")),
         {"4||1", "4||1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString job = QString::number(c.job);
        const QString rowsSql = QStringLiteral("select (select count(*) from tbJobFollowUp where nJobID = ") +
                                job + QStringLiteral("), (select count(*) from tbCourtesy where JobID = ") +
                                job + QStringLiteral(")");
        const QStringList before = Rows(rowsSql).value(0).split(u'|');
        const QByteArray frames[2] = {c.first.toUtf8(), c.second.toUtf8()};
        std::unique_ptr<StandinTest::FrameClient> station1;
        std::unique_ptr<StandinTest::FrameClient> station2;
        qint64 apartNs = -1;
        // Both frames are handed to their connections before either goes out; the event loop then
        // sends them together. A busy machine may take the processor away between the two: such
        // a pair is thrown away unsent (abort drops what a socket has not sent) and the stations
        // connect and hand theirs over again, until a pair is handed over less than a
        // millisecond apart.
        for (int attempt = 0; attempt < 100 && (apartNs < 0 || apartNs >= 1000000); ++attempt) {
            if (station1)
                station1->Socket()->abort();
            if (station2)
                station2->Socket()->abort();
            station1 = std::make_unique<StandinTest::FrameClient>();
            station2 = std::make_unique<StandinTest::FrameClient>();
            ASSERT_TRUE(station1->Connect(programPort_));
            ASSERT_TRUE(station2->Connect(programPort_));
            // A keep-alive first on each connection, so the two Sends take the warm road.
            for (StandinTest::FrameClient* station : {station1.get(), station2.get()})
                station->Send(MsgFrame::Build(QStringLiteral("TEST"),
                                              {{QStringLiteral("MSG"), QStringLiteral("U There?")}}));
            StandinTest::Pump(50);
            QElapsedTimer clock;
            clock.start();
            station1->Socket()->write(frames[0]);
            station2->Socket()->write(frames[1]);
            apartNs = clock.nsecsElapsed();
            ASSERT_EQ(station1->Socket()->bytesToWrite(), frames[0].size()) << "the first went out alone";
            ASSERT_EQ(station2->Socket()->bytesToWrite(), frames[1].size());
        }
        RecordProperty(std::string(c.name) + "_apartNs", std::to_string(apartNs));
        EXPECT_LT(apartNs, 1000000) << "the two Sends are less than a millisecond apart";
        const clsMsgFmt replies[2] = {StandinTest::Parse(station1->Next(20000)),
                                      StandinTest::Parse(station2->Next(20000))};
        // The server runs them in the order it reads them: the one it runs first is stored.
        const int stored = replies[0].GetField(QStringLiteral("RET")) == QLatin1String("1") ? 0 : 1;
        EXPECT_EQ(replies[stored].GetField(QStringLiteral("RET")), QStringLiteral("1"));
        EXPECT_EQ(replies[1 - stored].GetField(QStringLiteral("RET")), QStringLiteral("0"));
        EXPECT_EQ(replies[1 - stored].GetField(QStringLiteral("ERR")), QStringLiteral("CHG"));
        const QStringList after = Rows(rowsSql).value(0).split(u'|');
        ASSERT_EQ(after.size(), 2);
        EXPECT_EQ(after.at(0).toInt() + after.at(1).toInt(),
                  before.value(0).toInt() + before.value(1).toInt() + 1)
            << "one follow-up or one call";
        EXPECT_EQ(
            Rows(QStringLiteral("select nStatus, sSettledBy, sCourtesy from tbJobMaster where nJobID = ") +
                 job)
                .value(0),
            QLatin1String(c.stored[stored]));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SlowDatabase, Roads::Both(), Roads::Name);

} // namespace e2e_slowdatabase
