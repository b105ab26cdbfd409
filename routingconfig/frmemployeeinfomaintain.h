#pragma once
// frmEmployeeInfoMaintain ("bv", frmemployeeinfomaintain.ui): the read-only employee card.
// It shows one row of tbEmployeeDetails on three tabs, read through the server link (query
// title "11"), with the code lists of its drop-down boxes read the same way. It writes nothing:
// Save, Delete and Clear are hidden and the first two do nothing.
//
// Its reads (the code lists, then the employee) are made together; the first that fails ends them,
// one box names it and every read after it, each box keeps its entries, and the Save button, shown
// while a read is left, reads them again first.
//
// Its entry point is ShowEmployeeDetailInfo(code, x, y), which RoutingWindows::ShowEmployeeCard
// calls on the card's single instance; no menu opens it.
#include "routingconfig/employeerecord.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class frmSocket;
namespace Ui {
class frmEmployeeInfoMaintain;
}

class frmEmployeeInfoMaintain : public QWidget {
    Q_OBJECT
public:
    // link: the server link to read through (null: Globals::SocketForm).
    explicit frmEmployeeInfoMaintain(frmSocket* link = nullptr, QWidget* parent = nullptr);
    ~frmEmployeeInfoMaintain() override;

    // A copy of the language offset, taken at load.
    long gLocalLanguageCode = 0;

    // Fills the code lists, clears the card and loads the employee of EmployeeDetailKey (none).
    void Load();
    bool Loaded() const { return loaded_; }
    // Shows the card for one employee, modeless; at (x, y) in twips when both are 0 or more.
    bool ShowEmployeeDetailInfo(const QString& strEmployeeID, long x, long y);
    // Fetches and shows one employee (the code lists read first when they are not): true when all of
    // the row was shown. A read that failed is told and left for the next command.
    bool LoadEmployeeDetail(const QString& sEmployee);
    // Whether a read that failed is left for the next command.
    bool ReadsLeft() const { return !listsRead_ || !employeeLeft_.isEmpty(); }
    void ShowDisplayName();
    // Selects the first entry that begins with strKey (case-sensitive): its position, or -1 with
    // the selection unchanged.
    static int FindCboKey(QComboBox* cbo, const QString& strKey);
    bool SaveEmployeeInfo() { return false; }
    bool DeleteEmployeeInfo() { return false; }
    bool ValidateData() { return false; }
    void Clear();
    QString CurrentEmployee() const { return currentEmployee_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSocket* Link() const;
    // The window's set-up as it opens (once).
    void Prepare();
    // The code lists when they are not read yet, then the employee `employee` (none: ""): the first
    // read that fails ends them and is told in one box with every read after it, as on a command
    // (nothing was done) or as the card loads. True when all were read; `whole` is whether all of the
    // employee's row was shown.
    bool ReadAll(const QString& employee, bool command, bool* whole = nullptr);
    // The next command: the reads left are made again first; true when none is left.
    bool ReadAgain();
    // Fetches the employee's row: false when the server did not read it (nothing shown then).
    bool FetchEmployee(const QString& sEmployee, bool* whole);
    void ShowPosition(int position, const QString& field);

    std::unique_ptr<Ui::frmEmployeeInfoMaintain> ui;
    QPointer<frmSocket> link_;
    bool loaded_ = false;
    bool listsRead_ = false;
    QString employeeLeft_;
    QString currentEmployee_ = QStringLiteral("-1");
    std::unique_ptr<clsEmployeeDetail> record_;
};
