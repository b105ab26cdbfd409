// The main window's menu items that open the foundation's dialogs.
#include "mainwindow/dialogmenus.h"

#include "foundation/captions.h"
#include "foundation/widgets/cmdisplit.h"
#include "foundation/widgets/frmabout.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/frmsettings.h"
#include "foundation/widgets/frmupdates.h"
#include "mainwindow/frmmain.h"
#include "serverlink/frmchangepassword.h"


namespace FoundationDialogs {
namespace {

// Returns the dialog in the slot, or makes one when the slot is empty. The owner counts only at
// creation: a later call with another owner gets the existing dialog with its first parent. The
// slot is a QPointer, so it empties itself when the dialog is deleted, by its owner or on closing,
// and the next call makes a new one.
template <typename T>
T* Shared(QPointer<T>& slot, QWidget* owner)
{
    if (!slot)
        slot = new T(owner);
    return slot;
}

QPointer<frmSettings> settingsForm;
QPointer<frmOption> optionForm;
QPointer<frmChangePassword> changePasswordForm;
QPointer<frmAbout> aboutForm;
QPointer<frmUpdates> updatesForm;

} // namespace

frmSettings* SettingsForm(QWidget* owner) { return Shared(settingsForm, owner); }
frmOption* OptionForm(QWidget* owner) { return Shared(optionForm, owner); }
frmChangePassword* ChangePasswordForm(QWidget* owner)
{
    // Released when it closes: the next showing is a new, empty dialog.
    frmChangePassword* form = Shared(changePasswordForm, owner);
    // Closing deletes the dialog and thereby empties changePasswordForm, so a pointer kept from
    // here must not be used after the close.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}
frmAbout* AboutForm(QWidget* owner) { return Shared(aboutForm, owner); }

QString PendingSendText()
{
    // Reads the slot directly, because going through ChangePasswordForm would create a dialog just
    // to ask whether it is sending.
    if (changePasswordForm && changePasswordForm->Sending())
        return Module_Main::CaptionText(1958, QStringLiteral("A password change is with the server and it has not "
                                                             "answered yet. Exit once the Change Password window has "
                                                             "told whether the password was changed."));
    return QString();
}
frmUpdates* UpdatesForm(QWidget* owner) { return Shared(updatesForm, owner); }

void ShowShared(QWidget* window)
{
    if (!window)
        return;
    // show() does nothing for a window that is already visible, so raise and activateWindow are
    // needed to bring it forward.
    window->show();
    window->raise();
    window->activateWindow();
}

void OpenSettings(QWidget* owner) { ShowShared(SettingsForm(owner)); }
void OpenOption(QWidget* owner) { ShowShared(OptionForm(owner)); }
void OpenChangePassword(QWidget* owner) { ShowShared(ChangePasswordForm(owner)); }
void OpenUpdates(QWidget* owner) { ShowShared(UpdatesForm(owner)); }
void OpenAbout(QWidget* owner) { ShowShared(AboutForm(owner)); }

} // namespace FoundationDialogs

void AttachPaneSplitters(frmMain* main)
{
    if (!main)
        return;
    struct Pane {
        QWidget* box;
        const char* name;
        bool widthAcross;
    };
    const Pane panes[] = {{main->PicLeft, "PicLeftSplit", true}, {main->PicBottom, "PicBottomSplit", false}};
    for (const Pane& pane : panes) {
        // The old bar is found by its object name among the direct children. It is deleted before
        // the box is checked, so a pane without a box loses its bar too; deleting null is
        // harmless.
        delete main->findChild<cMDISplit*>(QLatin1String(pane.name), Qt::FindDirectChildrenOnly);
        if (!pane.box)
            continue;
        auto* split = new cMDISplit(main);
        // This name is what the next call searches for; without it the bars would pile up.
        split->setObjectName(QLatin1String(pane.name));
        split->Attach(pane.box);
        // PicLeft is limited by its width and PicBottom by its height: a PicLeft with maximumWidth
        // 300 gives its bar a limit of 300.
        split->SetMaxSize(pane.widthAcross ? pane.box->maximumWidth() : pane.box->maximumHeight());
    }
}
