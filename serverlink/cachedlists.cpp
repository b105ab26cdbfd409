/*
 * Runs queries through the server link and puts the replies either into the three shared lists or
 * straight into a box. The three loaders differ in their command and label and share LoadList,
 * which handles the list's replacement and release. GetJobType reads what LoadJobTypeList left and
 * does not ask the server itself. FillListFromServer leaves the shared lists alone and cuts the
 * link's raw reply into rows.
 */
#include "serverlink/cachedlists.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/windowutil.h"
#include "serverlink/frmsocket.h"

#include <QComboBox>
#include <QListWidget>

#include <functional>

namespace {

// Null when neither link is there or the shared object is not a frmSocket; callers test for it.
frmSocket* LinkOf(frmSocket* given)
{
    return given ? given : qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

// The pattern of the three loaders: a fresh empty list, the command, the list kept on success
// and released otherwise.
bool LoadList(std::shared_ptr<clsRSFormat>& list, frmSocket* link, const QString& label,
              const std::function<bool(frmSocket&, clsRSFormat&)>& command)
{
    // Replaced before the link is checked, so a call without a link also gives up the rows held
    // earlier.
    list = std::make_shared<clsRSFormat>();
    if (!link) {
        list.reset();
        Module_Common::ReportError(nullptr, label, false, 91,
                                   QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    std::shared_ptr<clsRSFormat> held = list; // the command may pump events that replace the list
    if (command(*link, *held))
        return true;
    // If another load put its own list here during the wait, the pointers differ and that newer
    // list stays.
    if (list == held)
        list.reset();
    return false;
}

} // namespace

namespace Module_Main {

bool LoadJobTypeList(frmSocket* link)
{
    return LoadList(JobTypeListRS, LinkOf(link), QStringLiteral("LoadJobTypeList : "),
                    [](frmSocket& s, clsRSFormat& rs) { return s.SendQueryJobListCmd(rs); });
}

QString GetJobType(const QString& jobTypeCode)
{
    if (!JobTypeListRS)
        JobTypeListRS = std::make_shared<clsRSFormat>();
    const clsRSFormat& rs = *JobTypeListRS;
    for (qint32 i = 0; i <= rs.NumRow(); ++i) {
        // Codes are compared as exact text: "1" does not find "001".
        if (rs.GetData(i, 0) == jobTypeCode)
            return rs.GetData(i, 1);
    }
    return QString();
}

bool LoadIndvListWithFilter(const QString& filter, frmSocket* link)
{
    // The filter can be captured by reference because LoadList runs the command before it returns.
    return LoadList(
        IndvListRS, LinkOf(link), QStringLiteral("LoadIndvListWithFilter : "),
        [&filter](frmSocket& s, clsRSFormat& rs) { return s.SendQueryIndividualListCmd(rs, filter); });
}

bool GetRunner(frmSocket* link)
{
    return LoadList(RunnerListRS, LinkOf(link), QStringLiteral("GetRunner : "),
                    [](frmSocket& s, clsRSFormat& rs) { return s.SendQueryRunnerIDCmd(rs); });
}

void ReleaseCachedLists()
{
    // A load still waiting keeps its rows alive through its own pointer.
    JobTypeListRS.reset();
    IndvListRS.reset();
    RunnerListRS.reset();
}

} // namespace Module_Main

namespace Module_Common {

bool FillListFromServer(const QString& sql, QWidget* list, qint16 selectIndex, frmSocket* link)
{
    // Past the check below exactly one of the two pointers is set, which is why the later else
    // branches use combo untested.
    auto* listBox = qobject_cast<QListWidget*>(list);
    auto* combo = qobject_cast<QComboBox*>(list);
    if (!listBox && !combo) {
        ReportError(nullptr, QStringLiteral("FillListFromServer : "), false, 424,
                    QStringLiteral("Object required"));
        return false;
    }
    frmSocket* s = LinkOf(link);
    if (!s) {
        ReportError(nullptr, QStringLiteral("FillListFromServer : "), false, 91,
                    QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    // The box keeps its entries until the reply is in: a read that fails empties nothing.
    if (!s->SendQueryWithoutRSCmd(QStringLiteral("11"), sql))
        return false;
    QStringList entries;
    const QString& data = s->QueryResultData;
    const QChar rowEnd = clsRSFormat::RowEnd;
    qsizetype pos = data.indexOf(rowEnd); // the field-name row
    if (pos >= 0) {
        ++pos;
        // With # as the row end, "F#A1# B2 #C3" skips F, gives "A1" and "B2", and drops C3.
        while (pos < data.size()) {
            const qsizetype end = data.indexOf(rowEnd, pos);
            if (end < 0)
                break; // a row without its end is not a row
            const QString entry = data.mid(pos, end - pos);
            // Tested before trimming: an empty row ends the list, but a row of blanks becomes an
            // empty entry.
            if (entry.isEmpty())
                break;
            entries << entry.trimmed();
            pos = end + 1;
        }
    }
    if (listBox) {
        listBox->clear();
        listBox->addItems(entries);
    } else {
        combo->clear();
        combo->addItems(entries);
    }
    // An index of -1, or one past the last entry, requests no selection and still counts as
    // success.
    if (selectIndex >= 0 && selectIndex < entries.size()) {
        if (listBox)
            listBox->setCurrentRow(selectIndex);
        else
            combo->setCurrentIndex(selectIndex);
    }
    return true;
}

} // namespace Module_Common
