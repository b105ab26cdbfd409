// frmNewJob: the job items, the quantity and other details, the assignee (runner, free text,
// TBA), the department filter of the runner list, and what the job save reads and writes.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QSignalBlocker>

namespace R = NewJobRules;

namespace {

constexpr int UnconfirmedRole = Qt::UserRole + 10;

} // namespace

void frmNewJob::Paint(QWidget* box, bool green)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, green ? QColor(0, 255, 0) : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

void frmNewJob::AddItem(const QString& code, const QString& assignee)
{
    const QString others = ui->txtOthers->toPlainText();
    auto* row = new QTreeWidgetItem(ui->lstJobItems);
    row->setText(0, QStringLiteral(" "));
    row->setText(1, code);
    row->setText(2, R::ItemDescription(Globals::Session.JobChoiceDesc, others));
    row->setText(3, ui->txtQuantity->text());
    row->setText(4, assignee);
    row->setText(5, others.trimmed());
}

void frmNewJob::CloseItem()
{
    ui->txtOthers->clear();
    ui->txtQuantity->setText(QStringLiteral("1"));
    for (QWidget* box : std::initializer_list<QWidget*>{ui->txtQuantity, ui->txtOthers, ui->cboIndv, ui->txtAssign, ui->txtTBA})
        Paint(box, false);
    ui->lblItemSelected->clear();
    ui->txtItemSelected->clear();
    ui->cboCode->setFocus();
}

void frmNewJob::RunnerEnter()
{
    if (runnerIndex_ < 0 || runnerIndex_ >= ui->cboIndv->count()) {
        Module_Common::ReportError(this, QStringLiteral("cboIndv_KeyDown  : "), false, 381,
                                   QStringLiteral("Invalid property array index"));
        return;
    }
    ui->cboIndv->setCurrentIndex(runnerIndex_);
    AddItem(Globals::Session.JobChoiceCode, ui->cboIndv->currentText().trimmed());
    CloseItem();
}

void frmNewJob::SetKind(int kind)
{
    QRadioButton* options[] = {ui->optType_0, ui->optType_1, ui->optType_2};
    QWidget* boxes[] = {ui->cboIndv, ui->txtAssign, ui->txtTBA};
    options[kind]->setChecked(true);
    for (int k = 0; k < 3; ++k)
        Paint(boxes[k], k == kind);
}

void frmNewJob::FreeTextKey(bool enter)
{
    SetKind(int(R::KindForKey(false, ui->txtAssign->text())));
    if (!enter)
        return;
    AddItem(Globals::Session.JobChoiceLookupCode, ui->txtAssign->text().trimmed());
    CloseItem();
}

void frmNewJob::TbaKey(bool enter)
{
    SetKind(int(R::KindForKey(true, ui->txtTBA->text())));
    if (!enter)
        return;
    AddItem(Globals::Session.JobChoiceLookupCode, QStringLiteral("TBA"));
    CloseItem();
    SetKind(int(R::AssigneeKind::Runner));
}

void frmNewJob::QuantityChanged(const QString& text)
{
    // The box holds a whole number of at most two digits; anything else is taken back.
    if (R::IsQuantityBoxText(text))
        lastQuantity_ = text;
    else
        ui->txtQuantity->setText(lastQuantity_);
}

void frmNewJob::DeleteItem()
{
    for (int i = 0; i < ui->lstJobItems->topLevelItemCount(); ++i) {
        if (ui->lstJobItems->topLevelItem(i)->isSelected()) {
            delete ui->lstJobItems->takeTopLevelItem(i);
            return;
        }
    }
}

void frmNewJob::DepartmentFilter()
{
    if (bFormLoading)
        return;
    const QString department = ui->cboFilterDept->currentText().trimmed();
    const QString property = ui->optLocation_0->isChecked() ? R::PropertyOfEntry(ui->cboProperty->currentText())
                                                            : AreaProperty();
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(R::RunnersOfDepartmentSql(property, department), rs, err))
        return;
    const QSignalBlocker b(ui->cboIndv);
    ui->cboIndv->clear();
    for (; !rs.IsEOF(); rs.MoveNext())
        ui->cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
    ui->cboIndv->setCurrentIndex(-1);
}

// ---- the job save's view of the window ----------------------------------------------------

JobEntrySnapshot frmNewJob::Snapshot() const
{
    JobEntrySnapshot s;
    s.windowName = QStringLiteral("frmNewJob");
    for (int i = 0; i < ui->lstJobItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui->lstJobItems->topLevelItem(i);
        JobItemEntry item;
        item.code = row->text(1);
        item.description = row->text(2);
        item.qty = row->text(3);
        item.assignee = row->text(4);
        item.others = row->text(5);
        item.unconfirmedJobNo = row->data(0, UnconfirmedRole).toInt();
        s.items << item;
    }
    s.guestRoom = ui->optLocation_0->isChecked();
    // TBA: the TBA kind is selected, or every item is for TBA (adding a TBA item hands the
    // kind back to the runner list, which must not turn a TBA-only job into an assigned one).
    bool allTba = !s.items.isEmpty();
    for (const JobItemEntry& item : std::as_const(s.items))
        allTba = allTba && item.assignee == QLatin1String("TBA");
    s.tbaSelected = ui->optType_2->isChecked() || allTba;
    s.txtRoomNo = ui->txtRoomNo->text();
    s.txtExtNo = ui->txtExtNo->text();
    s.txtCustID = ui->txtCustID->text();
    s.txtCustName = ui->txtCustName->text();
    s.txtOthers = ui->txtOthers->toPlainText();
    s.txtRequest = ui->txtRequest->text();
    s.cboRequest = ui->cboRequest->currentText();
    s.cboChooseProperty = ui->cboChooseProperty->currentText();
    s.scheduleMode = scheduleMode_;
    s.dtPicker1 = ui->DTPicker1->date();
    s.dtPicker2 = ui->DTPicker2->time();
    return s;
}

void frmNewJob::ItemsSaved(const QList<int>& indices)
{
    QList<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int i : sorted)
        if (i >= 0 && i < ui->lstJobItems->topLevelItemCount())
            delete ui->lstJobItems->takeTopLevelItem(i);
}

void frmNewJob::ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos)
{
    for (int k = 0; k < indices.size() && k < jobNos.size(); ++k)
        if (QTreeWidgetItem* row = ui->lstJobItems->topLevelItem(indices.at(k)))
            row->setData(0, UnconfirmedRole, jobNos.at(k));
}

void frmNewJob::Tell(const QString& text) { Module_Common::ShowErrorBox(text); }
