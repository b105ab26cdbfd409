/*
 * Fills a list of job codes and turns a double-clicked row into a result for the window that
 * opened the picker. The list is filled while the picker is constructed, and later searches refill
 * it through the same FillList. Pick then either keeps the row's description or hands code and
 * description to the target window, and the static functions pass the outcome on once the dialog
 * has closed. Closing also drops the shared database connection, whichever way the dialog ends.
 */
#include "jobentry/frmjobtemplate.h"

#include "ui_frmjobtemplate.h"

#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/captions.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/jobentryform.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>

// The target is held in a QPointer, so it turns null if the job-entry window is destroyed while
// the picker is open; Pick checks for that.
frmJobTemplate::frmJobTemplate(Mode mode, JobEntryForm* target, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmJobTemplate>()), mode_(mode), target_(target)
{
    ui->setupUi(this);
    setModal(true);
    ui->lstJob->setColumnHidden(0, true); // the row number: about one twip wide, unseen
    ui->lstJob->setColumnHidden(1, true); // the id
    ui->lstJob->setColumnWidth(2, 67);
    ui->lstJob->setColumnWidth(3, 467);
    ui->lstJob->setColumnWidth(4, 96);
    ui->lstJob->header()->setSectionsClickable(true);
    connect(ui->Command1, &QPushButton::clicked, this, &frmJobTemplate::Find);
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, &frmJobTemplate::Find);
    connect(ui->lstJob->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        JobEntry::SortListByColumn(ui->lstJob, column, this, QStringLiteral("lstJob_columnClick : "));
    });
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, &frmJobTemplate::Pick);
    connect(ui->cboJobType, &QComboBox::activated, this, &frmJobTemplate::GroupFilter);

    // Load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The program folder's own icon comes first; without that file the main window's icon is
    // borrowed, if there is a main window.
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    else if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    FillList(NewJobRules::JobTemplateSql(QString(), Globals::Workstation.SQLServer));
    QApplication::restoreOverrideCursor();
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 909}, {"lblSearch", -1, 742}, {"Command1", -1, 774}, {"lstJob", 2, 766}, {"lstJob", 3, 765}, {"lstJob", 4, 741}});
}

frmJobTemplate::~frmJobTemplate() = default;

// Blocks in exec(), so the picker can live on the stack and its result is read before it is
// destroyed.
QString frmJobTemplate::PickText(QWidget* parent)
{
    frmJobTemplate picker(Mode::Pick, nullptr, parent);
    picker.exec();
    return picker.Picked() ? picker.PickedText() : QString();
}

void frmJobTemplate::PickTextThen(QWidget* parent, const std::function<void(const QString& text)>& picked)
{
    // On the heap, because this function may return while the picker is still open; the callback
    // is copied into the lambda for the same reason.
    auto* picker = new frmJobTemplate(Mode::Pick, nullptr, parent);
    Module_Common::OpenDialogThen(picker, parent, [picker, picked](int) {
        picked(picker->Picked() ? picker->PickedText() : QString());
    });
}

void frmJobTemplate::ChooseForEntryThen(JobEntryForm& target, QWidget* parent,
                                        const std::function<void(bool chosen)>& chosen)
{
    auto* picker = new frmJobTemplate(Mode::JobEntry, &target, parent);
    Module_Common::OpenDialogThen(picker, parent, [picker, chosen](int) { chosen(picker->Picked()); });
}

// A null Rows() counts as a failed read: the operator is told and the rows already listed stay.
void frmJobTemplate::FillList(const QString& sql)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    if (Module_Common::Recordset* rs = read.Rows()) {
        Module_Common::RefillListView(ui->lstJob, rs);
        return;
    }
    read.Tell(this, Module_Main::CaptionText(1402, QStringLiteral("The job codes")), Module_Common::ListKeptText());
}

void frmJobTemplate::Find() { FillList(NewJobRules::JobTemplateSql(ui->txtSearch->text(), Globals::Workstation.SQLServer)); }

void frmJobTemplate::Pick()
{
    QTreeWidgetItem* row = ui->lstJob->currentItem();
    // A tree can have a current row that is not selected, so both are checked.
    if (!row || !row->isSelected()) {
        Module_Common::ReportError(this, QStringLiteral("lstJob_DblClick : "), false, 91,
                                   QStringLiteral("No entry selected"));
        return;
    }
    const QString code = row->text(4);
    const QString description = row->text(3);
    if (mode_ == Mode::Pick) {
        // The result is stored before the signal goes out, so a connected slot can already read
        // Picked() and PickedText().
        pickedText_ = description;
        picked_ = true;
        emit descriptionPicked(description);
        accept();
        return;
    }
    if (!target_) {
        Module_Common::ReportError(this, QStringLiteral("lstJob_DblClick : "), false, 91,
                                   QStringLiteral("No job-entry window to choose on"));
        return;
    }
    // The rule's own room check tells the operator; the window closes either way.
    picked_ = target_->ChooseFromPicker(code, description);
    // A refused choice leaves pickedText_ empty and picked_ false although the dialog is still
    // accepted, so callers must go by Picked(), not by the dialog's result code.
    if (picked_)
        pickedText_ = code;
    accept();
}

void frmJobTemplate::GroupFilter()
{
    ui->lstJob->clear();
    auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
    if (!link) {
        Module_Common::ReportError(this, QStringLiteral("cboJobType_Click : "), false, 91,
                                   QStringLiteral("No server link"));
        return;
    }
    // "*" stands for all groups and is sent as an empty group; other names go trimmed, so " A " is
    // sent as "A".
    const QString group = ui->cboJobType->currentText().trimmed();
    clsRSFormat rs;
    link->SendJobTemplate(rs, group == QLatin1String("*") ? QString() : group, ui->lstJob);
}

void frmJobTemplate::done(int result)
{
    // Every unload closes the shared database connection; the next read opens it again.
    Module_Common::CloseDB();
    // Runs after the connection is closed, because the base class emits finished() here and
    // whatever follows the pick may read the database again.
    QDialog::done(result);
}
