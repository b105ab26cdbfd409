#include "joblookup/frmassignjob.h"

#include "ui_frmassignjob.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"
#include "joblookup/combotypeahead.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QCloseEvent>
#include <QSignalBlocker>


frmAssignJob::frmAssignJob(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAssignJob>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    JobDetailPanel::Controls c = JobDetailPanelSetup::StandardControls(ui.get());
    c.itemCode = ui->lblItemCode;
    c.jobIdLabel = ui->lblJobID;
    panel_ = JobDetailPanelSetup::Make(this, JobDetailPanel::Variant::Assign, c);

    connect(ui->cboIndv, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            remembered_ = index;
    });
    auto* typeAhead = new ComboTypeAhead(ui->cboIndv);
    typeAhead->onEnter = [this] {
        if (remembered_ < ui->cboIndv->count()) {
            ui->cboIndv->setCurrentIndex(remembered_);
            ui->cboIndv->setEditText(ui->cboIndv->itemText(remembered_));
        }
        return false;
    };
    connect(ui->cmdUpdate, &QPushButton::clicked, this, [this] {
        if (SaveJob()) {
            emit listsChanged();
            close();
        }
    });
}

frmAssignJob::~frmAssignJob() = default;

void frmAssignJob::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    const QSignalBlocker block(ui->cboIndv);
    ui->cboIndv->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by "
                                             "sPagingName"),
                              rs, err)) {
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboIndv->addItem(rs.Text(2) + QStringLiteral(" || ") + rs.Text(1) + QStringLiteral(";") + rs.Text(0));
    }
    ui->cboIndv->setCurrentIndex(-1);
    ui->cboIndv->setEditText(QString());
}

bool frmAssignJob::ShowMessageDetail(const QString& strJobId)
{
    Load();
    setWindowTitle(LookupWindowUtil::Caption(93, QStringLiteral("Coutesy Call JobID :")) + QStringLiteral(" :: ") +
                   strJobId);
    jobId_ = strJobId;
    show();
    LookupWindowUtil::RetryWhileBusy(
        this, [this] { return RefreshJobDetail() != JobDetailPanel::Result::Busy; }, BusyRetries, BusyRetryMs);
    return true;
}

JobDetailPanel::Result frmAssignJob::RefreshJobDetail()
{
    sending_ = true;
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(LookupWindowUtil::LinkOr(link_), jobId_);
    sending_ = false;
    return r;
}

AssignJobSnapshot frmAssignJob::Snapshot() const
{
    AssignJobSnapshot s;
    s.cboIndv = ui->cboIndv->currentText();
    s.runnerChosen = ui->optType_0->isChecked();
    s.txtAssign = ui->txtAssign->text();
    s.lblAssignTo = ui->lblAssignTo->text();
    s.lblItemCode = ui->lblItemCode->text();
    return s;
}

bool frmAssignJob::Refuse(const QString& text)
{
    return LookupWindowUtil::RefuseSave(this, text);
}

bool frmAssignJob::SaveJob()
{
    if (sending_)
        return false;
    const std::optional<qint32> target =
        LookupWindowUtil::SaveTarget(this, jobId_, panel_->Loaded(), QStringLiteral("nothing was re-assigned."),
                                     QStringLiteral("it was not re-assigned."));
    if (!target)
        return false;
    const qint32 jobNo = *target;
    const AssignJobSnapshot snapshot = Snapshot();
    if (const QString refusal = JobStatements::UnsendableText(snapshot); !refusal.isEmpty())
        return Refuse(refusal);
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    if (!link)
        return Refuse(frmSocket::UnreachableText(QStringLiteral("the job was not re-assigned")));
    // The minutes since the job was added (the command does not use them).
    bool ok = false;
    const QDateTime added = Module_Common::ParseDate(panel_->AddedDateText(), &ok);
    const qint32 minutes = ok ? qint32(added.secsTo(Clock::Now()) / 60) : 0;

    sending_ = true;
    ui->cmdUpdate->setEnabled(false);
    const bool done = link->SendAssignJobCmd(snapshot, jobNo, minutes);
    ui->cmdUpdate->setEnabled(true);
    sending_ = false;
    if (!done) {
        Module_Common::ShowErrorBox(
            LookupWindowUtil::FailureText(link, QStringLiteral("the job was not re-assigned"),
                                          QStringLiteral("Fail To assign this Job.")),
            this);
        return false;
    }
    return true;
}

void frmAssignJob::closeEvent(QCloseEvent* event)
{
    if (sending_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
