#pragma once
// frmLogin: the modal login dialog shown by the start-up before the main window. The server
// verifies the user id and password (frmSocket::SendLoginCmd); on success the dialog stores
// the user id as LastLoginUser, sets Globals::User.UserID and reads the user's view from the
// user's row of tbSecurityUser (foundation/userview.h). The caller learns the outcome from
// Globals::User.UserID ("" = no login).
//
// It lives beside the start-up rather than in the foundation because it needs the server
// link, which builds on the foundation.
#include <QDialog>
#include <QPointer>

#include <memory>

class frmSocket;

namespace Ui {
class frmLogin;
}

class frmLogin : public QDialog {
    Q_OBJECT
public:
    // link: the server link to verify with; null means the shared one (Globals::SocketForm).
    explicit frmLogin(frmSocket* link = nullptr, QWidget* parent = nullptr);
    ~frmLogin() override;

    void ApplySelectedLanguage();
    void cmdOK_Click();
    void cmdCancel_Click();
    // True while the server is being asked; the buttons are disabled meanwhile.
    bool Verifying() const { return verifying_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    frmSocket* Link() const;

    std::unique_ptr<Ui::frmLogin> ui;
    QPointer<frmSocket> link_;
    bool verifying_ = false;
};
