/*
 * Runs one statement through ODBC on the connection Qt opened, so that another thread can stop it
 * while its execution or a fetch waits on the server. The order is Prepare, which binds the
 * values, Execute, which also describes the columns, then Next for each row, which Read turns into
 * the values of row_. Execute and Next mark their driver call under gate_ before entering and
 * after leaving it, and Stop cancels under the same gate_, so no cancel is given once a call is
 * marked over. Nothing here resets stopped_: after Stop, neither starts another call.
 */
#include "odbcstatement.h"

#include <QDateTime>
#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <chrono>
#include <memory>
#include <type_traits>

namespace Module_Common {
namespace {

// Prepare hands the driver pointers to the elements of indicators_, a vector of long, as SQLLEN*,
// so the two must be the very same type and not only of equal size.
static_assert(std::is_same_v<SQLLEN, long>, "the indicators are kept as SQLLEN");
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text goes to the driver as UTF-16");

std::atomic<int>& OutsideExecution()
{
    static std::atomic<int> count{0};
    return count;
}

QString FromWide(const SQLWCHAR* text, qsizetype length)
{
    // Some drivers count the closing zero.
    if (length > 0 && text[length - 1] == 0)
        --length;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// The diagnostics of a handle, one text, as Qt's ODBC driver words them.
QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle, QString& nativeCode)
{
    QString result;
    if (!handle)
        return result;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Asked without a buffer first, for the length alone; the second call then has room for
        // the whole message and its closing zero. Records count from 1, and the loop ends at the
        // first number that has none.
        SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, nullptr, 0, &length);
        if (!SQL_SUCCEEDED(r))
            break;
        QVarLengthArray<SQLWCHAR, SQL_MAX_MESSAGE_LENGTH> text(qMax<int>(length + 1, SQL_MAX_MESSAGE_LENGTH));
        r = SQLGetDiagRecW(type, handle, i, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        // Each record overwrites the code, so the caller gets that of the last one, while the
        // texts are joined.
        nativeCode = QString::number(native);
        // Each message followed by a space, a repeated one once.
        const QString message = FromWide(text.data(), qMin<qsizetype>(length, text.size()));
        if (!message.isEmpty() && result != message + QLatin1Char(' '))
            result += message + QLatin1Char(' ');
    }
    return result;
}

// The value type Qt's ODBC driver gives a column of an ODBC type.
int ValueType(SQLSMALLINT sqlType, bool isUnsigned)
{
    // Read picks the way it fetches a column by the type given here, so the two change together. A
    // bit comes as the number 0 or 1, a tinyint as unsigned whatever the driver says of its sign,
    // and a type not listed as its raw bytes.
    switch (sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::Double;
    case SQL_REAL:
        return QMetaType::Float;
    case SQL_SMALLINT:
        return isUnsigned ? QMetaType::UShort : QMetaType::Short;
    case SQL_INTEGER:
    case SQL_BIT:
        return isUnsigned ? QMetaType::UInt : QMetaType::Int;
    case SQL_TINYINT:
        return QMetaType::UInt;
    case SQL_BIGINT:
        return isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return QMetaType::QByteArray;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_GUID:
    case SQL_LONGVARCHAR:
        return QMetaType::QString;
    default:
        return QMetaType::QByteArray;
    }
}

// A fixed-size value: the value read, or null of the given type; invalid when the read failed.
template <typename T>
bool GetFixed(SQLHSTMT stmt, int column, SQLSMALLINT cType, T& value, bool& isNull)
{
    // Stays 0 when the driver fails before setting it, and isNull is then false: callers look at
    // the result first. ODBC counts columns from 1, hence column + 1.
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(stmt, SQLUSMALLINT(column + 1), cType, &value, sizeof(T), &indicator);
    isNull = indicator == SQL_NULL_DATA;
    return SQL_SUCCEEDED(r);
}

// A value of any length, read in pieces: its bytes (text: UTF-16 without the closing zero).
// False when the read failed.
bool GetPieces(SQLHSTMT stmt, int column, SQLSMALLINT cType, QByteArray& bytes, bool& isNull)
{
    char buffer[8192];
    // The driver ends each piece of text with a zero character, which takes 2 of the 8192 bytes
    // and is not part of the value; binary pieces fill the buffer whole.
    const SQLLEN room = cType == SQL_C_WCHAR ? SQLLEN(sizeof(buffer) - sizeof(SQLWCHAR)) : SQLLEN(sizeof(buffer));
    isNull = false;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, SQLUSMALLINT(column + 1), cType, buffer, sizeof(buffer), &indicator);
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return true;
        }
        // While more is to come the buffer is full and the indicator tells what was left before
        // this piece, not what it holds. A text of 5000 characters is 10000 bytes: the first piece
        // gives 8190 with the indicator at 10000, the second the last 1810, and the loop ends.
        const bool more = r == SQL_SUCCESS_WITH_INFO || indicator == SQL_NO_TOTAL || indicator > room;
        bytes.append(buffer, more ? room : indicator);
        if (!more)
            return true;
    }
}

