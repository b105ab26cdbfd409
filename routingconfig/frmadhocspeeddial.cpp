/*
 * Lists, adds, changes and deletes the rows of tbEmergency in one window. The first show reads
 * both combos and the list through pending_, and each command calls EnsureLoaded before it acts. A
 * click on a row fills the boxes and records that row in shown_, which Update holds against the
 * stored row before it writes. The commands pass their statements to Module_Common helpers and
 * then reload the list. listFilter_ holds the property of the last list that ReloadStaff could
 * read, so that Update and Delete reload the same one.
 */
#include "routingconfig/frmadhocspeeddial.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmadhocspeeddial.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/routingwindowutil.h"

namespace RS = RoutingStatements;
using EditorWidgets::BusyCursor;

namespace {

enum Column { ColId = 1, ColCode = 2, ColMessage = 3, ColProperty = 4, ColGroup = 5 };

} // namespace

frmAdhocSpeedDial::frmAdhocSpeedDial(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmAdhocSpeedDial>())
{
    ui->setupUi(this);
    EditorWidgets::SetColumnTwips(ui->lstAdhoc, {15, 600, 900, 5400, 1800, 2000});
    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmAdhocSpeedDial::cmdAdd_Click);
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmAdhocSpeedDial::cmdUpdate_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmAdhocSpeedDial::cmdDelete_Click);
    // activated follows a user's choice alone, so filling the box in code, as a row click or a
    // read does, starts no reload of the list.
    connect(ui->cboProperty, &QComboBox::activated, this, [this] { cboProperty_Click(); });
    ListBoxes::Fit({ui->cboProperty, ui->cboPager});
    EditorWidgets::AttachHeaderSort(ui->lstAdhoc);
    connect(ui->lstAdhoc, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstAdhoc_ItemClick(item); });
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 870}, {"lblCode", -1, 741}, {"lblProperty", -1, 731}, {"lblPager", -1, 871}, {"lblMessage", -1, 872}, {"cmdAdd", -1, 873}, {"cmdDelete", -1, 874}, {"cmdUpdate", -1, 875}, {"lstAdhoc", 1, 876}, {"lstAdhoc", 2, 741}, {"lstAdhoc", 3, 872}, {"lstAdhoc", 4, 731}, {"lstAdhoc", 5, 871}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}});
}

// Defined here, where Ui::frmAdhocSpeedDial is complete: the unique_ptr cannot delete the
// forward-declared type of the header.
frmAdhocSpeedDial::~frmAdhocSpeedDial() = default;

void frmAdhocSpeedDial::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmAdhocSpeedDial::Load()
{
    if (loaded_)
        return;
    // Set before the reading, so that a later show starts no second load even when a read failed:
    // what is left belongs to pending_.
    loaded_ = true;
    pending_.ReadAll(
        this, QStringLiteral("load"),
        [this](bool again) {
            return QList<RoutingWindowUtil::ListRead>{PropertiesRead(again), GroupsRead(again), SpeedDialsRead()};
        },
        false);
}

bool frmAdhocSpeedDial::EnsureLoaded()
{
    // The command slots are public and can be called before the first show; Load covers that case
    // and returns at once in the others.
    Load();
    return pending_.ReadAgain(true);
}

RoutingWindowUtil::ListRead frmAdhocSpeedDial::PropertiesRead(bool command)
{
    return {RS::SpeedDialPropertiesSql(), Module_Main::CaptionText(1327, QStringLiteral("The properties")),
            ui->cboProperty->count() > 0, [cbo = ui->cboProperty, command](Module_Common::Recordset& rs) {
                // Taken before clear(), which empties the edit text too. With "Tower" in the box,
                // a read before a command fills the entries, chooses "*" and then puts "Tower"
                // back; the first load stays at "*".
                const QString typed = cbo->currentText();
                cbo->clear();
                cbo->addItem(QStringLiteral("*"));
                if (rs.IsOpen())
                    for (; !rs.IsEOF(); rs.MoveNext())
                        cbo->addItem(rs.Text(1).trimmed());
                cbo->setCurrentIndex(0);
                // Read again before a command: the box keeps what it showed, or what was typed in it.
                if (command && !typed.isEmpty())
                    cbo->setEditText(typed);
            }};
}

RoutingWindowUtil::ListRead frmAdhocSpeedDial::GroupsRead(bool command)
{
    return {RS::GroupNamesSql(), Module_Main::CaptionText(1328, QStringLiteral("The paging groups")),
            ui->cboPager->count() > 0, [this, command](Module_Common::Recordset& rs) {
                // Kept as in PropertiesRead, but this box gets no "*" entry: a group names no
                // filter.
                const QString typed = ui->cboPager->currentText();
                PortToCombo(ui->cboPager, rs, 0, true);
                if (command && !typed.isEmpty())
                    ui->cboPager->setEditText(typed);
            }};
}

