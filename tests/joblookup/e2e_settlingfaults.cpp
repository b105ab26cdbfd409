// The job-settling windows while the server stand-in goes down in the middle of their work: a
// follow-up (completing job 10003), a re-assignment (job 10001 to Ben Tan) and a courtesy call
// (job 10002, one request: the call's record and the job's mark). The stand-in stops before
// a request runs, or after it ran but before its reply, or before it runs while the test then
// runs the request itself (the server ran it late). The window keeps its events running while
// it waits, tells the operator what was saved and what was not, and once the server is back a
// second Send stores everything exactly once (rows counted), with one announcement. On both
// database roads.
#include "chinesecaptions.h"
#include "settlingforms.h"

#include <ostream>
#include <tuple>

namespace e2e_settlingfaults {

using TestSupport::WaitFor;
using Fault = CallCenterServer::Fault;

struct FaultCase {
    const char* name;
    Form form;
    const char* request; // a text of the request the stand-in stops at
    Fault fault;
    bool lateRun;          // the test runs the stopped request itself before the link is back
    const char* toldFirst; // part of what the operator is told at the failed Send
    bool doneAtOnce;       // the window finds its work stored and finishes at the failed Send
    const char* toldAgain; // part of what the second Send tells ("" = nothing)
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kSettlingFaultCases[] = {
    {"FollowUpLostBeforeItRan", Form::FollowUp, "into tbJobFollowUp", Fault::StopBeforeRunning, false,
     "The call-center server did not answer, and the follow-up of job 10003 is not in the database: it was "
     "not "
     "saved, nothing was paged.",
     false, ""},
    {"FollowUpRanReplyLost", Form::FollowUp, "into tbJobFollowUp", Fault::StopAfterRunning, false,
     "The call-center server did not answer, but the follow-up of job 10003 is saved.\nNot everyone reminded "
     "of job 10003 was told.\nThe call-center server could not be reached: the runners reminded of job 10003 "
     "were not all paged.",
     true, ""},
    {"FollowUpRanLate", Form::FollowUp, "into tbJobFollowUp", Fault::StopBeforeRunning, true,
     "is not in the database: it was not saved", false,
     "The follow-up of job 10003 sent before had been saved; it was not saved again."},
    {"AssignLostBeforeItRan", Form::Assign, "into tbJobFollowUp", Fault::StopBeforeRunning, false,
     "The call-center server did not answer, and the re-assignment of job 10001 is not in the database: it "
     "was "
     "not saved.",
     false, ""},
    {"AssignRanReplyLost", Form::Assign, "into tbJobFollowUp", Fault::StopAfterRunning, false,
     "The call-center server did not answer, but job 10001 is re-assigned.\nThe runners were not told of the "
     "new "
     "assignee",
     true, ""},
    {"AssignRanLate", Form::Assign, "into tbJobFollowUp", Fault::StopBeforeRunning, true,
     "is not in the database: it was not saved", false,
     "The re-assignment of job 10001 sent before had been saved; it was not saved again."},
    {"CourtesyRecordLostBeforeItRan", Form::Courtesy, "into tbCourtesy", Fault::StopBeforeRunning, false,
     "The call-center server did not answer, and the courtesy call of job 10002 is not in the database: it "
     "was "
     "not saved.",
     false, ""},
    {"CourtesyRecordRanReplyLost", Form::Courtesy, "into tbCourtesy", Fault::StopAfterRunning, false,
     "the runners were not told of the call yet. Check the connection and try again.\nThe call itself is "
     "recorded and the job marked as called",
     false, ""},
    {"CourtesyRecordRanLate", Form::Courtesy, "into tbCourtesy", Fault::StopBeforeRunning, true,
     "is not in the database: it was not saved", false, ""},
};

using Param = std::tuple<Roads::Road, FaultCase>;

// The stand-in stops at the first request whose statements name `request`, with `fault`; the
// statements it stopped at go to `stopped` (empty until then).
void StopAtFirst(CallCenterServer& server, const char* request, Fault fault, QStringList& stopped)
{
    server.SetFaultHook([request, fault, &stopped](const QString& header, const QStringList& statements) {
        if (!stopped.isEmpty() || header != QLatin1String("MSGQ") ||
            !statements.join(u' ').contains(QLatin1String(request), Qt::CaseInsensitive))
            return Fault::None;
        stopped = statements;
        return fault;
    });
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info) { return Roads::NameWithCase(info); }

class SettlingFault : public SettlingFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        SettlingFixture::SetUp();
    }
    static QString JobOf(Form f)
    {
        switch (f) {
        case Form::FollowUp: return QStringLiteral("10003");
        case Form::Assign: return QStringLiteral("10001");
        case Form::Courtesy: return QStringLiteral("10002");
        }
        return QString();
    }
    qint64 Count(const QString& sql) { return DbValue(sql).toLongLong(); }
    // The rows the form writes one of, for its job.
    qint64 Written(Form f)
    {
        return f == Form::Courtesy
                   ? Count(QStringLiteral("select count(*) from tbCourtesy where JobID = 10002"))
                   : Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + JobOf(f));
    }
    qint64 AllRows()
    {
        return Count(QStringLiteral("select count(*) from tbJobFollowUp")) +
               Count(QStringLiteral("select count(*) from tbCourtesy")) +
               Count(QStringLiteral("select count(*) from tbJobMaster"));
    }
    // The job's row as the form leaves it.
    QString JobState(Form f)
    {
        switch (f) {
        case Form::FollowUp:
            return DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = 10003")) +
                   QLatin1Char('|') +
                   DbValue(QStringLiteral("select sSettledBy from tbJobMaster where nJobID = 10003"));
        case Form::Assign:
            return Rows(QStringLiteral(
                            "select sAssignToUser, sAssignToDept from tbJobMaster where nJobID = 10001"))
                .join(u'\n');
        case Form::Courtesy: {
            const QString mark =
                DbValue(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 10002"));
            return mark == QLatin1String("true") || mark == QLatin1String("1") ? QStringLiteral("marked")
                                                                               : QStringLiteral("not marked");
        }
        }
        return QString();
    }
    static QString Done(Form f)
    {
        switch (f) {
        case Form::FollowUp: return QStringLiteral("0|operator");
        case Form::Assign: return QStringLiteral("3102|Ben Tan");
        case Form::Courtesy: return QStringLiteral("marked");
        }
        return QString();
    }
    // The announcements of the form's work: the web notice of a completion, else the "MNEW"
    // notices of the job.
    int Announced(Form f) const
    {
        if (f == Form::FollowUp)
            return int(Notices().count(QStringLiteral("completejob:10003")));
        int n = 0;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MNEW")))
            if (m.GetField(QStringLiteral("JOB")) == JobOf(f))
                ++n;
        return n;
    }
    int CompletionPages() const { return int(PageTexts().count(QStringLiteral("4201 4201 OK#10003"))); }
};

