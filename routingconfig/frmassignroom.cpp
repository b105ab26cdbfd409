/*
 * Keeps attendants on one tab and assigns them to rooms on the other. The first show reads the
 * properties and then both tabs through pending_, and the commands that save call EnsureLoaded
 * first. Staff commands work from the boxes and from shownStaff_, the row that filled them.
 * Assignment commands work from the listed rooms: each row becomes a guard, the state the list
 * showed, which must still hold when the change is saved. Questions are answered in callbacks, so
 * what a save needs is copied out of the list before one is asked.
 */
#include "routingconfig/frmassignroom.h"
#include "foundation/keymeaning.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmassignroom.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/assignroomstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <QKeyEvent>

namespace AS = AssignRoomStatements;
using EditorWidgets::BusyCursor;

namespace {

// Column 0 has no name: it is 10 twips wide, gets no caption and is not read here.
enum StaffColumn { StId = 1, StProperty = 2, StFloor = 3, StName = 4, StTitle = 5, StRemarks = 6 };
// Column 0 carries the tick, so a column is its field's position plus one: the room is field 1 and
// column 2, the id is field 9 and column 10. RmId is the assignment's id, empty for a room that
// has none.
enum RoomColumn { RmRoom = 2, RmProperty = 3, RmAssignTo = 5, RmId = 10 };

using RoutingWindowUtil::FillCombo;
using RoutingWindowUtil::FillList;
using RoutingWindowUtil::ListRead;

} // namespace

frmAssignRoom::frmAssignRoom(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAssignRoom>())
{
    ui->setupUi(this);
    // CustomizeWindowHint turns off the default title bar hints, so each one wanted is listed. The
    // maximize hint is left out, and the window has no such button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    EditorWidgets::SetColumnTwips(ui->lstStaff, {10, 500, 2040, 700, 2040, 2040, 3000});
    // The last two columns are practically hidden at 10 twips but must stay in the list: column 10
    // is RmId, by which an assignment is updated or removed.
    EditorWidgets::SetColumnTwips(ui->lstAssignRoom,
                                  {1000, 1440, 1440, 1440, 700, 1440, 1440, 1440, 1440, 10, 10});

    connect(ui->cboRAProperty, &QComboBox::activated, this, [this] { cboRAProperty_Click(); });
    connect(ui->cboAssignRoomProperty, &QComboBox::activated, this,
            [this] { cboAssignRoomProperty_Click(); });
    // A name typed into the box need not raise activated, so the labels can lag behind the text;
    // cmdAssignRoom_Click therefore reads the attendant again.
    connect(ui->cboAssignTo, &QComboBox::activated, this, [this] { cboAssignTo_Click(); });
    ListBoxes::Fit({ui->cboRAProperty, ui->cboRATitle, ui->cboAssignRoomProperty, ui->cboAssignTo});
    connect(ui->cmdStaffAdd, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffAdd_Click);
    connect(ui->cmdStaffUpdate, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffUpdate_Click);
    connect(ui->cmdStaffDelete, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffDelete_Click);
    connect(ui->cmdAssignRoom, &QPushButton::clicked, this, &frmAssignRoom::cmdAssignRoom_Click);
    connect(ui->cmdUnAssign, &QPushButton::clicked, this, &frmAssignRoom::cmdUnAssign_Click);
    connect(ui->cmdUnAssignALL, &QPushButton::clicked, this, &frmAssignRoom::cmdUnAssignALL_Click);
    // The window prints nothing itself. It emits a request for the property the box shows at the
    // click and leaves the printing to the receiver.
    connect(ui->cmdPrintAssignment, &QPushButton::clicked, this, [this] {
        emit printRequested(RoutingPrint::AssignRoomPrintRequest(ui->cboAssignRoomProperty->currentText()));
    });
    connect(ui->lstStaff, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { lstStaff_ItemClick(i); });
    // itemChanged comes for every setCheckState, and each one walks the whole list to count. Code
    // that sets many ticks blocks the list's signals for that reason.
    connect(ui->lstAssignRoom, &QTreeWidget::itemChanged, this, [this] { CountTicks(); });
    // The filter sees a key before the list does, which lets eventFilter replace the list's own
    // handling of Space.
    ui->lstAssignRoom->installEventFilter(this);
    EditorWidgets::AttachHeaderSort(ui->lstStaff);
    // Printing starts disabled and stays so until SetPrintEnabled(true) is called.
    SetPrintEnabled(false);
    // The middle number picks a part of the widget, a list column or a page of SSTab1; -1 stands
    // for the widget itself.
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 948},
                                           {"lblRAProperty", -1, 731},
                                           {"lblRAName", -1, 721},
                                           {"lblRATitle", -1, 949},
                                           {"lblRAFloor", -1, 950},
                                           {"lblRARemark", -1, 951},
                                           {"cmdStaffAdd", -1, 873},
                                           {"cmdStaffDelete", -1, 874},
                                           {"cmdStaffUpdate", -1, 875},
                                           {"fraStaff", -1, 952},
                                           {"SSTab1", 0, 953},
                                           {"SSTab1", 1, 948},
                                           {"lstStaff", 1, 876},
                                           {"lstStaff", 2, 731},
                                           {"lstStaff", 3, 735},
                                           {"lstStaff", 4, 721},
                                           {"lstStaff", 5, 949},
                                           {"lstStaff", 6, 951},
                                           {"lblAssignRoomProperty", -1, 731},
                                           {"lblDate", -1, 737},
                                           {"lblAssignTo", -1, 954},
                                           {"lblFloorCaption", -1, 735},
                                           {"lblPagerNoCaption", -1, 955},
                                           {"lblOtherRemark", -1, 956},
                                           {"cmdAssignRoom", -1, 957},
                                           {"cmdUnAssign", -1, 958},
                                           {"cmdUnAssignALL", -1, 959},
                                           {"cmdPrintAssignment", -1, 22},
                                           {"fraAssignRoom", -1, 948},
                                           {"lstAssignRoom", 0, 960},
                                           {"lstAssignRoom", 1, 737},
                                           {"lstAssignRoom", 3, 731},
                                           {"lstAssignRoom", 4, 735},
                                           {"lstAssignRoom", 5, 961},
                                           {"lstAssignRoom", 6, 949},
                                           {"lstAssignRoom", 7, 951},
                                           {"lstAssignRoom", 8, 735}});
    // The commands' access keys, the same in every language (each page shows its own buttons),
    // and the list keys: a row chosen with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(this, {{"cmdStaffAdd", u'A'},
                                     {"cmdStaffDelete", u'D'},
                                     {"cmdStaffUpdate", u'U'},
                                     {"cmdAssignRoom", u'A'},
                                     {"cmdUnAssign", u'U'},
                                     {"cmdUnAssignALL", u'L'},
                                     {"cmdPrintAssignment", u'P'}});
}

