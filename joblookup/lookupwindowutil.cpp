/*
 * Helpers shared by the windows that show and change a job: captions and status panels, the checks
 * and texts around a save, and reads during which the window stays alive. The reads work through
 * flags the window owns: ReadJobAtOpen sets its opening flag and clears it when the answer
 * arrives, and WaitForReadAtOpen handles events until then. ShownJob guards a command against a
 * display that changed after the command was given: it notes the input's number, waits for the
 * reads, and acts only if the window still shows the same. If not, the person is told to look and
 * give the command again.
 */
#include "joblookup/lookupwindowutil.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "serverlink/frmsocket.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <utility>

namespace LookupWindowUtil {

void ApplyJobDetailCaptions(QWidget* window)
{
    Module_Main::ApplyNamedCaptions(window, {{"lblDate", -1, 29},
                                             {"lblAddedBy", -1, 30},
                                             {"Label11", -1, 82},
                                             {"Label4", -1, 55},
                                             {"Label6", -1, 68},
                                             {"Label10", -1, 47},
                                             {"Label9", -1, 48},
                                             {"Label5", -1, 52},
                                             {"Label7", -1, 83},
                                             {"Label8", -1, 84},
                                             {"Label12", -1, 973}});
}

// A given link wins over the program's shared one. The result is null when the shared form is
// missing or of another class, so callers must allow for that, as FailureText does.
frmSocket* LinkOr(frmSocket* given)
{
    if (given)
        return given;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void OpenHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Module_Main::InProgramFolder(QStringLiteral("VADazuze.chm"))));
}

void AddStatusPanels(QStatusBar* bar)
{
    if (!bar)
        return;
    // One clock reading feeds both panels, so date and time cannot fall on different sides of
    // midnight. The texts are set once and not updated here.
    const QDateTime now = Clock::Now();
    const QString texts[] = {QStringLiteral("Ready"), Module_Common::FormatDate(now, QStringLiteral("dd/mm/yyyy")),
                             Module_Common::FormatDate(now, QStringLiteral("hh:mm AMPM"))};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        // Only the first panel stretches; the date and time keep to their own width.
        bar->addWidget(panel, i == 0 ? 1 : 0);
    }
}

void TakeMainIcon(QWidget* window)
{
    if (window && Globals::MainForm)
        window->setWindowIcon(Globals::MainForm->windowIcon());
}

// The attempt returns true once it is done or needs no repeat. The first try is made at once and
// retries counts the further ones, so 3 means at most four tries; after the last one it gives up
// silently.
void RetryWhileBusy(QObject* context, std::function<bool()> attempt, int retries, int intervalMs)
{
    if (attempt() || retries <= 0)
        return;
    // The context object owns the wait: if it is destroyed first, the pending try is dropped. The
    // lambda is mutable so that the attempt can be moved on into the next round.
    QTimer::singleShot(intervalMs, context, [context, attempt = std::move(attempt), retries, intervalMs]() mutable {
        RetryWhileBusy(context, std::move(attempt), retries - 1, intervalMs);
    });
}

QString Caption(qint32 number, const QString& defaultText)
{
    qint32 n = 0;
    if (!Module_Main::NumberWithOffset(number, &n)) { // adds the language's offset
        // Both failure paths clear the recorded error, so a missing caption is not mistaken for a
        // failure of the caller's own work.
        Module_Common::ClearError();
        return defaultText.trimmed();
    }
    bool ok = false;
    const QString text = Module_Main::LoadLangString(n, defaultText, &ok);
    if (!ok) {
        Module_Common::ClearError();
        return defaultText.trimmed();
    }
    return text.trimmed();
}

// The order of the tests matters: without a reachable server there is no reply to interpret, and
// the refusal text fits only when neither the link nor the server's database is the cause. It
// reads the link's present state, so ask before sending anything else.
QString FailureText(frmSocket* link, const QString& notDone, const QString& refusal)
{
    if (!link || link->ServerUnreachable())
        return frmSocket::UnreachableText(notDone);
    // The reply to this request says why: the server's own database, as the job-entry forms tell it.
    if (link->ServerDatabaseDown())
        return Module_Main::CaptionText(1525, QStringLiteral("The call-center server cannot reach its database: "
                                                             "%1. Nothing was changed; send again once the "
                                                             "server's database is back."))
            .arg(notDone);
    return refusal;
}

