// frmNewJob: the job-code tabs, the code box's type-ahead, the choice of a code with its
// level-0 runner, column sorting, and the keys of the entry road.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/newjobrules.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace R = NewJobRules;
using JobEntry::RunnerRuleVariant;

using JobEntry::IsEnterKey;
using JobEntry::TypedChar;

// ---- tabs ---------------------------------------------------------------------------------

void frmNewJob::FillTabList(int index)
{
    QTreeWidget* list = TabList(index);
    if (!list)
        return;
    panel_->Read(R::JobCodesOfTypeSql(index + 1), Module_Main::CaptionText(1735, QStringLiteral("the job codes of the tab")),
                 [list](Module_Common::Recordset& rs) {
                     Module_Common::RefillListView(list, &rs);
                 });
}

void frmNewJob::ReloadRunnersOfDirectory()
{
    const JobEntry::ShownRunner shown = JobEntry::RunnerShown(ui->cboIndv);
    const QSignalBlocker b(ui->cboIndv);
    panel_->Read(R::RunnersOfPropertySql(QString()), Module_Main::CaptionText(1726, QStringLiteral("the runner list")),
                 [this](Module_Common::Recordset& rs) {
                     ui->cboIndv->clear();
                     for (; !rs.IsEOF(); rs.MoveNext())
                         ui->cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
                 });
    // The runner proposed or picked stays chosen; a text typed stays as typed.
    JobEntry::ShowRunnerAgain(ui->cboIndv, shown);
}

void frmNewJob::TabClicked(int index)
{
    FillTabList(index);
    ReloadRunnersOfDirectory();
}

// ---- choosing a code ----------------------------------------------------------------------

void frmNewJob::RunChoice(const RunnerRuleVariant& variant, const JobChoice& shown)
{
    const JobEntry::RunnerRuleResult result = RunRunnerRule(variant, shown);
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck || result.stage == JobEntry::RunnerStage::Failed)
        return;
    FinishChoice();
}

void frmNewJob::ChooseFromList(int listNumber)
{
    QTreeWidget* list = TabList(listNumber - 1);
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row || !row->isSelected()) {
        Module_Common::ReportError(nullptr, QStringLiteral("frmNewJob Listview%1 : ").arg(listNumber), false, 91,
                                   QStringLiteral("No row selected"));
        return;
    }
    const JobChoice shown = CurrentChoice();
    Choice().code = row->text(1);
    Choice().lookupCode = row->text(1);
    Choice().description = row->text(3);
    Choice().room = ui->txtRoomNo->text().trimmed();
    RunChoice(RunnerRuleVariant::NewJobListRoad(), shown);
}

void frmNewJob::ChooseFromCodeBox()
{
    const JobChoice shown = CurrentChoice();
    if (TakeCodeBoxChoice())
        RunChoice(RunnerRuleVariant::NewJobCodeRoad(), shown);
}

// ---- keys ---------------------------------------------------------------------------------

bool frmNewJob::eventFilter(QObject* watched, QEvent* event)
{
    // The code and runner boxes, the quantity and the other details, and every event but a
    // key press.
    if (const std::optional<bool> handled = EntryRoadEvent(watched, event))
        return *handled;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = IsEnterKey(key);

    if (watched == ui->txtRoomNo) {
        if (enter)
            RoomEnter();
        return false;
    }
    // Enter on a job code of a tab's list chooses it, as a double-click does (the row the
    // keyboard stands on, also before an arrow key has selected it).
    for (int i = 0; i < R::TabCount; ++i) {
        if (watched == TabList(i)) {
            if (!enter)
                return false;
            JobEntry::SelectCurrentRow(TabList(i));
            ChooseFromList(i + 1);
            return true;
        }
    }
    if (watched == ui->txtAssign || watched == ui->txtTBA) {
        if (!enter && TypedChar(key).isNull())
            return false;
        if (watched == ui->txtAssign)
            FreeTextKey(enter);
        else
            TbaKey(enter);
        return enter;
    }
    if (watched == ui->txtRequest) {
        if (!enter && TypedChar(key).isNull())
            return false;
        panel_->RequesterKey(enter);
        return enter;
    }
    return QMainWindow::eventFilter(watched, event);
}
