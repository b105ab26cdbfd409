/*
 * Opens the messaging windows and keeps one guarded pointer for each, so that a later call finds
 * the instance still open. An opener passes through Make, which builds a window only while its
 * slot is empty, and then through Show, which brings it to the front. The getters hand out the
 * same slots, and PendingSendText asks the open windows whether work is still under way.
 */
#include "messaging/messagingwindows.h"

#include "foundation/captions.h"
#include "foundation/widgets/sharedwindows.h"
#include "messaging/frmadhoc.h"
#include "messaging/frmdm.h"
#include "messaging/frmdmcodeinput.h"
#include "messaging/frmdmtemplate.h"
#include "messaging/frmemergency.h"

#include <QApplication>
#include <QPointer>

namespace MessagingWindows {
namespace {

// A QPointer turns null by itself when its widget is destroyed, so the slot of a closed window
// reads as empty and the next opener fills it again.
QPointer<QWidget> owner;
QPointer<frmAdhoc> adhoc;
QPointer<frmEmergency> emergency;
QPointer<frmDMTemplate> dmTemplate;
QPointer<frmDM> dmLog;
QPointer<frmDMCodeInput> dmCodeInput;

// The main window also steps in once an owner that was set has been destroyed.
QWidget* Owner() { return owner ? owner.data() : Globals::MainForm.data(); }

template <typename T>
bool Make(QPointer<T>& slot, QWidget* parent)
{
    if (slot)
        return false;
    slot = new T(parent);
    slot->setWindowFlag(Qt::Window, true);
    // Deletion on close is what empties the slot; a window merely hidden would be found again with
    // its old contents.
    slot->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

template <typename T>
void Show(T* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void SetOwner(QWidget* w) { owner = w; }

void OpenAdhoc()
{
    Make(adhoc, Owner());
    Show(adhoc.data());
}

void OpenEmergency()
{
    Make(emergency, Owner());
    Show(emergency.data());
}

frmDMTemplate* OpenDMTemplate(QWidget* parent, std::function<QString()> caseGroup,
                              std::function<void(const QString&)> picked)
{
    // True only for a new picker, so the callbacks are connected once; connecting again on an open
    // one would report a single double-click several times.
    if (Make(dmTemplate, parent ? parent : Owner())) {
        dmTemplate->SetCaseGroupSource(std::move(caseGroup));
        if (picked)
            QObject::connect(dmTemplate.data(), &frmDMTemplate::caseDepartmentPicked, dmTemplate.data(),
                             [picked](const QString& text) { picked(text); });
    }
    Show(dmTemplate.data());
    return dmTemplate;
}

frmDM* OpenDMCreate()
{
    Make(dmLog, Owner());
    Show(dmLog.data());
    return dmLog;
}

frmDM* OpenDMEnquiry()
{
    OpenDMCreate();
    dmLog->ShowTab(1);
    return dmLog;
}

frmDMCodeInput* OpenDMCodeInput()
{
    Make(dmCodeInput, Owner());
    Show(dmCodeInput.data());
    return dmCodeInput;
}

QString PendingSendText()
{
    // Searches the application's top-level windows instead of the slots above, so an instance made
    // elsewhere counts as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* adhocWindow = qobject_cast<frmAdhoc*>(w);
        auto* single = qobject_cast<frmEmergency*>(w);
        if ((adhocWindow && adhocWindow->Sending()) || (single && single->Sending()))
            return Module_Main::CaptionText(1956, QStringLiteral("An ad-hoc message is being sent and the server has "
                                                                 "not answered yet. Exit once its window has told whom "
                                                                 "it reached."));
    }
    if (dmLog && dmLog->Storing())
        return Module_Main::CaptionText(1957, QStringLiteral("The DM Log window is sending or deleting attachments on "
                                                             "the file server. Exit once it has told how that went."));
    return QString();
}

frmAdhoc* Adhoc() { return adhoc; }
frmEmergency* Emergency() { return emergency; }
frmDMTemplate* DMTemplate() { return dmTemplate; }
frmDM* DMLog() { return dmLog; }
frmDMCodeInput* DMCodeInput() { return dmCodeInput; }

} // namespace MessagingWindows
