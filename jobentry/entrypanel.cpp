/*
 * Fills and links the controls the job-entry windows share: properties, runners, departments, job
 * codes, guest boxes and the common-area locations. Most lists go through Read, which hands the
 * rows to a fill function or, on failure, leaves the box as it was and notes the list's name in
 * notRead_ for the ...NotRead questions. A choice cascades from property to floors, departments,
 * runners and locations. Refills block the box's signals, so the next step of a cascade is called
 * explicitly and runs once. Two flags tell the panel's own writes to the location list and guest
 * boxes from the operator's.
 */
#include "jobentry/entrypanel.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/readresult.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/typeahead.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/newjobrules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace R = NewJobRules;

namespace JobEntry {

namespace {

// A date of the room row as the guest frame shows it.
QString DateText(const Module_Common::Recordset& rs, const QString& field)
{
    const QVariant v = rs.Value(field);
    // A Null date leaves its box empty; a value that is no date is shown below as its raw text
    // instead of being lost.
    if (v.isNull() || !v.isValid())
        return QString();
    const QDateTime when = v.toDateTime();
    // 5 March 2024, half past two in the afternoon, becomes "05/03/2024 14:30".
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : v.toString();
}

// The runner entries of a statement's rows (pager, calling number, name) into the combo,
// cleared first; nothing selected.
void FillRunnerRows(QComboBox* box, Module_Common::Recordset& rs)
{
    const QSignalBlocker b(box);
    box->clear();
    for (; !rs.IsEOF(); rs.MoveNext())
        box->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
    // Qt selects the first entry added to an empty combo box, so the selection has to be taken
    // back after the fill.
    box->setCurrentIndex(-1);
}

// Accepts null, for a control that a window does not have.
void SetVisible(QWidget* w, bool on)
{
    if (w)
        w->setVisible(on);
}

// The lists' names, as a box of lists not loaded names them.
QString PanelRunnersName() { return Module_Main::CaptionText(1726, QStringLiteral("the runner list")); }
// These texts are shown to the operator and also serve as the keys in notRead_, so a list must be
// noted and looked up through the same function.
QString PanelDepartmentsName() { return Module_Main::CaptionText(1727, QStringLiteral("the departments")); }
QString PanelPropertiesName() { return Module_Main::CaptionText(1728, QStringLiteral("the properties")); }
QString PanelLocationsName() { return Module_Main::CaptionText(1730, QStringLiteral("the locations")); }
QString PanelFloorsName() { return Module_Main::CaptionText(1731, QStringLiteral("the floors")); }
QString PanelRequestersName() { return Module_Main::CaptionText(1732, QStringLiteral("the requesters")); }

} // namespace

// Returns whether the rows were read. fill runs only on success, so a box must be cleared inside
// fill and not before the call; cleared earlier, it would be left empty by a failed read. An empty
// result is a success and does run fill.
bool EntryPanel::Read(const QString& sql, const QString& what,
                      const std::function<void(Module_Common::Recordset& rs)>& fill) const
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // A list that fails repeatedly is noted once; the next good read takes it off again.
        if (!notRead_.contains(what))
            notRead_ << what;
        if (unread_) {
            read.Told(what);
            unread_(what);
        }
        return false;
    }
    notRead_.removeAll(what);
    fill(*rs);
    return true;
}

QString EntryPanel::JobCodesName() { return Module_Main::CaptionText(1729, QStringLiteral("the job codes")); }

bool EntryPanel::PropertiesNotRead() const { return notRead_.contains(PanelPropertiesName()); }

bool EntryPanel::RunnersNotRead() const { return notRead_.contains(PanelRunnersName()); }

// True when any of the five lists named here failed at its last read. Properties and job codes do
// not count; they are noted under names of their own.
bool EntryPanel::AreaListsNotRead() const
{
    return std::any_of(notRead_.cbegin(), notRead_.cend(), [](const QString& what) {
        return QStringList{PanelRunnersName(), PanelDepartmentsName(), PanelLocationsName(), PanelFloorsName(),
                           PanelRequestersName()}
            .contains(what);
    });
}

