#pragma once
// frmReportMain, the report menu: the operator picks one of the numbered reports, fills the
// selection inputs the choice shows and presses Preview; the menu composes a new request
// (ReportMenuRules) and shows the numbered report viewer modally. The client's menu offers
// reports 1 to 23; the reporting program uses the same window as its main window with reports
// 1 to 20 (ReportProgram::ReportingProgram).
//
// What differs between the two programs (their database routines, their error reporter and
// their viewer) comes in through ReportMenuServices.
#include "foundation/readresult.h"
#include "reports/frmjobtemplatereport.h"
#include "reports/listreads.h"
#include "reports/reportmenurules.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class frmReportMain;
}

class QLabel;
class QTimer;

namespace Reports {

class ReportMenuServices {
public:
    virtual ~ReportMenuServices() = default;
    // Runs one query the program's way: its rows with its outcome (a failure is logged by the
    // program's routines; the menu tells it).
    virtual Module_Common::ReadResult Query(const QString& sql) = 0;
    // Reports a failure of the menu's own routines (ReloadServiceGroup).
    virtual void ReportFailure(const QObject* window, const QString& label, qint32 number,
                               const QString& description) = 0;
    // Shows the numbered report viewer modally for the request; returns when it has closed.
    virtual bool ShowReport(const ReportRequest& request, QWidget* parent) = 0;
};

// The client's services: the shared connection (Module_Common), the client's reporter (log
// only) and the client's viewer frmReport.
std::shared_ptr<ReportMenuServices> ClientMenuServices();

} // namespace Reports

class frmReportMain : public QWidget {
    Q_OBJECT
public:
    explicit frmReportMain(std::shared_ptr<Reports::ReportMenuServices> services,
                           Reports::ReportProgram program = Reports::ReportProgram::Client,
                           QWidget* parent = nullptr);
    ~frmReportMain() override;

    const Reports::ReportMenuRules& Rules() const { return rules_; }
    // Refills the service groups from the job types.
    void ReloadServiceGroup();
    // The chosen report choice's index.
    int ChosenIndex() const;
    // What the menu's inputs hold now.
    Reports::MenuInputs Inputs() const;
    // The request of the last Preview.
    const Reports::ReportRequest& LastRequest() const { return last_; }

signals:
    // A Preview's request, just before the viewer is shown.
    void PreviewRequested(const Reports::ReportRequest& request);

private:
    void Load();
    // The service groups' statement, their name in the person's words, and the list filled from rows.
    static QString ServiceGroupsSql();
    static QString ServiceGroupsText();
    void FillServiceGroups(Module_Common::Recordset& rs);
    void ChoiceClicked(int index);
    void SetAllGroups(bool ticked);
    void Find();
    void Preview();
    void UpdateStatusBar();

    std::unique_ptr<Ui::frmReportMain> ui;
    std::shared_ptr<Reports::ReportMenuServices> services_;
    Reports::ReportMenuRules rules_;
    Reports::ReportRequest last_;
    Reports::PickedService lastPicked_; // the service Find picked last in this window
    // The sites and the service groups, read as the menu opens and again by Preview while they failed.
    Reports::ListReads lists_;
    QLabel* capsPanel_ = nullptr;
    QLabel* datePanel_ = nullptr;
    QLabel* timePanel_ = nullptr;
    QTimer* clockTimer_ = nullptr;
};
