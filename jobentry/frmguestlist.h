#pragma once
// frmGuestList: the guest picker. A small modal window that lists the records of the shared
// guest record set (GuestListRS: room, extension, guest name, guest code) that match one
// search criterion, and reports which record the operator chose. It never changes the
// job-entry window: the caller (GuestSearch, below) writes the chosen record into its boxes.
//
// Both job-entry windows have four "..." search buttons, beside the room, extension,
// guest-code and guest-name boxes (search types 1 to 4), kept hidden as designed. Each opens
// one picker for one search.
#include "jobentry/entrypanel.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class clsRSFormat;
class frmSocket;

namespace Ui {
class frmGuestList;
}

namespace JobEntry {

// The guest record set the picker lists: four text fields per record (0 room, 1 extension,
// 2 guest name, 3 guest code), created empty on first use.
clsRSFormat& GuestListRS();

namespace GuestListRules {

// The search types: 1 room number (field 0), 2 extension (1), 3 guest code (3), 4 guest name
// (2); any other matches nothing.
int FieldOfSearchType(int searchType);
// The records that match, in record order: the criterion is "" (every record) or occurs
// anywhere in the compared field, without regard to letter case.
QList<int> Matches(const clsRSFormat& rs, int searchType, const QString& criterion);

} // namespace GuestListRules

namespace GuestSearch {

// One search button of a job-entry window: the rooms (of the operator's property, or all)
// are read into GuestListRS, a picker opens for the search type with the text of the matching
// box as its criterion, and a chosen record is written into the room, extension, guest-code
// and guest-name boxes. True when a record was written.
bool Run(int searchType, const EntryControls& c, frmSocket* link, QWidget* parent);

} // namespace GuestSearch

} // namespace JobEntry

class frmGuestList : public QDialog {
    Q_OBJECT
public:
    explicit frmGuestList(QWidget* parent = nullptr);
    ~frmGuestList() override;

    // Stores the search type and the four criteria (lower case), fills the list and shows the
    // window modally; returns when it is hidden or closed: true, or false when a failure was
    // logged ("ShowForm : ").
    bool ShowForm(qint16 iSearchType, const QString& strRoomNo, const QString& strExtNo,
                  const QString& strCustID, const QString& strCustName);
    // Fills the list from GuestListRS by the stored search type and these criteria; true when
    // the set holds at least one record.
    bool ShowGuestList(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                       const QString& strCustName);
    void ApplySelectedLanguage();

    // Read by the caller after ShowForm: a choice was made, and which record (-1: none).
    bool bOK = false;
    qint32 iSelected = -1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Choose();
    void CancelChoice();

    std::unique_ptr<Ui::frmGuestList> ui;
    qint16 searchType_ = 0;
    QString roomNo_;
    QString extNo_;
    QString custId_;
    QString custName_;
};
