/*
 * Runs the tabs that edit room call paths and expiry minutes, each a list over a group of boxes. A
 * click on a list row copies it into the boxes and remembers the row as it was loaded; a button
 * then reads the boxes, builds its statements through CallPathStatements and hands them over
 * together with the remembered or listed rows, so that a row altered at another station is
 * noticed. After a save or such a refusal the list is read again. The commands that write first
 * make sure the choice lists were read, and the expiry times by job type, which have no id, are
 * handled by whole groups of equal job type and level.
 */
#include "routingconfig/escalationpathtabs.h"
#include "foundation/keymeaning.h"
#include "foundation/widgets/rownames.h"

#include "ui_escalationpathtabs.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/textboxes.h"
#include "routingconfig/callpathstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <functional>

namespace CS = CallPathStatements;
using EditorWidgets::BusyCursor;

namespace {

// The values are tree columns, which start at 1 because column 0 holds no field. A field of the
// loaded row is therefore the column minus 1: ExtLevel is 3 in the tree and field 2 in FieldsOf.
// The order must stay that of ExtensionListSql.
enum ExtColumn {
    ExtRoom = 1,
    ExtJobType = 2,
    ExtLevel = 3,
    ExtPager = 4,
    ExtStart = 5,
    ExtEnd = 6,
    ExtId = 7
};
// Only the columns Command2_Click reads are named; the start, end and pager follow the level in
// the list.
enum UpdColumn { UpdId = 1, UpdRoom = 2, UpdJobType = 3, UpdLevel = 4 };
// Column 4 is left out: it is the level, which ByJobInsert always writes as 0.
enum ByJobColumn { BjId = 1, BjRoom = 2, BjCode = 3, BjStart = 5, BjEnd = 6, BjPager = 7 };
// All five fields are named, as a row of this table can be told from another only by comparing
// every field.
enum TimingColumn { TmType = 1, TmLevel = 2, TmMinutes = 3, TmAction = 4, TmRecipient = 5 };
// Column 3 is left out: it holds the job description, which no command uses.
enum ByCodeColumn { BcId = 1, BcCode = 2, BcLevel = 4, BcMinutes = 5 };

// The key of a call path or expiry time an Add looks for (the tabs' lists are not searched: the
// box says the row is stored, not where it came from); typed: the key's boxes, by the columns of
// the tab's list.
Module_Common::NewRowKey PathKey(const QString& sql, const QString& table, const QString& name,
                                 const QList<QPair<QString, QString>>& typed)
{
    return Module_Common::NewRowKey{sql, table, name, true, {}, typed};
}
// Used for the guards of two tabs, since the call-path list and the batch update list show rows of
// the same table.
const QString kExtTable = QStringLiteral("tbRoomEscalationDetail");
const QString kByJobTable = QStringLiteral("tbRoomEscalationDetailByJob");
const QString kTimingTable = QStringLiteral("tbJobExpireAction");
const QString kByCodeTable = QStringLiteral("tbJobExpireByJob");

// How a box names a row of each list.
QString CallPathName(const QString& room, const QString& jobType, const QString& level)
{
    return RowNames::CallPathOfRoom(room, jobType, level);
}
QString ByJobName(const QString& room, const QString& code) { return RowNames::CallPathForCode(room, code); }
QString TimingName(const QString& jobType, const QString& level)
{
    return RowNames::ExpiryOfJobType(jobType, level);
}
QString ByCodeName(const QString& code, const QString& level)
{
    return RowNames::ExpiryOfJobCode(code, level);
}

// The row as its list loaded it.
QString Loaded(const QTreeWidgetItem* item)
{
    // The text holds the whole row as one string, kept on column 0 whatever columns are shown. It
    // serves twice: as the row a save compares with, and split by FieldsOf to name the row in a
    // box.
    return item ? item->data(0, Module_Common::LoadedRowRole).toString() : QString();
}
using RoutingWindowUtil::FillList;

// After an Update of the row whose column holds id, the list reloaded: the row as the list holds
// it now given to click (the boxes show it as stored: saved, or refused as changed at another
// station), made the current row; forget when the list no longer holds it.
void ShowRowAsStored(QTreeWidget* list, int column, const QString& id,
                     const std::function<void(QTreeWidgetItem*)>& click, const std::function<void()>& forget)
{
    // The row is looked up by its id because an item pointer taken before the reload must not be
    // used after it. Exactly one of click and forget runs, so the boxes and the remembered row
    // never stay on an id the list has lost.
    Module_Common::ShownRow shown;
    shown.key = id;
    if (QTreeWidgetItem* row = shown.Reselect(list, column))
        click(row);
    else
        forget();
}

// ---- the expiry times by job type: a table without a key, where a job type and level may be
// stored twice.

// A listed row as stored (its job type as stored, not trimmed).
CS::TimingRow TimingStored(const QTreeWidgetItem* row)
{
    // The job type comes from the stored field (column 1, so field 0) because the statement for a
    // change must find the row by its text as stored; the other fields are taken as shown.
    return CS::TimingRow{Module_Common::StoredField(row, TmType - 1), row->text(TmLevel), row->text(TmMinutes),
                         row->text(TmAction), row->text(TmRecipient)};
}
// The list's rows of a job type and level.
QList<QTreeWidgetItem*> TimingRowsOfKey(const QTreeWidget* list, const QString& jobType, const QString& level)
{
    // Levels are compared through CS::Level, so a typed "07" finds a listed "7". Two levels
    // without a value, such as two empty ones, also compare equal. The result keeps the list's
    // order, on which Positions and ExpireTimingRowsChange rely.
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (Module_Common::SameKey(row->text(TmType), jobType) &&
            CS::Level(row->text(TmLevel)) == CS::Level(level))
            out << row;
    }
    return out;
}
// What a change of rows of that job type and level checks: its rows as the list showed them.
Module_Common::RowsSeen TimingKeySeen(const QTreeWidgetItem* row, const QList<QTreeWidgetItem*>& ofKey)
{
    // RowAsListed supplies the query and the table for one row, but the query returns every row of
    // the job type and level. The single row is therefore replaced by all rows of the group; with
    // one row left in, a group stored twice would look changed.
    Module_Common::RowsSeen seen = Module_Common::RowAsListed(
        row, CS::ExpireTimingRowsOfKeySql(Module_Common::StoredField(row, TmType - 1), row->text(TmLevel)),
        kTimingTable);
    seen.rows.clear();
    for (const QTreeWidgetItem* r : ofKey)
        seen.rows << r->data(0, Module_Common::LoadedRowRole).toString();
    // The table has no key to sort equal rows by, so the second read may return them in another
    // order.
    seen.anyOrder = true;
    return seen;
}
// The rows as stored, and the positions of the chosen among them.
QList<CS::TimingRow> TimingRows(const QList<QTreeWidgetItem*>& rows)
{
    // Keeps the order of rows, so that an index from Positions means the same row here.
    QList<CS::TimingRow> out;
    for (const QTreeWidgetItem* row : rows)
        out << TimingStored(row);
    return out;
}
QList<int> Positions(const QList<QTreeWidgetItem*>& rows, const QList<QTreeWidgetItem*>& chosen)
{
    // Items are compared as pointers, so two rows with the same text remain two rows. The
    // positions come out ascending, whatever the order of chosen: of three rows with the first and
    // last chosen, the result is 0 and 2.
    QList<int> out;
    for (qsizetype k = 0; k < rows.size(); ++k)
        if (chosen.contains(rows.at(k)))
            out << int(k);
    return out;
}
// Said after the change of rows of a job type and level stored more than once: the rows chosen
// alone were changed.
QString TimingChosenText(const QTreeWidgetItem* row, int stored, const QList<QTreeWidgetItem*>& chosen, bool remove)
{
    // Reads the list's items, so it must be called before the list is reloaded. It expects more
    // rows stored than chosen, which both callers check. With 3 rows stored and the one of 10
    // minutes deleted, it says that only the row chosen (10 minutes) was deleted and the other 2
    // rows are as they were.
    QStringList minutes;
    for (const QTreeWidgetItem* c : chosen)
        minutes << c->text(TmMinutes);
    const qsizetype others = stored - chosen.size();
    const bool one = chosen.size() == 1;
    using Module_Main::CaptionText;
    // All nine texts go into one arg call, which replaces the markers in a single pass; a job type
    // that itself contains "%2" is thus left as it is. Chained calls would fill it with a later
    // text.
    return CaptionText(1834, QStringLiteral("The expiry time of job type %1, level %2 is stored %3 times. Only the %4 "
                                            "(%5 minutes) %6 %7; the other %8 as %9."))
        .arg(row->text(TmType), row->text(TmLevel), QString::number(stored),
             one ? CaptionText(1835, QStringLiteral("row chosen"))
                 : CaptionText(1836, QStringLiteral("%1 rows chosen")).arg(chosen.size()),
             minutes.join(QStringLiteral(", ")),
             one ? CaptionText(1837, QStringLiteral("was")) : CaptionText(1838, QStringLiteral("were")),
             remove ? CaptionText(1839, QStringLiteral("deleted")) : CaptionText(1840, QStringLiteral("updated")),
             others == 1 ? CaptionText(1841, QStringLiteral("row is"))
                         : CaptionText(1842, QStringLiteral("%1 rows are")).arg(others),
             others == 1 ? CaptionText(1843, QStringLiteral("it was")) : CaptionText(1844, QStringLiteral("they were")));
}

