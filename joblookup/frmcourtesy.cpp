#include "joblookup/frmcourtesy.h"

#include "ui_frmcourtesy.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/unsentwork.h"
#include "joblookup/jobchangecheck.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QCloseEvent>


frmCourtesy::frmCourtesy(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmCourtesy>())
{
    ui->setupUi(this);
    // A call typed and not saved is not closed away without a question.
    UnsentWork::Watch(this, [this] {
        return !sending_ &&
               !(ui->txtAgent->text().trimmed().isEmpty() && ui->txtComment->toPlainText().trimmed().isEmpty());
    });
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

    // Alt+S saves from any box of the window.
    LookupWindowUtil::KeyOnButton(ui->cmdSave, u'S');
    shownJob_ = std::make_unique<LookupWindowUtil::ShownJob>(
        this, [this] { return ui->cmdSave->text(); }, [this] { return jobId_; });
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmCourtesy::Command);
    LookupWindowUtil::ApplyJobDetailCaptions(this);
    Module_Main::ApplyNamedCaptions(this, {{"lblCallDate", -1, 962},
                                           {"lblCallTime", -1, 963},
                                           {"lblAgent", -1, 964},
                                           {"lblComment", -1, 965},
                                           {"optGuestFeedback_0", -1, 966},
                                           {"optGuestFeedback_1", -1, 967},
                                           {"optGuestFeedback_2", -1, 968},
                                           {"optGuestFeedback_3", -1, 969},
                                           {"cmdSave", -1, 57},
                                           {"Frame3", -1, 970},
                                           {"Frame2", -1, 971},
                                           {"SSTab1", 0, 85},
                                           {"SSTab1", 1, 972},
                                           {"Frame1", -1, 974}});
}

frmCourtesy::~frmCourtesy() = default;

bool frmCourtesy::ShowMessageDetail(const QString& strJobId)
{
    setWindowTitle(LookupWindowUtil::Caption(93, QStringLiteral("Coutesy Call JobID :")) + QStringLiteral(" :: ") +
                   strJobId);
    jobId_ = strJobId;
    show();
    // "Call Made By" has the keyboard: the operator types who made the call at once.
    ui->txtAgent->setFocus(Qt::OtherFocusReason);
    // The job as the window opens on it, read without holding the window; one that cannot be read
    // then is not shown as it is, and the window says so.
    const QString caption = ui->cmdSave->text();
    LookupWindowUtil::ReadJobAtOpen(this, jobId_, &opening_, &seen_, [this, caption](bool reading) {
        ui->cmdSave->setText(reading ? Module_Main::WithAccessKey(JobChangeCheck::ReadingText(), u'S') : caption);
        if (!reading)
            shownJob_->Changed(); // the job as read is what the window acts on now
    }, [this](const JobChangeCheck::LatestActs&) {
        // A job not among the jobs (a scheduled one not raised yet) has nothing to settle: the
        // window says what it is and offers nothing to send.
        const QString none = Module_Common::IsNumeric(jobId_)
                                 ? JobChangeCheck::NothingToSettleText(Module_Common::ToLong(jobId_), seen_)
                                 : QString();
        if (!none.isEmpty()) {
            ui->cmdSave->setEnabled(false);
            Module_Common::ShowInfoBox(none, this);
        }
        ReadsOver();
    });
    LookupWindowUtil::RetryWhileBusy(
        this,
        [this] {
            // The details come from the call-center server without holding the other windows: the
            // window's own commands meanwhile are refused as given before it showed the job.
            const Module_Common::HeldInput held(this);
            if (RefreshJobDetail() == JobDetailPanel::Result::Busy)
                return false;
            // The details are on view: a command given while they were read was given before.
            shownJob_->Changed();
            ReadsOver();
            return true;
        },
        BusyRetries, BusyRetryMs);
    return true;
}

void frmCourtesy::ReadsOver()
{
    if (!opening_ && !loading_ && !reading_ && !sending_)
        shownJob_->Over();
}

void frmCourtesy::Command()
{
    // The command acts on the job as the window shows it when it is given: one given while the
    // job or its details are read (at open, or by a command under way), or before a box said what
    // the last command came to, is not done, and the person is told to give it again.
    shownJob_->Command(
        sending_ || loading_ || reading_,
        [this] {
            LookupWindowUtil::WaitForReadAtOpen(&opening_, &reading_);
        },
        [this] {
            if (!SaveJob())
                return false;
            emit listsChanged();
            UnsentWork::CloseSent(this);
            return true;
        },
        [this] { ReadsOver(); });
}

