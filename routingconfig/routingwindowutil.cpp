#include "routingconfig/routingwindowutil.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTreeWidget>

namespace RoutingWindowUtil {

namespace {

// The rows of a read for a list or a box of the window; null when it failed, told over the window.
Module_Common::Recordset* RowsOrTold(Module_Common::ReadResult& read, QWidget* box, const QString& what,
                                     const QString& kept)
{
    Module_Common::Recordset* rs = read.Rows();
    if (!rs)
        read.Tell(box, what, kept);
    return rs;
}

QString EntriesKept() { return Module_Main::CaptionText(1326, QStringLiteral("The box offers its entries as last read.")); }

} // namespace

bool FillList(QTreeWidget* list, const QString& sql, const QString& what)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = RowsOrTold(
        read, list, what, Module_Main::CaptionText(1325, QStringLiteral("The list shows its rows as last read.")));
    if (!rs)
        return false;
    list->clear();
    if (rs->IsOpen())
        Module_Common::RecordsetToListView(list, rs, true, false);
    rs->Close();
    return true;
}

bool FillCombo(QComboBox* cbo, const QString& sql, const QString& what) { return FillCombos({cbo}, sql, what); }

bool FillCombos(const QList<QComboBox*>& combos, const QString& sql, const QString& what)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = RowsOrTold(read, combos.value(0), what, EntriesKept());
    if (!rs)
        return false;
    for (QComboBox* cbo : combos)
        EditorWidgets::PortToCombo(cbo, *rs, 0, true, false);
    rs->Close();
    return true;
}

bool ReadTexts(QWidget* window, const QString& sql, int field, const QString& what, QStringList& texts,
               const QString& kept)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = RowsOrTold(read, window, what, kept.isEmpty() ? EntriesKept() : kept);
    if (!rs)
        return false;
    texts.clear();
    for (; !rs->IsEOF(); rs->MoveNext())
        texts << rs->Text(field).trimmed();
    return true;
}

void TakeProgramIcon(QWidget* window)
{
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        window->setWindowIcon(QIcon(icon));
}

} // namespace RoutingWindowUtil
