// A job of three items sent from a job-entry window while the server stand-in goes down in the
// middle: before a request of the k-th item runs, or after it ran but before its reply. The
// window keeps its events running while it waits, tells the operator which items were saved,
// which not, and which may be stored without the server having said so; the items not saved
// stay. Once the server is back, Send again stores every item exactly once (rows counted), with
// one sent record and one new-job notice per stored job. On both database roads.
#include "jobentrylinkfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <ostream>
#include <tuple>

namespace e2e_jobentryfaults {

using namespace JobEntryTests;
using TestSupport::WaitFor;
using Fault = CallCenterServer::Fault;

// The request of an item the stand-in stops at.
enum class Request { JobNumber, SentRecord, JobInsert };

struct FaultCase {
    const char* name;
    Window window;
    bool scheduled;
    Request request;
    Fault fault;
    int item; // 1-based
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kCases[] = {
    {"SingleListInsertLostBeforeItRan", Window::SingleList, false, Request::JobInsert,
     Fault::StopBeforeRunning, 2},
    {"SingleListInsertRanReplyLost", Window::SingleList, false, Request::JobInsert, Fault::StopAfterRunning,
     2},
    {"TabbedFirstInsertLost", Window::Tabbed, false, Request::JobInsert, Fault::StopBeforeRunning, 1},
    {"TabbedScheduledLastInsertRanReplyLost", Window::Tabbed, true, Request::JobInsert,
     Fault::StopAfterRunning, 3},
    {"SingleListScheduledSentRecordRan", Window::SingleList, true, Request::SentRecord,
     Fault::StopAfterRunning, 2},
    {"TabbedSentRecordLost", Window::Tabbed, false, Request::SentRecord, Fault::StopBeforeRunning, 2},
    {"TabbedJobNumberLost", Window::Tabbed, false, Request::JobNumber, Fault::StopBeforeRunning, 2},
    {"SingleListJobNumberTakenReplyLost", Window::SingleList, false, Request::JobNumber,
     Fault::StopAfterRunning, 3},
};

bool IsRequest(Request r, const QStringList& statements)
{
    const QString batch = statements.join(QLatin1Char(' '));
    switch (r) {
    case Request::JobNumber: return batch.contains(QStringLiteral("CounterJob"), Qt::CaseInsensitive);
    case Request::SentRecord: return batch.contains(QStringLiteral("into tbJobSent"), Qt::CaseInsensitive);
    case Request::JobInsert: return batch.contains(QStringLiteral("into tbJobMaster"), Qt::CaseInsensitive);
    }
    return false;
}

// One notch of the mouse wheel down over the box, as the window system gives it.
void TurnTheWheel(QWidget* box)
{
    const QPointF at = QRectF(box->rect()).center();
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
}

using Param = std::tuple<Roads::Road, FaultCase>;

class JobSaveLinkFault : public EntryLinkFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override { SetUpOnRoad(std::get<0>(GetParam())); }
};

std::string ParamName(const ::testing::TestParamInfo<Param>& info) { return Roads::NameWithCase(info); }

INSTANTIATE_TEST_SUITE_P(Roads, JobSaveLinkFault,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)), ParamName);

