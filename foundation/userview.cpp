// The user's view: the four reads of the user's row and the clauses built from them.
#include "foundation/userview.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/captions.h"
#include "foundation/textutil.h"

#include <QSettings>

namespace UserView {
namespace {

// The flag is compared as a number taken from its text, so 2 or -1 counts as not set, just as Null
// does.
bool HoldsOne(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    double value = 0;
    return Module_Common::IsNumeric(v.toString(), &value) && value == 1.0;
}

// Appends each set flag's condition: "(" before the first, " OR " before the others, ")" at
// the end when anything was appended.
QString OrClause(const QVariantList& flags, const QStringList& conditions)
{
    // The shorter list ends the loop, so a missing flag counts as not set. Flags 1, 0, 1 over
    // conditions A, B, C give "(A", skip B, add " OR C" and close with ")". The parentheses hold
    // the OR group together when the caller joins it to other conditions with AND.
    QString clause;
    for (int i = 0; i < conditions.size() && i < flags.size(); ++i) {
        if (!HoldsOne(flags.at(i)))
            continue;
        clause += (clause.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR ")) + conditions.at(i);
    }
    if (!clause.isEmpty())
        clause += QLatin1Char(')');
    return clause;
}

// The comparison is on the exact text: a value whose text is " 1" or "1.0" gives "3".
QString OneTwoOrThree(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("3");
    const QString text = v.toString();
    if (text == QLatin1String("1") || text == QLatin1String("2"))
        return text;
    return QStringLiteral("3");
}

// Values keep the order of the select list, which the clause builders rely on: they pair flags
// with conditions by position alone.
QVariantList Row(const Module_Common::Recordset& rs, int count)
{
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << rs.Value(i);
    return values;
}

// Reads a date column; a Null leaves the date as it was. False (with the current error) when it
// is no date.
bool DateColumn(const Module_Common::Recordset& rs, int field, QDate& target)
{
    if (rs.Value(field).isNull())
        return true;
    QDateTime when;
    if (!ViewDateFrom(rs.Text(field), when))
        return false;
    // The time of day is dropped. The target is written only after the text has been read as a
    // date, so a failed reading leaves the old date in place.
    target = when.date();
    return true;
}

} // namespace

// Each head ends inside an open quote that the return line closes. ReadUserView takes the columns
// by position, so a change to a select list must be matched by the indexes there.
QString ViewStatement(ViewQuery which, const QString& userId)
{
    QString head;
    switch (which) {
    case ViewQuery::ShowBy:
        head = QStringLiteral("select sShowByType,sShowAddedBy,sDept from tbSecurityUser where sUserID ='");
        break;
    case ViewQuery::JobTypes:
        head = QStringLiteral(
            "select JobType1,JobType2,JobType3,JobType4,JobType5,JobType6,JobType7,JobType8,JobType9 from "
            "tbSecurityUser where sUserID ='");
        break;
    case ViewQuery::Statuses:
        head = QStringLiteral("select nStatus0,nStatus1,nStatus2,nStatus3,nStatus4,nStatus5,RefreshTime from "
                              "tbSecurityUser where sUserID ='");
        break;
    case ViewQuery::Dates:
        head = QStringLiteral(
            "select UseSystemDate,StartDate,EndDate,RefreshTime from tbSecurityUser where sUserID ='");
        break;
    }
    // The doubling keeps a quote in the id from ending the literal: a'b goes in as 'a''b'.
    return head + Module_Common::EscapeSqlQuotes(userId) + QLatin1Char('\'');
}

QString ShowByTypeFrom(const QVariant& sShowByType) { return OneTwoOrThree(sShowByType); }
QString ShowAddedByFrom(const QVariant& sShowAddedBy) { return OneTwoOrThree(sShowAddedBy); }

QString JobTypeFilterFrom(const QVariantList& jobTypeFlags)
{
    QStringList conditions;
    // Flag 0 pairs with '001' and flag 8 with '009'. The two fixed zeros give a three-character
    // code only while i has one digit.
    for (int i = 1; i <= 9; ++i)
        conditions << QStringLiteral("a.sJobType = '00%1'").arg(i);
    return OrClause(jobTypeFlags, conditions);
}

QString StatusFilterFrom(const QVariantList& statusFlags)
{
    // The index is the flag's position, not always the status number. Flags 1, 0, 0, 0, 1, 0 give
    // "(a.nStatus = 0 OR a.nTurnAroundTime > 0)".
    static const QStringList conditions = {
        QStringLiteral("a.nStatus = 0"),         QStringLiteral("a.nStatus = 1"),
        QStringLiteral("a.nStatus = 2"),         QStringLiteral("a.nStatus = 3"),
        QStringLiteral("a.nTurnAroundTime > 0"), QStringLiteral("a.nStatus = 7"),
    };
    return OrClause(statusFlags, conditions);
}

RefreshCheck CheckRefreshTime(const QString& text, int& seconds)
{
    seconds = 0;
    // Text that is no number is caught here with its own error, before the conversion. When the
    // conversion below fails, no error is set here, so the one it leaves stays current.
    if (!Module_Common::IsNumeric(text)) {
        Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        return RefreshCheck::NotANumber;
    }
    bool ok = false;
    const qint16 whole = Module_Common::ToInteger(text, &ok);
    if (!ok)
        return RefreshCheck::NotANumber;
    seconds = whole;
    // A value that is too short is still handed back: 19 gives TooShort with seconds at 19, while
    // 20 gives Ok.
    return seconds < MinimumRefreshSeconds ? RefreshCheck::TooShort : RefreshCheck::Ok;
}

int RefreshTimeFrom(const QVariant& refreshTime)
{
    if (refreshTime.isNull() || !refreshTime.isValid())
        return DefaultRefreshSeconds;
    // The check may set the current error, but a bad stored value is no failure here, so the
    // caller's error state is kept and put back afterwards.
    const bool hadError = Module_Common::HasError();
    const Module_Common::ErrorInfo before = Module_Common::CurrentError();
    int seconds = 0;
    const bool ok = CheckRefreshTime(refreshTime.toString(), seconds) == RefreshCheck::Ok;
    if (hadError)
        Module_Common::SetError(before.number, before.description);
    else
        Module_Common::ClearError();
    // A stored value below the minimum is replaced, not raised to it: 15 gives 60, not 20.
    return ok ? seconds : DefaultRefreshSeconds;
}

QString ViewDateText(const QDate& date)
{
    return Module_Common::FormatDate(date, QStringLiteral("dd/mm/yyyy"));
}

bool ViewDateFrom(const QString& stored, QDateTime& when)
{
    bool ok = false;
    // The result is written to when even if the reading fails, so a caller must look at the return
    // value before using it.
    when = Module_Common::ParseDate(stored.trimmed(), &ok);
    if (!ok) {
        Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        return false;
    }
    return true;
}

DateRange ViewDateRange()
{
    if (Globals::User.UseSystemDate) {
        // The clock is read once so that both ends are the same day. EndDate in the shared user
        // data is left alone; only StartDate is overwritten.
        const QDate today = Clock::Today();
        Globals::User.StartDate = today;
        return {today, today};
    }
    return {Globals::User.StartDate, Globals::User.EndDate};
}

QString RightsStatement(const QString& userId)
{
    // The join goes from the user's row to its group and on to the group's functions. No quotes
    // are added around the id here, because SqlText supplies them, unlike in ViewStatement.
    return QStringLiteral("Select FunctionID From tbSecurityUserGroupFunction, tbSecurityUser") +
           QStringLiteral("  Where tbSecurityUserGroupFunction.UserGroupId = tbSecurityUser.UserGroupId  And "
                          "sUserId = ") +
           Module_Common::SqlText(userId);
}

QString RightsJobTypeStatement(const QString& userId)
{
    return QStringLiteral("Select sJobType From tbSecurityFunctionGroup") +
           QStringLiteral("  Where sUserID = ") + Module_Common::SqlText(userId);
}

namespace {

// One read of the user's view: its first row, or none (a user without a row keeps the values
// as they were). A read that failed is told (the login does not go on: a view not read is no
// view) and gives false, the current error set.
bool ReadViewRow(ViewQuery query, const QString& userId, Module_Common::Recordset& row)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(ViewStatement(query, userId));
    // A null pointer means the read failed. A read that worked but found nothing still gives a
    // recordset, at its end, which the callers test with IsEOF.
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        const QString why = read.Why();
        QString what = Module_Main::CaptionText(1446, QStringLiteral("your view"));
        // The caption opens a sentence in the message, hence the capital. It must hold at least
        // one character.
        what[0] = what.at(0).toUpper();
        read.Tell(nullptr, what,
                  Module_Main::CaptionText(1423, QStringLiteral("You are not logged in: log in again in a moment.")));
        // Set after the message has been told, so that the reason for the failure is the current
        // error when false goes back.
        Module_Common::SetError(Module_Common::ErrNo::Database, why);
        return false;
    }
    row = *rs;
    return true;
}

} // namespace

