// frmSettings: the settings dialog.
#include "foundation/widgets/frmsettings.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/sharedwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(const char* name, T* widget)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

frmSettings::FileChooser& frmSettings::OpenFileChooser()
{
    static FileChooser chooser = [](QWidget* parent, const QString& filter, const QString& start) {
        return QFileDialog::getOpenFileName(parent, QString(), start, filter);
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

frmSettings::frmSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    fraSettings = Named("fraSettings", new QGroupBox(QStringLiteral("Settings"), this));
    auto* grid = new QGridLayout(fraSettings);
    int row = 0;
    auto addRow = [&](QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& box,
                      const char* boxName, QPushButton** button = nullptr, const char* buttonName = nullptr) {
        label = Named(labelName, new QLabel(caption, fraSettings));
        box = Named(boxName, new QLineEdit(fraSettings));
        grid->addWidget(label, row, 0);
        if (button) {
            *button = Named(buttonName, new QPushButton(QStringLiteral("..."), fraSettings));
            (*button)->setFixedWidth(32);
            grid->addWidget(box, row, 1);
            grid->addWidget(*button, row, 2);
        } else {
            grid->addWidget(box, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(Label1, "Label1", QStringLiteral("Advertisement URL"), txtAdvertiseURL, "txtAdvertiseURL");
    addRow(Label2, "Label2", QStringLiteral("Server IP"), txtServerIP, "txtServerIP");
    addRow(Label3, "Label3", QStringLiteral("Port No"), txtPortNo, "txtPortNo");
    addRow(Label4, "Label4", QStringLiteral("MAC"), txtMac, "txtMac");
    chkQueryLog = Named("chkQueryLog", new QCheckBox(QStringLiteral("Save Query Log"), fraSettings));
    grid->addWidget(chkQueryLog, row++, 1, 1, 2);
    addRow(Label5, "Label5", QStringLiteral("New Job Alert Sound File"), txtNewJobAlert, "txtNewJobAlert",
           &Command1, "Command1");
    addRow(Label6, "Label6", QStringLiteral("Reminder Alert Sound File"), txtReminderAlert,
           "txtReminderAlert", &Command2, "Command2");
    addRow(lblDbPath, "lblDbPath", QStringLiteral("DB Path (Report)"), txtDatabasePath, "txtDatabasePath");
    addRow(Label7, "Label7", QStringLiteral("FrontDesk Dept Code"), txtFrontDesk, "txtFrontDesk");

    // The mapped picture drive: hidden, carried through unchanged.
    Label8 = Named("Label8", new QLabel(QStringLiteral("Picture Folder (Mapped Drive)"), fraSettings));
    cboDrive = Named("cboDrive", new QComboBox(fraSettings));
    cboDrive->setEditable(true);
    txtMappedDrive = Named("txtMappedDrive", new QLineEdit(fraSettings));
    Label9 = Named("Label9", new QLabel(QStringLiteral("C:\\AppServ\\www\\uploads\\jobs\\"), fraSettings));
    grid->addWidget(Label8, row, 0);
    grid->addWidget(cboDrive, row, 1);
    grid->addWidget(txtMappedDrive, row, 2);
    grid->addWidget(Label9, row + 1, 1);
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(cboDrive),
                       static_cast<QWidget*>(txtMappedDrive), static_cast<QWidget*>(Label9)})
        w->setVisible(false);
    grid->setColumnMinimumWidth(1, 260);

    cmdSave = Named("cmdSave", new QPushButton(QStringLiteral("&Save"), this));
    cmdClose = Named("cmdClose", new QPushButton(QStringLiteral("&Close"), this));
    cmdSave->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraSettings);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &frmSettings::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSettings::cmdClose_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSettings::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSettings::Command2_Click);
}

void frmSettings::showEvent(QShowEvent* event)
{
    // Each opening reads the file afresh (a restore from the task bar does not).
    if (!event->spontaneous())
        Load();
    QDialog::showEvent(event);
}

void frmSettings::Load()
{
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());

    cboDrive->clear();
    cboDrive->addItems(SettingsModel::DriveLetters(DriveSource()()));
    if (cboDrive->count() > 0)
        cboDrive->setCurrentIndex(0);

    loaded_ = SettingsModel::Read(Module_Main::MainIni());
    txtAdvertiseURL->setText(loaded_.URL);
    // A number other than 0 or 1 cannot be set on the box, which then stays clear.
    chkQueryLog->setChecked(loaded_.LogQueryValid && loaded_.LogQuery == 1);
    txtNewJobAlert->setText(loaded_.AlertNewJobSound);
    txtReminderAlert->setText(loaded_.AlertTimeoutSound);
    txtServerIP->setText(loaded_.CCServerIP);
    txtMac->setText(loaded_.MAC);
    txtPortNo->setText(loaded_.CCServerPort);
    txtDatabasePath->setText(loaded_.DATA_SOURCE);
    txtFrontDesk->setText(loaded_.FrontDesk);
    txtMappedDrive->setText(loaded_.MappedDrive);

    Globals::Workstation.FrontDesk = txtFrontDesk->text();
    Globals::Workstation.MappedDrive = txtMappedDrive->text();
    cboDrive->setCurrentText(txtMappedDrive->text());

    ApplySelectedLanguage();
}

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
}

void frmSettings::cmdSave_Click()
{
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
    boxes.MappedDrive = cboDrive->currentText();
    if (!SettingsModel::Save(Module_Main::MainIni(), boxes, loaded_)) {
        Module_Common::ReportError(this, QStringLiteral("Save : "), false, Module_Common::ErrNo::PathNotFound,
                                   QStringLiteral("Cannot write ") + Module_Main::MainIni());
        return;
    }
    close();
}

void frmSettings::cmdClose_Click() { close(); }

QString frmSettings::ChooseSoundFile()
{
    const QString chosen =
        OpenFileChooser()(this, QStringLiteral("Wav File (*.wav);;All Files (*)"), lastFileName_);
    // A cancelled box leaves the name it had, as the common file box does.
    if (!chosen.isEmpty())
        lastFileName_ = chosen;
    return lastFileName_;
}

void frmSettings::Command1_Click() { txtNewJobAlert->setText(ChooseSoundFile()); }

void frmSettings::Command2_Click() { txtReminderAlert->setText(ChooseSoundFile()); }
