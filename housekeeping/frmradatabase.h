#pragma once
// frmRADatabase ("RA Database", frmradatabase.ui): the roster staff list tbDutyRosterRA, which
// says per property which pagers the duty-roster windows may assign, as room attendant or as
// supervisor. Opened modeless from the main window's "RA Database" item on one shared
// instance.
#include "reports/reportrequest.h"

#include "foundation/widgets/notsaved.h"

#include <QWidget>

#include <memory>

class QTreeWidgetItem;

namespace Module_Common {
class WindowReads;
}

namespace Ui {
class frmRADatabase;
}

class frmRADatabase : public QWidget {
    Q_OBJECT
public:
    explicit frmRADatabase(QWidget* parent = nullptr);
    ~frmRADatabase() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    // The staff list read again (and the properties, when their read failed before): a list
    // whose read fails keeps its rows and the failure is told.
    void LoadRAList();

    void cboProperty_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

signals:
    void printRequested(const Reports::PrintRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lstRA_ItemClick(QTreeWidgetItem* item);
    // The properties into their box (what the box shows stays; at the first read the first
    // property is chosen and its pagers offered).
    void ReadProperties(Module_Common::WindowReads& reads);
    void ReadPagers(Module_Common::WindowReads& reads);

    std::unique_ptr<Ui::frmRADatabase> ui;
    bool loaded_ = false;
    bool propertiesUnread_ = true;
    // The entry the boxes were filled from, as the list showed it: what Update checks.
    Module_Common::ShownRow shown_;
};
