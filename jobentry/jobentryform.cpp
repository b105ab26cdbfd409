#include "jobentry/jobentryform.h"

#include "foundation/captions.h"
#include "foundation/stationworker.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/jobitemlist.h"
#include "jobentry/keyboardmark.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobstatements.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

// The arrows on one of two options choose the other.
class OtherOptionByArrows : public QObject {
public:
    OtherOptionByArrows(QRadioButton* a, QRadioButton* b) : QObject(a), a_(a), b_(b)
    {
        a->installEventFilter(this);
        b->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || (watched != a_ && watched != b_))
            return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        QRadioButton* other = watched == a_ ? b_ : a_;
        if (!other->isEnabled() || !other->isVisible())
            return true;
        other->setFocus(Qt::TabFocusReason);
        if (!other->isChecked())
            other->click();
        return true;
    }

private:
    QRadioButton* a_;
    QRadioButton* b_;
};

} // namespace

void JobEntryForm::GiveLocationArrows(QRadioButton* guestRoom, QRadioButton* commonArea)
{
    new OtherOptionByArrows(guestRoom, commonArea);
}

JobEntryForm::JobEntryForm(QWidget* parent) : QMainWindow(parent)
{
    // Close and Esc ask before a job typed and not sent is thrown away.
    UnsentWork::Watch(this, [this] { return !sending_ && !allSent_ && HoldsTypedWork(); });
    // Items sent without the server's answer are looked for before the window is let go.
    UnsentWork::SettleBeforeAsking(this, [this] { return SettleBeforeClose(); });
}

QString JobEntryForm::SettleBeforeClose()
{
    frmSocket* link = Link();
    if (sending_ || !link || Items().Count() == 0)
        return QString();
    const int before = Items().Count();
    const JobSaveOutcome outcome = SettleThrough(*link);
    if (outcome.unconfirmed.isEmpty() && outcome.saved.isEmpty())
        return QString(); // nothing was sent without an answer
    const QString found = JobStatements::StoredUnansweredText(outcome);
    if (!found.isEmpty())
        Module_Common::ShowInfoBox(found, this);
    if (!outcome.saved.isEmpty()) {
        emit mainListsReloadWanted();
        if (Items().Count() == 0 && outcome.saved.size() == before) {
            allSent_ = true; // the job went out: nothing typed is lost
            return QString();
        }
    }
    if (outcome.unconfirmed.isEmpty())
        return QString();
    return JobStatements::StillUnconfirmedText(outcome, windowTitle().trimmed(),
                                               Items().Count() > outcome.unconfirmed.size());
}

bool JobEntryForm::HoldsTypedWork() const
{
    if (!panel_)
        return false;
    const JobEntry::EntryControls& c = panel_->Controls();
    const QString room = c.txtRoomNo->text().trimmed();
    return Items().Count() > 0 || (!room.isEmpty() && room != popupRoom_.trimmed()) ||
           !c.txtOthers->toPlainText().trimmed().isEmpty();
}

JobEntryForm::~JobEntryForm() = default;

QString JobEntryForm::BusyText()
{
    return QStringLiteral("Loading ..") +
           (Globals::Session.RefreshBusy ? QStringLiteral("True") : QStringLiteral("False"));
}

