// The dialect bridge as a text rewriter.
#include "foundation/sqldialect.h"

#include <gtest/gtest.h>

using SqlDialect::Target;

namespace test_sqldialect {

struct Rewrite {
    const char* in;
    const char* sqlite;
    const char* postgres;
};

class Bridge : public ::testing::TestWithParam<Rewrite> {};

TEST_P(Bridge, RewritesForEachTarget)
{
    const Rewrite& r = GetParam();
    const QString in = QString::fromUtf8(r.in);
    EXPECT_EQ(SqlDialect::Translate(in, Target::SQLite), QString::fromUtf8(r.sqlite));
    EXPECT_EQ(SqlDialect::Translate(in, Target::PostgreSQL), QString::fromUtf8(r.postgres));
    EXPECT_EQ(SqlDialect::Translate(in, Target::PassThrough), in);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Bridge,
    ::testing::Values(
        // N'…' literals; the inside of literals is never touched.
        Rewrite{"VALUES (N'O''Neil #1#', n'True + 1', 'LEFT(x) [a] dbo.b TOP 5')",
                "VALUES ('O''Neil #1#', 'True + 1', 'LEFT(x) [a] dbo.b TOP 5')",
                "VALUES ('O''Neil #1#', 'True + 1', 'LEFT(x) [a] dbo.b TOP 5')"},
        Rewrite{"select sIN from t where sIN='x' AND N = 1", "select sIN from t where sIN='x' AND N = 1",
                "select sIN from t where sIN='x' AND N = 1"},
        // Jet date literals in the forms the client writes.
        Rewrite{"between #05/Mar/2018 00:00:00# and #07/Mar/2018 23:59:59#",
                "between '2018-03-05 00:00:00' and '2018-03-07 23:59:59'",
                "between '2018-03-05 00:00:00' and '2018-03-07 23:59:59'"},
        Rewrite{"values (#05/Mar/2018 02:30:00PM#,#05/Mar/2018 12:00:01 AM#,#5/mar/2018 12:30:00PM#)",
                "values ('2018-03-05 14:30:00','2018-03-05 00:00:01','2018-03-05 12:30:00')",
                "values ('2018-03-05 14:30:00','2018-03-05 00:00:01','2018-03-05 12:30:00')"},
        Rewrite{"values (#05/03/2018#, #03/25/2018#, #02:30:00PM#, #09:15:00 AM#)",
                "values ('2018-03-05 00:00:00', '2018-03-25 00:00:00', '14:30:00', '09:15:00')",
                "values ('2018-03-05 00:00:00', '2018-03-25 00:00:00', '14:30:00', '09:15:00')"},
        // Not a date: left for the database to judge.
        Rewrite{"select #1# , #31/Feb/2018#", "select #1# , #31/Feb/2018#", "select #1# , #31/Feb/2018#"},
        // SQL Server date texts lose their milliseconds on SQLite only.
        Rewrite{
            "where d > '2018-03-05 00:00:00.000' and t = '10:00:00.000' and x = '2018-03-05 00:00:00.123'",
            "where d > '2018-03-05 00:00:00' and t = '10:00:00' and x = '2018-03-05 00:00:00.123'",
            "where d > '2018-03-05 00:00:00.000' and t = '10:00:00.000' and x = '2018-03-05 00:00:00.123'"},
        // Booleans, names.
        Rewrite{"update tbJobMaster set sCourtesy = True, b = false where nJobID = 5",
                "update tbJobMaster set sCourtesy = 1, b = 0 where nJobID = 5",
                "update tbJobMaster set sCourtesy = 1, b = 0 where nJobID = 5"},
        Rewrite{"FROM (VuviVedari.dbo.tbJobReminder tbJobReminder INNER JOIN dbo.tbJobMaster ON a.x=b.y)",
                "FROM (tbJobReminder tbJobReminder INNER JOIN tbJobMaster ON a.x=b.y)",
                "FROM (tbJobReminder tbJobReminder INNER JOIN tbJobMaster ON a.x=b.y)"},
        Rewrite{"INSERT INTO [dbo].[GNS_MessageTx] ([msg_text], [odd name]) VALUES ('a','b')",
                "INSERT INTO GNS_MessageTx (msg_text, [odd name]) VALUES ('a','b')",
                "INSERT INTO GNS_MessageTx (msg_text, \"odd name\") VALUES ('a','b')"},
        // TOP n becomes LIMIT n at the end of its own query.
        Rewrite{"select TOP 1 ID from tbDMLog order by ID desc",
                "select  ID from tbDMLog order by ID desc LIMIT 1",
                "select  ID from tbDMLog order by ID desc LIMIT 1"},
        Rewrite{"select * from t where id in (select distinct top 3 id from u order by id) and top = 2",
                "select * from t where id in (select distinct  id from u order by id LIMIT 3) and top = 2",
                "select * from t where id in (select distinct  id from u order by id LIMIT 3) and top = 2"},
        // DELETE without FROM (and Jet's DELETE *).
        Rewrite{"Delete tbDutyRoster where workdate='2024-01-05 00:00:00' AND maid='A'",
                "Delete FROM tbDutyRoster where workdate='2024-01-05 00:00:00' AND maid='A'",
                "Delete FROM tbDutyRoster where workdate='2024-01-05 00:00:00' AND maid='A'"},
        Rewrite{"DELETE * FROM tbAssignRoom; delete from tbPM", "DELETE FROM tbAssignRoom; delete from tbPM",
                "DELETE FROM tbAssignRoom; delete from tbPM"},
        // + next to a text literal is concatenation; other + stay arithmetic.
        Rewrite{"Select str(nID) + ' - ' + Description, CounterNo + 1, 'a'+N'b' from t",
                "Select str(nID) || ' - ' || Description, CounterNo + 1, 'a'||'b' from t",
                "Select str(nID) || ' - ' || Description, CounterNo + 1, 'a'||'b' from t"},
        // LEFT / RIGHT as functions, not as joins.
        Rewrite{"select * from a LEFT OUTER JOIN b ON LEFT(a.x,1)=b.y where RIGHT (s,3) <> 'Grp'",
                "select * from a LEFT OUTER JOIN b ON olv_LEFT(a.x,1)=b.y where olv_RIGHT (s,3) <> 'Grp'",
                "select * from a LEFT OUTER JOIN b ON LEFT(a.x,1)=b.y where RIGHT (s,3) <> 'Grp'"},
        // Jet wildcards in a LIKE pattern; SQL Server patterns as they are.
        Rewrite{"where x like '*^U1^*' or y Like N'%a*b%' or z = '*'",
                "where x like '%^U1^%' or y Like '%a*b%' or z = '*'",
                "where x like '%^U1^%' or y Like '%a*b%' or z = '*'"},
        // Comments and quoted names pass through.
        Rewrite{"select \"True\" -- TOP 1 #1/1/2000#\nfrom t /* N'x' */",
                "select \"True\" -- TOP 1 #1/1/2000#\nfrom t /* N'x' */",
                "select \"True\" -- TOP 1 #1/1/2000#\nfrom t /* N'x' */"},
        // An unterminated literal is left for the database to reject.
        Rewrite{"select 'abc", "select 'abc", "select 'abc"},
        // The limit of a TOP goes after a closing line comment, not into it.
        Rewrite{"select top 1 x from t -- newest first", "select  x from t -- newest first\n LIMIT 1",
                "select  x from t -- newest first\n LIMIT 1"},
        Rewrite{"select top 2 x from t -- c\n", "select  x from t -- c\n LIMIT 2",
                "select  x from t -- c\n LIMIT 2"},
        // Adjacent literals stay two literals.
        Rewrite{"select 'a'N'b', #02:30:00#'a', 'a'#1/1/2000#",
                "select 'a' 'b', '02:30:00' 'a', 'a' '2000-01-01 00:00:00'",
                "select 'a' 'b', '02:30:00' 'a', 'a' '2000-01-01 00:00:00'"},
        // A '"' or a "]]" inside a bracketed name.
        Rewrite{"select [a\"b], [c]]d], [e]]] from t", "select [a\"b], \"c]d\", \"e]\" from t",
                "select \"a\"\"b\", \"c]d\", \"e]\" from t"},
        // A name glued to a bracketed name, a literal, a date or a Boolean stays a name apart.
        Rewrite{"select nID[ID], [x]'abc', x#1/1/2000#, [x]True, 1[x], [y]N'z' from t",
                "select nID ID, x 'abc', x '2000-01-01 00:00:00', x 1, 1 x, y 'z' from t",
                "select nID ID, x 'abc', x '2000-01-01 00:00:00', x 1, 1 x, y 'z' from t"},
        // A bracketed keyword stays a name (PostgreSQL: quoted in the case it folds names to).
        Rewrite{"select [Order], t.[Desc], [ON] from t", "select [Order], t.[Desc], [ON] from t",
                "select \"order\", t.\"desc\", \"on\" from t"},
        Rewrite{"select [odd name][x y] from t", "select [odd name][x y] from t",
                "select \"odd name\" \"x y\" from t"},
        // upper() of one literal is that literal's ASCII letters turned, as SQLite's upper does.
        Rewrite{"where k IN (upper(N'1a'), UPPER ( 'o''neil' ),upper(N'\xc3\xa9t\xc3\xa9 z'))",
                "where k IN ('1A', 'O''NEIL','\xc3\xa9T\xc3\xa9 Z')",
                "where k IN (upper('1a'), UPPER ( 'o''neil' ),upper('\xc3\xa9t\xc3\xa9 z'))"},
        // On PostgreSQL a key list of ten or more is one array that the same upper() turns.
        Rewrite{"where k NOT IN (upper(N'1'),upper('2'),upper(N'3'),upper(N'4'),upper(N'5'),upper(N'6'),"
                "upper(N'7'),upper(N'8'),upper(N'9'),upper(N'o''1')) and j IN (upper('a'), x)",
                "where k NOT IN ('1','2','3','4','5','6','7','8','9','O''1') and j IN ('A', x)",
                "where k NOT IN (select upper(unnest(ARRAY['1','2','3','4','5','6','7','8','9','o''1']::text[]))) "
                "and j IN (upper('a'), x)"},
        Rewrite{"select upper(x), upper('a' + b), upper('a') + 1, 'q'upper('b'), x.upper('c')",
                "select upper(x), upper('a' || b), 'A' + 1, 'q' 'B', x.upper('c')",
                "select upper(x), upper('a' || b), upper('a') + 1, 'q'upper('b'), x.upper('c')"},
        // DELETE with a glued '*' or comments before FROM.
        Rewrite{"DELETE *FROM tbX where a=1", "DELETE FROM tbX where a=1", "DELETE FROM tbX where a=1"},
        Rewrite{"DELETE *tbX where a=1", "DELETE FROM tbX where a=1", "DELETE FROM tbX where a=1"},
        Rewrite{"DELETE /*c*/ FROM tbX", "DELETE /*c*/ FROM tbX", "DELETE /*c*/ FROM tbX"},
        Rewrite{"DELETE /*c*/ * tbX", "DELETE /*c*/  FROM tbX", "DELETE /*c*/  FROM tbX"},
        Rewrite{"DELETE -- all\n* FROM tbX", "DELETE -- all\n FROM tbX", "DELETE -- all\n FROM tbX"}));

// ltrim(rtrim(x)) takes off every blank a typed key loses (QString::trimmed) on both targets,
// however it is spelled; what only looks like it stays as written. "@" stands for the blanks.
struct TrimRewrite {
    const char* in;
    const char* out;
};

class KeyTrim : public ::testing::TestWithParam<TrimRewrite> {};

TEST_P(KeyTrim, EveryBlankOfATypedKey)
{
    const TrimRewrite& r = GetParam();
    const QString in = QString::fromUtf8(r.in);
    const QString lite = QStringLiteral("char(9,10,11,12,13,32,133,160,5760,8192,8193,8194,8195,8196,8197,8198,"
                                        "8199,8200,8201,8202,8232,8233,8239,8287,12288)");
    const QString pg = QStringLiteral("E'\\u0009\\u000A\\u000B\\u000C\\u000D \\u0085\\u00A0\\u1680\\u2000\\u2001"
                                      "\\u2002\\u2003\\u2004\\u2005\\u2006\\u2007\\u2008\\u2009\\u200A\\u2028"
                                      "\\u2029\\u202F\\u205F\\u3000'");
    QString sqlite = QString::fromUtf8(r.out).replace(QLatin1Char('@'), lite);
    QString postgres = QString::fromUtf8(r.out).replace(QLatin1Char('@'), pg);
    EXPECT_EQ(SqlDialect::Translate(in, Target::SQLite), sqlite.replace(QStringLiteral("TRIM("), QStringLiteral("trim(")));
    EXPECT_EQ(SqlDialect::Translate(in, Target::PostgreSQL), postgres.replace(QStringLiteral("TRIM("), QStringLiteral("btrim(")));
    EXPECT_EQ(SqlDialect::Translate(in, Target::PassThrough), in);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, KeyTrim,
    ::testing::Values(
        TrimRewrite{"where upper(ltrim(rtrim(code))) = upper(:v)", "where upper(TRIM(code, @)) = upper(:v)"},
        TrimRewrite{"on upper(ltrim(rtrim(roomnumber))) = upper(ltrim(rtrim(Room.RoomNo)))",
                    "on upper(TRIM(roomnumber, @)) = upper(TRIM(Room.RoomNo, @))"},
        // any letters, blanks between the words and around the inside
        TrimRewrite{"UPPER( LTRIM ( RTRIM (\tdbo.Room.RoomNo ) ) )", "UPPER( TRIM(\tRoom.RoomNo , @) )"},
        TrimRewrite{"Ltrim(Rtrim(x)\n)", "TRIM(x, @)"},
        // the inside any expression: a call, a literal, a sub-query with its TOP, the same compare
        TrimRewrite{"upper(ltrim(rtrim(coalesce(sJobType, '')))) = upper(:v)",
                    "upper(TRIM(coalesce(sJobType, ''), @)) = upper(:v)"},
        TrimRewrite{"ltrim(rtrim(N'a)b'))", "TRIM('a)b', @)"},
        TrimRewrite{"ltrim(rtrim((select top 1 a from t)))", "TRIM((select  a from t LIMIT 1), @)"},
        TrimRewrite{"ltrim(rtrim(ltrim(rtrim(x))))", "TRIM(TRIM(x, @), @)"},
        TrimRewrite{"ltrim(rtrim(ltrim(rtrim(x) + 'a')))", "TRIM(ltrim(rtrim(x) || 'a'), @)"},
        TrimRewrite{"select ltrim(rtrim(a)) from t; select ltrim(rtrim(b))", "select TRIM(a, @) from t; select TRIM(b, @)"},
        // not the pair: stays as written
        TrimRewrite{"ltrim(rtrim(x) + 'a')", "ltrim(rtrim(x) || 'a')"},
        TrimRewrite{"ltrim(rtrim(x)", "ltrim(rtrim(x)"},
        TrimRewrite{"ltrim(x), rtrim(y), rtrim(ltrim(z))", "ltrim(x), rtrim(y), rtrim(ltrim(z))"},
        TrimRewrite{"ltrim(rtrimx(y)), ltrim (z.rtrim(y)), t.ltrim(rtrim(y)), ltrim2(rtrim(y))",
                    "ltrim(rtrimx(y)), ltrim (z.rtrim(y)), t.ltrim(rtrim(y)), ltrim2(rtrim(y))"},
        TrimRewrite{"select 'ltrim(rtrim(x))', \"ltrim(rtrim(x))\" -- ltrim(rtrim(x))",
                    "select 'ltrim(rtrim(x))', \"ltrim(rtrim(x))\" -- ltrim(rtrim(x))"}));

// The blanks taken off are exactly those QString::trimmed() takes off a typed key.
TEST(KeyTrim, TheBlanksOfQStringTrimmed)
{
    QString spaces;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (QChar::isSpace(c))
            spaces += QString::fromUcs4(&c, 1);
    EXPECT_EQ(SqlDialect::KeyBlanks(), spaces);
    EXPECT_TRUE((QStringLiteral("x") + spaces).trimmed() == QStringLiteral("x"));
}

// Statements whose meaning the bridge cannot carry over are refused on both roads.
TEST(Bridge, RefusesWhatItCannotCarryOver)
{
    const char* const statements[] = {
        "select [a from t",
        "select a.b.[c",
        "select [] from t",
        "select 1 /* unclosed",
        "/* a /* nested */ select 2 */ select 1",
        "select top 10 percent x from t",
        "select top 5 with ties x from t order by x",
        "select top 1 x from t union select y from u",
        "select top 1.5 x from t",
        "select top 1 x from t /* c */ UNION ALL select y from u",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        const QString in = QString::fromUtf8(statement);
        EXPECT_TRUE(SqlDialect::Translate(in, Target::SQLite).startsWith(QLatin1String("OLV_REFUSED")));
        EXPECT_TRUE(SqlDialect::Translate(in, Target::PostgreSQL).startsWith(QLatin1String("OLV_REFUSED")));
        EXPECT_EQ(SqlDialect::Translate(in, Target::PassThrough), in);
    }
    // A TOP inside a sub-query of a compound query keeps its own limit.
    EXPECT_EQ(SqlDialect::Translate(u"select * from (select top 1 x from t) a union select y from u",
                                    Target::SQLite),
              QStringLiteral("select * from (select  x from t LIMIT 1) a union select y from u"));
}

// Long inputs come out right (the time they take is measured in bench_hostileinput).
TEST(Bridge, LongInputs)
{
    const QString chain = QStringLiteral("a.").repeated(80000);
    EXPECT_TRUE(SqlDialect::Translate(chain + QLatin1Char('['), Target::SQLite)
                    .startsWith(QLatin1String("OLV_REFUSED")));
    EXPECT_TRUE(SqlDialect::Translate(QString(80000, QLatin1Char('[')), Target::PostgreSQL)
                    .startsWith(QLatin1String("OLV_REFUSED")));
    const QString names = QStringLiteral("select ") + chain + QStringLiteral("b from t");
    EXPECT_EQ(SqlDialect::Translate(names, Target::SQLite), names);
    const QString hashes = QStringLiteral("select ") + QString(80000, QLatin1Char('#'));
    EXPECT_EQ(SqlDialect::Translate(hashes, Target::SQLite), hashes);
    // Long name chains of every kind of part come out whole on both roads: bracketed names,
    // a "dbo" that drops what stands before it, a keyword for a name at the end.
    const QString bracketed = QStringLiteral("[a b].").repeated(20000);
    const QString quoted = QStringLiteral("\"a b\".").repeated(20000);
    const QString bare = QStringLiteral("x.").repeated(20000);
    const struct {
        QString in, sqlite, postgres;
    } chains[] = {
        {QStringLiteral("select ") + bracketed + QStringLiteral("c from t"),
         QStringLiteral("select ") + bracketed + QStringLiteral("c from t"),
         QStringLiteral("select ") + quoted + QStringLiteral("c from t")},
        {QStringLiteral("select db.dbo.") + QStringLiteral("[x].").repeated(20000) +
             QStringLiteral("y from t"),
         QStringLiteral("select ") + bare + QStringLiteral("y from t"),
         QStringLiteral("select ") + bare + QStringLiteral("y from t")},
        {QStringLiteral("select ") + bracketed + QStringLiteral("dbo.[Order] from t"),
         QStringLiteral("select [Order] from t"), QStringLiteral("select \"order\" from t")},
    };
    for (const auto& c : chains) {
        SCOPED_TRACE(c.sqlite.right(30).toStdString());
        EXPECT_EQ(SqlDialect::Translate(c.in, Target::SQLite), c.sqlite);
        EXPECT_EQ(SqlDialect::Translate(c.in, Target::PostgreSQL), c.postgres);
    }
}

TEST(JetDates, ReadOrRefuse)
{
    struct Row {
        const char* body;
        const char* iso; // "" when it is no date
    };
    const Row rows[] = {
        {"05/Mar/2018 02:30:00PM", "2018-03-05 14:30:00"},
        {"05/Mar/2018 12:00:00AM", "2018-03-05 00:00:00"},
        {"05/Mar/2018 12:00:00PM", "2018-03-05 12:00:00"},
        {"29/Feb/2016", "2016-02-29 00:00:00"},
        {"29/Feb/2018", ""},
        {"13/13/2018", ""},
        {"05/Mar/2018 13:00:00PM", ""},
        {"05/Mar/2018 25:00:00", ""},
        {"12:05:09", "12:05:09"},
        {"Mar/05/2018", ""},
        {" 07/Mar/2018 23:59:59 ", "2018-03-07 23:59:59"},
        {"07/Mar/2018 23:59:59 extra", ""},
    };
    for (const Row& r : rows) {
        QString iso;
        const bool ok = SqlDialect::JetDateToIso(QString::fromUtf8(r.body), iso);
        EXPECT_EQ(ok, *r.iso != 0) << r.body;
        if (ok)
            EXPECT_EQ(iso, QString::fromUtf8(r.iso)) << r.body;
    }
}

} // namespace test_sqldialect