// One field of every row (Null rows left out), after "*" when asked; nothing selected. A box
// whose read failed keeps its entries.
void EntryPanel::FillCombo(QComboBox* box, const QString& sql, const QString& what, bool star) const
{
    if (!box)
        return;
    // box and star are captured by value, and the box is cleared within the callback, so a failed
    // read changes nothing.
    Read(sql, what, [box, star](Module_Common::Recordset& rs) {
        const QSignalBlocker b(box);
        box->clear();
        if (star)
            box->addItem(QStringLiteral("*"));
        // Rows with a Null first field are skipped, as they would show as blank entries.
        for (; !rs.IsEOF(); rs.MoveNext())
            if (!rs.Value(0).isNull())
                box->addItem(rs.Text(0));
        box->setCurrentIndex(-1);
    });
}

// Unlike FilterByDepartment, a successful read without rows empties the box.
void EntryPanel::FillRunners(QComboBox* box, const QString& sql) const
{
    Read(sql, PanelRunnersName(), [box](Module_Common::Recordset& rs) { FillRunnerRows(box, rs); });
}

// ---- properties and runners ---------------------------------------------------------------

bool EntryPanel::LoadProperties(QWidget* window)
{
    {
        // Both boxes are blocked until their indexes are set, so that no choice handler runs on
        // half-filled lists.
        const QSignalBlocker b1(c_.cboProperty);
        const QSignalBlocker b2(c_.cboChooseProperty);
        // Takes a pointer so that null can stand for "no rows": the boxes then hold "*" alone. The
        // two boxes are filled in step, so one index means the same property in both.
        const auto fill = [this](Module_Common::Recordset* rs) {
            c_.cboProperty->clear();
            c_.cboChooseProperty->clear();
            c_.cboProperty->addItem(QStringLiteral("*"));
            c_.cboChooseProperty->addItem(QStringLiteral("*"));
            for (; rs && !rs->IsEOF(); rs->MoveNext()) {
                c_.cboProperty->addItem(rs->Text(0) + QStringLiteral(" - ") + rs->Text(1));
                c_.cboChooseProperty->addItem(rs->Text(1));
            }
        };
        // Not read: the boxes keep the properties as last read ("*" alone before the first read).
        if (!Read(R::PropertyListSql(), PanelPropertiesName(),
                  [&fill](Module_Common::Recordset& rs) { fill(&rs); }) &&
            c_.cboProperty->count() == 0)
            fill(nullptr);
        c_.cboProperty->setCurrentIndex(0);
        c_.cboChooseProperty->setCurrentIndex(-1);
    }
    // The workstation's property is either "*" or a position in the list. Only with "*" are the
    // property boxes and their labels shown; otherwise the choice is fixed here.
    const QString property = Globals::Workstation.Property.trimmed();
    const bool all = property == QLatin1String("*");
    for (QWidget* w : {static_cast<QWidget*>(c_.cboProperty), c_.Label10,
                       static_cast<QWidget*>(c_.cboChooseProperty), c_.Label12})
        SetVisible(w, all);
    // False tells the caller that no single property was selected.
    if (all)
        return false;
    bool ok = false;
    // "*" sits at index 0, so property n is entry n. With four properties the count is 5: "3"
    // selects the third, while "7" or a text that is no number is reported and selects nothing.
    // This relies on the order in which PropertyListSql returns the rows.
    const int index = property.toInt(&ok);
    if (!ok || index < 0 || index >= c_.cboChooseProperty->count()) {
        Module_Common::ReportError(window, QStringLiteral("Form Load : "), false, Module_Common::ErrNo::TypeMismatch,
                                   QStringLiteral("Property \"%1\" names no property").arg(property));
        return false;
    }
    const QSignalBlocker b(c_.cboChooseProperty);
    c_.cboChooseProperty->setCurrentIndex(index);
    return true;
}

