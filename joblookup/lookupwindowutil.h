#pragma once
// Small pieces the job-settling windows share: the server link they send through, the help
// file, the status bar's panels and the refusal of a close while a request waits.
#include "joblookup/jobchangecheck.h"
#include "joblookup/jobdetailpanel.h"

#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QObject;
class QStatusBar;
class QWidget;
class frmSocket;

namespace LookupWindowUtil {

// The captions of the job's detail labels the re-assignment and courtesy-call windows share (the
// date, added by, room, job, runner and remarks lines), in the chosen language.
void ApplyJobDetailCaptions(QWidget* window);

// The link given to the window, else the shared one (Globals::SocketForm); null when none.
frmSocket* LinkOr(frmSocket* given);
// Opens the help file (VADazuze.chm in the program folder) with the desktop's viewer.
void OpenHelp();
// "Ready", the date and the time as the status bar's panels StatusBar1_1 .. StatusBar1_3.
void AddStatusPanels(QStatusBar* bar);
// The main window's icon, when there is a main window.
void TakeMainIcon(QWidget* window);
// Runs attempt now and, while it answers false (the refresh lock is held by someone else),
// again every intervalMs, at most retries more times, as long as context lives.
void RetryWhileBusy(QObject* context, std::function<bool()> attempt, int retries, int intervalMs);
// The trimmed text of number + the language offset, with the default when there is none (a
// failed lookup gives the default too, and leaves no error behind).
QString Caption(qint32 number, const QString& defaultText);
// What the operator is told when a request failed: the unreachable text when the link says the
// server could not be reached, that the server cannot reach its database when the reply to this
// request said so ("ERR" "DB"), else refusal.
QString FailureText(frmSocket* link, const QString& notDone, const QString& refusal);
// The number a count statement gives (its first field), -1 when it cannot be read; a failed
// read leaves no error behind.
int CountOf(const QString& sql);
// A save the form refuses: reported under "SaveJob : " and shown in an error box; false.
bool RefuseSave(QWidget* window, const QString& text);
// The number of the job a form's save goes to: a whole number from 0 to 2147483647. Otherwise
// nothing, after RefuseSave of '"<id>" is no job number: ' + notNumber.
std::optional<qint32> SaveTarget(QWidget* window, const QString& jobId, const QString& notNumber);
// What a Send is refused with when the window's job details (the panel) could not be read before:
// the Send read them again (result: how that went; shown: what the panel says now). Nothing is sent
// this time: read, they are on view and the next Send stores the change; not read, the next Send
// reads them again.
QString DetailsReadAtSendText(qint32 jobNo, JobDetailPanel::Result result, const QString& shown);

// The job as it is now (JobChangeCheck::ReadWaiting) for a form whose one command is the button:
// *reading is true and the button disabled while the read runs, and the button says so while the
// read waits for another station.
JobChangeCheck::State ReadJobWaiting(QAbstractButton* command, bool* reading, qint32 jobNo);

// The job a settling window opens on, read without holding it (JobChangeCheck::ReadLater): the
// window is up at once; *opening is true and reading(true) says so until the job is read; then
// *seen holds it, reading(false), a job that could not be read is told (a wait for another
// station's lock as such), and read runs with the job's newest acts. A job id that is no job
// number is not read (*seen as never read).
void ReadJobAtOpen(QWidget* window, const QString& jobId, bool* opening, JobChangeCheck::State* seen,
                   std::function<void(bool reading)> reading,
                   std::function<void(const JobChangeCheck::LatestActs& latest)> read = {});
// A Send given while the job is still read at open waits for that read (the window's event loop
// runs; a Send given meanwhile is not taken twice: *busy is true during the wait).
void WaitForReadAtOpen(const bool* opening, bool* busy);

// The one command of a settling window against what the window shows, the window's shown state as
// held input keeps it (HeldInput::ShownChanged). What it shows changes at moments (Changed: its read
// at open has ended, a box has told what a command came to, and what the held input's watch sees
// change); a command given before the last of them was given against what the person no longer
// sees (held during a wait and delivered after it, given while the job was read): it is not done,
// and one box says so and to give it again. A command given against what is still shown is done.
class ShownJob {
public:
    // command: the command's name as its button shows it; jobId: the window's job.
    ShownJob(QWidget* window, std::function<QString()> command, std::function<QString()> jobId);
    // What the window shows changed now.
    void Changed();
    // The moment the command being run now was given (the input that gave it).
    static quint64 Given();
    // Whether the command given at `given` goes on; false when the window changed what it shows
    // since (the person is told).
    bool Holds(quint64 given);
    // A command given while another runs or the window reads its job: it is not done; the person
    // is told once that is over (Over), when the window is still up.
    void Meanwhile() { meanwhile_ = true; }
    void Over();
    // The box of a command that was not done.
    QString NotDoneText() const;
    // A command of the window (its Send): given while a read or a command of the window runs
    // (busy), it is not done and told once that is over; else the reads still under way are waited
    // for (what is given meanwhile is held), and `act` runs only while the job the command was
    // given against is still shown. When act says false, the box that said what it came to is what
    // the window shows now, and readsOver runs while the window is up.
    void Command(bool busy, const std::function<void()>& waitForReads, const std::function<bool()>& act,
                 const std::function<void()>& readsOver);

private:
    QWidget* window_;
    std::function<QString()> command_;
    std::function<QString()> jobId_;
    bool meanwhile_ = false;
};

// A toolbar command of a window without a menu bar: Alt and the key run it, from any box of the
// window, and its button shows the key underlined; whenever the command's caption changes (a
// language chosen) the mark follows it.
// (The key is marked as Module_Main::WithAccessKey marks it.)
void KeyOnButton(QAction* command, QChar key);
// The same for a push button.
void KeyOnButton(QAbstractButton* button, QChar key);

} // namespace LookupWindowUtil
