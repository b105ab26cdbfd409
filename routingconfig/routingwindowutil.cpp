/*
 * Fills lists, combo boxes and string lists from SQL reads for the editors' windows, sets their
 * icon, and stops a save when JobStatements objects to a box's text. The reads go through
 * RowsOrTold, which reports a failure over the window. The fill helpers then return false before
 * touching what they were to fill, so false means the earlier contents stand and the user has been
 * told.
 */
#include "routingconfig/routingwindowutil.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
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
    Module_Common::RefillListView(list, rs, sql);
    rs->Close();
    return true;
}

bool FillCombo(QComboBox* cbo, const QString& sql, const QString& what) { return FillCombos({cbo}, sql, what); }

// One read serves all the combos, so they offer the same rows and a failure is told once instead
// of once per box.
bool FillCombos(const QList<QComboBox*>& combos, const QString& sql, const QString& what)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    // value(0) gives null for an empty list, where at(0) would assert.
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
    // Cleared only after the read has succeeded. A read without rows therefore leaves the list
    // empty and still returns true.
    texts.clear();
    for (; !rs->IsEOF(); rs->MoveNext())
        texts << rs->Text(field).trimmed();
    return true;
}

void TakeProgramIcon(QWidget* window)
{
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    // Without the file the window keeps the icon it has.
    if (QFileInfo::exists(icon))
        window->setWindowIcon(QIcon(icon));
}

// True means the user was told and the caller must stop. The message says that nothing was saved,
// so call this before the first write.
bool UncarriedRefused(QWidget* window, const QList<StoredBox>& boxes, JobStatements::StoredText kind,
                      const QString& consequence)
{
    QList<MsgFrame::NamedText> texts;
    for (const StoredBox& b : boxes) {
        // A box that is neither a line edit nor a combo counts as empty text.
        const auto* line = qobject_cast<const QLineEdit*>(b.box);
        const auto* combo = qobject_cast<const QComboBox*>(b.box);
        const QString text = line ? line->text() : combo ? combo->currentText() : QString();
        // The message names the box by its label without the shortcut mark: "&Code" becomes
        // "Code". One entry is added per box, in the order of `boxes`, so that `field` can index
        // both lists.
        texts.append({QString(b.label->text()).remove(QLatin1Char('&')).trimmed(), text.trimmed()});
    }
    int field = -1;
    const QString told = JobStatements::UncarriedStoredText(texts, kind, &field);
    if (told.isEmpty())
        return false;
    Module_Common::ShowErrorBox(told + QLatin1Char(' ') + consequence + QLatin1Char(' ') +
                                    Module_Main::CaptionText(2936, QStringLiteral("Nothing was saved: remove it and "
                                                                                  "save again.")),
                                window);
    // Comes after the message, so the cursor is left in the box to correct.
    boxes.at(field).box->setFocus();
    return true;
}

} // namespace RoutingWindowUtil
