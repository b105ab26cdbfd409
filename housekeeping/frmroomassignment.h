#pragma once
// The duty-roster editors ("Room Assignment", frmroomassignment.ui): which attendant cleans
// which guest room of a work date, in which order (tbDutyRoster).
//
// frmRoomAssignment works in two modes (optRA): "RA" builds an attendant's list of rooms and
// saves it as roster rows; "Supervisor" gives rostered rooms to a supervisor.
// frmRoomAssignment2 edits one attendant's list only, offers the attendants by name, keeps
// each row's active and remark values and orders the list with Top, Up, Down and Bottom; it
// marks its rows by putting the attendant's code into the supervisor column.
//
// A Save runs as one transaction: all of it or nothing; a failed one is told in a box and the
// edited list stays for another Save. A Save writes the whole list in place of the old one, so
// saving the same list again never writes a room twice. Rooms an attendant has already started
// (maidInTime set) are never deleted by a Save; a listed started room only gets its new place.
// Several stations may edit one list: a Save whose list was changed in the database since the
// window loaded it is refused with a box naming the change, and the list is loaded again; a
// room that another list of the day holds (in either window) is refused as well.
// The windows read and write the database directly; nothing goes to the server.
#include "foundation/editorstatements.h"
#include "foundation/widgets/windowreads.h"
#include "housekeeping/housekeepingstatements.h"
#include "reports/reportrequest.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Module_Common {
class WindowReads;
}

namespace Ui {
class frmRoomAssignment;
}

class frmRoomAssignment : public QWidget {
    Q_OBJECT
public:
    explicit frmRoomAssignment(QWidget* parent = nullptr);
    ~frmRoomAssignment() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();

    void LoadRA(QComboBox* cbo);
    void ReloadRoom(const QString& DCode);

    void cboAssignRoomProperty_Click();
    void cboAssignTo_Click();
    void optRA_Click();
    void DTPicker1_Change();
    void cmdSelect_Click();
    void cmdUnselect_Click();
    // The check of a room's release: its roster row (rowSql reads it) as the list read it.
    static Module_Common::RowsSeen RosterRowAsListed(const QTreeWidgetItem* row, const QString& rowSql);
    bool cmdSave_Click();
    void PrintButton_Click(const QString& reportKey);

    Housekeeping::RosterMode Mode() const;
    QDate WorkDate() const;
    // The position of the chosen property (0 = "*"); -1 when the text names no entry.
    int PropertyPosition() const;
    // The staff code the list is edited for (v2: the code of the chosen entry).
    virtual QString StaffCode() const;

signals:
    // A Print button's request; the viewer has been asked to show it.
    void printRequested(const Reports::PrintRequest& request);

protected:
    frmRoomAssignment(bool version2, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's reads, each one of a step's (reads tells the step's failures in one box): a
    // list is filled, and rows given, only from a read that succeeded; false when it failed.
    bool FillList(QTreeWidget* list, const QString& sql, bool marked, Module_Common::WindowReads& reads,
                  const QString& what);
    bool Rows(const QString& sql, QStringList& rows, Module_Common::WindowReads& reads, const QString& what) const;
    void LoadRA(QComboBox* cbo, Module_Common::WindowReads& reads);
    // The property box read ("*" first), the entry it showed chosen again; not read, it keeps what
    // it showed and the read is left for the next command.
    void ReadProperties(Module_Common::WindowReads& reads);
    // Before a command: the lists whose read failed read again; false when one fails again (told),
    // and the command does nothing.
    bool ListsRead() { return left_.ReadAgain(true); }
    void ReloadRoom(const QString& DCode, Module_Common::WindowReads& reads);
    QList<Housekeeping::RosterRow> EditedRows() const;
    // False, after telling the operator, when the second window's staff box holds a text that is
    // no "name || code" entry.
    bool StaffChosen();
    // What the operator is told when a Save's transaction failed (atCommit: at its commit).
    QString SaveFailureText(bool atCommit, const QString& err) const;

    // The list a Save replaces as it was loaded, and for which mode, date and staff.
    QString ListKey() const;
    // The guards of a Save of rows (seen: the stored list the Save replaces, as the window read
    // it); false, after telling the operator, when a room of the list is on another list of the
    // day or the stored list changed.
    bool SaveOrRefuse(const QString& staff, const QStringList& statements,
                      const QList<Housekeeping::RosterRow>& rows, const Module_Common::RowsSeen& seen);

    // The second window's list as it was loaded (emptied with the list) and for whom: rows that
    // differ are a list not saved. Choosing another attendant asks first; `then` runs once the
    // list may go, for the attendant the box shows then (No keeps the list: the attendant box
    // shows the list's attendant again).
    bool ListChanged() const;
    void LeaveListThen(const std::function<void()>& then);
    QList<Housekeeping::RosterRow> loadedRows_;
    QString listOf_;

    std::unique_ptr<Ui::frmRoomAssignment> ui;
    Module_Common::RowsSeen seen_;
    QString seenKey_;
    // The attendant's list (or what a Save of it replaces) could not be read: the list is empty
    // and a Save, which would put it in place of the stored one, is refused until it is read.
    bool listUnread_ = false;
    Module_Common::ReadsLeft left_;
    const bool v2_;
    bool loaded_ = false;
    QString label_; // "frmRoomAssignment"
};

class frmRoomAssignment2 : public frmRoomAssignment {
    Q_OBJECT
public:
    explicit frmRoomAssignment2(QWidget* parent = nullptr);
    QString StaffCode() const override;
};
