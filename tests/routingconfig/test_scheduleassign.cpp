// The statements of the schedules and room-assignment editors and the employee record reader,
// checked without a window.
#include "foundation/clsrsformat.h"
#include "routingconfig/assignroomstatements.h"
#include "routingconfig/employeerecord.h"
#include "routingconfig/schedulestatements.h"

#include <gtest/gtest.h>

namespace {

namespace SS = ScheduleStatements;
namespace AS = AssignRoomStatements;

TEST(ScheduleStatements, AddWritesTheCommencementThreeTimesAndQuotesEveryText)
{
    // The status and interval type are given as their boxes show them. Only the leading number
    // reaches the statements: "1 -Active" is stored as '1' and "2 -After Completion" as '2'.
    SS::Schedule s;
    s.category = QStringLiteral("Chef's round");
    s.jobCode = QStringLiteral("2001");
    s.locationType = 1;
    s.location = QStringLiteral("1L01");
    s.status = QStringLiteral("1 -Active");
    s.intervalType = QStringLiteral("2 -After Completion");
    s.interval = QStringLiteral("Weekly");
    s.start = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
    s.expire = QDateTime(QDate(2027, 1, 20), QTime(9, 30));
    // CreateDate comes from the second argument, here 01:02:03 on 13 December. The schedule's
    // start fills CommenceDate, NextRun and LastRun alike, so a new schedule counts its first run
    // from the commencement.
    EXPECT_EQ(
        SS::Insert(s, QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3))),
        QStringLiteral(
            "Insert into tbPM (Category,JobCode,LocationType,Location,status,CreateDate,IntervalType,"
            "Interval,CommenceDate,NextRun,LastRun,Expire) VALUES ('Chef''s round','2001',1,'1L01','1',"
            "'2026-12-13 01:02:03.000','2','Weekly','2026-12-20 09:00:00.000','2026-12-20 09:00:00.000',"
            "'2026-12-20 09:00:00.000','2027-01-20 09:30:00.000')"));
    // Update names neither CreateDate nor the three dates filled from the start, so saving an edit
    // leaves them as stored. The ID goes into the text without quotes and must therefore be a
    // number: "7 or 1=1" is not one and becomes 0 instead of widening the where clause.
    EXPECT_EQ(
        SS::Update(s, QStringLiteral("7 or 1=1")),
        QStringLiteral("Update tbPM Set Category = 'Chef''s round',JobCode='2001',LocationType=1,status='1',"
                       "Location='1L01',Intervaltype='2',Interval='Weekly',Expire='2027-01-20 09:30:00.000' "
                       "where ID = 0"));
    EXPECT_EQ(SS::Delete({QStringLiteral("3"), QStringLiteral("5")}),
              (QStringList{"Delete From tbPM Where ID = 3", "Delete From tbPM Where ID = 5"}));
}

TEST(ScheduleStatements, SearchesListEverythingForBlanksAndQuoteTheText)
{
    // Each case gives the typed text, the SQL Server flag and the whole statement. Two spaces
    // count as blank and drop the where clause. The flag puts N before the literal, which SQL
    // Server needs to keep text such as the Chinese case intact. ESCAPE is added just when
    // something had to be escaped: "50% off_[a]!" becomes "50!% off!_![a]!!", while "towel" stays
    // as it is.
    struct Case {
        const char* text;
        bool sqlServer;
        const char* sql;
    } cases[] = {
        {"  ", false, "select sjobcode,jobdetail from tbJobInput ORDER BY sJobCode"},
        {"O'Neil", false,
         "select sjobcode,jobdetail from tbJobInput where JobDetail Like '%O''Neil%' ORDER BY sJobCode"},
        {"towel", true,
         "select sjobcode,jobdetail from tbJobInput where JobDetail Like N'%towel%' ORDER BY sJobCode"},
        // Wildcards and the escape character are searched as typed.
        {"50% off_[a]!", false,
         "select sjobcode,jobdetail from tbJobInput where JobDetail Like '%50!% off!_![a]!!%' ESCAPE '!' "
         "ORDER "
         "BY sJobCode"},
        {"客房_", true,
         "select sjobcode,jobdetail from tbJobInput where JobDetail Like N'%客房!_%' ESCAPE '!' ORDER BY "
         "sJobCode"},
    };
    // The literals are read as UTF-8 because one case holds Chinese text.
    for (const Case& c : cases)
        EXPECT_EQ(SS::JobSearchSql(QString::fromUtf8(c.text), c.sqlServer), QString::fromUtf8(c.sql))
            << c.text;
    // A lone percent sign is searched for as a character: in '%!%%' the outer two are the
    // wildcards and "!%" is the typed one.
    EXPECT_EQ(
        SS::LocationSearchSql(QStringLiteral("%"), false),
        QStringLiteral("select LocationID,location from tbLocation where location Like '%!%%' ESCAPE '!' "
                       "ORDER BY LocationID"));
    EXPECT_EQ(SS::LocationSearchSql(QString(), false),
              QStringLiteral("select LocationID,location from tbLocation ORDER BY LocationID"));
}