// Keeps "could not be read" apart from a true zero: a failed read, no row, or a first column that
// is no whole number gives -1, while "0" gives 0.
int CountOf(const QString& sql)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    read.Told(Module_Main::CaptionText(2155, QStringLiteral("the rows saved"))); // a count that cannot be read is told by the caller's own text (-1)
    Module_Common::Recordset* rs = read.Rows();
    Module_Common::ClearError();
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return -1;
    bool ok = false;
    const int n = rs->Text(0).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// The result is false every time, so a save routine can refuse and leave in one return statement.
bool RefuseSave(QWidget* window, const QString& text)
{
    Module_Common::ReportError(window, QStringLiteral("SaveJob : "), false, Module_Common::ErrNo::InvalidArgument, text);
    Module_Common::ShowErrorBox(text, window);
    return false;
}

std::optional<qint32> SaveTarget(QWidget* window, const QString& jobId, const QString& notNumber)
{
    double v = 0;
    // The range is tested on the double, which holds every 32-bit integer exactly, before ToLong
    // narrows it. A value of 12.5 or 2147483648 is refused; 0 and 2147483647 pass.
    if (!Module_Common::IsNumeric(jobId, &v) || v != std::floor(v) || v < 0 || v > 2147483647.0) {
        RefuseSave(window, Module_Main::CaptionText(1689, QStringLiteral("\"%1\" is no job number: %2")).arg(jobId, notNumber));
        return std::nullopt;
    }
    return Module_Common::ToLong(jobId);
}

// Words the outcome of reading the job again at Send, when the read at opening had failed. Each of
// the three texts says that nothing was saved, so the caller must stop the save whatever the
// result was.
QString DetailsReadAtSendText(qint32 jobNo, JobDetailPanel::Result result, const QString& shown)
{
    if (result == JobDetailPanel::Result::Loaded)
        return Module_Main::CaptionText(1353, QStringLiteral("The details of job %1 could not be read when this window "
                                                             "opened; they are read now and the window shows them. "
                                                             "Nothing was saved: look at them, then send again to store "
                                                             "your change."))
            .arg(jobNo);
    if (result == JobDetailPanel::Result::Busy)
        return Module_Main::CaptionText(1354, QStringLiteral("The details of job %1 could not be read when this window "
                                                             "opened, and the job list is being read now. Nothing was "
                                                             "saved: send again in a moment, and the window reads the "
                                                             "job first."))
            .arg(jobNo);
    // For any other result the text in shown comes first, on its own line, followed by what to do
    // next.
    return shown + QLatin1Char('\n') +
           Module_Main::CaptionText(1355, QStringLiteral("Nothing was saved. What you entered is kept: send again in a "
                                                         "moment, and the window reads the job first."));
}

// The button is disabled and the flag set for the length of the read, so the same command cannot
// be started a second time meanwhile. Button and flag are both used after the read returns, so
// they must outlive the call.
JobChangeCheck::State ReadJobWaiting(QAbstractButton* command, bool* reading, qint32 jobNo)
{
    *reading = true;
    command->setEnabled(false);
    // Kept before the read starts, because the callback replaces the button's text while waiting
    // and needs the old one to put back.
    const QString caption = command->text();
    const JobChangeCheck::State now = JobChangeCheck::ReadWaiting(jobNo, [command, caption](bool waiting) {
        command->setText(waiting ? JobChangeCheck::WaitingText() : caption);
    });
    command->setEnabled(true);
    *reading = false;
    return now;
}

// Starts the read and returns; the answer arrives later in the lambda. The flag and the state are
// written through plain pointers at that time, so they must live as long as the window, typically
// as its members.
void ReadJobAtOpen(QWidget* window, const QString& jobId, bool* opening, JobChangeCheck::State* seen,
                   std::function<void(bool reading)> reading,
                   std::function<void(const JobChangeCheck::LatestActs& latest)> read)
{
    bool ok = false;
    const qint64 n = jobId.trimmed().toLongLong(&ok);
    // An id that is no whole number in range starts no read: the state is reset, the opening flag
    // stays as it was and neither callback runs.
    if (!ok || n < 0 || n > 2147483647) {
        *seen = JobChangeCheck::State();
        return;
    }
    const qint32 jobNo = qint32(n);
    *opening = true;
    if (reading)
        reading(true);
    // The flag is already set at this point, so an answer clears it however soon it comes.
    JobChangeCheck::ReadLater(jobNo, window,
                              [window, jobNo, opening, seen, reading = std::move(reading), read = std::move(read)](
                                  const JobChangeCheck::State& now, const JobChangeCheck::LatestActs& latest) {
                                  *seen = now;
                                  *opening = false;
                                  // The state is stored and the flag cleared before any callback
                                  // or message box runs. A box handles events, and whatever runs
                                  // then must find the read finished.
                                  if (reading)
                                      reading(false);
                                  if (!now.read)
                                      Module_Common::ShowInfoBox(JobChangeCheck::UnreadAtOpenText(jobNo, now), window);
                                  // Runs after a failed read as well; the callback has to tell
                                  // from the stored state whether the job was read.
                                  if (read)
                                      read(latest);
                              });
}

