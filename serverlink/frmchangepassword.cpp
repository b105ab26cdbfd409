// frmChangePassword: the change-password dialog.
#include "serverlink/frmchangepassword.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/textboxes.h"
#include "serverlink/frmsocket.h"
#include "ui_frmchangepassword.h"

#include <QApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

frmChangePassword::frmChangePassword(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmChangePassword>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtNewPW, 20}, {ui->txtVerifyPW, 20}});
    setWindowIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DialogApplyButton)
                                                      : QApplication::windowIcon());
    lblExistingPW = ui->lblExistingPW;
    txtExistingPW = ui->txtExistingPW;
    lblNewPW = ui->lblNewPW;
    txtNewPW = ui->txtNewPW;
    lblverifyPW = ui->lblverifyPW;
    txtVerifyPW = ui->txtVerifyPW;
    cmdOK = ui->cmdOK;
    cmdCancel = ui->cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmChangePassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangePassword::cmdCancel_Click);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 903}, {"lblExistingPW", -1, 904}, {"lblNewPW", -1, 905}, {"lblverifyPW", -1, 906}, {"cmdCancel", -1, 64}});
}

frmChangePassword::~frmChangePassword() = default;

frmSocket* frmChangePassword::Link() const
{
    if (link_)
        return link_;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void frmChangePassword::cmdCancel_Click() { close(); }

QString frmChangePassword::OutcomeUnknownText()
{
    return Module_Main::CaptionText(1750, QStringLiteral("The call-center server did not answer in time: it is not "
                                                         "known whether the password was changed. Press OK again once "
                                                         "the server is back; the new password is looked for before "
                                                         "anything is sent again."));
}

bool frmChangePassword::NewPasswordInPlace(frmSocket* link)
{
    const QString dept = Globals::User.UserDept;
    const bool inPlace = link->SendLoginCmd(Globals::User.UserID, txtNewPW->text());
    Globals::User.UserDept = dept;
    return inPlace;
}

void frmChangePassword::hideEvent(QHideEvent* event)
{
    // Minimised, the dialog is still open: what was typed stays for when it comes back.
    if (event->spontaneous() || isMinimized()) {
        QDialog::hideEvent(event);
        return;
    }
    outcomeUnknown_ = false;
    for (QLineEdit* box : {txtExistingPW, txtNewPW, txtVerifyPW})
        box->clear();
    QDialog::hideEvent(event);
}

void frmChangePassword::cmdOK_Click()
{
    using namespace Module_Common;
    // A refusal leaves the keyboard in the box refused, to be corrected there.
    const auto refuse = [this](const QString& text, QLineEdit* box) {
        ShowErrorBox(text, this);
        box->setFocus(Qt::OtherFocusReason);
    };
    if (txtExistingPW->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please Enter Existing Password"), txtExistingPW);
        return;
    }
    if (txtNewPW->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please Enter New Password."), txtNewPW);
        return;
    }
    if (txtVerifyPW->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please Enter New Verify Password."), txtVerifyPW);
        return;
    }
    if (txtVerifyPW->text() != txtNewPW->text()) {
        txtNewPW->clear();
        txtVerifyPW->clear();
        ShowPlainBox(QStringLiteral("Verified password did not match with the New password"), this);
        txtNewPW->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A text no frame can carry is refused here, naming its box (never the password itself).
    const QString existingUnsendable = frmSocket::UnsendableStoredPassword(
        Module_Main::BoxNameText(904, QStringLiteral("Existing Password")), txtExistingPW->text());
    if (!existingUnsendable.isEmpty()) {
        refuse(existingUnsendable, txtExistingPW);
        return;
    }
    const QString newUnsendable =
        MsgFrame::Unsendable({{Module_Main::BoxNameText(905, QStringLiteral("New Password")), txtNewPW->text()}});
    if (!newUnsendable.isEmpty()) {
        refuse(newUnsendable, txtNewPW);
        return;
    }
    frmSocket* link = Link();
    if (!link) {
        ReportError(this, QStringLiteral("ChangePassword : "), false, 91,
                    QStringLiteral("Object variable or With block variable not set"));
        ShowErrorBox(QStringLiteral("Change Password verification failed."), this);
        return;
    }
    // The command waits for the server while events run: no second press meanwhile, and the
    // dialog is not deleted under the waiting call.
    QPointer<frmChangePassword> self(this);
    cmdOK->setEnabled(false);
    sending_ = true;
    bool changed = false;
    bool unanswered = false;
    if (outcomeUnknown_) {
        // The last change may have been made: when the new password is in place already,
        // nothing is sent again.
        changed = NewPasswordInPlace(link);
        unanswered = !changed && link->ServerUnreachable();
    }
    if (self && !changed && !unanswered)
        changed = link->SendChangePasswordCmd(Globals::User.UserID, txtExistingPW->text(), txtNewPW->text());
    if (!self)
        return;
    sending_ = false;
    cmdOK->setEnabled(true);
    if (!changed && link->ServerUnreachable()) {
        // A request that went out without an answer may have been carried out.
        if (outcomeUnknown_ || link->Link().LastExchange() == ServerLink::Exchange::NoReply) {
            outcomeUnknown_ = true;
            WriteLog(QStringLiteral("ChangePassword : ") + OutcomeUnknownText() + QLatin1Char(' ') +
                     link->ErrorMessage());
            ShowErrorBox(OutcomeUnknownText(), this);
            return;
        }
        const QString text = frmSocket::UnreachableText(
            Module_Main::CaptionText(1517, QStringLiteral("the password was not changed")));
        WriteLog(QStringLiteral("ChangePassword : ") + text + QLatin1Char(' ') + link->ErrorMessage());
        ShowErrorBox(text, this);
        return;
    }
    outcomeUnknown_ = false;
    if (!changed && link->ServerRefused()) {
        // The server could not carry out the check (another station's lock, its database down):
        // no verdict on the password, so what was typed stays for the next try.
        ShowErrorBox(link->RefusedCheckText(Module_Main::CaptionText(
                         2164, QStringLiteral("The password was not changed; press OK again in a moment."))),
                     this);
        return;
    }
    if (!changed) {
        ShowErrorBox(QStringLiteral("Change Password verification failed."), this);
        txtExistingPW->setFocus(Qt::OtherFocusReason); // the password the server did not take
        return;
    }
    ShowInfoBox(QStringLiteral("Password changed.  Please use the New Password for next Login."), this);
    close();
}
