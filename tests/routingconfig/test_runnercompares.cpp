// The scan of the program's statements for a runner compared plainly: every column a directory
// change follows or keeps (the directory's Update and its list of kept columns say which), and the
// directory's own pager and calling number, is compared in the program's SQL as the key compares
// (upper(ltrim(rtrim(x))) on both sides, or KeyConditionSql / KeyJoinSql), never with a plain "=":
// a pager stored with a blank after it, or in other letters, is the same runner.
#include "directorycolumns.h"
#include "programsources.h"
#include "routingconfig/routingstatements.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace test_runnercompares {

// The columns that name a runner, from the directory's Update (the columns it sets, of every table
// but the directory's own, whose pager and calling number are added) and its kept columns. A column
// named like one of the directory's own other columns (the entry's name) counts only where the
// statement names its table.
struct RunnerColumns {
    QSet<QString> bare;      // compared alone or with any table
    QSet<QString> qualified; // "table.column", compared with their table only
};
RunnerColumns Columns()
{
    RunnerColumns out;
    out.bare << QStringLiteral("spagerno") << QStringLiteral("scallingno");
    QSet<QString> directoryOwn;
    QList<QPair<QString, QString>> named;
    for (const auto& [table, column] : DirectoryUpdateColumns()) {
        if (table == QLatin1String("tbpaginggroup"))
            directoryOwn << column;
        else
            named << QPair<QString, QString>{table, column};
    }
    for (const RoutingStatements::KeptColumn& k : RoutingStatements::DirectoryColumnsKept())
        named << QPair<QString, QString>{QString::fromLatin1(k.table).toLower(), QString::fromLatin1(k.column).toLower()};
    directoryOwn -= out.bare;
    for (const auto& [table, column] : named) {
        if (directoryOwn.contains(column))
            out.qualified << table + QLatin1Char('.') + column;
        else
            out.bare << column;
    }
    return out;
}

// The program's own sources (not the tests', benchmarks' or stand-ins'): each file's string
// literals in order, one text, so a statement written over several literals reads as one; and
// each report's definition as it is.
QMap<QString, QString> ProgramLiterals()
{
    QMap<QString, QString> out =
        TestSupport::ProgramSourceTexts({QStringLiteral("*.cpp"), QStringLiteral("*.rpt")});
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    for (auto f = out.begin(); f != out.end(); ++f) {
        // A report's definition holds its statement as it runs.
        if (f.key().endsWith(QLatin1String(".rpt")))
            continue;
        QStringList parts;
        for (auto m = literal.globalMatch(*f); m.hasNext();)
            parts << m.next().captured(1);
        *f = parts.join(QLatin1Char(' '));
    }
    return out;
}

