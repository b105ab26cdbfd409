#pragma once
// frmEmergency ("Adhoc Messaging"): the single-pane ad-hoc messaging window. The recipient
// choice and the message of the ad-hoc window on one form, without tabs, photos or history:
//  - the people include the group pagers, a group's members are joined on the pager number;
//  - "-> Add" leaves the chosen person in the directory; "<- Del" removes the first highlighted
//    chosen row only; a chosen person carries no name;
//  - a speed-dial code recalls its first group only; "Find Code " fills this window's own code
//    box (the operator recalls it with Enter);
//  - once open, the directory lists every property's people and groups.
// "Send Now..." sends through the server link as the ad-hoc window does (no photos); after a
// send that reached every recipient the window closes itself; otherwise it keeps the
// recipients not sent, selected, and says what happened.
//
// No menu item opens it: MessagingWindows::OpenEmergency() shows its single instance.
#include "messaging/adhoccomposer.h"
#include "serverlink/adhocwindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class frmEmergency;
}
#include "serverlink/frmsocket.h"

class frmEmergency : public QWidget, public AdhocWindow {
    Q_OBJECT
public:
    explicit frmEmergency(QWidget* parent = nullptr);
    ~frmEmergency() override;

    void SetLink(frmSocket* link) { link_ = link; }
    void Load();

    void ReloadStaff(const QString& DCode, const QString& D2Code) { composer_->ReloadStaff(DCode, D2Code); }
    void ReloadGroupStaff(const QString& DCode) { composer_->ReloadGroupStaff(DCode); }
    void ReloadEmergency(const QString& DCode) { composer_->ReloadEmergency(DCode); }

    bool Sending() const { return sending_; }

    QList<AdhocRecipient> SelectedRecipients() const override { return composer_->SelectedRecipients(); }
    QString MessageText() const override { return composer_->MessageText(); }
    QString PhotoPath(int) const override { return QString(); }
    void SetSendingStatus(const QString&) override { ++sentCount_; }
    void KeepUnsentRecipients(const QList<AdhocRecipient>& unsent) override;
    void Tell(const QString& text) override;
    void ExplainStop(const QStringList& lines) override { stopNotes_ = lines; }
    void Refused(AdhocPart) override { refused_ = true; }

    void cmdSend_Click();
    void Command2_Click();

signals:
    void sendFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::frmEmergency> ui;
    AdhocComposer* composer_ = nullptr;
    QPointer<frmSocket> link_;
    bool loaded_ = false;
    bool sending_ = false;
    bool told_ = false;
    bool refused_ = false; // the send was refused before anything went out (already told why)
    bool keptCalled_ = false;
    QList<AdhocRecipient> unsent_;
    QStringList stopNotes_;
    int sentCount_ = 0;
};
