/*
 * Runs a message window in which a composer laid over the form handles the lists and the text,
 * while this class handles the send and its outcome. cmdSend_Click resets the outcome fields and
 * passes the window itself to the server link, which reads the message and reports back through
 * the AdhocWindow methods. Those methods mostly just record what happened. Once the link returns,
 * the recorded fields and its result decide whether the window closes, or what the operator is
 * told and which recipients stay selected.
 */
#include "messaging/frmemergency.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmemergency.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/unsentwork.h"
#include "messaging/composebuttons.h"
#include "messaging/frmcodetemplate.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>

frmEmergency::frmEmergency(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmEmergency>())
{
    ui->setupUi(this);
    composer_ = AdhocComposer::OverForm(this, AdhocStatements::Variant::Emergency, ui.get());
    AdhocButtons::ApplyCaptions(*ui);
    // While a send runs the watch is told there is no unsent message, though the composer may
    // still hold the text.
    UnsentWork::Watch(this, [this] { return !sending_ && composer_->HoldsMessage(); });
    EditorWidgets::SetColumnTwips(ui->lstUser, {10, 1840, 1740, 2540});
    EditorWidgets::SetColumnTwips(ui->lstSelectedUser, {10, 1700, 1840});
    EditorWidgets::SetColumnTwips(ui->lstGroupUsers, {1000, 2040, 1440, 5000});
    connect(ui->Command2, &QPushButton::clicked, this, &frmEmergency::Command2_Click);
    connect(ui->cmdSend, &QPushButton::clicked, this, &frmEmergency::cmdSend_Click);
    AdhocButtons::ApplyWindowCaptions(this);
}

frmEmergency::~frmEmergency() = default;

void frmEmergency::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmEmergency::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    composer_->Open();
}

void frmEmergency::closeEvent(QCloseEvent* event)
{
    // The link is still working with this object during a send, so a close is ignored until the
    // call has returned.
    if (sending_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmEmergency::Command2_Click()
{
    if (!composer_->ListsRead())
        return;
    const QString property = composer_->PropertyText();
    frmCodeTemplate::PickCodeThen(property, this, [this, property](const QString& code) {
        // A code of the property the window still shows.
        if (!code.isEmpty() && composer_->PropertyText() == property)
            ui->txtEmergency->setText(code);
        // Also runs when the code is empty or the property has changed, so the focus returns to
        // the code box either way.
        ui->txtEmergency->setFocus();
    });
}

void frmEmergency::KeepUnsentRecipients(const QList<AdhocRecipient>& unsent)
{
    keptCalled_ = true;
    unsent_ = unsent;
}

void frmEmergency::Tell(const QString& text)
{
    // Notes that the operator has been given a reason, which keeps cmdSend_Click from adding its
    // ended-early summary.
    told_ = true;
    Module_Common::ShowPlainBox(text, this);
}

void frmEmergency::cmdSend_Click()
{
    if (sending_)
        return;
    // What is given the window while it sends waits for the outcome: when the message went out and
    // the window has closed, it reaches no other window, and the operator is told what was typed.
    const Module_Common::HeldInput held(this);
    composer_->TellPendingNotAdded();
    const QString label = QStringLiteral("frmEmergency - CmdSend : ");
    // A link given through SetLink goes first; the QPointer reads as null once that link is
    // destroyed, and the shared socket form is used instead.
    frmSocket* link = link_ ? link_.data() : qobject_cast<frmSocket*>(Globals::SocketForm.data());
    if (!link) {
        Module_Common::ReportError(this, label, false, 91, QStringLiteral("There is no server link"));
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
        return;
    }
    sending_ = true;
    // The link's callbacks fill these fields during the call, so results of an earlier send must
    // be gone before it starts.
    told_ = false;
    refused_ = false;
    keptCalled_ = false;
    unsent_.clear();
    stopNotes_.clear();
    sentCount_ = 0;
    ui->cmdSend->setEnabled(false);
    const bool ok = link->SendEmergencyCmd(*this);
    // Has to be cleared before CloseSent, because closeEvent ignores a close while it is set.
    sending_ = false;
    ui->cmdSend->setEnabled(true);
    // If the link reports status three times and hands back two recipients without calling Tell,
    // this is true: the box counts 3 sent and names those two.
    const bool endedEarly = keptCalled_ && !told_ && !unsent_.isEmpty();
    if (ok && unsent_.isEmpty()) {
        emit sendFinished(true);
        UnsentWork::CloseSent(this); // the message went out
        return;
    }
    if (endedEarly) {
        QStringList names;
        for (const AdhocRecipient& r : std::as_const(unsent_))
            names << (r.IsGroup() ? r.name : r.number);
        QString text =
            Module_Main::CaptionText(1787, QStringLiteral("The send ended early: %1 message(s) sent.")).arg(sentCount_) +
            QLatin1Char('\n') +
            Module_Main::CaptionText(1782, QStringLiteral("Not sent to: %1.")).arg(names.join(QStringLiteral(", "))) +
            QLatin1Char('\n');
        for (const QString& line : std::as_const(stopNotes_))
            text += line + QLatin1Char('\n');
        Module_Common::ShowErrorBox(
            text + Module_Main::CaptionText(1788, QStringLiteral("The recipients not sent stay selected; send again to "
                                                                 "reach them.")),
            this);
    } else if (!ok && !refused_) {
        // (A refusal has said what to change in its own box.)
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
    }
    // Narrows the selection to those left over, so that sending again does not repeat the message
    // to recipients already reached.
    if (keptCalled_ && !unsent_.isEmpty())
        composer_->KeepOnly(unsent_);
    emit sendFinished(ok);
}
