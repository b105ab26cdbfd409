#include "joblookup/joblookupwindows.h"

#include "foundation/captions.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"
#include "joblookup/frmquery.h"
#include "joblookup/frmreplymessage.h"
#include "joblookup/frmviewmessage.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <functional>
#include <memory>

namespace JobLookupWindows {

LookupNotifier* Notifier()
{
    static QPointer<LookupNotifier> notifier;
    if (!notifier)
        notifier = new LookupNotifier();
    return notifier;
}

QString PendingSendText()
{
    // In the chosen language: the box comes up over the main window's Exit or close.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<frmReplyMessage*>(w); f && f->Sending())
            return Module_Main::CaptionText(1951, QStringLiteral("A follow-up of job %1 is being sent and the server "
                                                                 "has not answered yet. Exit once its window has told "
                                                                 "whether it was saved."))
                .arg(f->JobId().trimmed());
        if (auto* a = qobject_cast<frmAssignJob*>(w); a && a->Sending())
            return Module_Main::CaptionText(1952, QStringLiteral("A re-assignment of job %1 is being sent and the "
                                                                 "server has not answered yet. Exit once its window "
                                                                 "has told whether it was saved."))
                .arg(a->JobId().trimmed());
        if (auto* c = qobject_cast<frmCourtesy*>(w); c && c->Sending())
            return Module_Main::CaptionText(1953, QStringLiteral("A courtesy call of job %1 is being sent and the "
                                                                 "server has not answered yet. Exit once its window "
                                                                 "has told whether it was saved."))
                .arg(c->JobId().trimmed());
    }
    return QString();
}

namespace {

// Opens the dialog; answered (when given) learns of every follow-up it saves, from the moment it
// opens: its load lets the event loop run (the server's answer, the lists), and a Send given
// meanwhile can save before the caller has the window.
frmReplyMessage* OpenFollowUp(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee,
                              std::function<void()> answered)
{
    auto* w = new frmReplyMessage();
    QObject::connect(w, &frmReplyMessage::listsChanged, Notifier(), &LookupNotifier::listsChanged);
    if (answered)
        QObject::connect(w, &frmReplyMessage::followUpSaved, w, [answered = std::move(answered)] { answered(); });
    QPointer<frmReplyMessage> alive(w);
    if (!w->ShowMessageDetail(jobNo, jobStatus, jobAssignee)) {
        if (alive)
            alive->deleteLater();
        return nullptr;
    }
    return alive;
}

} // namespace

frmReplyMessage* OpenFollowUpWindow(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee)
{
    return OpenFollowUp(jobNo, jobStatus, jobAssignee, nullptr);
}

bool ExecFollowUp(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee)
{
    auto saved = std::make_shared<bool>(false);
    QPointer<frmReplyMessage> w = OpenFollowUp(jobNo, jobStatus, jobAssignee, [saved] { *saved = true; });
    if (!w)
        return *saved;
    // Opened while a wait is on (another window's job waits for the server's answer), the window
    // stands without a loop of its own: that wait ends behind it, and what its end owes the server
    // (the job's new-job notice) goes out at once, not once the follow-up has closed. The answer is
    // then what was saved so far.
    if (Module_Common::HeldInput::Holding())
        return *saved;
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w)
        loop.exec();
    return *saved;
}

frmAssignJob* OpenAssignJobWindow(const QString& jobNo)
{
    auto* w = new frmAssignJob();
    QObject::connect(w, &frmAssignJob::listsChanged, Notifier(), &LookupNotifier::listsChanged);
    QObject::connect(w, &frmAssignJob::loadingText, Notifier(), &LookupNotifier::loadingText);
    if (!w->ShowMessageDetail(jobNo)) {
        w->deleteLater();
        return nullptr;
    }
    return w;
}

frmCourtesy* OpenCourtesyWindow(const QString& jobNo)
{
    auto* w = new frmCourtesy();
    QObject::connect(w, &frmCourtesy::listsChanged, Notifier(), &LookupNotifier::listsChanged);
    QObject::connect(w, &frmCourtesy::loadingText, Notifier(), &LookupNotifier::loadingText);
    if (!w->ShowMessageDetail(jobNo)) {
        w->deleteLater();
        return nullptr;
    }
    return w;
}

frmViewMessage* OpenJobViewWindow(const QString& jobNo)
{
    auto* w = new frmViewMessage();
    QObject::connect(w, &frmViewMessage::loadingText, Notifier(), &LookupNotifier::loadingText);
    if (!w->ShowMessageDetail(jobNo)) {
        w->deleteLater();
        return nullptr;
    }
    return w;
}

frmQuery* OpenQueryWindow()
{
    static QPointer<frmQuery> open;
    if (open) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* w = new frmQuery();
    QObject::connect(w, &frmQuery::loadingText, Notifier(), &LookupNotifier::loadingText);
    w->Load();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
    }
    w->show();
    open = w;
    return w;
}

void OpenQuery() { OpenQueryWindow(); }

void OpenAssignJob(const QString& jobNo) { OpenAssignJobWindow(jobNo); }
void OpenCourtesy(const QString& jobNo) { OpenCourtesyWindow(jobNo); }
void OpenJobView(const QString& jobNo) { OpenJobViewWindow(jobNo); }

} // namespace JobLookupWindows
