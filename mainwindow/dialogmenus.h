#pragma once
// The foundation's dialogs as the main window opens them: each on its one shared instance,
// modeless, so the main window's refresh goes on while they are open; and the splitter bars
// of its two docked panes.
#include <QString>

class QWidget;

class frmMain;
class frmAbout;
class frmChangePassword;
class frmOption;
class frmSettings;
class frmUpdates;
class cMDISplit;

namespace FoundationDialogs {

// The shared instances, made on first use (owned by the main window when one is given).
frmSettings* SettingsForm(QWidget* owner = nullptr);
frmOption* OptionForm(QWidget* owner = nullptr);
frmChangePassword* ChangePasswordForm(QWidget* owner = nullptr);
frmAbout* AboutForm(QWidget* owner = nullptr);
frmUpdates* UpdatesForm(QWidget* owner = nullptr);

// What Exit is told while the password change waits for the server's answer ("" when none does).
QString PendingSendText();

// Shows a shared window (loading it when it is not shown yet) and brings it to the front.
void ShowShared(QWidget* window);

// The menu items' openers: each shows its dialog's shared instance and brings it forward.
void OpenSettings(QWidget* owner);
void OpenOption(QWidget* owner);
void OpenChangePassword(QWidget* owner);
void OpenUpdates(QWidget* owner);
void OpenAbout(QWidget* owner);

} // namespace FoundationDialogs

// The main window's menu items open them through its table of openers (windowmenus.h):
// "&Settings" (mnuFileSettings), "&Option" (mnuFileOption), "Change Password"
// (mnuChangePassword), "Updates" (mnuUpdates) and "About" (mnuHelpAbout).

// Attaches one splitter bar to PicLeft and one to PicBottom, each held to the largest size
// the main window gives its pane (its maximum width or height when attached). Calling it
// again replaces them.
void AttachPaneSplitters(frmMain* main);
