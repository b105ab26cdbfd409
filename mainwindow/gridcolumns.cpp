/*
 * Describes the columns of the main window's lists as data and puts them on a grid. Each list has
 * a function that returns its columns in order; Build hands them to the grid's model, then sets
 * width and visibility on the view by position. CaptionOf turns a text number into a caption by
 * adding the language current at the call, so a later change of language needs a new lookup.
 */
#include "mainwindow/gridcolumns.h"

#include "foundation/captions.h"
#include "foundation/globals.h"
#include "mainwindow/listmodels.h"

#include <QHeaderView>
#include <QIcon>
#include <QStyle>

namespace GridColumns {

namespace {

Column C(const char* key, const char* caption, int number, int width, bool visible = true, bool centred = false,
         const char* icon = "")
{
    return Column{QString::fromLatin1(key), QString::fromLatin1(caption), number, width, visible, centred,
                  QString::fromLatin1(icon)};
}

// The follow-up and reminder lists share these nine columns and differ in two places: the key of
// the seventh, and whether IsNew has text number 45 or a fixed caption. The width of -1 makes
// Build leave that column's width alone.
QList<Column> NoticeColumns(const char* seventhKey, bool isNewTranslated)
{
    return {
        C("Urgent", "", 0, 25, false, false, "13"),
        C("Attach", "", 0, 25, false, false, "16"),
        C("Flag", "", 0, 25, false, false, "8"),
        C("JobID", "JobID", 40, 50),
        C("MsgID", "MsgID", 41, 50),
        C("From", "From", 42, 90),
        C(seventhKey, "Subject", 43, 380),
        C("Received", "Received", 44, 140),
        C("IsNew", "IsNew", isNewTranslated ? 45 : 0, -1, false),
    };
}

} // namespace

QList<Column> JobColumns()
{
    return {
        C("JobIdx", "", 0, 0, false),
        C("AddedBy", "Added By", 30, 70),
        C("Status", "Status", 68, 60),
        C("Flag", "", 0, 25, false, false, "8"),
        C("JobID", "JobID", 40, 50),
        C("From", "From", 42, 110),
        C("To", "To", 46, 90),
        C("Content", "Subject", 43, 250),
        C("Received", "Received", 44, 140),
        C("Level", "Level", 751, 40, true, true),
        C("Number", "Number", 752, 100),
        C("Duration", "Duration", 753, 40, true, true),
        C("dtNextExpire", "NextExpire", 754, 80),
        C("Done", "Done", 755, 80),
        C("sCourtesy", "Courtesy", 756, 30),
        C("sDept", "Dept", 757, 60),
        C("CountDown", "Timer", 758, 60),
        C("Picture", "Picture", 759, 60),
    };
}

// The first nine keys match JobColumns, but sDept sits at position 9 here and 15 there, so look
// columns up by key with IndexOf.
QList<Column> ScheduledJobColumns()
{
    return {
        C("JobIdx", "", 0, 0, false),
        C("AddedBy", "Added By", 30, 60),
        C("Status", "Status", 68, 60),
        C("Flag", "", 0, 25, false, false, "8"),
        C("JobID", "JobID", 40, 50),
        C("From", "From", 42, 110),
        C("To", "To", 46, 90),
        C("Content", "Subject", 43, 250),
        C("Received", "Received", 44, 140),
        C("sDept", "Dept", 757, 160),
    };
}

QList<Column> FollowUpColumns()
{
    return NoticeColumns("Content", true);
}

QList<Column> ReminderColumns()
{
    return NoticeColumns("Subject", false);
}

QList<Column> SMSColumns()
{
    return {
        C("msg_id", "msg_id", 0, 110),
        C("msg_date", "msg_date", 0, 150),
        C("msg_receiver", "msg_receiver", 0, 150),
        C("msg_text", "msg_text", 0, 550),
    };
}

QString CaptionOf(const Column& column)
{
    // Must return before the language is added, or a fixed caption would be looked up under the
    // bare language number.
    if (column.textNumber == 0)
        return column.caption;
    bool ok = true;
    const QString text = Module_Main::LoadLangString(column.textNumber + Globals::Workstation.Language, column.caption, &ok);
    return ok ? text.trimmed() : column.caption;
}

namespace {

// The width the column's caption needs in the list's header.
int CaptionWidth(const ListGrid* grid, int column)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
    // A column without a caption, such as an icon column, asks for nothing extra, so its listed
    // width stands.
    if (caption.isEmpty())
        return 0;
    // The margin counts on both sides: text of 48 pixels with a margin of 4 needs 56.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(caption) + 2 * margin;
}

} // namespace

void Build(ListGrid* grid, const QList<Column>& columns, const std::function<QIcon(const QString&)>& iconOf)
{
    // The model gets the columns first, because CaptionWidth reads each caption back from its
    // header.
    grid->Model()->SetColumns(columns, iconOf);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width >= 0)
            grid->setColumnWidth(i, qMax(columns[i].width, CaptionWidth(grid, i)));
        grid->setColumnHidden(i, !columns[i].visible);
    }
}

int IndexOf(const ListGrid* grid, const QString& key)
{
    return grid->Model()->ColumnOf(key);
}

} // namespace GridColumns