// The empty filter fits the empty listFilter_ of a new window, which this read does not set.
RoutingWindowUtil::ListRead frmAdhocSpeedDial::SpeedDialsRead()
{
    return {RS::SpeedDialListSql(QString()), Module_Main::CaptionText(1329, QStringLiteral("The speed dials")),
            ui->lstAdhoc->topLevelItemCount() > 0, [list = ui->lstAdhoc](Module_Common::Recordset& rs) {
                Module_Common::RefillListView(list, &rs, RS::SpeedDialListSql(QString()));
            }};
}

bool frmAdhocSpeedDial::PortToCombo(QComboBox* Combo1, Module_Common::Recordset& rs, int Index, bool bClear)
{
    return EditorWidgets::PortToCombo(Combo1, rs, Index, bClear, false);
}

// This read stands outside pending_: when it fails, EnsureLoaded does not make it again.
bool frmAdhocSpeedDial::LoadPager(QComboBox* cbo)
{
    return RoutingWindowUtil::FillCombo(cbo, RS::GroupNamesSql(),
                                        Module_Main::CaptionText(1328, QStringLiteral("The paging groups")));
}

bool frmAdhocSpeedDial::ReloadStaff(const QString& DCode)
{
    if (!RoutingWindowUtil::FillList(ui->lstAdhoc, RS::SpeedDialListSql(DCode),
                                     Module_Main::CaptionText(1329, QStringLiteral("The speed dials"))))
        return false;
    // Set only after the read: when the list shows property A and reading B fails, the filter
    // stays A, in step with the rows.
    listFilter_ = DCode;
    return true;
}

QString frmAdhocSpeedDial::PropertyFilter() const
{
    const QString property = ui->cboProperty->currentText().trimmed();
    return property == QLatin1String("*") ? QString() : property;
}

void frmAdhocSpeedDial::cboProperty_Click()
{
    // EnsureLoaded may refill this very combo, which keeps the chosen text, so the filter is taken
    // after it.
    if (EnsureLoaded())
        ReloadStaff(PropertyFilter());
}

void frmAdhocSpeedDial::lstAdhoc_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtCode->setText(item->text(ColCode));
    ui->txtMessage->setPlainText(item->text(ColMessage));
    // setEditText shows the row's property even when the combo has no such entry.
    ui->cboProperty->setEditText(item->text(ColProperty));
    ui->cboPager->setEditText(item->text(ColGroup));
    // Taken together with the boxes, so that both speak of one row; Update refuses a selected row
    // that shown_ does not hold.
    shown_.Take(item, item->text(ColId), RS::SpeedDialRowSql(item->text(ColId)), QStringLiteral("tbEmergency"),
                SpeedDialName(item));
}

void frmAdhocSpeedDial::ShowStoredRow()
{
    // Refilling through the click handler renews shown_ as well, so a second Update is checked
    // against the row as just stored, not as it was before the first.
    Module_Common::ShowStoredRow(shown_, ui->lstAdhoc, ColId, [this](QTreeWidgetItem* row) { lstAdhoc_ItemClick(row); });
}

void frmAdhocSpeedDial::cmdAdd_Click()
{
    if (!EnsureLoaded() || ListBoxes::RefuseUnmatched(this, {ui->cboProperty, ui->cboPager}))
        return;
    BusyCursor busy;
    const RS::SpeedDial s = Shown();
    // Reloaded without a filter, also when the key is already stored: with the list on property A,
    // a row added for B would otherwise not show.
    if (Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmAdhocSpeeddial - Insert cmdAdd_Click : "),
                                          KeyOf(s), {RS::SpeedDialInsert(s)}, [this] { ReloadStaff(QString()); }))
        ReloadStaff(QString());
}

RoutingStatements::SpeedDial frmAdhocSpeedDial::Shown() const
{
    return {ui->txtCode->text().trimmed(), ui->txtMessage->toPlainText().trimmed(),
            ui->cboProperty->currentText().trimmed(), ui->cboPager->currentText().trimmed()};
}

