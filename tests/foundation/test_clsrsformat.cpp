/*
 * Checks the table text that carries a record set: Chr(5) between fields, Chr(4) after each row,
 * field names first. FormatString writes it from a query, InterprateString reads it back for
 * GetData and GetFieldName, and InterprateRS fills the same object straight from a query without
 * the text. NumRow and NumField are the highest index, not a count, and row -1 is the field-name
 * row. The tests go from the shape of the text and failed parses to size limits, the single parse
 * steps and, on an SQLite database in memory, the query side. Failures are checked through the
 * day's log.
 */
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "testsupport.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <limits>

namespace test_clsrsformat {

// Builds a record-set text: rows joined by Chr(5) within, "\n" in the pattern marks Chr(4).
// "a,b\n1,2\n" -> a Chr(5) b Chr(4) 1 Chr(5) 2 Chr(4)
QString RS(const QString& pattern)
{
    // A pattern cannot express a value that holds a comma or a line break, since both turn into
    // separators.
    QString s = pattern;
    s.replace(QLatin1Char(','), QChar(5));
    s.replace(QLatin1Char('\n'), QChar(4));
    return s;
}

class RSFormat : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0)));
    }
    bool Logged(const QString& label) const
    {
        // The tabs on both sides make the label match as a whole column of the log line, not as
        // part of a longer text.
        return TodaysLog().contains(QLatin1Char('\t') + label + QLatin1Char('\t'));
    }
};

TEST_F(RSFormat, ShapesOfTheText)
{
    struct Case {
        QString text;
        bool parsed;
        qint32 numRow;
        qint32 numField;
    };
    // NumRow is the index of the last piece less 2, one for the field names and one for the piece
    // after the last Chr(4). "a,b\n1,2\n3,4\n" splits into four pieces, last index 3, so NumRow is
    // 1; without the final Chr(4) it is 0, without any it is -2, and for an empty text -3. The
    // bounds are set even when the parse fails. An empty row holds no field at all, which is why
    // it counts as too short.
    const QList<Case> cases = {
        {RS("a,b\n1,2\n3,4\n"), true, 1, 1},
        {RS("a,b\n1,2\n3,4"), true, 0, 1}, // the unterminated row is not read
        {RS("a,b\n"), true, -1, 1},
        {RS("a,b"), false, -2, -1}, // no Chr(4): not reported
        {QString(), false, -3, -1},
        {RS("a\n\n"), false, 0, 0},        // an empty data row, one field
        {RS("a,b\n1,2\n\n"), false, 1, 1}, // an empty data row after a good one
        {RS("\n1\n"), false, 0, -1},       // an empty field-name row
    };
    for (const Case& c : cases) {
        // Swaps the separators for visible characters, so that a failure message can be read.
        SCOPED_TRACE(qPrintable(QString(c.text).replace(QChar(4), u'|').replace(QChar(5), u',')));
        clsRSFormat rs;
        EXPECT_EQ(rs.InterprateString(c.text), c.parsed);
        EXPECT_EQ(rs.NumRow(), c.numRow);
        EXPECT_EQ(rs.NumField(), c.numField);
    }
    // Only the texts that hold a Chr(4) and still fail are reported.
    EXPECT_EQ(TodaysLog().count(QStringLiteral("\tInterprateString : \t9-Subscript out of range\r\n")), 3);
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
}