bool ReadUserView(const QString& userId)
{
    using Module_Common::Recordset;
    {
        Recordset rs;
        if (!ReadViewRow(ViewQuery::ShowBy, userId, rs))
            return false;
        // With a row present, Null columns still overwrite the old values, with "3"; only a
        // missing row leaves them.
        if (!rs.IsEOF()) {
            Globals::User.ShowByType = ShowByTypeFrom(rs.Value(0));
            Globals::User.ShowAddedBy = ShowAddedByFrom(rs.Value(1));
        }
    }
    {
        Recordset rs;
        if (!ReadViewRow(ViewQuery::JobTypes, userId, rs))
            return false;
        // A row with no flag set stores an empty filter in place of the previous one.
        if (!rs.IsEOF())
            Globals::User.UserJobTypeFilter = JobTypeFilterFrom(Row(rs, 9));
    }
    {
        Recordset rs;
        if (!ReadViewRow(ViewQuery::Statuses, userId, rs))
            return false;
        // Six columns are taken because the seventh in that select list is no flag.
        if (!rs.IsEOF())
            Globals::User.UserStatusFilter = StatusFilterFrom(Row(rs, 6));
    }
    Recordset rs;
    if (!ReadViewRow(ViewQuery::Dates, userId, rs))
        return false;
    if (rs.IsEOF())
        return true;
    if (!rs.Value(0).isNull()) {
        bool ok = false;
        const qint16 useSystemDate = Module_Common::ToInteger(rs.Text(0).trimmed(), &ok);
        if (!ok)
            return false;
        Globals::User.UseSystemDate = TodayOnly(useSystemDate);
    }
    // The dates are taken in turn, so a bad end date fails the read with the new start date
    // already stored.
    if (!DateColumn(rs, 1, Globals::User.StartDate) || !DateColumn(rs, 2, Globals::User.EndDate))
        return false;
    // A Null here gives the default interval, whereas Null dates above keep the values they had.
    Globals::User.RefreshTime = RefreshTimeFrom(rs.Value(3));
    return true;
}

std::unique_ptr<QSettings> UserRegistrySettings()
{
    // The executable's name is passed as QSettings' organization name, with no application name,
    // so the keys lie directly under it.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName());
}

QString LastLoginUser()
{
    return UserRegistrySettings()->value(QStringLiteral("Security/LastLoginUser")).toString();
}

void SetLastLoginUser(const QString& userId)
{
    auto settings = UserRegistrySettings();
    settings->setValue(QStringLiteral("Security/LastLoginUser"), userId);
    settings->sync();
}

} // namespace UserView
