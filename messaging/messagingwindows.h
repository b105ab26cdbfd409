#pragma once
// The openers of the ad-hoc messaging windows and of the pickers other windows use.
//
// Each window has one instance, shown modeless: a window that is open is only brought to the
// front, a closed one is made and loads anew. Closing a window releases it.
#include <QString>

#include <functional>

class QWidget;
class frmAdhoc;
class frmDMTemplate;
class frmDM;
class frmDMCodeInput;
class frmEmergency;

namespace MessagingWindows {

// The function number that enables the main window's "&Adhoc Messaging" item (mnuEmergency).
constexpr int AdhocFunction = 21;

// The windows are made as top-level windows owned by `owner` (else the main window).
void SetOwner(QWidget* owner);

// The main window's "&Adhoc Messaging" item.
void OpenAdhoc();
// The single-pane ad-hoc window; no menu item opens it.
void OpenEmergency();

// The duty-manager code picker, for the duty-manager log's "Find" button. caseGroup gives the
// log's case group (read when the picker loads and at each of its searches); picked receives
// "Dept - Items" of the row double-clicked (the picker then closes). Both are kept only when
// the picker is made: a second call while it is open brings it forward unchanged.
frmDMTemplate* OpenDMTemplate(QWidget* owner, std::function<QString()> caseGroup,
                              std::function<void(const QString&)> picked);

// The duty-manager log (menu "DMLog", entry "DMLog": mnuDMCreate, for users with right
// DMLogFunction) opened on its tab "Create / Amend"; OpenDMEnquiry opens the same window on its
// tab "Enquiry" (which searches with the current criteria).
constexpr int DMLogFunction = 23;
frmDM* OpenDMCreate();
frmDM* OpenDMEnquiry();
// The duty-manager code table editor (menu "DMLog", entry "DMCode": mnuDMCode; no right).
frmDMCodeInput* OpenDMCodeInput();

// What Exit tells while an ad-hoc message waits for the server ("" when none does).
QString PendingSendText();

// The open instances (null while closed).
frmAdhoc* Adhoc();
frmEmergency* Emergency();
frmDMTemplate* DMTemplate();
frmDM* DMLog();
frmDMCodeInput* DMCodeInput();

} // namespace MessagingWindows
