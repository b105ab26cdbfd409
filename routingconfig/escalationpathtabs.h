#pragma once
// The call-path and expiry-timer tabs of frmEscalation (escalationpathtabs.ui): "Extension
// Page" (room call paths by job type), "Batch Create", "Batch Update", "Expire Timing" (expiry
// minutes by job type), "Expire By Job" (by job code) and "Page By Job" (room call paths by job
// code). frmEscalation makes one of these and moves its pages into its own tab control
// (frmEscalation::AddTab), each with its reload.
//
// Each list keeps the id of its own row last clicked: "Extension Page" in lblID, "Expire By
// Job" in txtID, "Page By Job" in txtIDByJob, and the row as the list showed it when the boxes
// were filled from it. An Update before any row of its list was clicked writes nothing and is
// logged. Every change, a batch included, runs as one transaction: all of it or none. An Update
// or Delete checks inside it that the rows it changes are still as shown (the row clicked; the
// rows selected or ticked; for "Expire Timing" the listed rows of the job type and level in the
// boxes) and changes one row each: when another station changed or deleted one, nothing is
// written, one box names it and the list reloads; a refused Update refills the boxes with the
// row as stored now and says so. "Expire Timing" has no key of its own: a job type and level
// stored twice are both listed, and an Update or Delete changes the row chosen alone and says so. An Add's duplicate check runs inside the
// insert's transaction. The combos offer the rooms, job types, job codes, levels 0-9 (expiry: 1-9) and the
// directory's pagers; their texts may also be typed.
#include "routingconfig/callpathstatements.h"
#include "routingconfig/pendingreads.h"
#include "routingconfig/printrequests.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
namespace EditorWidgets {
class TypeAheadCombos;
}
namespace Ui {
class EscalationPathTabs;
}

class EscalationPathTabs : public QWidget {
    Q_OBJECT
public:
    explicit EscalationPathTabs(QWidget* parent = nullptr);
    ~EscalationPathTabs() override;

    // The pages, in the order they join the window, with their captions.
    QList<QWidget*> Pages() const;
    QString Caption(QWidget* page) const { return captions_.value(page); }
    // The reload of a page (none for "Batch Create").
    void ReloadPage(QWidget* page);

    // Fills the combos: rooms, job types, job codes, levels and pagers, each list read once on the
    // station's worker, as one. The first read that fails ends it (false): one box names it and
    // every list after it, and the tabs' next command reads them all again before it acts, doing
    // nothing when one still fails.
    bool LoadChoices();
    void SetPrintEnabled(bool enabled);
    // The edit right of the window: enables every button that writes (the two batch buttons of
    // the by-job tabs stay disabled).
    void SetEditEnabled(bool enabled);

    void LoadPager(QComboBox* cbo);
    void LoadJobType(QComboBox* cbo);
    void LoadJobCode(QComboBox* cbo);
    void ReloadExtension(const QString& DCode);
    void ReloadJobUpdate(const QString& DCode);
    void ReloadExtensionByJob(const QString& DCode);
    void ReloadExpireTiming(const QString& DCode);
    void ReloadExpireByJob(const QString& DCode);
    // The directory changed: the pager combos reload (false: not read, told).
    bool ReloadPagers();

    // The handlers, as the buttons run them.
    void cmdAdd2_Click();
    void cmdDelete2_Click();
    void cmdUpdate3_Click();
    void Command1_Click(); // batch create
    void Command2_Click(); // batch update
    void Command8_Click(); // tick every row
    void Command9_Click(); // untick every row
    void cmdAdd3_Click();
    void cmdDelete3_Click();
    void cmdUpdate4_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();

signals:
    void printRequested(const RoutingPrint::PrintRequest& request);

private:
    void lstExt_ItemClick(QTreeWidgetItem* item);
    void lstExtByJob_ItemClick(QTreeWidgetItem* item);
    void lstExpireTiming_ItemClick(QTreeWidgetItem* item);
    void lstExpireByJob_ItemClick(QTreeWidgetItem* item);
    void Fail(const char* label, const QString& why);
    // Tells the operator why nothing was written (a box), then reports it as Fail does.
    void Refuse(const char* label, const QString& why);
    QWidget* Window();
    // The combos' lists read again, the texts in the boxes kept: false when a read failed (told).
    bool ReadChoices(bool command);
    // The lists left unread made again before a command; true once none is left.
    bool ChoicesRead();

    std::unique_ptr<Ui::EscalationPathTabs> ui;
    // The row last clicked in "Extension Page", "Page By Job" and "Expire By Job", as its list
    // had loaded it: what an Update of that row checks.
    QString extClicked_;
    QString byJobClicked_;
    QString byCodeClicked_;
    // The row last clicked in "Expire Timing", as stored: the row an Update of its job type and
    // level changes when they are stored more than once.
    std::optional<CallPathStatements::TimingRow> timingClicked_;
    EditorWidgets::TypeAheadCombos* roomTypeAhead_ = nullptr;
    // The combos' lists that could not be read, read again before the next command.
    RoutingWindowUtil::PendingReads pending_;
    QHash<QWidget*, QString> captions_;
};
