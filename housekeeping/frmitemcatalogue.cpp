/*
 * Drives one editor window that serves either the linen or the material catalogue; the kind given
 * to the constructor settles the table, the texts and the object names. The first show loads the
 * list, a click copies a row into the boxes and into shown_, and Update and Delete work from that
 * record of what the user saw. Writes go through helpers that report whether they were stored, and
 * the list is then read again so that it shows the table's present rows. Print only fills a
 * request, announces it by signal and opens the print-out.
 */
#include "housekeeping/frmitemcatalogue.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmitemcatalogue.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/windowreads.h"
#include "housekeeping/editorhelpers.h"
#include "reports/reportwindows.h"

using namespace Housekeeping;
using EditorWidgets::BusyCursor;

frmItemCatalogue::frmItemCatalogue(ItemKind kind, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmItemCatalogue>()), kind_(kind)
{
    // One .ui file serves both editors, so the widgets must exist before the texts and names that
    // differ can be put on them.
    ui->setupUi(this);
    const bool linen = kind_ == ItemKind::Linen;
    // The object names have to be set before the captions are applied below, because that table
    // names the list lstLinen or lstMaterial. Label() also puts the window's name into its
    // messages.
    setObjectName(linen ? QStringLiteral("frmLinenItem") : QStringLiteral("frmMaterialItem"));
    setWindowTitle(linen ? QStringLiteral("Linen Item") : QStringLiteral("Material Item"));
    ui->fraItems->setTitle(linen ? QStringLiteral("Linen Items") : QStringLiteral("Material Items"));
    ui->lstItems->setObjectName(linen ? QStringLiteral("lstLinen") : QStringLiteral("lstMaterial"));
    // The row-number column is practically hidden.
    EditorWidgets::SetColumnTwips(ui->lstItems, {10, 900, 4200});
    connect(ui->cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(ui->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui->cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(ui->lstItems, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ItemClick(item); });
    Module_Main::ApplyNamedCaptions(this, {{"", -1, linen ? 926 : 927},
                                           {"lblDescription", -1, 928},
                                           {"cmdAdd", -1, 873},
                                           {"cmdDelete", -1, 874},
                                           {"cmdUpdate", -1, 875},
                                           {"cmdPrint", -1, 22},
                                           {"fraItems", -1, linen ? 929 : 930},
                                           {linen ? "lstLinen" : "lstMaterial", 2, 765}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(
        this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}, {"cmdPrint", u'P'}});
}

// Defined here, where the generated ui header is included, because unique_ptr needs the complete
// Ui type to delete it.
frmItemCatalogue::~frmItemCatalogue() = default;

QTreeWidget* frmItemCatalogue::ItemList() const { return ui->lstItems; }

// Builds the prefix for reports about a write: an insert in the linen window gives "frmLinenItem -
// Insert tbLinenItem : ".
QString frmItemCatalogue::Label(const QString& what) const
{
    return objectName() + QStringLiteral(" - ") + what + QLatin1Char(' ') + ItemTable(kind_) + QStringLiteral(" : ");
}

void frmItemCatalogue::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmItemCatalogue::Load()
{
    if (loaded_)
        return;
    // Set before the list is read, so a first read that fails is not repeated by the next show;
    // after that the list is read again only by an add, an update or a delete.
    loaded_ = true;
    EditorWidgets::AttachHeaderSort(ui->lstItems);
    LoadItems();
}

void frmItemCatalogue::LoadItems()
{
    BusyCursor busy;
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    LoadList(ui->lstItems, ItemListSql(kind_), reads, Module_Main::CaptionText(1409, QStringLiteral("the items")));
}

// Columns are read by position: 1 is the item id, 2 the description. The same id text goes into
// lblItem and into shown_ as its key, which lets Update test that the two still agree.
void frmItemCatalogue::ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtItemDescription->setText(item->text(2));
    ui->lblItem->setText(item->text(1));
    shown_.Take(item, item->text(1), ItemRowSql(kind_, item->text(1).trimmed()), ItemTable(kind_),
                ItemName(item, item->text(1)));
}

