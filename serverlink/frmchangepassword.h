#pragma once
// frmChangePassword (frmchangepassword.ui): the logged-in operator changes the login password. The server
// checks the existing password and makes the change through the server link
// (frmSocket::SendChangePasswordCmd); the dialog collects the three entries, compares the new
// one with its repetition and reports the outcome. Opened modeless from the main window's
// File menu on its one shared instance.
//
// It lives with the server link because it calls the link's command; the link it uses is the
// one given to SetLink, else the shared Globals::SocketForm.
#include "serverlink/frmsocket.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class frmChangePassword;
}
class QLabel;
class QLineEdit;
class QPushButton;

class frmChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePassword(QWidget* parent = nullptr);
    ~frmChangePassword() override;

    void SetLink(frmSocket* link) { link_ = link; }

    void cmdOK_Click();
    void cmdCancel_Click();

    // What the operator is told when the server took the change but its answer never came.
    static QString OutcomeUnknownText();
    // True while the change is with the server and its answer has not come (Exit waits for it).
    bool Sending() const { return sending_; }

    QLabel* lblExistingPW = nullptr;
    QLineEdit* txtExistingPW = nullptr;
    QLabel* lblNewPW = nullptr;
    QLineEdit* txtNewPW = nullptr;
    QLabel* lblverifyPW = nullptr;
    QLineEdit* txtVerifyPW = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // Whichever way the dialog goes away (OK, Cancel, the close box, Esc), no typed password
    // stays in its boxes; minimised, it keeps them.
    void hideEvent(QHideEvent* event) override;

private:
    frmSocket* Link() const;
    // After a change whose answer was lost: true when the new password is in place already
    // (then nothing is sent again); the link's failure otherwise leaves it false.
    bool NewPasswordInPlace(frmSocket* link);
    std::unique_ptr<Ui::frmChangePassword> ui;
    // The last change was sent but its answer never came: the next OK looks first.
    bool outcomeUnknown_ = false;
    bool sending_ = false;
    QPointer<frmSocket> link_;
};
