/*
 * Gives the code pickers their common set-up, fill and search check. A list gets its column widths
 * and header sort first and is then filled from a statement. SearchRefused comes before the
 * statement of a search is run: on true it has already told the operator, and the caller has only
 * to stop.
 */
#include "messaging/pickerutil.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/captions.h"
#include "messaging/dmlogstatements.h"

#include <QFileInfo>
#include <QIcon>
#include <QTreeWidget>

namespace PickerUtil {

void SetPickerIcon(QWidget* window)
{
    const QString icon = Module_Main::InProgramFolder(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        window->setWindowIcon(QIcon(icon));
}

void PrepareList(QTreeWidget* list, std::initializer_list<int> twips)
{
    EditorWidgets::SetColumnTwips(list, twips);
    EditorWidgets::AttachHeaderSort(list);
}

void Fill(QTreeWidget* list, const QString& sql)
{
    Module_Common::WindowReads reads(list, Module_Common::ListKeptText());
    reads.Read(sql, Module_Main::CaptionText(1444, QStringLiteral("the codes")), [list, sql](Module_Common::Recordset& rs) {
        Module_Common::RefillListView(list, &rs, sql);
    });
}

QTreeWidgetItem* PickedRow(const QTreeWidget* list)
{
    QTreeWidgetItem* row = list->currentItem();
    // The current row can be one that is not selected, for instance after the selection was
    // cleared, so both are asked.
    return row && row->isSelected() ? row : nullptr;
}

bool SearchRefused(QWidget* window, QTreeWidget* list, const QString& boxName, const QString& text)
{
    const QString refusal = DMLogStatements::Unstorable({{boxName, text}}, Module_Main::CaptionText(1818, QStringLiteral("searched for")));
    if (refusal.isEmpty())
        return false;
    // The old rows go, so they cannot be taken for the result of the refused search; a null list
    // is accepted.
    if (list)
        list->clear();
    Module_Common::ReportError(window, QStringLiteral("Search : "), false,
                               Module_Common::ErrNo::InvalidArgument, refusal);
    Module_Common::ShowErrorBox(refusal, window);
    return true;
}

} // namespace PickerUtil
