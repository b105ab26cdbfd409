/*
 * Connects to an ODBC data source, proves with a select that the table and its columns can be
 * read, and inserts one row made of the fields that were given a value. The calls go Open, AddNew,
 * setting the fields, Update, Close. Two flags tell how far Open came: connected_ means there is a
 * connection to end, open_ that the select has run as well, and Update refuses to work without the
 * second. Failed ODBC calls mostly pass through Check, which turns the handle's diagnostic records
 * into an OdbcError.
 */
#include "odbcrecordset.h"

#include <cctype>
#include <utility>

namespace brakkel {

namespace {

// Whether a diagnostic record says the data source refused a write because it allows no
// updates: the standard state of a read-only transaction, or the driver's own wording (SQLite
// reports "attempt to write a readonly database" under a general state).
bool ReadOnlyDiagnostic(const char* state, const std::string& message)
{
    if (std::string(state) == "25006")
        return true;
    std::string lower;
    // The cast matters: tolower is undefined for a negative char, and a driver's message may hold
    // bytes above 127.
    for (const char c : message)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("readonly") != std::string::npos || lower.find("read-only") != std::string::npos;
}

// The diagnostic records of a handle, one message per line; *readOnly tells whether one of them
// is a refusal to write to a data source that allows no updates.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle, bool* readOnly = nullptr)
{
    std::string result;
    if (handle == SQL_NULL_HANDLE)
        return result;
    // Diagnostic records count from 1; the loop ends at the first number for which the call gives
    // no record.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLCHAR> message(1024);
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        // The message did not fit. With a length of 2000 the buffer grows to 2001, one more for
        // the closing zero, and the same record is read again. A length of 1024 is also too long
        // for 1024 bytes, hence >= and not >.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(static_cast<size_t>(length) + 1);
            rc = SQLGetDiagRec(handleType, handle, record, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        const std::string text(reinterpret_cast<const char*>(message.data()));
        // The flag is only ever raised here, so the caller must start it at false; one matching
        // record among several is enough.
        if (readOnly && ReadOnlyDiagnostic(reinterpret_cast<const char*>(state), text))
            *readOnly = true;
        if (!result.empty())
            result += '\n';
        result += text;
    }
    return result;
}

// A statement handle freed on every path.
class Statement {
public:
    // The return code is not kept. A failed allocation leaves the null handle, so a user of this
    // class must test get() before the first call on it.
    explicit Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_); }
    ~Statement()
    {
        if (handle_ != SQL_NULL_HSTMT) {
            SQLFreeStmt(handle_, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, handle_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return handle_; }

private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

} // namespace

// An empty text counts as unchanged, so its column is left out of the insert and the table's
// default applies, just as for a field never set.
bool RecordField::Changed() const
{
    switch (kind) {
    case Kind::Text: return text.has_value() && !text->empty();
    case Kind::Timestamp: return timestamp.has_value();
    case Kind::Byte: return byte.has_value();
    }
    return false;
}

OdbcRecordset::~OdbcRecordset()
{
    Close();
}

void OdbcRecordset::Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    // SQL_SUCCESS_WITH_INFO passes as success too; its warnings are not read.
    if (SQL_SUCCEEDED(rc))
        return;
    bool readOnly = false;
    std::string message = Diagnostics(handleType, handle, &readOnly);
    if (message.empty())
        message = "ODBC call failed (return code " + std::to_string(rc) + ")";
    throw OdbcError(message, readOnly);
}

void OdbcRecordset::Open()
{
    // Opening again starts from nothing. When a later step throws, the handles made so far stay in
    // the members, and the next Close or the destructor frees them.
    Close();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
        env_ = SQL_NULL_HENV;
        throw OdbcError("Cannot allocate an ODBC environment");
    }
    // ODBC wants the version set on the environment before a connection handle is allocated from
    // it.
    Check(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, env_);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_);

    std::string connect = GetDefaultConnect();
    std::vector<SQLCHAR> in(connect.begin(), connect.end());
    in.push_back(0);
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, in.data(), SQL_NTS, out, sizeof out,
                                          &outLength, SQL_DRIVER_NOPROMPT);
    if (rc == SQL_NO_DATA)
        return; // ended without an error and without a connection
    Check(rc, SQL_HANDLE_DBC, dbc_);
    // Set before the select runs: if the select throws, Close must still know that there is a
    // connection to end.
    connected_ = true;

    // The select of the bound columns over the whole table. Its cursor is closed at once:
    // the rows are never read, and some drivers allow one active result per connection.
    std::string select = "SELECT ";
    bool first = true;
    for (const RecordField* field : Fields()) {
        if (!first)
            select += ", ";
        select += field->column;
        first = false;
    }
    select += " FROM " + GetDefaultSQL();
    Statement statement(dbc_);
    // The allocation's own return code is gone, so SQL_ERROR is passed in to make Check throw with
    // the connection's diagnostics.
    if (statement.get() == SQL_NULL_HSTMT)
        Check(SQL_ERROR, SQL_HANDLE_DBC, dbc_);
    std::vector<SQLCHAR> sql(select.begin(), select.end());
    sql.push_back(0);
    Check(SQLExecDirect(statement.get(), sql.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get());
    open_ = true;
}

