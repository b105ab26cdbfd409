// frmChangePassword: the change-password dialog.
#include "serverlink/frmchangepassword.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "serverlink/frmsocket.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmChangePassword::frmChangePassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Change Log-in Password"));
    setWindowIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DialogApplyButton)
                                                      : QApplication::windowIcon());
    setModal(false);

    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    lblExistingPW = named(new QLabel(QStringLiteral("Existing Password"), this), "lblExistingPW");
    txtExistingPW = named(new QLineEdit(this), "txtExistingPW");
    lblNewPW = named(new QLabel(QStringLiteral("New Password"), this), "lblNewPW");
    txtNewPW = named(new QLineEdit(this), "txtNewPW");
    lblverifyPW = named(new QLabel(QStringLiteral("Verify New Password"), this), "lblverifyPW");
    txtVerifyPW = named(new QLineEdit(this), "txtVerifyPW");
    for (QLineEdit* box : {txtExistingPW, txtNewPW, txtVerifyPW})
        box->setEchoMode(QLineEdit::Password);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblExistingPW, 0, 0);
    grid->addWidget(txtExistingPW, 0, 1);
    grid->addWidget(lblNewPW, 1, 0);
    grid->addWidget(txtNewPW, 1, 1);
    grid->addWidget(lblverifyPW, 2, 0);
    grid->addWidget(txtVerifyPW, 2, 1);
    grid->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmChangePassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangePassword::cmdCancel_Click);
}

frmSocket* frmChangePassword::Link() const
{
    if (link_)
        return link_;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void frmChangePassword::cmdCancel_Click() { close(); }

void frmChangePassword::hideEvent(QHideEvent* event)
{
    for (QLineEdit* box : {txtExistingPW, txtNewPW, txtVerifyPW})
        box->clear();
    QDialog::hideEvent(event);
}

void frmChangePassword::cmdOK_Click()
{
    using namespace Module_Common;
    if (txtExistingPW->text().trimmed().isEmpty()) {
        ShowErrorBox(QStringLiteral("Please Enter Existing Password"));
        return;
    }
    if (txtNewPW->text().trimmed().isEmpty()) {
        ShowErrorBox(QStringLiteral("Please Enter New Password."));
        return;
    }
    if (txtVerifyPW->text().trimmed().isEmpty()) {
        ShowErrorBox(QStringLiteral("Please Enter New Verify Password."));
        return;
    }
    if (txtVerifyPW->text() != txtNewPW->text()) {
        txtNewPW->clear();
        txtVerifyPW->clear();
        ShowPlainBox(QStringLiteral("Verified password did not match with the New password"));
        return;
    }
    frmSocket* link = Link();
    if (!link) {
        ReportError(this, QStringLiteral("ChangePassword : "), false, 91,
                    QStringLiteral("Object variable or With block variable not set"));
        ShowErrorBox(QStringLiteral("Change Password verification failed."));
        return;
    }
    // The command waits for the server while events run: no second press meanwhile, and the
    // dialog is not deleted under the waiting call.
    QPointer<frmChangePassword> self(this);
    cmdOK->setEnabled(false);
    const bool changed =
        link->SendChangePasswordCmd(Globals::User.UserID, txtExistingPW->text(), txtNewPW->text());
    if (!self)
        return;
    cmdOK->setEnabled(true);
    if (!changed && link->ServerUnreachable()) {
        const QString text = frmSocket::UnreachableText(QStringLiteral("the password was not changed"));
        WriteLog(QStringLiteral("ChangePassword : ") + text + QLatin1Char(' ') + link->ErrorMessage());
        ShowErrorBox(text);
        return;
    }
    if (!changed) {
        ShowErrorBox(QStringLiteral("Change Password verification failed."));
        return;
    }
    ShowInfoBox(QStringLiteral("Password changed.  Please use the New Password for next Login."));
    close();
}
