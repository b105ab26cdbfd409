#pragma once
// The record-set fillers: parse a RecordSetText into a clsRSFormat and put it straight into a
// window's control, and the two readers of the user's rights.
//
// Each parses its text as clsRSFormat::InterprateString does (DataToCombo makes no table) and
// leaves the table in the object. Each returns true when the text held at least one Chr(4) and
// was handled whole. A text without Chr(4) gives false, writes nothing and is not reported.
// Any other failure (a data row shorter than the field-name row, an empty field-name row, a
// target missing or lacking the columns the data needs, an unknown group) is reported under
// the operation's own label ("DataToListView : " and so on; no window, no box) and gives
// false; whatever was written to the target and the table before it stays. No filler clears
// its target first: the window that asks for a list clears it when it wants a fresh one.
//
// List views are QTreeWidgets: column 0 holds the item's text, column j its sub-item j. The
// target's columns are its design columns: a list view with fewer than field bound + 2 columns
// fails at the first field that has no column (error 380).
//
#include "foundation/globals.h"

#include <QString>

class QComboBox;
class QTabWidget;
class QTreeWidget;
class QWidget;
class clsRSFormat;

namespace RsFillers {

// One item per data row, its text the row number from 1, the fields in columns 1.. .
bool DataToListView(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstJob);
// The same into the list view "ListView1".."ListView7" found under newJobWindow, chosen by
// strGroup "001".."007" (exact text). Any other group, or no such list view, adds no item and
// fails at the first data row.
bool DataToListViewByGroup(clsRSFormat& rs, const QString& strdata, const QString& strGroup,
                           QWidget* newJobWindow);
// "*" then each data row's whole text. Only the rows are split; no table is made, so short
// rows and an empty field-name row do not fail.
bool DataToCombo(clsRSFormat& rs, const QString& strdata, QComboBox* cboJobType);
// As DataToListView, into the ad-hoc message window's user list.
bool DataToUserPager(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstUser);
// After the parse, the tab control gets one tab per data row (tabs are added or removed to
// reach that count; a removed tab's page is kept, not deleted); tab i - 1 is made visible and
// captioned with data row i's second field. A row with one field changes no tab.
bool DataToJobTypeTab(clsRSFormat& rs, const QString& strdata, QTabWidget* SSTab1);
// After the parse, every value of every row (the field-name row included), compared as exact
// text: "10" grants New Job, "4" Print, "11" Reply (and sets Globals::User.ReplyAllowed), "12"
// Schedule Job. It only ever grants: what rights already holds stays. The main window applies
// the rights to its own menus and toolbar.
bool AssignSecurity(clsRSFormat& rs, const QString& strdata, Globals::UserState::CommandRights& rights);
// Clears Globals::User.SecurityJobTypeFilter, then builds it from the job types of the reply:
// (a.sJobType = '001' OR a.sJobType = '004'), or "" when none came back. Values are trimmed of
// blanks; empty values and the field name "sJobType" are skipped; quotes are doubled.
bool AssignSecurityToView(clsRSFormat& rs, const QString& strdata);

} // namespace RsFillers
