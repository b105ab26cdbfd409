/*
 * Cuts a script into single statements with a one-pass scanner, then executes them in order on the
 * caller's connection. Quoted strings and $$ bodies are copied whole, so a ';' inside one does not
 * end a statement. The run ends at the first error, and nothing is rolled back here: statements
 * executed before it keep their effect unless the caller holds a transaction.
 */
#include "pgcompat.h"

#include "foundation/errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Module_Common {

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        current += QStringView(script).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] != QLatin1Char('\''))
                    ++j;
                else if (j + 1 < n && script[j + 1] == QLatin1Char('\''))
                    j += 2;
                else
                    break;
            }
            // A doubled quote is skipped as a pair: for 'a''b' the scan ends with j at 5 and six
            // characters are copied. An unclosed string leaves j at n, so qMin keeps the copy
            // inside the script.
            copyUntil(qMin(n, j + 1));
        } else if (c == QLatin1Char('$') && i + 1 < n && script[i + 1] == QLatin1Char('$')) {
            const qsizetype close = script.indexOf(QLatin1String("$$"), i + 2);
            copyUntil(close < 0 ? n : close + 2);
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            // The newline itself stays and is copied next, so the words on either side of a
            // comment don't run together.
            i = end < 0 ? n : end; // comments are dropped
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement needs no closing ';'.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

bool RunSqlScript(QSqlDatabase& db, const QString& script, QString& errText)
{
    errText.clear();
    for (const QString& statement : SplitSqlScript(script)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            errText = statement + QStringLiteral(" : ") + query.lastError().text();
            SetError(ErrNo::Database, errText);
            return false;
        }
    }
    return true;
}

} // namespace Module_Common
