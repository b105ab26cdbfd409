/*
 * Maintains the staff entries of tbDutyRosterRA, each a property, a name and a supervisor flag.
 * The first show loads the list and the property box, and choosing a property offers its pagers in
 * the staff box. A click on a row fills the boxes and records the row in shown_, which Update and
 * Delete use to notice changes made at another station. After a successful write, or a refusal
 * because the row had changed, the list is read again.
 */
#include "housekeeping/frmradatabase.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmradatabase.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/windowreads.h"
#include "housekeeping/editorhelpers.h"
#include "housekeeping/housekeepingstatements.h"
#include "reports/reportwindows.h"

using namespace Housekeeping;
using EditorWidgets::BusyCursor;

namespace {

// Positions in a row of lstRA; RaListSql() must deliver its columns in this order, since clicks,
// key checks and deletes read them by number.
enum Column { ColId = 1, ColProperty = 2, ColRA = 3, ColSupervisor = 4 };

} // namespace

frmRADatabase::frmRADatabase(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmRADatabase>())
{
    ui->setupUi(this);
    // The key column is a few twips wide: there for the code that reads it, not seen.
    EditorWidgets::SetColumnTwips(ui->lstRA, {500, 15, 2400, 1400, 1200});
    // activated fires only for a choice made by the user. Filling the box from a clicked row
    // therefore does not read the pagers again, which would replace the staff name that
    // lstRA_ItemClick() puts in.
    connect(ui->cboProperty, &QComboBox::activated, this, [this] { cboProperty_Click(); });
    ListBoxes::Fit({ui->cboProperty, ui->cboRA});
    // A staff entry is typed: a new staff member's name and property are stored as they stand.
    ListBoxes::MarkTyped(ui->cboProperty, QStringLiteral("a staff entry's property is stored as typed"));
    ListBoxes::MarkTyped(ui->cboRA, QStringLiteral("a new staff member's name is typed"));
    connect(ui->cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(ui->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui->cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(ui->lstRA, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lstRA_ItemClick(item); });
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 895}, {"lblProperty", -1, 731}, {"lblSupervisor", -1, 896}, {"cmdAdd", -1, 873}, {"cmdDelete", -1, 874}, {"cmdUpdate", -1, 875}, {"cmdPrint", -1, 22}, {"fraRADatabase", -1, 895}, {"lstRA", 2, 731}, {"lstRA", 4, 896}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(
        this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}, {"cmdPrint", u'P'}});
}

// Defined where the generated ui header is known, as deleting the Ui object requires.
frmRADatabase::~frmRADatabase() = default;

void frmRADatabase::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmRADatabase::Load()
{
    if (loaded_)
        return;
    // Set before the reads, so Load() does its work once even if they fail; LoadRAList() is what
    // tries again later.
    loaded_ = true;
    BusyCursor busy;
    EditorWidgets::AttachHeaderSort(ui->lstRA);
    ui->cboSupervisor->clear();
    // These two words must match the ones LoadRAList() writes into the list, because a click finds
    // the entry by its text.
    ui->cboSupervisor->addItems({QStringLiteral("False"), QStringLiteral("True")});
    ui->cboSupervisor->setCurrentIndex(0);
    LoadRAList();
}

// Fills the property box within the caller's group of reads. The box is emptied only in the
// callback that receives the rows.
void frmRADatabase::ReadProperties(Module_Common::WindowReads& reads)
{
    // Remembered before the refill, which clears the edit text, so a property the user has already
    // typed or chosen is put back.
    const QString shown = ui->cboProperty->currentText();
    if (!reads.Read(PropertiesByNameSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
                    [this](Module_Common::Recordset& rs) {
                        ui->cboProperty->clear();
                        for (; !rs.IsEOF(); rs.MoveNext())
                            ui->cboProperty->addItem(rs.Text(0));
                    }))
        return;
    // Cleared only after a successful read; until then each LoadRAList() tries the properties
    // again.
    propertiesUnread_ = false;
    if (!shown.isEmpty()) {
        ui->cboProperty->setEditText(shown);
        return;
    }
    // The first property is chosen and its pagers offered (not every pager of the directory:
    // after the load the staff box shows what a property choice shows).
    if (ui->cboProperty->count() > 0) {
        // Setting the index from code does not fire activated, so the pagers have to be read
        // explicitly here.
        ui->cboProperty->setCurrentIndex(0);
        ReadPagers(reads);
    }
}

// Offers the pagers of the property now in the box and chooses the first. If there are none, the
// staff box is left empty.
void frmRADatabase::ReadPagers(Module_Common::WindowReads& reads)
{
    reads.Read(PagersOfPropertySql(ui->cboProperty->currentText()), Module_Main::CaptionText(1407, QStringLiteral("the pagers of the property")),
               [this](Module_Common::Recordset& rs) {
                   ui->cboRA->clear();
                   for (; !rs.IsEOF(); rs.MoveNext())
                       ui->cboRA->addItem(rs.Text(0));
                   if (ui->cboRA->count() > 0)
                       ui->cboRA->setCurrentIndex(0);
               });
}

void frmRADatabase::cboProperty_Click()
{
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    ReadPagers(reads);
}

