// Parsing and writing large record-set texts: a reply of 10,000 rows by 30 fields, and the
// parse of replies of the doubling series of rows (growth.h). A run that cannot do its work
// exits non-zero.
#include "bench/benchmain.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/framecutter.h"
#include "foundation/heappolicy.h"
#include "growth.h"
#include "rsreference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kFields = 30;

using Growth::Fail;

const QString& BigText()
{
    static const QString text = RsReference::Text(kRows, kFields);
    return text;
}

void SetRates(benchmark::State& state, qsizetype chars)
{
    // The text is ASCII: one byte per character on the wire.
    state.SetBytesProcessed(int64_t(state.iterations()) * chars);
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kRows,
                                                  benchmark::Counter::kIsRate);
}

// Whether rs holds the benchmark's table of `rows` rows (RsReference::Text): its size, its
// field names and the cells at its corners and in its middle. A parser that read something else
// is not timed.
bool HoldsTable(bool parsed, const clsRSFormat& rs, int rows)
{
    if (!parsed || rs.NumRow() != rows - 1 || rs.NumField() != kFields - 1)
        return false;
    const auto cell = [](int r, int f) { return QStringLiteral("v%1-%2").arg(r).arg(f); };
    for (const int r : {0, rows / 2, rows - 1})
        for (const int f : {0, kFields / 2, kFields - 1})
            if (rs.GetData(r, f) != cell(r, f))
                return false;
    return rs.GetData(-1, 0) == QLatin1String("sField0") &&
           rs.GetData(-1, kFields - 1) == QStringLiteral("sField%1").arg(kFields - 1);
}

// The parser against the fixed yardstick (rsreference.h), timed in the same run: "x_reference" is
// the parser's speed over the yardstick's (1.0 = as fast). At the commit before the link rework
// it read about 1; when it falls under kReferenceFloor the label says REGRESSION.
constexpr double kReferenceFloor = 0.5;

void BM_InterprateString(benchmark::State& state)
{
    const QString& text = BigText();
    std::vector<std::pair<qint32, qint32>> cells;
    const double reference = RsReference::BestSeconds(20, [&] {
        benchmark::DoNotOptimize(RsReference::Split(text, cells));
        cells = {};
    });
    double best = 1e30;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        clsRSFormat rs;
        const bool parsed = rs.InterprateString(text);
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
        if (!HoldsTable(parsed, rs, kRows)) {
            Fail(state, "the reply was not parsed into its table");
            return;
        }
    }
    SetRates(state, text.size());
    // Best runs on both sides: a loaded machine slows single runs, not the best of many.
    const double ratio = reference / best;
    state.counters["best_MB/s"] = double(text.size()) / best / 1e6;
    state.counters["reference_MB/s"] = double(text.size()) / reference / 1e6;
    state.counters["x_reference"] = ratio;
    state.counters["goal_x_reference"] = kReferenceFloor;
    if (ratio < kReferenceFloor)
        BenchMain::MissedGoal(state, "REGRESSION, under " + std::to_string(kReferenceFloor) + " of the reference");
}
BENCHMARK(BM_InterprateString)->Unit(benchmark::kMillisecond);

// The parse of ever larger replies: the time per parse and its growth over the size before.
void BM_InterprateStringSeries(benchmark::State& state)
{
    // One size's text at a time, made before its first run.
    static int textRows = 0;
    static QString text;
    const int rows = int(state.range(0));
    if (textRows != rows) {
        text = QString();
        text = RsReference::Text(rows, kFields);
        textRows = rows;
    }
    const Growth::Meter meter;
    for (auto _ : state) {
        clsRSFormat rs;
        if (!HoldsTable(rs.InterprateString(text), rs, rows)) {
            Fail(state, "the reply was not parsed into its table");
            return;
        }
    }
    state.counters["rows"] = rows;
    meter.Report(state, "InterprateString", rows);
}
BENCHMARK(BM_InterprateStringSeries)->Apply(Growth::Series);

// A 4 MiB reply arriving in 4 KiB reads, as a busy socket delivers it: the cutter must look at
// each byte about once, not once per read. Each run must give the one frame whole, and no junk.
static void BM_FrameCutterSmallReads(benchmark::State& state)
{
    const QByteArray frame = "\x02MSGR|CNT7|RET1|DTA" + QByteArray(4 * 1024 * 1024, 'x') + "|\x03";
    const QByteArray body = frame.mid(1, frame.size() - 2);
    for (auto _ : state) {
        FrameCutter cutter;
        QList<QByteArray> frames;
        qsizetype junk = 0;
        for (qsizetype at = 0; at < frame.size(); at += 4096) {
            const FrameCutter::Cut cut = cutter.Feed(frame.mid(at, 4096));
            frames += cut.frames;
            junk += cut.junk.size();
        }
        if (frames.size() != 1 || frames.front() != body || junk != 0 || !cutter.Pending().isEmpty()) {
            Fail(state, "the reply did not come out as its one frame");
            return;
        }
    }
}
BENCHMARK(BM_FrameCutterSmallReads)->Unit(benchmark::kMillisecond);

void BM_ReplyFrameThenTable(benchmark::State& state)
{
    const QString reply = QStringLiteral("RPLY|CNT2|RET1|DTA") + BigText() + QLatin1Char('|');
    for (auto _ : state) {
        clsMsgFmt msg;
        msg.SetMsg(reply);
        clsRSFormat rs;
        if (!HoldsTable(rs.InterprateString(msg.GetField(QStringLiteral("DTA"))), rs, kRows)) {
            Fail(state, "the reply's table was not parsed");
            return;
        }
    }
    SetRates(state, reply.size());
}
BENCHMARK(BM_ReplyFrameThenTable)->Unit(benchmark::kMillisecond);

void BM_GetDataEveryCell(benchmark::State& state)
{
    clsRSFormat rs;
    rs.InterprateString(BigText());
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r = 0; r <= rs.NumRow(); ++r)
            for (int f = 0; f <= rs.NumField(); ++f)
                total += rs.GetData(r, f).size();
        benchmark::DoNotOptimize(total);
    }
    SetRates(state, BigText().size());
}
BENCHMARK(BM_GetDataEveryCell)->Unit(benchmark::kMillisecond);

void BM_FormatString(benchmark::State& state)
{
    const QString name = QStringLiteral("bench_rsformat");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QStringList cols, marks;
        for (int f = 0; f < kFields; ++f) {
            cols << QStringLiteral("sField%1 text").arg(f);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table tbBig (%1)").arg(cols.join(u',')));
        db.transaction();
        q.prepare(QStringLiteral("insert into tbBig values (%1)").arg(marks.join(u',')));
        for (int r = 0; r < kRows; ++r) {
            for (int f = 0; f < kFields; ++f)
                q.addBindValue(QStringLiteral("v%1-%2").arg(r).arg(f));
            q.exec();
        }
        db.commit();
    }
    qsizetype chars = 0;
    for (auto _ : state) {
        QSqlQuery q(QSqlDatabase::database(name));
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select * from tbBig"));
        const QString text = clsRSFormat::FormatString(q);
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    if (chars != BigText().size())
        Fail(state, "the written text differs in length from the parsed one");
    SetRates(state, chars);
    QSqlDatabase::removeDatabase(name);
}
BENCHMARK(BM_FormatString)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    return failed;
}
