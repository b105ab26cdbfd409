#pragma once
// frmJobTemplateReport, the report job-code picker: the job-code catalogue (tbJobInput) listed
// and searched by description; a double-click on a row hands its job code and description back
// (Picked) and closes the picker. The report menu's "Find" shows it modally; the pick is the
// picker's own, read by the window that opened it.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frmJobTemplateReport;
}

namespace Reports {

// A job code picked, with its description.
struct PickedService {
    QString code;
    QString description;
};

// The picker's search statement: the whole catalogue ordered by group for an empty or blank
// text, else the rows whose description contains the text (N'…' on SQL Server).
QString JobTemplateSearchSql(const QString& searchText, bool sqlServer);

} // namespace Reports

class frmJobTemplateReport : public QDialog {
    Q_OBJECT
public:
    explicit frmJobTemplateReport(QWidget* parent = nullptr);
    ~frmJobTemplateReport() override;

    // Lists the rows of the search box's text.
    void Command1_Click();
    // Picks the list's selected row: hides and closes the picker. False when no row is selected.
    bool PickSelected();
    // What this picker picked ("" while nothing is picked).
    const Reports::PickedService& Picked() const { return picked_; }

protected:
    void done(int result) override;

private:
    void Fill(const QString& sql, const QString& label);

    std::unique_ptr<Ui::frmJobTemplateReport> ui;
    Reports::PickedService picked_;
};