JobDetailPanel::Result frmCourtesy::RefreshJobDetail()
{
    loading_ = true;
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(LookupWindowUtil::LinkOr(link_), jobId_);
    loading_ = false;
    return r;
}

bool frmCourtesy::RefreshtvwHistory()
{
    loading_ = true;
    const bool r = panel_->RefreshtvwHistory(LookupWindowUtil::LinkOr(link_), jobId_);
    loading_ = false;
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
    s.seen = JobChangeCheck::Seen(seen_);
    return s;
}

bool frmCourtesy::Refuse(const QString& text)
{
    return LookupWindowUtil::RefuseSave(this, text);
}

int frmCourtesy::CallCount(qint32 jobNo) const
{
    return LookupWindowUtil::CountOf(QStringLiteral("select count(*) from tbCourtesy where JobID = ") +
                                     Module_Common::SqlNumber(jobNo));
}

// The call is recorded already (and the job marked with it): the mark is written once more, as
// the announcement's confirmation that the server is back, and the announcement goes out. The mark
// is guarded as the call's batch was, by the job as that batch left it (marked as called): a job
// another station changed since is not written over (the server keeps nothing of the request), and
// the call being recorded, the announcement goes out all the same.
bool frmCourtesy::MarkOnly(frmSocket* link, const CourtesySnapshot& s, qint32 jobNo)
{
    JobSeen marked = s.seen;
    marked.courtesy = QStringLiteral("1");
    const bool sqlServer = Globals::Workstation.SQLServer;
    if (!link->SendQueryWithoutRSCmd(
            QStringLiteral("Save Courtesy") + QStringLiteral("Send Courtesy"),
            JobStatements::GuardedBatch(jobNo, marked, sqlServer,
                                        JobStatements::BuildCourtesyUpdate(jobNo, sqlServer)),
            JobStatements::GuardPositions(marked)) &&
        !link->ServerRowChanged())
        return false;
    link->SendCmd(JobStatements::BuildNewJobNotice(
        link->StationId(), Globals::User.UserID, QStringLiteral("Notification for New Job :: ") + QString::number(jobNo),
        link->getNextCntr(), jobNo, QStringLiteral("0"), QString(), QString(), s.lblItemCode, true));
    return true;
}

