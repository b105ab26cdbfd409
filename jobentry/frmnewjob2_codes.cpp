// frmNewJob2: the job list with its search, the code box, the choice of a job with its
// level-0 runner, the runner box's Enter (which adds the item) and the department filter.
#include "jobentry/frmnewjob2.h"

#include "ui_frmnewjob2.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/newjobrules.h"

#include <QSignalBlocker>

namespace R = NewJobRules;
using JobEntry::PaintEntryField;
using JobEntry::RunnerRuleVariant;

void frmNewJob2::Find()
{
    panel_->Read(R::JobListSql(ui->txtSearch->text(), Globals::Workstation.SQLServer), Module_Main::CaptionText(1734, QStringLiteral("the job list")),
                 [this](Module_Common::Recordset& rs) {
                     Module_Common::RefillListView(ui->lstJob, &rs);
                 });
}

void frmNewJob2::ChooseFromList()
{
    QTreeWidgetItem* row = ui->lstJob->currentItem();
    if (!row || !row->isSelected()) {
        Module_Common::ReportError(nullptr, QStringLiteral("frmNewJob2 lstJob : "), false, 91,
                                   QStringLiteral("No row selected"));
        return;
    }
    const JobChoice shown = CurrentChoice();
    Choice().code = row->text(4);
    Choice().description = row->text(3);
    Choice().room = ui->txtRoomNo->text().trimmed();
    // The job code's path of the guest room's property, the floor's path of the common area's;
    // a box on "*" (or empty) means every property, so no site limits the path.
    const QString guestSite = panel_->GuestProperty();
    const QString areaSite = panel_->AreaProperty();
    RunnerRuleVariant variant = RunnerRuleVariant::NewJob2ListRoad(guestSite, areaSite);
    if (R::IsAllProperties(guestSite))
        variant.codePathSite.reset();
    if (R::IsAllProperties(areaSite))
        variant.floorSite.reset();
    const JobEntry::RunnerRuleResult result = RunRunnerRule(variant, shown);
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck)
        return;
    FinishChoice();
}

void frmNewJob2::ChooseFromCodeBox()
{
    if (!TakeCodeBoxChoice())
        return;
    JobEntry::RunnerRule::Run(*this, RunnerRuleVariant::NewJob2CodeEnter());
    FinishChoice();
}

void frmNewJob2::RunnerEnter()
{
    // The runner the box shows now; a box that shows none (emptied, or refilled without a
    // choice) adds nothing: the operator is told to choose one.
    const int index = ListTypeAhead::ShownEntry(ui->cboIndv);
    if (index < 0) {
        Module_Common::ReportError(this, QStringLiteral("cboIndv_KeyDown  : "), false, 381,
                                   QStringLiteral("No runner chosen: the item was not added"));
        Module_Common::ShowErrorBox(R::NoRunnerChosenText(false), this);
        return;
    }
    const QString runner = ui->cboIndv->itemText(index).trimmed();
    items_.Add(Choice().code, Choice().description, ui->txtOthers->toPlainText(),
               ui->txtQuantity->text(), runner);

    // Ready for the next item.
    ui->txtOthers->clear();
    ui->txtQuantity->setText(QStringLiteral("1"));
    for (QWidget* box : std::initializer_list<QWidget*>{ui->txtQuantity, ui->txtOthers, ui->cboIndv})
        PaintEntryField(box, false);
    ui->txtSearch->clear();
    ui->txtSearch->setFocus();
    ui->lblItemSelected->clear();
    ui->txtItemSelected->clear();
    {
        const QSignalBlocker b(ui->cboIndv);
        ui->cboIndv->setCurrentIndex(-1);
        ui->cboIndv->setEditText(QString());
    }
}

void frmNewJob2::DepartmentFilter()
{
    if (bFormLoading)
        return;
    panel_->FilterByDepartment(bGuestRoomMode);
}
