/*
 * Lists codes in a tree and passes the one double-clicked on to listeners of its signal. The first
 * show loads the list; afterwards the button, or Return in the search box, replaces it with search
 * results. Both queries ask CaseGroup for the group when they are built and go through Fill into
 * the same list.
 */
#include "messaging/frmdmtemplate.h"

#include "ui_frmdmtemplate.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "messaging/adhocstatements.h"
#include "messaging/pickerutil.h"

#include <QLineEdit>
#include <QTreeWidget>

frmDMTemplate::frmDMTemplate(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmDMTemplate>())
{
    ui->setupUi(this);
    PickerUtil::PrepareList(ui->lstJob, {15, 15, 1000, 2500, 6000});
    connect(ui->Command1, &QPushButton::clicked, this, &frmDMTemplate::Command1_Click);
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, &frmDMTemplate::Command1_Click);
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, [this] { lstJob_DblClick(); });
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 912}, {"lblSearch", -1, 742}, {"Command1", -1, 774}, {"lstJob", 2, 911}, {"lstJob", 3, 757}, {"lstJob", 4, 899}});
}

frmDMTemplate::~frmDMTemplate() = default;

void frmDMTemplate::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

QString frmDMTemplate::CaseGroup() const
{
    const QString group = caseGroup_ ? caseGroup_().trimmed() : QString();
    // No source, an empty text and a text of blanks alike become "*", so neither query gets an
    // empty group.
    return group.isEmpty() ? QStringLiteral("*") : group;
}

void frmDMTemplate::Load()
{
    if (loaded_)
        return;
    // Set whatever Fill comes to, so showing the window again keeps the current rows, search
    // results included.
    loaded_ = true;
    EditorWidgets::BusyCursor busy;
    PickerUtil::SetPickerIcon(this);
    Fill(AdhocStatements::DMCodeListSql(CaseGroup()));
}

void frmDMTemplate::Fill(const QString& sql) { PickerUtil::Fill(ui->lstJob, sql); }

void frmDMTemplate::Command1_Click()
{
    if (PickerUtil::SearchRefused(this, ui->lstJob, QStringLiteral("Search"), ui->txtSearch->text()))
        return;
    Fill(
        AdhocStatements::DMCodeSearchSql(ui->txtSearch->text(), CaseGroup(), Globals::Workstation.SQLServer));
}

void frmDMTemplate::lstJob_DblClick()
{
    QTreeWidgetItem* row = PickerUtil::PickedRow(ui->lstJob);
    if (!row) {
        Module_Common::ReportError(this, QStringLiteral("lstJob_DblClick : "), false, 91,
                                   QStringLiteral("No code selected"));
        return;
    }
    // Columns 3 and 4 holding "Lobby" and "Lift" give "Lobby - Lift"; an empty column 4 leaves
    // "Lobby - ".
    emit caseDepartmentPicked(row->text(3) + QStringLiteral(" - ") + row->text(4));
    close();
}
