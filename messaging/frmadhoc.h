#pragma once
// frmAdhoc ("Adhoc Messaging"): the ad-hoc messaging window, on two tabs.
//
// "Send Message": the operator chooses people and paging groups of the paging directory
// (AdhocComposer), writes the message within its length limits, recalls speed-dial codes and
// job-template texts, adds up to three photos through the photo chooser, and sends through the
// server link (frmSocket::SendEmergencyCmd), which reads this window as an AdhocWindow. The send
// shows its progress ("Sent to n of m recipient(s)") and the window stays usable meanwhile;
// Send and closing wait until it has ended. A send that ends early says so and keeps the
// recipients not sent, selected, with the message and the photos, for another try.
//
// "Check Message Status": the messages sent in a range of days, searchable by text or
// recipient, read on a thread of their own (BackgroundQuery) so the window answers while the
// database works; "List Jobs" says "Loading..." meanwhile, a new request stops and replaces the one
// running, and a failed read is told in a box. A clicked row shows its text, its sender and up to three photos downloaded from
// the web folder of the server host (the URL setting). A photo opens on the desktop only when
// its address is an http(s) address of that web folder.
#include "messaging/adhoccomposer.h"
#include "serverlink/adhocwindow.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmAdhoc;
}
class QLabel;
class QNetworkAccessManager;
namespace Module_Common {
class BackgroundQuery;
}
class QNetworkReply;
#include "messaging/frmchoosepicture.h"
#include "serverlink/frmsocket.h"

class frmAdhoc : public QWidget, public AdhocWindow {
    Q_OBJECT
public:
    explicit frmAdhoc(QWidget* parent = nullptr);
    ~frmAdhoc() override;

    // The server link the send goes through (else the program's shared one).
    void SetLink(frmSocket* link) { link_ = link; }
    // The window's opening: runs once, before it is first shown.
    void Load();

    AdhocComposer& Composer() { return *composer_; }
    void ReloadStaff(const QString& DCode, const QString& D2Code) { composer_->ReloadStaff(DCode, D2Code); }
    void ReloadGroupStaff(const QString& DCode) { composer_->ReloadGroupStaff(DCode); }
    void ReloadEmergency(const QString& DCode) { composer_->ReloadEmergency(DCode); }
    // The history list: the whole range for an empty text, else the search of txtFind. The list
    // is emptied and its rows are read off the GUI thread: historyLoaded() follows. A request
    // made while a read runs replaces it: the running statement is stopped in the database and
    // the newest request read next (the rows of the one replaced are not shown).
    void ReloadJobs(const QString& search);
    bool HistoryLoading() const;

    // Photo slots 0-2: the picture and its path; false when all three are filled (the box
    // "Max 3 photos allowed!" is shown) or the picture cannot be read.
    bool AddPhoto(const QString& path);
    void ClearPhotos();
    // The chooser the "Photo" button opened (null while closed).
    frmChoosePicture* PictureChooser() const { return chooser_; }

    bool Sending() const { return sending_; }
    bool PhotosLoading() const { return photoReply_ != nullptr; }
    // The longest one photo download may take.
    int DownloadTimeoutMs = 30000;
    // How a photo address is opened on the desktop (tests replace it).
    std::function<bool(const QUrl&)> openOnDesktop;

    // AdhocWindow: what the server link reads and writes.
    QList<AdhocRecipient> SelectedRecipients() const override { return composer_->SelectedRecipients(); }
    QString MessageText() const override { return composer_->MessageText(); }
    QString PhotoPath(int slot) const override;
    void SetSendingStatus(const QString& text) override;
    void KeepUnsentRecipients(const QList<AdhocRecipient>& unsent) override;
    void Tell(const QString& text) override;
    void ExplainStop(const QStringList& lines) override { stopNotes_ = lines; }
    void Refused(AdhocPart part) override { refused_ = part; }

    // The buttons and events.
    void cmdSend_Click();
    void cmdPicture_Click();
    void Command2_Click();
    void Command3_Click();
    void OpenPhoto(int slot);

signals:
    // A send has ended (ok: at least one message confirmed).
    void sendFinished(bool ok);
    // The photos of a clicked history row have all been fetched, or the walk stopped.
    void photosLoaded();
    // The history's rows are in the list (ok), or the read failed and was told.
    void historyLoaded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SSTab1_Click(int tab);
    void lstJobs_ItemClick();
    void NextPhoto();
    void PhotoArrived();
    void EndPhotos(const QString& failure);
    void ClearHistoryPhotos();
    void ShowHistoryLoading(bool loading);
    void StartHistoryRead();
    void HistoryRead();
    QString PhotoBase() const;

    std::unique_ptr<Ui::frmAdhoc> ui;
    AdhocComposer* composer_ = nullptr;
    QPointer<frmSocket> link_;
    QPointer<frmChoosePicture> chooser_;
    bool loaded_ = false;
    // The send in progress.
    bool sending_ = false;
    bool told_ = false;
    bool keptCalled_ = false;
    QList<AdhocRecipient> unsent_;
    QStringList stopNotes_;
    std::optional<AdhocPart> refused_; // the send was refused: what must change
    // The progress line: the people paged of the people chosen.
    QString SentText() const;
    int sentCount_ = 0;
    int total_ = 0; // -1: not known
    QString TotalText() const;
    // The history's read: the one running, the statement of a request made meanwhile.
    Module_Common::BackgroundQuery* historyRead_ = nullptr;
    QString historySql_;
    bool historyDue_ = false;
    bool historyDropped_ = false; // the running read's rows are not wanted (a refused search)
    // The history's photo walk.
    QNetworkAccessManager* web_ = nullptr;
    QNetworkReply* photoReply_ = nullptr;
    QStringList photoPaths_;
    int photoSlot_ = 0;
    QString photoAddress_;
};
