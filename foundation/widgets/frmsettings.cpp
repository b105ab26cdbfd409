// frmSettings: the settings dialog.
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/frmsettings.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/windowutil.h"
#include "ui_frmsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLayout>
#include <QShowEvent>

// Runs a settings dialog whose boxes are filled from the workstation's ini file and written back
// on request. Each non-spontaneous show runs the load, which keeps the values it read in loaded_
// and copies two of them into the global workstation state. Saving checks the port and server
// address first, then hands the box contents and loaded_ to SettingsModel, and the window closes
// only if that succeeds. The two sound-file buttons share one chooser and one remembered file
// name. The chooser and the drive list sit behind replaceable function objects, returned by
// reference so that an assignment affects later calls.
frmSettings::FileChooser& frmSettings::OpenFileChooser()
{
    static FileChooser chooser = [](QWidget* parent, const QString& filter, const QString& start,
                                    const std::function<void(const QString& file)>& chosen) {
        auto* box = new QFileDialog(parent, QString(), start, filter);
        box->setObjectName(QStringLiteral("dlgOpenFile"));
        box->setFileMode(QFileDialog::ExistingFile);
        // The result arrives through a callback that may run after this function has returned, so
        // the lambda holds its own copy of chosen, not the caller's reference.
        Module_Common::OpenDialogThen(box, parent, [box, chosen](int result) {
            const QStringList files = box->selectedFiles();
            // Cancelling and accepting with no file both reach the receiver as an empty string, so
            // it has a single "nothing chosen" case to handle.
            chosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
        });
    };
    return chooser;
}

std::function<QStringList()>& frmSettings::DriveSource()
{
    static std::function<QStringList()> source = [] {
        QStringList drives;
        for (const QFileInfo& drive : QDir::drives())
            drives << drive.absoluteFilePath();
        return drives;
    };
    return source;
}

// The public widget pointers are aliases of what setupUi creates. They are null until it has run,
// and the form owns the widgets, so nothing here deletes them.
frmSettings::frmSettings(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmSettings>())
{
    ui->setupUi(this);
    fraSettings = ui->fraSettings;
    Label1 = ui->Label1;
    txtAdvertiseURL = ui->txtAdvertiseURL;
    Label2 = ui->Label2;
    txtServerIP = ui->txtServerIP;
    Label3 = ui->Label3;
    txtPortNo = ui->txtPortNo;
    Label4 = ui->Label4;
    txtMac = ui->txtMac;
    chkQueryLog = ui->chkQueryLog;
    Label5 = ui->Label5;
    txtNewJobAlert = ui->txtNewJobAlert;
    Command1 = ui->Command1;
    Label6 = ui->Label6;
    txtReminderAlert = ui->txtReminderAlert;
    Command2 = ui->Command2;
    lblDbPath = ui->lblDbPath;
    txtDatabasePath = ui->txtDatabasePath;
    Label7 = ui->Label7;
    txtFrontDesk = ui->txtFrontDesk;
    Label8 = ui->Label8;
    cboDrive = ui->cboDrive;
    ListBoxes::MarkTyped(cboDrive, QStringLiteral("the mapped drive is written as it stands"));
    txtMappedDrive = ui->txtMappedDrive;
    Label9 = ui->Label9;
    cmdSave = ui->cmdSave;
    cmdClose = ui->cmdClose;
    // This replaces the whole set of window flags, so each title bar element wanted has to be
    // named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The mapped picture drive: hidden, carried through unchanged.
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(cboDrive),
                       static_cast<QWidget*>(txtMappedDrive), static_cast<QWidget*>(Label9)})
        w->setVisible(false);

    connect(cmdSave, &QPushButton::clicked, this, &frmSettings::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSettings::cmdClose_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSettings::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSettings::Command2_Click);
}

// Defined here because the header only forward-declares Ui::frmSettings, and unique_ptr needs the
// complete type to delete it.
frmSettings::~frmSettings() = default;

void frmSettings::showEvent(QShowEvent* event)
{
    // Each opening reads the file afresh (a restore from the task bar does not).
    if (!event->spontaneous()) {
        // Loading comes before the size is settled and before the base class handles the show.
        // Edits left unsaved at the last close are overwritten here.
        Load();
        // What the load put in the boxes sizes the form: it takes its fixed size now.
        Module_Common::SettleFixedSize(this);
    }
    QDialog::showEvent(event);
}

void frmSettings::Load()
{
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());

    // The form is reused between openings, so without the clear each load would append the drives
    // again.
    cboDrive->clear();
    cboDrive->addItems(SettingsModel::DriveLetters(DriveSource()()));
    if (cboDrive->count() > 0)
        cboDrive->setCurrentIndex(0);

    // Kept beyond this load because cmdSave_Click passes these values to SettingsModel::Save
    // together with the edited boxes.
    loaded_ = SettingsModel::Read(Module_Main::MainIni());
    // A number other than 0 or 1 cannot be set on the query-log box, which then stays clear.
    const SettingsModel::BoxTexts shown = SettingsModel::Shown(loaded_);
    txtAdvertiseURL->setText(shown.URL);
    chkQueryLog->setChecked(shown.LogQuery);
    txtNewJobAlert->setText(shown.AlertNewJobSound);
    txtReminderAlert->setText(shown.AlertTimeoutSound);
    txtServerIP->setText(shown.CCServerIP);
    txtMac->setText(shown.MAC);
    txtPortNo->setText(shown.CCServerPort);
    txtDatabasePath->setText(shown.DATA_SOURCE);
    txtFrontDesk->setText(shown.FrontDesk);
    txtMappedDrive->setText(shown.MappedDrive);

    // Opening the window is enough to refresh these two globals from the file; no save is needed.
    Globals::Workstation.FrontDesk = txtFrontDesk->text();
    Globals::Workstation.MappedDrive = txtMappedDrive->text();
    // Must follow the default selection of entry 0 above, which would otherwise replace the stored
    // drive. Save reads this combo box and not txtMappedDrive, so the stored value is carried
    // through the hidden control here.
    cboDrive->setCurrentText(txtMappedDrive->text());

    ApplySelectedLanguage();
}

