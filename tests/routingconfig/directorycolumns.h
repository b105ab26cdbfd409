#pragma once
// The columns the paging directory's Update sets when an entry's pager and calling number change,
// each as (table, column) in lower case, read from the statements it writes.
#include "routingconfig/routingstatements.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

inline QList<QPair<QString, QString>> DirectoryUpdateColumns()
{
    static const QRegularExpression update(QStringLiteral("^Update (\\w+) Set (.*?) Where "),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assigned(QStringLiteral("(?:^|,)\\s*(\\w+)\\s*="));
    QList<QPair<QString, QString>> out;
    for (const QString& statement : RoutingStatements::DirectoryUpdate(
             {QStringLiteral("P2"), QStringLiteral("C2"), QStringLiteral("Ann"), QStringLiteral("1"), QStringLiteral("HK")},
             QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("C1"))) {
        const auto m = update.match(statement);
        if (!m.hasMatch())
            continue;
        for (auto a = assigned.globalMatch(m.captured(2)); a.hasNext();)
            out << QPair<QString, QString>{m.captured(1).toLower(), a.next().captured(1).toLower()};
    }
    return out;
}