frmSocket* JobEntryForm::Link() const
{
    if (link_)
        return link_;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void JobEntryForm::SetScheduleMode(bool on)
{
    if (!loaded_)
        scheduleMode_ = on;
}

void JobEntryForm::showEvent(QShowEvent* event)
{
    if (!loaded_)
        Load();
    QMainWindow::showEvent(event);
}

bool JobEntryForm::ValidateData()
{
    if (!IsGuestRoomMode()) {
        // The common area's boxes choose what they show: a text that names no entry is refused (the
        // requester's list only when no name is typed beside it).
        const JobEntry::EntryControls& c = panel_->Controls();
        QList<QComboBox*> chosen{c.cboChooseProperty, c.cboFloor, c.cboChooseDept};
        if (c.txtRequest->text().trimmed().isEmpty())
            chosen << c.cboRequest;
        if (ListBoxes::RefuseUnmatched(this, chosen))
            return false;
    }
    const JobEntrySnapshot s = Snapshot();
    NewJobRules::ValidationInput in;
    in.room = s.txtRoomNo;
    in.roomNotFound = roomNotFound_ && s.guestRoom;
    in.ext = s.txtExtNo;
    in.guestCode = s.txtCustID;
    in.guestName = s.txtCustName;
    in.allowVacant = Globals::Workstation.AllowVacant;
    in.items = s.items;
    const NewJobRules::Refusal refusal = NewJobRules::ValidationRefusal(in);
    if (refusal.what == NewJobRules::Refused::Nothing)
        return true;
    Module_Common::ShowErrorBox(refusal.message, this);
    // The keyboard goes to what was refused, to be corrected there.
    if (QWidget* box = RefusedBox(refusal))
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

QWidget* JobEntryForm::RefusedBox(const NewJobRules::Refusal& refusal)
{
    const JobEntry::EntryControls& c = panel_->Controls();
    using NewJobRules::Refused;
    switch (refusal.what) {
    case Refused::Room:
    case Refused::Extension:
    case Refused::GuestCode:
    case Refused::GuestName:
        // In a common area these boxes are the ticked location's: the location list.
        if (!IsGuestRoomMode())
            return c.lstLocation;
        return refusal.what == Refused::Room        ? static_cast<QWidget*>(c.txtRoomNo)
               : refusal.what == Refused::Extension ? c.txtExtNo
               : refusal.what == Refused::GuestCode ? c.txtCustID
                                                    : c.txtCustName;
    case Refused::NoItem:
        // Where the item road begins.
        return RoomRoad().focusAfterFound ? RoomRoad().focusAfterFound : c.cboCode;
    case Refused::Item: return Items().ShowRow(refusal.item);
    case Refused::OtherDetails: return c.txtOthers;
    case Refused::Requester: return c.txtRequest;
    case Refused::RequesterList: return c.cboRequest;
    case Refused::Property: return c.cboChooseProperty;
    case Refused::Nothing: break;
    }
    return nullptr;
}

bool JobEntryForm::SaveJob()
{
    frmSocket* link = Link();
    if (!link) {
        Module_Common::ReportError(this, QStringLiteral("SaveJob : "), false, 91,
                                   QStringLiteral("No server link to send the job through"));
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
        return false;
    }
    sending_ = true;
    told_.clear();
    exitWaited_ = false;
    SetSendEnabled(false);
    // The save waits for the server with the events running: the entry area is locked meanwhile,
    // so that the item list the save reports on (by position) cannot change under it. The status
    // line says what it waits for, and for how long already.
    QPointer<QWidget> focus = focusWidget();
    QWidget* entry = centralWidget();
    if (entry)
        entry->setEnabled(false);
    QLabel* status = findChild<QLabel*>(QStringLiteral("StatusBar1_1"));
    const QString statusBefore = status ? status->text() : QString();
    QElapsedTimer waited;
    waited.start();
    QTimer counting;
    auto showWait = [status, &waited] {
        if (status)
            status->setText(NewJobRules::WaitingForServerText(int(waited.elapsed() / 1000)));
    };
    connect(&counting, &QTimer::timeout, this, showWait);
    showWait();
    counting.start(1000);
    JobSaveOutcome outcome;
    const bool ok = SaveThrough(*link, &outcome);
    counting.stop();
    if (status)
        status->setText(statusBefore);
    if (entry)
        entry->setEnabled(true);
    if (focus)
        focus->setFocus();
    sending_ = false;
    SetSendEnabled(true);

    // Everything the save had to say, in one box: what was not saved, why, what stays.
    QStringList lines = told_;
    told_.clear();
    if (std::exchange(exitWaited_, false)) {
        const QString saved = JobStatements::SavedText(outcome);
        if (!saved.isEmpty() && !lines.join(QLatin1Char('\n')).contains(saved))
            lines.prepend(saved);
    }
    // A refusal that names an item (not a box of the guest frame) takes the item back; one that
    // names a box gives it the keyboard, so the correction is typed there and nowhere else.
    if (outcome.refusedItem >= 0 && TakeBackRefusedItem()) {
        for (QString& line : lines)
            if (line == outcome.refusal)
                line = NewJobRules::TakenBackText(outcome.refusal);
    } else if (QWidget* refused = RefusedBox(NewJobRules::BoxRefusal(outcome.refusedBox, outcome.refusal))) {
        refused->setFocus(Qt::OtherFocusReason);
    } else if (!ok && outcome.refusal.isEmpty() && !outcome.notSaved.isEmpty()) {
        lines.prepend(QStringLiteral("Fail To Save this Job."));
    }
    // The error sign goes with what was not saved, never with a save.
    if (!lines.isEmpty()) {
        if (outcome.notSaved.isEmpty() && outcome.refusal.isEmpty())
            Module_Common::ShowInfoBox(lines.join(QLatin1Char('\n')), this);
        else
            Module_Common::ShowErrorBox(lines.join(QLatin1Char('\n')), this);
    }
    return ok;
}

bool JobEntryForm::TakeBackRefusedItem()
{
    bool inAssignee = false;
    const int row = Items().FirstUnsendableRow(&inAssignee);
    if (row < 0)
        return false;
    const JobEntry::JobItemList::Entered item = Items().Take(row);
    const JobEntry::EntryControls& c = panel_->Controls();
    Choice().code = item.code;
    Choice().lookupCode = item.code;
    Choice().description = item.description;
    c.txtQuantity->setText(item.qty);
    c.txtOthers->setPlainText(item.others);
    ShowChosenItem(item.description);
    QWidget* assignee = PutBackAssignee(item.assignee);
    // The box that holds what cannot be sent takes the cursor.
    QWidget* fix = inAssignee && assignee ? assignee : static_cast<QWidget*>(c.txtOthers);
    JobEntry::PaintEntryField(fix, true);
    fix->setFocus();
    return true;
}

void JobEntryForm::SendCommand()
{
    if (sending_)
        return;
    // What is given the form while it sends waits for the outcome: the items the server did not
    // store keep what is typed into them then; once the form has closed, the keys reach no other
    // window, and the operator is told what was typed and not put in.
    const Module_Common::HeldInput held(this);
    emit loadingText(BusyText());
    if (!ValidateData())
        return;
    if (!SaveJob())
        return;
    emit mainListsReloadWanted();
    emit refreshTimerWanted(true);
    // Items the server did not store stay on the window (the operator has been told which):
    // it closes only when every item is gone.
    if (Items().Count() == 0)
        UnsentWork::CloseSent(this); // the job went out: nothing typed is lost
}

bool JobEntryForm::ChooseFromPicker(const QString& code, const QString& description)
{
    const JobChoice shown = CurrentChoice();
    Choice().room = RoomText().trimmed();
    Choice().code = code;
    Choice().lookupCode = code;
    Choice().description = description;
    const JobEntry::RunnerRuleResult result = RunRunnerRule(JobEntry::RunnerRuleVariant::JobTemplatePicker(), shown);
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck)
        return false;
    ShowChosenItem(description);
    return true;
}

JobEntrySnapshot JobEntryForm::Snapshot() const
{
    const JobEntry::EntryControls& c = panel_->Controls();
    JobEntrySnapshot s;
    s.items = Items().Entries();
    s.scheduleMode = scheduleMode_;
    s.guestRoom = c.optLocation_0->isChecked();
    s.txtRoomNo = c.txtRoomNo->text();
    s.txtExtNo = c.txtExtNo->text();
    s.txtCustID = c.txtCustID->text();
    s.txtCustName = c.txtCustName->text();
    s.txtOthers = c.txtOthers->toPlainText();
    s.txtRequest = c.txtRequest->text();
    s.cboRequest = c.cboRequest->currentText();
    s.cboChooseProperty = c.cboChooseProperty->currentText();
    s.dtPicker1 = c.DTPicker1->date();
    s.dtPicker2 = c.DTPicker2->time();
    FillSnapshot(s);
    return s;
}

void JobEntryForm::ItemsSaved(const QList<int>& indices) { Items().DropSaved(indices); }

void JobEntryForm::ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos)
{
    Items().MarkUnconfirmed(indices, jobNos);
}

