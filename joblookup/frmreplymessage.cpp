#include "joblookup/frmreplymessage.h"

#include "ui_frmreplymessage.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/smshttp.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/typeahead.h"
#include "joblookup/followuprules.h"
#include "joblookup/jobchangecheck.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace F = FollowUpRules;

namespace {

// The job id as a 32-bit job number; false when it is none.
bool JobNumber(const QString& jobId, qint32* out)
{
    double v = 0;
    if (!Module_Common::IsNumeric(jobId, &v) || v != std::floor(v) || v < 0 || v > 2147483647.0)
        return false;
    *out = Module_Common::ToLong(jobId);
    return true;
}

// What a follow-up that did not go through did not do, as its boxes say it.
QString FollowUpNotSavedText() { return Module_Main::CaptionText(1521, QStringLiteral("the follow-up was not saved")); }

} // namespace

frmReplyMessage::frmReplyMessage(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmReplyMessage>())
{
    ui->setupUi(this);
    // A remark typed and not sent is not closed away without a question.
    UnsentWork::Watch(this, [this] { return !sending_ && !saved_ && !ui->txtMessage->toPlainText().trimmed().isEmpty(); });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    LookupWindowUtil::AddStatusPanels(ui->StatusBar1);

    connect(ui->cboStatus, &QComboBox::currentIndexChanged, this, &frmReplyMessage::StatusClicked);
    // The runner is the entry the box shows when the follow-up is sent (RunnerId).
    auto* typeAhead = new ComboTypeAhead(ui->cboRunner);
    ListTypeAhead::FindByEveryPart(ui->cboRunner); // a runner is found by name or by number
    typeAhead->onEnter = [] { return true; };
    typeAhead->onNobodyChosen = [this](const QString& typed) {
        Module_Common::ShowErrorBox(F::NoRunnerChosenText(typed), this);
    };
    for (QAction* a : {ui->Toolbar1_1, ui->Toolbar1_3})
        connect(a, &QAction::triggered, this, [this, a] { ToolbarButtonClick(a->property("Key").toString()); });
    shownJob_ = std::make_unique<LookupWindowUtil::ShownJob>(
        this, [this] { return ui->Toolbar1_1->text(); }, [this] { return jobId_; });
    // Alt+S sends and Alt+H opens the help from any box of the dialog, as their buttons show.
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_1, u'S');
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_3, u'H');
}

frmReplyMessage::~frmReplyMessage() = default;

QString frmReplyMessage::RunnerId() const
{
    const int index = ListTypeAhead::ShownEntry(ui->cboRunner);
    return index < 0 ? QString() : ui->cboRunner->itemData(index).toString().trimmed();
}

void frmReplyMessage::Load(const QString& listedStatus)
{
    if (loaded_)
        return;
    loaded_ = true;
    // 1
    LookupWindowUtil::TakeMainIcon(this);
    saved_ = false;
    // 2
    OfferStatuses(listedStatus);
    // 3: the runners are asked for once the dialog shows (ShowMessageDetail)
    // 4
    for (int h = 1; h <= 23; ++h)
        ui->cboHour->addItem(QString::number(h));
    for (int m = 1; m <= 59; ++m)
        ui->cboMin->addItem(QString::number(m));
    for (int d = 1; d <= 10; ++d)
        ui->cboDay->addItem(QString::number(d));
    for (QComboBox* box : {ui->cboDay, ui->cboHour, ui->cboMin}) {
        ListBoxes::MarkTyped(box, QStringLiteral("a number is typed; the list offers the usual ones"));
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCurrentIndex(-1);
        box->setEditText(QStringLiteral("0"));
    }
    // 5
    ApplySelectedLanguage();
}

QString frmReplyMessage::RunnersUnreadText() const
{
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    return Module_Main::CaptionText(1359, QStringLiteral("The runners could not be read: %1. The runner box keeps what "
                                                         "you typed, and Send reads the runners again before it saves a "
                                                         "completion or a cancellation."))
        .arg(!link || link->ServerUnreachable()
                 ? Module_Main::CaptionText(1360, QStringLiteral("the call-center server did not answer"))
                 : Module_Main::CaptionText(1361, QStringLiteral("the call-center server could not read them from the "
                                                                 "database (another station may be saving to them)")));
}

