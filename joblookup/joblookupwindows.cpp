#include "joblookup/joblookupwindows.h"

#include "foundation/globals.h"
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QString what;
        QString job;
        if (auto* f = qobject_cast<frmReplyMessage*>(w); f && f->Sending())
            what = QStringLiteral("A follow-up of job "), job = f->JobId();
        else if (auto* a = qobject_cast<frmAssignJob*>(w); a && a->Sending())
            what = QStringLiteral("A re-assignment of job "), job = a->JobId();
        else if (auto* c = qobject_cast<frmCourtesy*>(w); c && c->Sending())
            what = QStringLiteral("A courtesy call of job "), job = c->JobId();
        if (!what.isEmpty())
            return what + job.trimmed() +
                   QStringLiteral(" is being sent and the server has not answered yet. Exit once its window "
                                  "has told whether it was saved.");
    }
    return QString();
}

frmReplyMessage* OpenFollowUpWindow(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee)
{
    auto* w = new frmReplyMessage();
    QObject::connect(w, &frmReplyMessage::listsChanged, Notifier(), &LookupNotifier::listsChanged);
    if (!w->ShowMessageDetail(jobNo, jobStatus, jobAssignee)) {
        w->deleteLater();
        return nullptr;
    }
    return w;
}

bool ExecFollowUp(const QString& jobNo, const QString& jobStatus, const QString& jobAssignee)
{
    QPointer<frmReplyMessage> w = OpenFollowUpWindow(jobNo, jobStatus, jobAssignee);
    if (!w)
        return false;
    bool saved = false;
    QObject::connect(w, &frmReplyMessage::followUpSaved, w, [&saved] { saved = true; });
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w)
        loop.exec();
    return saved;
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

void OpenFollowUp(const QString& jobNo)
{
    OpenFollowUpWindow(jobNo, Globals::Session.SelectedJobStatus, Globals::Session.SelectedJobAssignee);
}
void OpenAssignJob(const QString& jobNo) { OpenAssignJobWindow(jobNo); }
void OpenCourtesy(const QString& jobNo) { OpenCourtesyWindow(jobNo); }
void OpenJobView(const QString& jobNo) { OpenJobViewWindow(jobNo); }

} // namespace JobLookupWindows