void JobEntryForm::Tell(const QString& text)
{
    // During a send the save's words are kept for the one box that ends it.
    if (sending_)
        told_ << text;
    else
        Module_Common::ShowErrorBox(text, this);
}

QString JobEntryForm::PendingSendText()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* entry = qobject_cast<JobEntryForm*>(w); entry && entry->Sending()) {
            entry->exitWaited_ = true; // the box says the window will tell which items were saved
            return Module_Main::CaptionText(1954, QStringLiteral("A job is being sent and the server has not answered "
                                                                 "yet. Exit once the job entry window has told which "
                                                                 "items were saved."));
        }
    return QString();
}

void JobEntryForm::closeEvent(QCloseEvent* event)
{
    if (sending_) {
        event->ignore();
        return;
    }
    emit refreshTimerWanted(true);
    emit mainListsReloadWanted();
    QMainWindow::closeEvent(event);
}

void JobEntryForm::SetPanel(const JobEntry::EntryControls& c)
{
    panel_ = std::make_unique<JobEntry::EntryPanel>(c);
    panel_->OnUnread([this](const QString& what) { ListUnread(what); });
    // The control that has the keyboard is framed; the road's green goes where the keyboard goes.
    new JobEntry::KeyboardMark(this, {c.txtQuantity, c.txtOthers, c.cboIndv});
    // The code and runner boxes take the type-ahead on the window's own key road (EntryRoadEvent);
    // the common area's boxes and the department filter take it as every list box does.
    ListBoxes::MarkTypeAhead(c.cboCode);
    ListBoxes::MarkTypeAhead(c.cboIndv);
    // A runner is found by name or by number.
    ListTypeAhead::FindByEveryPart(c.cboIndv);
    ListBoxes::Fit({c.cboChooseProperty, c.cboFloor, c.cboChooseDept, c.cboRequest, c.cboFilterDept});
    // A notice that comes while a job is typed leaves in view what the job is typed in and read from.
    Module_Common::KeepClearOfNotices(
        {c.cboCode, findChild<QWidget*>(QStringLiteral("lstJobItems")), c.txtRequest, c.cboRequest});
}

