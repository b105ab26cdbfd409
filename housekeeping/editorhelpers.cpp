#include "housekeeping/editorhelpers.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/windowreads.h"

#include <QTreeWidget>

namespace Housekeeping {

bool DeleteSelectedRows(QTreeWidget* list, const Module_Common::ShownRow& shown, const QString& deleteHead,
                        const QString& keyColumn, QWidget* window, const QString& label,
                        const std::function<QString(const QString&)>& rowSql, const QString& table,
                        const std::function<QString(const QTreeWidgetItem*)>& what, bool* changed)
{
    QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(list);
    if (rows.isEmpty())
        if (QTreeWidgetItem* row = shown.Reselect(list, 1))
            rows << row;
    if (rows.isEmpty()) {
        Module_Common::ReportNotSaved(window, label, Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        // The list is read again all the same, as a Delete with nothing chosen always was: a list a
        // failed read left behind shows the stored rows after it.
        if (changed)
            *changed = true;
        return false;
    }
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
    return reads.Read(sql, what, [list, sql](Module_Common::Recordset& rs) {
        Module_Common::RefillListView(list, &rs, sql);
    });
}

} // namespace Housekeeping
