// Foundation parsers on long hostile inputs: each must take time in proportion to the input.
// Google Benchmark fits the complexity (the "BigO" line should read N, not N^2).
#include "bench/benchmain.h"
#include "foundation/clsrsformat.h"
#include "foundation/programfolder.h"
#include "foundation/sqldialect.h"

#include <benchmark/benchmark.h>
#include <QString>
#include <QTemporaryDir>

namespace {

// An unclosed '[' after a long run of "a.": the bridge refuses it after one walk.
void BM_BridgeUnclosedBracket(benchmark::State& state)
{
    const QString sql = QStringLiteral("a.").repeated(int(state.range(0))) + QLatin1Char('[');
    for (auto _ : state) {
        QString out = SqlDialect::Translate(sql, SqlDialect::Target::SQLite);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

// Many '[' and no ']' at all.
void BM_BridgeOpenBrackets(benchmark::State& state)
{
    const QString sql = QString(int(state.range(0)), QLatin1Char('['));
    for (auto _ : state) {
        QString out = SqlDialect::Translate(sql, SqlDialect::Target::PostgreSQL);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

// The record-set parser on n field separators and n row ends: a table of n x n cells that
// the text describes but does not hold. Time and memory follow the text.
void BM_RecordSetSeparators(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString text = QString(n - 1, QChar(5)) + QString(n - 1, QChar(4));
    for (auto _ : state) {
        clsRSFormat rs;
        const bool ok = rs.InterprateString(text);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_BridgeUnclosedBracket)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK(BM_BridgeOpenBrackets)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

} // namespace

BENCHMARK(BM_RecordSetSeparators)->RangeMultiplier(2)->Range(1 << 10, 1 << 13)->Complexity();

int main(int argc, char** argv)
{
    // The parser reports its failures to the daily log: keep that out of the build folder.
    QTemporaryDir folder;
    Module_Main::SetProgramFolder(folder.path());
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