// ---- lists the database did not give -------------------------------------------------------

void JobEntryForm::ListUnread(const QString& what)
{
    if (!unread_.contains(what))
        unread_ << what;
    // After the reaction's own steps: one box for all it could not read.
    if (std::exchange(unreadPending_, true))
        return;
    TellUnreadAfterTheReads();
}

void JobEntryForm::TellUnreadAfterTheReads()
{
    // A read waits for the station's worker with the event loop running: the box waits for the
    // reaction's last read, not only for the first read's end.
    Module_Common::HeldInput::AfterWaits(this, [this] {
        unreadPending_ = false;
        TellUnread();
    });
}

void JobEntryForm::TellUnread()
{
    if (unread_.isEmpty())
        return;
    if (QLabel* status = findChild<QLabel*>(QStringLiteral("StatusBar1_1"))) {
        if (!listsUnread_)
            statusBeforeUnread_ = status->text();
        status->setText(NewJobRules::ListsUnreadPanel());
    }
    listsUnread_ = true;
    const QStringList what = std::exchange(unread_, {});
    Module_Common::ShowErrorBox(NewJobRules::ListsUnreadText(what), this);
}

void JobEntryForm::RefuseQuantity(const QString& refused)
{
    JobEntry::Bell();
    Module_Common::ShowErrorBox(NewJobRules::QuantityDigitsOnlyText(refused, lastQuantity_), this);
}

