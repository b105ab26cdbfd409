#pragma once
// A statement on an ODBC connection that another thread may stop while it runs.
//
// The ODBC cancel (SQLCancel) is the one call a second thread may give on a statement, and only
// while the statement executes: given beside any other call on the same statement (a parameter
// bound, a column described, a row fetched) the driver manager and the driver change the
// statement's state and diagnostics under the thread that reads it, and a driver takes a cancel
// of a statement that is not executing for a close of its rows. Qt's exec() makes several such
// calls around the execution that cannot be told apart from outside, so a statement that may be
// stopped runs here instead, on a handle of its own of the connection Qt opened: prepared and
// bound first (a text without values is not prepared), then executed behind a gate that Stop()
// shares:
//  - a stop before the execution starts is kept: the statement is then never executed;
//  - a stop while it executes cancels it in the database, again every few tens of milliseconds
//    until the execution has returned (a driver forgets a cancel that comes before its statement
//    reached the server), and never once it has returned;
//  - a stop while the rows are read ends the read at the next row;
//  - a stop while a fetch waits on the server (rows the driver streams from it a few at a time)
//    cancels that fetch, again every few tens of milliseconds until it has returned, and never
//    once it has: on PostgreSQL, whose driver cancels only an execution, from a session of its
//    own by the server process's number (cancelFetch, set as the statement is made); elsewhere
//    through the ODBC cancel, which ODBC 3.8 lets reach a fetch that executes on another thread.
// The rows come as the same values Qt's ODBC driver gives for each column type.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Module_Common {

// The ODBC connection handle behind an open Qt connection; null on another road.
void* OdbcConnectionHandle(const QSqlDatabase& db);

// A statement run on a session of its own of the data source db was opened with, as often as the
// function returned is called (from any thread; the session is opened at the first call and
// closed when the last copy of the function goes): a cancel of db's statement that only another
// session can give. Taken in db's thread; the login stays in memory, never in a log.
std::function<void()> OnSessionOfItsOwn(const QSqlDatabase& db, const QString& sql);

class StoppableOdbcStatement {
public:
    // A statement of db's connection (db must be an open ODBC connection of the calling thread,
    // which makes every call but Stop, and is closed only after the statement has gone).
    explicit StoppableOdbcStatement(const QSqlDatabase& db);
    ~StoppableOdbcStatement();
    StoppableOdbcStatement(const StoppableOdbcStatement&) = delete;
    StoppableOdbcStatement& operator=(const StoppableOdbcStatement&) = delete;

    // Prepares the statement's text and binds the values to its markers in order, as Qt binds
    // them; false with LastError() set. A text without values is kept for the execution, which
    // gives it to the database directly (and fails there when the database refuses it).
    bool Prepare(const QString& text, const QVariantList& values = {});
    enum class Outcome { Executed, Failed, Stopped };
    // Executes the prepared statement unless it was stopped; then the result's columns are read.
    Outcome Execute();
    // From any thread, at any time while the object lives: stops the statement (see above).
    // While the statement executes this returns once the execution has returned.
    void Stop();
    bool Stopped() const { return stopped_.load(); }

    // After Execute: whether the statement returned rows, their columns' names and the rows
    // the statement changed (-1 when the driver cannot tell).
    bool IsSelect() const { return !names_.isEmpty(); }
    const QStringList& Names() const { return names_; }
    int RowsAffected();
    // The next row: false at the end, once stopped, or on a failure (LastError set).
    bool Next();
    // A value of the current row, as Qt's ODBC driver gives it.
    const QVariant& Value(int column) const { return row_.at(column); }
    // The failure of the last call (as Qt words it: the database's text, the driver's text and
    // the native code); invalid when none.
    QSqlError LastError() const { return error_; }

    // Run in the reading thread once the first row was read (tests stop there); none when empty.
    std::function<void()> afterFirstRow;
    // How a stop reaches a fetch that waits on the server, called by the stopping thread while the
    // fetch has not returned (see above); none: the ODBC cancel.
    std::function<void()> cancelFetch;

    // How many cancels all such statements gave while their reading thread was not inside the
    // execution (none: the gate rules them out; the tests watch it).
    static int CancelsOutsideExecution();

private:
    enum class Call { None, Prepare, Bind, Execute, Describe, Fetch };
    void Fail(const char* what, QSqlError::ErrorType type);
    bool Describe();
    QVariant Read(int column);

    void* stmt_ = nullptr;
    QSqlError error_;
    QStringList names_;
    QVector<short> types_;
    QVector<bool> unsigned_;
    QVector<QVariant> row_;
    QVector<QByteArray> bound_; // the bound values' buffers, alive until the execution
    QVector<long> indicators_;
    bool direct_ = false; // executed directly from text_
    QString text_;

    std::atomic<bool> stopped_{false};
    std::atomic<Call> call_{Call::None}; // the ODBC call the reading thread is in
    std::mutex gate_;
    std::condition_variable executed_;
    bool executing_ = false; // under gate_
    bool fetching_ = false;  // under gate_
    bool fetchedOne_ = false;
};

} // namespace Module_Common
