#pragma once
// frmDMTemplate ("Form1"): the duty-manager code picker. A modeless window over the
// duty-manager codes (tbDMCode) of one case group ("*" = all), with a search of their items;
// a double-click on a row names its department and item ("Dept - Items") through
// caseDepartmentPicked and closes the window. It only reads the database.
//
// The case group is read from the window that opens the picker, through the source it gives:
// once when the picker loads and again at every "Find" (the log window stays usable meanwhile).
// Open it through MessagingWindows::OpenDMTemplate, which keeps one instance.
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class frmDMTemplate;
}

class frmDMTemplate : public QWidget {
    Q_OBJECT
public:
    explicit frmDMTemplate(QWidget* parent = nullptr);
    ~frmDMTemplate() override;

    // Where the case group comes from (the log window's case-group combo); without one, "*".
    void SetCaseGroupSource(std::function<QString()> source) { caseGroup_ = std::move(source); }
    // Lists the codes of the case group (runs once, when the window is first shown).
    void Load();
    // "Find": every code for an empty search box, else the codes whose item holds the text.
    void Command1_Click();

signals:
    // "Dept - Items" of the row picked; the window closes after it.
    void caseDepartmentPicked(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString CaseGroup() const;
    void Fill(const QString& sql);
    void lstJob_DblClick();

    std::unique_ptr<Ui::frmDMTemplate> ui;
    std::function<QString()> caseGroup_;
    bool loaded_ = false;
};
