#include "foundation/widgets/rsfillers.h"

#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"

#include <QComboBox>
#include <QList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVariant>

namespace {

constexpr qint32 kObjectNotSet = 91;
constexpr qint32 kInvalidPropertyValue = 380;

void Report(const QString& label) { Module_Common::ReportError(nullptr, label, false); }

// Reports a missing target (a window or control that is not there) and gives false.
bool FailNoTarget(const QString& label)
{
    Module_Common::SetError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    Report(label);
    return false;
}

enum class Split {
    NoRows, // no Chr(4): false, not reported
    Failed, // reported under the label
    Ready,
};

// The first steps of every filler: split into row texts and take the field bound; makeTable
// also makes the (empty) table.
Split SplitText(clsRSFormat& rs, const QString& strdata, bool makeTable, const QString& label)
{
    if (!rs.SplitRows(strdata)) {
        // A text too long to hold has no pieces although it is not empty: that one is a failure.
        if (rs.PieceBound() < 0 && !strdata.isEmpty()) {
            Report(label);
            return Split::Failed;
        }
        return Split::NoRows;
    }
    rs.TakeFieldBound();
    if (makeTable && !rs.MakeTable()) {
        Report(label);
        return Split::Failed;
    }
    return Split::Ready;
}

// The whole parse, as InterprateString does it, under the caller's label.
Split ParseText(clsRSFormat& rs, const QString& strdata, const QString& label)
{
    const Split s = SplitText(rs, strdata, true, label);
    if (s != Split::Ready)
        return s;
    for (qint32 i = 0; i < rs.PieceBound(); ++i) {
        if (!rs.StoreRow(i)) {
            Report(label);
            return Split::Failed;
        }
    }
    return Split::Ready;
}

// Rows 0 to the piece bound - 1 into the table; data row i (from 1) becomes an item "i" of
// target with field j in column j + 1.
bool FillListView(clsRSFormat& rs, const QString& strdata, QTreeWidget* target, const QString& label)
{
    if (SplitText(rs, strdata, true, label) != Split::Ready)
        return false;
    for (qint32 i = 0; i < rs.PieceBound(); ++i) {
        QTreeWidgetItem* item = nullptr;
        if (i >= 1) {
            if (!target)
                return FailNoTarget(label);
            item = new QTreeWidgetItem(target);
            item->setText(0, QString::number(i));
        }
        // The first field without a column ends the row's writing to the list view; the cell
        // itself was stored before that.
        bool noColumn = false;
        const bool stored = rs.StoreRow(i, [&](qint32 j, QStringView value) {
            if (!item || noColumn)
                return;
            if (j + 1 >= target->columnCount()) {
                noColumn = true;
                return;
            }
            item->setText(j + 1, value.toString());
        });
        if (noColumn) {
            Module_Common::SetError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
            Report(label);
            return false;
        }
        if (!stored) {
            Report(label);
            return false;
        }
    }
    return true;
}

// Text trimmed of blanks (spaces only; other white space stays).
QString TrimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace

namespace RsFillers {

bool DataToListView(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstJob)
{
    return FillListView(rs, strdata, lstJob, QStringLiteral("DataToListView : "));
}

bool DataToUserPager(clsRSFormat& rs, const QString& strdata, QTreeWidget* lstUser)
{
    return FillListView(rs, strdata, lstUser, QStringLiteral("DataToUserPager : "));
}

bool DataToListViewByGroup(clsRSFormat& rs, const QString& strdata, const QString& strGroup,
                           QWidget* newJobWindow)
{
    static const QStringList groups = {
        QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"),
        QStringLiteral("005"), QStringLiteral("006"), QStringLiteral("007"),
    };
    QTreeWidget* target = nullptr;
    const qsizetype n = groups.indexOf(strGroup);
    if (n >= 0 && newJobWindow) {
        target = newJobWindow->findChild<QTreeWidget*>(QStringLiteral("ListView%1").arg(n + 1));
    }
    // With no target the header row is still parsed; the first data row fails.
    return FillListView(rs, strdata, target, QStringLiteral("DataToListViewByGroup : "));
}

bool DataToCombo(clsRSFormat& rs, const QString& strdata, QComboBox* cboJobType)
{
    const QString label = QStringLiteral("DataToCombo : ");
    if (SplitText(rs, strdata, false, label) != Split::Ready)
        return false;
    if (!cboJobType)
        return FailNoTarget(label);
    cboJobType->addItem(QStringLiteral("*"));
    for (qint32 i = 1; i < rs.PieceBound(); ++i)
        cboJobType->addItem(rs.RowText(i).toString());
    return true;
}

bool DataToJobTypeTab(clsRSFormat& rs, const QString& strdata, QTabWidget* SSTab1)
{
    const QString label = QStringLiteral("DataToJobTypeTab : ");
    if (ParseText(rs, strdata, label) != Split::Ready)
        return false;
    if (!SSTab1)
        return FailNoTarget(label);

    const qint32 tabs = rs.PieceBound() - 1; // the number of data rows
    while (SSTab1->count() < tabs)
        SSTab1->addTab(new QWidget, QString());
    // A removed tab's page stays a child of the tab control, with whatever it holds.
    while (SSTab1->count() > tabs)
        SSTab1->removeTab(SSTab1->count() - 1);

    for (qint32 i = 1; i < rs.PieceBound(); ++i) {
        const QList<QStringView> fields = rs.RowText(i).split(clsRSFormat::FieldSep);
        if (fields.size() < 2)
            continue; // a row with one field changes no tab
        SSTab1->setTabVisible(i - 1, true);
        // The job type's name as it is stored: its "&" shows as "&".
        SSTab1->setTabText(i - 1, Module_Main::LiteralCaption(fields.at(1).toString()));
    }
    return true;
}

bool AssignSecurity(clsRSFormat& rs, const QString& strdata, Globals::UserState::CommandRights& rights)
{
    if (ParseText(rs, strdata, QStringLiteral("AssignSecurity : ")) != Split::Ready)
        return false;

    // Row -1 of GetData is the field-name row, which is read too.
    for (qint32 r = -1; r <= rs.NumRow(); ++r) {
        for (qint32 j = 0; j <= rs.NumField(); ++j) {
            const QString value = rs.GetData(r, j);
            if (value == QLatin1String("10")) {
                rights.NewJob = true;
            } else if (value == QLatin1String("4")) {
                rights.Print = true;
            } else if (value == QLatin1String("11")) {
                rights.Reply = true;
                Globals::User.ReplyAllowed = true;
            } else if (value == QLatin1String("12")) {
                rights.ScheduleJob = true;
            }
        }
    }
    return true;
}

bool AssignSecurityToView(clsRSFormat& rs, const QString& strdata)
{
    Globals::User.SecurityJobTypeFilter.clear();
    if (ParseText(rs, strdata, QStringLiteral("AssignSecurityToView : ")) != Split::Ready)
        return false;

    QString filter;
    for (qint32 r = -1; r <= rs.NumRow(); ++r) {
        for (qint32 j = 0; j <= rs.NumField(); ++j) {
            const QString value = rs.GetData(r, j);
            if (value.isEmpty())
                continue;
            const QString jobType = TrimBlanks(value);
            // The field-name row: a database that folds names to lower case gives "sjobtype".
            if (jobType.compare(QLatin1String("sJobType"), Qt::CaseInsensitive) == 0)
                continue;
            // The job type comes from the server; it is quoted like any text put into SQL.
            filter +=
                filter.isEmpty() ? QStringLiteral("(a.sJobType = ") : QStringLiteral(" OR a.sJobType = ");
            filter += Module_Common::SqlText(jobType);
        }
    }
    if (!filter.isEmpty())
        filter += QLatin1Char(')');
    Globals::User.SecurityJobTypeFilter = filter;
    return true;
}

} // namespace RsFillers