// The plain compares of a runner column in a text: "where/on/and/or/( [t.]column =|<>|in" (the
// column on the left of a compare, not an assignment of an Update's Set; a look for a blank column
// compares no runner) and "=|<> [t.]column" (a column on the right of a join's compare).
QStringList PlainCompares(const QString& text, const RunnerColumns& columns)
{
    static const QRegularExpression left(
        QStringLiteral("(?:\\bwhere|\\bon|\\band|\\bor|\\()\\s*((?:\\w+\\.)?(\\w+))\\s*(?:=|<>|\\bin\\b)(?!\\s*N?''(?!'))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression right(QStringLiteral("(?:=|<>)\\s*((?:(\\w+)\\.)(\\w+))\\b(?!\\s*\\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto runner = [&](const QString& written) {
        const QString lower = written.toLower();
        const QString column = lower.section(QLatin1Char('.'), -1);
        return columns.bare.contains(column) || columns.qualified.contains(lower);
    };
    for (auto m = left.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        if (runner(match.captured(1)))
            out << match.captured(0).simplified();
    }
    for (auto m = right.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        if (runner(match.captured(1)))
            out << match.captured(0).simplified();
    }
    return out;
}

// Compares of a runner column that are no key compare, kept as they are, with why.
struct Kept {
    const char* file;
    const char* compare; // as PlainCompares gives it
    const char* why;
};
const Kept kKept[] = {
    {"mainwindow/listqueries.cpp", "(sAssignToUser =", "a user's own jobs: the job's runner as the user's login id"},
    {"mainwindow/joblistquery.cpp", "(a.sAssignToUser =", "a user's own jobs: the job's runner as the user's login id"},
    {"serverlink/querystatements.cpp", "(a.sAssignToUser =", "a user's own jobs: the job's runner as the user's login id"},
    {"serverlink/querystatements.cpp", "(sAssignToUser =", "a user's own jobs: the job's runner as the user's login id"},
    // The ad-hoc history: each page's recipient as the number it went to, against the directory
    // read once per number (a key compare there would read the year's pages without their index).
    {"messaging/adhocstatements.cpp", "ON tbGroupPaging.sPagingGroupNo=", "the history's recipient by number"},
    {"messaging/adhocstatements.cpp", "=pagers.sCallingNo", "the history's recipient by number"},
    {"messaging/adhocstatements.cpp", "OR tbGroupPaging.sPagingGroupNo in", "the history's recipient search"},
};

TEST(RunnerCompares, TheScanFindsAPlainCompareWhereItIsWritten)
{
    const RunnerColumns columns = Columns();
    for (const char* c : {"spagerno", "scallingno", "ra", "maid", "ssettledby", "sassigntouser", "sdivertpagerno"})
        EXPECT_TRUE(columns.bare.contains(QLatin1String(c))) << c;
    EXPECT_TRUE(columns.qualified.contains(QStringLiteral("tbjobreminder.spagingname")));
    const struct {
        const char* text;
        int found;
    } cases[] = {
        {"LEFT OUTER JOIN tbPagingGroup ON tbPagingGroupDetail.sCallingNo=tbPagingGroup.sCallingNo", 2},
        {"left outer JOIN tbPagingGroup on tbJobMaster.sSettledBy = tbPagingGroup.sCallingNo  where nJobID = ", 2},
        {"INNER JOIN tbPagingGroup ON tbJobReminder.sPagingName=tbPagingGroup.sPagerNo ", 2},
        {"Select sPagerNo from tbPagingGroup where sCallingNo=", 1},
        {"select * from tbDutyRoster where RA in (", 1},
        {"ON upper(ltrim(rtrim(tbJobReminder.sPagingName))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) and "
         "ltrim(rtrim(tbJobReminder.sPagingName)) <> ''",
         0},
        {"Update tbCallPath Set sPagerNo = ", 0},
        {"Update tbPagingGroupDetail Set sCallingNo = '1',sPagerNo=", 0},
        {"select sPagerNo,sCallingNo from tbPagingGroup where sPagingName = '", 0},
        {" AND (supervisor <>'') ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainCompares(QLatin1String(c.text), columns).size(), c.found) << c.text;
}

TEST(RunnerCompares, EveryRunnerColumnInTheProgramsStatementsIsComparedAsAKey)
{
    const RunnerColumns columns = Columns();
    const QMap<QString, QString> sources = ProgramLiterals();
    ASSERT_TRUE(sources.contains(QStringLiteral("routingconfig/routingstatements.cpp"))) << "the sources were not read";
    ASSERT_TRUE(sources.contains(QStringLiteral("reports/Report_SQL/SettledBy.rpt"))) << "the reports were not read";
    QStringList plain;
    for (auto f = sources.cbegin(); f != sources.cend(); ++f)
        for (const QString& compare : PlainCompares(*f, columns)) {
            const bool kept = std::any_of(std::begin(kKept), std::end(kKept), [&](const Kept& k) {
                return f.key() == QLatin1String(k.file) && compare == QLatin1String(k.compare);
            });
            if (!kept)
                plain << f.key() + QStringLiteral(": ") + compare;
        }
    EXPECT_TRUE(plain.isEmpty()) << "a runner compared plainly (compare it as the key compares):\n"
                                 << plain.join(QLatin1Char('\n')).toStdString();
}

} // namespace test_runnercompares
