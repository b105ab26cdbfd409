// frmSocket: the ad-hoc message counter, taken directly on the client's own connection.
#include "serverlink/frmsocket.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QThread>

// The increment and the read run in one transaction, so two stations that ask at the same
// moment never get the same number.
qint32 frmSocket::SendGetNextJobCounter(const QString& Jobtype)
{
    const QString type = Module_Common::SqlText(Jobtype);
    const QString label = QStringLiteral("SendGetNextJobCounter : ");
    // The increment and the read, in one transaction on one connection.
    Module_Common::Recordset rs;
    const auto count = [&type, &rs](QSqlDatabase& db, QString& errText) {
        const bool inTransaction = db.transaction();
        const bool ok = Module_Common::RunOnConnection(
            db,
            QStringLiteral("update CounterMessage set Count = Count + 1 where CounterType=") + type +
                QChar(6) + QStringLiteral("select Count from CounterMessage where CounterType=") + type,
            rs, errText);
        if (ok && inTransaction && !db.commit()) {
            Module_Common::SetError(Module_Common::ErrNo::Database, db.lastError().text());
            return false;
        }
        if (!ok && inTransaction)
            db.rollback();
        return ok;
    };
    bool failed = false;
    if (Module_Common::MainWindowUp() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // The window's thread waits for the station's worker, which runs it on its connection.
        QString errText;
        failed = !Module_Common::RunOnConnectionOfItsOwn(Module_Common::MainConnectionLogin(), count, errText);
    } else {
        if (!Module_Common::ConnectDB()) {
            Module_Common::ReportError(this, label, false);
            return -1;
        }
        {
            // The handle on the shared connection ends here, before the connection is closed.
            QSqlDatabase db = Module_Common::DBConnection();
            QString errText;
            failed = !count(db, errText);
        }
        QCoreApplication::processEvents();
        Module_Common::CloseDB();
    }
    qint32 result = -1;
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
    return result;
}
