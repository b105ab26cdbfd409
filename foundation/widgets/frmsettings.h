#pragma once
// frmSettings: the workstation's connection and general settings ([General] of VADazuze.ini).
// Opened modeless from the main window's File menu on its one shared instance; each opening
// reads the file afresh, Save writes the ten keys back and closes, Close writes nothing.
// The keys, their defaults and what Save writes are frmsettingsmodel.h's; the form is
// frmsettings.ui.
#include "foundation/frmsettingsmodel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmSettings;
}

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // The load: drive list, the ten keys, the two values kept in memory, the captions.
    void Load();
    void ApplySelectedLanguage();

    void cmdSave_Click();
    void cmdClose_Click();
    void Command1_Click();
    void Command2_Click();

    // The file-open box of the two sound-file buttons: (window, filter, the file name it
    // starts from, what takes the chosen file name, "" when none was chosen). Opened while another
    // window waits for the server, the box stands without a loop of its own and the name is taken
    // once chosen. Tests replace it.
    using FileChooser = std::function<void(QWidget*, const QString& filter, const QString& start,
                                           const std::function<void(const QString& file)>& chosen)>;
    static FileChooser& OpenFileChooser();
    // The drives the hidden drive list offers (tests replace it).
    static std::function<QStringList()>& DriveSource();

    QGroupBox* fraSettings = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtAdvertiseURL = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtServerIP = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPortNo = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtMac = nullptr;
    QCheckBox* chkQueryLog = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtNewJobAlert = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtReminderAlert = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* lblDbPath = nullptr;
    QLineEdit* txtDatabasePath = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtFrontDesk = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cboDrive = nullptr;
    QLineEdit* txtMappedDrive = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChooseSoundFile(QLineEdit* into);

    std::unique_ptr<Ui::frmSettings> ui;
    SettingsModel::Values loaded_;
    QString lastFileName_; // the common file box remembers its last file name
};
