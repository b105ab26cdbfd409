#include "routingconfig/frmdivert.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmdivert.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/typeahead.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <QCoreApplication>
#include <QThread>

namespace RS = RoutingStatements;
using EditorWidgets::BusyCursor;

namespace {

enum Column { ColId = 1, ColPager = 2, ColCalling = 3, ColDivertPager = 4, ColDivertCalling = 5 };

QString ModifiedNow()
{
    return Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000");
}

// The divert the boxes show: each box's entry equal to its text, in the entry's own letters.
RS::Divert ShownDivert(const Ui::frmDivert& ui)
{
    const auto shown = [](const QComboBox* c) {
        const QString entry = ListTypeAhead::ShownEntryText(c);
        return (entry.isEmpty() ? c->currentText() : entry).trimmed();
    };
    return {shown(ui.cboPagerName), shown(ui.cboPagerNumber), shown(ui.cboDivertPageName),
            shown(ui.cboDivertPageNumber)};
}

} // namespace

frmDivert::frmDivert(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmDivert>())
{
    ui->setupUi(this);
    EditorWidgets::SetColumnTwips(ui->ListView1, {15, 15, 1800, 1800, 1800, 1800, 2600});
    combos_ = new EditorWidgets::TypeAheadCombos(this);
    for (QComboBox* c :
         {ui->cboPagerName, ui->cboPagerNumber, ui->cboDivertPageName, ui->cboDivertPageNumber})
        combos_->Add(c);
    connect(combos_, &EditorWidgets::TypeAheadCombos::entryChosen, this,
            [this](QComboBox* combo, int) { FillPartner(combo, false); });
    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmDivert::cmdAdd_Click);
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmDivert::cmdUpdate_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmDivert::cmdDelete_Click);
    connect(ui->ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListView1_ItemClick(item); });
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 877}, {"lblPagerName", -1, 878}, {"lblPagerNumber", -1, 879}, {"cmdAdd", -1, 873}, {"cmdDelete", -1, 874}, {"cmdUpdate", -1, 875}, {"fraAmend", -1, 880}, {"fraDivertList", -1, 881}, {"ListView1", 2, 882}, {"ListView1", 3, 883}, {"ListView1", 4, 884}, {"ListView1", 5, 885}, {"ListView1", 6, 886}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}});
}

frmDivert::~frmDivert() = default;

void frmDivert::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmDivert::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    BusyCursor busy;
    RoutingWindowUtil::TakeProgramIcon(this);
    EditorWidgets::AttachHeaderSort(ui->ListView1);
    LoadAll(false);
}

bool frmDivert::LoadAll(bool command)
{
    const QString name = QStringLiteral("load");
    if (!pending_.ReadAll(
            this, name,
            [this](bool) {
                const bool shown = ui->cboPagerName->count() > 0;
                return QList<RoutingWindowUtil::ListRead>{
                    DivertsRead(),
                    PagersRead(RS::PagersByPagerNoSql(), {ui->cboPagerName, ui->cboDivertPageName}, 0, shown),
                    PagersRead(RS::PagersByCallingNoSql(), {ui->cboPagerNumber, ui->cboDivertPageNumber}, 1,
                               shown)};
            },
            command)) {
        // Made again as a whole, with the entries typed meanwhile.
        pending_.Failed(name, [this](bool again) { return LoadAll(again); });
        return false;
    }
    return TakeTypedEntries(command);
}

bool frmDivert::ReloadList(bool command)
{
    return pending_.ReadOne(this, QStringLiteral("list"), [this](bool) { return DivertsRead(); }, command);
}

RoutingWindowUtil::ListRead frmDivert::DivertsRead() const
{
    // A list that could not be read keeps the diverts it showed (none before a first read), never
    // an empty list for diverts that could not be read.
    return {RS::DivertListSql(), Module_Main::CaptionText(1307, QStringLiteral("The pager diverts")),
            ui->ListView1->topLevelItemCount() > 0, [list = ui->ListView1](Module_Common::Recordset& rs) {
                Module_Common::RefillListView(list, &rs, RS::DivertListSql());
            }};
}