// The combos refilled from one read, each keeping its edit text: false when the read failed (told).
bool FillCombos(const QList<QComboBox*>& combos, const QString& sql, const QString& what)
{
    // Refilling a combo changes its edit text, so the texts are taken first and put back by
    // position, also when the read failed; what the user typed survives either way.
    QStringList texts;
    for (const QComboBox* c : combos)
        texts << c->currentText();
    const bool read = RoutingWindowUtil::FillCombos(combos, sql, what);
    for (qsizetype i = 0; i < combos.size(); ++i)
        combos.at(i)->setEditText(texts.at(i));
    return read;
}
// These are functions and not constants like the table names above, so the caption is looked up at
// each use and not once while the program starts.
QString RoomsWhat() { return Module_Main::CaptionText(1339, QStringLiteral("The hotel's room numbers")); }
QString PagersWhat() { return Module_Main::CaptionText(1330, QStringLiteral("The pagers")); }
QString JobTypesWhat() { return Module_Main::CaptionText(1342, QStringLiteral("The job types")); }
QString JobCodesWhat() { return Module_Main::CaptionText(1343, QStringLiteral("The job codes")); }
QString CallPathsWhat() { return Module_Main::CaptionText(1344, QStringLiteral("The call paths")); }
QString ExpiryTimesWhat() { return Module_Main::CaptionText(1345, QStringLiteral("The expiry times")); }

// The hotel's room numbers (field 0 of every room, in upper case), read for a batch: false when
// the read failed (told over the window: nothing was saved).
bool RoomNumbers(QWidget* window, QSet<QString>& rooms)
{
    // On a failed read rooms is left untouched and the caller must stop, as an empty set would
    // make every room of the batch look unknown.
    QStringList read;
    if (!RoutingWindowUtil::ReadTexts(window, CS::RoomsSql(), 0, RoomsWhat(), read, Module_Common::NothingSavedText()))
        return false;
    // The rooms are stored in the form KeyOf gives, the form in which BatchCreate looks a room up.
    // The meaning is fetched once for the whole loop.
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (const QString& room : read)
        rooms.insert(Module_Common::KeyOf(room, meaning));
    return true;
}

// The one box of a batch that found the call path stored for some of its rooms: the rooms named.
QString BatchDuplicatesText(const CS::BatchRow& row, const QStringList& rooms)
{
    // The job type and start time are trimmed for the box only; the row keeps them as typed for
    // the statements. The rooms are shortened to runs, "1105-1110" for six rooms in sequence, so
    // that a large batch still fits one box.
    return Module_Main::CaptionText(848, QStringLiteral("Record Already Exist !!")) + QStringLiteral("\r\n") +
           Module_Main::CaptionText(1340, QStringLiteral("These rooms have the call path of job type %1 at level %2 "
                                                         "from %3 already and were left as they are: %4."))
               .arg(row.jobType.trimmed(), row.level, row.start.trimmed(), CS::RoomRuns(rooms));
}

// Offers from to 9: ten entries from 0, nine from 1. The edit text is emptied last, because a
// combo makes the first item added its current one and would otherwise open with that level filled
// in.
void FillLevels(QComboBox* cbo, int from)
{
    cbo->clear();
    for (int i = from; i <= 9; ++i)
        cbo->addItem(QString::number(i));
    cbo->setEditText(QString());
}

} // namespace