bool JobEntryForm::RereadLoadLists()
{
    if (!listsUnread_ && !panel_->JobCodesNotRead())
        return false;
    // Only what could not be read is read again: a list read fine keeps its entries and the entry
    // chosen in it.
    if (panel_->PropertiesNotRead() && panel_->LoadProperties(this))
        AreaPropertyChosen();
    if (panel_->RunnersNotRead())
        panel_->LoadRunnersAtStart();
    // The common area's lists were read as it was chosen: on show, they are read again too.
    if (!IsGuestRoomMode() && panel_->AreaListsNotRead()) {
        panel_->ShowAllLocations();
        LoadAreaLists();
    }
    if (panel_->JobCodesNotRead())
        panel_->ReloadJobCodes();
    return true;
}

void JobEntryForm::RefreshDone()
{
    if (!listsUnread_ || !unread_.isEmpty())
        return;
    listsUnread_ = false;
    if (QLabel* status = findChild<QLabel*>(QStringLiteral("StatusBar1_1")))
        status->setText(statusBeforeUnread_);
}

void JobEntryForm::QuantityChanged(const QString& text)
{
    QLineEdit* qty = panel_->Controls().txtQuantity;
    if (!NewJobRules::IsQuantityBoxText(text)) {
        // Only digits are taken: a change put in whole (a paste) is refused whole.
        const QString refused = NewJobRules::AddedText(lastQuantity_, text);
        qty->setText(lastQuantity_);
        RefuseQuantity(refused);
        return;
    }
    const bool grew = !NewJobRules::AddedText(lastQuantity_, text).isEmpty();
    lastQuantity_ = text;
    const bool noQuantity = !text.isEmpty() && !NewJobRules::IsValidQuantity(text);
    JobEntry::MarkRefused(qty, noQuantity);
    if (noQuantity && grew)
        JobEntry::Bell();
}

// ---- loading ------------------------------------------------------------------------------

void JobEntryForm::BeginLoad()
{
    loaded_ = true;
    emit refreshTimerWanted(false);
    // A refresh of the main window may hold the flag now: it stays that refresh's to clear.
    holdsBusy_ = !Globals::Session.RefreshBusy;
    Globals::Session.RefreshBusy = true;
    emit loadingText(BusyText());
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    bFormLoading = true;
    bDeptListLoaded = false;

    const JobEntry::EntryControls& c = panel_->Controls();
    // The property boxes; an operator's property is chosen in the common-area box.
    if (panel_->LoadProperties(this))
        AreaPropertyChosen();
    // The runners (and the requesters), the first one selected.
    panel_->LoadRunnersAtStart();
    // The window's own icon, when the program folder has one (its absence changes nothing).
    c.txtPlenk->clear();
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    if (scheduleMode_) {
        c.DTPicker1->setDate(Clock::Today());
        const QTime now = Clock::Now().time();
        c.DTPicker2->setTime(QTime(now.hour(), now.minute()));
    }
}

void JobEntryForm::EndLoad()
{
    ApplySelectedLanguage();
    if (holdsBusy_)
        Globals::Session.RefreshBusy = false;
    holdsBusy_ = false;
    emit loadingText(BusyText());
    emit refreshTimerWanted(true);
    // Guest Room; the loading ends here whatever went before.
    panel_->Controls().optLocation_0->setChecked(true);
    SetLocationMode(0);
    bFormLoading = false;
    // The keyboard road starts in the room box.
    panel_->Controls().txtRoomNo->setFocus();
}

void JobEntryForm::ShowUnasked()
{
    QPointer<QWidget> working = QApplication::activeWindow();
    if (working == this)
        working = nullptr;
    if (!working) {
        show();
        raise();
        activateWindow();
        return;
    }
    QPointer<QWidget> typingIn = QApplication::focusWidget();
    // A platform that activates every window it maps, whatever it is asked: the keyboard goes back
    // to the box it was in as that activation comes (the one that comes with the showing only, not
    // a click or the desktop's window key a moment later).
    auto* giveBack = new QObject(this);
    connect(qApp, &QApplication::focusChanged, giveBack, [this, giveBack, working, typingIn](QWidget*, QWidget* now) {
        if (!now || now->window() != this)
            return;
        const QPointer<QWidget> backTo = working;
        const QPointer<QWidget> box = typingIn;
        delete giveBack; // once: a later activation is the person's
        if (!backTo)
            return;
        // At once, so that no key goes to this window meanwhile; the window system is asked too.
        QApplication::setActiveWindow(backTo);
        backTo->activateWindow();
        if (box)
            box->setFocus(Qt::ActiveWindowFocusReason);
    });
    QTimer::singleShot(1000, giveBack, &QObject::deleteLater);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    // Once shown, a click or the desktop's window key brings it forward with the keyboard as any
    // window of the program.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    working->raise();
    QApplication::alert(this);
}

