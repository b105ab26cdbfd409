#pragma once
// frmAssignRoom ("Assign Room", frmassignroom.ui): the room attendants (tab "Staff",
// tbAssignRA) and the rooms assigned to them (tab "Assign Room", tbAssignRoom). Opened modeless
// from the main window's "AssignRoom" item (right 17).
//
// Assign gives every ticked room the chosen attendant, with the attendant's floor and pager as
// read for the name the box shows at the Assign (no attendant, or one not read, stores nothing);
// a room that already has an assignment changes only after the operator agrees. UnAssign
// removes the assignments of the ticked rooms that have one. Assign and UnAssign check inside
// their transaction that each ticked room is still as the list shows it: when another station
// assigned, changed or removed one since, nothing is written, a box names the room and the list
// reloads; UnAssign ALL removes every
// assignment of the property shown, which must be one of the properties. Each command runs as
// one transaction: all of it or none. The Print button stays disabled until
// SetPrintEnabled(true); a click then sends printRequested ("AssignRoom" with the property).
#include "foundation/widgets/notsaved.h"
#include "routingconfig/assignroomstatements.h"
#include "routingconfig/pendingreads.h"
#include "routingconfig/printrequests.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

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

    // The window's loading, before it is first shown: the properties, then the staff tab's pagers
    // and attendants, then the room list and attendant names of the first property, read as one.
    // The first read that fails ends it: one box names it and every list after it, and the next
    // command (a property chosen, any button) reads them all again, for the properties the boxes
    // show, before it acts, doing nothing when one still fails.
    void Load();
    // Each refill reads on the station's worker: false when the read failed (told; the list or
    // combo shows what it showed).
    bool ReloadStaff(const QString& DCode);
    bool ReloadAssignRoom(const QString& DCode);
    bool LoadPager(QComboBox* cbo);
    bool LoadRA(QComboBox* cbo);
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
    // The check and the name of each listed room's assignment (AssignmentAsListed, AssignmentName).
    static void ListedAssignments(const QList<QTreeWidgetItem*>& rows, QList<Module_Common::RowsSeen>& guards,
                                  QStringList& whats);
    // Removes the property's assignments (ids) the list showed when asked, each only as it showed it
    // (guards), and tells those made at another station since.
    void UnassignAll(const QString& property, const QStringList& ids, const QList<Module_Common::RowsSeen>& guards,
                     const QStringList& whats);
    // A ticked room at Assign, taken from the list as Assign was given: the question asked first
    // (an assignment it has; none for a free room), the check that it is still as listed, what
    // stores it, how a box names it, and whether it is assigned.
    struct TickedRoom {
        QString question;
        Module_Common::RowsSeen guard;
        QString id;                    // the assignment changed; empty for a free room
        AssignRoomStatements::Assignment assignment; // what the room comes to
        QString what;
        bool agreed = true;
    };
    // Asks about the ticked rooms from the one at `from` on that are already assigned, one
    // question at a time, then stores those agreed to (and the free ones) in one change.
    void AskRoomsFrom(const QString& label, const std::shared_ptr<QList<TickedRoom>>& rooms, int from);
    // The reads left from the load (or a tab's reload) made again before a command; true once none
    // is left.
    bool EnsureLoaded();
    // The property combos' entries, each combo keeping the property it showed.
    RoutingWindowUtil::ListRead PropertiesRead();
    // The entry of cbo that shown names (the first when shown is ""; a text naming none is kept).
    static void Choose(QComboBox* cbo, const QString& shown);
    // The staff tab's pagers and attendants for its property; the room list and the attendant names
    // for the assignment tab's property, each statement made as it is read (for the property the
    // box shows then). A combo read again before a command keeps what it shows.
    QList<RoutingWindowUtil::ListRead> StaffTabReads(bool command);
    QList<RoutingWindowUtil::ListRead> RoomTabReads(bool command);
    // Those read as one for a property chosen: false when a read failed (one box names each list
    // not read; the next command reads them again first).
    bool ReadStaffTab();
    bool ReadRoomTab();
    // The floor and pager of the attendant the box shows, read into their labels (emptied first).
    // False when not read (told), when no attendant has the name or several have it with other
    // floors or pagers (told: by Assign, assigning, as nothing saved).
    bool TakeAttendant(bool assigning);
    // The key of an attendant of that name: as an Add stores it (id "") or an Update gives it to
    // the attendant id.
    Module_Common::NewRowKey StaffKey(const QString& name, const QString& id) const;
    // The rooms ticked in the room list, in list order.
    QList<QTreeWidgetItem*> TickedRooms() const;
    // The room list's rows that show an assignment of the property.
    QList<QTreeWidgetItem*> ListedAssignmentsOf(const QString& property) const;
    void lstStaff_ItemClick(QTreeWidgetItem* item);
    // After a save or a refusal, the list reloaded: the attendant's boxes filled again from the
    // row they showed, as stored now (none when it is gone).
    void ShowStoredStaff();
    void CountTicks();
    QString StaffProperty() const;
    // The property the attendants' list was last loaded for ("" = every property): a list
    // reloaded after a command keeps it, whatever row the property box was filled from since.
    QString staffFilter_;
    bool ReloadRoomsOfProperty();
    // The room list's property: "" every property, its position, none for a text naming none.
    std::optional<QString> RoomsBlock() const;

    std::unique_ptr<Ui::frmAssignRoom> ui;
    bool loaded_ = false;
    // The reads that failed, made again before the next command.
    RoutingWindowUtil::PendingReads pending_;
    QStringList properties_; // BlockDesc by nBlock
    // The attendant the boxes were filled from: what an Update checks and writes.
    Module_Common::ShownRow shownStaff_;
};