// Order matters: the general language pass and the numbered captions come first, then the fixed
// texts. The named captions come last, so that they can replace the fixed texts of lblDbPath and
// Label7.
void frmSettings::ApplySelectedLanguage()
{
    Module_Main::ApplyLanguageToForm(this);
    Module_Main::ApplyCaptions({{this, 8},
                                {fraSettings, 8},
                                {Label2, 98},
                                {Label3, 99},
                                {Label4, 100},
                                {Label5, 101},
                                {Label6, 102},
                                {chkQueryLog, 103},
                                {cmdSave, 57},
                                {cmdClose, 71}});
    Label1->setText(QStringLiteral("URL"));
    lblDbPath->setText(QStringLiteral("DB Path (Report)"));
    Label7->setText(QStringLiteral("FrontDesk Dept"));
    Label8->setText(QStringLiteral("Picture Folder (Mapped Drive)"));
    Label9->setText(QStringLiteral("C:\\AppServ\\www\\uploads\\"));
    Module_Main::ApplyNamedCaptions(this, {{"lblDbPath", -1, 1172}, {"Label7", -1, 1173}});
}

// Both checks run before anything is written, and a refusal puts the focus in the offending box
// with its text selected, ready to be typed over. Only the first failing check is reported.
void frmSettings::cmdSave_Click()
{
    // The link dials this port: a text that is no port is refused before anything is written.
    if (!SettingsModel::ValidPort(txtPortNo->text())) {
        Module_Common::ShowErrorBox(
            Module_Main::CaptionText(1762, QStringLiteral("The port must be a whole number from 1 to 65535.")), this);
        txtPortNo->setFocus();
        txtPortNo->selectAll();
        return;
    }
    // The next start refuses a blank server address: it is not written.
    if (!SettingsModel::ValidServerAddress(txtServerIP->text())) {
        Module_Common::ShowErrorBox(SettingsModel::ServerAddressRefusedText(), this);
        txtServerIP->setFocus();
        txtServerIP->selectAll();
        return;
    }
    SettingsModel::BoxTexts boxes;
    boxes.URL = txtAdvertiseURL->text();
    boxes.LogQuery = chkQueryLog->isChecked();
    boxes.AlertNewJobSound = txtNewJobAlert->text();
    boxes.AlertTimeoutSound = txtReminderAlert->text();
    boxes.CCServerIP = txtServerIP->text();
    boxes.CCServerPort = txtPortNo->text();
    boxes.MAC = txtMac->text();
    boxes.DATA_SOURCE = txtDatabasePath->text();
    boxes.FrontDesk = txtFrontDesk->text();
    // Taken from the combo box that Load set to the stored drive; txtMappedDrive is only displayed
    // into and never read back here.
    boxes.MappedDrive = cboDrive->currentText();
    QString failedKey;
    // On failure failedKey tells the message which key could not be written. The early return
    // keeps the window open with the typed values, so the user can try again.
    if (!SettingsModel::Save(Module_Main::MainIni(), boxes, loaded_, &failedKey)) {
        Module_Common::ReportNotSaved(this, QStringLiteral("Save : "), Module_Common::ErrNo::PathNotFound,
                                      SettingsModel::SaveFailedReason(Module_Main::MainIni(), failedKey));
        return;
    }
    close();
}

// Nothing has to be undone: the edits live only in the boxes, and the next opening reloads them
// from the file.
void frmSettings::cmdClose_Click() { close(); }

// lastFileName_ serves both buttons and is also the name the chooser starts from. For example,
// after a.wav is picked for the new-job alert, the reminder button opens at a.wav, and cancelling
// there puts a.wav in the reminder box.
void frmSettings::ChooseSoundFile(QLineEdit* into)
{
    // The box may stand without a loop of its own (another window waits for the server): the
    // file goes into the box once it is chosen.
    OpenFileChooser()(this, QStringLiteral("Wav File (*.wav);;All Files (*)"), lastFileName_,
                      [this, into](const QString& chosen) {
                          // A cancelled box leaves the name it had, as the common file box does.
                          if (!chosen.isEmpty())
                              lastFileName_ = chosen;
                          // Runs on cancel too, writing the remembered name, which is empty until
                          // a file has first been chosen in this form instance.
                          into->setText(lastFileName_);
                      });
}

void frmSettings::Command1_Click() { ChooseSoundFile(txtNewJobAlert); }

void frmSettings::Command2_Click() { ChooseSoundFile(txtReminderAlert); }
