// The duty-manager log's statements, its search with the print selection, its code table's
// edits and the FTP listing's names, without a window.
#include "messaging/dmftp.h"
#include "messaging/dmlogstatements.h"
#include "reports/formula.h"

#include <gtest/gtest.h>

#include <QString>

namespace DM = DMLogStatements;

namespace test_dmlogstatements {

// Pins, as exact text, the SQL the duty-manager log builds for saving, searching and code-table
// edits, and the file names and URLs of its attachments. Nothing is run against a database or a
// server: calls return strings, and the clock, user and SQL dialect are passed in, so results are
// repeatable. The entry built here is the shared sample: its padded property and room show
// trimming, its quotes show doubling. Tests take their own copy by value and change fields on it.
// One search test goes further and feeds the selection to the report engine's translator, to prove
// that both sides agree on quoting.
DM::Entry GuestEntry()
{
    DM::Entry e;
    e.guest = true;
    e.property = QStringLiteral(" 1 - Harbour Tower ");
    e.room = QStringLiteral(" 1101 ");
    e.guestName = QStringLiteral("Mary O'Neil");
    e.checkedIn = QStringLiteral("Late check-in");
    e.language = QStringLiteral("EN");
    e.location = QStringLiteral("Guest's bathroom");
    e.arrival = QDate(2026, 12, 11);
    e.departure = QDate(2026, 12, 15);
    e.status = QStringLiteral("Opened");
    e.caseGroup = QStringLiteral("Complaint");
    e.caseDept = QStringLiteral("Front Office - Guest's luggage delayed");
    e.incidentDate = QDate(2026, 12, 13);
    e.incidentTime = QTime(9, 5, 7);
    e.attachments = 2;
    e.incident = QStringLiteral("The guest's kettle broke");
    e.finding = QStringLiteral("Replaced; 'no charge'");
    return e;
}

TEST(DMLogStatements, InsertReturnsItsOwnIdOnEveryRoad)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0, 1));
    // The incident's date and time are two fields of the entry but one column: 2026-12-13 and
    // 9:05:07 become '2026-12-13 09:05:07.000'. The last value, 1, is bRoom, the mark of a guest
    // entry.
    const QString values =
        "VALUES (N'1 - Harbour Tower','2026-12-13 10:00:01.000','o''brien',N'1101',N'Mary O''Neil',N'Late "
        "check-in',"
        "N'EN',N'Guest''s bathroom','2026-12-11','2026-12-15',N'Opened',N'Complaint',N'Front Office - "
        "Guest''s "
        "luggage delayed','2026-12-13 09:05:07.000','2',N'The guest''s kettle broke',N'Replaced; ''no "
        "charge''',1)";
    // The order here must match the values above one for one; a column added to the statement
    // needs its value at the same place.
    const QString columns =
        "Insert into tbDMLog (Property,CreatedDate,CreatedBy,Room,GuestName,sCheckIn,sLanguage,sLocation,"
        "ArrivalDate,DepartureDate,sStatus,CaseGroup,CaseDept,IncidentDate,sAttachment,IncidentDetail,"
        "IncidentFinding,bRoom)";
    EXPECT_EQ(DM::InsertSql(GuestEntry(), now, "o'brien", SqlDialect::Target::SQLite),
              columns + " " + values + " RETURNING ID");
    EXPECT_EQ(DM::InsertSql(GuestEntry(), now, "o'brien", SqlDialect::Target::PostgreSQL),
              columns + " " + values + " RETURNING ID");
    EXPECT_EQ(DM::InsertSql(GuestEntry(), now, "o'brien", SqlDialect::Target::PassThrough),
              columns + " OUTPUT INSERTED.ID " + values);
}

// Both kinds of entry share one column list, so an inter-department case reuses the guest's
// columns: property1 goes to Property, location1 to Room, requester to GuestName and the trimmed
// department to sLocation. The guest fields left over from the sample must not show up in those
// places.
TEST(DMLogStatements, InterDepartmentCaseStoresLocationRequesterAndDepartment)
{
    DM::Entry e = GuestEntry();
    e.guest = false;
    e.property1 = QStringLiteral("2 - Garden Wing");
    e.location1 = QStringLiteral("Pool's deck");
    e.requester = QStringLiteral("Lifeguard 4101");
    e.department = QStringLiteral(" Recreation ");
    const QString sql = DM::InsertSql(e, QDateTime(QDate(2026, 12, 13), QTime(10, 0)), "operator",
                                      SqlDialect::Target::SQLite);
    EXPECT_TRUE(
        sql.contains("VALUES (N'2 - Garden Wing','2026-12-13 10:00:00.000','operator',N'Pool''s deck',"
                     "N'Lifeguard 4101',N'Late check-in',N'EN',N'Recreation','2026-12-11'"))
        << sql.toStdString();
    // bRoom is 0 here, the only value that tells a reader of the row which meaning those shared
    // columns have.
    EXPECT_TRUE(sql.endsWith("',0) RETURNING ID"));
}