void JobEntryForm::WritePopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                              const QString& strCustName)
{
    Load();
    const JobEntry::EntryControls& c = panel_->Controls();
    c.lblTitle->setText(Module_Main::CaptionText(775, QStringLiteral("Receive New Job")) + QStringLiteral(" (") +
                        Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM")) +
                        QLatin1Char(')'));
    popupRoom_ = strRoomNo; // the call's room, not one the person typed
    c.txtRoomNo->setText(strRoomNo); // a room of RoomNoLen characters is looked up here
    c.txtExtNo->setText(strExtNo);
    c.txtCustID->setText(strCustID);
    c.txtCustName->setText(strCustName);
}

// ---- choosing a code ----------------------------------------------------------------------

void JobEntryForm::ShowChosenItem(const QString& description)
{
    const JobEntry::EntryControls& c = panel_->Controls();
    c.lblItemSelected->setText(description);
    c.txtItemSelected->setPlainText(description);
    // The code box shows the chosen code beside its description, whichever road chose it (a
    // list, the picker, an item put back), never the code it showed before.
    QStringList entries;
    for (int i = 0; i < c.cboCode->count(); ++i)
        entries << c.cboCode->itemText(i);
    const int index = NewJobRules::EntryOfJobCode(entries, Choice().code);
    c.cboCode->setCurrentIndex(index);
    if (index < 0) // a code the box does not list (its codes not read): shown as the item holds it
        c.cboCode->setEditText(NewJobRules::JobCodeEntry(Choice().code, description));
}

JobEntry::RunnerRuleResult JobEntryForm::RunRunnerRule(const JobEntry::RunnerRuleVariant& variant,
                                                       const JobChoice& shown)
{
    const JobEntry::RunnerRuleResult result = JobEntry::RunnerRule::Run(*this, variant);
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck)
        Choice() = shown;
    return result;
}

void JobEntryForm::FinishChoice()
{
    panel_->Controls().txtQuantity->setFocus();
    JobEntry::PaintEntryField(panel_->Controls().txtQuantity, true);
    ShowChosenItem(Choice().description);
}

bool JobEntryForm::TakeCodeBoxChoice()
{
    const JobEntry::EntryControls& c = panel_->Controls();
    if (JobEntry::MatchesNoEntry(c.cboCode)) {
        const QString typed = c.cboCode->currentText();
        // No entries (the codes not read yet, or their read failed): read them now.
        if (c.cboCode->count() == 0 && !panel_->ReloadJobCodes(true)) {
            Module_Common::ShowErrorBox(NewJobRules::JobCodesUnreadText(typed), this);
            return false;
        }
        QStringList entries;
        for (int i = 0; i < c.cboCode->count(); ++i)
            entries << c.cboCode->itemText(i);
        const int index = NewJobRules::FirstEntryWithPrefix(entries, typed);
        if (index < 0) {
            Module_Common::ShowErrorBox(NewJobRules::MatchesNoEntryText(true, typed), this);
            return false;
        }
        c.cboCode->setCurrentIndex(index);
    } else {
        // The entry the box shows, in its own letters (typed in another case, it is the same).
        c.cboCode->setCurrentIndex(ListTypeAhead::ShownEntry(c.cboCode));
    }
    QString code;
    QString description;
    if (!NewJobRules::SplitJobCodeEntry(c.cboCode->currentText(), &code, &description)) {
        Module_Common::ReportError(this, QStringLiteral("cboCode_KeyPress(KeyAscii As Integer) : "), false,
                                   Module_Common::ErrNo::InvalidArgument, QStringLiteral("No job code in the code box"));
        return false;
    }
    Choice().code = code;
    Choice().lookupCode = code;
    Choice().description = description;
    Choice().room = c.txtRoomNo->text().trimmed();
    return true;
}