// Sets up the widgets and their connections but reads nothing from the database: LoadChoices fills
// the boxes and ReloadPage the lists. Until LoadChoices has run, the level boxes are not filled
// either.
EscalationPathTabs::EscalationPathTabs(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::EscalationPathTabs>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtStartTime1, 6}, {ui->txtEndTime1, 6}, {ui->txtStartTime, 6},
                                        {ui->txtEndTime, 6}, {ui->txtStartTime2, 6}, {ui->txtEndTime2, 6},
                                        {ui->txtJobStartTime, 6}, {ui->TxtJobEndTime, 6}});
    // Kept by page widget and not by index, so that finding a page's caption does not depend on
    // the order of the tabs.
    for (int i = 0; i < ui->pathTabs->count(); ++i)
        captions_.insert(ui->pathTabs->widget(i), ui->pathTabs->tabText(i));
    // One width per column, from column 0. A twip is 1/1440 inch, so a width of 2 or 18 leaves a
    // column practically out of sight while its text can still be read from the item: the ids are
    // kept this way, and so are the action and recipient types that TimingStored needs.
    EditorWidgets::SetColumnTwips(ui->lstExt, {25, 1764, 2822, 1413, 4304, 2540, 2540, 18});
    EditorWidgets::SetColumnTwips(ui->lstJobUpdate, {1764, 2, 1235, 1411, 1058, 2540, 2540, 2716});
    EditorWidgets::SetColumnTwips(ui->lstExtByJob, {2, 1413, 2540, 2540, 1413, 2540, 2540, 4304});
    EditorWidgets::SetColumnTwips(ui->lstExpireTiming, {2, 2540, 4304, 2540, 2, 2});
    EditorWidgets::SetColumnTwips(ui->lstExpireByJob, {2, 2, 1766, 9702, 1411, 1765});
    for (QTreeWidget* l :
         {ui->lstExt, ui->lstJobUpdate, ui->lstExtByJob, ui->lstExpireTiming, ui->lstExpireByJob})
        EditorWidgets::AttachHeaderSort(l);

    // Only cboRoom is tied to its list: choosing an entry narrows lstExt to that room, and
    // cmdAdd2_Click refuses a room that does not match.
    roomTypeAhead_ = new EditorWidgets::TypeAheadCombos(this);
    roomTypeAhead_->Add(ui->cboRoom);
    // The other boxes of these tabs take their texts as typed: a call path names rooms, levels,
    // job types and pagers that need not be listed yet.
    for (QComboBox* box : {ui->cboJobType, ui->cboLevel, ui->cboPager, ui->cboStartRm, ui->cboEndRm,
                           ui->cboJobType1, ui->cboLevel1, ui->cboPager1, ui->cboPager2, ui->cboJobType3,
                           ui->cboLevel3, ui->cboJobCode, ui->cboLevel4, ui->cboRoomByCode,
                           ui->cboJobCodeByCode, ui->cboPagerByCode})
        ListBoxes::MarkTyped(box, QStringLiteral("a call path's text is taken as typed"));
    connect(roomTypeAhead_, &EditorWidgets::TypeAheadCombos::entryChosen, this,
            [this](QComboBox* combo, int index) { ReloadExtension(combo->itemText(index).trimmed()); });

    connect(ui->cmdAdd2, &QPushButton::clicked, this, &EscalationPathTabs::cmdAdd2_Click);
    connect(ui->cmdDelete2, &QPushButton::clicked, this, &EscalationPathTabs::cmdDelete2_Click);
    connect(ui->cmdUpdate3, &QPushButton::clicked, this, &EscalationPathTabs::cmdUpdate3_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &EscalationPathTabs::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &EscalationPathTabs::Command2_Click);
    connect(ui->Command8, &QPushButton::clicked, this, &EscalationPathTabs::Command8_Click);
    connect(ui->Command9, &QPushButton::clicked, this, &EscalationPathTabs::Command9_Click);
    connect(ui->cmdAdd3, &QPushButton::clicked, this, &EscalationPathTabs::cmdAdd3_Click);
    connect(ui->cmdDelete3, &QPushButton::clicked, this, &EscalationPathTabs::cmdDelete3_Click);
    connect(ui->cmdUpdate4, &QPushButton::clicked, this, &EscalationPathTabs::cmdUpdate4_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &EscalationPathTabs::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &EscalationPathTabs::Command4_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &EscalationPathTabs::Command5_Click);
    connect(ui->Command11, &QPushButton::clicked, this, &EscalationPathTabs::Command11_Click);
    connect(ui->Command12, &QPushButton::clicked, this, &EscalationPathTabs::Command12_Click);
    connect(ui->Command13, &QPushButton::clicked, this, &EscalationPathTabs::Command13_Click);
    // One handler serves all five print buttons and tells them apart by object name, so renaming a
    // button in the form changes the request it sends. The pointer b is captured by value, because
    // the loop variable is gone when the click comes.
    for (QPushButton* b : {ui->cmdPrint2, ui->cmdPrint4, ui->cmdPrint5, ui->Command6, ui->Command14})
        connect(b, &QPushButton::clicked, this,
                [this, b] { emit printRequested(RoutingPrint::EscalationPrintRequest(b->objectName())); });
    // No window creates timers or call paths by job code in batch: these two stay disabled.
    ui->Command7->setEnabled(false);
    ui->Command10->setEnabled(false);

    connect(ui->lstExt, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lstExt_ItemClick(i); });
    connect(ui->lstExtByJob, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { lstExtByJob_ItemClick(i); });
    connect(ui->lstExpireTiming, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { lstExpireTiming_ItemClick(i); });
    connect(ui->lstExpireByJob, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { lstExpireByJob_ItemClick(i); });
    // Printing starts disabled and stays so until SetPrintEnabled is called with true.
    SetPrintEnabled(false);
}

// Defined here, where the generated form class is complete, because destroying ui needs its full
// type.
EscalationPathTabs::~EscalationPathTabs() = default;

// Hands out the six pages themselves, in an order fixed here and not taken from the tab widget.
QList<QWidget*> EscalationPathTabs::Pages() const
{
    return {ui->tabExtension,    ui->tabBatchCreate, ui->tabBatchUpdate,
            ui->tabExpireTiming, ui->tabExpireByJob, ui->tabPageByJob};
}

// An empty room means every room. The batch create page has no list, so for it, as for an unknown
// widget, nothing happens.
void EscalationPathTabs::ReloadPage(QWidget* page)
{
    if (page == ui->tabExtension)
        ReloadExtension(QString());
    else if (page == ui->tabBatchUpdate)
        ReloadJobUpdate(QString());
    else if (page == ui->tabExpireTiming)
        ReloadExpireTiming(QString());
    else if (page == ui->tabExpireByJob)
        ReloadExpireByJob(QString());
    else if (page == ui->tabPageByJob)
        ReloadExtensionByJob(QString());
}

// The window that message boxes belong to: the parent's top-level window, or this widget when it
// stands without a parent.
QWidget* EscalationPathTabs::Window() { return parentWidget() ? parentWidget()->window() : this; }

void EscalationPathTabs::SetPrintEnabled(bool enabled)
{
    for (QPushButton* b : {ui->cmdPrint2, ui->cmdPrint4, ui->cmdPrint5, ui->Command6, ui->Command14})
        b->setEnabled(enabled);
}

// Command7 and Command10 are left out on purpose of this list: they are disabled in the
// constructor, and enabling the editing must not wake them.
void EscalationPathTabs::SetEditEnabled(bool enabled)
{
    for (QPushButton* b :
         {ui->cmdAdd2, ui->cmdDelete2, ui->cmdUpdate3, ui->Command1, ui->Command2, ui->Command8, ui->Command9,
          ui->cmdAdd3, ui->cmdDelete3, ui->cmdUpdate4, ui->Command3, ui->Command4, ui->Command5,
          ui->Command11, ui->Command12, ui->Command13})
        b->setEnabled(enabled);
}

