#include "joblookup/frmcourtesy.h"

#include "ui_frmcourtesy.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QCloseEvent>


frmCourtesy::frmCourtesy(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmCourtesy>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    JobDetailPanel::Controls c = JobDetailPanelSetup::StandardControls(ui.get());
    c.itemCode = ui->lblItemCode;
    c.history = ui->tvwHistory;
    panel_ = JobDetailPanelSetup::Make(this, JobDetailPanel::Variant::Courtesy, c);
    ui->SSTab1->setCurrentIndex(1);

    // Loading: the call is made now.
    const QDateTime now = Clock::Now();
    ui->DTDate->setDate(now.date());
    ui->DTTime->setTime(now.time());

    connect(ui->cmdSave, &QPushButton::clicked, this, [this] {
        if (SaveJob()) {
            emit listsChanged();
            close();
        }
    });
}

frmCourtesy::~frmCourtesy() = default;

bool frmCourtesy::ShowMessageDetail(const QString& strJobId)
{
    setWindowTitle(LookupWindowUtil::Caption(93, QStringLiteral("Coutesy Call JobID :")) + QStringLiteral(" :: ") +
                   strJobId);
    jobId_ = strJobId;
    show();
    LookupWindowUtil::RetryWhileBusy(
        this, [this] { return RefreshJobDetail() != JobDetailPanel::Result::Busy; }, BusyRetries, BusyRetryMs);
    return true;
}

JobDetailPanel::Result frmCourtesy::RefreshJobDetail()
{
    sending_ = true;
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(LookupWindowUtil::LinkOr(link_), jobId_);
    sending_ = false;
    return r;
}

bool frmCourtesy::RefreshtvwHistory()
{
    sending_ = true;
    const bool r = panel_->RefreshtvwHistory(LookupWindowUtil::LinkOr(link_), jobId_);
    sending_ = false;
    return r;
}

CourtesySnapshot frmCourtesy::Snapshot() const
{
    CourtesySnapshot s;
    s.dtDate = ui->DTDate->date();
    s.dtTime = ui->DTTime->time();
    s.txtAgent = ui->txtAgent->text();
    s.guestFeedback = ui->optGuestFeedback_0->isChecked()   ? 0
                      : ui->optGuestFeedback_1->isChecked() ? 1
                      : ui->optGuestFeedback_2->isChecked() ? 2
                                                            : 3;
    s.txtComment = ui->txtComment->toPlainText();
    s.lblItemCode = ui->lblItemCode->text();
    return s;
}

bool frmCourtesy::Refuse(const QString& text)
{
    return LookupWindowUtil::RefuseSave(this, text);
}

int frmCourtesy::CallCount(qint32 jobNo) const
{
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(QStringLiteral("select count(*) from tbCourtesy where JobID = ") +
                                   Module_Common::SqlNumber(jobNo),
                               rs, err))
        return -1;
    return rs.Text(0).toInt();
}

// The call is recorded already: only the job's mark and the announcement remain.
bool frmCourtesy::MarkOnly(frmSocket* link, const CourtesySnapshot& s, qint32 jobNo)
{
    if (!link->SendQueryWithoutRSCmd(QStringLiteral("Save Courtesy") + QStringLiteral("Send Courtesy"),
                                     JobStatements::BuildCourtesyUpdate(jobNo, Globals::Workstation.SQLServer)))
        return false;
    link->SendCmd(JobStatements::BuildNewJobNotice(
        link->StationId(), Globals::User.UserID, QStringLiteral("Notification for New Job :: ") + QString::number(jobNo),
        link->getNextCntr(), jobNo, QStringLiteral("0"), QString(), QString(), s.lblItemCode, true));
    return true;
}

bool frmCourtesy::SaveJob()
{
    if (sending_)
        return false;
    const std::optional<qint32> target =
        LookupWindowUtil::SaveTarget(this, jobId_, panel_->Loaded(), QStringLiteral("the call was not saved."),
                                     QStringLiteral("the call was not saved."));
    if (!target)
        return false;
    const qint32 jobNo = *target;
    const CourtesySnapshot snapshot = Snapshot();
    if (const QString refusal = JobStatements::UnsendableText(snapshot); !refusal.isEmpty())
        return Refuse(refusal);
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    if (!link)
        return Refuse(frmSocket::UnreachableText(QStringLiteral("the call was not saved")));

    sending_ = true;
    ui->cmdSave->setEnabled(false);
    bool done = false;
    if (callRecorded_) {
        done = MarkOnly(link, snapshot, jobNo);
    } else {
        const int before = CallCount(jobNo);
        done = link->SendSaveCourtesyCmd(snapshot, jobNo);
        if (!done && before >= 0 && CallCount(jobNo) > before) {
            // The call is in; the job's mark is not. Keep the call as it was recorded.
            callRecorded_ = true;
            for (QWidget* w : std::initializer_list<QWidget*>{ui->DTDate, ui->DTTime, ui->txtAgent, ui->Frame2})
                w->setEnabled(false);
        }
    }
    ui->cmdSave->setEnabled(true);
    sending_ = false;
    if (!done) {
        QString text = LookupWindowUtil::FailureText(link, QStringLiteral("the courtesy call was not saved"),
                                                     QStringLiteral("Fail To Save Courtesy Job"));
        if (callRecorded_)
            text += QStringLiteral("\nThe call itself is recorded; Save again to mark the job.");
        Module_Common::ShowErrorBox(text, this);
        return false;
    }
    callRecorded_ = false;
    return true;
}

void frmCourtesy::closeEvent(QCloseEvent* event)
{
    if (sending_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
