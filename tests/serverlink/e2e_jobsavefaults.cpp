// The job save against the call-center server stand-in, on both database roads: each item keeps
// its own assignee kind, a common-area job keeps its requester, location and property on every
// road and in schedule mode, and a scheduled job is stored as the server stores its own.
#include "jobsavefixture.h"

using namespace JobSaveTest;

namespace e2e_jobsavefaults {

// A TBA item sent beside a runner item stays TBA, and a runner item stays assigned whatever the
// window's kind was when the send started.
TEST_P(JobSaveE2E, EachItemIsStoredAndAnnouncedWithItsOwnAssignType)
{
    for (const bool tbaKindTicked : {false, true}) {
        SCOPED_TRACE(tbaKindTicked ? "TBA kind ticked" : "runner kind ticked");
        Exec(QStringLiteral(
            "DELETE FROM tbJobMaster; DELETE FROM tbJobSent; UPDATE CounterJob SET CounterNo = 1000;"));
        serverFrames_.clear();
        TestJobWindow w = GuestRoomWindow();
        w.snap.tbaSelected = tbaKindTicked;
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                             QStringLiteral("TBA"))
                     << Item(QStringLiteral("C10"), QStringLiteral("Cleaning"), QStringLiteral("1"),
                             QStringLiteral("Lobby Runner || 501 ; 701"));
        ASSERT_TRUE(link_->SendSaveJobCmd(w, 1));
        EXPECT_EQ(
            Rows(QStringLiteral("select nJobID, nAssignType, sAssignToDept, sAssignToUser from tbJobMaster "
                                "order by nJobID")),
            (QList<QStringList>{{"1001", "1", "TBA", "TBA"}, {"1002", "0", "Lobby Runner", "701"}}));
        ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 2; }));
        QStringList notices;
        for (const clsMsgFmt& m : Received(QStringLiteral("MNEW")))
            notices << m.GetField(QStringLiteral("JOB")) + QLatin1Char('|') +
                           m.GetField(QStringLiteral("AST")) + QLatin1Char('|') +
                           m.GetField(QStringLiteral("ASD"));
        EXPECT_EQ(notices, (QStringList{"1001|1|TBA", "1002|0|Lobby Runner"}));
    }
}

// A Main Lobby job with a typed requester, saved at once and in schedule mode: the same row on
// both roads, and a scheduled one as the server's own (status 8, duration, expiry).
TEST_P(JobSaveE2E, ACommonAreaJobKeepsItsRequesterAndPropertyOnEveryRoadAndInScheduleMode)
{
    struct Case {
        bool scheduled;
        const char* table;
        QStringList row;
    } cases[] = {
        {false,
         "tbJobMaster",
         {"1001", "2024-03-05 14:30:07", "1", "1L01", "CommonArea", "Duty O'Brien",
          "Main Lobby-1xSpill quickly", "Main Tower", "15", "2024-03-05 14:45:07"}},
        {true,
         "tbJobMasterSchedule",
         {"1002", "2024-03-06 09:15:00", "8", "1L01", "CommonArea", "Duty O'Brien",
          "Main Lobby-1xSpill quickly", "Main Tower", "15", "2024-03-06 09:30:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TestJobWindow w;
        w.snap.guestRoom = false;
        w.snap.txtRoomNo = w.snap.txtExtNo = QStringLiteral("1L01");
        w.snap.txtCustID = QStringLiteral("G");
        w.snap.txtCustName = QStringLiteral("Main Lobby");
        w.snap.txtRequest = QStringLiteral(" Duty O'Brien ");
        w.snap.cboRequest = QStringLiteral("Lobby Runner 501");
        w.snap.cboChooseProperty = QStringLiteral("Main Tower ");
        w.snap.txtOthers = QStringLiteral("quickly");
        w.snap.scheduleMode = c.scheduled;
        w.snap.dtPicker1 = QDate(2024, 3, 6);
        w.snap.dtPicker2 = QTime(9, 15, 0);
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Spill"), QStringLiteral("1"),
                             QStringLiteral("Lobby Runner || 501 ; 701"));
        JobSaveOutcome outcome;
        ASSERT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
        EXPECT_TRUE(outcome.AllSaved());
        const QList<QStringList> rows = Rows(
            QStringLiteral("select nJobID, dtAddedDate, nStatus, sRoomNo, sGuestCode, sGuestName, sRemarks, "
                           "sNotifyUsers, Duration, dtNextExpire from ") +
            QString::fromLatin1(c.table));
        EXPECT_EQ(rows, QList<QStringList>{c.row});
    }
}

} // namespace e2e_jobsavefaults