RoutingWindowUtil::ListRead frmDivert::PagersRead(const QString& sql, const QList<QComboBox*>& combos, int field,
                                                  bool shown)
{
    // The pagers by pager number for the two pager combos, by calling number for the two number
    // combos. What a combo shows stays: a read made again before a command keeps the choice.
    return {sql, Module_Main::CaptionText(1308, QStringLiteral("The pagers of the directory")), shown,
            [combos, field](Module_Common::Recordset& rs) {
                for (QComboBox* c : combos) {
                    const QString typed = c->currentText();
                    c->clear();
                    if (rs.IsOpen())
                        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
                            c->addItem(rs.Text(field));
                    // The combos start empty: an entry is chosen by a click or by typing.
                    c->setCurrentIndex(-1);
                    c->setEditText(typed);
                }
            }};
}

bool frmDivert::TakeTypedEntries(bool command)
{
    // An entry typed while the combos offered none is taken as chosen now, in whatever letters it
    // was typed (as Add and Update take it): its empty partner is filled as a choice fills it.
    for (const Partner& p : Partners())
        if (command && p.to->currentText().isEmpty() && !p.from->currentText().isEmpty() &&
            ListTypeAhead::ShownEntry(p.from) >= 0 && !FillPartner(p.from, true))
            return false;
    return true;
}

QList<frmDivert::Partner> frmDivert::Partners() const
{
    return {{ui->cboPagerName, ui->cboPagerNumber, true},
            {ui->cboPagerNumber, ui->cboPagerName, false},
            {ui->cboDivertPageName, ui->cboDivertPageNumber, true},
            {ui->cboDivertPageNumber, ui->cboDivertPageName, false}};
}

bool frmDivert::FillPartner(QComboBox* combo, bool command)
{
    for (const Partner& p : Partners()) {
        if (p.from != combo)
            continue;
        const QString entry = combo->currentText();
        // The partner keeps what it showed when the read fails; the next command reads it again
        // first, for the entry chosen then.
        return pending_.Read(
            this, QStringLiteral("partner ") + combo->objectName(), RS::PartnerSql(p.byPagerNo, entry),
            Module_Main::CaptionText(1309, QStringLiteral("The directory entry of %1")).arg(entry), true, command,
            [to = p.to](Module_Common::Recordset& rs) {
                if (rs.IsOpen() && !rs.IsEOF())
                    to->setEditText(rs.Text(0));
            },
            [this, combo](bool again) { return FillPartner(combo, again); });
    }
    return true;
}

void frmDivert::ListView1_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->ID->setText(item->text(ColId));
    ui->cboPagerName->setEditText(item->text(ColPager));
    ui->cboPagerNumber->setEditText(item->text(ColCalling));
    ui->cboDivertPageName->setEditText(item->text(ColDivertPager));
    ui->cboDivertPageNumber->setEditText(item->text(ColDivertCalling));
    shown_.Take(item, item->text(ColId), RS::DivertRowSql(item->text(ColId).trimmed()),
                QStringLiteral("tbPagingGroupDivert"),
                RowNames::DivertOfPager(item->text(ColPager).trimmed()));
    ui->ListView1->setFocus();
}

void frmDivert::ShowStored()
{
    Module_Common::ShowStoredRow(shown_, ui->ListView1, ColId, [this](QTreeWidgetItem* row) { ListView1_ItemClick(row); });
}