// ---- the runner combo and the divert label, as the runner rule and lookups write them -------

void JobEntryForm::SelectOrAddRunner(const QString& entry)
{
    QComboBox* runners = panel_->Controls().cboIndv;
    if (entry.isEmpty()) {
        // No runner proposed: none is chosen, so Enter adds no item until the operator picks one.
        runners->setCurrentIndex(-1);
        runners->setEditText(QString());
        return;
    }
    Module_Common::SelectOrAddListItem(runners, entry);
}

void JobEntryForm::SetDivertCaption(const QString& text) { panel_->Controls().lblDivert->setText(text); }

QString JobEntryForm::FloorText() const { return panel_->Controls().cboFloor->currentText(); }

QTime JobEntryForm::ScheduledTime() const { return panel_->Controls().DTPicker2->time(); }

QString JobEntryForm::RoomText() const { return panel_->Controls().txtRoomNo->text(); }

bool JobEntryForm::IsGuestRoomMode() const { return panel_->Controls().optLocation_0->isChecked(); }

// ---- room and guest -----------------------------------------------------------------------

void JobEntryForm::RoomChanged()
{
    // The lookup's own writes and a ticked location's id start no lookup.
    if (roomLookupRunning_)
        return;
    // A room not found is marked until the operator changes it.
    if (std::exchange(roomNotFound_, false))
        JobEntry::MarkRefused(panel_->Controls().txtRoomNo, false);
    if (panel_->WritingLocation())
        return;
    if (panel_->Controls().txtRoomNo->text().size() != Globals::Workstation.RoomNoLen)
        return;
    RoomLookup(true);
}

bool JobEntryForm::RoomLookup(bool byLength)
{
    const RoomLookupRoad road = RoomRoad();
    QLineEdit* room = panel_->Controls().txtRoomNo;
    roomLookupRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sql = NewJobRules::RoomLookupSql(room->text(),
                                                   byLength ? Globals::Workstation.Property : QStringLiteral("*"));
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    const bool found = rs && !rs->IsEOF();
    if (found) {
        roomNotFound_ = false;
        JobEntry::MarkRefused(room, false);
        const QString block = panel_->FillGuestFromRoom(*rs);
        const bool selectProperty = !(road.propertyOnEnterOnly && byLength) && !block.isEmpty();
        if (selectProperty &&
            !panel_->SelectGuestPropertyByBlock(block, road.alwaysGuestRoom || IsGuestRoomMode()))
            Module_Common::ReportError(this, byLength ? road.typedWhere : QStringLiteral("txtRoomNo : "), false, 380,
                                       QStringLiteral("Invalid property value"));
        RoomFound();
        panel_->ReloadJobCodes();
        if (road.focusAfterFound)
            road.focusAfterFound->setFocus();
    } else if (read.Failed()) {
        // The database did not answer: that is no verdict on the room, so what was typed stays; the
        // job codes it reads with the guest are read by the next command.
        read.Told(Module_Main::CaptionText(2150, QStringLiteral("The room lookup")));
        panel_->JobCodesLeftUnread();
        Module_Common::ShowErrorBox(
            Module_Main::CaptionText(1738, QStringLiteral("The room lookup failed: the database could not be read "
                                                          "(%1). Press Enter in the room box to try again."))
                .arg(read.Why()),
            this);
        room->setFocus();
    } else {
        // No such guest room: the number stays, marked, with the cursor after it for correction.
        roomNotFound_ = true;
        JobEntry::MarkRefused(room, true);
        Module_Common::ShowPlainBox(NewJobRules::RoomNotFoundText(room->text().trimmed()), this);
        room->setFocus();
        room->deselect();
        room->end(false);
    }
    // A room typed to its length moves the operator on only when it was found.
    if (byLength && found) {
        if (scheduleMode_)
            panel_->Controls().DTPicker1->setFocus();
        else if (road.focusAfterTyped)
            road.focusAfterTyped->setFocus();
    }
    QApplication::restoreOverrideCursor();
    roomLookupRunning_ = false;
    return found;
}

