// The statements of the call-path and expiry tabs, checked as text: the room range of a batch
// create, the level conversion, the batch's inserts and the quoting of typed values.
#include "routingconfig/callpathstatements.h"

#include <gtest/gtest.h>

namespace CS = CallPathStatements;

namespace test_callpathstatements {

// The first room's width sets the padding for the range: "0098" to "102" writes 102 as "0102",
// while "98" to "102" pads nothing. A refusal differs from an empty range: "1105" to "1101"
// succeeds with no rooms, "11A1" to "1105" fails.
TEST(CallPathStatements, RoomRangePadsToTheFirstRoomOrRefuses)
{
    struct Case {
        const char* first;
        const char* last;
        bool ok;
        QStringList rooms;
    } cases[] = {
        {"0098", "0102", true, {"0098", "0099", "0100", "0101", "0102"}},
        {"0098", "102", true, {"0098", "0099", "0100", "0101", "0102"}},
        {"98", "102", true, {"98", "99", "100", "101", "102"}}, // more digits keep their own
        {" 1101 ", "1103", true, {"1101", "1102", "1103"}},
        {"0001", "0003", true, {"0001", "0002", "0003"}}, // three zeros
        {"00001", "00002", false, {}},                    // four zeros: refused
        {"1105", "1101", true, {}},                       // first above last: none
        {"11A1", "1105", false, {}},
        {"", "1105", false, {}},
        {"1101", "-5", false, {}},
        {"1101", "9999999999", false, {}},
    };
    for (const Case& c : cases) {
        // The stray entry shows that RoomRange replaces the caller's list instead of adding to it,
        // on a refusal too.
        QStringList rooms{QStringLiteral("left over")};
        QString why;
        EXPECT_EQ(CS::RoomRange(QLatin1String(c.first), QLatin1String(c.last), rooms, &why), c.ok)
            << c.first << ".." << c.last;
        EXPECT_EQ(rooms, c.rooms) << c.first << ".." << c.last;
        // The reason is filled exactly when the range is refused. For 1105..1101 it stays empty,
        // so a caller learns that there are no rooms from the list itself.
        EXPECT_EQ(why.isEmpty(), c.ok) << c.first << ".." << c.last;
    }
}

TEST(CallPathStatements, RoomRangeNeverRepeatsARoom)
{
    QStringList rooms;
    ASSERT_TRUE(CS::RoomRange(QStringLiteral("095"), QStringLiteral("1005"), rooms));
    // 1005 - 95 + 1 = 911. The width is three here, so 95 to 99 get a zero and 1000 to 1005 grow
    // to four digits; the set below would be smaller if two numbers came out as the same text.
    EXPECT_EQ(rooms.size(), 911);
    EXPECT_EQ(QSet<QString>(rooms.begin(), rooms.end()).size(), rooms.size());
    EXPECT_EQ(rooms.value(5), QStringLiteral("100"));
    EXPECT_EQ(rooms.last(), QStringLiteral("1005"));
}

// Level returns the number's own text, so "07" becomes "7". The inserts below carry the level
// without quotes, which is why a text such as "1 or 1=1" has to end as nullopt and not be passed
// on.
TEST(CallPathStatements, LevelIsASixteenBitWholeNumber)
{
    struct Case {
        const char* typed;
        std::optional<QString> level;
    } cases[] = {{"07", QStringLiteral("7")},  {" 3 ", QStringLiteral("3")},
                 {"-1", QStringLiteral("-1")}, {"32767", QStringLiteral("32767")},
                 {"32768", std::nullopt},      {"", std::nullopt},
                 {"1.5", std::nullopt},        {"1 or 1=1", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CS::Level(QLatin1String(c.typed)), c.level) << c.typed;
}

TEST(CallPathStatements, BatchCreateSkipsNonRoomsAndDuplicates)
{
    const CS::BatchRow row{QStringLiteral("888"), QStringLiteral("0"), QStringLiteral("000000"),
                           QStringLiteral("235959"), QStringLiteral("31'01")};
    QStringList duplicates;
    // The arguments are the rooms asked for, the values the new rows share, the rooms that exist
    // and the rooms that already have such a row. 1103 does not exist and is dropped without a
    // report; 1102 goes to duplicates; 1101 and 1L01 give one insert each, in the order asked for.
    const QStringList s = CS::BatchCreate({"1101", "1102", "1103", "1L01"}, row, {"1101", "1102", "1L01"},
                                          {"1102"}, &duplicates);
    EXPECT_EQ(duplicates, QStringList{"1102"});
    EXPECT_EQ(s,
              (QStringList{
                  "Insert into tbRoomEscalationDetail (sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo) "
                  "VALUES ('1101','888',0,'000000','235959','31''01')",
                  "Insert into tbRoomEscalationDetail (sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo) "
                  "VALUES ('1L01','888',0,'000000','235959','31''01')"}));
}

TEST(CallPathStatements, TypedValuesAreQuotedAndIdsAreNumbers)
{
    // The typed quotes are doubled, so the whole input stays one text literal compared with the
    // room, and its "or" is not read as SQL.
    EXPECT_EQ(CS::ExtensionListSql(QStringLiteral("1101' or '1'='1")),
              QStringLiteral(
                  "select sRoom,sJobType,nlevel,sPagerNo,dtStartTime,dtEndTime,ID from "
                  "tbRoomEscalationDetail where upper(ltrim(rtrim(sRoom))) = upper(N'1101'' or ''1''=''1') order by "
                  "sJobType,nlevel"));
    EXPECT_EQ(CS::ExtensionListSql(QStringLiteral("*")), CS::ExtensionListSql(QString()));
    // An id that is not a number becomes 0, so the typed text stays out of the statement and the
    // update aims at ID = 0.
    EXPECT_EQ(CS::ExtensionUpdate(QStringLiteral("5; drop table Room"), QStringLiteral("3101"),
                                  QStringLiteral("080000"), QStringLiteral("170000")),
              QStringLiteral("Update tbRoomEscalationDetail Set sPagerNo = '3101',dtStartTime = '080000',"
                             "dtEndTime = '170000' where ID = 0"));
    EXPECT_EQ(
        CS::ExtensionInsert(QStringLiteral("1101"), QStringLiteral("001"), QStringLiteral("2"),
                            QStringLiteral("3101")),
        QStringLiteral("Insert into tbRoomEscalationDetail (sRoom,sJobType,nLevel,dtStartTime,dtEndTime,"
                       "sPagerNo) VALUES ('1101','001',2,'0:00','23:59','3101')"));
    // The caller gives job type, level and minutes; the function itself fixes nActionType at 2 and
    // nRecipientType at 1.
    EXPECT_EQ(
        CS::ExpireTimingInsert(QStringLiteral("00'1"), QStringLiteral("1"), QStringLiteral("20")),
        QStringLiteral("Insert into tbJobExpireAction (sJobType,nExpireLevel,nActionType,nRecipientType,"
                       "nExpireTimer) VALUES ('00''1',1,2,1,20)"));
    QList<int> counts;
    // The arguments are the rows stored under one key, the indexes of the chosen ones, the new
    // minutes (nullopt deletes) and the row counts to fill. The null recipient needs "is null",
    // because in SQL a comparison with "= null" matches no row.
    EXPECT_EQ(CS::ExpireTimingRowsChange({{QStringLiteral("0'1 "), QStringLiteral("1"), QStringLiteral("20"),
                                           QStringLiteral("2"), QString()}},
                                         {0}, std::nullopt, &counts),
              QStringList{"delete from tbJobExpireAction where upper(ltrim(rtrim(coalesce(sJobType, '')))) = "
                          "upper('0''1') AND nExpireLevel = 1 AND nExpireTimer = 20 AND nActionType = 2 AND "
                          "nRecipientType is null"});
    EXPECT_EQ(counts, QList<int>{1});
    EXPECT_EQ(CS::ByJobInsert(QStringLiteral("1301"), QStringLiteral("3002"), QStringLiteral("000000"),
                              QStringLiteral("235959"), QStringLiteral("7101")),
              QStringLiteral("Insert into tbRoomEscalationDetailByJob (sRoom,sJobCode,nLevel,dtStartTime,"
                             "dtEndTime,sPagerNo) VALUES ('1301','3002',0,'000000','235959','7101')"));
    EXPECT_TRUE(CS::BatchUpdate({}, QStringLiteral("3101"), QString(), QString()).isEmpty());
}

// A job type and level stored more than once: the rows chosen alone change. A row stored once is
// changed by one statement; rows equal in every field are deleted together and the ones not chosen
// written back as stored (the job type with its blanks), then the chosen with their new minutes.
TEST(CallPathStatements, AnExpiryTimeStoredTwiceChangesTheRowsChosenAlone)
{
    // The blank after 008 matters: the condition compares the trimmed '008', but a row written
    // back must keep the stored '008 '.
    const CS::TimingRow ten{QStringLiteral("008 "), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                            QStringLiteral("1")};
    CS::TimingRow twenty = ten;
    twenty.minutes = QStringLiteral("20");
    const QString where = QStringLiteral(
        " where upper(ltrim(rtrim(coalesce(sJobType, '')))) = upper('008') AND nExpireLevel = 1 AND nExpireTimer = "
        "%1 AND nActionType = 2 AND nRecipientType = 1");
    const QString insert = QStringLiteral("Insert into tbJobExpireAction (sJobType,nExpireLevel,nActionType,"
                                          "nRecipientType,nExpireTimer) VALUES ('008 ',1,2,1,%1)");
    const struct {
        const char* name;
        QList<CS::TimingRow> ofKey;
        QList<int> chosen;
        std::optional<QString> minutes;
        QStringList statements;
        // One number per statement: the rows it should touch. In UpdateOneOfTwoEqual no field
        // tells the two rows apart, so an update would change both. The delete takes 2, then one
        // row goes back with 10 minutes and one goes in with 30, which gives {2, 1, 1}.
        QList<int> counts;
    } cases[] = {
        {"UpdateOneOfTwoDifferent", {ten, twenty}, {1}, QStringLiteral("30"),
         {QStringLiteral("Update tbJobExpireAction Set nExpireTimer = 30") + where.arg(20)}, {1}},
        {"DeleteOneOfTwoDifferent", {ten, twenty}, {0}, std::nullopt,
         {QStringLiteral("delete from tbJobExpireAction") + where.arg(10)}, {1}},
        {"UpdateOneOfTwoEqual", {ten, ten}, {1}, QStringLiteral("30"),
         {QStringLiteral("delete from tbJobExpireAction") + where.arg(10), insert.arg(10), insert.arg(30)}, {2, 1, 1}},
        {"DeleteOneOfThreeEqual", {ten, ten, ten}, {2}, std::nullopt,
         {QStringLiteral("delete from tbJobExpireAction") + where.arg(10), insert.arg(10), insert.arg(10)}, {3, 1, 1}},
        {"DeleteBothEqual", {ten, ten}, {0, 1}, std::nullopt,
         {QStringLiteral("delete from tbJobExpireAction") + where.arg(10)}, {2}},
        {"DeleteAllOfThree", {ten, twenty, ten}, {0, 1, 2}, std::nullopt,
         {QStringLiteral("delete from tbJobExpireAction") + where.arg(10),
          QStringLiteral("delete from tbJobExpireAction") + where.arg(20)},
         {2, 1}},
    };
    // DeleteAllOfThree has the minutes 10, 20, 10: the equal rows share one delete, placed where
    // the first of them stands, so two statements come out with the counts {2, 1}.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> counts;
        EXPECT_EQ(CS::ExpireTimingRowsChange(c.ofKey, c.chosen, c.minutes, &counts), c.statements);
        EXPECT_EQ(counts, c.counts);
    }
    // " 008" and "008 " are the same job type once trimmed, just as in the condition of the
    // statements.
    EXPECT_TRUE(CS::SameTimingRow(ten, CS::TimingRow{QStringLiteral(" 008"), QStringLiteral("1"), QStringLiteral("10"),
                                                       QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_FALSE(CS::SameTimingRow(ten, twenty));
}

} // namespace test_callpathstatements