// The destructor needs the complete Ui::frmAssignRoom to delete it, which ui_frmassignroom.h gives
// in this place.
frmAssignRoom::~frmAssignRoom() = default;

void frmAssignRoom::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmAssignRoom::SetPrintEnabled(bool enabled) { ui->cmdPrintAssignment->setEnabled(enabled); }

void frmAssignRoom::Load()
{
    if (loaded_)
        return;
    // Set first, so that a failed read is made again by EnsureLoaded and not by the next show.
    loaded_ = true;
    // The order is a dependency: the statements for pagers, rooms and attendants are built from
    // the property boxes, which the first read fills. With another order they would be built from
    // empty boxes.
    pending_.ReadAll(
        this, QStringLiteral("load"),
        [this](bool again) { return QList<ListRead>{PropertiesRead()} + StaffTabReads(again) + RoomTabReads(again); },
        false);
    // Set once, whatever the reads came to. A window hidden and shown again keeps its date and its
    // page.
    ui->DTPicker1->setDate(QDate::currentDate());
    ui->SSTab1->setCurrentIndex(0);
}

bool frmAssignRoom::EnsureLoaded()
{
    Load();
    return pending_.ReadAgain(true);
}

// One result fills three things: properties_, the staff box with "*" in front, and the assignment
// box without it. Both boxes thus offer the same properties.
ListRead frmAssignRoom::PropertiesRead()
{
    return {AS::PropertiesSql(), Module_Main::CaptionText(1327, QStringLiteral("The properties")),
            ui->cboRAProperty->count() > 0, [this](Module_Common::Recordset& rs) {
                // Read again: the properties the boxes show stay chosen.
                const QString staffProperty = ui->cboRAProperty->currentText();
                // Both texts are taken before the boxes are cleared; Choose puts them back at the
                // end.
                const QString roomProperty = ui->cboAssignRoomProperty->currentText();
                // The order of the result must be kept: RoomsBlock turns a property's position in
                // this list into the number that RoomListSql gets. Sorting the list or dropping
                // entries would show the rooms of another property.
                properties_.clear();
                if (rs.IsOpen())
                    for (; !rs.IsEOF(); rs.MoveNext())
                        properties_ << rs.Text(1).trimmed();
                ui->cboRAProperty->clear();
                ui->cboRAProperty->addItem(QStringLiteral("*"));
                ui->cboRAProperty->addItems(properties_);
                ui->cboAssignRoomProperty->clear();
                ui->cboAssignRoomProperty->addItems(properties_);
                Choose(ui->cboRAProperty, staffProperty);
                Choose(ui->cboAssignRoomProperty, roomProperty);
            }};
}

namespace {

// A combo's names read into it; read again before a command it keeps what it shows.
ListRead ComboRead(QComboBox* cbo, std::function<QString()> sql, const QString& what, bool command)
{
    ListRead read{QString(), what, cbo->count() > 0, [cbo, command](Module_Common::Recordset& rs) {
                      // PortToCombo is told to clear the box, and its text would go with the
                      // entries. On a first load the text is not put back, so the box shows what
                      // the filling leaves.
                      const QString shown = cbo->currentText();
                      EditorWidgets::PortToCombo(cbo, rs, 0, true, false);
                      if (command && !shown.isEmpty())
                          cbo->setEditText(shown);
                  }};
    // The statement is left empty above and given as a function instead, so that it is built when
    // the read runs. In the load the property it depends on is not known until the first read has
    // filled its box.
    read.sqlNow = std::move(sql);
    return read;
}

} // namespace

QList<ListRead> frmAssignRoom::StaffTabReads(bool command)
{
    // The list captures its widget alone, while the statement goes through this to get at the
    // filter.
    ListRead staff{QString(), Module_Main::CaptionText(1346, QStringLiteral("The attendants")),
                   ui->lstStaff->topLevelItemCount() > 0, [list = ui->lstStaff](Module_Common::Recordset& rs) {
                       Module_Common::RefillListView(list, &rs);
                   }};
    // The filter is looked up when the read runs, so a read left over from a failure uses the
    // property chosen last. The pager statement below gets the box text as it stands, "*"
    // included; in staffFilter_ the "*" is already an empty string.
    staff.sqlNow = [this] { return AS::StaffListSql(staffFilter_); };
    return {ComboRead(
                ui->cboRATitle, [this] { return AS::PagersSql(ui->cboRAProperty->currentText()); },
                Module_Main::CaptionText(1330, QStringLiteral("The pagers")), command),
            staff};
}

