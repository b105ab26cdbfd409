/*
 * Assigns a day's rooms to staff: rooms ticked in lstRoom move to lstRoomSelected, the list of the
 * attendant or supervisor in cboAssignTo, and a Save writes that list to tbDutyRoster. One class
 * serves two windows, told apart by v2_. The property, date, mode and staff boxes drive the reads;
 * choosing a staff entry loads the stored list and keeps the rows it was read from in seen_, under
 * the key seenKey_. A Save hands those rows to a guarded transaction, so a roster changed by
 * another station meanwhile is refused and not overwritten. Select changes the screen only, while
 * Unselect in supervisor mode releases stored rooms at once. Load has to run first, because it
 * fills the boxes the handlers read from.
 */
#include "housekeeping/frmroomassignment.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmroomassignment.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/typeahead.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/windowreads.h"
#include "reports/reportwindows.h"

#include <QIcon>
#include <QKeyEvent>

using namespace Housekeeping;
using EditorWidgets::BusyCursor;
using EditorWidgets::StopHeaderSort;

namespace {

// What a roster window's list is called when its read fails.
QString RoomsWhat() { return Module_Main::CaptionText(1416, QStringLiteral("the rooms")); }
QString AttendantsWhat() { return Module_Main::CaptionText(1418, QStringLiteral("the attendants")); }
// The name the property box's read is left under when it failed.
const QString PropertiesLeft = QStringLiteral("properties");
QString RosterWhat() { return Module_Main::CaptionText(1419, QStringLiteral("the attendant's rooms")); }

// Columns of lstRoomSelected. Column 0 holds the running number and the tick and is no field of
// the row read from the database, so a stored field has the index of its column less one: ColStaff
// is column 3 and field 2. lstRoom shares the number, room and guest columns; its column 3 is the
// RA in the first window and the block in the second.
enum Column { ColNumber = 0, ColRoom = 1, ColGuest = 2, ColStaff = 3, ColPriority = 4, ColActive = 5, ColRemark = 6 };

// A tree row shows a tick box only once it has a check state, so rows filled from a recordset get
// one here. Each row ends up unticked, whatever it was before.
void AddChecks(QTreeWidget* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Makes a row that belongs to no list yet; the caller inserts it, and the tree then owns it. Such
// a row carries no LoadedRowRole data, which is how cmdUnselect_Click tells a room moved over by
// hand from one read out of the stored list.
QTreeWidgetItem* NewRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

} // namespace

frmRoomAssignment::frmRoomAssignment(QWidget* parent) : frmRoomAssignment(false, parent) {}

// Builds either window from the same form: version2 decides which buttons and columns are hidden
// and which captions apply. Nothing is read from the database here; that waits for Load at the
// first show.
frmRoomAssignment::frmRoomAssignment(bool version2, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmRoomAssignment>()), v2_(version2),
      label_(QStringLiteral("frmRoomAssignment"))
{
    ui->setupUi(this);
    if (v2_) {
        setObjectName(QStringLiteral("frmRoomAssignment2"));
        ui->optRA_0->hide();
        ui->optRA_1->hide();
        for (QWidget* w : {ui->Command9, ui->Command10, ui->Command11, ui->Command12, ui->Command13})
            w->hide();
        ui->Command1->setText(QStringLiteral("Assigned By RA"));
        ui->Command2->setText(QStringLiteral("Assign By Room"));
        ui->Command3->setText(QStringLiteral("Completed by RA"));
        ui->Command4->setText(QStringLiteral("Completed By Room"));
        ui->lstRoom->headerItem()->setText(3, QString());
        // Number, room, guest, block (a few units wide); no check-out time.
        EditorWidgets::SetColumnTwips(ui->lstRoom, {750, 900, 2400, 30, 0});
        ui->lstRoom->setColumnHidden(4, true);
        EditorWidgets::SetColumnTwips(ui->lstRoomSelected, {750, 900, 2400, 900, 900, 800, 1800});
    } else {
        // The element type is written out because a braced list in a range loop is only deduced
        // when its elements share one pointer type. The first window has no buttons to reorder the
        // list.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->Command5, ui->Command6, ui->Command7, ui->Command8, ui->lblAssignTo})
            w->hide();
        // The column "RA" of the room list is hidden until the supervisor mode shows it.
        EditorWidgets::SetColumnTwips(ui->lstRoom, {750, 900, 2400, 15, 1800});
        EditorWidgets::SetColumnTwips(ui->lstRoomSelected, {750, 900, 2400, 900, 900});
        ui->lstRoomSelected->setColumnHidden(ColActive, true);
        ui->lstRoomSelected->setColumnHidden(ColRemark, true);
    }

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the code
    // can reset this box and the attendant box without starting another round of reads.
    connect(ui->cboAssignRoomProperty, &QComboBox::activated, this, [this] { cboAssignRoomProperty_Click(); });
    ListBoxes::Fit({ui->cboAssignRoomProperty, ui->cboAssignTo});
    // The first form stores the attendant as typed; the second reads the code of a listed entry
    // and says so itself.
    ListBoxes::MarkTyped(ui->cboAssignTo, QStringLiteral("the attendant is stored as typed"));
    connect(ui->cboAssignTo, &QComboBox::activated, this, [this] { LeaveListThen([this] { cboAssignTo_Click(); }); });
    connect(ui->optRA_0, &QRadioButton::clicked, this, [this] { optRA_Click(); });
    connect(ui->optRA_1, &QRadioButton::clicked, this, [this] { optRA_Click(); });
    connect(ui->DTPicker1, &QDateEdit::dateChanged, this, [this] {
        // dateChanged also fires when the code sets the date. Load does that while loaded_ is
        // still false, so the first setDate starts no reads of its own.
        if (loaded_)
            DTPicker1_Change();
    });
    connect(ui->cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(ui->cmdUnselect, &QPushButton::clicked, this, [this] { cmdUnselect_Click(); });
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    const struct {
        QPushButton* button;
        const char* key;
    } prints[] = {{ui->Command1, "AssignRoomByRA"},
                  {ui->Command2, "AssignRoomByRoom"},
                  {ui->Command3, "AssignRoomCompletedByRA"},
                  {ui->Command4, "AssignRoomCompletedByRoom"},
                  {ui->Command9, "AssignRoomInOutByRoom"},
                  {ui->Command10, "AssignRoomInOutByRA"},
                  {ui->Command11, "AssignRoomBySupervisor"},
                  {ui->Command12, "AssignRoomCompletedBySupervisor"},
                  {ui->Command13, "AssignRoomInOutBySupervisor"}};
    // The table is local to the constructor, so each connection captures its own copy of the
    // report key. The buttons hidden in the second window are connected as well.
    for (const auto& p : prints) {
        const QString key = QLatin1String(p.key);
        connect(p.button, &QPushButton::clicked, this, [this, key] { PrintButton_Click(key); });
    }
    const struct {
        QPushButton* button;
        void (*move)(QTreeWidget*);
    } moves[] = {{ui->Command7, &Module_Common::MoveSelectedToTop},
                 {ui->Command5, &Module_Common::MoveSelectedUp},
                 {ui->Command6, &Module_Common::MoveSelectedDown},
                 {ui->Command8, &Module_Common::MoveSelectedToBottom}};
    for (const auto& m : moves) {
        // The function pointer is copied for the lambda, because the table it stands in is gone
        // when the constructor returns.
        auto move = m.move;
        connect(m.button, &QPushButton::clicked, this, [this, move] {
            // A header sort still in force would put the rows back into sorted order, so it is
            // stopped before the move. The order matters: EditedRows reads from top to bottom, and
            // a move alone makes the list count as changed.
            StopHeaderSort(ui->lstRoomSelected);
            move(ui->lstRoomSelected);
            ui->lstRoomSelected->setFocus();
        });
    }
    ui->lstRoom->installEventFilter(this);
    ui->lstRoomSelected->installEventFilter(this);
    if (v2_) {
        // A list the program empties (a Save, another date) holds nothing unsaved.
        connect(ui->lstRoomSelected->model(), &QAbstractItemModel::modelReset, this, [this] {
            // QTreeWidget::clear resets the model, so this runs at each clear of the list,
            // including the one inside FillList. Whoever fills the list therefore has to set
            // loadedRows_ and listOf_ after the fill, as cboAssignTo_Click does.
            loadedRows_.clear();
            listOf_.clear();
        });
        // Close and Esc ask before an attendant's list not saved is thrown away.
        UnsentWork::Watch(this, [this] { return ListChanged(); });
    }
    // Captions by number replace the texts set above, so this comes after them. The middle value
    // is a column of a list, or -1 where the entry is not about a column.
    Module_Main::ApplyNamedCaptions(
        this, version2 ? QList<Module_Main::NamedCaption>{{"", -1, 1148},
                                                          {"lblProperty", -1, 731},
                                                          {"lblDate", -1, 737},
                                                          {"Command1", -1, 1162},
                                                          {"Command2", -1, 1163},
                                                          {"Command3", -1, 1164},
                                                          {"Command4", -1, 1165},
                                                          {"cmdSelect", -1, 791},
                                                          {"cmdUnselect", -1, 763},
                                                          {"Command7", -1, 1166},
                                                          {"Command5", -1, 1167},
                                                          {"Command6", -1, 1168},
                                                          {"Command8", -1, 1169},
                                                          {"cmdSave", -1, 989},
                                                          {"fraSelection", -1, 1158},
                                                          {"fraReport", -1, 1088},
                                                          {"fraAllocate", -1, 1159},
                                                          {"lstRoom", 2, 1006},
                                                          {"lstRoomSelected", 2, 50},
                                                          {"lstRoomSelected", 4, 1161},
                                                          {"lstRoomSelected", 5, 1170},
                                                          {"lstRoomSelected", 6, 1171}}
                       : QList<Module_Main::NamedCaption>{{"", -1, 1148},
                                                          {"lblProperty", -1, 731},
                                                          {"lblDate", -1, 737},
                                                          {"optRA_1", -1, 896},
                                                          {"Command1", -1, 1149},
                                                          {"Command2", -1, 1150},
                                                          {"Command11", -1, 1151},
                                                          {"Command3", -1, 1152},
                                                          {"Command4", -1, 1153},
                                                          {"Command12", -1, 1154},
                                                          {"Command10", -1, 1155},
                                                          {"Command9", -1, 1156},
                                                          {"Command13", -1, 1157},
                                                          {"cmdSelect", -1, 791},
                                                          {"cmdUnselect", -1, 763},
                                                          {"cmdSave", -1, 989},
                                                          {"fraSelection", -1, 1158},
                                                          {"fraReport", -1, 1088},
                                                          {"fraAllocate", -1, 1159},
                                                          {"lstRoom", 2, 1006},
                                                          {"lstRoom", 4, 1160},
                                                          {"lstRoomSelected", 2, 50},
                                                          {"lstRoomSelected", 4, 1161}});
}

// Compares room, staff, active and remark of each row, in order, with the list as loaded. Moving
// room 101 below 102 is a change; ticking a row is not, nor is a difference in guest or priority.
// In the first window the answer is false, so nothing is asked there.
bool frmRoomAssignment::ListChanged() const { return v2_ && EditedRows() != loadedRows_; }

// Runs then at once in the first window, when the box still names the attendant whose list is
// shown, or when the list is unchanged. Otherwise the step waits for the answer to the question,
// so then is copied into the callback and not held by reference.
void frmRoomAssignment::LeaveListThen(const std::function<void()>& then)
{
    const QString chosen = ui->cboAssignTo->currentText();
    if (!v2_ || chosen == listOf_ || !ListChanged()) {
        then();
        return;
    }
    // listOf_ is empty when rooms were moved onto a list that was not loaded for an attendant, so
    // a general wording takes the place of the name.
    const QString owner = listOf_.isEmpty() ? Module_Main::CaptionText(1815, QStringLiteral("the attendant")) : listOf_;
    const QString question =
        Module_Main::CaptionText(1802, QStringLiteral("The list of rooms of %1 has changes that were not saved."))
            .arg(owner) +
        QLatin1Char('\n') +
        Module_Main::CaptionText(1803, QStringLiteral("Show the list of %1 and discard them?")).arg(chosen) +
        QLatin1Char('\n') +
        Module_Main::CaptionText(1804, QStringLiteral("(No keeps the list of %1; press Save to keep the changes.)"))
            .arg(owner);
    // The answer counts for the attendant it was asked about: chosen otherwise meanwhile, the box's
    // attendant is asked about again once chosen.
    UnsentWork::MayDiscardThen(this, question, [this, chosen, then](bool yes) {
        if (ui->cboAssignTo->currentText() != chosen)
            return;
        if (yes) {
            then();
            return;
        }
        // After a No the box has to name the attendant whose rows are still shown. findText gives
        // -1 if that entry is no longer offered, which empties the box, and setEditText then
        // writes the name all the same. Neither call emits activated, so the list is not read
        // again and its changes stay.
        const int back = ui->cboAssignTo->findText(listOf_);
        ui->cboAssignTo->setCurrentIndex(back);
        ui->cboAssignTo->setEditText(listOf_);
    });
}

// The child widgets are destroyed in QWidget's destructor, when loadedRows_ and listOf_ no longer
// exist. Without the disconnect, the reset of the dying list would call the handler that clears
// those two members.
frmRoomAssignment::~frmRoomAssignment()
{
    // The list empties itself as it goes, after this part of the window.
    ui->lstRoomSelected->model()->disconnect(this);
}

frmRoomAssignment2::frmRoomAssignment2(QWidget* parent) : frmRoomAssignment(true, parent) {}

// The box shows entries such as "Ann || 12", of which the queries need only the 12. The shared
// code asks StaffCode for the staff, so the same statements serve the first window, where the
// whole text of the box is the code.
QString frmRoomAssignment2::StaffCode() const { return StaffCodeOfEntry(ui->cboAssignTo->currentText()); }

QString frmRoomAssignment::StaffCode() const { return ui->cboAssignTo->currentText(); }

// Checks the boxes before a Select or a Save: the property has to match an entry, and in the
// second window the attendant has to be a listed one. In the first window any attendant text
// passes, an empty one too, so cmdSave_Click tests for empty text itself.
bool frmRoomAssignment::StaffChosen()
{
    if (ListBoxes::RefuseUnmatched(this, {ui->cboAssignRoomProperty}))
        return false;
    // The second window reads the code after "||" of a "name || code" entry; of a text without
    // it the code would not be what the box shows.
    if (!v2_ || ui->cboAssignTo->currentText().contains(QStringLiteral("||")))
        return true;
    Module_Common::ShowPlainBox(Module_Main::CaptionText(1805, QStringLiteral("Please choose the RA from the list !!!")),
                                this);
    ui->cboAssignTo->setFocus();
    return false;
}

void frmRoomAssignment::showEvent(QShowEvent* event)
{
    // Loading comes before the base call so that the lists are filled when the window appears. On
    // later shows Load returns at once, and the window keeps what it held.
    Load();
    QWidget::showEvent(event);
}

// The second window hides both option buttons and works in RA mode throughout.
RosterMode frmRoomAssignment::Mode() const
{
    return (!v2_ && ui->optRA_1->isChecked()) ? RosterMode::Supervisor : RosterMode::RA;
}

QDate frmRoomAssignment::WorkDate() const { return ui->DTPicker1->date(); }

// Entry 0 of the box is "*", so a position above 0 stands for one property, counted in the order
// PropertiesByBlockSql returned them.
int frmRoomAssignment::PropertyPosition() const
{
    const QComboBox* c = ui->cboAssignRoomProperty;
    // The property the box shows, read from its text.
    return ListTypeAhead::ShownEntry(c);
}

// Collects the first field of each record. The rows are cleared inside the callback, so a failed
// read returns false and leaves the caller's list as it was; callers have to test the result,
// since an empty list alone does not tell "none" from "not read".
bool frmRoomAssignment::Rows(const QString& sql, QStringList& rows, Module_Common::WindowReads& reads,
                             const QString& what) const
{
    return reads.Read(sql, what, [&rows](Module_Common::Recordset& rs) {
        rows.clear();
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << rs.Text(0);
    });
}

bool frmRoomAssignment::FillList(QTreeWidget* list, const QString& sql, bool marked,
                                 Module_Common::WindowReads& reads, const QString& what)
{
    return reads.Read(sql, what, [this, list, marked](Module_Common::Recordset& rs) {
        // A reload (another attendant or supervisor chosen, another property) keeps the rooms ticked
        // that it still lists, by their keys; a room ticked that it no longer lists is told.
        const Module_Common::ListChoice chosen(list);
        list->clear();
        if (marked)
            Module_Common::RecordsetToListViewMarked(list, &rs, true, false);
        else
            Module_Common::RecordsetToListView(list, &rs, true, false);
        // AddChecks unticks each row, so it has to run before Restore, which puts the ticks back
        // on the rooms still listed. The choice itself was taken before the clear for the same
        // reason.
        AddChecks(list);
        Module_Common::TellChoicesDropped(this, chosen.Restore(), false);
    });
}

void frmRoomAssignment::Load()
{
    if (loaded_)
        return;
    BusyCursor busy;
    Module_Common::WindowReads reads(this, Module_Common::ListsKeptText());
    // The "*" entry goes in before the read, so the box has a usable choice even when the
    // properties cannot be read. ReadProperties leaves the box alone on failure.
    ui->cboAssignRoomProperty->clear();
    ui->cboAssignRoomProperty->addItem(QStringLiteral("*"));
    ReadProperties(reads);
    ui->cboAssignRoomProperty->setCurrentIndex(0);
    ui->DTPicker1->setDate(Clock::Today());
    // Set only after the date, so that the date handler stayed quiet; the two reads below do that
    // work once. Setting it also when a read fails means a later show does not load again.
    loaded_ = true;
    LoadRA(ui->cboAssignTo, reads);
    ReloadRoom(QString(), reads);
    EditorWidgets::AttachHeaderSort(ui->lstRoom);
    EditorWidgets::AttachHeaderSort(ui->lstRoomSelected);
}

// Refills the property box while keeping the property it shows. On failure the box stays as it is
// and the read is left with left_ under a name, together with the step that repeats it.
void frmRoomAssignment::ReadProperties(Module_Common::WindowReads& reads)
{
    QComboBox* box = ui->cboAssignRoomProperty;
    const QString shown = box->currentText();
    if (!reads.Read(PropertiesByBlockSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
                    [box](Module_Common::Recordset& rs) {
                        const QSignalBlocker quiet(box);
                        box->clear();
                        box->addItem(QStringLiteral("*"));
                        for (; !rs.IsEOF(); rs.MoveNext())
                            box->addItem(rs.Text(1));
                    })) {
        // The repeat opens its own WindowReads, because the one passed in belongs to a caller that
        // has returned by then. If the read fails again it registers itself under the same name,
        // and the result tells whether it is still outstanding.
        left_.Failed(PropertiesLeft, [this](bool) {
            Module_Common::WindowReads again(this, Module_Common::ListKeptText());
            ReadProperties(again);
            return !left_.Left(PropertiesLeft);
        });
        return;
    }
    left_.Succeeded(PropertiesLeft);
    const QSignalBlocker quiet(box);
    // findText gives -1 when the property shown before is no longer offered; qMax turns that into
    // 0, the "*" entry.
    box->setCurrentIndex(qMax(0, box->findText(shown)));
}

void frmRoomAssignment::LoadRA(QComboBox* cbo)
{
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    LoadRA(cbo, reads);
}

// Offers the attendants of the property shown, by name and code in the second window, by mode in
// the first. A successful read leaves no attendant chosen; after a failed one, both the entries
// and the choice stay.
void frmRoomAssignment::LoadRA(QComboBox* cbo, Module_Common::WindowReads& reads)
{
    const QString property = ui->cboAssignRoomProperty->currentText().trimmed();
    const bool byName = v2_;
    const QString sql = v2_ ? RosterStaffByNameSql(property) : RosterStaffSql(Mode(), property);
    if (!v2_)
        Module_Common::WriteLog(sql);
    // Not read: the box keeps the attendants as last read, and what it shows.
    if (!reads.Read(sql, AttendantsWhat(), [cbo, byName](Module_Common::Recordset& rs) {
            // In the second window name and code are trimmed and joined, so "Ann " and "12" become
            // "Ann || 12". StaffChosen looks for that separator and StaffCode takes the entry
            // apart at it, so the three have to agree.
            cbo->clear();
            for (; !rs.IsEOF(); rs.MoveNext())
                cbo->addItem(byName ? rs.Text(0).trimmed() + QStringLiteral(" || ") + rs.Text(1).trimmed()
                                    : rs.Text(0));
        }))
        return;
    // A combo box selects its first entry by itself when it is filled from empty. Without this
    // reset an attendant would appear chosen whose list was not loaded.
    cbo->setCurrentIndex(-1);
    cbo->setEditText(QString());
}

void frmRoomAssignment::ReloadRoom(const QString& DCode)
{
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    ReloadRoom(DCode, reads);
}

// Fills lstRoom with the rooms still free on the day shown. DCode narrows the list in the second
// window only; the first takes the property from the box. Rooms count as taken by what is stored,
// so a room moved over but not saved is offered again after a reload.
void frmRoomAssignment::ReloadRoom(const QString& DCode, Module_Common::WindowReads& reads)
{
    const QDate day = WorkDate();
    const RosterMode mode = Mode();
    // The rooms on a list of the day are left out of the room list: unread, the room list is
    // not read either (it would offer them).
    QStringList taken;
    if (!Rows(TakenRoomsSql(day, !v2_ && mode == RosterMode::Supervisor), taken, reads, RoomsWhat()))
        return;
    FillList(ui->lstRoom,
             v2_ ? RoomListSql2(taken, DCode) : RoomListSql(mode, day, taken, PropertyPosition()), false, reads,
             RoomsWhat());
}

void frmRoomAssignment::cboAssignRoomProperty_Click()
{
    if (!ListsRead())
        return;
    Module_Common::WindowReads reads(this, Module_Common::ListsKeptText());
    const int position = PropertyPosition();
    // In the second window the position is passed on as text: the entry at position 2 gives "2",
    // while "*" at position 0 gives an empty string and so no property.
    ReloadRoom(v2_ && position > 0 ? QString::number(position) : QString(), reads);
    LoadRA(ui->cboAssignTo, reads);
}

// Names a list by mode, date and trimmed staff code. cmdSave_Click compares it with seenKey_ to
// learn whether the rows in seen_ belong to what the boxes show now; the property is not part of
// it.
QString frmRoomAssignment::ListKey() const
{
    return QString::number(int(Mode())) + QLatin1Char('\t') + WorkDate().toString(Qt::ISODate) +
           QLatin1Char('\t') + StaffCode().trimmed();
}

void frmRoomAssignment::cboAssignTo_Click()
{
    if (!ListsRead())
        return;
    // Unread, the attendant's list stays empty and a Save of it is refused: it would replace the
    // stored list.
    Module_Common::WindowReads reads(
        this, Module_Main::CaptionText(1420, QStringLiteral("The attendant's list shows no room and Save is refused until "
                                                            "it is read: choose the attendant again to read it.")));
    // Cleared before the reads, so a failure cannot leave one attendant's rooms under another's
    // name. FillList then finds no ticks to carry over.
    ui->lstRoomSelected->clear();
    // What a Save of this list will replace: read before the list, so a change between the two
    // reads is refused rather than lost.
    Module_Common::RowsSeen seen;
    const bool seenRead = reads.Read(RosterListRowsSql(Mode(), v2_, WorkDate(), StaffCode()), RosterWhat(),
                                     [&seen, this](Module_Common::Recordset& rs) {
                                         seen = Module_Common::RowsSeen{
                                             RosterListRowsSql(Mode(), v2_, WorkDate(), StaffCode()),
                                             Module_Common::RowsOf(rs), QStringLiteral("tbDutyRoster")};
                                     });
    // The list is read only when the rows for the check were read. With either read missing, the
    // list counts as unread and Save refuses it.
    const bool listRead =
        seenRead && FillList(ui->lstRoomSelected,
                             v2_ ? AssignedListSql2(WorkDate(), StaffCode())
                                 : AssignedListSql(Mode(), WorkDate(), StaffCode()),
                             v2_, reads, RosterWhat());
    listUnread_ = !listRead;
    seen_ = seen;
    // An unread list gets an empty key, which no ListKey equals, since a key contains tabs.
    seenKey_ = listRead ? ListKey() : QString();
    // Taken after the fill, because the clears on the way emptied both members in the second
    // window. From here on ListChanged measures against this state.
    loadedRows_ = EditedRows();
    listOf_ = ui->cboAssignTo->currentText();
    // Rooms that had been moved onto the previous list without a Save come back into the room list
    // through this reload.
    ReloadRoom(QString(), reads);
}

void frmRoomAssignment::optRA_Click()
{
    if (!ListsRead())
        return;
    // The staff column shrinks to one pixel in RA mode. In supervisor mode it is shown, because
    // cmdSelect_Click takes each room's attendant from it.
    ui->lstRoom->setColumnWidth(ColStaff,
                                Mode() == RosterMode::RA ? 1 : Module_Common::TwipsToPixels(1000));
    Module_Common::WindowReads reads(this, Module_Common::ListsKeptText());
    LoadRA(ui->cboAssignTo, reads);
    ui->lstRoomSelected->clear();
    // The list is empty now and stands for no attendant, so an earlier failed read no longer
    // blocks a Save.
    listUnread_ = false;
    ReloadRoom(QString(), reads);
}

void frmRoomAssignment::DTPicker1_Change()
{
    if (!ListsRead())
        return;
    // The attendant's list is that of the date shown: a Save never writes one day's rooms into
    // another day's roster.
    if (!ui->cboAssignTo->currentText().trimmed().isEmpty()) {
        // This reloads the room list for the new date as well, hence the return.
        cboAssignTo_Click();
        return;
    }
    ui->lstRoomSelected->clear();
    listUnread_ = false;
    ReloadRoom(QString());
}

// Moves the ticked rooms onto the attendant's list on screen; nothing is stored until Save. Each
// row is inserted at the top, so with 101 and 102 ticked, 101 gets number 1, 102 gets number 2,
// and 102 ends up above 101.
void frmRoomAssignment::cmdSelect_Click()
{
    if (v2_ && ui->cboAssignTo->currentText().isEmpty()) {
        Module_Common::ShowPlainBox(QStringLiteral("Please assign the RA for the job !!!"), this);
        ui->cboAssignTo->setFocus();
        return;
    }
    if (!StaffChosen())
        return;
    const QString staff = v2_ ? StaffCode() : ui->cboAssignTo->currentText();
    StopHeaderSort(ui->lstRoomSelected);
    int n = 0;
    QList<QTreeWidgetItem*> checked;
    for (int i = 0; i < ui->lstRoom->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstRoom->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        ++n;
        // A supervisor's list keeps the attendant each room already has; an attendant's list gives
        // the room to the attendant chosen.
        const QString rowStaff = (Mode() == RosterMode::Supervisor) ? row->text(ColStaff) : staff;
        ui->lstRoomSelected->insertTopLevelItem(
            0, NewRow({QString::number(n), row->text(ColRoom), row->text(ColGuest), rowStaff, QString()}));
        checked << row;
    }
    // The rows are deleted only after the loop, since removing one during it would shift the
    // indexes and skip the row after it. Deleting an item also takes it out of its tree.
    for (qsizetype i = checked.size() - 1; i >= 0; --i)
        delete checked.at(i);
}

// Builds the check for one stored roster row from what the list shows. The fields room 101, guest,
// staff 12 and priority 1 become 101, 12 and 1: fields 0, 2 and 3 are kept. With the guest left
// in, the row could not match the one rowSql reads. The captions are picked in the same order, so
// each still belongs to its field.
Module_Common::RowsSeen frmRoomAssignment::RosterRowAsListed(const QTreeWidgetItem* row, const QString& rowSql)
{
    // The list's fields: room, guest, staff, priority; the roster row's: room, staff, priority.
    const Module_Common::RowsSeen listed = Module_Common::RowAsListed(row, rowSql, QStringLiteral("tbDutyRoster"));
    const QStringList fields = Module_Common::FieldsOf(listed.rows.value(0));
    const QList<int> kept = {ColRoom - 1, ColStaff - 1, ColPriority - 1};
    QStringList rosterFields;
    QStringList captions;
    for (int k : kept) {
        rosterFields << fields.value(k);
        captions << listed.captions.value(k);
    }
    return Module_Common::RowsSeen{rowSql, {rosterFields.join(QLatin1Char('\t'))}, listed.table, captions};
}

// Moves the ticked rooms back to the room list. In supervisor mode the stored ones are first
// released in the database, and the rows move only after that succeeded; in RA mode the stored
// roster stays as it is until Save.
void frmRoomAssignment::cmdUnselect_Click()
{
    BusyCursor busy;
    const bool supervisor = Mode() == RosterMode::Supervisor;
    const QString staff = StaffCode();
    QList<QTreeWidgetItem*> checked;
    // releases, guards and whats grow together: the entries at one index concern the same room, so
    // a refused release can be told by the room's name.
    QStringList releases;
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (int i = 0; i < ui->lstRoomSelected->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstRoomSelected->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        checked << row;
        // A room ticked over since the list was loaded is not stored on it: it only goes back.
        if (!supervisor || !row->data(0, Module_Common::LoadedRowRole).isValid())
            continue;
        // The room as stored (the list shows it trimmed): the release and its check find the row by it.
        const QString room = Module_Common::StoredField(row, ColRoom - 1);
        releases << ReleaseSupervisorSql(WorkDate(), room);
        // Released as the list read the roster row: not when another station changed or took it
        // since. The guest shown beside it is Room's, not the roster's.
        guards << RosterRowAsListed(row, SupervisedRosterRowSql(WorkDate(), staff, room));
        whats << QStringLiteral("Room %1 on the list of %2").arg(room.trimmed(), staff.trimmed());
    }
    // The supervisor's rooms are released together: all of them or none.
    if (!releases.isEmpty()) {
        const QString label = label_ + QStringLiteral(" - cmdUnselect_Click : ");
        QString err;
        int failedAt = -1;
        Module_Common::RowsChange change;
        if (!Module_Common::ExecTransactionIfUnchanged(guards, releases, err, &change, &failedAt,
                                                       QList<int>(releases.size(), 1))) {
            // Another station changed one of the rows: nothing was released, and the list is read
            // again so that it shows what is stored now.
            if (change.Changed()) {
                Module_Common::NoteChoiceActedOn(this);
                Module_Common::TellChangedElsewhere(this, label, guards, change, whats);
                cboAssignTo_Click();
                return;
            }
            Module_Common::ReportError(this, label, false);
            // A failure index equal to the number of statements means that the commit itself
            // failed. With three releases, 0 to 2 are the releases and 3 is the commit, and only
            // then is the outcome uncertain. Either way the rows and their ticks stay for another
            // try.
            Module_Common::ShowErrorBox(
                (failedAt == releases.size()
                     ? Module_Main::CaptionText(1806, QStringLiteral("The rooms may not have been released."))
                     : Module_Main::CaptionText(1807, QStringLiteral("No room was released: nothing was changed."))) +
                    QLatin1Char(' ') +
                    Module_Main::CaptionText(1808, QStringLiteral("The list stays as it is: press <- Del to try again.")) +
                    QStringLiteral("\r\n") + err,
                this);
            return;
        }
    }
    for (QTreeWidgetItem* row : std::as_const(checked)) {
        const QString room = row->text(ColRoom);
        // The number column gets the room as well, since a returned room has no running number in
        // this list.
        ui->lstRoom->insertTopLevelItem(0, NewRow({room, room, row->text(ColGuest), row->text(ColStaff), QString()}));
    }
    for (qsizetype i = checked.size() - 1; i >= 0; --i)
        delete checked.at(i);
    ui->lstRoom->sortItems(ColRoom, Qt::AscendingOrder);
}

QString frmRoomAssignment::SaveFailureText(bool atCommit, const QString& err) const
{
    // Only a failed commit leaves the outcome open (the database may have been lost as it
    // committed); any other failure, a wait for another station given up included, rolled back
    // or wrote nothing. A Save writes the whole list in place of the old one, so saving again
    // gives the same roster either way.
    return (atCommit ? Module_Main::CaptionText(1809, QStringLiteral("The roster may not have been saved."))
                     : Module_Main::CaptionText(1810, QStringLiteral("The roster was not saved: nothing of it was "
                                                                     "changed."))) +
           QLatin1Char(' ') +
           Module_Main::CaptionText(1811, QStringLiteral("The list stays as it is: press Save to try again.")) +
           QStringLiteral("\r\n") + err;
}

// Takes the list as it stands, top to bottom. It is both what ListChanged compares and what a Save
// writes, so a column added to RosterRow takes part in both.
QList<RosterRow> frmRoomAssignment::EditedRows() const
{
    QList<RosterRow> rows;
    for (int i = 0; i < ui->lstRoomSelected->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui->lstRoomSelected->topLevelItem(i);
        rows << RosterRow{row->text(ColRoom), row->text(ColStaff), row->text(ColActive), row->text(ColRemark)};
    }
    return rows;
}

// Stores the list and empties the window for the next attendant; true means the roster was
// written. The checks go from cheap to costly: boxes, unread list, size, then the reads, then the
// guarded transaction. Each refusal leaves the rows on screen, except a change by another station,
// which reloads them.
bool frmRoomAssignment::cmdSave_Click()
{
    if (!ListsRead())
        return false;
    const QString a = ui->cboAssignTo->currentText();
    if (a.isEmpty()) {
        Module_Common::ShowPlainBox(QStringLiteral("Please assign the RA for the job !!!"), this);
        ui->cboAssignTo->setFocus();
        return false;
    }
    if (!StaffChosen())
        return false;
    if (listUnread_) {
        const QString text = Module_Main::CaptionText(
            1421, QStringLiteral("The roster was not saved: the list of the attendant could not be read, so a Save "
                                 "would put the rooms shown in place of the stored ones. Nothing was changed: choose "
                                 "the attendant again to read the list, then press Save."));
        Module_Common::ReportError(this, label_ + QStringLiteral(" - Save : "), false,
                                   Module_Common::ErrNo::InvalidArgument, text);
        Module_Common::ShowErrorBox(text, this);
        return false;
    }
    BusyCursor busy;
    const QList<RosterRow> rows = EditedRows();
    if (rows.size() > MaxRosterRows) {
        Module_Common::ReportNotSaved(
            this, label_ + QStringLiteral(" - Save : "), Module_Common::ErrNo::Overflow,
            Module_Main::CaptionText(1812, QStringLiteral("Overflow: the list holds %1 rooms, a roster takes at most %2."))
                .arg(rows.size())
                .arg(MaxRosterRows));
        return false;
    }
    const QDate day = WorkDate();
    const QString staff = v2_ ? StaffCode() : a;
    // What a Save reads before it writes: unread, nothing is written (a list built on rows not
    // read would delete rooms begun, or replace a list never seen).
    Module_Common::WindowReads reads(this, Module_Common::NothingSavedText());
    // A list never loaded for this staff, mode and date replaces what is stored now.
    Module_Common::RowsSeen seen = seen_;
    // In the first window an attendant can be typed without being chosen, so no list was loaded
    // and the keys differ. The rows stored at this moment are then read and become the ones the
    // transaction checks.
    if (seenKey_ != ListKey()) {
        seen = Module_Common::RowsSeen{RosterListRowsSql(Mode(), v2_, day, staff), {}, QStringLiteral("tbDutyRoster")};
        if (!reads.Read(seen.sql, RosterWhat(), [&seen](Module_Common::Recordset& rs) { seen.rows = Module_Common::RowsOf(rs); }))
            return false;
    }
    // Rooms already begun are read for an attendant's list only; a supervisor's Save does not use
    // them.
    QStringList started;
    if ((v2_ || Mode() == RosterMode::RA) &&
        !Rows(v2_ ? StartedRoomsSql2(day, staff) : StartedRoomsSql(day, a), started, reads,
              Module_Main::CaptionText(1422, QStringLiteral("the rooms begun"))))
        return false;
    QStringList statements;
    if (v2_) {
        statements = RosterSaveStatements2(day, staff, rows, started);
    } else if (Mode() == RosterMode::RA) {
        statements = RosterSaveStatements(RosterMode::RA, day, a, rows, started, seen.rows);
    } else {
        statements = RosterSaveStatements(RosterMode::Supervisor, day, a, rows);
    }
    if (!SaveOrRefuse(staff, statements, rows, seen))
        return false;
    // Read after the Save, so the rooms just stored count as taken and drop out of the room list.
    ReloadRoom(QString());
    ui->cboAssignTo->setCurrentIndex(-1);
    ui->cboAssignTo->setEditText(QString());
    ui->lstRoomSelected->clear();
    // The Save has changed the stored rows, so seen_ is out of date. Without this, a second Save
    // for the same attendant and day would be checked against the old rows and refused as changed
    // elsewhere.
    seenKey_.clear();
    return true;
}

// Runs the statements only if the guarded rows are still as read, and tells the three kinds of
// failure apart: a room on another list, a roster changed meanwhile, and a database error. Only
// the second reloads the list.
bool frmRoomAssignment::SaveOrRefuse(const QString& staff, const QStringList& statements,
                                     const QList<RosterRow>& rows, const Module_Common::RowsSeen& seen)
{
    const QString label = label_ + QStringLiteral(" - Save : ");
    const QDate day = WorkDate();
    // A supervisor's Save only gives the listed rooms to the supervisor: it replaces no list.
    QList<Module_Common::RowsSeen> guards;
    if (v2_ || Mode() == RosterMode::RA)
        guards << seen;
    QStringList rooms;
    for (const RosterRow& r : rows)
        rooms << r.room;
    const QString elsewhere = RosterRoomsElsewhereSql(Mode(), v2_, day, staff, rooms);
    // Remembers where the check for other lists stands among the guards: 1 behind the roster's own
    // rows in RA mode, 0 in supervisor mode, where it is the only one. Without such a query the
    // value is -2, which is no index of a guard.
    const int elsewhereGuard = elsewhere.isEmpty() ? -2 : int(guards.size());
    // The expected rows are empty: any row the query finds means that a room is on another list of
    // that day.
    if (!elsewhere.isEmpty())
        guards << Module_Common::RowsSeen{elsewhere, {}, QStringLiteral("tbDutyRoster")};
    QString err;
    int failedAt = -1;
    Module_Common::RowsChange change;
    if (Module_Common::ExecTransactionIfUnchanged(guards, statements, err, &change, &failedAt)) {
        Module_Common::NoteChoiceActedOn(this);
        return true;
    }
    // Tested before the general case, because a room found elsewhere also shows up as a change,
    // and that branch would reload the list and lose the operator's rows.
    if (change.guard == elsewhereGuard) {
        // A room of the list is on another list of the day: the list stays for the operator to
        // take the room off.
        QStringList taken;
        for (const QString& row : std::as_const(change.added)) {
            const QStringList f = Module_Common::FieldsOf(row);
            // Field 0 is the room. The holder of the other list is in field 2 in supervisor mode
            // and in field 1 otherwise, which gives texts such as "room 101 (list of 12)".
            taken << Module_Main::CaptionText(1813, QStringLiteral("room %1 (list of %2)"))
                         .arg(f.value(0), f.value(Mode() == RosterMode::Supervisor ? 2 : 1));
        }
        const QString text =
            Module_Main::CaptionText(1814, QStringLiteral("The roster was not saved: another list of that day already "
                                                          "holds %1. A room goes to one list a day. Nothing was changed: "
                                                          "take the room off this list (or off the other one) and press "
                                                          "Save again."))
                .arg(taken.join(QStringLiteral(", ")));
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument, text);
        Module_Common::ShowErrorBox(text, this);
        return false;
    }
    if (change.Changed()) {
        const QString text = Module_Common::ChangedElsewhereText(
            RowNames::Roster(staff.trimmed(), day.toString(QStringLiteral("dd/MM/yyyy"))), change,
            [](const QStringList& f) { return RowNames::RosterRoom(f.value(0)); },
            RowNames::RosterReloaded());
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::Database, text);
        Module_Common::ShowErrorBox(text, this);
        // Reading the list again drops the edits on screen, and also renews seen_, so the next
        // Save is checked against the rows as they are now.
        cboAssignTo_Click();
        return false;
    }
    Module_Common::ReportError(this, label, false);
    Module_Common::ShowErrorBox(SaveFailureText(failedAt == statements.size(), err), this);
    return false;
}

// The request carries the report key, the property text and the date, but no rows and no
// attendant, so rooms moved on screen without a Save are not part of it.
void frmRoomAssignment::PrintButton_Click(const QString& reportKey)
{
    if (!ListsRead())
        return;
    Reports::PrintRequest request;
    request.PrintReportName = reportKey;
    request.PrintProperty = ui->cboAssignRoomProperty->currentText();
    request.RosterDate = WorkDate();
    emit printRequested(request);
    Reports::ShowPrintOut(request);
}

// A key released in either list flips the tick of each selected row, so several rooms can be
// ticked in one go; in a mixed selection ticked and unticked rows swap. The cast relies on the
// test before it, which lets only the two tree lists through. The event is passed on, not
// consumed.
bool frmRoomAssignment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && (watched == ui->lstRoom || watched == ui->lstRoomSelected)) {
        auto* list = static_cast<QTreeWidget*>(watched);
        for (QTreeWidgetItem* item : list->selectedItems())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    return QWidget::eventFilter(watched, event);
}
