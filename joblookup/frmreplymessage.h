#pragma once
// frmReplyMessage: the follow-up dialog in which an operator settles one job: a follow-up text
// and the job's new status (completed, opened, pending, cancelled, or extended by days, hours
// and minutes), and for a completion or a cancellation the runner who settled it.
//
// Send builds the follow-up insert and the job's update (joblookup/followuprules.h) and sends
// them as one batch through the server link, waiting for the answer. Only when the server
// confirmed them does the dialog page the runners reminded of a cancelled or completed job,
// post the web endpoint's "completejob" notice for a completion, and ask the main window to
// reload (listsChanged); then it closes. A refused or unanswered batch, or an extension that
// cannot be computed, leaves the dialog open with what was entered and nothing else done.
//
// A batch whose answer never came (the link dropped or the server went quiet after it was sent)
// may or may not have run: the dialog looks in the database for the follow-up by its natural key
// (job, user, moment, status). Found, the follow-up is saved and the dialog finishes as after a
// confirmed Send; not found, the operator is told so, the entries are locked and the next Send
// looks again before it sends the very same batch, so a follow-up is never stored twice.
//
// The follow-up text cannot carry "|" nor Chr(2) to Chr(6) (no frame can): such characters are
// left out of the box as they are typed or pasted, and the status bar says so.
//
// A job another station settled or changed since the dialog opened (JobChangeCheck) is not
// followed up: Send stores nothing and says who did what and when. Alt+S is Send, Alt+H Help.
//
// The dialog is modal over the program but does not block its opener: ShowMessageDetail shows
// it and returns; followUpSaved() tells who cares that a follow-up was saved. While the batch
// waits for the server, Send is disabled and the dialog does not close.
#include "joblookup/followuprules.h"
#include "joblookup/jobchangecheck.h"
#include "joblookup/lookupwindowutil.h"

#include <QMainWindow>

#include <memory>
#include <optional>

namespace Ui {
class frmReplyMessage;
}
class frmSocket;

class frmReplyMessage : public QMainWindow {
    Q_OBJECT
public:
    explicit frmReplyMessage(QWidget* parent = nullptr);
    ~frmReplyMessage() override;

    // The server link to send through (default: the shared one). Set before ShowMessageDetail.
    void SetLink(frmSocket* link) { link_ = link; }

    // Loads the dialog for the job (strnStatus: the caller's status text of the job; listedAssignee:
    // the assignee its job-list row showed, "" when not known) and shows it modal; true once it is
    // shown (the answer to the operator's Send is followUpSaved). The dialog shows the job's status
    // as the database holds it and offers the statuses that follow from it; where that differs
    // from what the caller's row showed, a box says so before the person chooses.
    bool ShowMessageDetail(const QString& strJobId, const QString& strnStatus,
                           const QString& listedAssignee = QString());
    // The Send command's work; true when the follow-up was saved. False for a job the caller saw
    // completed and is asked to complete again (nothing is saved, the dialog closes), and for a
    // job another station changed since the dialog opened (nothing is saved, the person is told
    // who did what and when).
    bool SaveFollowUp(const QString& strJobId);
    void ApplySelectedLanguage();

    bool Saved() const { return saved_; }
    // Sending, or reading the job at Send before the send: Exit waits for both.
    bool Sending() const { return sending_ || reading_; }
    // The request is with the server, waiting for its answer (the read at Send is done).
    bool AwaitingAnswer() const { return sending_; }
    // A follow-up was sent without an answer and is not (yet) found in the database.
    bool OutcomePending() const { return pending_.has_value(); }
    QString JobId() const { return jobId_; }
    // The runner the runner box shows now (its id); "" when it shows none.
    QString RunnerId() const;

signals:
    // A follow-up of the job was saved (the dialog closes next).
    void followUpSaved(const QString& jobId);
    // The main window's lists should be reloaded.
    void listsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The statuses offered follow the status the opener lists the job with.
    void Load(const QString& listedStatus);
    // The runners into the runner box (what was typed matched against them); false when the
    // server could not give them (the box as it was).
    bool LoadRunners();
    // What a failed read of the runners is told with.
    QString RunnersUnreadText() const;
    void StatusClicked();
    // The statuses offered for a job of the status text; the one chosen stays while offered.
    void OfferStatuses(const QString& statusText);
    // The status label and the statuses offered as the job was read (seen_), when it was found.
    void ShowAsRead();
    void ToolbarButtonClick(const QString& key);
    bool Refuse(const QString& text);
    // Refuse, with the keyboard then in the box refused.
    bool RefuseIn(QWidget* box, const QString& text);
    // 1 when the change's follow-up is stored, 0 when not, -1 when that cannot be read.
    int StoredCount(const FollowUpRules::FollowUpChange& change) const;
    // What follows a saved batch: the pages, the web notice, the signals. note: what the operator
    // is told first ("" for a Send that was answered).
    bool Finish(frmSocket* link, const QString& jobText, const FollowUpRules::FollowUpChange& change,
                const QString& note);
    void LockEntries(bool locked);

    std::unique_ptr<Ui::frmReplyMessage> ui;
    frmSocket* link_ = nullptr;
    QString jobId_;
    bool saved_ = false;
    bool sending_ = false;
    bool reading_ = false; // the job is read at Send (off the GUI thread)
    bool opening_ = false; // the job is read as the window opens (on the station's worker)
    bool loaded_ = false;
    bool runnersRead_ = false; // the runner box lists the runners as read
    // The follow-up sent last whose answer never came, while it is not found stored.
    std::optional<FollowUpRules::FollowUpChange> pending_;
    // The job as the dialog opened on it.
    JobChangeCheck::State seen_;
    // The command against what the window shows (a Send given before it showed the job as read
    // is not done).
    std::unique_ptr<LookupWindowUtil::ShownJob> shownJob_;
};
