#pragma once
// The job detail and history panel: the one loader behind the four windows that show a job
// (the job view, the query window, the courtesy-call and the re-assignment forms). Each window
// hands over its own controls and its variant; the panel asks the server link for the job's
// row, its follow-ups and its reminders and fills those controls (values: jobdetailrules.h).
//
// The refresh lock (Globals::Session.RefreshBusy) is shared with the main window's refresh: a
// load takes it when it is free and releases it only when it took it. The job view, the
// courtesy-call and the re-assignment forms skip their load while someone else holds it (Busy);
// the query window loads all the same but leaves another holder's lock alone.
//
// A job that is not found, a job whose read failed at the server (another station's lock waited
// for, its database's refusal) and a server that cannot be reached each clear the value labels
// and the description and say which it is in the description box: a failed read is never told
// as a job that is not there (Result::Failed, not NotFound).
//
// The server queries wait with the event loop running: the window must stay alive meanwhile
// (the windows refuse to close while a load of theirs runs).
#include "joblookup/jobdetailrules.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class frmSocket;

class JobDetailPanel {
public:
    using Variant = JobDetailRules::Variant;

    // The window's controls (the ones a variant does not have stay null).
    struct Controls {
        QLabel* addedDate = nullptr; // lblAddedDate
        QLabel* addedBy = nullptr;   // lblAddedUser (lblAddedBy in the query window)
        QLabel* requestedBy = nullptr;
        QLabel* jobType = nullptr;
        QLabel* roomNo = nullptr;
        QLabel* extNo = nullptr;
        QLabel* assignTo = nullptr;
        QLabel* status = nullptr;
        QLabel* settledBy = nullptr;
        QLabel* dateSettled = nullptr;
        QPlainTextEdit* description = nullptr; // txtMessage (txtJobDescription)
        QLabel* itemCode = nullptr;            // hidden lblItemCode
        QLabel* jobIdLabel = nullptr;          // lblJobID (lblJobId)
        QTreeWidget* history = nullptr;        // tvwHistory
    };

    enum class Result { Loaded, NotFound, Busy, Failed };

    JobDetailPanel(Variant variant, Controls controls);

    // The job's row into the labels, then (all but the re-assignment form) the history tree.
    Result RefreshJobDetail(frmSocket* link, const QString& jobId);
    // The history tree: the root, the follow-ups, then the reminders. True when it ran to its end.
    bool RefreshtvwHistory(frmSocket* link, const QString& jobId);

    // True when the last load found the job.
    bool Loaded() const { return loaded_; }
    // The date added as the labels show it ("" until a job was loaded).
    QString AddedDateText() const { return addedDate_; }
    // What the last load told the operator ("" after a found job).
    QString Message() const { return message_; }

    // The text of the main window's fourth status panel ("Loading .." and the lock's state).
    std::function<void(const QString&)> loadingText;

    // What the description box says while a job not shown yet is read.
    static QString ReadingText();

    // The node of the tree with the key (null when none).
    static QTreeWidgetItem* NodeByKey(QTreeWidget* tree, const QString& key);
    // A node's key, also given as the row's key of the program's lists (Module_Common::ItemKeyRole),
    // and its picture, past the lists' roles.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 16;

private:
    void Fill(const JobDetailRules::Detail& d, const QString& jobId);
    void ClearValues(const QString& why);
    void SayLoading();

    Variant variant_;
    Controls c_;
    bool loaded_ = false;
    QString addedDate_;
    QString message_;
};

namespace JobDetailPanelSetup {

// The value labels and the description box of a form that names them as the job view does
// (lblAddedUser, txtMessage); the optional controls (item code, job id, history) stay null for
// the caller to add.
template <class Form>
JobDetailPanel::Controls StandardControls(Form* ui)
{
    JobDetailPanel::Controls c;
    c.addedDate = ui->lblAddedDate;
    c.addedBy = ui->lblAddedUser;
    c.requestedBy = ui->lblRequestedBy;
    c.jobType = ui->lblJobType;
    c.roomNo = ui->lblRoomNo;
    c.extNo = ui->lblExtNo;
    c.assignTo = ui->lblAssignTo;
    c.status = ui->lblStatus;
    c.settledBy = ui->lblSettledBy;
    c.dateSettled = ui->lblDateSettled;
    c.description = ui->txtMessage;
    return c;
}

// The window's panel, its "Loading .." texts passed on through the window's loadingText signal.
template <class Window>
std::unique_ptr<JobDetailPanel> Make(Window* window, JobDetailPanel::Variant variant,
                                     const JobDetailPanel::Controls& controls)
{
    auto panel = std::make_unique<JobDetailPanel>(variant, controls);
    panel->loadingText = [window](const QString& text) { emit window->loadingText(text); };
    return panel;
}

} // namespace JobDetailPanelSetup
