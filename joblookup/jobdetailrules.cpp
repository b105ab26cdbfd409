/*
 * Turns the text fields of a job's row and of its history rows into the strings for the detail
 * labels and the history tree. Everything works on values handed in: the pager query is only built
 * here, and the number it finds comes back to DetailOf as adderPager. DateText serves both the
 * labels and the tree nodes. The set of used keys is the one piece of state carried between calls;
 * the caller owns it, and handing the same set to both node builders keeps their keys distinct
 * within one tree.
 */
#include "joblookup/jobdetailrules.h"

#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/textutil.h"

namespace JobDetailRules {
namespace {

// Counts up from 2 until a key is free and records it, so the set grows by one with each call.
// With "RMD:5" and "RMD:5#2" already held, the base "RMD:5" tries "#2" and returns "RMD:5#3".
QString UniqueKey(const QString& base, QSet<QString>& used)
{
    QString key = base;
    for (int n = 2; used.contains(key); ++n)
        key = base + QLatin1Char('#') + QString::number(n);
    used.insert(key);
    return key;
}

} // namespace

QString StatusText(const QString& code)
{
    static const QHash<QString, QString> texts{{QStringLiteral("0"), QStringLiteral("Completed")},
                                               {QStringLiteral("1"), QStringLiteral("Opened")},
                                               {QStringLiteral("2"), QStringLiteral("Pending")},
                                               {QStringLiteral("3"), QStringLiteral("Cancelled")},
                                               {QStringLiteral("4"), QStringLiteral("Extended")},
                                               {QStringLiteral("7"), QStringLiteral("Time-out")}};
    // The code is its own default, so "5", "6" or an empty text comes back as it was read.
    return texts.value(code, code);
}

QString DateText(const QString& field)
{
    if (field.isEmpty())
        return QString();
    bool ok = false;
    const QDateTime when = Module_Common::ParseDate(field, &ok);
    // A text the parser refuses stays visible as stored instead of turning into a blank label.
    if (!ok || !when.isValid())
        return field;
    return Module_Common::FormatDate(when, QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
}

// The query sets no order, so when several pagers match, the database decides which row comes
// first. A row whose sPagerNo is NULL drops out too, since the comparison with 'Grp' is then not
// true.
QString AdderPagerSql(const QString& callingNo)
{
    return QStringLiteral("Select sPagerNo from tbPagingGroup where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("sCallingNo"), callingNo}}) +
           QStringLiteral(" and RIGHT (sPagerNo,3) <> 'Grp'");
}

// Reads by position, so the query behind the row must keep the column order that Pos lists.
Detail DetailOf(const clsRSFormat& job, Variant variant, const QString& adderPager, const QString& jobTypeDescription)
{
    auto at = [&job](int pos) { return job.GetData(0, pos); };
    // These two variants differ from the others together: they show the assigned user instead of
    // the department, the status as stored, and the item code.
    const bool ownForm = variant == Variant::Courtesy || variant == Variant::Assign;
    Detail d;
    d.addedDate = DateText(at(Pos::AddedDate));
    const QString dept = at(Pos::AddedUserDept);
    const QString adder = at(Pos::AddedBy);
    // With department "HK", adder "Ann" and pager "1234", the job view shows "HK - 1234", the
    // query window "Ann" and the other two "HK - Ann". Without a department the pager is not used,
    // even when one was found.
    switch (variant) {
    case Variant::JobView:
        d.addedBy = dept.isEmpty() ? adder
                                   : dept + QStringLiteral(" - ") + (adderPager.isEmpty() ? adder : adderPager);
        break;
    case Variant::Query: d.addedBy = adder; break;
    default: d.addedBy = dept.isEmpty() ? adder : dept + QStringLiteral(" - ") + adder; break;
    }
    d.requestedBy = at(Pos::GuestCode) + QStringLiteral(" - ") + at(Pos::GuestName);
    d.jobType = at(Pos::JobType) + QStringLiteral(" - ") + jobTypeDescription;
    d.roomNo = at(Pos::RoomNo);
    d.extNo = at(Pos::ExtNo);
    d.assignTo = ownForm ? at(Pos::AssignToUser) : at(Pos::AssignToDept);
    // A stored "1" reads "Opened" in the job view and the query window but stays "1" in the other
    // two.
    d.status = ownForm ? at(Pos::Status) : StatusText(at(Pos::Status));
    switch (variant) {
    case Variant::JobView: d.settledBy = at(Pos::SettledBy) + QStringLiteral(" - ") + at(Pos::SettlerName); break;
    case Variant::Query: d.settledBy = at(Pos::SettledBy) + QStringLiteral(" -") + at(Pos::SettlerName); break;
    default: d.settledBy = at(Pos::SettledBy); break;
    }
    const QString settled = at(Pos::SettledDate);
    // DateText takes only "" as no date, so a field holding nothing but blanks is caught here and
    // gives an empty label.
    d.dateSettled = settled.trimmed().isEmpty() ? QString() : DateText(settled);
    d.description = at(Pos::Remarks);
    d.itemCode = ownForm ? at(Pos::JobCode) : QString();
    return d;
}

QString RootKey() { return QStringLiteral("JobID"); }

QString RootText(const QString& jobId) { return QStringLiteral("Job ID :: ") + jobId; }

QList<Node> FollowUpNodes(const clsRSFormat& rows, QSet<QString>& used)
{
    QList<Node> nodes;
    // NumRow() serves as the index of the last row, not as a count, so the loop includes it; a
    // value of -1 gives no nodes.
    for (qint32 i = 0; i <= rows.NumRow(); ++i)
        nodes.append({UniqueKey(QStringLiteral("FLW:") + rows.GetData(i, 0), used),
                      DateText(rows.GetData(i, 3)) + QStringLiteral(" - ") + rows.GetData(i, 5),
                      QStringLiteral("FollowUp")});
    return nodes;
}

QList<Node> ReminderNodes(const clsRSFormat& rows, Variant variant, QSet<QString>& used)
{
    QList<Node> nodes;
    for (qint32 i = 0; i <= rows.NumRow(); ++i) {
        const QString idx = rows.GetData(i, 0);
        QString base;
        QString text;
        if (variant == Variant::Courtesy) {
            base = QStringLiteral("RMD:") + idx;
            text = DateText(rows.GetData(i, 2)) + QStringLiteral(" - ") + rows.GetData(i, 5);
        } else {
            // Outside the courtesy call the row's position is added to the index: 10, 11, 12 in
            // rows 0 to 2 become 10, 12, 14. The sum can collide, as with index 11 in row 0 and 10
            // in row 1; UniqueKey then makes the second "RMD:11#2". The widening to 64 bits comes
            // before the addition, so a large index cannot overflow.
            base = QStringLiteral("RMD:") + QString::number(qint64(Module_Common::ToLong(idx)) + i);
            text = DateText(rows.GetData(i, 2)) + QStringLiteral(" - ") + rows.GetData(i, 4) +
                   QStringLiteral(" ** Notified : ") + rows.GetData(i, 5) + QStringLiteral("-") + rows.GetData(i, 6);
        }
        nodes.append({UniqueKey(base, used), text, QStringLiteral("Reminder")});
    }
    return nodes;
}

} // namespace JobDetailRules