// Call paths start at level 0, expiry times at level 1. ReadChoices puts back the text each box
// had, so the boxes are emptied after it and not before. A false result is not final: the next
// command that writes tries the read again through ChoicesRead.
bool EscalationPathTabs::LoadChoices()
{
    for (QComboBox* c : {ui->cboLevel, ui->cboLevel1})
        FillLevels(c, 0);
    for (QComboBox* c : {ui->cboLevel3, ui->cboLevel4})
        FillLevels(c, 1);
    const bool read = ReadChoices(false);
    for (QComboBox* c : {ui->cboRoom, ui->cboStartRm, ui->cboEndRm, ui->cboRoomByCode, ui->cboJobType,
                         ui->cboJobType1, ui->cboJobType3, ui->cboJobCode, ui->cboJobCodeByCode})
        c->setEditText(QString());
    return read;
}

bool EscalationPathTabs::ReadChoices(bool command)
{
    // Each list read once for the boxes that offer it, the texts in the boxes kept; the first read
    // that fails ends them, and one box names each list not read.
    const auto read = [](const QList<QComboBox*>& combos, const QString& sql, const QString& what) {
        // The first combo stands for its group: if it has entries, the list was filled before. The
        // group must not be empty, since value(0) would then give a null pointer; each group below
        // has at least two boxes.
        return RoutingWindowUtil::ListRead{sql, what, combos.value(0)->count() > 0,
                                           [combos](Module_Common::Recordset& rs) {
                                               // The group is captured by value because this runs
                                               // later, when the braced list it came from no longer
                                               // exists. All boxes of the group are filled from the
                                               // same record set, each keeping its own text.
                                               for (QComboBox* c : combos) {
                                                   const QString shown = c->currentText();
                                                   EditorWidgets::PortToCombo(c, rs, 0, true, false);
                                                   c->setEditText(shown);
                                               }
                                           }};
    };
    // The reads are passed as a function that builds them, so that a repeated read asks anew
    // whether each box has entries and does not use an old answer.
    return pending_.ReadAll(
        Window(), QStringLiteral("choices"),
        [this, read](bool) {
            return QList<RoutingWindowUtil::ListRead>{
                read({ui->cboRoom, ui->cboStartRm, ui->cboEndRm, ui->cboRoomByCode}, CS::RoomsSql(), RoomsWhat()),
                read({ui->cboJobType, ui->cboJobType1, ui->cboJobType3}, CS::JobTypesSql(), JobTypesWhat()),
                read({ui->cboJobCode, ui->cboJobCodeByCode}, CS::JobCodesSql(), JobCodesWhat()),
                read({ui->cboPager, ui->cboPager1, ui->cboPager2, ui->cboPagerByCode}, CS::PagersSql(),
                     PagersWhat())};
        },
        command);
}

// Called first by every command that adds, deletes or updates. On false the command returns before
// it has looked at the boxes or sent a statement.
bool EscalationPathTabs::ChoicesRead() { return pending_.ReadAgain(true); }

// These three refill a single box and drop the result: a failed read is told by FillCombos, and
// the box has its text back.
void EscalationPathTabs::LoadPager(QComboBox* cbo) { FillCombos({cbo}, CS::PagersSql(), PagersWhat()); }
void EscalationPathTabs::LoadJobType(QComboBox* cbo) { FillCombos({cbo}, CS::JobTypesSql(), JobTypesWhat()); }
void EscalationPathTabs::LoadJobCode(QComboBox* cbo) { FillCombos({cbo}, CS::JobCodesSql(), JobCodesWhat()); }

// Also run after a change of the expiry times by job type, so the pager boxes of all tabs are
// refreshed together.
bool EscalationPathTabs::ReloadPagers()
{
    return FillCombos({ui->cboPager, ui->cboPager1, ui->cboPager2, ui->cboPagerByCode}, CS::PagersSql(),
                      PagersWhat());
}

// For a command that has no row to work on; the label says which command it was.
void EscalationPathTabs::Fail(const char* label, const QString& why)
{
    Module_Common::ReportNotSaved(Window(), QLatin1String(label), 5, why);
}

// For a typed value that cannot be used. The reason must come without its full stop: the box adds
// one, while the report takes the bare text.
void EscalationPathTabs::Refuse(const char* label, const QString& why)
{
    Module_Common::ShowPlainBox(why + QLatin1Char('.'), Window());
    Module_Common::ReportError(Window(), QLatin1String(label), false, 5, why);
}

// ---- Extension Page -----------------------------------------------------------------------------

void EscalationPathTabs::ReloadExtension(const QString& DCode)
{
    // DCode is a room number here; an empty one lists every room, which is what the commands below
    // ask for after a change.
    FillList(ui->lstExt, CS::ExtensionListSql(DCode), CallPathsWhat());
}

// The id in lblID and the text in extClicked_ must always be set together: cmdUpdate3_Click
// addresses the row by the first and checks it against the second. Also called after an Update, to
// show the row as stored.
void EscalationPathTabs::lstExt_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->cboRoom->setEditText(item->text(ExtRoom));
    ui->cboJobType->setEditText(item->text(ExtJobType));
    ui->cboLevel->setEditText(item->text(ExtLevel));
    ui->cboPager->setEditText(item->text(ExtPager));
    ui->txtStartTime1->setText(item->text(ExtStart));
    ui->txtEndTime1->setText(item->text(ExtEnd));
    ui->lblID->setText(item->text(ExtId));
    extClicked_ = Loaded(item);
}

// Adds the path from the room, job type, level and pager boxes. The time boxes are not read, since
// a new row always runs all day.
void EscalationPathTabs::cmdAdd2_Click()
{
    BusyCursor busy;
    const char* label = "frmEscalation - Add tbRoomEscalationDetail : ";
    // The rooms the type-ahead checks against, read again when they could not be read before.
    if (!ChoicesRead() || roomTypeAhead_->RefuseUnmatched(Window()))
        return;
    // The level is normalised before it is used, so "07" is looked up and inserted as "7"; looked
    // up as typed it could differ from the level the insert writes.
    const auto level = CS::Level(ui->cboLevel->currentText());
    if (!level)
        return Refuse(label, Module_Main::CaptionText(1852, QStringLiteral("The level is not a whole number")));
    // Room and job type go into the lookup and the insert exactly as typed; they are trimmed only
    // for the name shown in the box.
    const QString room = ui->cboRoom->currentText();
    const QString jobType = ui->cboJobType->currentText();
    // Looked for inside the write: two stations adding the same path store it once.
    if (Module_Common::AddUnlessKeyStored(
            Window(), QLatin1String(label),
            PathKey(CS::ExtensionDuplicateSql(room, jobType, *level),
                    QStringLiteral("tbRoomEscalationDetail"),
                    RowNames::CallPathOfRoom(room.trimmed(), jobType.trimmed(), *level),
                    Module_Common::TypedKey(ui->lstExt, {{ExtRoom, room}, {ExtJobType, jobType}})),
            {CS::ExtensionInsert(room, jobType, *level, ui->cboPager->currentText())}))
        ReloadExtension(QString());
}