// Holds the caller here while events go on being handled, since the answer that clears the flag
// arrives as one. While it loops, busy tells the window's other commands that one is under way. It
// has no time limit of its own and ends only when the flag is cleared.
void WaitForReadAtOpen(const bool* opening, bool* busy)
{
    if (!*opening)
        return;
    *busy = true;
    // WaitForMoreEvents sleeps until something arrives, so the loop does not use up the processor.
    while (*opening)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    *busy = false;
}

ShownJob::ShownJob(QWidget* window, std::function<QString()> command, std::function<QString()> jobId)
    : window_(window), command_(std::move(command)), jobId_(std::move(jobId))
{
    Changed();
}

// To be called whenever the window shows something new: input given before this moment then no
// longer passes Holds.
void ShownJob::Changed() { Module_Common::HeldInput::ShownChanged(window_); }

quint64 ShownJob::Given() { return Module_Common::HeldInput::LastGiven(); }

bool ShownJob::Holds(quint64 given)
{
    if (Module_Common::HeldInput::ShownAsAt(window_, given))
        return true;
    // Cleared because the box below tells the same thing; otherwise Over() would show it a second
    // time. It happens before the box, which lets events run.
    meanwhile_ = false;
    Module_Common::ShowInfoBox(NotDoneText(), window_);
    return false;
}

// Runs one command from its click to its end. While another is busy it is only noted and not run.
// Otherwise it waits for the reads, checks that the display still matches, and calls act. A true
// from act ends the matter; after a false the window counts as changed and, if still visible,
// readsOver runs.
void ShownJob::Command(bool busy, const std::function<void()>& waitForReads, const std::function<bool()>& act,
                       const std::function<void()>& readsOver)
{
    // Taken before the wait, during which newer input can arrive and move the number on.
    const quint64 given = Given();
    if (busy) {
        Meanwhile();
        return;
    }
    // What is given the window while it sends waits for the outcome (see frmReplyMessage).
    const Module_Common::HeldInput held(window_);
    waitForReads();
    // The order keeps act from running at all when the display has changed; Holds has then already
    // told the person.
    if (!Holds(given) || act())
        return;
    Changed();
    // The window may have been closed while act was running.
    if (window_->isVisible())
        readsOver();
}

void ShownJob::Over()
{
    // The flag is reset before the box opens, so a call made while the box is up does not show
    // another. Several commands noted meanwhile lead to one message.
    if (std::exchange(meanwhile_, false))
        Module_Common::ShowInfoBox(NotDoneText(), window_);
}

QString ShownJob::NotDoneText() const
{
    // Takes out the bracketed form whole before single marks: "Send(&S)" and "&Send" both become
    // "Send". Were only the "&" removed, "(S)" would stay behind.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&"));
    const QString command = command_().remove(accessKey).trimmed();
    return Module_Main::CaptionText(1950, QStringLiteral("%1 was given before this window showed job %2 as it is now, "
                                                         "and was not done: look at the job, then give %1 again."))
        .arg(command, jobId_().trimmed());
}

void KeyOnButton(QAction* command, QChar key)
{
    // A toolbar button shows the icon text, which without one of its own is the caption with
    // its mark taken out: the marked caption becomes the icon text.
    const auto mark = [command, key] {
        const QString marked = Module_Main::WithAccessKey(command->text(), key);
        // Setting the icon text sends changed, which runs this again through the connection below;
        // leaving an equal text alone lets that come to rest.
        if (command->iconText() != marked)
            command->setIconText(marked);
        command->setToolTip(QString(marked).remove(QLatin1Char('&')).trimmed() + QStringLiteral(" (Alt+") +
                            key.toUpper() + QLatin1Char(')'));
    };
    mark();
    // Repeats the marking whenever the action's caption changes, for instance to another language.
    // The action is also the receiver, so the connection ends with it.
    QObject::connect(command, &QAction::changed, command, mark);
}

// Marks the present caption once. A caption set later comes without the mark, so call this after
// the captions are applied.
void KeyOnButton(QAbstractButton* button, QChar key)
{
    button->setText(Module_Main::WithAccessKey(button->text(), key));
}

} // namespace LookupWindowUtil
