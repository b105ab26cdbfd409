#pragma once
// frmAdhocSpeedDial ("Adhoc Speed Dial", frmadhocspeeddial.ui): the speed-dial codes of
// tbEmergency, each a ready-made ad-hoc message for a paging group of a property. Opened modeless
// from the main window's "AdhocSpeedDial" item on one shared instance.
//
// Update writes the selected row and carries the new message to every row of its code, in one
// transaction; Delete removes every selected row (11 ids a statement) in one transaction.
#include "foundation/widgets/notsaved.h"
#include "routingconfig/pendingreads.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QTreeWidgetItem;

namespace Module_Common {
class Recordset;
}
namespace RoutingStatements {
struct SpeedDial;
}
namespace Ui {
class frmAdhocSpeedDial;
}

class frmAdhocSpeedDial : public QWidget {
    Q_OBJECT
public:
    explicit frmAdhocSpeedDial(QWidget* parent = nullptr);
    ~frmAdhocSpeedDial() override;

    // The window's loading, before the window is first shown: the property and group choices and
    // the list, read as one. The first read that fails ends it: one box names it and every list
    // after it, and the next command (a property chosen, Add, Update, Delete) reads them all again
    // before it acts (keeping what the boxes show), doing nothing when one still fails.
    void Load();
    // The list of one property's codes ("" = every code): false (told, the list as last read) when
    // the read failed.
    bool ReloadStaff(const QString& DCode);
    bool LoadPager(QComboBox* cbo);
    bool PortToCombo(QComboBox* Combo1, Module_Common::Recordset& rs, int Index, bool bClear);

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cboProperty_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // How a box names a listed speed dial: its code and property.
    static QString SpeedDialName(const QTreeWidgetItem* row);
    void lstAdhoc_ItemClick(QTreeWidgetItem* item);
    // After a save or a refusal, the list reloaded: the boxes filled again from the row they
    // showed, as stored now (none when it is gone).
    void ShowStoredRow();
    // The property filter as a click of the property combo gives it.
    QString PropertyFilter() const;
    // The property the list was last loaded for ("" = every property): a list reloaded after a
    // command keeps it, whatever row the property box was filled from since.
    QString listFilter_;
    // The reads left from the load (or a reload) made again before a command; true once none is
    // left.
    bool EnsureLoaded();
    // "*" and the properties, "*" chosen (what the box showed stays when read again before a
    // command), the paging groups, the list of every code.
    RoutingWindowUtil::ListRead PropertiesRead(bool command);
    RoutingWindowUtil::ListRead GroupsRead(bool command);
    RoutingWindowUtil::ListRead SpeedDialsRead();
    // The speed dial the boxes give.
    RoutingStatements::SpeedDial Shown() const;
    // The key of the speed dial s: as an Add stores it (id "") or an Update gives it to row id.
    Module_Common::NewRowKey KeyOf(const RoutingStatements::SpeedDial& s, const QString& id = QString()) const;

    std::unique_ptr<Ui::frmAdhocSpeedDial> ui;
    bool loaded_ = false;
    // The reads that failed, made again before the next command.
    RoutingWindowUtil::PendingReads pending_;
    // The row the boxes were filled from: what an Update checks and writes.
    Module_Common::ShownRow shown_;
};