bool frmReplyMessage::LoadRunners()
{
    // What was typed while the list was asked for stays in the box. The wait for the server's
    // answer runs the event loop: a Send given meanwhile may have saved and closed the dialog.
    const QPointer<frmReplyMessage> alive(this);
    const bool asked = Module_Main::GetRunner(LookupWindowUtil::LinkOr(link_)) && Module_Main::RunnerListRS;
    if (!alive)
        return false;
    runnersRead_ = asked;
    if (!asked)
        return false; // the box keeps what was typed, and the list what it had
    const QString typed = ui->cboRunner->currentText();
    const QSignalBlocker block(ui->cboRunner);
    ui->cboRunner->clear();
    const clsRSFormat& rs = *Module_Main::RunnerListRS;
    for (qint32 i = 0; i <= rs.NumRow(); ++i)
        ui->cboRunner->addItem(rs.GetData(i, 1) + QStringLiteral(" - ") + rs.GetData(i, 2), rs.GetData(i, 1));
    ui->cboRunner->setCurrentIndex(-1);
    ui->cboRunner->setEditText(typed);
    // As the type-ahead would have taken it had the list been there.
    if (!typed.isEmpty())
        ListTypeAhead::Edited(ui->cboRunner);
    return true;
}

void frmReplyMessage::OfferStatuses(const QString& statusText)
{
    const QStringList entries = F::StatusEntries(statusText);
    const QString chosen = ui->cboStatus->currentText();
    {
        const QSignalBlocker block(ui->cboStatus);
        ui->cboStatus->clear();
        ui->cboStatus->addItems(entries);
    }
    // The status chosen stays chosen while it is still offered.
    ui->cboStatus->setCurrentIndex(std::max(0, int(entries.indexOf(chosen))));
    StatusClicked();
}

void frmReplyMessage::ShowAsRead()
{
    if (!seen_.read || !seen_.found)
        return;
    const QString status = JobChangeCheck::StatusText(seen_.status);
    ui->lblnStatus->setText(status);
    OfferStatuses(status);
}

void frmReplyMessage::StatusClicked()
{
    const bool extend = ui->cboStatus->currentIndex() == F::Extended;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblTimeExtend, ui->Label1, ui->Label2, ui->Label3, ui->cboDay,
                                                      ui->cboHour, ui->cboMin})
        w->setVisible(extend);
}

void frmReplyMessage::ApplySelectedLanguage()
{
    // No control carries a text number of its own, so the generic pass over the form is left
    // out (it would blank every label); the statements below set what the dialog shows.
    ui->Toolbar1_1->setText(Module_Main::CaptionText(723, QStringLiteral("Send")));
    ui->Toolbar1_3->setText(LookupWindowUtil::Caption(16, ui->Toolbar1_3->text()));
    ui->lblTitle->setText(LookupWindowUtil::Caption(28, ui->lblTitle->text()));
    ui->lblJobStatus->setText(LookupWindowUtil::Caption(31, ui->lblJobStatus->text()));
    setWindowTitle(LookupWindowUtil::Caption(92, windowTitle()));
    ui->lblTimeExtend->setText(QStringLiteral("Extend in (Min)"));
    ui->lblRunner->setText(QStringLiteral("Runner"));
    ui->Label3->setText(QStringLiteral("Day"));
    ui->Label2->setText(QStringLiteral("Hour"));
    ui->Label1->setText(QStringLiteral("Min"));
    Module_Main::ApplyNamedCaptions(this, {{"lblRunner", -1, 1071},
                                           {"StatusBar1_1", -1, 773},
                                           {"lblTimeExtend", -1, 1192},
                                           {"Label3", -1, 1193},
                                           {"Label2", -1, 1194},
                                           {"Label1", -1, 1195}});
}

