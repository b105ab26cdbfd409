#include "joblookup/frmassignjob.h"
#include "foundation/captions.h"

#include "ui_frmassignjob.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/typeahead.h"
#include "joblookup/jobchangecheck.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QCloseEvent>
#include <QSignalBlocker>

namespace {

// What a re-assignment that did not go through did not do, as its boxes say it.
QString NotReassignedText() { return Module_Main::CaptionText(1520, QStringLiteral("the job was not re-assigned")); }

} // namespace

frmAssignJob::frmAssignJob(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAssignJob>())
{
    ui->setupUi(this);
    // A runner or a note typed and not re-assigned is not closed away without a question.
    UnsentWork::Watch(this, [this] {
        return !sending_ && !(ui->cboIndv->currentText().trimmed().isEmpty() && ui->txtAssign->text().trimmed().isEmpty());
    });
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    JobDetailPanel::Controls c = JobDetailPanelSetup::StandardControls(ui.get());
    c.itemCode = ui->lblItemCode;
    c.jobIdLabel = ui->lblJobID;
    panel_ = JobDetailPanelSetup::Make(this, JobDetailPanel::Variant::Assign, c);

    auto* typeAhead = new ComboTypeAhead(ui->cboIndv);
    ListTypeAhead::FindByEveryPart(ui->cboIndv); // a runner is found by name or by number
    // Enter on an emptied box, or on a text no runner's name or number begins with, chooses nobody
    // (not the directory's first entry, nor the runner shown before): the person is told how to
    // choose one, and the keyboard stays in the box.
    typeAhead->onNobodyChosen = [this](const QString& typed) {
        Module_Common::ShowErrorBox(NobodyChosenText(typed), this);
        ui->cboIndv->setFocus(Qt::OtherFocusReason);
    };
    // Alt+S updates from any box of the window, as the other settling windows send.
    ui->cmdUpdate->setText(Module_Main::CaptionText(875, ui->cmdUpdate->text()));
    LookupWindowUtil::KeyOnButton(ui->cmdUpdate, u'S');
    shownJob_ = std::make_unique<LookupWindowUtil::ShownJob>(
        this, [this] { return ui->cmdUpdate->text(); }, [this] { return jobId_; });
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmAssignJob::Command);
    LookupWindowUtil::ApplyJobDetailCaptions(this);
    Module_Main::ApplyNamedCaptions(this, {{"Label1", -1, 40},
                                           {"Frame1", -1, 1118},
                                           {"Frame2", -1, 1119}});
}

frmAssignJob::~frmAssignJob() = default;

void frmAssignJob::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    {
        const QSignalBlocker block(ui->cboIndv);
        ui->cboIndv->clear();
        ui->cboIndv->setCurrentIndex(-1);
        ui->cboIndv->setEditText(QString());
    }
    // The runners are read on the station's worker as the window opens; Send waits for them, so
    // what was typed meanwhile (it stays in the box) is matched against the list.
    listing_ = true;
    Module_Common::PostReadToStationWorker(RunnersSql(), this, [this](Module_Common::ReadResult& read) {
        listing_ = false;
        if (!ListRunners(read))
            read.Tell(this, RunnersWhat(), RunnersKept());
    });
}

QString frmAssignJob::RunnersSql()
{
    return QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by sPagingName");
}

QString frmAssignJob::RunnersWhat()
{
    return Module_Main::CaptionText(1357, QStringLiteral("The runners (the paging directory)"));
}

QString frmAssignJob::RunnersKept()
{
    return Module_Main::CaptionText(1358, QStringLiteral("The runner box keeps what you typed, and Update reads the "
                                                         "runners again before it sends anything."));
}

bool frmAssignJob::ListRunners(Module_Common::ReadResult& read)
{
    Module_Common::Recordset* rs = read.Rows();
    runnersRead_ = rs != nullptr;
    if (!rs)
        return false; // the box keeps what was typed, and the list what it had
    const QString typed = ui->cboIndv->currentText();
    const QSignalBlocker block(ui->cboIndv);
    ui->cboIndv->clear();
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        ui->cboIndv->addItem(rs->Text(2) + QStringLiteral(" || ") + rs->Text(1) + QStringLiteral(";") + rs->Text(0));
    ui->cboIndv->setCurrentIndex(-1);
    ui->cboIndv->setEditText(typed);
    // As the type-ahead would have taken it had the list been there.
    if (!typed.isEmpty())
        ListTypeAhead::Edited(ui->cboIndv);
    return true;
}