// Whether a value binds as NULL: as Qt takes it, a null text, byte array or moment too.
bool IsNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    // In Qt 6 a variant holding a null QString or an invalid date is not null itself, so the value
    // inside is asked too. An empty text that is not null still binds as an empty text.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    default:
        return false;
    }
}

// The number of the server process behind a connection to PostgreSQL; 0 for another database.
qint64 PostgresProcess(SQLHDBC hdbc)
{
    // Every failure in here ends in 0, which the constructor takes as "no cancel by process
    // number"; Stop then uses SQLCancel for a fetch too.
    SQLCHAR name[128] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof(name), &length)) ||
        !QByteArray(reinterpret_cast<const char*>(name)).contains("PostgreSQL"))
        return 0;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt)))
        return 0;
    SQLBIGINT process = 0;
    SQLLEN indicator = 0;
    char text[] = "select pg_backend_pid()";
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text), SQL_NTS)) ||
        !SQL_SUCCEEDED(SQLFetch(stmt)) ||
        !SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_SBIGINT, &process, sizeof(process), &indicator)))
        process = 0;
    // Freed before the owner's own statement runs, so this result is not left open on the
    // connection they share.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return process;
}

} // namespace

// The handle is borrowed: Qt's driver keeps owning it, so it is not freed here and is good only
// while db stays open.
void* OdbcConnectionHandle(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    // Qt hands the connection handle over as SQLHANDLE, a void pointer.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so constData() is the address of a void* and is read
    // through once. The check of the type name above keeps the handle of another kind of driver
    // from being taken for an ODBC connection.
    return *static_cast<void* const*>(handle.constData());
}

int StoppableOdbcStatement::CancelsOutsideExecution() { return OutsideExecution().load(); }

namespace {

// A session of its own: the handles, freed in order.
struct OwnSession {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool tried = false;
    bool open = false;
    std::mutex lock;
    // ODBC wants this order: a connection is disconnected before its handle is freed, and the
    // environment goes after the connection made from it.
    ~OwnSession()
    {
        if (open)
            SQLDisconnect(dbc);
        if (dbc)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    bool Open(const QString& connection)
    {
        if (tried)
            return open;
        // Set before the attempt, so a log-in that failed is not tried again: Stop may call every
        // 20 ms, and each call would otherwise wait on a new one.
        tried = true;
        // The version has to be set on the environment before a connection handle can be made from
        // it.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) ||
            !SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), SQL_IS_UINTEGER)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
            return false;
        // Without a prompt: a driver short of a log-in fails here instead of opening a dialog on
        // whatever thread asked for the cancel.
        open = SQL_SUCCEEDED(SQLDriverConnectW(
            dbc, nullptr, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(connection.utf16())),
            SQLSMALLINT(connection.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        return open;
    }
};

} // namespace

std::function<void()> OnSessionOfItsOwn(const QSqlDatabase& db, const QString& sql)
{
    // The data source as Qt's ODBC driver names it when it opens one.
    const QString source = db.databaseName();
    // A file data source is told by ".dsn", a full connection string by "DRIVER=" or "SERVER=",
    // and the rest is a data source's name: "Main" becomes "DSN=Main". An empty user or password
    // is left out below rather than sent as empty.
    QString connection = source.contains(QLatin1String(".dsn"), Qt::CaseInsensitive) ? QStringLiteral("FILEDSN=") + source
                         : source.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
                                 source.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
                             ? source
                             : QStringLiteral("DSN=") + source;
    if (!db.userName().isEmpty())
        connection += QStringLiteral(";UID=") + db.userName();
    if (!db.password().isEmpty())
        connection += QStringLiteral(";PWD=") + db.password();
    // Shared, because std::function copies what it holds: all copies use this one session, which
    // opens at the first call and closes as the last copy goes.
    auto session = std::make_shared<OwnSession>();
    return [session, connection, sql] {
        const std::lock_guard<std::mutex> hold(session->lock);
        if (!session->Open(connection))
            return;
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, session->dbc, &stmt)))
            return;
        // The answer is not looked at, so the caller cannot tell whether the statement took
        // effect; Stop copes by asking again until the fetch has ended.
        SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())),
                       SQLINTEGER(sql.size()));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    };
}