// Covers the three dates in both statements, on an entry where nothing but the room is set. The
// update writes IncidentDate only for guest entries, so the test also relies on a default entry
// being a guest one.
TEST(DMLogStatements, ADayNeverSetIsWrittenAsNull)
{
    // An empty text is no date to PostgreSQL: an unset day goes in as NULL.
    DM::Entry e;
    e.room = QStringLiteral("1101");
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0));
    const QString insert = DM::InsertSql(e, now, "operator", SqlDialect::Target::PostgreSQL);
    // The neighbours fix the position: empty location, then arrival and departure as NULL, then
    // empty status.
    EXPECT_TRUE(insert.contains("N'',NULL,NULL,N''")) << insert.toStdString();
    // Here it is the empty case department, the incident date as NULL, the attachment count 0 and
    // the empty incident text. A missing incident date leaves the whole column NULL, with no time
    // on its own.
    EXPECT_TRUE(insert.contains("N'',NULL,'0',N''")) << insert.toStdString();
    const QString update = DM::UpdateSql(e, "7", now, "operator");
    EXPECT_TRUE(update.contains(",ArrivalDate=NULL,DepartureDate=NULL,")) << update.toStdString();
    EXPECT_TRUE(update.contains(",IncidentDate=NULL,")) << update.toStdString();
}

TEST(DMLogStatements, SearchWildcardsAndReservedCharacters)
{
    // A typed wildcard stands for itself; a text without one keeps the plain pattern.
    DM::Criteria c;
    // Without this flag the date range would take part in the clause; the test wants the text
    // patterns alone.
    c.excludeDates = true;
    c.guestName = QStringLiteral("a_b");
    c.room = QStringLiteral("100%");
    // The typed percent sign becomes !% and the last % is the pattern's own, so 100% gives
    // %100!%%. The room is looked for in Room and in sLocation, and each Like needs its own
    // ESCAPE.
    EXPECT_EQ(
        DM::BuildSearch(c).where.toStdString(),
        " ( Room Like N'%100!%%' ESCAPE '!' or sLocation Like N'%100!%%' ESCAPE '!') AND GuestName Like "
        "N'%a!_b%' ESCAPE '!'");
    // Three characters get different treatment: [ opens a character set in some dialects and is
    // escaped, ! is the escape character and so escapes itself, and the quote is doubled for the
    // literal. A ] without an open [ is ordinary and stays, so [x]'! becomes ![x]''!!.
    c.room = QStringLiteral("[x]'!");
    c.guestName = QStringLiteral("Ann");
    EXPECT_EQ(
        DM::BuildSearch(c).where.toStdString(),
        " ( Room Like N'%![x]''!!%' ESCAPE '!' or sLocation Like N'%![x]''!!%' ESCAPE '!') AND GuestName "
        "Like N'%Ann%'");
    // Chr(2) to Chr(6) are refused by name; "|" and the rest are data.
    EXPECT_EQ(DM::Unstorable({{"Room No", "a|b'\"%"}, {"Guest Name", "ok"}}, "saved"), QString());
    // The field's label and the caller's verb are put into the message, so the same check serves
    // saving and searching. An empty result means that every field passed.
    EXPECT_EQ(DM::Unstorable({{"Room No", "ok"}, {"Guest Name", QStringLiteral("x") + QChar(6)}}, "saved"),
              QStringLiteral("Guest Name holds Chr(6), which cannot be saved. Remove it and try again."));
    EXPECT_EQ(DM::Unstorable({{"Search", QString(QChar(2))}}, "searched for"),
              QStringLiteral("Search holds Chr(2), which cannot be searched for. Remove it and try again."));
}