TEST(AssignRoomStatements, DeletesGoInBatchesAndSkipRowsWithoutAnAssignment)
{
    QStringList ids;
    for (int i = 1; i <= 23; ++i)
        ids << QString::number(i);
    // Staff ids go eleven to a statement: 23 ids make 11 + 11 + 1, so the third statement holds id
    // 23 alone, and exactly 11 ids still fit into one.
    const QStringList staff = AS::StaffDelete(ids);
    ASSERT_EQ(staff.size(), 3);
    EXPECT_EQ(staff[2], QStringLiteral("delete from tbAssignRA where  (id=23)"));
    EXPECT_EQ(AS::StaffDelete(ids.mid(0, 11)).size(), 1);

    QStringList rooms;
    for (int i = 1; i <= 25; ++i)
        rooms << QString::number(i) << QString(); // every second ticked row has no assignment
    // Rooms go ten to a statement, counted after the blank ids are left out: the 50 entries hold
    // 25 ids, so the third statement runs from 21 to 25.
    const QStringList unassign = AS::Unassign(rooms);
    ASSERT_EQ(unassign.size(), 3);
    EXPECT_EQ(unassign[2],
              QStringLiteral("delete from tbAssignRoom where  (id=21 or id=22 or id=23 or id=24 or id=25)"));
    // The first 40 entries hold 20 ids, which fill two batches exactly and must not start an empty
    // third.
    EXPECT_EQ(AS::Unassign(rooms.mid(0, 40)).size(), 2);
    // With nothing but blanks there is no statement at all, rather than a delete with an empty
    // condition.
    EXPECT_TRUE(AS::Unassign({QString(), QStringLiteral(" ")}).isEmpty());
}

TEST(AssignRoomStatements, TheRoomsOfAPropertyAndAnAttendantsRow)
{
    EXPECT_TRUE(AS::RoomListSql(QStringLiteral("2"))
                    .endsWith(QStringLiteral(" AND Room.BlockNo = '2' order by Room.RoomNo")));
    // Property, name and remarks are written as N literals, floor and pager number as plain ones.
    // A null string is written as an empty literal, not as NULL.
    EXPECT_EQ(AS::StaffInsert({QStringLiteral("*"), QStringLiteral("3"), QStringLiteral("D'Souza"),
                               QStringLiteral("3101"), QString()}),
              QStringLiteral("Insert into tbAssignRA (Property,Floor,RAName,sPagerNo,Remarks) VALUES "
                             "(N'*','3',N'D''Souza','3101',N'')"));
}

// Builds a reply as the record reader expects it: the column names first, then the rows, with a
// separator between fields and a row end after each line, the last one included.
QString Table(const QStringList& names, const QList<QStringList>& rows)
{
    QString t = names.join(clsRSFormat::FieldSep) + clsRSFormat::RowEnd;
    for (const QStringList& r : rows)
        t += r.join(clsRSFormat::FieldSep) + clsRSFormat::RowEnd;
    return t;
}