INSTANTIATE_TEST_SUITE_P(Roads, SettlingFault, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kSettlingFaultCases)),
                         ParamName);

TEST_P(SettlingFault, TheOperatorIsToldWhatWasSavedAndSendingAgainWritesOnce)
{
    const FaultCase c = std::get<1>(GetParam());
    const qint64 writtenBefore = Written(c.form);
    const qint64 allBefore = AllRows();
    const QString stateBefore = JobState(c.form);
    ASSERT_NE(stateBefore, Done(c.form));

    QWidget* w = OpenAndFill(c.form, JobOf(c.form));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QPointer<QWidget> alive = w;

    QStringList stopped; // the statements of the request the stand-in stopped at
    StopAtFirst(*server_, c.request, c.fault, stopped);
    int ticksWhileSending = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (alive && Sending(c.form, alive))
            ++ticksWhileSending;
    });
    ticker.start(0);
    Send(c.form, w);
    ticker.stop();
    ASSERT_FALSE(stopped.isEmpty()) << "the stand-in never saw the request";
    EXPECT_GT(ticksWhileSending, 0) << "the events stopped while the window waited";
    EXPECT_FALSE(server_->IsListening());

    const QString told = MsgBoxSeam::ShownTexts().join(u'\n');
    EXPECT_TRUE(told.contains(QString::fromUtf8(c.toldFirst))) << told.toStdString();
    const bool ranAtOnce = c.fault == Fault::StopAfterRunning;
    EXPECT_EQ(Written(c.form), writtenBefore + (ranAtOnce ? 1 : 0)) << told.toStdString();
    if (c.doneAtOnce) {
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); })) << "the window finishes: its work is stored";
        EXPECT_EQ(JobState(c.form), Done(c.form));
    } else {
        ASSERT_FALSE(alive.isNull()) << "the window stays for another attempt";
        EXPECT_TRUE(alive->isVisible());
        if (!ranAtOnce)
            EXPECT_EQ(JobState(c.form), stateBefore);
    }
    if (c.form == Form::FollowUp)
        EXPECT_EQ(CompletionPages(), 0) << "no page before the completion is known to be stored";

    if (c.lateRun) {
        // The server ran the request after all, later than the window looked.
        QString error;
        BatchExecutor late = StandinDb::OpenExecutor(Odbc(), Roads::RoadSource(road_, dbFile_), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(late(Batch(stopped)).ok);
        ASSERT_EQ(Written(c.form), writtenBefore + 1);
    }

    // The server comes back; the link reconnects by its own timer.
    server_->SetFaultHook(nullptr);
    RestartServer();
    link_->Timer1()->setInterval(50);
    link_->Timer1()->start();
    ASSERT_TRUE(WaitFor([this] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 10000));
    link_->Timer1()->stop();

    if (!c.doneAtOnce) {
        MsgBoxSeam::Clear();
        Send(c.form, alive);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString toldAgain = MsgBoxSeam::ShownTexts().join(u'\n');
        if (*c.toldAgain)
            EXPECT_TRUE(toldAgain.contains(QString::fromUtf8(c.toldAgain))) << toldAgain.toStdString();
        else
            EXPECT_TRUE(toldAgain.isEmpty()) << toldAgain.toStdString();
    }
    const bool announcedWhileDown = c.doneAtOnce && c.form == Form::Assign; // the notice could not go
    const int announcements = announcedWhileDown ? 0 : 1;
    const int completionPages = c.form == Form::FollowUp && !c.doneAtOnce ? 1 : 0;
    // The announcement, the page and the lists' reload travel on their own: they are waited for,
    // then a moment more shows that nothing comes twice.
    EXPECT_TRUE(WaitFor(
        [&] {
            return Announced(c.form) >= announcements && CompletionPages() >= completionPages &&
                   listsChanged_->size() >= 1;
        },
        10000));
    QTest::qWait(100);

    // Exactly one row written, nothing else; the job as the form leaves it; one announcement.
    EXPECT_EQ(Written(c.form), writtenBefore + 1);
    EXPECT_EQ(AllRows(), allBefore + 1);
    EXPECT_EQ(JobState(c.form), Done(c.form));
    EXPECT_EQ(Announced(c.form), announcements);
    if (c.form == Form::FollowUp)
        EXPECT_EQ(CompletionPages(), completionPages);
    EXPECT_EQ(listsChanged_->size(), 1);
}

