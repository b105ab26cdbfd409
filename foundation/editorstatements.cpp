// The configuration editors' writes: Unicode literals, batched deletes, transactions.
#include "foundation/editorstatements.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace Module_Common {

// database.cpp: one statement through the bridge of db (rs filled when given).
bool ExecStatement(QSqlDatabase& db, const QString& sql, Recordset* rs, QString& errText);

QString SqlNText(const QString& text) { return QStringLiteral("N") + SqlText(text); }

QStringList BatchedDeleteStatements(const QString& prefix, const QString& idColumn, const QStringList& ids,
                                    int perStatement)
{
    QStringList statements;
    if (perStatement < 1)
        perStatement = 1;
    QString condition;
    int pending = 0;
    auto flush = [&] {
        if (pending == 0)
            return;
        statements << prefix + condition + QLatin1Char(')');
        condition.clear();
        pending = 0;
    };
    for (const QString& id : ids) {
        condition += (pending == 0 ? QStringLiteral(" (") : QStringLiteral(" or ")) + idColumn +
                     QLatin1Char('=') + SqlNumber(id.trimmed());
        if (++pending >= perStatement)
            flush();
    }
    flush();
    return statements;
}

bool ExecTransaction(const QStringList& statements, QString& errText, int* failedAt)
{
    errText.clear();
    if (failedAt)
        *failedAt = -1;
    if (statements.isEmpty())
        return true;
    if (!ConnectDB()) {
        // ConnectDB has reported why; the caller learns that the change did not run.
        if (!HasError())
            SetError(ErrNo::Database, QStringLiteral("The database could not be opened."));
        errText = CurrentError().description;
        return false;
    }
    bool ok = true;
    {
        // The handle ends before the connection is closed.
        QSqlDatabase db = DBConnection();
        if (!db.transaction()) {
            errText = db.lastError().text();
            SetError(ErrNo::Database, errText);
            ok = false;
        }
        for (qsizetype k = 0; ok && k < statements.size(); ++k) {
            QString description;
            if (!ExecStatement(db, statements.at(k), nullptr, description)) {
                errText = statements.at(k) + QStringLiteral(" : ") + description;
                if (failedAt)
                    *failedAt = static_cast<int>(k);
                db.rollback();
                SetError(ErrNo::Database, errText);
                ok = false;
            }
        }
        if (ok && !db.commit()) {
            errText = db.lastError().text();
            db.rollback();
            SetError(ErrNo::Database, errText);
            ok = false;
        }
    }
    CloseDB();
    return ok;
}

bool ExecOnSharedConnection(const QString& sql, QString& errText)
{
    errText.clear();
    if (!DBConnectionPresent() || !DBConnectionOpen()) {
        if (!ConnectDB()) {
            // ConnectDB has reported why; the caller learns that the statement did not run.
            if (!HasError())
                SetError(ErrNo::Database, QStringLiteral("The database could not be opened."));
            errText = CurrentError().description;
            return false;
        }
    }
    QSqlDatabase db = DBConnection();
    return ExecStatement(db, sql, nullptr, errText);
}

} // namespace Module_Common