// Without a handle stmt_ stays null and error_ says so; Prepare, Execute and Next then return at
// once with a failure. On PostgreSQL each statement made costs one more query, for the process
// number.
StoppableOdbcStatement::StoppableOdbcStatement(const QSqlDatabase& db)
{
    SQLHDBC hdbc = OdbcConnectionHandle(db);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (hdbc && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt)))
        stmt_ = stmt;
    else
        error_ = QSqlError(QStringLiteral("QODBC: Unable to allocate statement handle"), QString(),
                           QSqlError::StatementError);
    // PostgreSQL's driver cancels only an execution: a fetch that waits on the server for the rows
    // it streams is cancelled by the server process's number, from a session of its own.
    if (const qint64 process = stmt_ ? PostgresProcess(hdbc) : 0)
        cancelFetch = OnSessionOfItsOwn(db, QStringLiteral("select pg_cancel_backend(%1)").arg(process));
}

StoppableOdbcStatement::~StoppableOdbcStatement()
{
    // No lock is taken, so the owner must see to it that no other thread is still in Stop, and
    // that the connection is still open.
    if (stmt_)
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

// To be called before any other ODBC call on stmt_, since that call would replace the diagnostics
// read here.
void StoppableOdbcStatement::Fail(const char* what, QSqlError::ErrorType type)
{
    QString native;
    const QString text = Diagnostics(SQL_HANDLE_STMT, stmt_, native);
    error_ = QSqlError(QStringLiteral("QODBC: ") + QLatin1String(what), text, type, native);
}

bool StoppableOdbcStatement::Prepare(const QString& text, const QVariantList& values)
{
    if (!stmt_)
        return false;
    SQLSetStmtAttr(stmt_, SQL_ATTR_CURSOR_TYPE, SQLPOINTER(SQL_CURSOR_FORWARD_ONLY), SQL_IS_UINTEGER);
    // Without values the text goes with the execution itself: a driver keeps memory of every
    // prepared statement the database refused (PostgreSQL's, a few hundred bytes each).
    direct_ = values.isEmpty();
    // A fault in the text therefore shows in Execute when there are no values, and may show here
    // already when there are.
    if (direct_) {
        text_ = text;
        return true;
    }
    call_.store(Call::Prepare);
    SQLRETURN r = SQLPrepareW(stmt_, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())),
                              SQLINTEGER(text.size()));
    call_.store(Call::None);
    // Stricter than the checks by SQL_SUCCEEDED elsewhere: success with a warning counts as a
    // failure too.
    if (r != SQL_SUCCESS) {
        Fail("Unable to prepare statement", QSqlError::StatementError);
        return false;
    }
    // The buffers stay where they are until the execution: the driver reads them then.
    bound_ = QVector<QByteArray>(values.size());
    // Both vectors get their full size before the first bind, because the driver keeps the
    // addresses of the indicators and growing the vector would move them.
    indicators_ = QVector<long>(values.size(), 0);
    call_.store(Call::Bind);
    for (qsizetype i = 0; i < values.size() && SQL_SUCCEEDED(r); ++i) {
        const QVariant& v = values.at(i);
        SQLLEN* indicator = &indicators_[i];
        QByteArray& buffer = bound_[i];
        const SQLUSMALLINT marker = SQLUSMALLINT(i + 1);
        const bool isNull = IsNullValue(v);
        if (isNull)
            *indicator = SQL_NULL_DATA;
        // Copies the value into the element of bound_, since the local one is gone long before the
        // driver reads it in Execute. A value that is not null needs no indicator: its length
        // follows from the C type.
        const auto bindFixed = [&](auto value, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size = 0,
                                   SQLSMALLINT digits = 0) {
            buffer = QByteArray(reinterpret_cast<const char*>(&value), sizeof(value));
            return SQLBindParameter(stmt_, marker, SQL_PARAM_INPUT, cType, sqlType, size, digits, buffer.data(), 0,
                                    isNull ? indicator : nullptr);
        };
        switch (v.typeId()) {
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            r = bindFixed(DATE_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())},
                          SQL_C_DATE, SQL_DATE);
            break;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            // The structure holds no fraction, so 12:30:15.500 goes to the database as 12:30:15.
            r = bindFixed(TIME_STRUCT{SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second())},
                          SQL_C_TIME, SQL_TIME);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime m = v.toDateTime();
            const QDate d = m.date();
            const QTime t = m.time();
            // The fraction counts nanoseconds, so 250 ms becomes 250000000. The size of 23 is the
            // length of "yyyy-mm-dd hh:mm:ss.fff", with 3 digits after the point.
            r = bindFixed(TIMESTAMP_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                                           SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()),
                                           SQLUSMALLINT(t.second()), SQLUINTEGER(t.msec()) * 1000000u},
                          SQL_C_TIMESTAMP, SQL_TIMESTAMP, 23, 3);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Short:
            r = bindFixed(SQLINTEGER(v.toInt()), SQL_C_SLONG, SQL_INTEGER);
            break;
        case QMetaType::UInt:
        case QMetaType::UShort:
            // Sent as a numeric because a signed SQL integer ends at 2147483647; the largest value
            // here, 4294967295, has 10 digits and fits the 15.
            r = bindFixed(SQLUINTEGER(v.toUInt()), SQL_C_ULONG, SQL_NUMERIC, 15);
            break;
        case QMetaType::LongLong:
            r = bindFixed(SQLBIGINT(v.toLongLong()), SQL_C_SBIGINT, SQL_BIGINT);
            break;
        case QMetaType::ULongLong:
            r = bindFixed(SQLUBIGINT(v.toULongLong()), SQL_C_UBIGINT, SQL_BIGINT);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            r = bindFixed(SQLDOUBLE(v.toDouble()), SQL_C_DOUBLE, SQL_DOUBLE);
            break;
        case QMetaType::Bool:
            r = bindFixed(SQLCHAR(v.toBool() ? 1 : 0), SQL_C_BIT, SQL_BIT);
            break;
        case QMetaType::QByteArray:
            buffer = v.toByteArray();
            if (!isNull)
                *indicator = buffer.size();
            // The size is at least 1, as some drivers refuse a column size of 0; the indicator
            // still gives the true length, 0 for an empty array.
            r = SQLBindParameter(stmt_, marker, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                 SQLULEN(qMax<qsizetype>(buffer.size(), 1)), 0, buffer.data(), buffer.size(), indicator);
            break;
        default: {
            // Text, and every other value as its text.
            const QString s = v.toString();
            buffer = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            if (!isNull)
                *indicator = buffer.size();
            // The column size counts characters, the buffer and the indicator bytes: "abc" is 3
            // and 6. Above 8000 bytes the text goes as the long type, so 4000 characters are still
            // SQL_WVARCHAR and 4001, with 8002 bytes, are not.
            r = SQLBindParameter(stmt_, marker, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                 buffer.size() > 8000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR,
                                 SQLULEN(qMax<qsizetype>(s.size(), 1)), 0, buffer.data(), buffer.size(), indicator);
            break;
        }
        }
    }
    call_.store(Call::None);
    if (!SQL_SUCCEEDED(r)) {
        Fail("Unable to bind variable", QSqlError::StatementError);
        return false;
    }
    return true;
}