TEST_P(JobSaveLinkFault, TheOperatorIsToldWhatWasSavedAndSendingAgainStoresEachItemOnce)
{
    const FaultCase c = std::get<1>(GetParam());
    const QStringList codes{QStringLiteral("1001"), QStringLiteral("1009"), QStringLiteral("1003")};
    const QString table = c.scheduled ? QStringLiteral("tbJobMasterSchedule") : QStringLiteral("tbJobMaster");
    const QString other = c.scheduled ? QStringLiteral("tbJobMaster") : QStringLiteral("tbJobMasterSchedule");
    const qint64 lastJob = Count(QStringLiteral("select max(nJobID) from ") + table);
    auto stored = [&] {
        return Rows(QStringLiteral("select nJobID, sJobCode from ") + table +
                    QStringLiteral(" where sRoomNo = '1104' and nJobID > %1 order by nJobID").arg(lastJob));
    };
    const qint64 otherBefore = Count(QStringLiteral("select count(*) from ") + other);
    const qint64 sentBefore = Count(QStringLiteral("select count(*) from tbJobSent"));
    const QString orphanSent =
        QStringLiteral("select count(*) from tbJobSent where nJobID not in (select nJobID from tbJobMaster "
                       "where nJobID is not null) "
                       "and nJobID not in (select nJobID from tbJobMasterSchedule where nJobID is not null)");
    const qint64 orphansBefore = Count(orphanSent);
    const qint64 logBefore = Count(QStringLiteral("select count(*) from tbJobMasterScheduleLog"));

    Hands op = Open(c.window, c.scheduled);
    auto* window = static_cast<JobEntryForm*>(op.w);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    ASSERT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
    for (const QString& code : codes) {
        ChooseCode(op, code);
        op.AddItem(QStringLiteral("1"), QString());
    }
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 3);

    // The stand-in goes down at the item's request.
    int seen = 0;
    server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
        if ((header == QLatin1String("MSGQ") || header == QLatin1String("SCHE")) &&
            IsRequest(c.request, statements) && ++seen == c.item)
            return c.fault;
        return Fault::None;
    });
    // A timer of the window's thread keeps firing while the window waits for the server. The form
    // is greyed while it sends: the operator's Delete of the first item and a wheel turn over
    // Request By meanwhile do nothing, then or once the send is over (the save reports by position).
    QComboBox* requestBy = op.Combo("cboRequest");
    const QString requestByBefore = requestBy->currentText();
    int ticksWhileSending = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!window->Sending())
            return;
        if (++ticksWhileSending == 1) {
            QTreeWidget* items = op.List("lstJobItems");
            if (items->topLevelItemCount() > 0)
                items->topLevelItem(0)->setSelected(true);
            QTest::mouseClick(op.Control<QPushButton>("cmdDelete"), Qt::LeftButton);
            TurnTheWheel(requestBy);
        }
    });
    ticker.start(0);
    ClickSend(op);
    ticker.stop();
    EXPECT_GT(ticksWhileSending, 0) << "the events stopped while the window waited";
    EXPECT_FALSE(server_->IsListening());
    EXPECT_FALSE(window->Sending());

    // What the operator was told, in one box: what was saved, what not, why, what stays.
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    const QString told = MsgBoxSeam::ShownTexts().join(QLatin1Char('\n'));
    const QStringList first = stored();
    const int savedBefore = c.item - 1;
    const bool insertRan = c.request == Request::JobInsert && c.fault == Fault::StopAfterRunning;
    ASSERT_EQ(first.size(), savedBefore + (insertRan ? 1 : 0)) << told.toStdString();
    for (int i = 0; i < savedBefore; ++i) {
        EXPECT_TRUE(first[i].endsWith(QLatin1Char('|') + codes[i]));
        EXPECT_TRUE(
            told.contains(QStringLiteral("item %1 (job %2)").arg(i + 1).arg(first[i].section('|', 0, 0))))
            << told.toStdString();
    }
    if (savedBefore == 0)
        EXPECT_TRUE(told.contains(QStringLiteral("Fail To Save this Job."))) << told.toStdString();
    // An insert that ran is found in the database: told as stored, never as not saved; its
    // runner could not be paged with the server down, so it stays to be paged at the next send.
    QStringList notSaved;
    for (int i = c.item + (insertRan ? 1 : 0); i <= 3; ++i)
        notSaved << QString::number(i);
    if (!notSaved.isEmpty()) {
        EXPECT_TRUE(told.contains(QStringLiteral("Not saved: ") +
                                  (notSaved.size() == 1 ? QStringLiteral("item ") : QStringLiteral("items ")) +
                                  notSaved.join(QStringLiteral(", "))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("The call-center server is not answering.")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("still in the list: send again once the server answers.")))
            << told.toStdString();
    } else {
        EXPECT_FALSE(told.contains(QStringLiteral("Not saved"))) << told.toStdString();
    }
    const bool unknown = c.request != Request::JobNumber;
    EXPECT_EQ(told.contains(QStringLiteral("Item %1 may already be stored as job").arg(c.item)), unknown && !insertRan)
        << told.toStdString();
    if (insertRan)
        EXPECT_TRUE(told.contains(QStringLiteral("Item %1 is stored as job %2, but its runner was not paged: the "
                                                 "call-center server could not be reached.")
                                      .arg(c.item)
                                      .arg(first.last().section('|', 0, 0))))
            << told.toStdString();
    // The window stays open with the items not saved.
    ASSERT_TRUE(op.w->isVisible());
    EXPECT_EQ(op.Texts(op.List("lstJobItems"), 1), codes.mid(savedBefore));

    // Send again while the server is still down: nothing changes, the operator is told.
    MsgBoxSeam::Clear();
    ClickSend(op);
    // The box comes once the send's waits are over.
    EXPECT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    EXPECT_TRUE(op.w->isVisible());
    EXPECT_EQ(op.Texts(op.List("lstJobItems"), 1), codes.mid(savedBefore));
    EXPECT_EQ(requestBy->currentText(), requestByBefore);
    EXPECT_EQ(stored(), first);

    // The server comes back; the link reconnects by its own timer.
    ASSERT_NO_FATAL_FAILURE(ServerBack());

    MsgBoxSeam::Clear();
    QPointer<QWidget> alive = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return alive.isNull(); })) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    const QString toldAgain = MsgBoxSeam::ShownTexts().join(QLatin1Char('\n'));
    if (unknown && insertRan)
        EXPECT_TRUE(toldAgain.contains(
            QStringLiteral(
                "Item 1 was found stored as job %1 after the link came back; it was not sent again.")
                .arg(first.last().section('|', 0, 0))))
            << toldAgain.toStdString();
    else if (unknown)
        EXPECT_TRUE(
            toldAgain.contains(QStringLiteral("Item 1 had not been stored after all and was sent again.")))
            << toldAgain.toStdString();
    else
        EXPECT_TRUE(toldAgain.isEmpty()) << toldAgain.toStdString();

    // Every item once, each with one sent record, one notice and (scheduled) one log row.
    const QStringList all = stored();
    QStringList storedCodes;
    QStringList jobs;
    for (const QString& row : all) {
        jobs << row.section('|', 0, 0);
        storedCodes << row.section('|', 1, 1);
    }
    EXPECT_EQ(storedCodes, codes);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ") + other), otherBefore);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobSent")), sentBefore + 3);
    EXPECT_EQ(Count(orphanSent), orphansBefore);
    for (const QString& job : std::as_const(jobs))
        EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobSent where nJobID = ") + job), 1)
            << job.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobMasterScheduleLog")),
              logBefore + (c.scheduled ? 3 : 0));
    QStringList noticed = NoticedJobs();
    noticed.sort();
    QStringList expected = jobs;
    expected.sort();
    EXPECT_EQ(noticed, expected);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join('\n').toStdString();
}

} // namespace e2e_jobentryfaults
