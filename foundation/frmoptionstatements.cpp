// The options dialog's statements, filters and checks.
#include "foundation/frmoptionstatements.h"

#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

namespace OptionStatements {
namespace {

// Builds the SQL text, filter fragments and key texts from plain values, and converts typed text
// to a 16-bit number; nothing here runs a statement. The per-user reads end through ReadWhere and
// the updates through WhereUser, so each of them names one user's row in tbSecurityUser.
// SaveStatements lists the four update builders over a single RowValues, and of these only the
// dates depend on the dialect flag. The two filter builders give a parenthesised OR group, or an
// empty string when no entry is 1.
QString WhereUser(const QString& userId)
{
    return QStringLiteral(" where sUserId = ") + Module_Common::SqlText(userId);
}

QString ReadWhere(const QString& head, const QString& userId)
{
    return head + QStringLiteral(" from tbSecurityUser where sUserID =") + Module_Common::SqlText(userId);
}

} // namespace

QString PropertyListSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

QString ShowBySql(const QString& userId)
{
    return ReadWhere(QStringLiteral("select sShowByType,sShowAddedBy"), userId);
}

QString JobTypesAndDatesSql(const QString& userId)
{
    return ReadWhere(QStringLiteral("select JobType1,JobType2,JobType3,JobType4,JobType5,JobType6,JobType7,"
                                    "JobType8,JobType9,UseSystemDate,StartDate,Enddate"),
                     userId);
}

QString StatusesSql(const QString& userId)
{
    return ReadWhere(
        QStringLiteral("select nStatus0,nStatus1,nStatus2,nStatus3,nStatus4,nStatus5,RefreshTime"), userId);
}

QString JobDetailSql() { return QStringLiteral("select * from tbJobDetail order by sJobType"); }

QString DateLiteral(const QDateTime& when, bool sqlServer)
{
    if (sqlServer)
        return QLatin1Char('\'') +
               Module_Common::FormatDate(when, QStringLiteral("yyyy-mm-dd hh:mm:ss.000")) + QLatin1Char('\'');
    return QLatin1Char('#') + Module_Common::FormatDate(when, QStringLiteral("dd/mmm/yyyy hh:mm:ss")) +
           QLatin1Char('#');
}

// Both dates are written whatever useSystemDate holds, so the range is stored even while the flag
// says not to use it. Their order is not checked here.
QString DatesStatement(const RowValues& v, bool sqlServer)
{
    return QStringLiteral("Update tbSecurityUser Set UseSystemDate = ") +
           Module_Common::SqlNumber(v.useSystemDate) + QStringLiteral(",StartDate=") +
           DateLiteral(v.startDate, sqlServer) + QStringLiteral(",EndDate=") +
           DateLiteral(v.endDate, sqlServer) + WhereUser(v.userId);
}

QString ShowByStatement(const RowValues& v)
{
    return QStringLiteral("Update tbSecurityUser Set sShowByType = ") + Module_Common::SqlText(v.showByType) +
           QStringLiteral(",sShowAddedBy=") + Module_Common::SqlText(v.showAddedBy) + WhereUser(v.userId);
}

QString JobTypesStatement(const RowValues& v)
{
    QString sql = QStringLiteral("Update tbSecurityUser Set ");
    // The array counts from 0 and the columns from 1: jobTypes[0] goes to JobType1 and jobTypes[8]
    // to JobType9.
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QStringLiteral("JobType") + QString::number(i + 1) + QLatin1Char('=') +
               Module_Common::SqlNumber(v.jobTypes[i]);
    }
    return sql + WhereUser(v.userId);
}

QString StatusesStatement(const RowValues& v)
{
    QString sql = QStringLiteral("Update tbSecurityUser Set ");
    // Here index and column number agree, from nStatus0 to nStatus5, unlike the job types.
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QStringLiteral("nStatus") + QString::number(i) + QLatin1Char('=') +
               Module_Common::SqlNumber(v.statuses[i]);
    }
    // The leading comma relies on the loop having written at least one assignment before it.
    return sql + QStringLiteral(",RefreshTime=") + Module_Common::SqlNumber(v.refreshTime) +
           WhereUser(v.userId);
}

QStringList SaveStatements(const RowValues& v, bool sqlServer)
{
    // The four updates set separate columns of the same row, so none overwrites what another
    // wrote.
    return {DatesStatement(v, sqlServer), ShowByStatement(v), JobTypesStatement(v), StatusesStatement(v)};
}

QString LocationText(bool room, bool commonArea)
{
    if (room && commonArea)
        return QStringLiteral("3");
    if (room)
        return QStringLiteral("1");
    // Neither box ticked gives the same "2" as the common area alone.
    return QStringLiteral("2");
}

QString AddedByText(int chosenOption)
{
    if (chosenOption == 0)
        return QStringLiteral("1");
    if (chosenOption == 1)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

QString JobTypeFilter(const std::array<int, 9>& jobTypes)
{
    QString filter;
    for (int i = 0; i < 9; ++i) {
        if (jobTypes[i] != 1)
            continue;
        // The first match opens the bracket and later ones add OR. With entries 0 and 2 at 1 the
        // result is (a.sJobType = '001' OR a.sJobType = '003'). The fixed "00" gives
        // three-character codes only while i + 1 has a single digit, and the query using the
        // filter must name its job table a.
        filter += (filter.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR ")) +
                  QStringLiteral("a.sJobType = '00") + QString::number(i + 1) + QLatin1Char('\'');
    }
    if (!filter.isEmpty())
        filter += QLatin1Char(')');
    return filter;
}

QString StatusFilter(const std::array<int, 6>& statuses)
{
    // The last position stands for status code 7, not 5, so position and code must not be mixed
    // up: entries 0 and 5 at 1 give (a.nStatus = 0 OR a.nStatus = 7).
    static const int codes[6] = {0, 1, 2, 3, 4, 7};
    QString filter;
    for (int i = 0; i < 6; ++i) {
        if (statuses[i] != 1)
            continue;
        filter += (filter.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR ")) +
                  QStringLiteral("a.nStatus = ") + QString::number(codes[i]);
    }
    if (!filter.isEmpty())
        filter += QLatin1Char(')');
    return filter;
}

QString PropertyKeyText(int currentIndex)
{
    return currentIndex == 0 ? QStringLiteral("*") : QString::number(currentIndex);
}

bool ToInteger16(const QString& text, qint16& value)
{
    // This test comes first so that text that is no number is reported as a type mismatch. On this
    // path value keeps what it held, while the conversion below assigns it even when ok ends up
    // false.
    if (!Module_Common::IsNumeric(text)) {
        Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        return false;
    }
    bool ok = false;
    value = Module_Common::ToInteger(text, &ok);
    return ok;
}

} // namespace OptionStatements
