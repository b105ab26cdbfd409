// The main window's menu items that open the foundation's dialogs.
#include "mainwindow/dialogmenus.h"

#include "foundation/widgets/cmdisplit.h"
#include "foundation/widgets/frmabout.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/frmsettings.h"
#include "foundation/widgets/frmupdates.h"
#include "mainwindow/frmmain.h"
#include "serverlink/frmchangepassword.h"

#include <QAction>

#include <functional>

namespace FoundationDialogs {
namespace {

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
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}
frmAbout* AboutForm(QWidget* owner) { return Shared(aboutForm, owner); }
frmUpdates* UpdatesForm(QWidget* owner) { return Shared(updatesForm, owner); }

void ShowShared(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace FoundationDialogs

void ConnectFoundationDialogs(frmMain* main)
{
    using namespace FoundationDialogs;
    if (!main)
        return;
    struct Item {
        const char* name;
        std::function<QWidget*()> window;
        bool enable;
    };
    QPointer<frmMain> owner(main);
    const Item items[] = {
        {"mnuFileSettings", [owner] { return static_cast<QWidget*>(SettingsForm(owner)); }, false},
        {"mnuFileOption", [owner] { return static_cast<QWidget*>(OptionForm(owner)); }, false},
        {"mnuChangePassword", [owner] { return static_cast<QWidget*>(ChangePasswordForm(owner)); }, true},
        {"mnuUpdates", [owner] { return static_cast<QWidget*>(UpdatesForm(owner)); }, true},
        {"mnuHelpAbout", [owner] { return static_cast<QWidget*>(AboutForm(owner)); }, true},
    };
    for (const Item& item : items) {
        auto* action = main->findChild<QAction*>(QLatin1String(item.name));
        if (!action)
            continue;
        if (item.enable)
            action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, main, [open = item.window] { ShowShared(open()); });
    }
}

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
        delete main->findChild<cMDISplit*>(QLatin1String(pane.name), Qt::FindDirectChildrenOnly);
        if (!pane.box)
            continue;
        auto* split = new cMDISplit(main);
        split->setObjectName(QLatin1String(pane.name));
        split->Attach(pane.box);
        split->SetMaxSize(pane.widthAcross ? pane.box->maximumWidth() : pane.box->maximumHeight());
    }
}
