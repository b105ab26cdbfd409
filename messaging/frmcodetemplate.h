#pragma once
// frmCodeTemplate ("Find Code"): the speed-dial code picker. A modal window over the speed-dial
// codes (tbEmergency) of one property ("*" = all), with a search of their messages; a
// double-click on a row picks its code and closes the window. It only reads the database.
//
//     frmCodeTemplate::PickCodeThen(property, this, [](const QString& code) { ... }); // "" when none picked
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class frmCodeTemplate;
}

class frmCodeTemplate : public QDialog {
    Q_OBJECT
public:
    // property: the property whose codes are listed ("*" or "" = every property).
    explicit frmCodeTemplate(const QString& property, QWidget* parent = nullptr);
    ~frmCodeTemplate() override;

    // Modal over parent: picked runs with the code of the row double-clicked, "" when the window
    // was closed without a pick. While another window waits for the server the picker stands
    // without a loop of its own and picked runs once it closes (not after parent has gone).
    static void PickCodeThen(const QString& property, QWidget* parent,
                             const std::function<void(const QString& code)>& picked);

    QString PickedCode() const { return picked_; }
    // "Find": every code for an empty search box, else the codes whose message holds the text.
    void Command1_Click();

signals:
    void codePicked(const QString& code);

private:
    void Fill(const QString& sql);
    void lstJob_DblClick();

    std::unique_ptr<Ui::frmCodeTemplate> ui;
    QString property_;
    QString picked_;
};
