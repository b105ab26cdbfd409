#include "housekeeping/editorhelpers.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/windowreads.h"

#include <QTreeWidget>

namespace Housekeeping {

bool DeleteSelectedRows(QTreeWidget* list, const QString& deleteHead, const QString& keyColumn,
                        QWidget* window, const QString& label, const std::function<QString(const QString&)>& rowSql,
                        const QString& table, const std::function<QString(const QTreeWidgetItem*)>& what,
                        bool* changed)
{
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(list);
    QStringList keys;
    for (const QTreeWidgetItem* item : rows)
        keys << item->text(1);
    // However many statements the keys take, the delete is one change: all rows or none.
    return Module_Common::DeleteListedUnlessChanged(
        window, label, rows, [&](const QTreeWidgetItem* row) { return rowSql(row->text(1)); }, table,
        Module_Common::BatchedDeleteStatements(deleteHead, keyColumn, keys, 11),
        Module_Common::BatchedDeleteCounts(keys.size(), 11), what, changed);
}

bool LoadList(QTreeWidget* list, const QString& sql, Module_Common::WindowReads& reads, const QString& what)
{
    return reads.Read(sql, what, [list](Module_Common::Recordset& rs) {
        list->clear();
        Module_Common::RecordsetToListView(list, &rs, true, false);
    });
}

} // namespace Housekeeping