// Crosses both kinds of entry with statuses that do and do not carry a stamp. Completed fills the
// Closed pair, Cancelled the Cancelled pair, other statuses neither. At the end, an id that is not
// wholly a number turns into 0, and its leading 1 is not kept.
TEST(DMLogStatements, InsertAndUpdateWriteTheStampOfTheirStatus)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(11, 30, 0));
    const struct {
        bool guest;
        const char* status;
        const char* stamp;   // of the update; "" = none
        // The stamp columns follow bRoom, so in the values they come after the 1 or 0; both ends
        // must grow together.
        const char* columns; // of the insert
        const char* values;
    } cases[] = {
        {true, "Completed", ",ClosedDate='2026-12-13 11:30:00.000',ClosedBy='o''brien'",
         "IncidentFinding,bRoom,ClosedDate,ClosedBy)", "',1,'2026-12-13 11:30:00.000','o''brien')"},
        {true, "Cancelled", ",CancelledDate='2026-12-13 11:30:00.000',CancelledBy='o''brien'",
         "IncidentFinding,bRoom,CancelledDate,CancelledBy)", "',1,'2026-12-13 11:30:00.000','o''brien')"},
        {true, "Pending", "", "IncidentFinding,bRoom)", "',1)"},
        {false, "Completed", ",ClosedDate='2026-12-13 11:30:00.000',ClosedBy='o''brien'",
         "IncidentFinding,bRoom,ClosedDate,ClosedBy)", "',0,'2026-12-13 11:30:00.000','o''brien')"},
        {false, "Cancelled", ",CancelledDate='2026-12-13 11:30:00.000',CancelledBy='o''brien'",
         "IncidentFinding,bRoom,CancelledDate,CancelledBy)", "',0,'2026-12-13 11:30:00.000','o''brien')"},
        {false, "Opened", "", "IncidentFinding,bRoom)", "',0)"},
    };
    for (const auto& c : cases) {
        DM::Entry e = GuestEntry();
        e.guest = c.guest;
        e.property1 = QStringLiteral("2 - Garden Wing");
        e.status = QString::fromLatin1(c.status);
        const QString sql = DM::UpdateSql(e, "17", now, "o'brien");
        SCOPED_TRACE(sql.toStdString());
        // Looks for either stamp by column name, so a Pending or Opened update that wrote one
        // would fail even if its value were different.
        EXPECT_EQ(sql.contains("ClosedDate") || sql.contains("CancelledDate"), QString(c.stamp) != "");
        if (QString(c.stamp) != "")
            EXPECT_TRUE(sql.contains(c.stamp));
        EXPECT_TRUE(sql.endsWith(" where ID =17"));
        // An inter-department case keeps what its first save fixed.
        EXPECT_EQ(sql.contains(",Room="), c.guest);
        EXPECT_EQ(sql.contains("IncidentDate="), c.guest);
        // The incident's text stays editable for both kinds, unlike the room and the incident
        // date.
        EXPECT_TRUE(sql.contains("IncidentDetail=N'The guest''s kettle broke'"));

        // The insert of a new entry with that status: the same stamp, on every road.
        for (const auto target :
             {SqlDialect::Target::SQLite, SqlDialect::Target::PostgreSQL, SqlDialect::Target::PassThrough}) {
            const QString insert = DM::InsertSql(e, now, "o'brien", target);
            SCOPED_TRACE(insert.toStdString());
            // Matching from the end of the column list through VALUES proves that nothing stands
            // between them but the id clause of the pass-through target.
            EXPECT_TRUE(insert.contains(
                QString::fromLatin1(c.columns) +
                (target == SqlDialect::Target::PassThrough ? " OUTPUT INSERTED.ID" : "") + " VALUES ("));
            EXPECT_TRUE(insert.endsWith(QString::fromLatin1(c.values) +
                                        (target == SqlDialect::Target::PassThrough ? "" : " RETURNING ID")));
        }
    }
    // The id is always a number.
    EXPECT_TRUE(DM::UpdateSql(GuestEntry(), "1 or 1=1", now, "x").endsWith(" where ID =0"));
}

