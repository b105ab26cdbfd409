#pragma once
// The linen and material usage views (frmusagereport.ui): one window class for the twins
// frmLinenReport ("Linen": the linen issued to rooms, optionally of one property, list
// lstLinen) and frmMaterialReport ("Material Report": the material used on jobs, list
// lstMaterial). Each lists the postings of its date-time range, newest first, and refreshes
// the whole list every 10 seconds (Timer1) while it is open; its six buttons show the usage
// reports of the range in the numbered report viewer, modally. The postings are written by
// others; the views only read them.
#include "housekeeping/housekeepingstatements.h"
#include "reports/reportrequest.h"

#include <QWidget>

#include <memory>

class QTimer;
class QTreeWidget;

namespace Ui {
class frmUsageReport;
}

class frmUsageReport : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 10000;

    explicit frmUsageReport(Housekeeping::ItemKind kind, QWidget* parent = nullptr);
    ~frmUsageReport() override;

    Housekeeping::ItemKind Kind() const { return kind_; }
    QTreeWidget* UsageList() const;
    QTimer* Timer1() const { return timer_; }

    // The window's loading: runs once, before the window is first shown.
    void Load();
    // The list of the range, read afresh (the Refresh button, every timer tick, the load).
    void RefreshList();
    // The request a report button makes.
    Reports::ReportRequest RequestFor(const QString& reportKey) const;
    void ReportButton_Click(const QString& reportKey);

signals:
    void refreshed();
    void reportRequested(const Reports::ReportRequest& request);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The linen usage's properties into their box after "*"; told in a box when not read (Refresh
    // reads them again then).
    void ReadProperties();
    bool propertiesUnread_ = false;
    std::unique_ptr<Ui::frmUsageReport> ui;
    const Housekeeping::ItemKind kind_;
    QTimer* timer_ = nullptr;
    bool loaded_ = false;
    // A refresh is reading (the timer that comes meanwhile does not start another).
    bool refreshing_ = false;
};