void frmDivert::cmdAdd_Click()
{
    BusyCursor busy;
    if (!pending_.ReadAgain(true) || combos_->RefuseUnmatched(this))
        return;
    const RS::Divert d = ShownDivert(*ui);
    const QString sql = RS::DivertInsert(d, ModifiedNow());
    // The pager's divert is looked for inside the write: two stations adding one store it once.
    const Module_Common::NewRowKey key{RS::DivertDuplicateSql(d.pagerNo),
                                       QStringLiteral("tbPagingGroupDivert"),
                                       RowNames::DivertOfPager(d.pagerNo),
                                       Module_Common::ListHoldsRow(ui->ListView1, {{ColPager, d.pagerNo}}),
                                       {},
                                       Module_Common::TypedKey(ui->ListView1, {{ColPager, d.pagerNo}})};
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("JobDivert - Add"), key, {sql},
                                           [this] { ReloadList(); }))
        return;
    Module_Common::WriteLog(QStringLiteral("JobDivert Add ") + sql);
    ReloadList();
}

void frmDivert::cmdUpdate_Click()
{
    BusyCursor busy;
    if (!pending_.ReadAgain(true) || combos_->RefuseUnmatched(this))
        return;
    const RS::Divert d = ShownDivert(*ui);
    const QString id = ui->ID->text().trimmed();
    if (!shown_.Shows(id)) {
        Module_Common::ReportNotSaved(this, QStringLiteral("frmEditJob - Update"), Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return;
    }
    // A pager has one divert: an update that would make a second is refused as an add is. Both
    // are checked in the change itself, with the row: another station may have added a divert of
    // the pager or changed or deleted this one meanwhile.
    const QString table = QStringLiteral("tbPagingGroupDivert");
    // A field nobody changed is written as stored.
    const RS::Divert written{shown_.AsStored(ColPager, d.pagerNo), shown_.AsStored(ColCalling, d.callingNo),
                             shown_.AsStored(ColDivertPager, d.divertPagerNo),
                             shown_.AsStored(ColDivertCalling, d.divertCallingNo)};
    const QString sql = RS::DivertUpdate(written, ModifiedNow(), id);
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        const auto divertOf = [](const QStringList& key) {
            return Module_Main::CaptionText(1860, QStringLiteral("A divert of pager %1")).arg(key.value(0));
        };
        saved = Module_Common::UpdateUnlessKeyStored(
            this, QStringLiteral("frmEditJob - Update"),
            {RS::DivertOtherOfPagerSql(d.pagerNo, id), table, divertOf({d.pagerNo}), true, divertOf,
             Module_Common::TypedKey(ui->ListView1, {{ColPager, d.pagerNo}})},
            {shown_.seen},
            {sql}, RowNames::DivertOfPager(d.pagerNo), &changed, {1});
    }
    if (!saved) {
        if (changed) {
            ReloadList();
            ShowStored();
        }
        return;
    }
    Module_Common::WriteLog(QStringLiteral("Divert Updated ") + sql);
    ReloadList();
    shown_.Retake(ui->ListView1, ColId); // the boxes show what was stored
}

void frmDivert::cmdDelete_Click()
{
    BusyCursor busy;
    if (!pending_.ReadAgain(true))
        return;
    const QString id = ui->ID->text().trimmed();
    const QString sql = RS::DivertDelete(id);
    // The divert as the boxes show it: another station may have changed or deleted it since.
    if (!shown_.Shows(id)) {
        Module_Common::ReportNotSaved(this, QStringLiteral("frmEditJob - Deleted"), Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return;
    }
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        saved = Module_Common::SaveUnlessChanged(this, QStringLiteral("frmEditJob - Deleted"), {shown_.seen}, {sql},
                                                 shown_.what, &changed, {1});
    }
    if (!saved) {
        if (changed) {
            ReloadList();
            ShowStored();
        }
        return;
    }
    shown_ = {}; // the boxes show no stored divert any more
    Module_Common::WriteLog(QStringLiteral("frmdivert Deleted ") + sql);
    ReloadList();
    QCoreApplication::processEvents();
    QThread::msleep(140);
    Module_Common::CloseDB();
}