TEST_F(RSFormat, ReplyTableReadByRowAndField)
{
    clsMsgFmt reply;
    // Only the table part goes through RS. The table's separators are not bars, so the whole table
    // travels as the value of the single field DTA.
    reply.SetMsg(QStringLiteral("RPLY|CNT2|RET1|DTA") + RS("id,name,room\n7,Ann,101\n8,Bob,102\n") +
                 QStringLiteral("|"));
    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(reply.GetField(QStringLiteral("DTA"))));
    EXPECT_EQ(rs.NumField(), 2);
    EXPECT_EQ(rs.NumRow(), 1);

    struct Read {
        qint32 row, field;
        QString value;
    };
    // Data row n lies one place further on than its number because of the field-name row. The ends
    // of the qint32 range make sure that such a shift cannot wrap round to a real cell.
    const qint32 maxI = std::numeric_limits<qint32>::max();
    const qint32 minI = std::numeric_limits<qint32>::min();
    const QList<Read> reads = {
        {1, 0, "8"},
        {0, 2, "101"},
        {-1, 0, "id"},
        {-1, 2, "room"},
        {0, rs.NumField() + 1, ""},
        {rs.NumRow() + 2, 0, ""},
        {-2, 0, ""},
        {0, -1, ""},
        {rs.NumRow() + 1, 0, ""}, // the row of the piece after the last Chr(4): never filled
        {maxI, 0, ""},
        {minI, 0, ""},
        {0, maxI, ""},
    };
    for (const Read& r : reads)
        EXPECT_EQ(rs.GetData(r.row, r.field), r.value) << r.row << "," << r.field;

    EXPECT_EQ(rs.GetFieldName(1), QStringLiteral("name"));
    EXPECT_TRUE(TodaysLog().isEmpty()); // reading out of range is never reported
}

TEST_F(RSFormat, ExtraFieldsOfADataRowAreIgnored)
{
    clsRSFormat rs;
    // The field-name row sets the width at two, so 3 and 4 are dropped without an error. The row
    // "," is complete, with two empty values, unlike a row with no characters.
    ASSERT_TRUE(rs.InterprateString(RS("a,b\n1,2,3,4\n,\n")));
    EXPECT_EQ(rs.NumField(), 1);
    EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("2"));
    EXPECT_EQ(rs.GetData(0, 2), QString());
    EXPECT_EQ(rs.GetData(1, 0), QString()); // an empty value is a field
    EXPECT_EQ(rs.GetData(1, 1), QString());
}

TEST_F(RSFormat, FailureAtTheThirdRowKeepsWhatWasRead)
{
    clsRSFormat rs;
    EXPECT_FALSE(rs.InterprateString(RS("a,b,c\n1,2,3\n4,5,6\n7,8\n9,10,11\n")));
    EXPECT_TRUE(Logged(QStringLiteral("InterprateString : ")));
    // NumRow comes from the number of pieces, not from the rows read. Six pieces give 3, although
    // reading stopped at data row 2.
    EXPECT_EQ(rs.NumRow(), 3);
    EXPECT_EQ(rs.NumField(), 2);
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("1"));
    EXPECT_EQ(rs.GetData(1, 2), QStringLiteral("6"));
    // The leading fields of the short row stay; its missing field and every later cell read "".
    EXPECT_EQ(rs.GetData(2, 0), QStringLiteral("7"));
    EXPECT_EQ(rs.GetData(2, 1), QStringLiteral("8"));
    EXPECT_EQ(rs.GetData(2, 2), QString());
    for (qint32 f = 0; f <= 2; ++f)
        EXPECT_EQ(rs.GetData(3, f), QString());
}

TEST_F(RSFormat, NewClearedAndReusedObjects)
{
    clsRSFormat rs;
    // A new object differs from a cleared one: its bounds read -2 and 0, those of a cleared one -3
    // and -1, as after an empty text. NumField 0 alone is therefore no proof that a field exists.
    EXPECT_EQ(rs.NumRow(), -2);
    EXPECT_EQ(rs.NumField(), 0);
    EXPECT_EQ(rs.GetData(0, 0), QString());
    EXPECT_EQ(rs.GetData(-1, 0), QString());
    rs.ClearData();
    EXPECT_EQ(rs.NumRow(), -3);
    EXPECT_EQ(rs.NumField(), -1);

    // A second parse replaces the first, also when it fails.
    ASSERT_TRUE(rs.InterprateString(RS("a\n1\n2\n")));
    // "x" has no Chr(4), so the parse stops early, yet the rows of the first table must be gone
    // already.
    EXPECT_FALSE(rs.InterprateString(RS("x")));
    EXPECT_EQ(rs.GetData(0, 0), QString());
    EXPECT_EQ(rs.NumRow(), -2);
}

