/*
 * Builds the query for one employee's row and reads the answer: ReadEmployee finds the code's
 * column by name in the first row of the record-set text, then cuts the matching row from that
 * column on.
 */
#include "routingconfig/employeerecord.h"

#include "foundation/clsrsformat.h"
#include "foundation/editorstatements.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"

namespace EmployeeRecord {

QString EmployeeSql(const QString& employeeCode)
{
    return QStringLiteral("Select * From tbEmployeeDetails Where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("sEmployeeCode"), employeeCode}});
}

bool ReadEmployee(const QString& recordSetText, const QString& employeeCode, QStringList& fields)
{
    fields.clear();
    // An empty code is refused first, so that a row whose code field is empty cannot match it.
    if (employeeCode.isEmpty())
        return false;
    QStringList rows = recordSetText.split(clsRSFormat::RowEnd);
    rows.removeLast(); // the piece after the last row end is no row
    if (rows.isEmpty())
        return false;
    const QStringList names = rows.takeFirst().split(clsRSFormat::FieldSep);
    qsizetype codeField = 0;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].trimmed().compare(QLatin1String("sEmployeeCode"), Qt::CaseInsensitive) == 0) {
            codeField = i;
            break;
        }
    for (const QString& row : rows) {
        const QStringList cells = row.split(clsRSFormat::FieldSep);
        // The code compares as the statement found it: trimmed and without letter case.
        if (cells.size() <= codeField ||
            !Module_Common::SameKey(cells[codeField], employeeCode))
            continue;
        // mid stops at the row's end: with the code in field 1, a row of 30 fields gives 29, and
        // the size test returns false with those 29 left in fields.
        fields = cells.mid(codeField, Positions);
        return fields.size() == Positions;
    }
    return false;
}

QString DisplayName(const QString& first, const QString& middle, const QString& last)
{
    return first + QLatin1Char(',') + middle + QLatin1Char(' ') + last;
}

} // namespace EmployeeRecord
