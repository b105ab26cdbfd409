// The statements and frames of ad-hoc messages and front-desk check-out jobs, the FTP names,
// and the ad-hoc send's refusal of an empty recipient list.
#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/msgbox.h"
#include "serverlink/adhocwindow.h"
#include "serverlink/frmsocket.h"
#include "serverlink/frontdeskwindow.h"
#include "serverlink/ftpupload.h"
#include "framechars.h"
#include "qstringprint.h"
#include "testsupport.h"

namespace test_adhoc {

using FrameChars::E;
using FrameChars::F;
using FrameChars::R;
using FrameChars::S;
// Compares complete SQL statements, link frames and FTP names with their expected text, so a
// change in spacing, field order or escaping fails a test. The builders are called directly with
// fixed inputs and need neither a database nor a server. The constants here are shared by the
// ad-hoc tests, and this time also dates the check-out jobs. The last test instead drives a real
// frmSocket through a stub window and looks at the box shown and the calls the window received.
const QDateTime At(QDate(2024, 3, 5), QTime(14, 5, 9));

// A person carries a name and no group. The page frame then has a PGN field, and the stored remark
// is the message alone.
const AdhocMessage::Target Person{QStringLiteral("1234"), QStringLiteral("Ann Lee"), QString()};
// A member carries a group name and no personal name. The group is put before the stored remark,
// and the page frame has no PGN field.
const AdhocMessage::Target Member{QStringLiteral("2001"), QString(), QStringLiteral("_Eng")};
// The quote and the bar are both special. In a statement the quote is doubled and the bar dropped,
// giving Pool''s shutsorry; in a frame the quote stays and the bar becomes `~, as a raw bar would
// end the REM field early.
const QString Msg = QStringLiteral("Pool's shut|sorry");

// The flag picks the dialect. True gives a quoted 24-hour time with milliseconds and an N before
// the remark; false gives a 12-hour time between # signs and no N, so 14:05:09 is written as
// 02:05:09PM. The text is matched exactly, down to the missing space after "AdhocID," in the group
// form.
TEST(AdhocStatements, StoreStatementInBothDialects)
{
    struct Case {
        AdhocMessage::Target target;
        bool sqlServer;
        qint16 photos;
        QString expected;
    } cases[] = {
        {Person, true, 2,
         QStringLiteral(
             "insert into tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType,  "
             "sRemarks,nPicture) values ( 42,'2024-03-05 14:05:09.000','o''p','1234','888',"
             "N'Pool''s shutsorry',2)")},
        {Member, true, 0,
         QStringLiteral(
             "insert into tbGroupPaging (AdhocID,dtAddedDate, sAddedBy, sPagingGroupNo, sJobType,  "
             "sRemarks,nPicture) values ( 42,'2024-03-05 14:05:09.000','o''p','2001','888',"
             "N'_Eng Pool''s shutsorry',0)")},
        {Person, false, 1,
         QStringLiteral(
             "insert into tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType,  "
             "sRemarks,nPicture) values ( 42,#05/Mar/2024 02:05:09PM#,'o''p','1234','888',"
             "'Pool''s shutsorry',1)")},
        // A number or group name with a quote stays inside its literal.
        {{QStringLiteral("12'; drop table x--"), QString(), QStringLiteral("_A'B")},
         false,
         0,
         QStringLiteral(
             "insert into tbGroupPaging (AdhocID,dtAddedDate, sAddedBy, sPagingGroupNo, sJobType,  "
             "sRemarks,nPicture) values ( 42,#05/Mar/2024 02:05:09PM#,'o''p','12''; drop table x--',"
             "'888','_A''B Pool''s shutsorry',0)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            AdhocMessage::StoreStatement(42, At, QStringLiteral("o'p"), c.target, Msg, c.photos, c.sqlServer),
            c.expected);
}

TEST(AdhocStatements, PhotoStatementAndDescription)
{
    EXPECT_EQ(AdhocMessage::PhotoStatement(42, QStringLiteral("it's.jpg")),
              QStringLiteral("insert into tbMobilePhoto (nJobID, sPath, nPhotoType) values (42,"
                             "'uploads/message/42/it''s.jpg','Message')"));
    // The description names a person by number but a member by group, and it uses the frame form
    // of the message, with `~ for the bar and the quote left single.
    EXPECT_EQ(AdhocMessage::StoreDescription(Person, Msg),
              QStringLiteral("SendEmergency : 1234 --> Pool's shut`~sorry') Emergency Paging"));
    EXPECT_EQ(AdhocMessage::StoreDescription(Member, Msg),
              QStringLiteral("SendEmergency : _Eng --> Pool's shut`~sorry') Emergency Paging"));
    // Control characters (the batch separator among them) never reach a frame or a statement.
    EXPECT_EQ(AdhocMessage::FrameText(QStringLiteral("a") + QChar(6) + QStringLiteral("b\r\nc") + E),
              QStringLiteral("ab\r\nc"));
}

// The last three arguments end up in CNT, AID and ATT, in that order.
TEST(AdhocStatements, PageFrameOfPersonAndMember)
{
    EXPECT_EQ(
        AdhocMessage::PageFrame(QStringLiteral("ST01"), QStringLiteral("op1"), Person, Msg, 7, 42, 2),
        S +
            QStringLiteral(
                "MPAG|MACST01|UIDop1|PGP1234|PGNAnn Lee|JOB888|REMPool's shut`~sorry|CNT7||AID42||ATT2|") +
            E);
    EXPECT_EQ(
        AdhocMessage::PageFrame(QStringLiteral("ST01"), QStringLiteral("op1"), Member, Msg, 8, 43, 0),
        S + QStringLiteral("MPAG|MACST01|UIDop1|PGP2001|JOB888|REMPool's shut`~sorry|CNT8||AID43||ATT0|") +
            E);
    // Reads the frame back through the parser. The first and last characters, S and E, are cut off
    // before SetMsg, and the empty fields left by the double bars must not hide AID and ATT.
    clsMsgFmt parsed;
    parsed.SetMsg(
        AdhocMessage::PageFrame(QStringLiteral("ST01"), QStringLiteral("op1"), Person, Msg, 7, 42, 2)
            .mid(1)
            .chopped(1));
    EXPECT_EQ(parsed.GetField(QStringLiteral("AID")), QStringLiteral("42"));
    EXPECT_EQ(parsed.GetField(QStringLiteral("ATT")), QStringLiteral("2"));
}

// The reply is a column name followed by values, each closed by R. A value without its closing R
// is not taken, so 2001 R 2002 gives 2001 alone. An empty value ends the list, so 2003 after a
// doubled R is not reached.
TEST(AdhocStatements, GroupMembersFromTheReply)
{
    const QString head = QStringLiteral("sCallingNo") + R;
    struct Case {
        QString dta;
        QStringList members;
    } cases[] = {
        {QString(), {}},
        {head, {}},
        {head + QStringLiteral("2001") + R + QStringLiteral("2002") + R,
         {QStringLiteral("2001"), QStringLiteral("2002")}},
        {head + QStringLiteral("2001") + R + QStringLiteral("2002"), {QStringLiteral("2001")}},
        {head + QStringLiteral("2001") + R + R + QStringLiteral("2003") + R, {QStringLiteral("2001")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdhocMessage::GroupMembers(c.dta), c.members) << c.dta.toStdString();
}

TEST(FtpNames, UrlsAndRemoteNames)
{
    const QPair<QString, QString> bases[] = {
        {QStringLiteral("127.0.0.1"), QStringLiteral("ftp://127.0.0.1")},
        {QStringLiteral("FTP://Host"), QStringLiteral("FTP://Host")},
        {QStringLiteral("ftp://h"), QStringLiteral("ftp://h")},
        {QStringLiteral("ftpserver"), QStringLiteral("ftp://ftpserver")},
    };
    for (const auto& [in, out] : bases)
        EXPECT_EQ(FtpUpload::BaseUrl(in), out);

    // The name is what follows the last slash or backslash. Bars and line breaks are removed,
    // because a line break would end an FTP command and let the rest of the name be read as
    // another one.
    const QPair<QString, QString> names[] = {
        {QStringLiteral("C:\\Photos\\room 1.jpg"), QStringLiteral("room 1.jpg")},
        {QStringLiteral("/tmp/pics/p.png"), QStringLiteral("p.png")},
        {QStringLiteral("plain.jpg"), QStringLiteral("plain.jpg")},
        {QStringLiteral("/d/a|b\r\nDELE x.jpg"), QStringLiteral("abDELE x.jpg")},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(FtpUpload::RemoteName(in), out);

    EXPECT_EQ(FtpUpload::FolderUrl(QStringLiteral("ftp://h/"), QStringLiteral("42")),
              QStringLiteral("ftp://h/message/42/"));
    // Percent signs are encoded too, so %2F becomes %252F and decodes back to those three
    // characters instead of a slash.
    EXPECT_EQ(
        FtpUpload::FileUrl(QStringLiteral("ftp://h"), QStringLiteral("42"), QStringLiteral("a b%;..%2F.jpg")),
        QStringLiteral("ftp://h/message/42/a%20b%25%3B..%252F.jpg"));
}

TEST(FrontDeskStatements, RunnerQueryAndData)
{
    // Room and pager numbers are compared trimmed and in upper case. The time goes in as six-digit
    // text for the BETWEEN, and the order by start time puts the earliest path first, which
    // RunnerFromData relies on.
    EXPECT_EQ(FrontDeskJob::RunnerQuery(QStringLiteral("1203"), QStringLiteral("093000")),
              QStringLiteral(
                  "Select tbPagingGroup.sPagerNo From tbRoomEscalationDetail  INNER JOIN tbPagingGroup "
                  "ON upper(ltrim(rtrim(tbRoomEscalationDetail.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where "
                  "tbRoomEscalationDetail.nLevel = 0 AND tbRoomEscalationDetail.sJobType = '800' AND "
                  "upper(ltrim(rtrim(tbRoomEscalationDetail.sRoom))) = upper(N'1203') AND ('093000' BETWEEN "
                  "dtStartTime AND dtEndTime) ORDER BY tbRoomEscalationDetail.dtStartTime"));
    // The quote in the room number is doubled, so the rest of the text stays inside the literal.
    EXPECT_TRUE(
        FrontDeskJob::RunnerQuery(QStringLiteral("1'; delete from tbJobMaster--"), QStringLiteral("093000"))
            .contains(QStringLiteral("sRoom))) = upper(N'1''; delete from tbJobMaster--')")));

    // The part before the first R holds column names and is skipped, so a reply with the heading
    // alone gives an empty runner. Several fields in one row are joined with " - ".
    const QString head = QStringLiteral("sPagerNo") + R;
    const QPair<QString, QString> cases[] = {
        {QString(), QString()},
        {head, QString()},
        {head + QStringLiteral("P100") + R, QStringLiteral("P100")},
        // Two paths: the first (earliest start) only, never the two run together.
        {head + QStringLiteral("P100") + R + QStringLiteral("P200") + R, QStringLiteral("P100")},
        {QStringLiteral("a") + F + QStringLiteral("b") + R + QStringLiteral("1") + F + QStringLiteral("2") +
             R,
         QStringLiteral("1 - 2")},
    };
    for (const auto& [dta, runner] : cases)
        EXPECT_EQ(FrontDeskJob::RunnerFromData(dta), runner);
}

TEST(FrontDeskStatements, InsertAndNotification)
{
    // The start common to both dialects, up to the job number; each case adds its own date form
    // and values.
    const QString head = QStringLiteral(
        "insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, "
        "sJobType, "
        "sGuestName,  nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, "
        "sAddedUserDept,sJobCode,sCourtesy) values ( 5001");
    EXPECT_EQ(
        FrontDeskJob::InsertStatement(5001, At, QStringLiteral("o'p"), QStringLiteral("1203"),
                                      QStringLiteral("007"), QStringLiteral("Mr O'Hara"),
                                      QStringLiteral("P100"), QStringLiteral("FO"), true),
        head + QStringLiteral(",'2024-03-05 14:05:09.000','o''p', 1,'1203',' ',' ','007','Mr O''Hara',0,' ',"
                              "'P100','Check-Out',1,' ','FO','8888',0)"));
    // Here the bar in the guest name is dropped, and an empty runner and department are written as
    // '' so the value list keeps its length.
    EXPECT_EQ(FrontDeskJob::InsertStatement(5001, At, QStringLiteral("op1"), QStringLiteral("1203"),
                                            QStringLiteral("007"), QStringLiteral("Lee|Ann"), QString(),
                                            QString(), false),
              head + QStringLiteral(",#05/Mar/2024 02:05:09PM#,'op1', 1,'1203',' ',' ','007','LeeAnn',0,' ',"
                                    "'','Check-Out',1,' ','','8888',0)"));
    // The job number appears twice, in the INF text and in JOB. The runner goes into ASU, while
    // ASD stays in the frame without a value.
    EXPECT_EQ(
        FrontDeskJob::NotificationFrame(QStringLiteral("ST01"), QStringLiteral("op1"), 5001, 9,
                                        QStringLiteral("P100")),
        S +
            QStringLiteral(
                "MNEW|MACST01|UIDop1|INFNotification for New Job :: 5001|CNT9|JOB5001|AST0|ASD|ASUP100|") +
            E);
}

// Stands in for the ad-hoc window with nobody selected. The message text is not empty, so the
// missing recipients are what the send has to refuse. It records the status text and counts the
// KeepUnsentRecipients calls for the test to check.
class EmptyWindow : public AdhocWindow {
public:
    QList<AdhocRecipient> SelectedRecipients() const override { return {}; }
    QString MessageText() const override { return QStringLiteral("x"); }
    QString PhotoPath(int) const override { return QString(); }
    void SetSendingStatus(const QString& text) override { status = text; }
    void KeepUnsentRecipients(const QList<AdhocRecipient>&) override { ++keepCalls; }
    // The window shows what it is told in a plain box, as the ad-hoc window does.
    void Tell(const QString& text) override { Module_Common::ShowPlainBox(text); }
    QString status;
    int keepCalls = 0;
};

class AdhocSend : public TestSupport::ProgramFolderFixture {};

TEST_F(AdhocSend, NoRecipientIsRefusedWithABox)
{
    // The link is never loaded, so the refusal has to come without a connection.
    frmSocket link;
    EmptyWindow window;
    EXPECT_FALSE(link.SendEmergencyCmd(window));
    // Must hold before the checks below, since first() needs a list that is not empty.
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Plain);
    EXPECT_EQ(MsgBoxSeam::ShownTexts().first(), QStringLiteral("No Recipient selected !"));
    // A refused send leaves the window's recipient list alone.
    EXPECT_EQ(window.keepCalls, 0);
    EXPECT_EQ(link.CommandCounter(), 1);
}

} // namespace test_adhoc