QList<ListRead> frmAssignRoom::RoomTabReads(bool command)
{
    ListRead rooms{QString(), Module_Main::CaptionText(1347, QStringLiteral("The rooms and their assignments")),
                   ui->lstAssignRoom->topLevelItemCount() > 0, [list = ui->lstAssignRoom](Module_Common::Recordset& rs) {
                       // Without the block every setCheckState below would raise itemChanged and
                       // count the whole list again.
                       const QSignalBlocker block(list);
                       // Cleared before the test, so that a recordset that is not open leaves an
                       // empty list and not the rooms of the last property.
                       list->clear();
                       if (!rs.IsOpen())
                           return;
                       Module_Common::RecordsetToListView(list, &rs, true, false);
                       // A QTreeWidgetItem shows a check box only once its state has been set, so
                       // writing Unchecked is what makes a room tickable.
                       for (int i = 0; i < list->topLevelItemCount(); ++i)
                           list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
                   }};
    rooms.sqlNow = [this] {
        // A text that names no property gives an empty statement, which differs from an empty
        // block: that one asks RoomListSql for the rooms of every property.
        const std::optional<QString> block = RoomsBlock();
        return block ? AS::RoomListSql(*block) : QString();
    };
    return {rooms, ComboRead(
                       ui->cboAssignTo, [this] { return AS::AttendantNamesSql(ui->cboAssignRoomProperty->currentText()); },
                       Module_Main::CaptionText(1346, QStringLiteral("The attendants")), command)};
}

void frmAssignRoom::Choose(QComboBox* cbo, const QString& shown)
{
    // The entry the box showed (its first when none); a text that names none stays as typed.
    const int i = shown.trimmed().isEmpty() ? 0 : cbo->findText(shown.trimmed());
    // Index 0 does not exist in an empty box, hence -1. For a text not found, the first entry is
    // chosen and the text then written over it: setCurrentIndex sets the edit text itself, so the
    // other order would lose what was typed.
    cbo->setCurrentIndex(cbo->count() == 0 ? -1 : std::max(i, 0));
    if (i < 0)
        cbo->setEditText(shown);
}

// Gives the filter StaffListSql takes: "*" and an empty box both become an empty string, " Tower "
// becomes "Tower".
QString frmAssignRoom::StaffProperty() const
{
    const QString text = ui->cboRAProperty->currentText().trimmed();
    return text == QLatin1String("*") ? QString() : text;
}

bool frmAssignRoom::ReloadStaff(const QString& DCode)
{
    if (!FillList(ui->lstStaff, AS::StaffListSql(DCode), Module_Main::CaptionText(1346, QStringLiteral("The attendants"))))
        return false;
    // Follows the list, not the request: after a failed read it still names the property whose
    // attendants are shown.
    staffFilter_ = DCode;
    return true;
}

bool frmAssignRoom::ReloadAssignRoom(const QString& DCode)
{
    const QSignalBlocker block(ui->lstAssignRoom);
    if (!FillList(ui->lstAssignRoom, AS::RoomListSql(DCode),
                  Module_Main::CaptionText(1347, QStringLiteral("The rooms and their assignments"))))
        return false;
    // Ticks do not survive a reload. Each room starts unticked, so a tick made before a save
    // cannot act a second time on the rows read after it.
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i)
        ui->lstAssignRoom->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    return true;
}

// The room list of the assignment tab's property: "*" every property (""); a property its rooms
// (its position); a text that names no property no room (none).
std::optional<QString> frmAssignRoom::RoomsBlock() const
{
    const QString text = ui->cboAssignRoomProperty->currentText();
    if (text == QLatin1String("*"))
        return QString();
    // With the properties A, B and C, the text " B " is found at position 1 and gives the block
    // "2"; a text in none of them gives no block. The list compares by case, so "b" is not found
    // either.
    const qsizetype position = properties_.indexOf(text.trimmed());
    if (position < 0)
        return std::nullopt;
    return QString::number(position + 1);
}

bool frmAssignRoom::ReloadRoomsOfProperty()
{
    const std::optional<QString> block = RoomsBlock();
    // No property means no rooms, which counts as success without a read, so callers go on with
    // the steps that follow a reload.
    if (!block) {
        ui->lstAssignRoom->clear();
        return true;
    }
    return ReloadAssignRoom(*block);
}

bool frmAssignRoom::LoadPager(QComboBox* cbo)
{
    return FillCombo(cbo, AS::PagersSql(ui->cboRAProperty->currentText()),
                     Module_Main::CaptionText(1330, QStringLiteral("The pagers")));
}

// Fills the assignment tab's attendants for the property chosen there. The staff commands call it
// after they add or delete an attendant, as the names offered come from the same table.
bool frmAssignRoom::LoadRA(QComboBox* cbo)
{
    return FillCombo(cbo, AS::AttendantNamesSql(ui->cboAssignRoomProperty->currentText()),
                     Module_Main::CaptionText(1346, QStringLiteral("The attendants")));
}

// The reads go through pending_, unlike those of ReloadStaff: one that fails is left there, and
// the next command makes it again before it acts.
bool frmAssignRoom::ReadStaffTab()
{
    return pending_.ReadAll(this, QStringLiteral("staff tab"), [this](bool again) { return StaffTabReads(again); },
                            false);
}

