#pragma once
// The record-set fillers: parse a RecordSetText into a clsRSFormat and put it straight into a
// window's control, and the two readers of the user's rights. Each parses its text as
// clsRSFormat::InterprateString does and leaves the table in the object; each returns true
// when the text held at least one row end and was handled whole.
#include <QString>

class QComboBox;
class QTabWidget;
class QTreeWidget;
class QWidget;
class clsRSFormat;

namespace RsFillers {

// Rows numbered from 1 in column 0, the fields in columns 1.. of the list view.
bool DataToListView(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstJob);
// The same into ListView1..ListView7 of the job-entry window, chosen by "001".."007".
bool DataToListViewByGroup(clsRSFormat& rs, const QString& strdata, const QString& strGroup,
                           QWidget* newJobWindow);
// "*" then each data row's whole text.
bool DataToCombo(clsRSFormat& rs, const QString& strdata, QComboBox* cboJobType);
bool DataToUserPager(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstUser);
// One tab per data row, captioned with the row's second field.
bool DataToJobTypeTab(clsRSFormat& rs, const QString& strdata, QTabWidget* SSTab1);
// Enables the main window's commands the user's group may use (menus by objectName, toolbar
// buttons by their key) and sets Globals::ReplyAllowed for right "11".
bool AssignSecurity(clsRSFormat& rs, const QString& strdata, QWidget* mainForm);
// Builds Globals::SecurityJobTypeFilter from the job types of the reply.
bool AssignSecurityToView(clsRSFormat& rs, const QString& strdata);

} // namespace RsFillers