// Deletes the selected rows, each guarded by its text as listed. The ids are gathered in the order
// of rows, because row, delete statement and expected count belong together by position: three
// rows give three deletes and the counts 1, 1, 1.
void EscalationPathTabs::cmdDelete2_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstExt);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(ExtId);
    // Tells two failures apart: when the delete failed and changed is still false, the list is
    // left as it is; when a row had changed at another station, the list is out of date and is
    // reloaded.
    bool changed = false;
    if (!Module_Common::DeleteListedUnlessChanged(
            Window(), QStringLiteral("frmEscalation - Delete tbRoomEscalationDetail : "), rows,
            [](const QTreeWidgetItem* row) { return CS::ExtensionRowSql(row->text(ExtId)); }, kExtTable,
            CS::ExtensionDelete(ids), QList<int>(ids.size(), 1),
            [](const QTreeWidgetItem* row) {
                return CallPathName(row->text(ExtRoom), row->text(ExtJobType), row->text(ExtLevel));
            },
            &changed) &&
        !changed)
        return;
    // If the row in the boxes was among those deleted, its id is forgotten, so that a following
    // Update asks for a new click and does not address a row that is gone.
    if (!changed && ids.contains(ui->lblID->text().trimmed())) {
        ui->lblID->clear();
        extClicked_.clear();
    }
    ReloadExtension(QString());
}

// Updates the row last clicked, not the one selected. Only the pager, start and end are written: a
// room, job type or level typed over in the boxes does not reach the statement.
void EscalationPathTabs::cmdUpdate3_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - tbRoomEscalationDetail : ";
    const QString id = ui->lblID->text().trimmed();
    // An empty id means no row was clicked, or the clicked one has been deleted since; without the
    // check the statement would be built without an id.
    if (id.isEmpty())
        return Fail(label, Module_Main::CaptionText(1853, QStringLiteral("No row of the call paths was clicked")));
    // The row the boxes were filled from, as the list showed it then.
    const QStringList shown = Module_Common::FieldsOf(extClicked_);
    bool changed = false;
    bool saved = false;
    {
        // The braces end the life of refill before the list is reloaded below, which is why saved
        // and changed are declared outside.
        Module_Common::RefillAfterRefusal refill(Window());
        saved = Module_Common::SaveUnlessChanged(
            Window(), QLatin1String(label), {Module_Common::RowsSeen{CS::ExtensionRowSql(id), {extClicked_}, kExtTable}},
            {CS::ExtensionUpdate(id, ui->cboPager->currentText(), ui->txtStartTime1->text().trimmed(),
                                 ui->txtEndTime1->text())},
            CallPathName(shown.value(ExtRoom - 1), shown.value(ExtJobType - 1), shown.value(ExtLevel - 1)),
            &changed, {1});
    }
    // Neither saved nor changed elsewhere: the boxes keep what was typed and the list is not read.
    if (!saved && !changed)
        return;
    // Lists every room again, so the row can be found by its id even if the list had been narrowed
    // to another room.
    ReloadExtension(QString());
    // The boxes show the row as stored now; deleted elsewhere: to be clicked again.
    ShowRowAsStored(
        ui->lstExt, ExtId, id, [this](QTreeWidgetItem* row) { lstExt_ItemClick(row); },
        [this] {
            ui->lblID->clear();
            extClicked_.clear();
        });
}

// ---- Batch Create -------------------------------------------------------------------------------

void EscalationPathTabs::Command1_Click()
{
    // Creates one call path for each room of a typed range. The order of the steps matters: the
    // hotel's rooms limit the range, the range gives the candidates, and the rooms that already
    // have the path are taken out before the inserts are built.
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - Batch Create : ";
    QStringList rooms;
    QString why;
    // No wider than the hotel's room numbers: the walk makes one text per number of the range.
    QSet<QString> existing;
    if (!RoomNumbers(Window(), existing))
        return;
    // With rooms from 101 to 350 the span is 250 numbers, so a typed range of 1 to 9999 is refused
    // before a single room text is made.
    if (!CS::RoomRange(ui->cboStartRm->currentText(), ui->cboEndRm->currentText(), rooms, &why,
                       CS::RoomSpan(existing))) {
        Module_Common::ShowInfoBox(why, Window());
        return;
    }
    const auto level = CS::Level(ui->cboLevel1->currentText());
    if (!level)
        return Refuse(label, Module_Main::CaptionText(1852, QStringLiteral("The level is not a whole number")));
    // The fields go by position: job type, level, start, end, pager. All five are strings, so the
    // compiler would not notice two of them swapped.
    const CS::BatchRow row{ui->cboJobType1->currentText(), *level, ui->txtStartTime->text(),
                           ui->txtEndTime->text(), ui->cboPager1->currentText()};
    // The rooms that have the path already, as read now, are checked again inside the write: a
    // room another station gave it meanwhile stops the batch instead of getting it twice.
    Module_Common::RowsSeen had;
    // The rows read here are compared with a second read during the save, so both need the same
    // fixed order; without a sort the same rows could come back in another sequence.
    Module_Common::ReadResult read = Module_Common::ReadRowsSeen(
        CS::BatchDuplicatesSql(row) + QStringLiteral(" order by sRoom"), QStringLiteral("tbRoomEscalationDetail"), had);
    // A failed read must stop the batch: an empty result would mean that no room has the path yet,
    // and every room would get one.
    if (read.Failed()) {
        read.Tell(Window(),
                  Module_Main::CaptionText(1341, QStringLiteral("The rooms that have this call path already")),
                  Module_Common::NothingSavedText());
        return;
    }
    QSet<QString> hadRooms;
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    // Field 0 is the room. It is brought to the same form as the hotel's rooms, since BatchCreate
    // looks up each room in both sets.
    for (const QString& r : had.rows)
        hadRooms.insert(Module_Common::KeyOf(Module_Common::FieldsOf(r).value(0), meaning));
    QStringList duplicates;
    // For the range 101 to 105 in a hotel without a room 103, where 102 has the path already, this
    // gives three inserts (101, 104, 105) and 102 as a duplicate. Room 103 is left out without
    // being named.
    const QStringList inserts = CS::BatchCreate(rooms, row, existing, hadRooms, &duplicates);
    if (!duplicates.isEmpty())
        Module_Common::ShowInfoBox(BatchDuplicatesText(row, duplicates), Window());
    // The guard is the set of rows read above, also when it is empty: a row that appears in it
    // meanwhile counts as a change.
    if (!Module_Common::SaveUnlessChanged(Window(), QLatin1String(label), {had}, inserts,
                                          RowNames::CallPathsOfJobType(row.jobType.trimmed(), row.level)))
        return;
    // One insert stands for one room, so their number is the number of rooms created.
    Module_Common::ShowInfoBox(QString::number(inserts.size()) + QStringLiteral(" Room(s) Created."),
                               Window());
}