bool frmAssignRoom::ReadRoomTab()
{
    return pending_.ReadAll(this, QStringLiteral("room tab"), [this](bool again) { return RoomTabReads(again); },
                            false);
}

void frmAssignRoom::cboRAProperty_Click()
{
    // What was left unread is read first, for the property chosen.
    staffFilter_ = StaffProperty();
    // staffFilter_ is set before the reading here, unlike in ReloadStaff: a read that fails now
    // and is made again later must already be for the new property.
    if (EnsureLoaded())
        ReadStaffTab();
}

void frmAssignRoom::cboAssignRoomProperty_Click()
{
    // No filter is stored for this tab. RoomsBlock takes the property from the box whenever a read
    // is made.
    if (EnsureLoaded())
        ReadRoomTab();
}

void frmAssignRoom::cboAssignTo_Click() { TakeAttendant(false); }

// True only when the name has exactly one floor and pager, which then stand in the labels for
// cmdAssignRoom_Click to pick up. The other outcomes leave both labels empty and, unless the name
// is empty, tell the user why; assigning picks the wording that says nothing was saved.
bool frmAssignRoom::TakeAttendant(bool assigning)
{
    // The floor and pager of the attendant the box shows; none until they are read.
    ui->lblFloor->clear();
    ui->lblPagerNo->clear();
    const QString name = ui->cboAssignTo->currentText().trimmed();
    if (name.isEmpty())
        return false;
    Module_Common::ReadResult read = Module_Common::ReadRows(AS::AttendantSql(name));
    Module_Common::Recordset* rs = read.Rows();
    // A null here is a failed read. A name that is not stored gives rows with none in them and is
    // told further down.
    if (!rs) {
        read.Tell(this, Module_Main::CaptionText(1331, QStringLiteral("The floor and pager of the attendant %1")).arg(name),
                  assigning ? Module_Common::NothingSavedText()
                            : Module_Main::CaptionText(1332, QStringLiteral("The Floor and PagerNo labels stay empty until "
                                                                            "they are read: Assign reads them again.")));
        return false;
    }
    // Each floor and pager the name has: one, or the rooms would page whichever is read first.
    QList<QPair<QString, QString>> pairs;
    QStringList named;
    // Equal pairs count once: two rows of floor 3 and pager 101 are no conflict, and the name is
    // accepted. A third row with floor 4 makes two pairs, and the message lists them as "3 / 101,
    // 4 / 101".
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QPair<QString, QString> pair{rs->Text(0).trimmed(), rs->Text(1).trimmed()};
        if (pairs.contains(pair))
            continue;
        pairs << pair;
        named << pair.first + QStringLiteral(" / ") + pair.second;
    }
    if (pairs.size() == 1) {
        ui->lblFloor->setText(pairs.first().first);
        ui->lblPagerNo->setText(pairs.first().second);
        return true;
    }
    // Where two texts are filled in, one arg call takes both, so a percent sign and digit inside a
    // name is not mistaken for the second placeholder.
    const QString why =
        pairs.isEmpty()
            ? Module_Main::CaptionText(1333, QStringLiteral("The attendant %1 is not stored: it was deleted or renamed at "
                                                            "another station since the list of attendants was read."))
                  .arg(name)
            : Module_Main::CaptionText(1334, QStringLiteral("The attendant %1 is stored more than once, with other floors "
                                                            "or pagers (%2): which pager the rooms would page cannot be "
                                                            "told. Rename or delete the others on the Staff tab."))
                  .arg(name, named.join(QStringLiteral(", ")));
    if (assigning)
        Module_Common::ReportNotSaved(this, QStringLiteral("frmAssignRoom - Add cmdAssignRoom_Click : "),
                                      Module_Common::ErrNo::InvalidArgument, why);
    else
        Module_Common::ShowErrorBox(why, this);
    // Only a name without any row shows that the list of attendants is out of date; with several
    // pairs the names are right and stay as read.
    if (pairs.isEmpty()) {
        // The names as stored, the box keeping the name it showed.
        const QString shown = ui->cboAssignTo->currentText();
        if (LoadRA(ui->cboAssignTo))
            ui->cboAssignTo->setEditText(shown);
    }
    return false;
}

void frmAssignRoom::lstStaff_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtRAName->setText(item->text(StName));
    ui->txtRAFloor->setText(item->text(StFloor));
    ui->txtRARemark->setText(item->text(StRemarks));
    ui->cboRATitle->setEditText(item->text(StTitle));
    // This changes the box alone. staffFilter_ keeps the property the list was read for, so the
    // reload after an Update does not narrow the list to this attendant's property.
    ui->cboRAProperty->setEditText(item->text(StProperty));
    // Recorded in the same step as the boxes: it is the state an Update compares with the stored
    // row, and the source of the fields written back unchanged.
    shownStaff_.Take(item, item->text(StId), AS::StaffRowSql(item->text(StId)), QStringLiteral("tbAssignRA"),
                     StaffName(item));
}

void frmAssignRoom::ShowStoredStaff()
{
    // The click handler fills the boxes, so shownStaff_ is renewed along with them and the next
    // Update starts from the stored row.
    Module_Common::ShowStoredRow(shownStaff_, ui->lstStaff, StId, [this](QTreeWidgetItem* row) { lstStaff_ItemClick(row); });
}

// Counts the whole list afresh and keeps no running total, so no missed signal can leave it off by
// one for good.
void frmAssignRoom::CountTicks()
{
    qint16 n = 0;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i)
        if (ui->lstAssignRoom->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++n;
    ui->lblCount->setText(QString::number(n));
}