bool frmCourtesy::SaveJob()
{
    if (sending_ || loading_ || reading_)
        return false;
    LookupWindowUtil::WaitForReadAtOpen(&opening_, &reading_);
    if (!ui->cmdSave->isEnabled())
        return false; // the read at open found nothing to settle, and said so
    const std::optional<qint32> target = LookupWindowUtil::SaveTarget(
        this, jobId_, Module_Main::CaptionText(1691, QStringLiteral("the call was not saved.")));
    if (!target)
        return false;
    const qint32 jobNo = *target;
    // While the record of the last call is not known, the same call is sent again.
    const CourtesySnapshot snapshot = pending_ ? *pending_ : Snapshot();
    if (const QString refusal = JobStatements::UnsendableText(snapshot); !refusal.isEmpty()) {
        Refuse(refusal);
        // The keyboard goes to the box refused (the agent's is checked first), to be corrected there.
        (MsgFrame::FirstUnsendable(snapshot.txtAgent).isNull() ? static_cast<QWidget*>(ui->txtComment)
                                                                : ui->txtAgent)
            ->setFocus(Qt::OtherFocusReason);
        return false;
    }
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    if (!link)
        return Refuse(frmSocket::UnreachableText(
            Module_Main::CaptionText(1519, QStringLiteral("the call was not saved"))));
    const QString job = QString::number(jobNo);

    int before = -1;
    if (!callRecorded_ && pending_) {
        const int now = CallCount(jobNo);
        if (now < 0 || pendingBaseline_ < 0)
            return Refuse(Module_Main::CaptionText(1692, QStringLiteral("It cannot be read whether the courtesy call of "
                                                                        "job %1 sent before was recorded, so it was not "
                                                                        "sent again. Try again."))
                              .arg(job));
        if (now > pendingBaseline_) {
            callRecorded_ = true; // the call sent before is in: only the mark remains
            pending_.reset();
        }
        before = pendingBaseline_;
    }

    // Another station may have settled or changed the job since the window opened (once this
    // window's own call is in, only the job's mark remains to be written). A window that could not
    // read the job then reads it now, shows it, and sends nothing this time.
    // The job is read off the GUI thread: a read that waits on another station's lock leaves the
    // window answering, and its command says what it waits for.
    const bool unseen = !seen_.read;
    if (!callRecorded_)
        if (const QString stale = JobChangeCheck::StaleText(jobNo, seen_, ReadWaiting(jobNo));
            !stale.isEmpty()) {
            if (unseen && seen_.read)
                RefreshJobDetail();
            return Refuse(stale);
        }
    // Details that could not be read when the window opened are read now and shown; nothing is
    // sent before the person has seen them.
    if (!callRecorded_ && !panel_->Loaded())
        return Refuse(LookupWindowUtil::DetailsReadAtSendText(jobNo, RefreshJobDetail(), panel_->Message()));

    ui->cmdSave->setEnabled(false);
    // The calls counted before the request goes are still the read at Send: the window is busy
    // (Sending) but awaits no answer yet (AwaitingAnswer) until the request is with the server.
    if (!callRecorded_ && before < 0) {
        reading_ = true;
        before = CallCount(jobNo);
        reading_ = false;
    }
    sending_ = true;
    bool done = false;
    bool lost = false; // the call's record was sent and not answered, and is not found
    if (callRecorded_) {
        done = MarkOnly(link, snapshot, jobNo);
    } else {
        done = link->SendSaveCourtesyCmd(snapshot, jobNo);
        // Only a request left unanswered may have run: an answered refusal kept nothing of the
        // batch, and a call counted then is another station's.
        const bool unanswered = link->Link().LastExchange() == ServerLink::Exchange::NoReply;
        const int after = done || before < 0 || !unanswered ? -1 : CallCount(jobNo);
        if (!done && after > before) {
            // The call is in, and with it the job's mark (one batch): only the announcement is
            // missing. Keep the call as it was recorded.
            callRecorded_ = true;
            pending_.reset();
            LockCall(true);
        } else if (!done && unanswered) {
            lost = true;
            pending_ = snapshot;
            pendingBaseline_ = before;
            LockCall(true);
        } else if (!done) {
            pending_.reset();
            LockCall(false);
        }
    }
    ui->cmdSave->setEnabled(true);
    sending_ = false;
    if (!done) {
        QString text;
        if (callRecorded_) {
            text = LookupWindowUtil::FailureText(
                       link, Module_Main::CaptionText(1541, QStringLiteral("the runners were not told of the call yet")),
                       QStringLiteral("Fail To Save Courtesy Job")) +
                   QLatin1Char('\n') +
                   Module_Main::CaptionText(1542, QStringLiteral("The call itself is recorded and the job marked as "
                                                                 "called; Save again to tell the runners."));
        } else if (lost) {
            text = (before >= 0 ? Module_Main::CaptionText(1538, QStringLiteral("The call-center server did "
                                                                                "not answer, and the courtesy "
                                                                                "call of job %1 is not in the "
                                                                                "database: it was not saved."))
                                : Module_Main::CaptionText(1539, QStringLiteral("The call-center server did "
                                                                                "not answer: it is not known "
                                                                                "whether the courtesy call of "
                                                                                "job %1 was recorded.")))
                       .arg(job) +
                   QLatin1Char(' ') +
                   Module_Main::CaptionText(1540, QStringLiteral("Save again once the connection is back: the call "
                                                                 "is looked for first, so it is never recorded "
                                                                 "twice."));
        } else if (link->ServerRowChanged()) {
            // The server found the job changed by another station since the window opened.
            text = JobChangeCheck::RefusedText(jobNo, seen_);
        } else {
            text = LookupWindowUtil::FailureText(
                link, Module_Main::CaptionText(1524, QStringLiteral("the courtesy call was not saved")),
                QStringLiteral("Fail To Save Courtesy Job"));
        }
        Module_Common::ShowErrorBox(text, this);
        return false;
    }
    callRecorded_ = false;
    pending_.reset();
    return true;
}

JobChangeCheck::State frmCourtesy::ReadWaiting(qint32 jobNo)
{
    return LookupWindowUtil::ReadJobWaiting(ui->cmdSave, &reading_, jobNo);
}

void frmCourtesy::LockCall(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DTDate, ui->DTTime, ui->txtAgent, ui->Frame2})
        w->setEnabled(!locked);
    ui->txtComment->setReadOnly(locked);
}

void frmCourtesy::closeEvent(QCloseEvent* event)
{
    if (sending_ || loading_ || reading_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
