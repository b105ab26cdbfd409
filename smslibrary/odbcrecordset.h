#pragma once
// A small ODBC record set over one table: open (connect and select the bound columns),
// add a row, set fields, update (insert the changed fields), close. Plain ODBC C API, no Qt.
// Every record set owns its own environment and connection; nothing is shared or pooled.

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brakkel {

// A database error: the driver's (or driver manager's) diagnostic text. readOnly tells that the
// data source refused a write because it allows no updates (a read-only connection, transaction
// or database file).
class OdbcError : public std::runtime_error {
public:
    explicit OdbcError(const std::string& message, bool readOnly = false)
        : std::runtime_error(message), readOnly_(readOnly)
    {
    }
    bool ReadOnly() const { return readOnly_; }

private:
    bool readOnly_ = false;
};

// One bound column with its current value. A null value is "unchanged since AddNew".
struct RecordField {
    enum class Kind { Text, Timestamp, Byte };
    std::string column;
    Kind kind = Kind::Text;
    std::optional<std::string> text;
    std::optional<SQL_TIMESTAMP_STRUCT> timestamp;
    std::optional<std::uint8_t> byte;

    // Whether the insert names this field: set since AddNew and, for text, not empty.
    bool Changed() const;
};

class OdbcRecordset {
public:
    OdbcRecordset() = default;
    virtual ~OdbcRecordset();
    OdbcRecordset(const OdbcRecordset&) = delete;
    OdbcRecordset& operator=(const OdbcRecordset&) = delete;

    // Connects with GetDefaultConnect() (no prompt: there is no window to own a dialog)
    // and runs the select of the bound columns over GetDefaultSQL(). Throws OdbcError on
    // a database error. Returns with IsOpen() false, and no error, when the driver ends
    // the connection without opening it (SQL_NO_DATA: its dialog was cancelled).
    void Open();
    bool IsOpen() const { return open_; }

    // Starts a new row: every field becomes null and unchanged.
    void AddNew();
    // True unless the data source reports itself read-only.
    bool CanUpdate();
    // Inserts the row: names only the changed fields, their values bound as parameters.
    void Update();
    // The name of the data source the record set is connected to ("" when it is not).
    std::string DataSourceName();
    void Close();

protected:
    virtual std::string GetDefaultConnect() const = 0;
    virtual std::string GetDefaultSQL() const = 0;
    // The bound columns in field order.
    virtual std::vector<RecordField*> Fields() = 0;

private:
    void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    bool open_ = false;
};

} // namespace brakkel
