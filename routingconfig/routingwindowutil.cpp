#include "routingconfig/routingwindowutil.h"

#include "foundation/database.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTreeWidget>

namespace RoutingWindowUtil {

void FillList(QTreeWidget* list, const QString& sql)
{
    list->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(sql, rs, err)) {
        Module_Common::RecordsetToListView(list, &rs, true, false);
        rs.Close();
    }
}

void FillCombo(QComboBox* cbo, const QString& sql)
{
    cbo->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(sql, rs, err)) {
        EditorWidgets::PortToCombo(cbo, rs, 0, true, false);
        rs.Close();
    }
}

void TakeProgramIcon(QWidget* window)
{
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        window->setWindowIcon(QIcon(icon));
}

} // namespace RoutingWindowUtil