TEST_F(RSFormat, GetFieldNameOutsideTheRowIsReported)
{
    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(RS("a,b\n")));
    EXPECT_EQ(rs.GetFieldName(0), QStringLiteral("a"));
    EXPECT_TRUE(TodaysLog().isEmpty());
    // Unlike GetData, which answers "" silently, GetFieldName logs error 9 for an index past the
    // last field, here 2 where the last is 1.
    EXPECT_EQ(rs.GetFieldName(2), QString());
    EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral("\tGetFieldName : \t9-Subscript out of range\r\n")));
}

TEST_F(RSFormat, OversizedTableFailsInsteadOfExhaustingMemory)
{
    // 20,000 fields by 20,000 rows from a text of 40,000 characters.
    const QString text = QString(19999, QChar(5)) + QString(20000, QChar(4));
    clsRSFormat rs;
    // The table would need 400 million cells. The size is refused with error 7, and the caller
    // gets a failed parse.
    EXPECT_FALSE(rs.InterprateString(text));
    EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral("\tInterprateString : \t7-Out of memory\r\n")));
    EXPECT_EQ(rs.GetData(0, 0), QString());
}

TEST_F(RSFormat, LargeTableOfFewCharactersTakesRoomOnlyForItsText)
{
    // 8,192 fields by 8,192 rows from 16 KB of separators: the table is as large as allowed,
    // yet only the cells the text holds take room (the time is measured in bench_hostileinput).
    const QString text = QString(8191, QChar(5)) + QString(8191, QChar(4));
    clsRSFormat rs;
    // 8,192 by 8,192 is 67,108,864 cells. Error 9 instead of 7 shows that the size was accepted
    // and that the parse got as far as the first data row.
    EXPECT_FALSE(rs.InterprateString(text)); // data row 0 is empty: a short row
    EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral("\tInterprateString : \t9-Subscript out of range\r\n")));
    EXPECT_EQ(rs.NumField(), 8191);
    EXPECT_EQ(rs.NumRow(), 8189);
    EXPECT_EQ(rs.GetFieldName(8191), QString());
    EXPECT_EQ(rs.GetData(-1, 8191), QString());
    EXPECT_EQ(rs.GetData(8189, 8191), QString());
    // Row 8190 is the piece after the last Chr(4), one beyond NumRow, and holds nothing.
    EXPECT_EQ(rs.GetData(8190, 0), QString());

    // A wide table whose rows are all there reads back cell by cell.
    QString wide;
    // Each value tells its own place: row 2 of the text, field 1234, holds 21234. Row 0 supplies
    // the field names, so that cell is read back as data row 1.
    for (int r = 0; r < 3; ++r) {
        for (int f = 0; f < 2000; ++f) {
            if (f > 0)
                wide += QChar(5);
            wide += QString::number(r * 10000 + f);
        }
        // The last row needs its Chr(4) too, or it would not be read.
        wide += QChar(4);
    }
    ASSERT_TRUE(rs.InterprateString(wide));
    EXPECT_EQ(rs.NumRow(), 1);
    EXPECT_EQ(rs.NumField(), 1999);
    EXPECT_EQ(rs.GetFieldName(1999), QStringLiteral("1999"));
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("10000"));
    EXPECT_EQ(rs.GetData(1, 1234), QStringLiteral("21234"));
}

// Takes the steps of a parse one at a time, for callers that want each cell as it is stored: split
// the rows, take the width from the field names, make the table, then store row by row. Rows are
// numbered by piece here, so StoreRow(1) fills what GetData calls row 0.
TEST_F(RSFormat, ParseStepsForTheWindowFillers)
{
    clsRSFormat rs;
    EXPECT_FALSE(rs.SplitRows(RS("a,b")));
    ASSERT_TRUE(rs.SplitRows(RS("a,b\n1,2\n3\n")));
    EXPECT_EQ(rs.PieceBound(), 3);
    EXPECT_EQ(rs.RowText(1), QStringView(RS("1,2")));
    rs.TakeFieldBound();
    EXPECT_EQ(rs.NumField(), 1);
    ASSERT_TRUE(rs.MakeTable());
    QStringList seen;
    auto onCell = [&](qint32 j, QStringView v) {
        // A QStringView does not own its characters, so the text is copied to outlast the call.
        seen << QString::number(j) + QLatin1Char('=') + v.toString();
    };
    EXPECT_TRUE(rs.StoreRow(1, onCell));
    EXPECT_FALSE(rs.StoreRow(2, onCell)); // short row: the error is left for the caller's label
    EXPECT_TRUE(Module_Common::HasError());
    // StoreRow leaves the error pending and logs nothing itself. It is cleared here so that it
    // does not reach later code.
    Module_Common::ClearError();
    // The short row handed over its one cell before it failed, so a caller may already have used
    // part of a row when it gets false.
    EXPECT_EQ(seen, QStringList({"0=1", "1=2", "0=3"}));
    EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("2"));
    EXPECT_EQ(rs.GetData(1, 0), QStringLiteral("3"));
}