// The lambda takes the key's fields in the order given above it: 0 the code, 1 the property, 2 the
// group. An Add has no row yet, so it passes neither an id nor the id column's name.
Module_Common::NewRowKey frmAdhocSpeedDial::KeyOf(const RoutingStatements::SpeedDial& s, const QString& id) const
{
    // A code for one group of one property is stored once (another group may share the code): an
    // Add of it, or an Update that would give another row of it.
    Module_Common::NewRowKey key = Module_Common::RowKey(
        QStringLiteral("tbEmergency"),
        {{QStringLiteral("code"), ColCode, s.code},
         {QStringLiteral("sProperty"), ColProperty, s.property},
         {QStringLiteral("sPageGroup"), ColGroup, s.group}},
        [](const QStringList& k) { return RowNames::SpeedDialFor(k.value(0), k.value(1), k.value(2)); }, ui->lstAdhoc,
        id.isEmpty() ? QString() : QStringLiteral("id"), ColId, id);
    // The code names the speed dial; a dial for every property or group leaves those blank.
    key.typed = Module_Common::TypedKey(ui->lstAdhoc, {{ColCode, s.code}});
    return key;
}

void frmAdhocSpeedDial::cmdUpdate_Click()
{
    if (!EnsureLoaded() || ListBoxes::RefuseUnmatched(this, {ui->cboProperty, ui->cboPager}))
        return;
    BusyCursor busy;
    const QString label = QStringLiteral("frmAdhocSpeedidial - Update  : ");
    QTreeWidgetItem* row = ui->lstAdhoc->currentItem();
    // The current item can outlive its selection, so both are tested. The pointer is not used
    // after the save, as a reload may replace the list's items.
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, Module_Main::CaptionText(1763, QStringLiteral("No speed dial is selected")));
        return;
    }
    // The boxes show the chosen row: not one the list's current row moved to since.
    if (!shown_.Shows(row->text(ColId))) {
        Module_Common::ReportNotSaved(this, label, Module_Common::ErrNo::InvalidArgument,
                                      Module_Common::NotReadReason(SpeedDialName(row)));
        return;
    }
    // The key check gets s and the statement gets written: the boxes are read trimmed, and writing
    // s would strip the outer blanks of fields the user left alone.
    const RS::SpeedDial s = Shown();
    // A field nobody changed is written as stored.
    const RS::SpeedDial written{shown_.AsStored(ColCode, s.code), shown_.AsStored(ColMessage, s.message),
                                shown_.AsStored(ColProperty, s.property), shown_.AsStored(ColGroup, s.group)};
    // The row as the boxes show it: another station may have changed or deleted it since, or given
    // another row the code, property and group the boxes give this one. The first statement
    // writes that one row.
    bool changed = false;
    bool saved = false;
    {
        // The inner braces end this object's life before the outcome is judged and the list
        // reloaded below.
        Module_Common::RefillAfterRefusal refill(this);
        saved = Module_Common::UpdateUnlessKeyStored(
            this, label, KeyOf(s, shown_.key), {shown_.seen}, RS::SpeedDialUpdate(written, shown_.key), shown_.what,
            &changed, {1}, [this] {
                // The list shows the other row now; the boxes keep what was typed, the row stays chosen.
                if (ReloadStaff(listFilter_))
                    shown_.Reselect(ui->lstAdhoc, ColId);
            });
    }
    // When the save failed without finding the row changed, the list and the boxes stay as they
    // are, ready for another try. When the row had changed, the reload shows what is stored now.
    if (!saved && !changed)
        return;
    if (ReloadStaff(listFilter_))
        ShowStoredRow();
}

// Static, so that its address can be handed to DeleteListedUnlessChanged.
QString frmAdhocSpeedDial::SpeedDialName(const QTreeWidgetItem* row)
{
    return RowNames::SpeedDial(row->text(ColCode).trimmed(), row->text(ColProperty).trimmed());
}

void frmAdhocSpeedDial::cmdDelete_Click()
{
    if (!EnsureLoaded())
        return;
    BusyCursor busy;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstAdhoc);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(ColId);
    bool changed = false;
    // The expected counts must follow the batches of SpeedDialDelete: 25 selected rows at 11 ids a
    // statement make three statements that delete 11, 11 and 3 rows.
    if (!Module_Common::DeleteListedUnlessChanged(
            this, QStringLiteral("frmAdhocSpeeddial - Delete : "), rows,
            [](const QTreeWidgetItem* row) { return RS::SpeedDialRowSql(row->text(ColId)); },
            QStringLiteral("tbEmergency"), RS::SpeedDialDelete(ids), Module_Common::BatchedDeleteCounts(ids.size()),
            &SpeedDialName, &changed) &&
        !changed)
        return;
    // The groups are read again only when the list could be, so one failed reload does not lead to
    // a second read.
    if (ReloadStaff(listFilter_))
        LoadPager(ui->cboPager);
}
