#pragma once
// frmAbout: the About box (product name, version and description from the program's version
// information) and frmUpdates: the read-only version history. Both are opened modeless from
// the main window's Help menu on their shared instances.
//
// The System Info button starts the machine's system-information tool: the program named by
// SystemInfo/PATH in the program's settings area (the per-application store), else the first
// known tool found on the search path; with none, it says that none is available.
// The form is frmabout.ui.
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class frmAbout;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // Captions and labels from the version information; keeps the window on top.
    void Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // One value of the program's settings area: false (value "") when it is not there.
    static bool GetKeyValue(const QString& keyName, const QString& valueName, QString& value);

    // Starts a program in a normal window; false when it could not start (tests replace it).
    static std::function<bool(const QString& program)>& ProgramStarter();
    // Finds a program on the search path ("" when absent; tests replace it).
    static std::function<QString(const QString& name)>& ProgramFinder();
    // The tools looked for on the search path, in order.
    static QStringList KnownSysInfoTools();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmAbout> ui;
};