// --- Database results ------------------------------------------------------------------------

class RSFormatDb : public RSFormat {
protected:
    void SetUp() override
    {
        RSFormat::SetUp();
        // Qt keeps connections by name for the whole process; a new name for each test gives each
        // its own empty database.
        name_ = QUuid::createUuid().toString();
        {
            // The handle lives in an inner block so that no copy is left when TearDown removes the
            // connection. The database in memory lasts as long as the connection stays open.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(QStringLiteral(":memory:"));
            ASSERT_TRUE(db.open());
        }
        // The Nulls are spread over text and number columns, so the writer and the loader both
        // meet them.
        Exec("create table tbGuest (nId integer, sName text, nRate real, sRoom text, sNote text)");
        Exec("create table tbEmpty (a text, b text)");
        Exec("insert into tbGuest values (1, 'Ann', 1.5, '101', 'x')");
        Exec("insert into tbGuest values (2, NULL, 20, '102', NULL)");
        Exec("insert into tbGuest values (3, 'Cy', NULL, NULL, 'z')");
    }
    void TearDown() override
    {
        // By now the test body has ended and its queries are gone; Qt warns when a connection is
        // removed while a query still uses it.
        QSqlDatabase::removeDatabase(name_);
        RSFormat::TearDown();
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(name_); }
    void Exec(const char* sql)
    {
        QSqlQuery q(Db());
        // A failed ASSERT_TRUE leaves Exec alone: the test is marked as failed, but the caller
        // runs on.
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    }
    QSqlQuery Select(const char* sql, bool forwardOnly = true)
    {
        QSqlQuery q(Db());
        // Has to come before exec, since Qt settles how a result can be moved through when the
        // query runs.
        q.setForwardOnly(forwardOnly);
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        return q;
    }
    QString name_;
};

TEST_F(RSFormatDb, FormatStringWritesNamesThenRows)
{
    QSqlQuery q = Select("select nId, sName, nRate, sRoom from tbGuest order by nId");
    const QString text = clsRSFormat::FormatString(&q);
    // Null is written as an empty value, so record 2 becomes "2,,20,102", and the real 20 has no
    // decimals.
    EXPECT_EQ(text, RS("nId,sName,nRate,sRoom\n1,Ann,1.5,101\n2,,20,102\n3,Cy,,\n"));
    // The writer uses the query up; a caller who needs the records again has to go back or run it
    // anew.
    EXPECT_EQ(q.at(), int(QSql::AfterLastRow));

    clsRSFormat rs;
    ASSERT_TRUE(rs.InterprateString(text));
    EXPECT_EQ(rs.NumRow(), 2);
    EXPECT_EQ(rs.NumField(), 3);
    EXPECT_EQ(rs.GetData(2, 1), QStringLiteral("Cy"));
    EXPECT_TRUE(TodaysLog().isEmpty());
}