bool frmAssignRoom::eventFilter(QObject* watched, QEvent* event)
{
    // Space inverts the tick of every selected row.
    if (watched == ui->lstAssignRoom && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // One count after the loop replaces one for each row changed.
        const QSignalBlocker block(ui->lstAssignRoom);
        // Each row is inverted by itself: with a ticked and an unticked row selected, Space
        // unticks the first and ticks the second.
        for (QTreeWidgetItem* row : EditorWidgets::SelectedInListOrder(ui->lstAssignRoom))
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        CountTicks();
        // The key ends here. Passed on, it would let the list flip its current row again and undo
        // that row's tick.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- staff ----------------------------------------------------------------------------------------

namespace {
// The values go in by position, so their order must stay that of AS::Attendant: property, floor,
// name, pager, remarks. The pager comes from cboRATitle, the box that PagersSql fills, and is
// listed in column StTitle.
AS::Attendant FromStaffBoxes(const Ui::frmAssignRoom& ui)
{
    return {ui.cboRAProperty->currentText().trimmed(), ui.txtRAFloor->text().trimmed(),
            ui.txtRAName->text().trimmed(), ui.cboRATitle->currentText().trimmed(),
            ui.txtRARemark->text().trimmed()};
}
} // namespace

// The property is not part of the key, so the same name in two properties counts as the same
// attendant.
Module_Common::NewRowKey frmAssignRoom::StaffKey(const QString& name, const QString& id) const
{
    // An attendant is stored once: the room list and Assign find an assignment's attendant by the
    // name alone. An Add of it, or an Update that would give another attendant the name.
    return Module_Common::RowKey(QStringLiteral("tbAssignRA"), {{QStringLiteral("RAName"), StName, name}},
                                 [](const QStringList& k) { return RowNames::Attendant(k.value(0)); }, ui->lstStaff,
                                 id.isEmpty() ? QString() : QStringLiteral("id"), StId, id);
}

// The combos are checked after EnsureLoaded, which may just have filled them with the entries
// their texts are held against.
void frmAssignRoom::cmdStaffAdd_Click()
{
    if (!EnsureLoaded() || ListBoxes::RefuseUnmatched(this, {ui->cboRAProperty, ui->cboRATitle}))
        return;
    BusyCursor busy;
    const AS::Attendant a = FromStaffBoxes(*ui);
    // The list is reloaded for the property in the box, which is the new attendant's own, so the
    // row shows whatever the list was filtered by before. staffFilter_ moves along with it.
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmAssignRoom - Insert cmdStaffAdd_Click : "),
                                           StaffKey(a.name, QString()), {AS::StaffInsert(a)},
                                           [this] { ReloadStaff(StaffProperty()); }))
        return;
    // The other tab's box needs the new name before rooms can be assigned to it.
    if (ReloadStaff(StaffProperty()))
        LoadRA(ui->cboAssignTo);
}

void frmAssignRoom::cmdStaffUpdate_Click()
{
    if (!EnsureLoaded() || ListBoxes::RefuseUnmatched(this, {ui->cboRAProperty, ui->cboRATitle}))
        return;
    BusyCursor busy;
    const QString label = QStringLiteral("frmAssignRoom - Update cmdStaffUpdate_Click : ");
    // The pointer serves the checks below only. The later steps use shownStaff_, since a reload
    // may replace the item.
    QTreeWidgetItem* row = ui->lstStaff->currentItem();
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, Module_Main::CaptionText(1764, QStringLiteral("No attendant is selected")));
        return;
    }
    // The boxes show the chosen row: not one the list's current row moved to since.
    if (!shownStaff_.Shows(row->text(StId))) {
        Module_Common::ReportNotSaved(this, label, Module_Common::ErrNo::InvalidArgument,
                                      Module_Common::NotReadReason(StaffName(row)));
        return;
    }
    // The row as the boxes show it: another station may have changed or deleted it since, or given
    // another attendant the name the boxes give this one. A field nobody changed is written as stored.
    const AS::Attendant typed = FromStaffBoxes(*ui);
    // The columns tie each box to the field it was filled from; a value paired with the wrong
    // column would be compared with another field of the stored row.
    const AS::Attendant a{shownStaff_.AsStored(StProperty, typed.property), shownStaff_.AsStored(StFloor, typed.floor),
                          shownStaff_.AsStored(StName, typed.name), shownStaff_.AsStored(StTitle, typed.pager),
                          shownStaff_.AsStored(StRemarks, typed.remarks)};
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        // The key is trimmed again although the boxes were: AsStored can bring back a stored name
        // with its outer blanks, and those belong in the statement but not in the comparison.
        saved = Module_Common::UpdateUnlessKeyStored(
            this, label, StaffKey(a.name.trimmed(), shownStaff_.key), {shownStaff_.seen},
            {AS::StaffUpdate(a, shownStaff_.key)},
            shownStaff_.what, &changed, {1}, [this] {
                // The list shows the other attendant now; the boxes keep what was typed.
                if (ReloadStaff(staffFilter_))
                    shownStaff_.Reselect(ui->lstStaff, StId);
            });
    }
    // Nothing is reloaded after a plain failure, so the typed values stay for another try. A row
    // found changed is shown as stored, in place of what was typed.
    if (!saved && !changed)
        return;
    if (ReloadStaff(staffFilter_))
        ShowStoredStaff();
}