// An empty clause must leave out the word Where altogether, or the list statement would not parse.
// The clause filters the list on screen and the formula filters the printed report, so both must
// be empty or set together.
TEST(DMLogStatements, SearchWithoutCriteriaAndWithThePropertyAlone)
{
    DM::Criteria none;
    none.excludeDates = true;
    const DM::Search s = DM::BuildSearch(none);
    EXPECT_EQ(s.where, "");
    EXPECT_EQ(s.formula, "");
    EXPECT_EQ(DM::ListSql(s.where), "select * from tbDMLog order by IncidentDate desc");

    DM::Criteria property = none;
    property.property = QStringLiteral("1 - Harbour Tower");
    const DM::Search p = DM::BuildSearch(property);
    EXPECT_EQ(DM::ListSql(p.where),
              "select * from tbDMLog Where property='1 - Harbour Tower' order by IncidentDate desc");
    EXPECT_EQ(p.formula, "{tbDMLog.Property}='1 - Harbour Tower'");
}

// Sets every criterion at once, with a quote in each text, to fix the order of the conditions and
// the quoting in both outputs. The clause uses % as its wildcard, the report's selection *.
TEST(DMLogStatements, EveryCriterionIsQuoteDoubledInTheClauseAndTheSelection)
{
    DM::Criteria c;
    c.room = QStringLiteral("1'1");
    c.start = QDate(2026, 12, 12);
    c.end = QDate(2026, 12, 13);
    c.status = QStringLiteral("Open'd");
    c.guestName = QStringLiteral("O'Neil");
    c.incidentDetail = QStringLiteral("guest's");
    c.createdBy = QStringLiteral("o'brien");
    c.caseGroup = QStringLiteral("Guest's");
    c.caseDept = QStringLiteral("F&B - Chef's");
    c.property = QStringLiteral("1 - O'Hara");
    const DM::Search s = DM::BuildSearch(c);
    // The parentheses around the room's two Likes are needed because AND binds tighter than OR;
    // without them a match in Room would skip the other criteria.
    EXPECT_EQ(
        s.where,
        " ( Room Like N'%1''1%' or sLocation Like N'%1''1%') AND (IncidentDate >='2026-12-12 00:00:00' "
        "AND "
        "IncidentDate <'2026-12-14 00:00:00') AND sStatus='Open''d' AND GuestName Like N'%O''Neil%' AND "
        "IncidentDetail Like N'%guest''s%' AND CreatedBy='o''brien' AND CaseGroup='Guest''s' AND "
        "CaseDept='F&B - Chef''s' AND property='1 - O''Hara'");
    EXPECT_EQ(
        s.formula,
        "({tbDMLog.Room} Like '*1''1*' OR {tbDMLog.sLocation} Like '*1''1*') AND {tbDMLog.IncidentDate} >= "
        "datetime('2026-12-12 00:00:00') AND {tbDMLog.IncidentDate} < datetime('2026-12-14 00:00:00') AND "
        "{tbDMLog.sStatus}='Open''d' AND {tbDMLog.GuestName} Like '*O''Neil*' AND {tbDMLog.IncidentDetail} "
        "Like '*guest''s*' AND {tbDMLog.CreatedBy} ='o''brien' AND {tbDMLog.CaseGroup} ='Guest''s' AND "
        "{tbDMLog.CaseDept} ='F&B - Chef''s' AND {tbDMLog.Property} ='1 - O''Hara'");
    // The report engine reads the selection whole: every quote stays inside its value.
    Reports::FormulaScope scope;
    // All fields of the selection belong to tbDMLog, so it is the one table the translator has to
    // know.
    scope.tables = QStringList{QStringLiteral("tbDMLog")};
    Reports::SqlCondition condition;
    QString err;
    ASSERT_TRUE(Reports::TranslateFormula(s.formula, scope, SqlDialect::Target::SQLite, condition, err))
        << err.toStdString();
    // The translated values hold a single quote again: the doubling belongs to the formula's text
    // and is undone when it is read.
    EXPECT_TRUE(condition.values.contains(QStringLiteral("1 - O'Hara")));
    EXPECT_TRUE(condition.values.contains(QStringLiteral("F&B - Chef's")));
}

// The end is the day after the last one, exclusive, so an incident at 23:59 on 31 January is still
// found. Adding the day must carry into the next month: 2026-01-31 gives 2026-02-01.
TEST(DMLogStatements, DateRangeComesFirstWithoutARoomAndHoldsBothDaysWhole)
{
    DM::Criteria c;
    c.start = QDate(2026, 1, 2);
    c.end = QDate(2026, 1, 31);
    c.status = QStringLiteral("Completed");
    const DM::Search s = DM::BuildSearch(c);
    EXPECT_EQ(s.where, " (IncidentDate >='2026-01-02 00:00:00' AND IncidentDate <'2026-02-01 00:00:00') AND "
                       "sStatus='Completed'");
    EXPECT_EQ(s.formula,
              "{tbDMLog.IncidentDate} >= datetime('2026-01-02 00:00:00') AND {tbDMLog.IncidentDate} < "
              "datetime('2026-02-01 00:00:00') AND {tbDMLog.sStatus}='Completed'");
}