bool frmReplyMessage::ShowMessageDetail(const QString& strJobId, const QString& strnStatus,
                                        const QString& listedAssignee)
{
    jobId_ = strJobId;
    Load(strnStatus);
    setWindowTitle(LookupWindowUtil::Caption(27, windowTitle()) + QStringLiteral(" : ") + jobId_);
    ui->lblTitle->setText(LookupWindowUtil::Caption(28, QStringLiteral("Job ID")) + QStringLiteral(" :: ") + jobId_);
    ui->lblnStatus->setText(strnStatus.trimmed());
    // The keyboard opens in the remark, the box to fill (the status offered first is chosen): what
    // the operator types as the dialog opens (or typed while the window that opened it waited) goes
    // there, never into the status list, which a blank would drop down.
    ui->txtMessage->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    // The job as the dialog opens on it: Send stores nothing once another station changed it. The
    // dialog shows it as the database holds it, whatever the job list showed; it is read without
    // holding the dialog, which says so meanwhile (a job that cannot be read is told then).
    LookupWindowUtil::ReadJobAtOpen(
        this, jobId_, &opening_, &seen_,
        [this](bool reading) {
            if (reading) {
                ui->StatusBar1->showMessage(JobChangeCheck::ReadingText());
            } else {
                ui->StatusBar1->clearMessage();
                shownJob_->Changed(); // the job as read is on view now
            }
        },
        [this, strnStatus, listedAssignee](const JobChangeCheck::LatestActs& latest) {
            ShowAsRead();
            // A job not among the jobs (a scheduled one not raised yet) has nothing to settle: the
            // dialog says what it is and offers nothing to send.
            if (qint32 jobNo = 0; JobNumber(jobId_, &jobNo)) {
                if (const QString none = JobChangeCheck::NothingToSettleText(jobNo, seen_); !none.isEmpty()) {
                    ui->cboStatus->clear();
                    ui->Toolbar1_1->setEnabled(false);
                    Module_Common::ShowInfoBox(none, this);
                    return;
                }
            }
            // The list the job was chosen from can be a refresh old: what changed since is told
            // before the person chooses.
            qint32 jobNo = 0;
            if (seen_.read && JobNumber(jobId_, &jobNo))
                if (const QString changed =
                        JobChangeCheck::ListDifference(jobNo, strnStatus, listedAssignee, seen_, latest);
                    !changed.isEmpty())
                    Module_Common::ShowInfoBox(changed, this);
        });
    // The runners, from the call-center server, once the dialog is up (the wait for its answer
    // runs the dialog's event loop); a list that could not be read is told.
    const QPointer<frmReplyMessage> alive(this);
    bool runners = false;
    {
        // The other windows are not held meanwhile: the dialog's own commands are refused as given
        // before it showed the job.
        const Module_Common::HeldInput held(this);
        runners = LoadRunners();
    }
    if (!runners && alive)
        Module_Common::ShowErrorBox(RunnersUnreadText(), this);
    return true;
}

void frmReplyMessage::ToolbarButtonClick(const QString& key)
{
    // A Send acts on the job as the dialog shows it when the Send is given: one given while the
    // job is read (at open, or by a Send under way) or before a box said what the last Send came
    // to is not done, and the person is told to give it again.
    const quint64 given = LookupWindowUtil::ShownJob::Given();
    if (sending_ || reading_) {
        if (key == QLatin1String("Save"))
            shownJob_->Meanwhile();
        return;
    }
    saved_ = false;
    if (key == QLatin1String("Save")) {
        // What the operator gives the dialog while the Send reads and sends is held, and delivered
        // once it is over: to the dialog when it stays (nothing is typed into a remark already
        // taken for sending), to the window that has the keyboard after it when it closes.
        const Module_Common::HeldInput held(this);
        LookupWindowUtil::WaitForReadAtOpen(&opening_, &reading_);
        if (!ui->Toolbar1_1->isEnabled())
            return; // the read at open found nothing to settle, and said so
        if (!shownJob_->Holds(given))
            return;
        if (SaveFollowUp(jobId_)) {
            saved_ = true;
            hide();
            close();
            return;
        }
        // The box that said what the Send came to is what the dialog shows now.
        shownJob_->Changed();
        if (isVisible())
            shownJob_->Over();
    } else if (key == QLatin1String("Help")) {
        LookupWindowUtil::OpenHelp();
    }
}