TEST(EmployeeRecord, ReadsTheEmployeesRowByFieldsFromItsCode)
{
    QStringList names{"ID", "sEmployeeCode"};
    QStringList e1{"7", "E1"};
    QStringList e10{"8", "E10"};
    // The names and both employees get 36 columns: ID, code and 2 to 35. The values carry their
    // column number, so a shift by one field would show.
    for (int p = 2; p <= 35; ++p) {
        names << QStringLiteral("F%1").arg(p);
        e1 << QStringLiteral("a%1").arg(p);
        e10 << QStringLiteral("b%1").arg(p);
    }
    // The code also stands inside another row's text: only the row whose code field equals it counts.
    QStringList other{"9", "X1", "E1"};
    for (int p = 4; p <= 35; ++p)
        other << QString();
    // E10 stands before E1, so a search that took the first code beginning with "E1" would return
    // the wrong row.
    const QString text = Table(names, {other, e10, e1});
    QStringList fields;
    ASSERT_TRUE(EmployeeRecord::ReadEmployee(text, QStringLiteral("E1"), fields));
    // The ID in front of the code is left out: 36 columns give 35 fields, the code is at index 0
    // and column p at index p - 1.
    ASSERT_EQ(fields.size(), 35);
    EXPECT_EQ(fields[0], QStringLiteral("E1"));
    EXPECT_EQ(fields[1], QStringLiteral("a2"));
    EXPECT_EQ(fields[34], QStringLiteral("a35"));
    ASSERT_TRUE(EmployeeRecord::ReadEmployee(text, QStringLiteral("E10"), fields));
    EXPECT_EQ(fields[1], QStringLiteral("b2"));

    // "E" begins both codes but equals neither. The list still held E10's fields from the call
    // before, so this also shows that a miss empties it.
    EXPECT_FALSE(EmployeeRecord::ReadEmployee(text, QStringLiteral("E"), fields));
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_FALSE(EmployeeRecord::ReadEmployee(text, QString(), fields));

    // A row that ends early gives what it has.
    const QString shortRow = Table(names, {e1.mid(0, 10)});
    // Ten columns less the ID leave nine fields. The result is false although the list is filled,
    // so a caller has to look at both to tell a short row from a missing one.
    EXPECT_FALSE(EmployeeRecord::ReadEmployee(shortRow, QStringLiteral("E1"), fields));
    EXPECT_EQ(fields.size(), 9);
}

TEST(EmployeeRecord, DisplayName)
{
    // The comma and the space stay even when the parts are empty, which is why three empty names
    // give ", ".
    struct Case {
        const char* first;
        const char* middle;
        const char* last;
        const char* shown;
    } cases[] = {
        {"John", "K", "Smith", "John,K Smith"}, {"John", "", "Smith", "John, Smith"}, {"", "", "", ", "}};
    for (const Case& c : cases)
        EXPECT_EQ(EmployeeRecord::DisplayName(QLatin1String(c.first), QLatin1String(c.middle),
                                              QLatin1String(c.last)),
                  QLatin1String(c.shown));
}

} // namespace

// The status and the interval type are stored as numbers: a box that does not begin with 1 or 2
// is refused before anything is written.
TEST(ScheduleStatements, StatusAndIntervalTypeMustBeChoices)
{
    // The digit alone is enough, as the case "2" with "1" shows; the text after it is not needed.
    // Both boxes are checked, and an empty one is refused like a wrong one.
    struct Case {
        const char* status;
        const char* intervalType;
        bool refused;
    } cases[] = {{"1 -Active", "1 -Fixed", false},
                 {"2 -Inactive", "2 -After Completion", false},
                 {"2", "1", false},
                 {"'; DROP TABLE Room; --", "1 -Fixed", true},
                 {"", "1 -Fixed", true},
                 {"1 -Active", "%", true},
                 {"3 -Other", "1 -Fixed", true},
                 {"1 -Active", "", true}};
    for (const Case& c : cases) {
        // The other fields stay blank, so an accepted case also shows that Refusal does not object
        // to an empty category or location.
        SS::Schedule s;
        s.status = QString::fromUtf8(c.status);
        s.intervalType = QString::fromUtf8(c.intervalType);
        EXPECT_EQ(!SS::Refusal(s).isEmpty(), c.refused) << c.status << " / " << c.intervalType;
    }
}