TEST_F(RSFormatDb, FormatStringStartsAtTheFirstRecordOrEnd)
{
    struct Case {
        const char* name;
        int readBefore; // records read before the writer; -1 reads to the end
        bool forwardOnly;
        QString expected;
        bool reported;
    };
    const QString all = RS("nId\n1\n2\n3\n");
    // The writer goes back to the first record if it can. A forward-only query already on the
    // second record cannot go back, so the result is an empty text and a log line instead of a
    // table with its first record missing. One read to its end gives the field names alone, with
    // no report.
    const QList<Case> cases = {
        {"untouched", 0, true, all, false},
        {"on the first record", 1, true, all, false},
        {"scrollable, moved on", 2, false, all, false},
        {"read to its end", -1, true, RS("nId\n"), false},
        {"forward-only, moved on", 2, true, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlQuery q = Select("select nId from tbGuest order by nId", c.forwardOnly);
        if (c.readBefore < 0) {
            while (q.next()) {
            }
        } else {
            for (int i = 0; i < c.readBefore; ++i)
                q.next();
        }
        // The log is shared by the cases, so its growth shows whether this one reported.
        const QString before = TodaysLog();
        EXPECT_EQ(clsRSFormat::FormatString(q), c.expected);
        EXPECT_EQ(TodaysLog().size() > before.size(), c.reported);
    }
    EXPECT_TRUE(Logged(QStringLiteral("FormatString : ")));
}

TEST_F(RSFormatDb, FormatStringWithoutUsableResult)
{
    // A null pointer quietly gives "", while a query that was not executed gives "" and a log
    // line. A result without records is neither: it still has its field names, and reading it back
    // succeeds with NumRow -1.
    EXPECT_EQ(clsRSFormat::FormatString(nullptr), QString());
    EXPECT_TRUE(TodaysLog().isEmpty());

    QSqlQuery q = Select("select a, b from tbEmpty");
    const QString text = clsRSFormat::FormatString(q);
    EXPECT_EQ(text, RS("a,b\n")); // names and one Chr(4), nothing else
    clsRSFormat rs;
    EXPECT_TRUE(rs.InterprateString(text));
    EXPECT_EQ(rs.NumRow(), -1);

    QSqlQuery idle(Db()); // never executed
    EXPECT_EQ(clsRSFormat::FormatString(idle), QString());
    EXPECT_TRUE(Logged(QStringLiteral("FormatString : ")));
}

TEST_F(RSFormatDb, FormatStringGrowsPastItsFirstBuffer)
{
    Exec("create table tbMany (n integer, s text)");
    // One transaction around the 3,000 inserts saves a commit for each.
    ASSERT_TRUE(Db().transaction());
    QSqlQuery ins(Db());
    ins.prepare(QStringLiteral("insert into tbMany values (?, ?)"));
    QString expected = RS("n,s\n");
    for (int i = 0; i < 3000; ++i) {
        ins.addBindValue(i);
        ins.addBindValue(QStringLiteral("value number %1").arg(i));
        ASSERT_TRUE(ins.exec());
        // arg replaces both %1 with the same number, so record 7 reads "7,value number 7".
        expected += RS(QStringLiteral("%1,value number %1\n").arg(i));
    }
    ASSERT_TRUE(Db().commit());
    QSqlQuery q = Select("select n, s from tbMany order by n");
    EXPECT_EQ(clsRSFormat::FormatString(q), expected);
}

TEST(RSFormatValues, FieldText)
{
    struct Case {
        QVariant value;
        QString text;
    };
    // Dates are written day first and times on a 12-hour clock: 15:07:09 becomes 03:07:09 PM, and
    // midnight is written out as 12:00:00 AM. Both a variant without a type and a Null string give
    // "", and blanks around a text are kept.
    const QList<Case> cases = {
        {QVariant(), ""},
        {QVariant(QMetaType(QMetaType::QString)), ""},
        {QDateTime(QDate(2026, 3, 4), QTime(15, 7, 9)), "04/03/2026 03:07:09 PM"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)), "31/12/2026 12:00:00 AM"},
        {QDate(2026, 3, 4), "04/03/2026"},
        {QTime(9, 5, 0), "09:05:00 AM"},
        {true, "True"},
        {2.5, "2.5"},
        {1e20, "1E+20"},
        {qlonglong(-42), "-42"},
        {QStringLiteral(" pad "), " pad "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsRSFormat::FieldText(c.value), c.text) << qPrintable(c.text);
}

