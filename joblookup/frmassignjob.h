#pragma once
// frmAssignJob: gives one job to another runner. It shows the job's details (the job detail
// panel) and offers every entry of the paging directory, or a free-text name, as the new
// assignee; Update hands the window's values to the server link's re-assignment command, which
// records the follow-up, writes the new assignee and announces the job once the server has
// confirmed. The main window's lists are then reloaded (listsChanged) and the window closes.
//
// A re-assignment sent whose answer never came may or may not have run: the window counts the
// job's follow-ups that carry the re-assignment's remark before it sends, and looks again after
// the lost answer. More: it is saved, the announcement goes out and the window finishes. Not
// more: the operator is told, the choice of assignee is locked, and the next Update looks once
// more before it sends the same re-assignment again, so it is never recorded twice.
//
// A job another station settled or changed since the window opened (JobChangeCheck) is not
// re-assigned: Update stores nothing and says who did what and when. Alt+S runs Update.
//
// The window opens with the keyboard in the runner box (type the first letters of a name, or
// move with the arrow keys). Update without a new assignee (no runner chosen, or the free-text
// option with no name) stores nothing, says so and puts the keyboard back in that box; Enter in
// the box before a runner is chosen chooses none and says so.
//
// Modeless; several may be open, each with its own job. While Update waits for the server the
// button is disabled and the window does not close.
#include "joblookup/jobchangecheck.h"
#include "joblookup/jobdetailpanel.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/followupwindows.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class frmAssignJob;
}
namespace Module_Common {
class ReadResult;
}
class frmSocket;

class frmAssignJob : public QWidget {
    Q_OBJECT
public:
    explicit frmAssignJob(QWidget* parent = nullptr);
    ~frmAssignJob() override;

    void SetLink(frmSocket* link) { link_ = link; }

    // Loads the window on the job, shows it modeless and fills the panel (once the refresh lock
    // is free); true once it is shown.
    bool ShowMessageDetail(const QString& strJobId);
    // The panel (no history tree here).
    JobDetailPanel::Result RefreshJobDetail();
    // The Update command's work: true when the server confirmed the re-assignment.
    bool SaveJob();

    // What the re-assignment command reads from the window.
    AssignJobSnapshot Snapshot() const;
    QString JobId() const { return jobId_; }
    // Sending, or reading the job at Send before the send: Exit waits for both.
    bool Sending() const { return sending_ || reading_; }
    // The request is with the server, waiting for its answer (the read at Send is done).
    bool AwaitingAnswer() const { return sending_; }
    // A re-assignment was sent without an answer and is not (yet) found in the database.
    bool OutcomePending() const { return pending_.has_value(); }
    // How often, and how far apart, the load waits for the refresh lock that another holds.
    int BusyRetries = 50;
    int BusyRetryMs = 200;

signals:
    void listsChanged();
    void loadingText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    // The runners' statement, and what a failed read of them is told with.
    static QString RunnersSql();
    static QString RunnersWhat();
    static QString RunnersKept();
    // The runners as read into the runner box, what was typed matched against them; false (the box
    // as it was) when the read failed.
    bool ListRunners(Module_Common::ReadResult& read);
    bool Refuse(const QString& text);
    // The one command (Update, Save) as the person gives it: done only against what the window shows.
    void Command();
    // The job and its details are on view (read at open, or by a Send): a command given meanwhile
    // is told once neither is still read.
    void ReadsOver();
    // What Enter on a runner box that chooses nobody says (typed: the box's text).
    QString NobodyChosenText(const QString& typed) const;
    // The job's follow-ups with the re-assignment's remark; -1 when they cannot be counted.
    int SavedCount(const AssignJobSnapshot& s, qint32 jobNo) const;
    // The job as it is now (JobChangeCheck::ReadWaiting), the command saying what it waits for.
    JobChangeCheck::State ReadWaiting(qint32 jobNo);
    // A re-assignment found stored although its answer was lost: the announcement, and what the
    // operator is told.
    bool FoundStored(frmSocket* link, const AssignJobSnapshot& s, qint32 jobNo, const QString& note);
    void LockChoice(bool locked);

    std::unique_ptr<Ui::frmAssignJob> ui;
    std::unique_ptr<JobDetailPanel> panel_;
    frmSocket* link_ = nullptr;
    QString jobId_;
    bool sending_ = false;
    bool reading_ = false; // the job is read at Send (off the GUI thread)
    bool opening_ = false; // the job is read as the window opens (on the station's worker)
    bool listing_ = false; // the runners are read as the window opens (on the station's worker)
    bool runnersRead_ = false; // the runner box lists the runners as read
    bool loading_ = false; // the job (its history) is being read through the link
    bool loaded_ = false;
    // The re-assignment sent last whose answer never came, and the count before it was sent.
    std::optional<AssignJobSnapshot> pending_;
    int pendingBaseline_ = -1;
    // The job as the window opened on it.
    JobChangeCheck::State seen_;
    // The command against what the window shows (a Send given before it showed the job as read
    // is not done).
    std::unique_ptr<LookupWindowUtil::ShownJob> shownJob_;
};
