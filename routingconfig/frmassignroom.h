#pragma once
// frmAssignRoom ("Assign Room", frmassignroom.ui): the room attendants (tab "Staff",
// tbAssignRA) and the rooms assigned to them (tab "Assign Room", tbAssignRoom). Opened modeless
// from the main window's "AssignRoom" item (right 17).
//
// Assign gives every ticked room the chosen attendant, with the attendant's floor and pager;
// a room that already has an assignment changes only after the operator agrees. UnAssign
// removes the assignments of the ticked rooms that have one. Assign and UnAssign check inside
// their transaction that each ticked room is still as the list shows it: when another station
// assigned, changed or removed one since, nothing is written, a box names the room and the list
// reloads; UnAssign ALL removes every
// assignment of the property shown, which must be one of the properties. Each command runs as
// one transaction: all of it or none. The Print button stays disabled until
// SetPrintEnabled(true); a click then sends printRequested ("AssignRoom" with the property).
#include "foundation/widgets/notsaved.h"
#include "routingconfig/printrequests.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QTreeWidgetItem;
namespace Ui {
class frmAssignRoom;
}

class frmAssignRoom : public QWidget {
    Q_OBJECT
public:
    explicit frmAssignRoom(QWidget* parent = nullptr);
    ~frmAssignRoom() override;

    void Load();
    void ReloadStaff(const QString& DCode);
    void ReloadAssignRoom(const QString& DCode);
    void LoadPager(QComboBox* cbo);
    void LoadRA(QComboBox* cbo);
    void SetPrintEnabled(bool enabled);

    void cboRAProperty_Click();
    void cboAssignRoomProperty_Click();
    void cboAssignTo_Click();
    void cmdStaffAdd_Click();
    void cmdStaffUpdate_Click();
    void cmdStaffDelete_Click();
    void cmdAssignRoom_Click();
    void cmdUnAssign_Click();
    void cmdUnAssignALL_Click();

signals:
    void printRequested(const RoutingPrint::PrintRequest& request);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a box names a listed attendant: the name.
    static QString StaffName(const QTreeWidgetItem* row);
    // How a box names a listed room's assignment: "The assignment of room 1101".
    static QString AssignmentName(const QTreeWidgetItem* row);
    // The check that a listed room's assignment is still as listed (AssignmentRowSql), and that a
    // room listed free still has none (RoomRowSql of the room as stored).
    static Module_Common::RowsSeen AssignmentAsListed(const QTreeWidgetItem* row);
    static Module_Common::RowsSeen FreeRoomAsListed(const QTreeWidgetItem* row, const QString& storedRoom);
    // Removes the listed rooms' assignments (ids), each only as listed; as SaveRowsUnlessChanged.
    bool UnassignListed(const QString& label, const QList<QTreeWidgetItem*>& rows, const QStringList& ids,
                        bool* changed);
    // The key of an attendant of that name: as an Add stores it (id "") or an Update gives it to
    // the attendant id.
    Module_Common::NewRowKey StaffKey(const QString& name, const QString& id) const;
    void lstStaff_ItemClick(QTreeWidgetItem* item);
    // After a save or a refusal, the list reloaded: the attendant's boxes filled again from the
    // row they showed, as stored now (none when it is gone).
    void ShowStoredStaff();
    void CountTicks();
    QString StaffProperty() const;
    void ReloadRoomsOfProperty();

    std::unique_ptr<Ui::frmAssignRoom> ui;
    bool loaded_ = false;
    QStringList properties_; // BlockDesc by nBlock
    // The attendant the boxes were filled from: what an Update checks and writes.
    Module_Common::ShownRow shownStaff_;
};