void JobEntryForm::GuestSearch(int searchType)
{
    roomLookupRunning_ = true; // the picker's room starts no lookup by its length
    const bool written = JobEntry::GuestSearch::Run(searchType, panel_->Controls(), Link(), this);
    roomLookupRunning_ = false;
    // A room chosen from the list is looked up as Enter does.
    if (written && searchType == 1)
        RoomLookup(false);
}

// ---- common area --------------------------------------------------------------------------

void JobEntryForm::LoadAreaLists()
{
    const QString property = panel_->AreaProperty();
    panel_->LoadAreaDepartments(property);
    DepartmentFilter();
    panel_->LoadAreaRunners(property);
}

bool JobEntryForm::AreaPropertyReaction()
{
    if (bFormLoading && !bDeptListLoaded) {
        panel_->LoadAreaDepartments(panel_->AreaProperty());
        bDeptListLoaded = true;
    }
    if (bFormLoading)
        return false;
    panel_->AreaPropertyChosen();
    return true;
}

// ---- keys ---------------------------------------------------------------------------------

std::optional<bool> JobEntryForm::EntryRoadEvent(QObject* watched, QEvent* event)
{
    const JobEntry::EntryControls& c = panel_->Controls();
    if (event->type() == QEvent::FocusIn && watched == c.txtQuantity) {
        QTimer::singleShot(0, c.txtQuantity, &QLineEdit::selectAll);
        return false;
    }
    // The code and runner boxes select their text as they take the focus, as a drop-down box
    // does: what the operator types then starts the type-ahead afresh instead of following the
    // entry shown.
    if (event->type() == QEvent::FocusIn && (watched == c.cboCode || watched == c.cboIndv)) {
        if (QLineEdit* edit = static_cast<QComboBox*>(watched)->lineEdit())
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = JobEntry::IsEnterKey(key);
    if (watched == c.cboCode || watched == c.cboIndv) {
        const bool code = watched == c.cboCode;
        if (key->key() == Qt::Key_Delete)
            return true;
        if (enter) {
            if (code)
                ChooseFromCodeBox();
            else if (JobEntry::MatchesNoEntry(c.cboIndv))
                Module_Common::ShowErrorBox(NewJobRules::MatchesNoEntryText(false, c.cboIndv->currentText()), this);
            else
                RunnerEnter();
            return true;
        }
        // Ctrl and Alt make a shortcut (Ctrl+A selects all, Ctrl+X cuts), not a character.
        const QChar typed = JobEntry::TypedChar(key);
        if (typed.isNull() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        JobEntry::ComboTypeAhead(code ? c.cboCode : c.cboIndv, typed);
        return true; // the key itself never reaches the box
    }
    // Space ticks (or unticks) the location the arrows moved to, as a click on its tick does.
    if (watched == c.lstLocation) {
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
            return false;
        if (QTreeWidgetItem* item = c.lstLocation->currentItem())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (watched == c.txtQuantity) {
        if (!enter) {
            // A key that is no digit is refused before it reaches the box, which stays as it was
            // (its selection too).
            const QChar typed = JobEntry::TypedChar(key);
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (command || typed.isNull() || typed == QChar(8) || NewJobRules::IsQuantityBoxText(typed))
                return false;
            RefuseQuantity(typed);
            return true;
        }
        if (!NewJobRules::IsValidQuantity(c.txtQuantity->text())) {
            Module_Common::ShowErrorBox(NewJobRules::NotAQuantityText(c.txtQuantity->text()), this);
            return true;
        }
        c.txtOthers->setFocus();
        JobEntry::PaintEntryField(c.txtQuantity, false);
        JobEntry::PaintEntryField(c.txtOthers, true);
        return true;
    }
    if (watched == c.txtOthers) {
        if (!enter || (key->modifiers() & Qt::ShiftModifier))
            return false;
        c.cboIndv->setFocus();
        JobEntry::PaintEntryField(c.txtOthers, false);
        JobEntry::PaintEntryField(c.cboIndv, true);
        return true;
    }
    return std::nullopt;
}