StoppableOdbcStatement::Outcome StoppableOdbcStatement::Execute()
{
    if (!stmt_)
        return Outcome::Failed;
    {
        const std::lock_guard<std::mutex> hold(gate_);
        // Looked at under the same lock that sets executing_, so a Stop either comes first and
        // nothing is started, or finds the execution marked and cancels it.
        if (stopped_.load())
            return Outcome::Stopped;
        executing_ = true;
        call_.store(Call::Execute);
    }
    // The gate is open during the call; held, it would keep Stop from cancelling until the
    // statement had ended by itself.
    const SQLRETURN r =
        direct_ ? SQLExecDirectW(stmt_, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text_.utf16())),
                                 SQLINTEGER(text_.size()))
                : SQLExecute(stmt_);
    {
        // Waits for a cancel in progress: none is given once this is through.
        const std::lock_guard<std::mutex> hold(gate_);
        executing_ = false;
        call_.store(Call::None);
    }
    executed_.notify_all();
    // Goes before the result: a cancelled execution comes back as an error, which would otherwise
    // be reported as a failure. One that finished just as Stop came counts as stopped too.
    if (stopped_.load())
        return Outcome::Stopped;
    // SQL_NO_DATA is no failure: ODBC 3 gives it for an update or delete that touched no row.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
        Fail("Unable to execute statement", QSqlError::StatementError);
        return Outcome::Failed;
    }
    if (!Describe())
        return Outcome::Failed;
    return Outcome::Executed;
}

