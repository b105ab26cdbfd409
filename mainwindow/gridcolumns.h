#pragma once
// The columns of the main window's five lists: key, caption (with its language text number,
// 0 for a fixed caption), width in pixels, visibility, header alignment and header icon.
// The window creates them once as it loads; rows come and go, columns never do.
#include <QList>
#include <QString>

#include <functional>

class ListGrid;
class QIcon;

namespace GridColumns {

struct Column {
    QString key;
    QString caption;
    int textNumber = 0;      // 0: the caption is fixed English text
    int width = 0;           // pixels; -1 = the grid's default width
    bool visible = true;
    bool centred = false;    // header alignment
    QString headerIcon;      // "" or the image-list text ("8", "13", "16")
};

QList<Column> JobColumns();          // grdJob, 18 columns
QList<Column> ScheduledJobColumns(); // grdScheduledJob, 10 columns
QList<Column> FollowUpColumns();     // grdFollowUp, 9 columns
QList<Column> ReminderColumns();     // grdReminder, 9 columns
QList<Column> SMSColumns();          // vbalSMS, 4 columns

// The caption a column shows: the translated text of its number (trimmed, with the English
// caption as the default) or its fixed caption.
QString CaptionOf(const Column& column);

// Puts the columns on a list: its model's header carries the caption, the key (Qt::UserRole),
// the alignment and the header icon that iconOf gives for the column's icon text; the view
// takes the widths (each at least as wide as its caption, so no caption is cut) and hides the
// columns that are not shown.
void Build(ListGrid* grid, const QList<Column>& columns, const std::function<QIcon(const QString&)>& iconOf);

// The 0-based position of the column with the key; -1 when there is none.
int IndexOf(const ListGrid* grid, const QString& key);

} // namespace GridColumns
