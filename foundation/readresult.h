#pragma once
// A read of the call-center database: its rows and its outcome together.
//
// The rows are reached only through the outcome: Rows() gives none when the read failed, so a
// read that gave up (a lock another station held past LockWaitSeconds, an outage, a connection
// that could not be opened, a statement refused) can never pass for a read that found no rows.
// A failed read its reader does not tell (Tell, or Told once it told it its own way) is told by
// the road's own box once the reader is done with it: what could not be read, that the window
// shows what it showed before, why and what to do. Never silence.
//
//   Module_Common::ReadResult read = Module_Common::ReadRows(sql);
//   Module_Common::Recordset* rs = read.Rows();
//   if (!rs) {
//       read.Tell(this, tr("The job codes"), tr("The list shows the codes as last read."));
//       return;
//   }
//   for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) ...
#include "foundation/recordset.h"
#include "foundation/stationworker.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace Module_Common {

class [[nodiscard]] ReadResult {
public:
    // A read that gave these rows (a statement that returns none leaves them closed).
    static ReadResult Read(Recordset rows);
    // A read that failed, and why.
    static ReadResult Failure(StationOutcome outcome);
    // The outcome of a work on the station's worker: rows when it ran, else the failure.
    static ReadResult FromOutcome(const StationOutcome& outcome, Recordset rows);

    ReadResult(ReadResult&& other) noexcept;
    ReadResult& operator=(ReadResult&& other) noexcept;
    ReadResult(const ReadResult&) = delete;
    ReadResult& operator=(const ReadResult&) = delete;
    // A failure nobody told is told now, by the road's box (shown from the event loop).
    ~ReadResult();

    bool Failed() const { return failed_; }
    // The rows as read, open on the first row (closed when the statement returned none); null when
    // the read failed.
    Recordset* Rows() { return failed_ ? nullptr : &rows_; }
    // The outcome on the worker (ok, opened, outage, the database's words).
    const StationOutcome& Outcome() const { return outcome_; }
    // Why the read failed, in the chosen language: another station's lock waited for and given up,
    // the database server not reached, the connection not opened, or the database's refusal in its
    // own words (one line; "" for a read that did not fail).
    QString Why() const;
    // Whether the read failed because the database could not be reached or opened (not a refusal
    // nor a wait for a lock).
    bool Unreachable() const { return failed_ && (!outcome_.opened || outcome_.outage); }
    // The box's text: `what` could not be read, why, `kept` (what the window shows meanwhile) and
    // what to do.
    QString FailureText(const QString& what, const QString& kept) const;

    // The caller told the failure its own way (a status line, a box of its own), naming what could
    // not be read as its words name it ("the job codes"): a failed read is always answered for by
    // the name the person was given (FailedReadsNamed).
    void Told(const QString& what)
    {
        told_ = true;
        named_ = what;
    }
    // Tells the failure in the road's box over `window` now (modal): FailureText(what, kept).
    void Tell(QObject* window, const QString& what, const QString& kept);

private:
    ReadResult() = default;
    // A failed read ends here: FailedReadsNamed gets what it was named ("" for none).
    void Answered();
    bool failed_ = false;
    bool told_ = false;
    bool answered_ = false; // a moved-from result: the moved-to one answers
    QString named_;
    StationOutcome outcome_;
    Recordset rows_;
};

// The reads that failed since the program started, each once it was done with, by what its window
// named as not read (Tell's or Told's `what`; "" for one told by no name, the road's own box
// included): a list whose read failed is named to the person, every one. Tests read it.
QStringList FailedReadsNamed();

// Reads one statement of the call-center database. Once the main window is up, on the main thread
// it runs on the station's worker (the event loop runs meanwhile and the person's input is held,
// RunOnStationWorker); elsewhere (start-up, other threads) on the shared connection, opened when
// needed. A failure is written to the daily log under "ExecRS", as ExecRS writes it.
ReadResult ReadRows(const QString& sql);

// Queues a read of one statement on the station's worker and returns at once: done gets its result
// on the main thread once it has run, unless context is gone by then. A failure done leaves untold
// is told by the road's box.
void PostReadToStationWorker(const QString& sql, QObject* context, std::function<void(ReadResult& read)> done);

// The lists a box names, as one subject: "The schedules, the job codes and the rooms" (a name's
// capital after the first is the sentence's, not an abbreviation's).
QString NamedLists(QStringList whats);
// What several lists not read keep, for their one box, once they showed rows: what they showed
// before, and that the next command reads them again first.
QString ListsShownKeptText();

// Queues the reads of several statements on the station's worker, one after the other, and returns
// at once: done(i, read) gets the result of statement i on the main thread once it has run, in
// order, unless context is gone by then. Once one failed those after it are not made (each would
// wait as long for the same lock) and get no done.
void PostReadsToStationWorker(const QStringList& sqls, QObject* context,
                              std::function<void(qsizetype i, ReadResult& read)> done);

// The box's text of a failed read (ReadResult::FailureText): what, why, kept, what to do.
QString ReadFailedText(const StationOutcome& outcome, const QString& what, const QString& kept);
// Why a read failed, in the chosen language (ReadResult::Why).
QString ReadFailedWhy(const StationOutcome& outcome);

// How the road shows a box (the widgets library installs it): text over window (null: over the
// window the person is at); modal when now is true, else shown from the event loop. Without a
// presenter the failure is only logged.
using ReadFailedBoxHook = std::function<void(QObject* window, const QString& text, bool now)>;
void SetReadFailedBoxHook(ReadFailedBoxHook hook);

} // namespace Module_Common