// An assignment is named by its room, the one part that the list shows for free rooms as well.
QString frmAssignRoom::AssignmentName(const QTreeWidgetItem* row)
{
    return RowNames::RoomAssignment(row->text(RmRoom).trimmed());
}

QString frmAssignRoom::StaffName(const QTreeWidgetItem* row)
{
    return RowNames::Attendant(row->text(StName).trimmed());
}

void frmAssignRoom::cmdStaffDelete_Click()
{
    if (!EnsureLoaded())
        return;
    BusyCursor busy;
    // The ids are gathered in the order of the rows. The boxes play no part in a delete, so their
    // texts are not checked.
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstStaff);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(StId);
    bool changed = false;
    // Each selected row is held against its stored state before any goes. The 11 must equal the
    // number of ids StaffDelete puts into one statement: 13 attendants give the counts 11 and 2.
    if (!Module_Common::DeleteListedUnlessChanged(
            this, QStringLiteral("frmAssignRoom - Delete cmdStaffDelete_Click : "), rows,
            [](const QTreeWidgetItem* row) { return AS::StaffRowSql(row->text(StId)); },
            QStringLiteral("tbAssignRA"), AS::StaffDelete(ids), Module_Common::BatchedDeleteCounts(ids.size(), 11),
            &StaffName, &changed) &&
        !changed)
        return;
    if (ReloadStaff(staffFilter_))
        LoadRA(ui->cboAssignTo);
}

// ---- assignments ----------------------------------------------------------------------------------