TEST_F(RSFormatDb, InterprateRSLoadsTheFirstFourFields)
{
    QSqlQuery q = Select("select nId, sName, nRate, sRoom, sNote from tbGuest order by nId");
    clsRSFormat rs;
    // The caller announces the number of records, and NumRow is that number less one. Four fields
    // are loaded whatever the query holds beyond them. A Null becomes one blank here, where
    // FormatString writes nothing.
    rs.InterprateRS(q, 3);
    EXPECT_EQ(rs.NumRow(), 2);
    EXPECT_EQ(rs.NumField(), 3);
    EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("Ann"));
    EXPECT_EQ(rs.GetData(1, 1), QStringLiteral(" ")); // Null reads as one blank
    EXPECT_EQ(rs.GetData(2, 3), QStringLiteral(" "));
    EXPECT_EQ(rs.GetData(0, 4), QString());  // the fifth field is not loaded
    EXPECT_EQ(rs.GetData(3, 0), QString());  // spare rows read ""
    EXPECT_EQ(rs.GetData(-1, 0), QString()); // no field-name row
    EXPECT_TRUE(TodaysLog().isEmpty());
    EXPECT_EQ(rs.GetFieldName(0), QString());
    EXPECT_TRUE(Logged(QStringLiteral("GetFieldName : ")));
}

TEST_F(RSFormatDb, InterprateRSCounts)
{
    struct Case {
        qint32 recordCount;
        qint32 numRow;
        qint32 numField;
        QString thirdName; // GetData(2, 1)
        QString fourthId;  // GetData(3, 0)
        bool reported;
    };
    // NumRow follows the announced count, not the records found: 5 gives 4 although there are
    // three records. At 0 or below nothing is loaded.
    const QList<Case> cases = {
        {0, -1, -1, "", "", false},
        {-1, -2, -1, "", "", false},
        {5, 4, 3, "Cy", "", false}, // fewer records than announced: the rest read ""
        {1, 0, 3, "Cy", "", false}, // three records fill rows 0 to 2 (RecordCount + 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordCount);
        QSqlQuery q = Select("select nId, sName, nRate, sRoom from tbGuest order by nId");
        const QString before = TodaysLog();
        clsRSFormat rs;
        rs.InterprateRS(q, c.recordCount);
        EXPECT_EQ(rs.NumRow(), c.numRow);
        EXPECT_EQ(rs.NumField(), c.numField);
        EXPECT_EQ(rs.GetData(2, 1), c.thirdName);
        EXPECT_EQ(rs.GetData(3, 0), c.fourthId);
        EXPECT_EQ(TodaysLog().size() > before.size(), c.reported);
    }
}

TEST_F(RSFormatDb, InterprateRSFailures)
{
    // The table now has four records. An announced count of 1 leaves room for three, rows 0 to 2,
    // so the fourth runs into error 9 while NumRow stays 0.
    Exec("insert into tbGuest values (4, 'Di', 1, '104', '')");
    {
        // More than RecordCount + 2 records: the first RecordCount + 2 stay loaded.
        QSqlQuery q = Select("select nId, sName, nRate, sRoom from tbGuest order by nId");
        clsRSFormat rs;
        rs.InterprateRS(q, 1);
        EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral("\tInterprateRS : \t9-Subscript out of range\r\n")));
        EXPECT_EQ(rs.GetData(2, 1), QStringLiteral("Cy"));
        EXPECT_EQ(rs.NumRow(), 0);
    }
    {
        // Fewer than four fields: the leading fields of the first record stay.
        QSqlQuery q = Select("select nId, sName from tbGuest order by nId");
        clsRSFormat rs;
        // The third field is missing, which stops the load within the first record with error
        // 3265; the second record is not reached.
        rs.InterprateRS(q, 4);
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("\tInterprateRS : \t3265-")));
        EXPECT_EQ(rs.GetData(0, 1), QStringLiteral("Ann"));
        EXPECT_EQ(rs.GetData(1, 0), QString());
    }
    {
        QSqlQuery idle(Db());
        clsRSFormat rs;
        // A query that was not executed counts as closed and gives error 3704. NumRow is still the
        // announced 2 less one, so it does not show that the load failed.
        rs.InterprateRS(idle, 2);
        EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral(
            "\tInterprateRS : \t3704-Operation is not allowed when the object is closed.\r\n")));
        EXPECT_EQ(rs.NumRow(), 1);
    }
}

} // namespace test_clsrsformat
