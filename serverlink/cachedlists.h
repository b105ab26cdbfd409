#pragma once
// The small reference lists fetched through the server link and held for the program's run:
// the job types, the individuals of the paging directory and the runners.
//
// Each list is either absent (null) or one clsRSFormat. A loader replaces the held list by a
// new, empty one before asking the server and releases it again when the server's answer is
// not a success. A reader that finds a list absent creates an empty one in its place.
//
// The loaders talk to the server link given to them, else to the shared one
// (Globals::SocketForm). They never show a box; failures go to the daily log.
#include "foundation/clsrsformat.h"

#include <QString>

#include <memory>

class QWidget;
class frmSocket;

namespace Module_Main {

// The job types: field 0 the code ("001"), field 1 its description.
inline std::shared_ptr<clsRSFormat> JobTypeListRS;
// The pager and calling numbers of the paging directory, optionally of one name.
inline std::shared_ptr<clsRSFormat> IndvListRS;
// The runners of tbRunner (the follow-up dialog fills its runner list from it).
inline std::shared_ptr<clsRSFormat> RunnerListRS;

// True when the job-type list was loaded.
bool LoadJobTypeList(frmSocket* link = nullptr);
// The description of a job type ("" when it is not in the list; the first equal row wins).
QString GetJobType(const QString& jobTypeCode);
// True when the individuals list (of the paging name filter, "" for all) was loaded.
bool LoadIndvListWithFilter(const QString& filter, frmSocket* link = nullptr);
// True when the runner list was loaded.
bool GetRunner(frmSocket* link = nullptr);

// Releases the three lists (program end, tests).
void ReleaseCachedLists();

} // namespace Module_Main

namespace Module_Common {

// Sends the SQL through the server link's general query command and, once the reply is in, puts
// in the list (a QListWidget or a QComboBox) one entry per row of the reply, each the row's whole
// text trimmed, in place of the entries it held; then selects the entry at selectIndex when there
// is one. A last row that lacks its row end is not an entry. True when the list was read; a read
// that failed (no link, the server unreachable or refusing) leaves the list's entries as they were
// and is the caller's to tell.
bool FillListFromServer(const QString& sql, QWidget* list, qint16 selectIndex, frmSocket* link = nullptr);

} // namespace Module_Common