void OdbcRecordset::AddNew()
{
    for (RecordField* field : Fields()) {
        field->text.reset();
        field->timestamp.reset();
        field->byte.reset();
    }
}

// Asks the driver at each call and throws if it cannot answer. A "no" to read-only is no promise:
// the insert itself may still be refused, which Update reports as an OdbcError with ReadOnly()
// true.
bool OdbcRecordset::CanUpdate()
{
    if (!open_)
        return false;
    SQLCHAR readOnly[8] = {};
    SQLSMALLINT length = 0;
    Check(SQLGetInfo(dbc_, SQL_DATA_SOURCE_READ_ONLY, readOnly, sizeof readOnly, &length),
          SQL_HANDLE_DBC, dbc_);
    return readOnly[0] != 'Y' && readOnly[0] != 'y';
}

void OdbcRecordset::Update()
{
    if (!open_)
        throw OdbcError("Record set is not open");
    std::vector<const RecordField*> changed;
    for (const RecordField* field : Fields())
        if (field->Changed())
            changed.push_back(field);
    if (changed.empty())
        return; // nothing to write

    // With only msg_receiver and msg_text set, the statement becomes INSERT INTO GNS_MessageTx
    // (msg_receiver, msg_text) VALUES (?, ?). The values never enter the SQL text, so quotes in a
    // message need no escaping.
    std::string insert = "INSERT INTO " + GetDefaultSQL() + " (";
    std::string marks;
    for (size_t i = 0; i < changed.size(); ++i) {
        if (i > 0) {
            insert += ", ";
            marks += ", ";
        }
        insert += changed[i]->column;
        marks += '?';
    }
    insert += ") VALUES (" + marks + ")";

    Statement statement(dbc_);
    if (statement.get() == SQL_NULL_HSTMT)
        Check(SQL_ERROR, SQL_HANDLE_DBC, dbc_);
    // Values and length indicators must stay put until the statement has run.
    std::vector<SQLLEN> indicators(changed.size());
    // Each parameter is bound by address to the field's own storage, and parameter numbers start
    // at 1 where the vector starts at 0.
    for (size_t i = 0; i < changed.size(); ++i) {
        const RecordField& field = *changed[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_ERROR;
        switch (field.kind) {
        case RecordField::Kind::Text: {
            indicators[i] = static_cast<SQLLEN>(field.text->size());
            const SQLULEN size = field.text->empty() ? 1 : field.text->size();
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                  size, 0, const_cast<char*>(field.text->data()), indicators[i],
                                  &indicators[i]);
            break;
        }
        case RecordField::Kind::Timestamp:
            indicators[i] = sizeof(SQL_TIMESTAMP_STRUCT);
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                  SQL_TYPE_TIMESTAMP, 19, 0,
                                  const_cast<SQL_TIMESTAMP_STRUCT*>(&*field.timestamp), 0,
                                  &indicators[i]);
            break;
        case RecordField::Kind::Byte:
            indicators[i] = sizeof(std::uint8_t);
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_UTINYINT,
                                  SQL_TINYINT, 3, 0, const_cast<std::uint8_t*>(&*field.byte), 0,
                                  &indicators[i]);
            break;
        }
        Check(rc, SQL_HANDLE_STMT, statement.get());
    }
    std::vector<SQLCHAR> sql(insert.begin(), insert.end());
    sql.push_back(0);
    // No transaction is opened, so under ODBC's default autocommit the row stands once this call
    // succeeds.
    Check(SQLExecDirect(statement.get(), sql.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get());
}

// Unlike the other calls this one does not throw: a failed query gives "", and Brakkel's Insert
// then falls back to a fixed name.
std::string OdbcRecordset::DataSourceName()
{
    if (!connected_)
        return std::string();
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc_, SQL_DATA_SOURCE_NAME, name, sizeof name, &length)))
        return std::string();
    return reinterpret_cast<const char*>(name);
}

// May be called at any stage and more than once, since freed handles are set back to null. Return
// codes are ignored, so nothing is thrown out of the destructor.
void OdbcRecordset::Close()
{
    open_ = false;
    if (dbc_ != SQL_NULL_HDBC) {
        // The order is fixed by ODBC: disconnect, free the connection, then free the environment
        // it came from.
        if (connected_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }
    connected_ = false;
    if (env_ != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = SQL_NULL_HENV;
    }
}

} // namespace brakkel
