#pragma once
// frmEscalation ("Escalation Table", frmescalation.ui): the paging directory (tab "Page Group",
// tbPagingGroup) and the paging groups (tab "Group Detail", tbPagingGroupDetail). Opened
// modeless from the main window's "Mobile" item on one shared instance.
//
// The edit right (function 13) enables Add, Delete and Update of both tabs; it is read when
// the window loads. Every change of the directory is announced to the web endpoint
// (SMSHttp::sendSMS) once the change has succeeded, with the values of the row it changed: "add"
// with the calling number added, "update" with the new and the row's old calling number,
// "delete" with the pager number of each deleted row. A directory update is carried into the
// paging groups and the call paths in the same transaction: all of it or none.
//
// The tabs of the call paths and of the expiry timers (EscalationPathTabs) join the same tab
// control after these two, through AddTab, each with its reload, which runs when the tab is
// chosen; Load hides (and disables) them. Their pager choices reload whenever the directory
// changes, and their editing buttons follow the edit right too.
//
// A change the database refuses is told in one box over the window (nothing was saved, and
// why) besides the log line. The web notices of one change share one time-out
// (NoticeTimeoutMs); while they are on their way the window refuses to close.
//
// The Print buttons stay disabled until SetPrintEnabled(true); a click then sends
// printRequested with the request of routingconfig/printrequests.h.
#include "foundation/editorstatements.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/pendingreads.h"
#include "routingconfig/printrequests.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class EscalationPathTabs;
class QTreeWidget;
class QTreeWidgetItem;

namespace Module_Common {
class Recordset;
}
namespace Ui {
class frmEscalation;
}

class frmEscalation : public QWidget {
    Q_OBJECT
public:
    explicit frmEscalation(QWidget* parent = nullptr);
    ~frmEscalation() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    bool Loaded() const { return loaded_; }
    // Whether the user holds the edit right (read by Load).
    bool EditAllowed() const { return editAllowed_; }

    // The directory tab.
    void ReloadGroupPage(const QString& DCode);
    // The group tab.
    void ReloadChooseGroup(const QString& DCode);
    void ReloadPagerNo(const QString& DCode);
    void ReloadPageGroup(const QString& DCode);
    // The shared fillers.
    bool PortToCombo(QComboBox* Combo1, Module_Common::Recordset& rs, int Index, bool bClear, bool bAddStar);

    // A further tab: its page is added to the tab control, and reload runs (with the busy
    // pointer) whenever the tab is chosen. Returns the tab's index.
    int AddTab(QWidget* page, const QString& caption, std::function<void()> reload);

    void SetPrintEnabled(bool enabled);
    // The longest the web notices of one change may take together, in milliseconds.
    static inline int NoticeTimeoutMs = 30000;
    // The call-path and expiry-timer tabs. Load hides their tabs (nothing shows them again but
    // this, for their tests, which reads their choices the first time); their editing buttons follow
    // the edit right like the others.
    EscalationPathTabs* PathTabs() const { return pathTabs_; }
    void ShowPathTabs(bool shown);

    // The handlers, as the buttons and lists run them.
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdUpdate_Click();
    void cmdPrint_Click();
    void cmdAdd1_Click();
    void cmdDelete1_Click();
    void cmdUpdate1_Click();
    void cmPrint1_Click();
    void Command15_Click();
    void cboChooseGroup_Click();
    void SSTab1_Click(int tab);

signals:
    void printRequested(const RoutingPrint::PrintRequest& request);
    // The directory changed (added, updated or deleted rows): pager choices elsewhere reload.
    void directoryChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A directory row as the list shows it (pager to department), to check that it is still so.
    static Module_Common::RowsSeen DirectoryRowAsListed(const QTreeWidgetItem* row);
    // A group member as the list shows it, its own fields alone (not its entry's name), to check
    // that it is still so.
    static Module_Common::RowsSeen MemberAsListed(const QTreeWidgetItem* row);
    // How a box names a listed group member: the pager and the group.
    static QString MemberName(const QTreeWidgetItem* row);
    // The key of a directory entry, and of a group member, as an Add stores it (id "") or an Update
    // gives it to the row id.
    Module_Common::NewRowKey DirectoryKey(const QString& pagerNo, const QString& id) const;
    Module_Common::NewRowKey MemberKey(const QString& group, const QString& pagerNo, const QString& id) const;
    void lstGroupPage_ItemClick(QTreeWidgetItem* item);
    void lstPageGroup_ItemClick(QTreeWidgetItem* item);
    void lstPagerNo_ItemClick(QTreeWidgetItem* item);
    void txtSearch_Enter();
    void AfterDirectoryChange();
    // After a save or a refusal, the lists reloaded: the boxes filled again from the directory row
    // or group member they showed, as stored now (none when it is gone).
    void ShowStoredDirectoryRow();
    // After an Update that gave the entry a new calling number: tells, in one box, the rows naming
    // a runner by the old number alone (the properties' default runner, the runner list) that were
    // left on it because another entry holds that number too, and that entry.
    void TellLeftOnSharedNumber(const QString& oldCallingNo, const QString& newCallingNo);
    void ShowStoredMember();
    void Print(const QString& buttonName);
    // The reads of the window, each made again before the next command (command: it is that
    // command's, which does nothing when it fails) once it failed. The load's: the right and every
    // list as one; true when read.
    bool ReadLoad(bool command);
    RoutingWindowUtil::ListRead RightRead();
    RoutingWindowUtil::ListRead DirectoryRead(const QString& DCode, bool command);
    RoutingWindowUtil::ListRead MembersRead(const QString& DCode, bool command);
    RoutingWindowUtil::ListRead PagerPickerRead(const QString& DCode);
    // A list read, the boxes it fills emptied (not when the read is made again before a command).
    static RoutingWindowUtil::ListRead ListRead(QTreeWidget* list, const QString& sql, const QString& what,
                                                const QList<QLineEdit*>& boxes, bool command);
    RoutingWindowUtil::ListRead ComboRead(QComboBox* cbo, const QString& sql, const QString& what, bool addStar);
    static QString GroupsWhat();
    // The edit buttons as the right stands (read or not), and before a change: the reads left made
    // again, and the right held (told when it is not); false when the change is not to be made.
    void ShowEditRight();
    bool MayEdit(bool tabPageGroup);
    // A name, calling number or pager in the boxes that a job could not carry is refused, told.
    bool UncarriedRefused();

    std::unique_ptr<Ui::frmEscalation> ui;
    bool loaded_ = false;
    bool editAllowed_ = false;
    // Whether the right was read (until then the edit buttons stay to be pressed).
    bool rightRead_ = false;
    // Whether the call-path tabs were shown and read their choices.
    bool pathChoicesRead_ = false;
    // A change is running: the web notices wait for the endpoint with the event loop running,
    // and a second click meanwhile starts nothing.
    bool busy_ = false;
    QHash<QWidget*, std::function<void()>> tabReloads_;
    // The reads that failed, made again before the next command or as another tab is chosen.
    RoutingWindowUtil::PendingReads pending_;
    EscalationPathTabs* pathTabs_ = nullptr;
    // The directory row and the group member the boxes were filled from: what an Update checks
    // and writes.
    Module_Common::ShownRow shownDirectory_;
    Module_Common::ShownRow shownMember_;
};
