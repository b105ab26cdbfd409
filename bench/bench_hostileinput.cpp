// Foundation parsers and boxes on long hostile inputs: each must take time in proportion to the
// input, and a paste answer within its goal.
// Google Benchmark fits the complexity (the "BigO" line should read N, not N^2); the bridge's
// largest run also reports "fit_x_per_doubling", the growth per doubling of a least-squares line
// through the processor time of every size (2.0 = linear), and the label says SUPERLINEAR above
// 2.6 (growth.h).
#include "bench/benchmain.h"
#include "bench/growth.h"
#include "foundation/clsrsformat.h"
#include "foundation/programfolder.h"
#include "foundation/sqldialect.h"
#include "foundation/widgets/textboxes.h"
#include "messaging/adhocstatements.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr int64_t kLargest = 1 << 18;

// Times the bridge on sql for a benchmark of the size series `name`; a statement that is not
// refused fails the run.
void RefusedInTime(benchmark::State& state, const std::string& name, const QString& sql,
                   SqlDialect::Target target)
{
    static std::map<std::string, std::map<int, double>> series;
    const double cpu = Growth::CpuMs();
    for (auto _ : state) {
        QString out = SqlDialect::Translate(sql, target);
        if (!out.startsWith(QLatin1String("OLV_REFUSED"))) {
            Growth::Fail(state, "the statement was not refused");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
    auto& times = series[name];
    times[int(state.range(0))] = (Growth::CpuMs() - cpu) / double(std::max<int64_t>(1, state.iterations()));
    if (state.range(0) != kLargest)
        return;
    const double fit = Growth::Meter::PerDoubling(times);
    state.counters["fit_x_per_doubling"] = fit;
    if (fit > Growth::kSuperlinear)
        BenchMain::MissedGoal(state, "SUPERLINEAR, x" + std::to_string(fit) + " per doubling over the series");
}

// An unclosed '[' after a long run of "a.": the bridge refuses it after one walk.
void BM_BridgeUnclosedBracket(benchmark::State& state)
{
    RefusedInTime(state, "unclosed", QStringLiteral("a.").repeated(int(state.range(0))) + QLatin1Char('['),
                  SqlDialect::Target::SQLite);
}

// Many '[' and no ']' at all.
void BM_BridgeOpenBrackets(benchmark::State& state)
{
    RefusedInTime(state, "open", QString(int(state.range(0)), QLatin1Char('[')),
                  SqlDialect::Target::PostgreSQL);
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

BENCHMARK(BM_BridgeUnclosedBracket)->RangeMultiplier(4)->Range(1 << 10, kLargest)->Complexity();
BENCHMARK(BM_BridgeOpenBrackets)->RangeMultiplier(4)->Range(1 << 10, kLargest)->Complexity();

} // namespace

// A paste of state.range(0) kilobytes into an ad-hoc message of a few words: the message keeps
// what its limit lets in. Goal: a 100 kB paste answers within 100 ms (each kind of text below),
// on the window's thread, where the keys wait for it.
const struct {
    const char* name;
    QString unit;
} kPastes[] = {
    {"latin", QStringLiteral("towels ")},
    {"chinese", QStringLiteral("\u8bf7\u9001\u6bdb\u5dfe")},
    {"emoji", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467 ")},
    {"hindi", QStringLiteral("\u0915\u094D\u0937\u0924\u094D\u0930 ")},
    {"marks", QStringLiteral("a") + QString(50, QChar(0x0301))},
};

// The goal of a paste: the slowest of a 100 kB paste within 100 ms.
void PasteGoal(benchmark::State& state, const char* kind, double slowestMs)
{
    state.counters["slowest_ms"] = slowestMs;
    if (state.range(0) >= 100 && slowestMs > 100)
        BenchMain::MissedGoal(state, std::string(kind) + ": slowest paste " + std::to_string(slowestMs) +
                                         " ms, over 100 ms");
}

void BM_MessagePaste(benchmark::State& state)
{
    const auto& kind = kPastes[state.range(1)];
    const QString before = QStringLiteral("From: operator--> Room 1203 asks for ");
    const qsizetype units = state.range(0) * 1024 / qsizetype(sizeof(QChar));
    const QString paste = kind.unit.repeated(units / kind.unit.size() + 1).left(units);
    state.SetLabel(kind.name);
    double slowestMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const AdhocStatements::Fitted fitted = AdhocStatements::FitChange(before, before + paste, false);
        slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
        if (!fitted.text.startsWith(before) || fitted.text.size() > AdhocStatements::MessageLimit(fitted.text, false).maxLength) {
            Growth::Fail(state, "the message does not keep what it held, or is over its limit");
            return;
        }
    }
    PasteGoal(state, kind.name, slowestMs);
}

BENCHMARK(BM_MessagePaste)
    ->ArgsProduct({{16, 32, 100}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A paste of state.range(0) kilobytes by Ctrl+V into a single-line box limited to 50 units
// (the requester box of a job) that holds a few words: the box keeps what fits, in whole
// characters, and one Ctrl+Z takes the paste back. Goal: a 100 kB paste answers within 100 ms
// (each kind of text above), on the window's thread, where the keys wait for it.
void BM_LimitedBoxPaste(benchmark::State& state)
{
    const auto& kind = kPastes[state.range(1)];
    const QString before = QStringLiteral("Front desk");
    const qsizetype units = state.range(0) * 1024 / qsizetype(sizeof(QChar));
    QApplication::clipboard()->setText(kind.unit.repeated(units / kind.unit.size() + 1).left(units));
    QLineEdit box;
    box.setObjectName(QStringLiteral("txtRequest"));
    TextBoxes::SetWholeCharacterLimit(&box, 50);
    box.show();
    box.activateWindow();
    box.setFocus();
    state.SetLabel(kind.name);
    double slowestMs = 0;
    for (auto _ : state) {
        box.setText(before);
        box.end(false);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
        const QString kept = box.text();
        box.undo();
        if (!kept.startsWith(before) || kept.size() > 50 || !kept.isValidUtf16() || box.text() != before) {
            Growth::Fail(state, "the box does not keep what it held within its limit, or Ctrl+Z does not take "
                                "the paste back");
            return;
        }
    }
    PasteGoal(state, kind.name, slowestMs);
}

BENCHMARK(BM_LimitedBoxPaste)
    ->ArgsProduct({{16, 32, 100}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RecordSetSeparators)->RangeMultiplier(2)->Range(1 << 10, 1 << 13)->Complexity();

int main(int argc, char** argv)
{
    // The parser reports its failures to the daily log: keep that out of the build folder.
    QTemporaryDir folder;
    Module_Main::SetProgramFolder(folder.path());
    BenchMain::OffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
