// frmSocket: the ad-hoc message counter, taken directly on the client's own connection.
#include "serverlink/frmsocket.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QSqlError>

// The increment and the read run in one transaction, so two stations that ask at the same
// moment never get the same number.
qint32 frmSocket::SendGetNextJobCounter(const QString& Jobtype)
{
    const QString type = Module_Common::SqlText(Jobtype);
    const QString label = QStringLiteral("SendGetNextJobCounter : ");
    if (!Module_Common::ConnectDB()) {
        Module_Common::ReportError(this, label, false);
        return -1;
    }
    qint32 result = -1;
    {
        // The handle on the shared connection ends here, before the connection is closed.
        QSqlDatabase db = Module_Common::DBConnection();
        Module_Common::Recordset rs;
        QString errText;
        const bool inTransaction = db.transaction();
        const bool ok = Module_Common::RunOnConnection(
            db,
            QStringLiteral("update CounterMessage set Count = Count + 1 where CounterType=") + type +
                QChar(6) + QStringLiteral("select Count from CounterMessage where CounterType=") + type,
            rs, errText);
        bool failed = !ok;
        if (ok && inTransaction && !db.commit()) {
            Module_Common::SetError(Module_Common::ErrNo::Database, db.lastError().text());
            failed = true;
        } else if (!ok && inTransaction) {
            db.rollback();
        }
        // Only this call's own failure counts: an error some earlier code left behind does not.
        if (failed) {
            Module_Common::ReportError(this, label, false);
        } else if (!rs.IsEOF()) {
            bool numberOk = false;
            const qint32 value = rs.Value(0).toInt(&numberOk);
            if (numberOk)
                result = value;
            else
                Module_Common::ReportError(this, label, false, Module_Common::ErrNo::TypeMismatch,
                                           QStringLiteral("Type mismatch"));
        }
    }
    QCoreApplication::processEvents();
    Module_Common::CloseDB();
    return result;
}
