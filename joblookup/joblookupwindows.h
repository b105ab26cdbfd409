#pragma once
// Opening the job-settling windows, as the main window's job list opens them (its pop-up menu,
// its Reply button and the double-click of its lists), and what those windows ask of the main
// window.
//
// Each opener creates a new window on the job number: the follow-up dialog (modal over the
// program, offered the statuses by the status its opener gives, as the opener lists the job), the re-assignment form, the courtesy-call form and the job view
// (modeless; any number may be open). The windows send through the shared server link
// (Globals::SocketForm).
//
// A window that saved a change asks the main window to reload its lists through
// Notifier()->listsChanged(); the detail loaders' "Loading .." text for the main window's
// fourth status panel comes through Notifier()->loadingText(). The lead connects both once.
#include <QObject>
#include <QString>

class frmAssignJob;
class frmCourtesy;
class frmQuery;
class frmReplyMessage;
class frmViewMessage;

namespace JobLookupWindows {

class LookupNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // A follow-up, re-assignment or courtesy call was saved: reload the main window's lists.
    void listsChanged();
    // The text of the main window's fourth status panel.
    void loadingText(const QString& text);
};

// The one notifier of the program (created on first use).
LookupNotifier* Notifier();

// The job list's commands. Each returns at once; the window it opened is returned by the
// "...Window" forms (null when the window could not be opened).
void OpenAssignJob(const QString& jobNo);
void OpenCourtesy(const QString& jobNo);
void OpenJobView(const QString& jobNo);

// What Exit tells the person while a follow-up, a re-assignment or a courtesy call waits for the
// server's answer ("" when none does): the program must not end before the window has told
// what was stored.
QString PendingSendText();

// The follow-up dialog with the status text and the assignee its caller passes (the job list's
// Reply command passes its row's; the job view passes ""): what differs in the database is told
// as the dialog opens.
frmReplyMessage* OpenFollowUpWindow(const QString& jobNo, const QString& jobStatus,
                                    const QString& jobAssignee = QString());
// The follow-up dialog as a command that returns when the dialog has closed: true when a
// follow-up was saved (for a caller that wants the answer, such as a hook that returns it).
// Opened while a wait is on (another window waits for the server), it returns once the dialog is
// up, false, and the dialog stands without a loop of its own.
bool ExecFollowUp(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee = QString());
frmAssignJob* OpenAssignJobWindow(const QString& jobNo);
frmCourtesy* OpenCourtesyWindow(const QString& jobNo);
frmViewMessage* OpenJobViewWindow(const QString& jobNo);

// The query window (the main window's File > Query and its toolbar's Query button): one window
// at most, modeless, centred on the screen when it first shows; opening it while it is open
// brings that window to the front. Closing it unloads it, so the next opening loads it afresh.
// Its "Loading .." texts come through Notifier()->loadingText().
void OpenQuery();
frmQuery* OpenQueryWindow();

} // namespace JobLookupWindows
