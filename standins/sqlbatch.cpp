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
    return [conn](const QStringList& statements) {
        BatchOutcome out;
        QSqlDatabase db = QSqlDatabase::database(conn->name, false);
        Module_Common::Recordset rs;
        QString errText;
        if (!Module_Common::RunOnConnection(db, statements.join(QChar(6)), rs, errText)) {
            Module_Common::ClearError();
            out.error = errText;
            return out;
        }
        out.dta = RecordSetText(rs);
        out.ok = true;
        return out;
    };
}

} // namespace StandinDb