int EntryPanel::LoadRunnersAtStart()
{
    // Taken before the refill, because clearing the box loses the runner shown; ShowRunnerAgain
    // gets it back at the end.
    const ShownRunner shown = RunnerShown(c_.cboIndv);
    const QSignalBlocker b(c_.cboIndv);
    const QSignalBlocker b2(c_.cboRequest);
    // Either condition asks for the whole list; otherwise the workstation's own property is passed
    // to limit it.
    const bool whole = Globals::Workstation.FilterPageGroup || Globals::Workstation.Property.trimmed() == QLatin1String("*");
    Read(R::LoadRunnersSql(whole, Globals::Workstation.Property), PanelRunnersName(), [this](Module_Common::Recordset& rs) {
        c_.cboIndv->clear();
        c_.cboRequest->clear();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // A runner without a name goes into neither box, so the runner and requester lists
            // come from the same rows.
            if (rs.Value(2).isNull())
                continue;
            c_.cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
            c_.cboRequest->addItem(R::RequesterEntry(rs.Text(2), rs.Text(1)));
        }
    });
    c_.cboRequest->setCurrentIndex(-1);
    ShowRunnerAgain(c_.cboIndv, shown);
    // After a failed read this counts the entries kept from before, not zero.
    return c_.cboIndv->count();
}

QString EntryPanel::GuestProperty() const { return R::PropertyOfEntry(c_.cboProperty->currentText()); }

QString EntryPanel::AreaProperty() const { return c_.cboChooseProperty->currentText().trimmed(); }

void EntryPanel::GuestPropertyChosen(bool guestRoomMode)
{
    // The property the box shows ("*" first: every property).
    const int index = ListTypeAhead::ShownEntry(c_.cboProperty);
    const QString property = index < 1 ? QString() : GuestProperty();
    FillRunners(c_.cboIndv, R::RunnersOfPropertySql(property, index < 1));
    FillCombo(c_.cboFilterDept, R::DepartmentsSql(property), PanelDepartmentsName(), true);
    {
        // FillCombo leaves nothing selected, so "*" is selected here, before FilterByDepartment
        // reads the box. The signals are blocked so that the filter runs once, by the call below.
        const QSignalBlocker b(c_.cboFilterDept);
        c_.cboFilterDept->setCurrentIndex(0);
    }
    FilterByDepartment(guestRoomMode);
}

// Narrows the runner box by department and by the property of the mode in use: the guest property
// for a guest room, the area property otherwise.
void EntryPanel::FilterByDepartment(bool guestRoomMode)
{
    const QString department = c_.cboFilterDept->currentText().trimmed();
    const QString property = guestRoomMode ? GuestProperty() : AreaProperty();
    Read(R::RunnersOfDepartmentSql(property, department), PanelRunnersName(), [this](Module_Common::Recordset& rs) {
        // When the department has no runners the box keeps the list it had.
        if (!rs.IsEOF())
            FillRunnerRows(c_.cboIndv, rs);
    });
}

bool EntryPanel::ReloadJobCodes(bool quiet)
{
    // A text typed that matches no entry is the operator's, not a choice to replace.
    const QString typed = MatchesNoEntry(c_.cboCode) ? c_.cboCode->currentText() : QString();
    const QSignalBlocker b(c_.cboCode);
    // Read is not used here because a quiet call must not reach unread_, whereas Read reports
    // whenever that handler is set.
    Module_Common::ReadResult read = Module_Common::ReadRows(R::AllJobCodesSql());
    if (Module_Common::Recordset* rs = read.Rows()) {
        notRead_.removeAll(JobCodesName());
        c_.cboCode->clear();
        for (; !rs->IsEOF(); rs->MoveNext())
            c_.cboCode->addItem(R::JobCodeEntry(rs->Text(3), rs->Text(2)));
    } else {
        // The box keeps the codes as last read; quiet, the caller tells it its own way.
        read.Told(JobCodesName());
        JobCodesLeftUnread();
        if (!quiet && unread_)
            unread_(JobCodesName());
    }
    // An empty catalogue leaves the box empty: nothing to select.
    if (c_.cboCode->count() > 0 && typed.isEmpty())
        c_.cboCode->setCurrentIndex(0);
    else if (!typed.isEmpty())
        c_.cboCode->setEditText(typed);
    // The match is judged again against the new entries, and directly, because the box's signals
    // are still blocked.
    MarkUnmatched(c_.cboCode);
    // An empty catalogue still counts as read.
    return !read.Failed();
}

// ---- guest boxes --------------------------------------------------------------------------

