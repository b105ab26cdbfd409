#pragma once
// frmEmployeeInfoMaintain ("bv", frmemployeeinfomaintain.ui): the read-only employee card.
// It shows one row of tbEmployeeDetails on three tabs, read through the server link (query
// title "11"), with the code lists of its drop-down boxes read the same way. It writes nothing:
// Save, Delete and Clear are hidden and the first two do nothing.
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
    // Fetches and shows one employee: true when all of the row was shown.
    bool LoadEmployeeDetail(const QString& sEmployee);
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
    void ShowPosition(int position, const QString& field);

    std::unique_ptr<Ui::frmEmployeeInfoMaintain> ui;
    QPointer<frmSocket> link_;
    bool loaded_ = false;
    QString currentEmployee_ = QStringLiteral("-1");
    std::unique_ptr<clsEmployeeDetail> record_;
};