QList<QTreeWidgetItem*> frmAssignRoom::TickedRooms() const
{
    // The pointers last only until the list is filled again. Callers must run EnsureLoaded before
    // this, as it may refill the list.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i)
        if (ui->lstAssignRoom->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows << ui->lstAssignRoom->topLevelItem(i);
    return rows;
}

void frmAssignRoom::cmdAssignRoom_Click()
{
    if (!EnsureLoaded() || ListBoxes::RefuseUnmatched(this, {ui->cboAssignRoomProperty, ui->cboAssignTo}))
        return;
    const QString label = QStringLiteral("frmAssignRoom - Add cmdAssignRoom_Click : ");
    // With nothing ticked, both checks of the attendant below are skipped and an empty list goes
    // on to AskRoomsFrom, which then has no question to ask.
    const QList<QTreeWidgetItem*> ticked = TickedRooms();
    // A room is assigned to an attendant, never to nobody.
    if (!ticked.isEmpty() && ui->cboAssignTo->currentText().trimmed().isEmpty()) {
        Module_Common::ReportNotSaved(
            this, label, Module_Common::ErrNo::InvalidArgument,
            Module_Main::CaptionText(1335, QStringLiteral("Choose the attendant the rooms are assigned to: the AssignTo "
                                                          "RA box is empty.")));
        ui->cboAssignTo->setFocus(Qt::OtherFocusReason);
        return;
    }
    BusyCursor busy;
    // The attendant is the one the box shows now, typed or chosen: the floor and pager are read
    // for that name, not kept from the last entry chosen in the list. Not read, nothing is stored.
    if (!ticked.isEmpty() && !TakeAttendant(true))
        return;
    // Holds what the ticked rooms have in common. The loop below copies it for each room and adds
    // the room's own name.
    AS::Assignment a;
    // The pattern is for FormatDate, where mm is the month; Qt's own patterns write MM for it.
    a.date = Module_Common::FormatDate(ui->DTPicker1->date(), QStringLiteral("dd/mm/yyyy"));
    a.property = ui->cboAssignRoomProperty->currentText();
    // The labels hold what TakeAttendant(true) has just read for this name. Taken before that
    // call, floor and pager could belong to the attendant chosen earlier.
    a.floor = ui->lblFloor->text();
    a.attendant = ui->cboAssignTo->currentText().trimmed();
    a.pager = ui->lblPagerNo->text();
    a.remarks = ui->txtOtherRemark->toPlainText();
    // Each ticked room as the list shows it: the question names its assignment, and the change
    // checks inside its transaction that the room is still so (an assignment made, changed or
    // removed at another station since refuses it). What each room comes to is taken from the list
    // before any question: a question may stand while another window's wait ends, and the list may
    // be read again behind it.
    auto rooms = std::make_shared<QList<TickedRoom>>();
    for (QTreeWidgetItem* row : ticked) {
        TickedRoom r;
        // The id decides the whole treatment: with one, the room gets a question, a guard that its
        // assignment is unchanged, and an update; without one, it gets no question, a guard that
        // it is still free, and an insert.
        const QString id = row->text(RmId).trimmed();
        // The room as stored: its assignment is found, and a new one made, by it.
        const QString storedRoom = Module_Common::StoredField(row, RmRoom - 1);
        if (!id.isEmpty()) {
            r.question = QStringLiteral("Room ") + row->text(RmRoom) + QStringLiteral(" already Assigned to -") +
                         row->text(RmAssignTo) + QStringLiteral(". Do you still want to update?");
            r.guard = AssignmentAsListed(row);
            r.id = id;
        } else {
            r.guard = FreeRoomAsListed(row, storedRoom);
        }
        r.assignment = a;
        r.assignment.room = storedRoom;
        r.what = AssignmentName(row);
        *rooms << r;
    }
    // From here on no row pointer is needed: the questions, guards and names are copies, and the
    // list may be refilled while a question stands.
    AskRoomsFrom(label, rooms, 0);
}

// Asks one question, returns, and is called again by its answer. With four rooms of which 1 and 3
// have questions, the call from 0 asks about room 1, the call from 2 about room 3, and the call
// from 4 finds nothing left and saves. The shared pointer keeps the rooms alive between these
// calls.
void frmAssignRoom::AskRoomsFrom(const QString& label, const std::shared_ptr<QList<TickedRoom>>& rooms, int from)
{
    // The rooms already assigned are asked about one by one; each No leaves its room out.
    for (int i = from; i < rooms->size(); ++i) {
        // A free room is passed over here and keeps the value that agreed starts with, as no
        // answer sets it.
        if ((*rooms)[i].question.isEmpty())
            continue;
        Module_Common::AskYesNoThen((*rooms)[i].question, this, this,
                                    [this, label, rooms, i](qint16 answer) {
                                        (*rooms)[i].question.clear();
                                        (*rooms)[i].agreed = answer == Module_Common::BoxYes;
                                        // Going on at i + 1 leaves the answered rooms behind, so
                                        // no room is asked about twice.
                                        AskRoomsFrom(label, rooms, i + 1);
                                    });
        return;
    }
    // Reached only when no question is left, so all the agreed rooms are saved in one call, after
    // the last answer.
    BusyCursor busy;
    QStringList statements;
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (const TickedRoom& r : std::as_const(*rooms)) {
        if (!r.agreed)
            continue;
        // The three lists run in step: entry k of each is the guard, the statement and the name of
        // the same room. A room left out must be left out of all three.
        guards << r.guard;
        const AS::Assignment& a = r.assignment;
        // A new assignment stores everything in a. An existing one is given only the floor,
        // attendant and pager, so the date and remarks now in the boxes do not reach it.
        statements << (r.id.isEmpty() ? AS::AssignInsert(a) : AS::AssignUpdate(r.id, a.floor, a.attendant, a.pager));
        whats << r.what;
    }
    bool changed = false;
    // Each statement is expected to write one row. The parentheses matter: three statements give
    // 1, 1, 1, while braces would make a list of the two numbers 3 and 1.
    if (!Module_Common::SaveRowsUnlessChanged(this, label, guards, statements, whats, &changed,
                                              QList<int>(statements.size(), 1)) &&
        !changed)
        return;
    ReloadRoomsOfProperty();
}

Module_Common::RowsSeen frmAssignRoom::AssignmentAsListed(const QTreeWidgetItem* row)
{
    // The list's fields: Date, Room (Room's), Property, Floor, AssignTo, sPagerNo, Remarks, the
    // attendant's Floor and pager (tbAssignRA's), id; the assignment's own are all but the room and
    // the attendant's.
    const Module_Common::RowsSeen listed =
        Module_Common::RowAsListed(row, AS::AssignmentRowSql(row->text(RmId)), QStringLiteral("tbAssignRoom"));
    // The row as listed has ten fields, but AssignmentRowSql reads only tbAssignRoom, so the
    // fields that the list took from elsewhere must go before the two can be compared.
    const QStringList fields = Module_Common::FieldsOf(listed.rows.value(0));
    QStringList own;
    QStringList captions;
    // Leaves out 1, the room, and 7 and 8, the attendant's floor and pager. The seven left keep
    // their order, and the captions are picked by the same positions, so that a changed field is
    // named rightly.
    for (int k : {0, 2, 3, 4, 5, 6, 9}) {
        own << fields.value(k);
        captions << listed.captions.value(k);
    }
    return {listed.sql, {own.join(QLatin1Char('\t'))}, listed.table, captions};
}

Module_Common::RowsSeen frmAssignRoom::FreeRoomAsListed(const QTreeWidgetItem* row, const QString& storedRoom)
{
    // No assignment of the room, as the list showed it; one there now is named by its fields.
    const QStringList listed = Module_Common::ListedCaptions(row);
    QStringList captions;
    // Leaves out 7 and 8 only: the room stays here, unlike in AssignmentAsListed, as the row is
    // looked up by its room and not by an id.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 9})
        captions << listed.value(k);
    // The empty list of rows is the condition itself: the room must have no assignment. One made
    // since the list was read gives a row where none is expected, and the save is refused.
    return {AS::RoomRowSql(storedRoom), {}, QStringLiteral("tbAssignRoom"), captions};
}

// Appends one guard and one name for each row, in the order of the rows. Both lists must come in
// empty to stay in step with the caller's ids.
void frmAssignRoom::ListedAssignments(const QList<QTreeWidgetItem*>& rows, QList<Module_Common::RowsSeen>& guards,
                                      QStringList& whats)
{
    for (const QTreeWidgetItem* row : rows) {
        guards << AssignmentAsListed(row);
        whats << AssignmentName(row);
    }
}

bool frmAssignRoom::UnassignListed(const QString& label, const QList<QTreeWidgetItem*>& rows, const QStringList& ids,
                                   bool* changed)
{
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    ListedAssignments(rows, guards, whats);
    // The 10 must equal the number of ids Unassign puts into one statement: 23 assignments make
    // three statements, expected to change 10, 10 and 3 rows.
    return Module_Common::SaveRowsUnlessChanged(this, label, guards, AS::Unassign(ids), whats, changed,
                                                Module_Common::BatchedDeleteCounts(ids.size(), 10));
}

void frmAssignRoom::cmdUnAssign_Click()
{
    if (!EnsureLoaded())
        return;
    BusyCursor busy;
    QList<QTreeWidgetItem*> rows;
    QStringList ids;
    // The ticks are walked here and not taken from TickedRooms, since only rooms with an
    // assignment count. Rows and ids are added together and stay in step.
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstAssignRoom->topLevelItem(i);
        // A room without an assignment has no id: skipped.
        if (row->checkState(0) == Qt::Checked && !row->text(RmId).trimmed().isEmpty()) {
            rows << row;
            ids << row->text(RmId).trimmed();
        }
    }
    // Each assignment as listed: one changed or removed at another station refuses them all.
    bool changed = false;
    if (!UnassignListed(QStringLiteral("frmAssignRoom - Delete cmdUnAssign_Click : "), rows, ids, &changed) &&
        !changed)
        return;
    // The attendants are read again only when the rooms could be. A failed save that found nothing
    // changed has already returned.
    if (ReloadRoomsOfProperty())
        LoadRA(ui->cboAssignTo);
}