// Returns only when no execution or fetch is marked any more, so the caller may wait as long as
// the driver takes to give up. With neither running it just sets stopped_, and the next Execute or
// Next starts nothing.
void StoppableOdbcStatement::Stop()
{
    std::unique_lock<std::mutex> hold(gate_);
    stopped_.store(true);
    // A cancel can arrive just before the driver has entered its call and be lost, so it is given
    // again every 20 ms until the call is marked over.
    while (executing_ || fetching_) {
        const Call inside = executing_ ? Call::Execute : Call::Fetch;
        if (executing_ || !cancelFetch) {
            // The flag and call_ are set together under gate_, so this counts only when that
            // pairing has been broken.
            if (call_.load() != inside)
                OutsideExecution().fetch_add(1);
            SQLCancel(stmt_);
        } else {
            // Run with gate_ held, its log-in included: a fetch that returns meanwhile waits to be
            // marked over. Sent after that, the cancel could hit whatever the same server process
            // runs next.
            cancelFetch();
        }
        // The wait gives gate_ back, which lets the other thread mark its call over and wake this
        // one before the 20 ms are up.
        if (executed_.wait_for(hold, std::chrono::milliseconds(20), [this] { return !executing_ && !fetching_; }))
            break;
    }
}

bool StoppableOdbcStatement::Describe()
{
    call_.store(Call::Describe);
    SQLSMALLINT count = 0;
    SQLNumResultCols(stmt_, &count);
    // Cleared even when there is nothing to describe: a statement without a result set leaves
    // names_ empty, and Next then returns false without a fetch.
    names_.clear();
    types_.clear();
    unsigned_.clear();
    for (SQLSMALLINT i = 0; i < count; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        // Anything but plain success ends the description, also the warning for a name that does
        // not fit in 255 characters.
        if (SQLDescribeColW(stmt_, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size,
                            &digits, &nullable) != SQL_SUCCESS) {
            call_.store(Call::None);
            Fail("Unable to describe column", QSqlError::StatementError);
            return false;
        }
        // Stands when the driver does not answer the question below, whose result is not checked:
        // the column then counts as signed.
        SQLLEN isUnsigned = SQL_FALSE;
        SQLColAttributeW(stmt_, SQLUSMALLINT(i + 1), SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        names_.append(FromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)))));
        types_.append(short(ValueType(type, isUnsigned != SQL_FALSE)));
        unsigned_.append(isUnsigned != SQL_FALSE);
    }
    call_.store(Call::None);
    row_.resize(count);
    return true;
}

// Gives -1 when there is no statement or the driver cannot tell.
int StoppableOdbcStatement::RowsAffected()
{
    SQLLEN rows = 0;
    return stmt_ && SQLRowCount(stmt_, &rows) == SQL_SUCCESS ? int(rows) : -1;
}