// Code rows are trimmed and quoted like log entries. Deletes are split into statements of at most
// 11 ids each.
TEST(DMLogStatements, CodeTableEdits)
{
    EXPECT_EQ(DM::CodeInsertSql(" Complaint ", "Front Office", "Guest's bag"),
              "Insert into tbDMCode (Servicecode,dept,items) VALUES (N'Complaint',N'Front Office',N'Guest''s "
              "bag')");
    EXPECT_EQ(DM::CodeUpdateSql("A'", "B", "C", "12"),
              "Update tbDMCode Set ServiceCode = N'A''',dept= N'B',items=N'C' where id = 12");
    // 25 ids make two full batches and a rest: 1 to 11, 12 to 22, 23 to 25.
    QStringList ids;
    for (int i = 1; i <= 25; ++i)
        ids << QString::number(i);
    const QStringList deletes = DM::CodeDeleteSql(ids);
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(deletes.size(), 3);
    EXPECT_TRUE(deletes.at(0).startsWith("delete from tbDMCode where  (id=1 or id=2"));
    EXPECT_TRUE(deletes.at(1).endsWith("id=22)"));
    EXPECT_EQ(deletes.at(2), "delete from tbDMCode where  (id=23 or id=24 or id=25)");
    // Exactly 11 ids fill one statement and must not start an empty second one. No ids give no
    // statement at all, as a delete without a condition would empty the table.
    EXPECT_EQ(DM::CodeDeleteSql(ids.mid(0, 11)).size(), 1);
    EXPECT_TRUE(DM::CodeDeleteSql({}).isEmpty());
}

// The block's description is what follows the " - " of a property's name. An empty property drops
// the sProperty condition, which widens the list to all properties; the department is always part
// of the filter and is trimmed.
TEST(DMLogStatements, RequestersOfOnePropertyOrOfAll)
{
    EXPECT_EQ(DM::BlockDescOf("2 - Garden Wing"), "Garden Wing");
    EXPECT_EQ(
        DM::RequestersSql(" Front Office ", ""),
        "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sDepartment='Front Office' order by "
        "sPagingName");
    EXPECT_EQ(DM::RequestersSql("F&B's", "O'Hara"),
              "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sProperty='O''Hara' AND "
              "sDepartment='F&B''s' order by sPagingName");
}

// A listed name becomes part of a path, so only a bare file name is accepted: no slash or
// backslash, and neither "." nor "..". Refused names are handed back in the order listed, so that
// a caller can report them.
TEST(DMLogFtp, ListingNamesThatCouldLeaveTheFolderAreRefused)
{
    QStringList refused;
    // Lines may end in \r\n or in \n alone, as after "plain"; the blank line at the end is dropped
    // and not counted as refused. The space inside "photo 1.jpg" is kept.
    const QStringList names = DMLogFtp::ParseListing(
        "report.pdf\r\nphoto 1.jpg\r\n../x\r\n..\r\n.\r\nsub/y\r\n..\\z\r\nc:\\w\r\nplain\n\r\n", &refused);
    EXPECT_EQ(names, (QStringList{"report.pdf", "photo 1.jpg", "plain"}));
    EXPECT_EQ(refused, (QStringList{"../x", "..", ".", "sub/y", "..\\z", "c:\\w"}));
    // The list of refused names is optional, and an empty listing gives no names.
    EXPECT_TRUE(DMLogFtp::ParseListing("").isEmpty());

    // A line break is refused because FTP ends each command with one: the rest of such a name
    // would be read as a command of its own. A quote is harmless in a file name and passes.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"a.txt", true},        {"O'Neil.doc", true}, {"", false},     {"../x", false},
                 {"x\r\nDELE y", false}, {"a/b", false},       {"a\\b", false}, {"..", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DMLogFtp::IsSafeName(QString::fromUtf8(c.name)), c.safe) << c.name;
    // Names and ids travel percent-encoded.
    EXPECT_EQ(DMLogFtp::FileUrl("ftp://host", "12", "a b#?.txt"), "ftp://host/DMLog/12/a%20b%23%3F.txt");
}

} // namespace test_dmlogstatements
