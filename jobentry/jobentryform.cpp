#include "jobentry/jobentryform.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/jobitemlist.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>

JobEntryForm::JobEntryForm(QWidget* parent) : QMainWindow(parent) {}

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
    const JobEntrySnapshot s = Snapshot();
    NewJobRules::ValidationInput in;
    in.room = s.txtRoomNo;
    in.ext = s.txtExtNo;
    in.guestCode = s.txtCustID;
    in.guestName = s.txtCustName;
    in.allowVacant = Globals::Workstation.AllowVacant;
    in.items = s.items;
    const QString message = NewJobRules::ValidationMessage(in);
    if (message.isEmpty())
        return true;
    Module_Common::ShowErrorBox(message);
    return false;
}

bool JobEntryForm::SaveJob()
{
    frmSocket* link = Link();
    if (!link) {
        Module_Common::ReportError(this, QStringLiteral("SaveJob : "), false, 91,
                                   QStringLiteral("No server link to send the job through"));
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."));
        return false;
    }
    sending_ = true;
    SetSendEnabled(false);
    const bool ok = SaveThrough(*link);
    sending_ = false;
    SetSendEnabled(true);
    if (!ok) {
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."));
        return false;
    }
    return true;
}

void JobEntryForm::SendCommand()
{
    if (sending_)
        return;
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
        close();
}

bool JobEntryForm::ChooseFromPicker(const QString& code, const QString& description)
{
    Globals::Session.JobChoiceRoomNo = RoomText().trimmed();
    Globals::Session.JobChoiceCode = code;
    Globals::Session.JobChoiceLookupCode = code;
    Globals::Session.JobChoiceDesc = description;
    const JobEntry::RunnerRuleResult result =
        JobEntry::RunnerRule::Run(*this, JobEntry::RunnerRuleVariant::JobTemplatePicker());
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck)
        return false;
    ShowChosenItem(description);
    return true;
}

JobEntrySnapshot JobEntryForm::Snapshot() const
{
    JobEntrySnapshot s;
    s.items = Items().Entries();
    s.scheduleMode = scheduleMode_;
    FillSnapshot(s);
    return s;
}

void JobEntryForm::ItemsSaved(const QList<int>& indices) { Items().DropSaved(indices); }

void JobEntryForm::ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos)
{
    Items().MarkUnconfirmed(indices, jobNos);
}

void JobEntryForm::Tell(const QString& text) { Module_Common::ShowErrorBox(text); }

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
