#pragma once
// frmCourtesy: records a courtesy call made to the guest of one job: when the call was made,
// by whom, the guest's feedback and remarks. The job's details and history (the job detail
// panel) are on the first tab, the questionnaire on the second, where the window opens.
//
// Save hands the window's values to the server link's courtesy command, which records the call
// (awaited), marks the job as courtesy-called and announces it. When the call was recorded but
// the mark was not confirmed, the window keeps the call (the questionnaire is locked) and the
// next Save only marks the job: a call is never recorded twice by this window. When the answer to
// the call's record itself is lost, the window counts the job's calls again: more than before
// the Save, the call is in (as above); not more, the questionnaire is locked all the same and the
// next Save counts once more before it sends the same call again.
//
// A job another station settled or changed since the window opened (JobChangeCheck) gets no
// call: Save stores nothing and says who did what and when. Alt+S runs Save. The window opens
// with the keyboard in "Call Made By"; a call saved with that box empty is recorded without an
// agent, as the courtesy record has always allowed.
//
// Modeless; several may be open. While Save waits for the server the button is disabled and
// the window does not close.
#include "joblookup/jobchangecheck.h"
#include "joblookup/jobdetailpanel.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/followupwindows.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class frmCourtesy;
}
class frmSocket;

class frmCourtesy : public QWidget {
    Q_OBJECT
public:
    explicit frmCourtesy(QWidget* parent = nullptr);
    ~frmCourtesy() override;

    void SetLink(frmSocket* link) { link_ = link; }

    // Loads the window on the job, shows it modeless and fills the panel and the history (once
    // the refresh lock is free); true once it is shown.
    bool ShowMessageDetail(const QString& strJobId);
    JobDetailPanel::Result RefreshJobDetail();
    bool RefreshtvwHistory();
    // The Save command's work: true when the call is recorded and the job marked.
    bool SaveJob();

    CourtesySnapshot Snapshot() const;
    QString JobId() const { return jobId_; }
    // Sending, or reading the job at Send before the send: Exit waits for both.
    bool Sending() const { return sending_ || reading_; }
    // The request is with the server, waiting for its answer (the read at Send is done).
    bool AwaitingAnswer() const { return sending_; }
    // How often, and how far apart, the load waits for the refresh lock that another holds.
    int BusyRetries = 50;
    int BusyRetryMs = 200;
    // True once this window's call is in the database while the job's mark is still missing.
    bool CallRecorded() const { return callRecorded_; }

signals:
    void listsChanged();
    void loadingText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Refuse(const QString& text);
    // The one command (Update, Save) as the person gives it: done only against what the window shows.
    void Command();
    // The job and its details are on view (read at open, or by a Send): a command given meanwhile
    // is told once neither is still read.
    void ReadsOver();
    int CallCount(qint32 jobNo) const;
    // The job as it is now (JobChangeCheck::ReadWaiting), the command saying what it waits for.
    JobChangeCheck::State ReadWaiting(qint32 jobNo);
    bool MarkOnly(frmSocket* link, const CourtesySnapshot& s, qint32 jobNo);
    void LockCall(bool locked);

    std::unique_ptr<Ui::frmCourtesy> ui;
    std::unique_ptr<JobDetailPanel> panel_;
    frmSocket* link_ = nullptr;
    QString jobId_;
    bool sending_ = false;
    bool reading_ = false; // the job is read at Send (off the GUI thread)
    bool opening_ = false; // the job is read as the window opens (on the station's worker)
    bool loading_ = false; // the job (its history) is being read through the link
    bool callRecorded_ = false;
    // The call sent last whose record was not answered, and the job's call count before it.
    std::optional<CourtesySnapshot> pending_;
    int pendingBaseline_ = -1;
    // The job as the window opened on it.
    JobChangeCheck::State seen_;
    // The command against what the window shows (a Send given before it showed the job as read
    // is not done).
    std::unique_ptr<LookupWindowUtil::ShownJob> shownJob_;
};