// ---- Batch Update -------------------------------------------------------------------------------

void EscalationPathTabs::ReloadJobUpdate(const QString& /*DCode*/)
{
    // Setting a check state is what gives a tree item its check box, so it is done for each row
    // after every fill. Ticks made before a reload are lost.
    if (!FillList(ui->lstJobUpdate, CS::JobUpdateListSql(), CallPathsWhat()))
        return;
    for (int i = 0; i < ui->lstJobUpdate->topLevelItemCount(); ++i)
        ui->lstJobUpdate->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// Writes the same pager, start and end to every ticked row. Ids, guards and names are built in one
// pass, so that position n means the same row in all three lists.
void EscalationPathTabs::Command2_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    QStringList ids;
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (int i = 0; i < ui->lstJobUpdate->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstJobUpdate->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        ids << row->text(UpdId);
        // The guard takes the row as the list shows it, not as it is now, so a change made since
        // the list was read is noticed before it is overwritten.
        guards << Module_Common::RowAsListed(row, CS::JobUpdateRowSql(row->text(UpdId)), kExtTable);
        whats << CallPathName(row->text(UpdRoom), row->text(UpdJobType), row->text(UpdLevel));
    }
    // Every ticked row as the list showed it, one row each.
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(Window(), QStringLiteral("frmEscalation - Batch Update : "), guards,
                                              CS::BatchUpdate(ids, ui->cboPager2->currentText(),
                                                              ui->txtStartTime2->text(), ui->txtEndTime2->text()),
                                              whats, &changed, QList<int>(ids.size(), 1)) &&
        !changed)
        return;
    // Reached after a save and after a refusal for changed rows; in both cases the listed texts
    // are out of date, and the rows must be ticked anew.
    ReloadJobUpdate(QString());
}

// Works on the list alone: nothing is read or written until Command2_Click.
void EscalationPathTabs::Command8_Click()
{
    for (int i = 0; i < ui->lstJobUpdate->topLevelItemCount(); ++i)
        ui->lstJobUpdate->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Clears the ticks of all rows, and like the button that sets them needs no read of the choices.
void EscalationPathTabs::Command9_Click()
{
    for (int i = 0; i < ui->lstJobUpdate->topLevelItemCount(); ++i)
        ui->lstJobUpdate->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// ---- Page By Job --------------------------------------------------------------------------------

void EscalationPathTabs::ReloadExtensionByJob(const QString& DCode)
{
    // DCode is a room number, as in ReloadExtension; an empty one lists every room.
    FillList(ui->lstExtByJob, CS::ByJobListSql(DCode), CallPathsWhat());
}

// Fills the boxes and remembers the row for Command13_Click, which needs the id in txtIDByJob and
// the loaded text in byJobClicked_ to come from the same row.
void EscalationPathTabs::lstExtByJob_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtIDByJob->setText(item->text(BjId));
    ui->txtJobStartTime->setText(item->text(BjStart));
    ui->TxtJobEndTime->setText(item->text(BjEnd));
    ui->cboJobCodeByCode->setEditText(item->text(BjCode));
    ui->cboPagerByCode->setEditText(item->text(BjPager));
    ui->cboRoomByCode->setEditText(item->text(BjRoom));
    byJobClicked_ = Loaded(item);
}

// The key of this table is job code and room; there is no level box, as the level is always 0.
// Unlike on the first tab, the times typed are stored. The room is taken as typed apart from
// blanks around it, without a check against the list.
void EscalationPathTabs::Command11_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const QString room = ui->cboRoomByCode->currentText().trimmed();
    const QString code = ui->cboJobCodeByCode->currentText();
    if (Module_Common::AddUnlessKeyStored(
            Window(), QStringLiteral("frmEscalation - Add tbRoomEscalationDetailByJob : "),
            PathKey(CS::ByJobDuplicateSql(code, room), QStringLiteral("tbRoomEscalationDetailByJob"),
                    RowNames::CallPathForCode(room, code.trimmed()),
                    Module_Common::TypedKey(ui->lstExtByJob, {{BjRoom, room}, {BjCode, code}})),
            {CS::ByJobInsert(room, code, ui->txtJobStartTime->text().trimmed(), ui->TxtJobEndTime->text(),
                             ui->cboPagerByCode->currentText())}))
        ReloadExtensionByJob(QString());
}

// Works as cmdDelete2_Click does, on the table by job code: one guard, one delete and one expected
// row for each selected row.
void EscalationPathTabs::Command12_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstExtByJob);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(BjId);
    bool changed = false;
    if (!Module_Common::DeleteListedUnlessChanged(
            Window(), QStringLiteral("frmEscalation - Delete tbRoomEscalationDetailByJob : "), rows,
            [](const QTreeWidgetItem* row) { return CS::ByJobRowSql(row->text(BjId)); }, kByJobTable,
            CS::ByJobDelete(ids), QList<int>(ids.size(), 1),
            [](const QTreeWidgetItem* row) { return ByJobName(row->text(BjRoom), row->text(BjCode)); }, &changed) &&
        !changed)
        return;
    // Only after a real delete: after a refusal the clicked row may still exist, and its id stays.
    if (!changed && ids.contains(ui->txtIDByJob->text().trimmed())) {
        ui->txtIDByJob->clear();
        byJobClicked_.clear();
    }
    ReloadExtensionByJob(QString());
}

// Only the pager is written. The times, room and job code in the boxes are there to show the row
// and do not reach the statement.
void EscalationPathTabs::Command13_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - tbRoomEscalationDetailByJob : ";
    const QString id = ui->txtIDByJob->text().trimmed();
    if (id.isEmpty())
        return Fail(label, Module_Main::CaptionText(1854, QStringLiteral("No row of the call paths by job code was clicked")));
    // The name for the box comes from the row as clicked, because the room and code boxes may have
    // been typed over since. BjRoom is column 2, so field 1; value gives an empty text if a field
    // is not there.
    const QStringList shown = Module_Common::FieldsOf(byJobClicked_);
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(Window());
        saved = Module_Common::SaveUnlessChanged(
            Window(), QLatin1String(label), {Module_Common::RowsSeen{CS::ByJobRowSql(id), {byJobClicked_}, kByJobTable}},
            {CS::ByJobUpdate(id, ui->cboPagerByCode->currentText().trimmed())},
            ByJobName(shown.value(BjRoom - 1), shown.value(BjCode - 1)), &changed, {1});
    }
    if (!saved && !changed)
        return;
    ReloadExtensionByJob(QString());
    // The boxes show the row as stored now; deleted elsewhere: to be clicked again.
    ShowRowAsStored(
        ui->lstExtByJob, BjId, id, [this](QTreeWidgetItem* row) { lstExtByJob_ItemClick(row); },
        [this] {
            ui->txtIDByJob->clear();
            byJobClicked_.clear();
        });
}