QString EntryPanel::FillGuestFromRoom(Module_Common::Recordset& rs)
{
    // The recordset must stand on the room's row. The boxes are emptied first so that nothing of
    // the previous guest remains, such as a check-out date when the new row has no such column.
    for (QLineEdit* box : {c_.txtExtNo, c_.txtCustName, c_.txtCustID, c_.txtPlenk, c_.txtCIDate, c_.txtLang, c_.txtVIP,
                           c_.txtCODate})
        if (box)
            box->clear();
    c_.txtRoomNo->setText(rs.Text(QStringLiteral("RoomNo")));
    c_.txtExtNo->setText(rs.Text(QStringLiteral("ExtNo"))); // Null: ""
    c_.txtCustName->setText(rs.Text(QStringLiteral("GuestName")));
    c_.txtCustID->setText(rs.Text(QStringLiteral("CustomerID")));
    c_.txtPlenk->setText(rs.Text(QStringLiteral("GroupID")));
    c_.txtCIDate->setText(DateText(rs, QStringLiteral("CheckInDate")));
    c_.txtLang->setText(rs.Text(QStringLiteral("Language")));
    c_.txtVIP->setText(rs.Text(QStringLiteral("VIPDesc")));
    // Not every statement that supplies the row selects this column, so its presence is tested
    // first.
    if (rs.FieldIndex(QStringLiteral("CheckOutDate")) >= 0)
        c_.txtCODate->setText(DateText(rs, QStringLiteral("CheckOutDate")).trimmed());
    // Read before Close, which ends the caller's use of the recordset as well.
    const QString block = rs.Text(QStringLiteral("BlockNo")).trimmed();
    rs.Close();
    return block;
}

// The block number is used as an index into the property box, where "*" is 0: block "2" selects
// the second property. An empty, non-numeric or out-of-range block returns false and leaves the
// property and its runners as they were.
bool EntryPanel::SelectGuestPropertyByBlock(const QString& block, bool guestRoomMode)
{
    bool ok = false;
    const int index = block.toInt(&ok);
    if (!ok || index < 0 || index >= c_.cboProperty->count())
        return false;
    {
        const QSignalBlocker b(c_.cboProperty);
        c_.cboProperty->setCurrentIndex(index);
    }
    GuestPropertyChosen(guestRoomMode);
    return true;
}

void EntryPanel::ClearGuest()
{
    for (QLineEdit* box : {c_.txtRoomNo, c_.txtExtNo, c_.txtCustID, c_.txtCustName, c_.txtPlenk})
        box->clear();
    // Only the selections are dropped; the entries stay, so no list has to be read again for the
    // next job.
    for (QComboBox* box : {c_.cboIndv, c_.cboDept, c_.cboJobType, c_.cboFilterDept}) {
        if (!box)
            continue;
        const QSignalBlocker b(box);
        box->setCurrentIndex(-1);
    }
    c_.txtCIDate->clear();
    c_.txtLang->clear();
    c_.txtVIP->clear();
}

// ---- common area --------------------------------------------------------------------------

void EntryPanel::FillLocations(const QString& sql)
{
    // Setting a check state makes the list signal a change; while this flag is up LocationTicked
    // ignores it and does not write the guest boxes.
    fillingLocations_ = true;
    // The locations come back unticked: a tick is no choice kept over the refill, nor told as dropped.
    Read(sql, PanelLocationsName(), [this](Module_Common::Recordset& rs) {
        for (int i = 0; i < c_.lstLocation->topLevelItemCount(); ++i)
            c_.lstLocation->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        Module_Common::RefillListView(c_.lstLocation, &rs);
    });
    // Done again outside the callback for two reasons: new rows show a check box only once they
    // have a check state, and after a failed read the kept rows must lose their ticks too.
    for (int i = 0; i < c_.lstLocation->topLevelItemCount(); ++i)
        c_.lstLocation->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    fillingLocations_ = false;
}

// Empty arguments stand for no limit on property or floor. The floor box is left with nothing
// selected.
void EntryPanel::ShowAllLocations()
{
    FillCombo(c_.cboFloor, R::FloorsSql(QString()), PanelFloorsName(), true);
    FillLocations(R::LocationsSql(QString(), QString()));
}

