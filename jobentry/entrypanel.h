#pragma once
// The controls both job-entry windows have in common, and what they do with them: the runner
// list and its department filter, the guest frame's property box, the room lookup's fill of
// the guest boxes, the job-code box, Clear, and the whole common-area frame (property, floor,
// locations with their single tick, department and requester).
//
// Each window builds one EntryPanel over its own controls and calls it from its handlers; the
// differences between the windows are parameters (EntryControls), not copies. Every statement
// comes from NewJobRules, so every value spliced into one is quote-doubled.
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Module_Common {
class Recordset;
}

namespace JobEntry {

struct EntryControls {
    // The guest frame.
    QComboBox* cboProperty = nullptr;
    QWidget* Label10 = nullptr; // the guest property box's label
    QLineEdit* txtRoomNo = nullptr;
    QLineEdit* txtExtNo = nullptr;
    QLineEdit* txtCustID = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtPlenk = nullptr;
    QLineEdit* txtCIDate = nullptr;
    QLineEdit* txtCODate = nullptr;
    QLineEdit* txtVIP = nullptr;
    QLineEdit* txtLang = nullptr;
    // The job-code box and the runner frame.
    QComboBox* cboCode = nullptr;
    QComboBox* cboIndv = nullptr;
    QComboBox* cboFilterDept = nullptr;
    QComboBox* cboDept = nullptr;
    QComboBox* cboJobType = nullptr;
    // The common-area frame.
    QComboBox* cboChooseProperty = nullptr;
    QWidget* Label12 = nullptr; // the common-area property box's label
    QComboBox* cboFloor = nullptr;
    QComboBox* cboChooseDept = nullptr;
    QLineEdit* txtRequest = nullptr;
    QComboBox* cboRequest = nullptr;
    QTreeWidget* lstLocation = nullptr;
    QLineEdit* txtLocationSelected = nullptr;
    QLabel* lblLocSelected = nullptr; // the ticked location's id (the single-list window only)
    // Where the focus goes after a requester was named (Enter in the request box, or a pick).
    QWidget* afterRequester = nullptr;
    // What the window around the panel reads and writes itself (jobentryform.h): the mode,
    // the item being entered, the chosen job, the divert note, the schedule and the title.
    QRadioButton* optLocation_0 = nullptr;
    QLineEdit* txtQuantity = nullptr;
    QPlainTextEdit* txtOthers = nullptr;
    QLabel* lblItemSelected = nullptr;
    QPlainTextEdit* txtItemSelected = nullptr;
    QLabel* lblDivert = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QTimeEdit* DTPicker2 = nullptr;
    QLabel* lblTitle = nullptr;
};

// The controls of a window's designer form that both job-entry windows have under the same
// names. The window adds what only it has (lblLocSelected) and where the focus goes after a
// requester (afterRequester).
template <class UiForm>
EntryControls EntryControlsOf(const UiForm& ui)
{
    EntryControls c;
    c.cboProperty = ui.cboProperty;
    c.Label10 = ui.Label10;
    c.txtRoomNo = ui.txtRoomNo;
    c.txtExtNo = ui.txtExtNo;
    c.txtCustID = ui.txtCustID;
    c.txtCustName = ui.txtCustName;
    c.txtPlenk = ui.txtPlenk;
    c.txtCIDate = ui.txtCIDate;
    c.txtCODate = ui.txtCODate;
    c.txtVIP = ui.txtVIP;
    c.txtLang = ui.txtLang;
    c.cboCode = ui.cboCode;
    c.cboIndv = ui.cboIndv;
    c.cboFilterDept = ui.cboFilterDept;
    c.cboDept = ui.cboDept;
    c.cboJobType = ui.cboJobType;
    c.cboChooseProperty = ui.cboChooseProperty;
    c.Label12 = ui.Label12;
    c.cboFloor = ui.cboFloor;
    c.cboChooseDept = ui.cboChooseDept;
    c.txtRequest = ui.txtRequest;
    c.cboRequest = ui.cboRequest;
    c.lstLocation = ui.lstLocation;
    c.txtLocationSelected = ui.txtLocationSelected;
    c.optLocation_0 = ui.optLocation_0;
    c.txtQuantity = ui.txtQuantity;
    c.txtOthers = ui.txtOthers;
    c.lblItemSelected = ui.lblItemSelected;
    c.txtItemSelected = ui.txtItemSelected;
    c.lblDivert = ui.lblDivert;
    c.DTPicker1 = ui.DTPicker1;
    c.DTPicker2 = ui.DTPicker2;
    c.lblTitle = ui.lblTitle;
    return c;
}

class EntryPanel {
public:
    explicit EntryPanel(const EntryControls& c) : c_(c) {}
    const EntryControls& Controls() const { return c_; }
    // Told of every list the panel could not read from the database (what was not loaded, such
    // as "the runner list"); a list whose read failed keeps what it showed, or stays empty.
    using UnreadHook = std::function<void(const QString& what)>;
    void OnUnread(UnreadHook told) { unread_ = std::move(told); }
    // Reads a statement of the window's lists: fill gets its rows when it was read (closed when it
    // gave none), and true comes back; a failure is told through the hook as `what` (by the road's
    // box without one) and fill is not called, so the list keeps what it showed.
    bool Read(const QString& sql, const QString& what, const std::function<void(Module_Common::Recordset& rs)>& fill) const;

