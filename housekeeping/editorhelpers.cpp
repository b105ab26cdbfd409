#include "housekeeping/editorhelpers.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/notsaved.h"

#include <QTreeWidget>

namespace Housekeeping {

bool DeleteSelectedRows(QTreeWidget* list, const QString& deleteHead, const QString& keyColumn,
                        QWidget* window, const QString& label)
{
    QStringList keys;
    for (const QTreeWidgetItem* item : EditorWidgets::SelectedInListOrder(list))
        keys << item->text(1);
    // However many statements the keys take, the delete is one change: all rows or none.
    QString err;
    if (!Module_Common::ExecTransaction(Module_Common::BatchedDeleteStatements(deleteHead, keyColumn, keys, 11), err)) {
        Module_Common::ReportNotSaved(window, label, err);
        return false;
    }
    return true;
}

bool LoadList(QTreeWidget* list, const QString& sql)
{
    list->clear();
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(sql, rs, err))
        return false;
    const bool ok = Module_Common::RecordsetToListView(list, &rs, true, false);
    rs.Close();
    return ok;
}

} // namespace Housekeeping