// Goes by the property column and ignores the ticks. UnassignAll calls it again after its reload,
// where whatever it finds was not among the rows cleared.
QList<QTreeWidgetItem*> frmAssignRoom::ListedAssignmentsOf(const QString& property) const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstAssignRoom->topLevelItem(i);
        if (!row->text(RmId).trimmed().isEmpty() &&
            Module_Common::SameKey(row->text(RmProperty), property))
            rows << row;
    }
    return rows;
}

void frmAssignRoom::cmdUnAssignALL_Click()
{
    if (!EnsureLoaded())
        return;
    const QString property = ui->cboAssignRoomProperty->currentText().trimmed();
    // Only a listed property passes: "*" or a half-typed name stops here, so this command cannot
    // clear the rooms of every property at once.
    if (!properties_.contains(property)) {
        Module_Common::ShowInfoBox(Module_Main::CaptionText(1765, QStringLiteral("Please choose a property first.")), this);
        return;
    }
    // The property's assignments as the list shows them: only those go.
    const QList<QTreeWidgetItem*> rows = ListedAssignmentsOf(property);
    QStringList ids;
    for (const QTreeWidgetItem* row : rows)
        ids << row->text(RmId).trimmed();
    // Tested before the question, which would otherwise offer to clear 0 assignments.
    if (rows.isEmpty()) {
        Module_Common::ShowInfoBox(
            Module_Main::CaptionText(1766, QStringLiteral("The list shows no room assignment of %1: there is nothing to "
                                                          "clear."))
                .arg(property),
            this);
        return;
    }
    const QString question =
        rows.size() == 1 ? Module_Main::CaptionText(1767, QStringLiteral("You are going to clear the %1 room assignment "
                                                                         "of %2 that the list shows. Are you sure to "
                                                                         "continue ?"))
                         : Module_Main::CaptionText(1768, QStringLiteral("You are going to clear the %1 room assignments "
                                                                         "of %2 that the list shows. Are you sure to "
                                                                         "continue ?"));
    // Each assignment as listed when asked: one changed or removed at another station refuses them
    // all (the question may stand while another window's wait ends and the list is read again).
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    ListedAssignments(rows, guards, whats);
    // The callback takes copies of the ids, guards and names and no row pointers, which a reload
    // behind the question could leave dangling. Any answer but Yes changes nothing.
    Module_Common::AskYesNoThen(question.arg(QString::number(rows.size()), property), this, this,
                                [this, property, ids, guards, whats](qint16 answer) {
                                    if (answer == Module_Common::BoxYes)
                                        UnassignAll(property, ids, guards, whats);
                                });
}

void frmAssignRoom::UnassignAll(const QString& property, const QStringList& ids,
                                const QList<Module_Common::RowsSeen>& guards, const QStringList& whats)
{
    BusyCursor busy;
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(this, QStringLiteral("frmAssignRoom - Delete cmdUnAssignALL_Click : "),
                                              guards, AS::Unassign(ids), whats, &changed,
                                              Module_Common::BatchedDeleteCounts(ids.size(), 10))) {
        // Reloaded only when an assignment was found changed, so that the user sees the new state
        // before trying again. Another failure leaves the list as it was asked about.
        if (changed)
            ReloadRoomsOfProperty();
        return;
    }
    // The list read again shows the assignments of the property made at another station since it
    // was loaded: they stay, and are told. Those it never shows (common areas, rooms of other
    // properties) were never asked about and stay as they are.
    const int cleared = int(ids.size());
    // Without a fresh list nothing can be said about what was kept, so the method ends before the
    // message.
    if (!ReloadRoomsOfProperty())
        return;
    QStringList kept;
    // Each one is told with its room and attendant, as in "room 12 (Ann), room 14 (Ben)".
    for (const QTreeWidgetItem* row : ListedAssignmentsOf(property))
        kept << Module_Main::CaptionText(1336, QStringLiteral("room %1 (%2)"))
                    .arg(row->text(RmRoom).trimmed(), row->text(RmAssignTo).trimmed());
    // Placed before the early return, so the attendants are read again whether or not an
    // assignment was kept.
    LoadRA(ui->cboAssignTo);
    if (kept.isEmpty())
        return;
    // In the plural text the number is filled in first and the joined names last, so a percent
    // sign inside a name is not taken for a placeholder.
    const QString text =
        cleared == 1
            ? Module_Main::CaptionText(1337, QStringLiteral("The room assignment the list showed was cleared. Kept, as "
                                                            "made at another station since the list was loaded: %1."))
                  .arg(kept.join(QStringLiteral(", ")))
            : Module_Main::CaptionText(1338, QStringLiteral("The %1 room assignments the list showed were cleared. Kept, "
                                                            "as made at another station since the list was loaded: %2."))
                  .arg(cleared)
                  .arg(kept.join(QStringLiteral(", ")));
    Module_Common::ShowInfoBox(text, this);
}