// ---- Expire Timing ------------------------------------------------------------------------------

void EscalationPathTabs::ReloadExpireTiming(const QString& /*DCode*/)
{
    // The boxes are cleared only when the read worked and brought rows; with a failed read or an
    // empty table the typed text stays. timingClicked_ is not touched here: the delete and update
    // commands reset it themselves.
    if (FillList(ui->lstExpireTiming, CS::ExpireTimingListSql(), ExpiryTimesWhat()) &&
        ui->lstExpireTiming->topLevelItemCount() > 0) {
        ui->cboJobType3->setEditText(QString());
        ui->cboLevel3->setEditText(QString());
        ui->txtExpireTime->clear();
    }
}

// There is no id to remember, so all five fields are kept; cmdUpdate4_Click finds the clicked row
// again by comparing them.
void EscalationPathTabs::lstExpireTiming_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->cboJobType3->setEditText(item->text(TmType));
    ui->cboLevel3->setEditText(item->text(TmLevel));
    ui->txtExpireTime->setText(item->text(TmMinutes));
    timingClicked_ = TimingStored(item);
}

// CS::Level checks the minutes too, so they have the same range as a level: "40000" is refused,
// being above 32767, and "07" is stored as "7".
void EscalationPathTabs::cmdAdd3_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - Add JobExpireAction : ";
    const auto level = CS::Level(ui->cboLevel3->currentText());
    const auto minutes = CS::Level(ui->txtExpireTime->text());
    if (!level || !minutes)
        return Refuse(label, Module_Main::CaptionText(1858, QStringLiteral("The level or the minutes are not a whole number")));
    const QString jobType = ui->cboJobType3->currentText();
    if (Module_Common::AddUnlessKeyStored(Window(), QLatin1String(label),
                                          PathKey(CS::ExpireTimingDuplicateSql(jobType, *level),
                                                  QStringLiteral("tbJobExpireAction"),
                                                  RowNames::ExpiryOfJobType(jobType.trimmed(), *level),
                                                  Module_Common::TypedKey(ui->lstExpireTiming, {{TmType, jobType}})),
                                          {CS::ExpireTimingInsert(jobType, *level, *minutes)})) {
        ReloadExpireTiming(QString());
        ReloadPagers();
    }
}

void EscalationPathTabs::cmdDelete3_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstExpireTiming);
    // By job type and level: each checked as the list showed its rows, the rows chosen deleted
    // alone (a job type and level stored twice keeps the row not chosen).
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    QStringList statements;
    QList<int> counts;
    QStringList told;
    QList<QTreeWidgetItem*> done;
    // Each pass handles a whole group of one job type and level. With A/1 stored three times and
    // two of these rows selected besides one B/2, the first pass takes both A/1 rows, the second
    // row is skipped as done, and the third gives the group B/2: two guards in all.
    for (QTreeWidgetItem* row : rows) {
        if (done.contains(row))
            continue;
        const QList<QTreeWidgetItem*> ofKey = TimingRowsOfKey(ui->lstExpireTiming, row->text(TmType), row->text(TmLevel));
        QList<QTreeWidgetItem*> chosen;
        for (QTreeWidgetItem* r : rows)
            if (ofKey.contains(r))
                chosen << r;
        done << chosen;
        guards << TimingKeySeen(row, ofKey);
        whats << TimingName(row->text(TmType), row->text(TmLevel));
        // A group may need several statements, since rows equal in every field are deleted
        // together and the ones not chosen written back. The counts therefore run parallel to the
        // statements, not to the guards and names.
        QList<int> c;
        statements << CS::ExpireTimingRowsChange(TimingRows(ofKey), Positions(ofKey, chosen), std::nullopt, &c);
        counts << c;
        // Told only when rows of the group remain. The text is made now, while the items it reads
        // are still in the list.
        if (ofKey.size() > chosen.size())
            told << TimingChosenText(row, int(ofKey.size()), chosen, true);
    }
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(Window(), QStringLiteral("frmEscalation - Delete tbJobExpireAction : "),
                                              guards, statements, whats, &changed, counts) &&
        !changed)
        return;
    ReloadExpireTiming(QString());
    ReloadPagers();
    timingClicked_.reset();
    // After a refusal nothing was deleted, so the texts prepared above would be untrue.
    if (!changed && !told.isEmpty())
        Module_Common::ShowPlainBox(told.join(QStringLiteral("\r\n")), Window());
}

// Finds its row by the job type and level in the boxes, not by an id. The click matters only when
// that pair is stored more than once.
void EscalationPathTabs::cmdUpdate4_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - tbJobExpireAction : ";
    const auto level = CS::Level(ui->cboLevel3->currentText());
    const auto minutes = CS::Level(ui->txtExpireTime->text());
    if (!level || !minutes)
        return Refuse(label, Module_Main::CaptionText(1858, QStringLiteral("The level or the minutes are not a whole number")));
    // The list's row of the job type and level in the boxes, as the list shows it: the row clicked
    // when the job type and level are stored more than once.
    const QString jobType = ui->cboJobType3->currentText();
    const QList<QTreeWidgetItem*> ofKey = TimingRowsOfKey(ui->lstExpireTiming, jobType, *level);
    if (ofKey.isEmpty())
        return Fail(label, Module_Main::CaptionText(1855, QStringLiteral("No row of the expiry times has job type %1 and "
                                                                         "level %2"))
                               .arg(jobType.trimmed(), *level));
    // A pair stored once needs no click. Otherwise the row must equal the clicked one in every
    // field: with A/1 stored at 10 and 20 minutes, clicking the second and typing 30 still finds
    // the row of 20. If several rows are equal the last is taken, which makes no difference as
    // their contents are the same.
    QTreeWidgetItem* shown = ofKey.size() == 1 ? ofKey.first() : nullptr;
    for (QTreeWidgetItem* row : ofKey)
        if (timingClicked_ && CS::SameTimingRow(TimingStored(row), *timingClicked_))
            shown = row;
    // Several rows and none of them clicked, or the boxes now name another pair than the clicked
    // row: the choice is left to the user and nothing is written.
    if (!shown) {
        Module_Common::ReportNotSaved(
            Window(), QLatin1String(label), Module_Common::ErrNo::InvalidArgument,
            TimingName(ofKey.first()->text(TmType), ofKey.first()->text(TmLevel)) +
                QStringLiteral(" is stored %1 times: choose its row in the list, then make your change.")
                    .arg(ofKey.size()));
        return;
    }
    // Copied by value, because it is needed after the reload, when the item it came from can no
    // longer be used.
    const CS::TimingRow chosen = TimingStored(shown);
    QList<int> counts;
    // The whole group is passed, not just the chosen row, so that rows equal to the chosen one can
    // be written back with their old minutes.
    const QStringList statements =
        CS::ExpireTimingRowsChange(TimingRows(ofKey), Positions(ofKey, {shown}), *minutes, &counts);
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(Window());
        saved = Module_Common::SaveUnlessChanged(Window(), QLatin1String(label), {TimingKeySeen(shown, ofKey)},
                                                 statements, TimingName(shown->text(TmType), shown->text(TmLevel)),
                                                 &changed, counts);
    }
    if (!saved && !changed)
        return;
    // Made before the reload for the same reason as the copy above, and shown only if the save
    // went through.
    const QString told = ofKey.size() > 1 ? TimingChosenText(shown, int(ofKey.size()), {shown}, false) : QString();
    ReloadExpireTiming(QString());
    ReloadPagers();
    timingClicked_.reset();
    // After a save the boxes stay as the reload left them, and no row counts as clicked.
    if (saved) {
        if (!told.isEmpty())
            Module_Common::ShowPlainBox(told, Window());
        return;
    }
    // Changed elsewhere: the boxes show the job type and level as stored now (the row as chosen
    // when it is still there).
    const QList<QTreeWidgetItem*> now = TimingRowsOfKey(ui->lstExpireTiming, chosen.jobType, chosen.level);
    // The first row of the pair is the fallback. If the chosen row had 20 minutes and another
    // station made it 25, no row equals it any more, and the boxes show the first one; if the pair
    // is gone, there is nothing to show.
    QTreeWidgetItem* stored = now.isEmpty() ? nullptr : now.first();
    for (QTreeWidgetItem* row : now)
        if (CS::SameTimingRow(TimingStored(row), chosen))
            stored = row;
    if (!stored)
        return;
    // The old selection is removed so that a following Delete takes this row alone. Selecting an
    // item in code does not send itemClicked, so the click handler is called directly to fill the
    // boxes and set timingClicked_.
    ui->lstExpireTiming->clearSelection();
    ui->lstExpireTiming->setCurrentItem(stored);
    stored->setSelected(true);
    lstExpireTiming_ItemClick(stored);
}

