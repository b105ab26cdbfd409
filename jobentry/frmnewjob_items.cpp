// frmNewJob: the job items, the quantity and other details, the assignee (runner, free text,
// TBA), the department filter of the runner list, and what the job save reads and writes.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QSignalBlocker>

namespace R = NewJobRules;

using JobEntry::PaintEntryField;

void frmNewJob::AddItem(const QString& code, const QString& assignee)
{
    items_.Add(code, Choice().description, ui->txtOthers->toPlainText(), ui->txtQuantity->text(), assignee);
}

void frmNewJob::CloseItem()
{
    ui->txtOthers->clear();
    ui->txtQuantity->setText(QStringLiteral("1"));
    for (QWidget* box : std::initializer_list<QWidget*>{ui->txtQuantity, ui->txtOthers, ui->cboIndv, ui->txtAssign, ui->txtTBA})
        PaintEntryField(box, false);
    ui->lblItemSelected->clear();
    ui->txtItemSelected->clear();
    ui->cboCode->setFocus();
}

void frmNewJob::RunnerEnter()
{
    // The runner the box shows now; a box that shows none (emptied) adds nothing.
    const int index = ListTypeAhead::ShownEntry(ui->cboIndv);
    if (index < 0) {
        Module_Common::ReportError(this, QStringLiteral("cboIndv_KeyDown  : "), false, 381,
                                   QStringLiteral("No runner chosen: the item was not added"));
        Module_Common::ShowErrorBox(R::NoRunnerChosenText(true), this);
        return;
    }
    ui->cboIndv->setCurrentIndex(index);
    AddItem(Choice().code, ui->cboIndv->itemText(index).trimmed());
    CloseItem();
}

void frmNewJob::SetKind(int kind)
{
    QRadioButton* options[] = {ui->optType_0, ui->optType_1, ui->optType_2};
    QWidget* boxes[] = {ui->cboIndv, ui->txtAssign, ui->txtTBA};
    options[kind]->setChecked(true);
    for (int k = 0; k < 3; ++k)
        PaintEntryField(boxes[k], k == kind);
}

void frmNewJob::FreeTextKey(bool enter)
{
    SetKind(int(R::KindForKey(false, ui->txtAssign->text())));
    if (!enter)
        return;
    AddItem(Choice().lookupCode, ui->txtAssign->text().trimmed());
    CloseItem();
}

void frmNewJob::TbaKey(bool enter)
{
    SetKind(int(R::KindForKey(true, ui->txtTBA->text())));
    if (!enter)
        return;
    AddItem(Choice().lookupCode, QStringLiteral("TBA"));
    CloseItem();
    SetKind(int(R::AssigneeKind::Runner));
}

void frmNewJob::DepartmentFilter()
{
    if (bFormLoading)
        return;
    panel_->FilterByDepartment(ui->optLocation_0->isChecked());
}

// ---- the job save's view of the window ----------------------------------------------------

void frmNewJob::FillSnapshot(JobEntrySnapshot& s) const
{
    s.windowName = QStringLiteral("frmNewJob");
    // TBA: the TBA kind is selected, or every item is for TBA (adding a TBA item hands the
    // kind back to the runner list, which must not turn a TBA-only job into an assigned one).
    bool allTba = !s.items.isEmpty();
    for (const JobItemEntry& item : std::as_const(s.items))
        allTba = allTba && item.assignee == QLatin1String("TBA");
    s.tbaSelected = ui->optType_2->isChecked() || allTba;
}

QWidget* frmNewJob::PutBackAssignee(const QString& assignee)
{
    // A runner entry joins name, calling number and pager with "||"; "TBA" is the TBA box's.
    if (assignee == QLatin1String("TBA")) {
        SetKind(int(R::AssigneeKind::TBA));
        return ui->txtTBA;
    }
    if (assignee.contains(QStringLiteral("||"))) {
        SelectOrAddRunner(assignee);
        SetKind(int(R::AssigneeKind::Runner));
        return ui->cboIndv;
    }
    ui->txtAssign->setText(assignee);
    SetKind(int(R::AssigneeKind::FreeText));
    return ui->txtAssign;
}
