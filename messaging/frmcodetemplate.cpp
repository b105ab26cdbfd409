/*
 * Lets the operator pick one code from the list kept for a property. The constructor fills the
 * list, a search refills it through the same Fill, and a double-click stores the row's code,
 * announces it and closes the dialog. PickCodeThen wraps this for callers that want just the code,
 * handed to a callback.
 */
#include "messaging/frmcodetemplate.h"

#include "ui_frmcodetemplate.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "messaging/adhocstatements.h"
#include "messaging/pickerutil.h"

#include <QLineEdit>
#include <QTreeWidget>

frmCodeTemplate::frmCodeTemplate(const QString& property, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCodeTemplate>()), property_(property.trimmed())
{
    ui->setupUi(this);
    EditorWidgets::BusyCursor busy;
    PickerUtil::SetPickerIcon(this);
    // Columns count from 0: the third width, 1000, belongs to column 2, whose text lstJob_DblClick
    // takes as the code.
    PickerUtil::PrepareList(ui->lstJob, {15, 15, 1000, 6500, 2440, 1440});
    connect(ui->Command1, &QPushButton::clicked, this, &frmCodeTemplate::Command1_Click);
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, &frmCodeTemplate::Command1_Click);
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, [this] { lstJob_DblClick(); });
    Fill(AdhocStatements::CodeListSql(property_));
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 910}, {"lblSearch", -1, 742}, {"Command1", -1, 774}, {"lstJob", 2, 911}, {"lstJob", 3, 872}, {"lstJob", 4, 731}, {"lstJob", 5, 766}});
}

frmCodeTemplate::~frmCodeTemplate() = default;

void frmCodeTemplate::PickCodeThen(const QString& property, QWidget* parent,
                                   const std::function<void(const QString& code)>& picked)
{
    auto* picker = new frmCodeTemplate(property, parent);
    // The dialog's result is ignored, so the callback must cope with a close without a pick. The
    // picker must still exist when this runs.
    Module_Common::OpenDialogThen(picker, parent, [picker, picked](int) { picked(picker->PickedCode()); });
}

void frmCodeTemplate::Fill(const QString& sql) { PickerUtil::Fill(ui->lstJob, sql); }

void frmCodeTemplate::Command1_Click()
{
    if (PickerUtil::SearchRefused(this, ui->lstJob, QStringLiteral("Search"), ui->txtSearch->text()))
        return;
    Fill(AdhocStatements::CodeSearchSql(ui->txtSearch->text(), property_, Globals::Workstation.SQLServer));
}

void frmCodeTemplate::lstJob_DblClick()
{
    // Without a row the error is reported and the dialog stays open, since accept() is not
    // reached.
    QTreeWidgetItem* row = PickerUtil::PickedRow(ui->lstJob);
    if (!row) {
        Module_Common::ReportError(this, QStringLiteral("lstJob_DblClick : "), false, 91,
                                   QStringLiteral("No code selected"));
        return;
    }
    // Stored before the signal and accept(), because PickCodeThen reads the code back from the
    // picker once the dialog has ended.
    picked_ = row->text(2);
    emit codePicked(picked_);
    accept();
}
