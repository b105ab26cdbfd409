/*
 * Turns the operator's choices into SQL text and takes list entries and typed values apart again;
 * it sends nothing and keeps no state between calls. A search first gets its optional filter from
 * JobTypeCondition or StatusCondition, and RoomTreeSql or GroupTreeSql then puts that fragment,
 * with the date bounds, into the statements of one result tree. The filters within such a set must
 * agree, because the tree builders hang jobs under levels and history rows under jobs and stop
 * when a parent is missing. Those builders read fields by position, so the order of the selected
 * columns matters as much as their names.
 */
#include "joblookup/queryrules.h"

#include "foundation/dateformat.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"
#include "serverlink/querystatements.h"

namespace QueryRules {

namespace {

// Doubles quotes inside the text but does not add the enclosing ones; the callers write those into
// the statement.
QString Q(const QString& text) { return Module_Common::EscapeSqlQuotes(text); }

// The order is fixed by its readers: counting from 0, field 0 is the job number, 3 the room, 4 the
// extension, 5 the guest code, 7 the remarks, 8 the department and 9 the user.
// GroupLayout::levelField and AddJobs use these positions.
const QString kJobColumns =
    QStringLiteral("select nJobId, dtAddedDate, nStatus, sRoomNo, sExtNo,") +
    QStringLiteral(" sGuestCode, sGuestName, sRemarks, sAssignToDept, sAssignToUser ") +
    QStringLiteral(" from tbJobMaster ");
// Ends inside an open bracket: whoever uses it must append a select of job numbers and the closing
// " )". AddHistory reads fields 0, 1, 2 and 4 of the rows, so the order must stay; the follow-up
// head has the same shape.
const QString kReminderHead = QStringLiteral(
    "select JobReminderIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobReminder where nJobId in (");
const QString kFollowUpHead = QStringLiteral(
    "select FollowUpIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobFollowUp where nJobId in (");

// Takes off plain spaces at the end and nothing else: leading spaces and trailing tabs stay, and a
// text of spaces alone becomes empty.
QString RightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace

// ---- the window's lists -----------------------------------------------------------------------

QString PropertiesSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

QString FloorsSql(const QString& property)
{
    return QStringLiteral("select distinct Floor from tbLocation where sProperty ='") + Q(property) +
           QStringLiteral("' order by Floor ");
}

// A "*" drops its condition instead of being compared: property "*" with floor "3" asks for
// Floor='3' on all properties, and "*" for both leaves no where clause.
QString LocationsSql(const QString& property, const QString& floor)
{
    const QString head = QStringLiteral("select LocationID,Floor,Location from tbLocation");
    const bool allProperties = property == QLatin1String("*");
    const bool allFloors = floor == QLatin1String("*");
    if (allProperties && allFloors)
        return head + QStringLiteral(" order by Floor");
    if (allProperties)
        return head + QStringLiteral(" where Floor='") + Q(floor) + QStringLiteral("' order by Floor");
    if (allFloors)
        return head + QStringLiteral(" where sProperty='") + Q(property) + QStringLiteral("' order by Floor");
    return head + QStringLiteral(" where Floor='") + Q(floor) + QStringLiteral("' AND sProperty='") +
           Q(property) + QStringLiteral("' order by Floor");
}

QString JobTypesSql()
{
    return QStringLiteral("select distinct sJobType,description from tbJobDetail order by sJobType");
}

QString LocationEntry(const QString& locationId, const QString& location)
{
    return locationId.trimmed() + QLatin1Char('-') + location.trimmed();
}

// Undoes LocationEntry: "L12-Lobby" gives "L12". This holds as long as the id itself has no
// hyphen, since the first one ends it.
QString LocationIdOf(const QString& entry)
{
    return Module_Common::GetLeftOf(entry.trimmed(), QStringLiteral("-"));
}

QString JobTypeEntry(const QString& code, const QString& description)
{
    return code.trimmed() + QStringLiteral(" - ") + description.trimmed();
}

// ---- what the operator typed ----------------------------------------------------------------

QString JobNumberOf(const QString& typed, QString* refusal)
{
    const QString text = typed.trimmed();
    // Gives the empty result in one place for both refusals, and lets a caller that wants no
    // reason pass null.
    auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("Please input the job ID!"));
    // Ten digits are the most that 2147483647 needs, and any ten digits fit a qint64, so the
    // conversion below cannot overflow. The price is that a longer text is refused even when it is
    // only padded with zeros.
    bool digitsOnly = text.size() <= 10;
    // Compared with '0' to '9' rather than asked for being a digit, so signs and the digits of
    // other scripts are refused.
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 value = digitsOnly ? text.toLongLong() : 0;
    if (!digitsOnly || value < 1 || value > 2147483647)
        return refuse(QStringLiteral("The job ID is a number: \"") + text + QStringLiteral("\" is none."));
    if (refusal)
        refusal->clear();
    // Written anew from the number, so "007" comes back as "7" and nothing of the typed text
    // reaches a statement.
    return QString::number(value);
}

QString RoomForStatement(const QString& room) { return RightTrimmed(room); }

// The tree builders file levels under this key and look jobs up by it. Both sides must go through
// here, or a job whose value differs from its level in case or trailing blanks would find no
// parent.
QString ValueKey(const QString& value)
{
    return Module_Common::KeyOf(RightTrimmed(value), {QString(), Module_Common::MainKeyMeaning().fold});
}

bool SameValue(const QString& stored, const QString& searched)
{
    return ValueKey(stored) == ValueKey(searched);
}

// ---- the result trees -----------------------------------------------------------------------

QString StartBound(const QDate& start, bool sqlServer)
{
    return QueryStatements::RangeStart(start, sqlServer);
}

QString EndBound(const QDate& end, bool sqlServer) { return QueryStatements::RangeEnd(end, sqlServer); }

QString JobTypeCondition(const QList<JobTypeItem>& items)
{
    QString text;
    int ticked = 0;
    for (const JobTypeItem& item : items) {
        if (!item.ticked)
            continue;
        // The code is what stands before the first hyphen of the entry JobTypeEntry made, so the
        // description never gets into the statement.
        const QString code = Module_Common::GetLeftOf(item.text, QStringLiteral("-"));
        // The first ticked code opens a bracket and later ones join with "or". The bracket is
        // needed because AND binds tighter than OR: without it, the second code would match jobs
        // of any room and any date.
        text += (ticked == 0 ? QStringLiteral(" (sJobType = '") : QStringLiteral(" or sJobType = '")) +
                Q(code) + QLatin1Char('\'');
        ++ticked;
    }
    // With all items ticked the condition is left out altogether, so jobs whose type is not in the
    // list are found too. An empty list ends here as well.
    if (ticked == 0 || ticked == items.size())
        return QString();
    return QStringLiteral(" And ") + text + QStringLiteral(" )");
}

RoomStatements RoomTreeSql(const QString& room, const QDate& start, const QDate& end, bool sqlServer,
                           const QString& jobTypeCondition)
{
    const QString r = Q(RoomForStatement(room));
    // Begins with the quote that closes the room's literal, so it has to follow r directly: room
    // 12 gives sRoomno='12' AND dtAddedDate between the two bounds.
    const QString range = QStringLiteral("' AND dtAddedDate between ") + StartBound(start, sqlServer) +
                          QStringLiteral(" and ") + EndBound(end, sqlServer) + QStringLiteral(" ") +
                          jobTypeCondition;
    // Picks the same jobs as the job statement, job types included. If it were wider, a reminder
    // could arrive whose job is not in the tree, and AddHistory would give up the build. Its " )"
    // closes the bracket the heads leave open.
    const QString jobsOfRoom = QStringLiteral(" select nJobId from tbJobMaster where sRoomno='") + r + range +
                               QStringLiteral(" ) order by dtAddedDate ");
    RoomStatements s;
    s.jobs = kJobColumns + QStringLiteral(" where sRoomno='") + r + range;
    s.reminders = kReminderHead + jobsOfRoom;
    s.followUps = kFollowUpHead + jobsOfRoom;
    return s;
}

// The number before the last value is the position in the job columns that AddJobs compares with
// the level. The last value is true for dates alone, where a job's moment must first be cut to its
// day.
GroupLayout LayoutOf(Grouping g)
{
    switch (g) {
    case Grouping::DateAdded:
        return {86,
                QStringLiteral("Query by Date Added"),
                QStringLiteral("Query Date Added"),
                QStringLiteral("Date"),
                QStringLiteral("Query Job List by Date Added"),
                1,
                true};
    case Grouping::ExtNo:
        return {88,
                QStringLiteral("Query by Extension No"),
                QStringLiteral("Query Extension No"),
                QStringLiteral("ExtNo"),
                QStringLiteral("Query Job List by Extension No"),
                4,
                false};
    case Grouping::GuestCode:
        return {89,
                QStringLiteral("Query by Guest Code"),
                QStringLiteral("Query Guest Code"),
                QStringLiteral("Guest"),
                QStringLiteral("Query Job List by Guest Code"),
                5,
                false};
    case Grouping::DeptAssigned:
        return {90,
                QStringLiteral("Query by Department Assigned"),
                QStringLiteral("Query Assign To Dept"),
                QStringLiteral("UserGroup"),
                QStringLiteral("Query Job List by DeptAssigned"),
                8,
                false};
    case Grouping::AgentAssigned:
        return {91,
                QStringLiteral("Query by Agent Assigned"),
                QStringLiteral("Query Assign To Agent"),
                QStringLiteral("User"),
                QStringLiteral("Query Job List by Agent Assigned"),
                9,
                false};
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new grouping is added and not handled.
    return {};
}

// The switch chooses the pieces that differ between groupings; the four statements are then put
// together from them with the same bounds and the same status condition.
GroupStatements GroupTreeSql(Grouping g, const QDate& start, const QDate& end, bool sqlServer,
                             const QString& statusCondition)
{
    const QString s = StartBound(start, sqlServer);
    const QString e = EndBound(end, sqlServer);
    QString levelText, levelCondition, levelOrder, jobCondition, reminderCondition = QStringLiteral(" "),
                                                                 followUpCondition = QStringLiteral(" ");
    switch (g) {
    case Grouping::DateAdded:
        if (sqlServer) {
            // The desktop database's Format with a quoted pattern is no statement of the server:
            // the day of each moment, as a date, is (and sorts as days do).
            levelText = QStringLiteral("select Distinct(CAST(dtAddedDate AS date)) as dtAddedDate from "
                                       "tbJobMaster where dtAddedDate between ");
            // Repeats the selected expression, since SQL Server accepts an order by after select
            // distinct only for what is selected.
            levelOrder = QStringLiteral(" order by CAST(dtAddedDate AS date) ");
            break;
        }
        levelText = QStringLiteral("select Distinct(Format(dtAddedDate,\"dd/mmm/yyyy\")) as dtAddedDate from "
                                   "tbJobMaster where dtAddedDate between ");
        levelOrder = QStringLiteral(" order by Format(dtAddedDate,\"dd/mmm/yyyy\") ");
        break;
    case Grouping::ExtNo:
        // No condition on blank values here or for guest codes: jobs with an empty field get a
        // level of their own with an empty caption.
        levelText = QStringLiteral("select Distinct(sExtNo) from tbJobMaster where dtAddedDate between ");
        levelOrder = QStringLiteral(" order by sExtNo ");
        break;
    case Grouping::GuestCode:
        levelText = QStringLiteral("select Distinct(sGuestCode) from tbJobMaster where dtAddedDate between ");
        levelOrder = QStringLiteral(" order by sGuestCode ");
        break;
    case Grouping::DeptAssigned:
        levelText =
            QStringLiteral("select Distinct(sAssignToDept) from tbJobMaster where dtAddedDate between ");
        // Jobs not assigned to a department get no level. The job, reminder and follow-up
        // conditions below must leave them out as well, or AddJobs would find such a job without a
        // parent and fail. A null department drops out too, because a comparison with null is not
        // true.
        levelCondition = QStringLiteral(" and sAssignToDept <>  ''");
        levelOrder = QStringLiteral(" order by sAssignToDept ");
        jobCondition = QStringLiteral(" and sAssignToDept <> '' ");
        reminderCondition = QStringLiteral("  and sAssignToDept <> ''  ");
        followUpCondition = QStringLiteral("  and sAssignToDept <> ''  ");
        break;
    case Grouping::AgentAssigned:
        levelText =
            QStringLiteral("select Distinct(sAssignToUser) from tbJobMaster where dtAddedDate between ");
        // As for departments, unassigned jobs are kept out of all four statements together.
        levelCondition = QStringLiteral(" and sAssignToUser <> ''");
        levelOrder = QStringLiteral(" order by sAssignToUser ");
        jobCondition = QStringLiteral(" and sAssignToUser <> '' ");
        reminderCondition = QStringLiteral(" and sAssignToUser <> ''  ");
        followUpCondition = QStringLiteral(" and sAssignToUser <> '' ");
        break;
    }
    // Both branches select the same ten fields in the same order. A column added or moved in one
    // must be changed in the other, since AddJobs reads either by position.
    const QString jobColumns =
        g == Grouping::DateAdded
            ? QStringLiteral(
                  "select nJobId, dtAddedDate, nStatus, sRoomNo, sExtNo, sGuestCode, sGuestName, sRemarks, "
                  "sAssignToDept, sAssignToUser from tbJobMaster ")
            : kJobColumns;
    GroupStatements st;
    // The order must come last, after both conditions. statusCondition brings its own leading
    // blank, or is empty.
    st.levels = levelText + s + QStringLiteral(" and ") + e + QStringLiteral(" ") + statusCondition +
                levelCondition + levelOrder;
    st.jobs = jobColumns + QStringLiteral(" where dtAddedDate between ") + s + QStringLiteral(" and ") + e +
              QStringLiteral(" ") + jobCondition + statusCondition;
    // The job filter sits inside the bracket, where it narrows the jobs; the order after the
    // bracket sorts the reminders themselves.
    st.reminders = kReminderHead +
                   QStringLiteral(" select nJobId from tbJobMaster  where dtAddedDate between ") + s +
                   QStringLiteral(" and ") + e + reminderCondition + statusCondition +
                   QStringLiteral(" ) order by dtAddedDate ");
    st.followUps = kFollowUpHead +
                   QStringLiteral(" select nJobId from tbJobMaster where dtAddedDate between ") + s +
                   QStringLiteral(" and ") + e + followUpCondition + statusCondition +
                   QStringLiteral(" ) order by dtAddedDate ");
    return st;
}

// Index 0 stands for no filter whatever its text says. Another index whose text has no code also
// gives no condition, instead of a statement that breaks off after the equals sign.
QString StatusCondition(int selectedIndex, const QString& statusText)
{
    if (selectedIndex == 0)
        return QString();
    const QString code = Module_Common::GetLeftOf(statusText, QStringLiteral("-"));
    if (code.isEmpty())
        return QString();
    return QStringLiteral(" and nStatus = ") + Module_Common::SqlNumber(code);
}

// Brings a level's day and a job's moment within that day to the same text, which is how jobs find
// their date level.
QString DayText(const QString& field)
{
    if (field.isEmpty())
        return QString();
    bool ok = false;
    const QDateTime when = Module_Common::ParseDate(field, &ok);
    if (!ok || !when.isValid())
        return field;
    return Module_Common::FormatDate(when, QStringLiteral("dd/mm/yyyy"));
}

} // namespace QueryRules
