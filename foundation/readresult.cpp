// A read's rows and outcome together, and the road's words and box for a read that failed.
#include "foundation/readresult.h"

#include "foundation/captions.h"
#include "foundation/database.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <memory>
#include <utility>

namespace Module_Common {

namespace {

// The hook lives in a function static, so it exists from its first use, whichever source file asks
// first. No lock guards it: install it before reads can end on other threads.
ReadFailedBoxHook& ReadFailedPresenter()
{
    static ReadFailedBoxHook hook;
    return hook;
}

QMutex g_failedReadsLock;
QStringList& FailedReads()
{
    static QStringList named;
    return named;
}

} // namespace

// With the English texts, "The schedules", "The job codes", "The rooms" first become "The
// schedules", "the job codes", "the rooms"; the middle names are then joined by commas and the
// last by "and". A name such as "SQL codes" keeps its capitals because its second letter is not
// lower case. An empty list gives an empty string.
QString NamedLists(QStringList whats)
{
    for (qsizetype i = 1; i < whats.size(); ++i) {
        QString& what = whats[i];
        // A name's capital is the sentence's (not an abbreviation's, nor a script without case).
        if (what.size() > 1 && what.at(0).isUpper() && what.at(1).isLower())
            what[0] = what.at(0).toLower();
    }
    if (whats.size() < 2)
        return whats.value(0);
    QString named = whats.takeFirst();
    const QString last = whats.takeLast();
    for (const QString& what : whats)
        named = Module_Main::CaptionText(1941, QStringLiteral("%1, %2")).arg(named, what);
    // Both values go in through one arg() call, so a "%1" inside a name is not taken for a
    // placeholder.
    return Module_Main::CaptionText(1940, QStringLiteral("%1 and %2")).arg(named, last);
}

QString ListsShownKeptText()
{
    return Module_Main::CaptionText(1942, QStringLiteral("They show what they showed before, as last read; the next command reads them again first."));
}

// The order of the tests matters: a connection that never opened is reported first, then an
// outage, then a lock wait, and only what is left counts as a refusal.
QString ReadFailedWhy(const StationOutcome& outcome)
{
    if (!outcome.opened) {
        const QString said = ServerWordsAsClause(outcome.openError);
        return said.isEmpty()
                   ? Module_Main::CaptionText(1230, QStringLiteral("the station's connection to the database could not be opened"))
                   : Module_Main::CaptionText(1231, QStringLiteral("the station's connection to the database could not be opened; the database server said: %1"))
                         .arg(said);
    }
    if (outcome.outage)
        return Module_Main::CaptionText(1232, QStringLiteral("the database server cannot be reached"));
    if (IsLockWaitText(outcome.errText))
        return Module_Main::CaptionText(1233, QStringLiteral("another station is saving the rows it reads: the read waited %1 seconds for it and was given up"))
            .arg(LockWaitSeconds());
    // The error's description stands in only when the outcome's own text gives no words.
    QString said = ServerWordsAsClause(outcome.errText);
    if (said.isEmpty() && outcome.hasError)
        said = ServerWordsAsClause(outcome.error.description);
    if (said.isEmpty())
        return Module_Main::CaptionText(1234, QStringLiteral("the database refused the read"));
    return Module_Main::CaptionText(1235, QStringLiteral("the database refused the read: %1")).arg(said);
}

QString ReadFailedText(const StationOutcome& outcome, const QString& what, const QString& kept)
{
    const QString subject =
        what.isEmpty() ? Module_Main::CaptionText(1236, QStringLiteral("What this window shows")) : what;
    QString text = Module_Main::CaptionText(1237, QStringLiteral("%1 could not be read: %2.")).arg(subject, ReadFailedWhy(outcome));
    text += QLatin1Char(' ');
    text += kept.isEmpty()
                ? Module_Main::CaptionText(1238, QStringLiteral("The window shows what it showed before the read; nothing was changed."))
                : kept;
    text += QLatin1Char(' ');
    text += Module_Main::CaptionText(1239, QStringLiteral("Try again in a moment (the same command reads again); if it keeps failing, tell the administrator what the database said."));
    return text;
}

ReadResult ReadResult::Read(Recordset rows)
{
    ReadResult read;
    read.outcome_.opened = true;
    read.outcome_.ok = true;
    read.rows_ = std::move(rows);
    return read;
}

// Forces ok to false, so that Outcome() agrees with Failed() whatever the caller passed in.
ReadResult ReadResult::Failure(StationOutcome outcome)
{
    ReadResult read;
    read.failed_ = true;
    outcome.ok = false;
    read.outcome_ = std::move(outcome);
    return read;
}

// Rows that come with a failed outcome are dropped. On success the worker's outcome replaces the
// plain one Read() filled in, so its other details are kept.
ReadResult ReadResult::FromOutcome(const StationOutcome& outcome, Recordset rows)
{
    if (!outcome.ok)
        return Failure(outcome);
    ReadResult read = Read(std::move(rows));
    read.outcome_ = outcome;
    return read;
}

// The source keeps its failed_ flag, so Rows() on it still gives null after a failure. Marking it
// answered makes its destructor do nothing; otherwise one failure would be shown and listed twice.
ReadResult::ReadResult(ReadResult&& other) noexcept
    : failed_(other.failed_), told_(other.told_), answered_(other.answered_), named_(std::move(other.named_)),
      outcome_(std::move(other.outcome_)), rows_(std::move(other.rows_))
{
    // the moved-to result answers for the failure
    other.told_ = true;
    other.answered_ = true;
}

ReadResult& ReadResult::operator=(ReadResult&& other) noexcept
{
    if (this != &other) {
        // A failure this object still holds is settled before it is overwritten, or it would
        // vanish untold.
        Answered();
        failed_ = other.failed_;
        told_ = other.told_;
        answered_ = other.answered_;
        named_ = std::move(other.named_);
        outcome_ = std::move(other.outcome_);
        rows_ = std::move(other.rows_);
        other.told_ = true;
        other.answered_ = true;
    }
    return *this;
}

ReadResult::~ReadResult() { Answered(); }

// Runs from the destructor and before a move assignment. The exchange sets answered_ on the first
// pass, so a failure is handled once; a read that succeeded leaves at the first test.
void ReadResult::Answered()
{
    if (!failed_ || std::exchange(answered_, true))
        return;
    // Empty arguments give the general subject and the default sentence on what the window shows.
    // The box is asked for without a window and not modal, since the reader is already finishing.
    if (!told_ && ReadFailedPresenter())
        ReadFailedPresenter()(nullptr, FailureText(QString(), QString()), false);
    // The lock is taken only after the presenter has returned, so a hook may itself call
    // FailedReadsNamed() without a deadlock.
    const QMutexLocker locked(&g_failedReadsLock);
    FailedReads() << named_;
}

QStringList FailedReadsNamed()
{
    const QMutexLocker locked(&g_failedReadsLock);
    return FailedReads();
}

QString ReadResult::Why() const { return failed_ ? ReadFailedWhy(outcome_) : QString(); }

QString ReadResult::FailureText(const QString& what, const QString& kept) const
{
    return ReadFailedText(outcome_, what, kept);
}

// told_ is set before the box opens, and even when no presenter is installed, so Answered() adds
// no second box. The name reaches FailedReadsNamed() only once this result is destroyed or
// assigned over. For a read that did not fail no box appears.
void ReadResult::Tell(QObject* window, const QString& what, const QString& kept)
{
    told_ = true;
    named_ = what;
    if (failed_ && ReadFailedPresenter())
        ReadFailedPresenter()(window, FailureText(what, kept), true);
}

void SetReadFailedBoxHook(ReadFailedBoxHook hook) { ReadFailedPresenter() = std::move(hook); }

namespace {

// A read is one statement, run as it is: a value in it (a text a person typed) holds no
// separator of a batch.
bool ReadOneStatement(QSqlDatabase& db, const QString& sql, Recordset& rows, QString& errText)
{
    int changed = 0;
    return ExecCounted(db, sql, changed, errText, &rows);
}

} // namespace

void PostReadToStationWorker(const QString& sql, QObject* context, std::function<void(ReadResult& read)> done)
{
    // Shared by both functions below, because this call returns before they run: the worker fills
    // the rows, and the callback then moves them out.
    auto rows = std::make_shared<Recordset>();
    PostToStationWorker(
        MainConnectionLogin(),
        [sql, rows](QSqlDatabase& db, QString& errText) { return ReadOneStatement(db, sql, *rows, errText); }, context,
        [rows, done = std::move(done)](const StationOutcome& out) {
            // The result lives only as long as this callback. A failure that done leaves untold,
            // or that comes with no done at all, is told when it goes out of scope; done may move
            // the result out to keep it.
            ReadResult read = ReadResult::FromOutcome(out, out.ok ? std::move(*rows) : Recordset());
            if (done)
                done(read);
        });
}

void PostReadsToStationWorker(const QStringList& sqls, QObject* context,
                              std::function<void(qsizetype i, ReadResult& read)> done)
{
    // The works of one window run in the order given: the first that fails stops those after it, on
    // the worker, before they wait for the same lock.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // Each statement is a work of its own with its own rows and made flag, while stop is common to
    // the batch. If the second of three fails, done gets results 0 and 1; the third work sees
    // stop, returns true without touching the database, and its callback leaves early.
    for (qsizetype i = 0; i < sqls.size(); ++i) {
        auto rows = std::make_shared<Recordset>();
        auto made = std::make_shared<std::atomic<bool>>(false);
        PostToStationWorker(
            MainConnectionLogin(),
            [sql = sqls.at(i), rows, made, stop](QSqlDatabase& db, QString& errText) {
                if (stop->load())
                    return true; // not made: nothing to answer
                // Set before the read, so that a failed read still counts as made and its failure
                // reaches done.
                made->store(true);
                const bool ok = ReadOneStatement(db, sql, *rows, errText);
                if (!ok)
                    stop->store(true);
                return ok;
            },
            context,
            [i, rows, made, done](const StationOutcome& out) {
                // A skipped work reports success, so without this test it would pass for a read
                // that returned no rows.
                if (!made->load())
                    return;
                ReadResult read = ReadResult::FromOutcome(out, out.ok ? std::move(*rows) : Recordset());
                if (done)
                    done(i, read);
            });
    }
}

} // namespace Module_Common
