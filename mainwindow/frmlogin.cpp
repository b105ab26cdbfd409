// frmLogin: the login dialog.
#include "mainwindow/frmlogin.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/userview.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/textboxes.h"
#include "mainwindow/joblistrows.h"
#include "serverlink/frmsocket.h"
#include "ui_frmlogin.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

frmLogin::frmLogin(frmSocket* link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmLogin>()), link_(link)
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimit(ui->txtPassword, 20);
    setFixedSize(sizeHint());
    const QIcon icon = style()->standardIcon(QStyle::SP_DialogYesButton);
    ui->imgIcon->setPixmap(icon.pixmap(40, 40));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    Load();
}

frmLogin::~frmLogin() = default;

void frmLogin::Load()
{
    ui->txtUserName->setText(UserView::LastLoginUser().trimmed());
    setTabOrder(ui->txtUserName, ui->txtPassword);
    // A remembered user name leaves only the password to type.
    if (!ui->txtUserName->text().isEmpty())
        ui->txtPassword->setFocus(Qt::OtherFocusReason);
    ApplySelectedLanguage();
}

void frmLogin::ApplySelectedLanguage()
{
    Module_Main::ApplyLanguageToForm(this);
    Module_Main::ApplyCaptions(
        {{ui->lblLabels_0, 61}, {ui->lblLabels_1, 62}, {ui->cmdOK, 63}, {ui->cmdCancel, 64}, {this, 65}});
    // Several stations side by side: the dialog names its station as the main window does.
    setWindowTitle(MainWindowRules::StationTitle(windowTitle()));
}

frmSocket* frmLogin::Link() const
{
    if (link_)
        return link_;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void frmLogin::cmdOK_Click()
{
    if (verifying_)
        return;
    const QString user = ui->txtUserName->text();
    const QString password = ui->txtPassword->text();
    // A refusal leaves the keyboard in the box refused, to be corrected there.
    const auto refuse = [this](const QString& text, QLineEdit* box) {
        Module_Common::ShowErrorBox(text, this);
        box->setFocus(Qt::OtherFocusReason);
    };
    if (user.trimmed().isEmpty()) {
        refuse(QStringLiteral("Please Enter User Name."), ui->txtUserName);
        return;
    }
    if (password.trimmed().isEmpty()) {
        refuse(QStringLiteral("Please Enter Password."), ui->txtPassword);
        return;
    }

    // A text no frame can carry is refused here, naming its box (never the password itself).
    const QString userUnsendable =
        MsgFrame::Unsendable({{Module_Main::BoxNameText(61, QStringLiteral("User Name")), user}});
    if (!userUnsendable.isEmpty()) {
        refuse(userUnsendable, ui->txtUserName);
        return;
    }
    const QString passwordUnsendable =
        frmSocket::UnsendableStoredPassword(Module_Main::BoxNameText(62, QStringLiteral("Password")), password);
    if (!passwordUnsendable.isEmpty()) {
        refuse(passwordUnsendable, ui->txtPassword);
        return;
    }

    // The wait for the server processes events: keep the dialog's buttons from running again
    // (or closing it) underneath the verification.
    verifying_ = true;
    ui->cmdOK->setEnabled(false);
    ui->cmdCancel->setEnabled(false);
    frmSocket* link = Link();
    const bool verified = link && link->SendLoginCmd(user, password);
    verifying_ = false;
    ui->cmdOK->setEnabled(true);
    ui->cmdCancel->setEnabled(true);
    if (!verified && link && link->ServerUnreachable()) {
        // Not a refusal: the typed entries stay for the next try.
        const QString text = frmSocket::UnreachableText(
            Module_Main::CaptionText(1516, QStringLiteral("the password was not checked")));
        Module_Common::WriteLog(QStringLiteral("Login : ") + text + QLatin1Char(' ') + link->ErrorMessage());
        Module_Common::ShowErrorBox(text, this);
        return;
    }
    if (!verified && link && link->ServerRefused()) {
        // The server could not carry out the check (another station's lock, its database down):
        // no verdict on the password, so the typed entries stay for the next try.
        Module_Common::ShowErrorBox(
            link->RefusedCheckText(
                Module_Main::CaptionText(2162, QStringLiteral("Nobody was logged in; press OK again in a moment."))),
            this);
        return;
    }
    if (!verified) {
        Module_Common::ShowErrorBox(QStringLiteral("Password verification failed."), this);
        ui->txtUserName->clear();
        ui->txtPassword->clear();
        ui->txtUserName->setFocus();
        return;
    }

    UserView::SetLastLoginUser(user);
    Globals::User.UserID = user;
    if (!UserView::ReadUserView(user)) {
        // A view that could not be read is no login: the dialog stays open and the user id is
        // taken back, so closing the dialog now never leaves a half-loaded user logged in.
        Globals::User.UserID.clear();
        Module_Common::ReportError(this, QStringLiteral("Login : "), false);
        return;
    }
    accept();
}

void frmLogin::cmdCancel_Click()
{
    if (verifying_)
        return;
    Globals::User.UserID.clear();
    reject();
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    if (verifying_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click(); // Esc is the Cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}
