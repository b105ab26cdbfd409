#pragma once
// What a census of the choices in the lists reads of a list view's row: the column a person reads
// as its first, and the kind of key its choice is known by.
#include "foundation/widgets/listutil.h"

#include <QString>
#include <QTreeWidgetItem>

namespace RowKeys {

// The column a person reads as a row's first: the first field of a row filled from a record set
// (column 0 numbers the rows), else column 0.
inline int FirstColumn(const QTreeWidgetItem* row)
{
    return row->data(0, Module_Common::LoadedRowRole).toString().isEmpty() ? 0 : 1;
}

inline QString KeyKind(const QTreeWidgetItem* row)
{
    if (!row->data(0, Module_Common::ItemKeyRole).toString().isEmpty())
        return QStringLiteral("its item key");
    if (!row->data(0, Module_Common::LoadedRowRole).toString().isEmpty())
        return QStringLiteral("the record it was filled from");
    return QStringLiteral("the texts it shows");
}

} // namespace RowKeys