// Reads the properties first if they are still outstanding, then the staff list, both under one
// WindowReads. Runs at the first load and after each write that went through or met a changed row.
void frmRADatabase::LoadRAList()
{
    BusyCursor busy;
    Module_Common::WindowReads reads(this, Module_Common::ListsKeptText());
    if (propertiesUnread_)
        ReadProperties(reads);
    if (!LoadList(ui->lstRA, RaListSql(), reads, Module_Main::CaptionText(1408, QStringLiteral("the staff list"))))
        return;
    // The flag reads back as a Boolean.
    for (int i = 0; i < ui->lstRA->topLevelItemCount(); ++i) {
        // Rewrites each flag cell as the word True or False, so that lstRA_ItemClick() can find it
        // in the supervisor box.
        QTreeWidgetItem* item = ui->lstRA->topLevelItem(i);
        const QString flag = item->text(ColSupervisor).trimmed();
        item->setText(ColSupervisor, Module_Common::ToBoolean(flag) ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// Fills the boxes with setEditText(), so a property or name that is not among the offered entries
// is shown too. The pagers offered stay those of the property last read.
void frmRADatabase::lstRA_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->cboProperty->setEditText(item->text(ColProperty));
    ui->cboRA->setEditText(item->text(ColRA));
    // findText() gives -1 for a text it does not know; the supervisor box then keeps its former
    // choice.
    const int flag = ui->cboSupervisor->findText(item->text(ColSupervisor));
    if (flag >= 0)
        ui->cboSupervisor->setCurrentIndex(flag);
    ui->lblItem->setText(item->text(ColId));
    // The id serves as the key, the same text as in lblItem, and RaRowSql() gives the statement
    // that reads this one row again for the later check.
    shown_.Take(item, item->text(ColId), RaRowSql(item->text(ColId).trimmed()),
                QStringLiteral("tbDutyRosterRA"), RowNames::StaffEntry(item->text(ColRA).trimmed()));
}

void frmRADatabase::cmdAdd_Click()
{
    BusyCursor busy;
    const QString sql =
        RaInsertSql(ui->cboProperty->currentText(), ui->cboRA->currentText(), ui->cboSupervisor->currentText());
    // Property and name together make the key: the name X under properties A and B gives two
    // entries, while a second X under A is a duplicate. Both are trimmed, so spaces around them do
    // not make a new key.
    const QString property = ui->cboProperty->currentText().trimmed();
    const QString ra = ui->cboRA->currentText().trimmed();
    // A staff member has one entry for a property.
    const Module_Common::NewRowKey key{
        Module_Common::KeyRowsSql(QStringLiteral("tbDutyRosterRA"),
                                  {{QStringLiteral("Property"), property}, {QStringLiteral("RA"), ra}}),
        QStringLiteral("tbDutyRosterRA"), RowNames::StaffEntryOf(ra, property),
        Module_Common::ListHoldsRow(ui->lstRA, {{ColProperty, property}, {ColRA, ra}}),
        {},
        Module_Common::TypedKey(ui->lstRA, {{ColProperty, property}, {ColRA, ra}})};
    // When nothing was added, the method leaves the list alone here; the callback lets the helper
    // read it again where it has to.
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmRADatabase - Insert tbDutyRosterRA : "),
                                           key, {sql}, [this] { LoadRAList(); }))
        return;
    LoadRAList();
}

void frmRADatabase::cmdUpdate_Click()
{
    BusyCursor busy;
    // The statement gets only the id and the supervisor flag. A property or name edited in the
    // boxes is not stored by Update.
    const QString sql = RaUpdateSql(ui->lblItem->text(), ui->cboSupervisor->currentText());
    if (sql.isEmpty() || !shown_.Shows(ui->lblItem->text())) {
        // No row was clicked: there is no key to update.
        Module_Common::ReportNotSaved(this, QStringLiteral("frmRADatabase - tbDutyRosterRA : "),
                                      Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return;
    }
    // The row as the boxes show it: another station may have changed or deleted it since.
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        // The key fields stay as they are, so no duplicate check is needed as in an add; it is
        // enough that the row is still the one shown.
        saved = Module_Common::SaveUnlessChanged(this, QStringLiteral("frmRADatabase - tbDutyRosterRA : "),
                                                 {shown_.seen}, {sql}, shown_.what, &changed, {1});
    }
    // Read again before the branches below, which look for the row in the fresh list by its id. If
    // the save failed without the row having changed, list and boxes stay for another try.
    if (saved || changed)
        LoadRAList();
    if (saved) // the boxes show what was stored
        shown_.Retake(ui->lstRA, ColId);
    else if (changed) // the boxes show what is stored now
        Module_Common::ShowStoredRow(shown_, ui->lstRA, ColId, [this](QTreeWidgetItem* row) { lstRA_ItemClick(row); });
}

void frmRADatabase::cmdDelete_Click()
{
    BusyCursor busy;
    bool changed = false;
    // The helper is given RaRowSql and shown_ so that it can check the selected rows against the
    // stored ones. A refusal over a changed row still leads to the reload, which brings the stored
    // state into view.
    if (!DeleteSelectedRows(
            ui->lstRA, shown_, QStringLiteral("delete from tbDutyRosterRA where "), QStringLiteral("ID"), this,
            QStringLiteral("frmRADatabase - Delete tbDutyRosterRA : "), &RaRowSql,
            QStringLiteral("tbDutyRosterRA"),
            [](const QTreeWidgetItem* row) { return RowNames::StaffEntry(row->text(ColRA).trimmed()); },
            &changed) &&
        !changed)
        return;
    LoadRAList();
}

void frmRADatabase::cmdPrint_Click()
{
    // The request names only the report; neither the selected row nor the contents of the boxes go
    // into it.
    Reports::PrintRequest request;
    request.PrintReportName = QStringLiteral("PrintRA");
    emit printRequested(request);
    Reports::ShowPrintOut(request);
}