// ---- Expire By Job ------------------------------------------------------------------------------

void EscalationPathTabs::ReloadExpireByJob(const QString& /*DCode*/)
{
    // The room parameter has no use here, as these times belong to job codes and not to rooms.
    FillList(ui->lstExpireByJob, CS::ExpireByJobListSql(), ExpiryTimesWhat());
}

// Sets txtID and byCodeClicked_ from the same row, the pair that Command5_Click uses to address
// the row and to check it.
void EscalationPathTabs::lstExpireByJob_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->cboJobCode->setEditText(item->text(BcCode));
    ui->cboLevel4->setEditText(item->text(BcLevel));
    ui->txtExpireJob->setText(item->text(BcMinutes));
    ui->txtID->setText(item->text(BcId));
    byCodeClicked_ = Loaded(item);
}

// Level and minutes are both normalised before use, so the duplicate lookup and the insert work
// with the same level text. The key is job code and level; the minutes play no part in it.
void EscalationPathTabs::Command3_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - Add JobExpireByJob : ";
    const auto level = CS::Level(ui->cboLevel4->currentText());
    const auto minutes = CS::Level(ui->txtExpireJob->text());
    if (!level || !minutes)
        return Refuse(label, Module_Main::CaptionText(1858, QStringLiteral("The level or the minutes are not a whole number")));
    const QString code = ui->cboJobCode->currentText();
    if (Module_Common::AddUnlessKeyStored(Window(), QLatin1String(label),
                                          PathKey(CS::ExpireByJobDuplicateSql(code, *level),
                                                  QStringLiteral("tbJobExpireByJob"),
                                                  RowNames::ExpiryOfJobCode(code.trimmed(), *level),
                                                  Module_Common::TypedKey(ui->lstExpireByJob, {{BcCode, code}})),
                                          {CS::ExpireByJobInsert(code, *level, *minutes)}))
        ReloadExpireByJob(QString());
}

// Each row has an id here, so one delete per row is enough and no grouping by key is needed,
// unlike in cmdDelete3_Click.
void EscalationPathTabs::Command4_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstExpireByJob);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(BcId);
    bool changed = false;
    if (!Module_Common::DeleteListedUnlessChanged(
            Window(), QStringLiteral("frmEscalation - Delete tbJobExpireByJob : "), rows,
            [](const QTreeWidgetItem* row) { return CS::ExpireByJobRowSql(row->text(BcId)); }, kByCodeTable,
            CS::ExpireByJobDelete(ids), QList<int>(ids.size(), 1),
            [](const QTreeWidgetItem* row) { return ByCodeName(row->text(BcCode), row->text(BcLevel)); }, &changed) &&
        !changed)
        return;
    // Forgets the row in the boxes if it was deleted, so that Command5_Click reports that no row
    // is clicked.
    if (!changed && ids.contains(ui->txtID->text().trimmed())) {
        ui->txtID->clear();
        byCodeClicked_.clear();
    }
    ReloadExpireByJob(QString());
}

// Only the minutes are written; a job code or level typed over in the boxes does not reach the
// statement.
void EscalationPathTabs::Command5_Click()
{
    BusyCursor busy;
    if (!ChoicesRead())
        return;
    const char* label = "frmEscalation - tbJobExpireByJob : ";
    const QString id = ui->txtID->text().trimmed();
    const auto minutes = CS::Level(ui->txtExpireJob->text());
    // Checked before the minutes, so with no row clicked and no minutes typed the user is told of
    // the missing row first.
    if (id.isEmpty())
        return Fail(label, Module_Main::CaptionText(1856, QStringLiteral("No row of the expiry minutes by job code was "
                                                                         "clicked")));
    if (!minutes)
        return Refuse(label, Module_Main::CaptionText(1857, QStringLiteral("The minutes are not a whole number")));
    // BcCode and BcLevel are columns 2 and 4, so fields 1 and 3; field 2 between them is the
    // description.
    const QStringList shown = Module_Common::FieldsOf(byCodeClicked_);
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(Window());
        saved = Module_Common::SaveUnlessChanged(
            Window(), QLatin1String(label),
            {Module_Common::RowsSeen{CS::ExpireByJobRowSql(id), {byCodeClicked_}, kByCodeTable}},
            {CS::ExpireByJobUpdate(id, *minutes)}, ByCodeName(shown.value(BcCode - 1), shown.value(BcLevel - 1)),
            &changed, {1});
    }
    // Without a save and without a change elsewhere the typed minutes stay in the box, ready for
    // another try.
    if (!saved && !changed)
        return;
    ReloadExpireByJob(QString());
    // The boxes show the row as stored now; deleted elsewhere: to be clicked again.
    ShowRowAsStored(
        ui->lstExpireByJob, BcId, id, [this](QTreeWidgetItem* row) { lstExpireByJob_ItemClick(row); },
        [this] {
            ui->txtID->clear();
            byCodeClicked_.clear();
        });
}