bool frmAssignJob::ShowMessageDetail(const QString& strJobId)
{
    Load();
    setWindowTitle(LookupWindowUtil::Caption(93, QStringLiteral("Coutesy Call JobID :")) + QStringLiteral(" :: ") +
                   strJobId);
    jobId_ = strJobId;
    show();
    // The runner box has the keyboard: the operator types the new runner's name at once.
    ui->cboIndv->setFocus(Qt::OtherFocusReason);
    // The job as the window opens on it, read without holding the window; one that cannot be read
    // then is not shown as it is, and the window says so.
    const QString caption = ui->cmdUpdate->text();
    LookupWindowUtil::ReadJobAtOpen(this, jobId_, &opening_, &seen_, [this, caption](bool reading) {
        ui->cmdUpdate->setText(reading ? Module_Main::WithAccessKey(JobChangeCheck::ReadingText(), u'S') : caption);
        if (!reading)
            shownJob_->Changed(); // the job as read is what the window acts on now
    }, [this](const JobChangeCheck::LatestActs&) {
        // A job not among the jobs (a scheduled one not raised yet) has nothing to settle: the
        // window says what it is and offers nothing to send.
        const QString none = Module_Common::IsNumeric(jobId_)
                                 ? JobChangeCheck::NothingToSettleText(Module_Common::ToLong(jobId_), seen_)
                                 : QString();
        if (!none.isEmpty()) {
            ui->cmdUpdate->setEnabled(false);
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

void frmAssignJob::ReadsOver()
{
    if (!opening_ && !loading_ && !reading_ && !sending_)
        shownJob_->Over();
}

void frmAssignJob::Command()
{
    // The command acts on the job as the window shows it when it is given: one given while the
    // job or its details are read (at open, or by a command under way), or before a box said what
    // the last command came to, is not done, and the person is told to give it again.
    shownJob_->Command(
        sending_ || loading_ || reading_,
        [this] {
            LookupWindowUtil::WaitForReadAtOpen(&listing_, &reading_);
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

JobDetailPanel::Result frmAssignJob::RefreshJobDetail()
{
    loading_ = true;
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(LookupWindowUtil::LinkOr(link_), jobId_);
    loading_ = false;
    return r;
}

AssignJobSnapshot frmAssignJob::Snapshot() const
{
    AssignJobSnapshot s;
    // The runner the box shows, in the entry's own letters (typed in another case, it is the same).
    const QString shown = ListTypeAhead::ShownEntryText(ui->cboIndv);
    s.cboIndv = shown.isEmpty() ? ui->cboIndv->currentText() : shown;
    s.runnerChosen = ui->optType_0->isChecked();
    s.txtAssign = ui->txtAssign->text();
    s.lblAssignTo = ui->lblAssignTo->text();
    s.lblItemCode = ui->lblItemCode->text();
    s.seen = JobChangeCheck::Seen(seen_);
    return s;
}

QString frmAssignJob::NobodyChosenText(const QString& typed) const
{
    const qint32 jobNo = Module_Common::ToLong(jobId_);
    if (!typed.trimmed().isEmpty())
        return JobStatements::NoSuchRunnerText(typed, jobNo);
    AssignJobSnapshot none = Snapshot();
    none.cboIndv.clear();
    none.runnerChosen = true;
    return JobStatements::NoAssigneeText(none, jobNo);
}

bool frmAssignJob::Refuse(const QString& text)
{
    return LookupWindowUtil::RefuseSave(this, text);
}

bool frmAssignJob::SaveJob()
{
    if (sending_ || loading_ || reading_)
        return false;
    // What was typed before the runners were listed is matched against them.
    LookupWindowUtil::WaitForReadAtOpen(&listing_, &reading_);
    LookupWindowUtil::WaitForReadAtOpen(&opening_, &reading_);
    if (!ui->cmdUpdate->isEnabled())
        return false; // the read at open found nothing to settle, and said so
    const std::optional<qint32> target =
        LookupWindowUtil::SaveTarget(this, jobId_, Module_Main::CaptionText(1690, QStringLiteral("nothing was re-assigned.")));
    if (!target)
        return false;
    // Runners that could not be read as the window opened are read now, and what was typed is
    // matched against them; while they cannot be read, nothing is sent.
    if (!runnersRead_ && !pending_) {
        reading_ = true;
        Module_Common::ReadResult read = Module_Common::ReadRows(RunnersSql());
        reading_ = false;
        if (!ListRunners(read)) {
            read.Told(RunnersWhat());
            return Refuse(read.FailureText(RunnersWhat(), RunnersKept()));
        }
    }
    const qint32 jobNo = *target;
    // While the outcome of the last Update is not known, the same re-assignment is sent again.
    const AssignJobSnapshot snapshot = pending_ ? *pending_ : Snapshot();
    QString none = JobStatements::NoAssigneeText(snapshot, jobNo);
    // A text no runner's name or number begins with is no runner (its words would be sent as a name).
    if (none.isEmpty() && !pending_ && snapshot.runnerChosen && ListTypeAhead::MatchesNoEntry(ui->cboIndv))
        none = JobStatements::NoSuchRunnerText(snapshot.cboIndv, jobNo);
    // A refusal of the assignee: the keyboard goes to the box that names it, to be corrected there.
    const auto refuseAssignee = [&](const QString& text) {
        Refuse(text);
        (snapshot.runnerChosen ? static_cast<QWidget*>(ui->cboIndv) : ui->txtAssign)->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (!none.isEmpty())
        return refuseAssignee(none);
    if (const QString refusal = JobStatements::UnsendableText(snapshot); !refusal.isEmpty())
        return refuseAssignee(refusal);
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    if (!link)
        return Refuse(frmSocket::UnreachableText(NotReassignedText()));
    const QString job = QString::number(jobNo);
    // The job as it is now, read off the GUI thread first: a read that waits on another station's
    // lock leaves the window answering, and its command says what it waits for.
    const JobChangeCheck::State now = ReadWaiting(jobNo);
    if (now.waitedOut) // the database is still held: nothing more is read from it now
        return Refuse(JobChangeCheck::StaleText(jobNo, seen_, now));
    int baseline = SavedCount(snapshot, jobNo);
    if (pending_) {
        if (baseline < 0 || pendingBaseline_ < 0)
            return Refuse(Module_Main::CaptionText(
                              1531, QStringLiteral("It cannot be read whether the re-assignment of job %1 sent "
                                                   "before was saved, so it was not sent again. Close the window "
                                                   "and look at the job before you try again."))
                              .arg(job));
        if (baseline > pendingBaseline_)
            return FoundStored(link, snapshot, jobNo,
                               Module_Main::CaptionText(1532, QStringLiteral("The re-assignment of job %1 sent "
                                                                             "before had been saved; it was not "
                                                                             "saved again."))
                                   .arg(job));
        baseline = pendingBaseline_;
    }
    // The minutes since the job was added (the command does not use them).
    bool ok = false;
    const QDateTime added = Module_Common::ParseDate(panel_->AddedDateText(), &ok);
    const qint32 minutes = ok ? qint32(added.secsTo(Clock::Now()) / 60) : 0;

    // Another station may have settled or changed the job since the window opened. A window that
    // could not read the job then reads it now, shows it, and sends nothing this time.
    const bool unseen = !seen_.read;
    if (const QString stale = JobChangeCheck::StaleText(jobNo, seen_, now); !stale.isEmpty()) {
        if (unseen && seen_.read)
            RefreshJobDetail();
        return Refuse(stale);
    }
    // Details that could not be read when the window opened are read now and shown; nothing is
    // sent before the person has seen them.
    if (!panel_->Loaded())
        return Refuse(LookupWindowUtil::DetailsReadAtSendText(jobNo, RefreshJobDetail(), panel_->Message()));

    sending_ = true;
    ui->cmdUpdate->setEnabled(false);
    const bool done = link->SendAssignJobCmd(snapshot, jobNo, minutes);
    ui->cmdUpdate->setEnabled(true);
    sending_ = false;
    if (done) {
        pending_.reset();
        return true;
    }
    if (link->Link().LastExchange() == ServerLink::Exchange::NoReply) {
        // Sent, but never answered: the re-assignment may have run.
        const int after = baseline < 0 ? -1 : SavedCount(snapshot, jobNo);
        if (baseline >= 0 && after > baseline)
            return FoundStored(
                link, snapshot, jobNo,
                Module_Main::CaptionText(1526, QStringLiteral("The call-center server did not answer, but job %1 "
                                                              "is re-assigned."))
                    .arg(job));
        pending_ = snapshot;
        pendingBaseline_ = baseline;
        LockChoice(true);
        const QString lost =
            after >= 0 ? Module_Main::CaptionText(1527, QStringLiteral("The call-center server did not answer, "
                                                                       "and the re-assignment of job %1 is not in "
                                                                       "the database: it was not saved."))
                       : Module_Main::CaptionText(1528, QStringLiteral("The call-center server did not answer: "
                                                                       "it is not known whether job %1 was "
                                                                       "re-assigned."));
        Module_Common::ShowErrorBox(
            lost.arg(job) + QLatin1Char(' ') +
                Module_Main::CaptionText(1529, QStringLiteral("Update again once the connection is back: the "
                                                              "re-assignment is looked for first, so it is "
                                                              "never saved twice.")),
            this);
        return false;
    }
    if (link->Link().LastExchange() == ServerLink::Exchange::Answered) {
        pending_.reset();
        LockChoice(false);
    }
    // The server found the job changed by another station since the window opened.
    if (link->ServerRowChanged())
        return Refuse(JobChangeCheck::RefusedText(jobNo, seen_));
    Module_Common::ShowErrorBox(
        LookupWindowUtil::FailureText(link, NotReassignedText(), QStringLiteral("Fail To assign this Job.")), this);
    return false;
}

JobChangeCheck::State frmAssignJob::ReadWaiting(qint32 jobNo)
{
    return LookupWindowUtil::ReadJobWaiting(ui->cmdUpdate, &reading_, jobNo);
}

int frmAssignJob::SavedCount(const AssignJobSnapshot& s, qint32 jobNo) const
{
    return LookupWindowUtil::CountOf(JobStatements::AssignSavedCountSql(JobStatements::AssignChangeOf(
        s, jobNo, Globals::User.UserID, QDateTime(), Globals::Workstation.SQLServer)));
}

bool frmAssignJob::FoundStored(frmSocket* link, const AssignJobSnapshot& s, qint32 jobNo, const QString& note)
{
    pending_.reset();
    LockChoice(false);
    const JobStatements::AssignChange change = JobStatements::AssignChangeOf(
        s, jobNo, Globals::User.UserID, QDateTime(), Globals::Workstation.SQLServer);
    // The announcement the confirmed command would have sent.
    const bool told = link->SendCmd(JobStatements::BuildNewJobNotice(
        link->StationId(), Globals::User.UserID,
        QStringLiteral("Notification for New Job :: ") + QString::number(jobNo), link->getNextCntr(), jobNo,
        QStringLiteral("0"), Module_Common::EscapeSqlQuotes(change.name),
        Module_Common::EscapeSqlQuotes(change.pager), s.lblItemCode, true));
    Module_Common::ShowPlainBox(
        note +
            (told ? QString()
                  : QLatin1Char('\n') + Module_Main::CaptionText(1530, QStringLiteral("The runners were not told "
                                                                                      "of the new assignee: the "
                                                                                      "call-center server could "
                                                                                      "not be reached."))),
        this);
    return true;
}

void frmAssignJob::LockChoice(bool locked)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->cboIndv, ui->txtAssign, ui->optType_0, ui->optType_1})
        w->setEnabled(!locked);
}

void frmAssignJob::closeEvent(QCloseEvent* event)
{
    if (sending_ || loading_ || reading_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