bool StoppableOdbcStatement::Next()
{
    if (!stmt_ || names_.isEmpty())
        return false;
    {
        const std::lock_guard<std::mutex> hold(gate_);
        if (stopped_.load())
            return false;
        fetching_ = true;
        call_.store(Call::Fetch);
    }
    const SQLRETURN r = SQLFetch(stmt_);
    {
        // Waits for a cancel in progress: none is given once this is through.
        const std::lock_guard<std::mutex> hold(gate_);
        // From here Stop no longer cancels, though call_ stays at Fetch while the columns are
        // read.
        fetching_ = false;
    }
    executed_.notify_all();
    if (stopped_.load()) {
        call_.store(Call::None);
        return false;
    }
    if (!SQL_SUCCEEDED(r)) {
        call_.store(Call::None);
        // The end of the rows leaves error_ as it was; a caller tells it from a failed fetch,
        // which also returns false, by that.
        if (r != SQL_NO_DATA)
            Fail("Unable to fetch next", QSqlError::ConnectionError);
        return false;
    }
    // In ascending order, as many drivers let SQLGetData only go forward through a row's columns.
    for (int i = 0; i < names_.size(); ++i)
        row_[i] = Read(i);
    call_.store(Call::None);
    if (afterFirstRow && !fetchedOne_) {
        // Set before the call, so the callback runs once even if it asks for the next row itself.
        // It runs on the fetching thread, with row_ filled and no lock held.
        fetchedOne_ = true;
        afterFirstRow();
    }
    return true;
}

// A NULL comes back as a null of the column's type, except text, which gives an invalid variant. A
// failed read gives an invalid variant for numbers, bytes and text, but the typed null for dates
// and times.
QVariant StoppableOdbcStatement::Read(int column)
{
    SQLHSTMT stmt = stmt_;
    bool isNull = false;
    switch (types_.at(column)) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        SQLBIGINT v = 0;
        const bool isUnsigned = unsigned_.at(column);
        if (!GetFixed(stmt, column, isUnsigned ? SQL_C_UBIGINT : SQL_C_SBIGINT, v, isNull))
            return QVariant();
        if (isNull)
            return QVariant(QMetaType::fromType<qlonglong>());
        return isUnsigned ? QVariant(quint64(v)) : QVariant(qint64(v));
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort: {
        SQLINTEGER v = 0;
        // Taken from the type and not from unsigned_, since a tinyint is UInt even where the
        // driver calls it signed. Short types are read into the same 32 bits.
        const bool isUnsigned = types_.at(column) == QMetaType::UInt || types_.at(column) == QMetaType::UShort;
        if (!GetFixed(stmt, column, isUnsigned ? SQL_C_ULONG : SQL_C_SLONG, v, isNull))
            return QVariant();
        if (isNull)
            return QVariant(QMetaType::fromType<int>());
        return isUnsigned ? QVariant(uint(v)) : QVariant(int(v));
    }
    case QMetaType::Double: {
        SQLDOUBLE v = 0;
        if (!GetFixed(stmt, column, SQL_C_DOUBLE, v, isNull))
            return QVariant();
        return isNull ? QVariant(QMetaType::fromType<double>()) : QVariant(double(v));
    }
    case QMetaType::QDate: {
        DATE_STRUCT v{};
        if (GetFixed(stmt, column, SQL_C_DATE, v, isNull) && !isNull)
            return QDate(v.year, v.month, v.day);
        return QVariant(QMetaType::fromType<QDate>());
    }
    case QMetaType::QTime: {
        TIME_STRUCT v{};
        if (GetFixed(stmt, column, SQL_C_TIME, v, isNull) && !isNull)
            return QTime(v.hour, v.minute, v.second);
        return QVariant(QMetaType::fromType<QTime>());
    }
    case QMetaType::QDateTime: {
        // Its fraction is in nanoseconds and is cut to whole milliseconds: 123456789 gives 123.
        TIMESTAMP_STRUCT v{};
        if (GetFixed(stmt, column, SQL_C_TIMESTAMP, v, isNull) && !isNull)
            return QDateTime(QDate(v.year, v.month, v.day),
                             QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000)));
        return QVariant(QMetaType::fromType<QDateTime>());
    }
    case QMetaType::QByteArray: {
        QByteArray bytes;
        if (!GetPieces(stmt, column, SQL_C_BINARY, bytes, isNull))
            return QVariant();
        return isNull ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
    }
    default: {
        QByteArray text;
        if (!GetPieces(stmt, column, SQL_C_WCHAR, text, isNull) || isNull)
            return QVariant(); // as Qt gives a null text
        // The pieces were gathered as bytes, two for each UTF-16 unit: 6 bytes make 3 characters.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2);
    }
    }
}

} // namespace Module_Common