void frmItemCatalogue::cmdAdd_Click()
{
    BusyCursor busy;
    const QString description = ui->txtItemDescription->text().trimmed();
    // A new item has no id yet, so ItemKey() gets an empty one and the key then names no row of
    // its own.
    if (!Module_Common::AddUnlessKeyStored(this, Label(QStringLiteral("Insert")), ItemKey(description, QString()),
                                           {ItemInsertSql(kind_, ui->txtItemDescription->text())},
                                           [this] { LoadItems(); }))
        return;
    LoadItems();
}

void frmItemCatalogue::cmdUpdate_Click()
{
    BusyCursor busy;
    // The description as stored when nobody changed it.
    const QString sql = ItemUpdateSql(kind_, shown_.AsStored(2, ui->txtItemDescription->text()), ui->lblItem->text());
    // Without a statement, or with a label that is not the row held in shown_, there is no known
    // row to check against, so nothing is written.
    if (sql.isEmpty() || !shown_.Shows(ui->lblItem->text())) {
        Module_Common::ReportNotSaved(this, Label(QStringLiteral("Update")),
                                      Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return;
    }
    // The row as the box shows it: another station may have changed or deleted it since, or given
    // another item the description the box gives this one (refused as an Add is).
    bool changed = false;
    // Three outcomes are told apart: saved, refused because the stored row had changed, and
    // neither. In the last case the code below leaves the list and the box alone, so the typed
    // text is kept for another try.
    bool saved = false;
    {
        // The inner braces end this object's life before the list is read again below.
        Module_Common::RefillAfterRefusal refill(this);
        saved = Module_Common::UpdateUnlessKeyStored(this, Label(QStringLiteral("Update")),
                                                     ItemKey(ui->txtItemDescription->text().trimmed(), shown_.key),
                                                     {shown_.seen}, {sql}, shown_.what, &changed, {1}, [this] {
                                                         // Reading the list again replaces its rows, so the
                                                         // item is selected anew by its id in column 1.
                                                         LoadItems();
                                                         shown_.Reselect(ui->lstItems, 1);
                                                     });
    }
    // The reload comes first because both branches below look the item up among the rows just
    // read.
    if (saved || changed)
        LoadItems();
    if (saved) // the box shows what was stored
        shown_.Retake(ui->lstItems, 1);
    else if (changed) // the box shows what is stored now
        Module_Common::ShowStoredRow(shown_, ui->lstItems, 1, [this](QTreeWidgetItem* row) { ItemClick(row); });
}

// For an update the id column and the item's own id go into the key as well, so the check can tell
// the item's own row from another one with the same description. For an add both stay empty.
Module_Common::NewRowKey frmItemCatalogue::ItemKey(const QString& description, const QString& id) const
{
    // An item is known by its description: it is stored once.
    return Module_Common::RowKey(ItemTable(kind_), {{QStringLiteral("itemDesc"), 2, description}},
                                 [](const QStringList& k) { return RowNames::CatalogueItem(k.value(0)); }, ui->lstItems,
                                 id.isEmpty() ? QString() : QStringLiteral("itemId"), 1, id);
}

QString frmItemCatalogue::ItemName(const QTreeWidgetItem* row, const QString& id)
{
    return row ? RowNames::CatalogueItem(row->text(2)) : RowNames::CatalogueItemId(id);
}

void frmItemCatalogue::cmdDelete_Click()
{
    BusyCursor busy;
    bool changed = false;
    // The statement stops after "where " and the id column is handed over separately to complete
    // it. The list is read again after a delete, and also when rows proved to be changed; it is
    // left alone only when neither happened.
    if (!DeleteSelectedRows(
            ui->lstItems, shown_, QStringLiteral("delete from ") + ItemTable(kind_) + QStringLiteral(" where "),
            QStringLiteral("itemId"), this, Label(QStringLiteral("Delete")),
            [this](const QString& id) { return ItemRowSql(kind_, id); }, ItemTable(kind_),
            [](const QTreeWidgetItem* row) { return ItemName(row, row->text(1)); }, &changed) &&
        !changed)
        return;
    LoadItems();
}

void frmItemCatalogue::cmdPrint_Click()
{
    Reports::PrintRequest request;
    request.PrintReportName = ItemPrintKey(kind_);
    emit printRequested(request);
    Reports::ShowPrintOut(request);
}
