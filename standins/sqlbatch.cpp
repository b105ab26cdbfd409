#include "standins/sqlbatch.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"

#include <QDateTime>
#include <QFileInfo>

#include <atomic>
#include <memory>

namespace StandinDb {
namespace {

// The day a time alone is stored on.
const QDate kTimeOnlyDay(1899, 12, 30);

QString CellText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().date() == kTimeOnlyDay)
        return clsRSFormat::FieldText(value.toDateTime().time());
    return clsRSFormat::FieldText(value);
}

// Owns the connection for as long as an executor copy lives.
struct Connection {
    QString name;
    ~Connection() { Module_Common::RemoveConnection(name); }
};

// Runs the batch on the named connection into the outcome; true when it ran to its end.
bool RunBatch(const QString& connection, const QStringList& statements, BatchOutcome& out)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    Module_Common::Recordset rs;
    QString errText;
    if (!Module_Common::RunOnConnection(db, statements.join(QChar(6)), rs, errText)) {
        Module_Common::ClearError();
        out.error = errText;
        return false;
    }
    out.dta = RecordSetText(rs);
    out.ok = true;
    return true;
}

// True when the connection still runs a statement: a failure before was the statement's own.
bool ConnectionAnswers(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    Module_Common::Recordset rs;
    QString errText;
    const bool answers = Module_Common::RunOnConnection(db, QStringLiteral("select 1"), rs, errText);
    Module_Common::ClearError();
    return answers;
}

} // namespace

QString RecordSetText(const Module_Common::Recordset& rs)
{
    if (!rs.IsOpen())
        return QString();
    const QChar fs = clsRSFormat::FieldSep;
    const QChar re = clsRSFormat::RowEnd;
    const int columns = rs.FieldCount();
    QString text;
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            text += fs;
        text += MsgFrame::FrameSafe(rs.FieldName(i));
    }
    text += re;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                text += fs;
            text += MsgFrame::FrameSafe(CellText(rs.At(r, i)));
        }
        text += re;
    }
    return text;
}

BatchExecutor OpenExecutor(bool odbc, const QString& source, QString* error)
{
    static std::atomic<int> counter{0};
    auto conn = std::make_shared<Connection>();
    conn->name = QStringLiteral("olv-standin-%1").arg(++counter);
    const QString where = odbc ? source : QFileInfo(source).absoluteFilePath();
    if (!Module_Common::OpenConnection(conn->name, odbc, where)) {
        if (error)
            *error = Module_Common::CurrentError().description;
        Module_Common::ClearError();
        return {};
    }
    return [conn, odbc, where](const QStringList& statements) {
        BatchOutcome out;
        if (RunBatch(conn->name, statements, out) || ConnectionAnswers(conn->name))
            return out; // done, or refused by the database itself
        // The connection no longer answers (the database restarted, or the network between
        // went down): it is opened afresh and the batch runs once more on it.
        Module_Common::RemoveConnection(conn->name);
        if (!Module_Common::OpenConnection(conn->name, odbc, where)) {
            out.error = QStringLiteral("The database cannot be reached: ") +
                        Module_Common::CurrentError().description;
            out.databaseDown = true;
            Module_Common::ClearError();
            return out;
        }
        out = BatchOutcome{};
        RunBatch(conn->name, statements, out);
        return out;
    };
}

} // namespace StandinDb