bool frmReplyMessage::Refuse(const QString& text)
{
    Module_Common::ReportError(this, QStringLiteral("SaveFollowUp : "), false, Module_Common::ErrNo::InvalidArgument,
                               text);
    Module_Common::ShowErrorBox(text, this);
    return false;
}

bool frmReplyMessage::RefuseIn(QWidget* box, const QString& text)
{
    Refuse(text);
    // The keyboard goes to the box refused, to be corrected there.
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmReplyMessage::SaveFollowUp(const QString& strJobId)
{
    if (sending_ || reading_)
        return false;
    const int position = ui->cboStatus->currentIndex();
    if (position < 0)
        return Refuse(Module_Main::CaptionText(1693, QStringLiteral("Choose the job's new status.")));
    // A job the caller saw completed is not completed again: nothing is saved, and the dialog,
    // which has nothing more to do, closes.
    if (ui->lblnStatus->text() == QLatin1String("Completed") && position == F::Completed) {
        Module_Common::ShowPlainBox(QStringLiteral("Status already updated as completed !"), this);
        close();
        return false;
    }
    qint32 jobNo = 0;
    if (!JobNumber(strJobId, &jobNo))
        return Refuse(Module_Main::CaptionText(1689, QStringLiteral("\"%1\" is no job number: %2"))
                          .arg(strJobId, Module_Main::CaptionText(1694, QStringLiteral("nothing was saved."))));
    frmSocket* link = LookupWindowUtil::LinkOr(link_);
    if (!link)
        return Refuse(frmSocket::UnreachableText(FollowUpNotSavedText()));

    F::FollowUpChange change;
    if (pending_) {
        // The last Send got no answer: was it stored after all?
        const int stored = StoredCount(*pending_);
        if (stored < 0)
            return Refuse(Module_Main::CaptionText(1695, QStringLiteral("It cannot be read whether the follow-up of job "
                                                                        "%1 sent before was saved, so it was not sent "
                                                                        "again. Try again."))
                              .arg(jobNo));
        if (stored > 0) {
            const F::FollowUpChange done = *pending_;
            pending_.reset();
            return Finish(link, strJobId, done,
                          Module_Main::CaptionText(1696, QStringLiteral("The follow-up of job %1 sent before had been "
                                                                        "saved; it was not saved again."))
                              .arg(jobNo));
        }
        change = *pending_; // the very same batch again
    } else {
        change.jobNo = jobNo;
        change.user = Globals::User.UserID;
        change.now = Clock::Now();
        change.sqlServer = Globals::Workstation.SQLServer;
        change.status = position;
        change.seen = JobChangeCheck::Seen(seen_);
        change.statusWord = F::StatusWord(ui->cboStatus->itemText(position));
        // A remark the frame cannot carry is refused as the job entry refuses it, never altered.
        if (const QString refusal =
                MsgFrame::Unsendable({{Module_Main::BoxNameText(872, QStringLiteral("Message")), ui->txtMessage->toPlainText()}});
            !refusal.isEmpty())
            return RefuseIn(ui->txtMessage, refusal);
        if (ui->txtMessage->toPlainText().isEmpty())
            ui->txtMessage->setPlainText(QStringLiteral(" "));
        change.text = ui->txtMessage->toPlainText();

        if (position == F::Extended) {
            QString problem;
            if (!F::ReadExtension(ui->cboDay->currentText(), ui->cboHour->currentText(),
                                  ui->cboMin->currentText(), &change.ext, &problem))
                return Refuse(problem);
        } else if (position == F::Completed || position == F::Cancelled) {
            // Runners that could not be read as the dialog opened are read now, and what was typed
            // is matched against them; while they cannot be read, nothing is sent.
            if (!runnersRead_) {
                const QPointer<frmReplyMessage> alive(this);
                reading_ = true;
                const bool listed = LoadRunners();
                if (!alive)
                    return false;
                reading_ = false;
                if (!listed)
                    return Refuse(RunnersUnreadText() + QLatin1Char('\n') +
                                  Module_Main::CaptionText(1393, QStringLiteral("Nothing was saved.")));
            }
            // A text no runner's name or number begins with names nobody: it is neither sent nor
            // taken for the operator.
            if (ListTypeAhead::MatchesNoEntry(ui->cboRunner))
                return RefuseIn(ui->cboRunner, F::NoRunnerChosenText(ui->cboRunner->currentText()));
            // An empty box names nobody: the job is settled by the operator.
            QString runnerId = RunnerId();
            if (runnerId.isEmpty())
                runnerId = Globals::User.UserID;
            if (const QString refusal = MsgFrame::Unsendable({{Module_Main::BoxNameText(1071, QStringLiteral("Runner")), runnerId}});
                !refusal.isEmpty())
                return RefuseIn(ui->cboRunner, refusal);
            change.runnerId = runnerId;
        }
    }

    // Another station may have settled or changed the job since the dialog opened (or, when it
    // could not be read then, the dialog shows it now and sends nothing this time). The job is
    // read off the GUI thread: a read that waits on another station's lock leaves the dialog
    // answering, and its status bar says what it waits for.
    reading_ = true;
    ui->Toolbar1_1->setEnabled(false);
    const JobChangeCheck::State now = JobChangeCheck::ReadWaiting(jobNo, [this](bool waiting) {
        if (waiting)
            ui->StatusBar1->showMessage(JobChangeCheck::WaitingText());
        else
            ui->StatusBar1->clearMessage();
    });
    ui->Toolbar1_1->setEnabled(true);
    reading_ = false;
    if (const QString stale = JobChangeCheck::StaleText(jobNo, seen_, now, change.status == F::Completed);
        !stale.isEmpty()) {
        ShowAsRead();
        return Refuse(stale);
    }
    if (!pending_ && change.status == F::Extended) {
        // The new times are reckoned from the job's times as just read, and the batch names them,
        // so that an extension stored meanwhile at another station is not overwritten.
        F::JobTimes times;
        times.nextExpire = now.nextExpireAt;
        bool whole = false;
        times.turnaround = now.turnaround.toInt(&whole);
        if (!times.nextExpire.isValid() || !whole)
            return Refuse(Module_Main::CaptionText(1697, QStringLiteral("The expiry of job %1 could not be read: it was "
                                                                        "not extended."))
                              .arg(jobNo));
        QString problem;
        if (!F::Extend(times, change.ext, &change.extended, &problem))
            return Refuse(problem);
        change.seen.turnaround = now.turnaround;
        change.seen.nextExpire = now.nextExpire;
    }

    // The batch, answered before anything else happens.
    sending_ = true;
    ui->Toolbar1_1->setEnabled(false);
    const bool stored = link->SendQueryWithoutRSCmd(F::RequestTitle(jobNo), F::BuildFollowUpBatch(change),
                                                    JobStatements::GuardPositions(change.seen));
    ui->Toolbar1_1->setEnabled(true);
    sending_ = false;
    if (stored) {
        pending_.reset();
        return Finish(link, strJobId, change, QString());
    }
    const QString job = QString::number(jobNo);
    if (link->Link().LastExchange() == ServerLink::Exchange::NoReply) {
        // Sent, but never answered: the batch may have run.
        Module_Common::WriteLog(QStringLiteral("SaveFollowUp : the follow-up of job ") + job +
                                QStringLiteral(" was not answered; looking whether it is stored"));
        const int found = StoredCount(change);
        if (found > 0) {
            pending_.reset();
            return Finish(link, strJobId, change,
                          Module_Main::CaptionText(1533, QStringLiteral("The call-center server did not answer, "
                                                                        "but the follow-up of job %1 is saved."))
                              .arg(job));
        }
        pending_ = change;
        LockEntries(true);
        const QString lost =
            found == 0 ? Module_Main::CaptionText(1534, QStringLiteral("The call-center server did not answer, "
                                                                       "and the follow-up of job %1 is not in the "
                                                                       "database: it was not saved, nothing was "
                                                                       "paged."))
                       : Module_Main::CaptionText(1535, QStringLiteral("The call-center server did not answer: "
                                                                       "it is not known whether the follow-up of "
                                                                       "job %1 was saved. Nothing was paged."));
        Module_Common::ShowErrorBox(
            lost.arg(job) + QLatin1Char(' ') +
                Module_Main::CaptionText(1536, QStringLiteral("Send again once the connection is back: the "
                                                              "follow-up is looked for first, so it is never "
                                                              "saved twice.")),
            this);
        return false;
    }
    Module_Common::ReportError(this, QStringLiteral("SaveFollowUp : "), false, Module_Common::ErrNo::Database,
                               QStringLiteral("job ") + job + QStringLiteral(" not saved"));
    if (link->Link().LastExchange() == ServerLink::Exchange::Answered) {
        // Refused: what is pending (if anything) did not run either.
        pending_.reset();
        LockEntries(false);
    }
    // The server found the job changed by another station since the dialog opened.
    if (link->ServerRowChanged())
        return Refuse(JobChangeCheck::RefusedText(jobNo, seen_, change.status == F::Completed));
    const QString text = LookupWindowUtil::FailureText(
        link, FollowUpNotSavedText(),
        Module_Main::CaptionText(1537, QStringLiteral("The call-center server did not save the follow-up of job "
                                                      "%1. Nothing was changed; try again."))
            .arg(job));
    Module_Common::ShowErrorBox(text, this);
    return false;
}

int frmReplyMessage::StoredCount(const F::FollowUpChange& change) const
{
    return LookupWindowUtil::CountOf(F::SavedCountSql(change));
}

bool frmReplyMessage::Finish(frmSocket* link, const QString& jobText, const F::FollowUpChange& change,
                             const QString& note)
{
    const QString id = QString::number(change.jobNo);
    QStringList told;
    if (!note.isEmpty())
        told << note;
    // The pages of a cancellation or completion: whoever was not paged is named to the operator.
    QString notPaged;
    bool paged = true;
    if (change.status == F::Cancelled)
        paged = link->SendCancelJobCmd(id, &notPaged);
    if (change.status == F::Completed) {
        paged = link->SendCompleteJobCmd(id, &notPaged);
        SMSHttp web;
        web.sendSMS(QStringLiteral("completejob"), jobText.trimmed(), QString());
    }
    if (!paged) {
        Module_Common::WriteLog(QStringLiteral("SaveFollowUp : the pages of job ") + id +
                                QStringLiteral(" did not all go out"));
        told << (note.isEmpty()
                     ? Module_Main::CaptionText(1698, QStringLiteral("The follow-up of job %1 is saved, but not "
                                                                     "everyone reminded of the job was told."))
                           .arg(id)
                     : Module_Main::CaptionText(1699, QStringLiteral("Not everyone reminded of job %1 was told.")).arg(id))
             << notPaged
             << Module_Main::CaptionText(1700, QStringLiteral("Tell them yourself (an ad-hoc message) so that nobody "
                                                              "keeps working on it."));
        Module_Common::ShowErrorBox(told.join(QLatin1Char('\n')), this);
    } else if (!told.isEmpty()) {
        Module_Common::ShowPlainBox(told.join(QLatin1Char('\n')), this);
    }
    LockEntries(false);
    emit followUpSaved(jobText);
    emit listsChanged();
    return true;
}

void frmReplyMessage::LockEntries(bool locked)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->cboStatus, ui->cboRunner, ui->cboDay, ui->cboHour, ui->cboMin})
        w->setEnabled(!locked);
    ui->txtMessage->setReadOnly(locked);
}

void frmReplyMessage::closeEvent(QCloseEvent* event)
{
    // A request waiting for the server (or the read before it) keeps the dialog (and its object)
    // alive.
    if (sending_ || reading_) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