    // ---- properties and runners ---------------------------------------------------------

    // Fills both property boxes ("*", then "nBlock - BlockDesc" and BlockDesc per property),
    // selects "*" in the guest frame's, and shows both (with their labels) only when every
    // property is served ([General] Property "*"). For an operator's property it selects that
    // entry of the common-area box (without its reaction, which the window runs) and returns
    // true; false for "*" and for a Property that names no entry (reported as "Form Load : ").
    bool LoadProperties(QWidget* window);
    // The runner list and the requester list as a window loads them: the whole directory, or
    // only the operator's property's runners; the runner chosen before chosen again (none at
    // the first load: no runner is proposed before a job is chosen). Entries of runners
    // without a name are left out. Returns the number of runners.
    int LoadRunnersAtStart();
    // The guest frame's property was chosen: its runners (all, by pager number, for "*"), its
    // departments in the filter, the filter on "*" (which reloads the runners by department).
    void GuestPropertyChosen(bool guestRoomMode);
    // The department filter: the runners of the chosen department of the mode's property.
    // A department without runners leaves the list as it was.
    void FilterByDepartment(bool guestRoomMode);
    // The property the runner lists are for: the guest frame's (Guest Room) or the
    // common-area frame's.
    QString GuestProperty() const;
    QString AreaProperty() const;
    // Every job code of the catalogue into the code box ("code || description"), the first
    // one selected; a text typed there that matches no entry stays as it was typed. False when
    // the catalogue could not be read (told through the hook unless quiet).
    bool ReloadJobCodes(bool quiet = false);
    // The reads that failed and have not succeeded since, by what they fill: the window's next
    // command reads these again, and only these (a list read fine keeps its entries and the entry
    // chosen in it). The job codes count as not read too when the room lookup that reads them
    // with the guest failed.
    bool PropertiesNotRead() const;
    bool RunnersNotRead() const;
    bool AreaListsNotRead() const;
    bool JobCodesNotRead() const { return notRead_.contains(JobCodesName()); }
    void JobCodesLeftUnread()
    {
        if (!JobCodesNotRead())
            notRead_ << JobCodesName();
    }

    // ---- guest boxes --------------------------------------------------------------------

    // Writes the first row of a room lookup into the guest boxes (every one emptied first, so
    // nothing of the previous room stays) and closes the record set. Returns the room's
    // BlockNo, trimmed ("" when it has none).
    QString FillGuestFromRoom(Module_Common::Recordset& rs);
    // Selects the guest frame's property by a room's BlockNo (an entry number) and runs its
    // reaction; false (nothing changed) when the number names no entry.
    bool SelectGuestPropertyByBlock(const QString& block, bool guestRoomMode);
    // Clear: the room, extension, guest code and name, the hidden group, the check-in date,
    // language and VIP emptied; runner, department, job-type and filter choices cleared. The
    // expected departure, the chosen job and the items stay.
    void ClearGuest();

    // ---- common area --------------------------------------------------------------------

    // The switch to Common Area: every floor ("*" first, none selected) and every location.
    void ShowAllLocations();
    // The departments of a property into both department combos ("*" first in the filter,
    // selected), and the property's runners (nothing selected).
    void LoadAreaDepartments(const QString& property);
    void LoadAreaRunners(const QString& property);
    // The common-area property was chosen (after loading): its floors ("*" selected), their
    // locations, its runners.
    void AreaPropertyChosen();
    // The floor was chosen: its locations (of the chosen property).
    void FloorChosen();
    // An item's tick changed: at most one location stays ticked; its id, floor and name go
    // into the guest boxes (no room lookup runs: writingLocation() is true meanwhile).
    void LocationTicked(QTreeWidgetItem* item);
    // The department was chosen: its people become the requester list.
    void DepartmentChosen();
    // A requester was picked from the list: the list applies (green), the free text is emptied.
    void RequesterPicked();
    // A key in the request box: green shows which of the two applies; Enter moves on.
    void RequesterKey(bool enter);

    // True while the panel writes a location into the guest boxes, or fills the location list.
    bool WritingLocation() const { return writingLocation_; }
    bool FillingLocations() const { return fillingLocations_; }

private:
    void FillLocations(const QString& sql);
    void FillCombo(QComboBox* box, const QString& sql, const QString& what, bool star) const;
    void FillRunners(QComboBox* box, const QString& sql) const;
    static QString JobCodesName();

    EntryControls c_;
    UnreadHook unread_;
    mutable QStringList notRead_;
    bool writingLocation_ = false;
    bool fillingLocations_ = false;
};

} // namespace JobEntry
