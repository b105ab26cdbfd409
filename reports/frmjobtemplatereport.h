#pragma once
// frmJobTemplateReport, the report job-code picker: the job-code catalogue (tbJobInput) listed
// and searched by description; a double-click on a row hands its job code and description back
// (LastPickedService) and closes the picker. The report menu's "Find" shows it modally.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frmJobTemplateReport;
}

namespace Reports {

// The last job code picked in this run of the program, with its description ("" before the
// first pick). Only a successful pick changes it.
struct PickedService {
    QString code;
    QString description;
};
const PickedService& LastPickedService();
void ResetPickedService(); // tests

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

protected:
    void done(int result) override;

private:
    void Fill(const QString& sql, const QString& label);

    std::unique_ptr<Ui::frmJobTemplateReport> ui;
};