// In Chinese, what the windows tell of a server that did not answer is Chinese: the request lost
// before it ran, and (the re-assignment) run with its reply lost and its runners not told.
struct ChineseCase {
    const char* name;
    Form form;
    const char* request;
    Fault fault;
    const char* told;
};

void PrintTo(const ChineseCase& c, std::ostream* os) { *os << c.name; }

const ChineseCase kChineseCases[] = {
    {"AssignLostBeforeItRan", Form::Assign, "into tbJobFollowUp", Fault::StopBeforeRunning,
     "呼叫中心服务器没有应答，且数据库中没有工作 10001 的重新指派：未保存。 请在连接恢复后再次更新：系统会先查找该重新指派，"
     "因此绝不会重复保存。"},
    {"AssignRanReplyLost", Form::Assign, "into tbJobFollowUp", Fault::StopAfterRunning,
     "呼叫中心服务器没有应答，但工作 10001 已重新指派。\n未通知执行人新的指派对象：无法连接呼叫中心服务器。"},
    {"FollowUpLostBeforeItRan", Form::FollowUp, "into tbJobFollowUp", Fault::StopBeforeRunning,
     "呼叫中心服务器没有应答，且数据库中没有工作 10003 的跟进：未保存，也未寻呼任何人。 请在连接恢复后再次发送：系统会先查找"
     "该跟进，因此绝不会重复保存。"},
    {"CourtesyRecordLostBeforeItRan", Form::Courtesy, "into tbCourtesy", Fault::StopBeforeRunning,
     "呼叫中心服务器没有应答，且数据库中没有工作 10002 的礼节性电话：未保存。 请在连接恢复后再次保存：系统会先查找该电话，"
     "因此绝不会重复记录。"},
};

using ChineseParam = std::tuple<Roads::Road, ChineseCase>;

class SettlingFaultInChinese : public SettlingFixture, public ::testing::WithParamInterface<ChineseParam> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        SettlingFixture::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, SettlingFaultInChinese,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kChineseCases)),
                         [](const ::testing::TestParamInfo<ChineseParam>& info) { return Roads::NameWithCase(info); });

TEST_P(SettlingFaultInChinese, TheOperatorIsToldInTheChosenLanguage)
{
    const ChineseCase c = std::get<1>(GetParam());
    const TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    const QString job = c.form == Form::FollowUp ? QStringLiteral("10003")
                        : c.form == Form::Assign ? QStringLiteral("10001")
                                                 : QStringLiteral("10002");
    QPointer<QWidget> w = OpenShown(c.form, job);
    ASSERT_FALSE(w.isNull());
    QStringList stopped;
    StopAtFirst(*server_, c.request, c.fault, stopped);
    MsgBoxSeam::Clear();
    Send(c.form, w);
    EXPECT_FALSE(stopped.isEmpty()) << "the stand-in never saw the request";
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.told)});
    server_->SetFaultHook(nullptr);
    if (w)
        w->close();
}

} // namespace e2e_settlingfaults
