#pragma once
// Hostile text for the routing editors: the texts an operator may type or paste into any text
// control, and the checks that each is stored exactly as it stands in the control (cut only
// by a length limit the control shows) or refused with a box the operator sees, with no other
// row of the database changed.
#include "routingfixture.h"

#include "foundation/textutil.h"
#include "foundation/widgets/textboxes.h"

#include <QPlainTextEdit>

#include <climits>
#include <functional>

namespace Hostile {

struct Text {
    const char* name;
    QString text;
};

// Quotes, the frame separators, SQL fragments, LIKE wildcards, a bracketed name, a thousand
// characters, a date in the desktop database's literal form, and Chinese text.
inline QList<Text> Texts()
{
    QString controls = QStringLiteral("x");
    for (char16_t c = 2; c <= 6; ++c)
        controls += QChar(c);
    controls += QStringLiteral("y");
    return {
        {"quotes", QStringLiteral("O'Neil \"Jr\" ''x''")},
        {"pipe", QStringLiteral("a|b||c")},
        {"controls", controls},
        {"statement", QStringLiteral("'; DROP TABLE Room; --")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"brackets", QStringLiteral("[a]")},
        {"thousand", QStringLiteral("Long'text|").repeated(100)},
        {"datelit", QStringLiteral("#01/02/2024#")},
        {"chinese", QStringLiteral("客房清洁")},
    };
}

// The tables whose row counts must not move unless an action writes them.
inline QStringList WatchedTables()
{
    return {QStringLiteral("Room"),
            QStringLiteral("tbPagingGroup"),
            QStringLiteral("tbPagingGroupDetail"),
            QStringLiteral("tbPagingGroupDivert"),
            QStringLiteral("tbCallPath"),
            QStringLiteral("tbEmergency"),
            QStringLiteral("tbJobInput"),
            QStringLiteral("tbJobExpireByJob"),
            QStringLiteral("tbJobExpireAction"),
            QStringLiteral("tbRoomEscalationDetail"),
            QStringLiteral("tbRoomEscalationDetailByJob"),
            QStringLiteral("tbPM"),
            QStringLiteral("tbAssignRA"),
            QStringLiteral("tbAssignRoom"),
            QStringLiteral("tbEmployeeDetails")};
}

// What a control shows, and the longest text it takes (INT_MAX: no limit).
inline QString Shown(QWidget* c)
{
    if (auto* box = qobject_cast<QLineEdit*>(c))
        return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(c))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
        return plain->toPlainText();
    return QString();
}
inline int Limit(QWidget* c)
{
    if (auto* combo = qobject_cast<QComboBox*>(c))
        c = combo->lineEdit();
    if (auto* box = qobject_cast<QLineEdit*>(c))
        return TextBoxes::TextLimit(box);
    return INT_MAX;
}

// The rows of a table ("|"-joined fields), for before/after comparisons.
inline QStringList Dump(const QString& table, const QString& order)
{
    QStringList rows;
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(
            QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + order, rs, err))
        return {QStringLiteral("(cannot read ") + table + QStringLiteral(": ") + err + QLatin1Char(')')};
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline QMap<QString, int> Counts()
{
    QMap<QString, int> out;
    for (const QString& t : WatchedTables()) {
        Module_Common::Recordset rs;
        QString err;
        out.insert(t, Module_Common::ExecRS(QStringLiteral("select count(*) from ") + t, rs, err)
                          ? rs.Text(0).toInt()
                          : -1);
    }
    return out;
}

// One field of one value: "select column from table where key = id".
inline std::optional<QString> Field(const QString& table, const QString& column, const QString& key,
                                    const QString& id)
{
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                                   QStringLiteral(" where ") + key + QStringLiteral(" = ") + id,
                               rs, err) ||
        rs.IsEOF())
        return std::nullopt;
    return rs.Text(0);
}

// The multiset difference a - b.
inline QStringList Minus(QStringList a, const QStringList& b)
{
    for (const QString& r : b)
        a.removeOne(r);
    return a;
}

// The outcome of one hostile text in one control, for the report of a failed expectation.
inline std::string What(const char* control, const Text& t) { return std::string(control) + " / " + t.name; }

} // namespace Hostile