// The chooser gets no "*", as it names one department, while the filter box does and starts on it.
void EntryPanel::LoadAreaDepartments(const QString& property)
{
    FillCombo(c_.cboChooseDept, R::DepartmentsSql(property), PanelDepartmentsName(), false);
    FillCombo(c_.cboFilterDept, R::DepartmentsSql(property), PanelDepartmentsName(), true);
    const QSignalBlocker b(c_.cboFilterDept);
    c_.cboFilterDept->setCurrentIndex(0);
}

void EntryPanel::LoadAreaRunners(const QString& property) { FillRunners(c_.cboIndv, R::RunnersOfPropertySql(property)); }

// The order matters: FloorChosen reads the floor box, so the new floors must be in it with "*"
// selected before it runs. A floor left from the previous property would otherwise limit the
// locations.
void EntryPanel::AreaPropertyChosen()
{
    const QString property = AreaProperty();
    // "*" (or nothing) means every property: its floors and locations are listed as well.
    FillCombo(c_.cboFloor, R::FloorsSql(property), PanelFloorsName(), true);
    {
        // Blocked so that the locations are read once, by the explicit call below.
        const QSignalBlocker b(c_.cboFloor);
        c_.cboFloor->setCurrentIndex(0);
    }
    FloorChosen();
    LoadAreaRunners(property);
}

void EntryPanel::FloorChosen() { FillLocations(R::LocationsSql(AreaProperty(), c_.cboFloor->currentText())); }

void EntryPanel::LocationTicked(QTreeWidgetItem* item)
{
    // Also ends the calls caused by the panel's own ticking, below and in FillLocations; without
    // this, unticking the others would re-enter the method for each of them.
    if (!item || fillingLocations_)
        return;
    const Qt::CheckState state = item->checkState(0);
    fillingLocations_ = true;
    // At most one location stays ticked: the others are cleared whenever one changes.
    for (int i = 0; i < c_.lstLocation->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = c_.lstLocation->topLevelItem(i);
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
    item->setCheckState(0, state);
    fillingLocations_ = false;
    // The location goes into the guest boxes; a location id is no room number, so no room
    // lookup runs, whatever its length.
    writingLocation_ = true;
    c_.txtRoomNo->setText(item->text(1));
    // A location has one code, so it serves as both room and extension.
    c_.txtExtNo->setText(c_.txtRoomNo->text());
    c_.txtCustID->setText(item->text(2));
    c_.txtCustName->setText(item->text(3));
    c_.txtLocationSelected->setText(item->text(3));
    if (c_.lblLocSelected)
        c_.lblLocSelected->setText(item->text(1));
    writingLocation_ = false;
}

void EntryPanel::DepartmentChosen()
{
    // Stays in force to the end of the method, covering the refill and the reset of the selection.
    const QSignalBlocker b(c_.cboRequest);
    Read(R::RequestersSql(AreaProperty(), c_.cboChooseDept->currentText()), PanelRequestersName(),
         [this](Module_Common::Recordset& rs) {
             c_.cboRequest->clear();
             for (; !rs.IsEOF(); rs.MoveNext())
                 if (!rs.Value(2).isNull())
                     c_.cboRequest->addItem(R::RequesterEntry(rs.Text(2), rs.Text(1)));
         });
    c_.cboRequest->setCurrentIndex(-1);
}

// A requester is either picked or typed, so picking one discards the typed text.
void EntryPanel::RequesterPicked()
{
    PaintEntryField(c_.txtRequest, false);
    PaintEntryField(c_.cboRequest, true);
    c_.txtRequest->clear();
    if (c_.afterRequester)
        c_.afterRequester->setFocus();
}

// The typed text wins as long as there is some; once it is deleted, the marking goes back to the
// box. Enter moves on to the next field in both cases.
void EntryPanel::RequesterKey(bool enter)
{
    const bool typed = !c_.txtRequest->text().isEmpty();
    PaintEntryField(c_.txtRequest, typed);
    PaintEntryField(c_.cboRequest, !typed);
    if (enter && c_.afterRequester)
        c_.afterRequester->setFocus();
}

} // namespace JobEntry
