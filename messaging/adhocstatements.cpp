#include "messaging/adhocstatements.h"

#include "foundation/textutil.h"
#include "jobentry/newjobrules.h"

#include <QUrl>

using Module_Common::SqlText;

namespace AdhocStatements {
namespace {

bool HasWide(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 255)
            return true;
    return false;
}

// The condition that leaves the group pagers (pager numbers ending in "Grp") out. SQL Server
// keeps the statement's own form; the embedded database takes the equivalent RIGHT.
QString NotGroupPager(const QString& column, bool sqlServer)
{
    if (sqlServer)
        return QStringLiteral("SUBSTRING(") + column + QStringLiteral(", LEN(") + column +
               QStringLiteral(") - 2, 3) <> 'Grp'");
    return QStringLiteral("right(") + column + QStringLiteral(",3) <> 'Grp'");
}

bool AllOf(const QString& value) { return value.isEmpty() || value == QLatin1String("*"); }

} // namespace

QString PropertiesSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

QString PeopleSql(const QString& property, const QString& department, Variant variant, bool sqlServer)
{
    QString sql = QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup");
    const bool byProperty = !property.isEmpty();
    if (byProperty) {
        sql += QStringLiteral(" where sProperty = ") + SqlText(property);
        if (!AllOf(department))
            sql += QStringLiteral(" AND sDepartment=") + SqlText(department);
    }
    if (variant == Variant::Adhoc)
        sql += (byProperty ? QStringLiteral(" AND ") : QStringLiteral(" where ")) +
               NotGroupPager(QStringLiteral("sPagerNo"), sqlServer);
    return sql + QStringLiteral(" order by sPagerNo");
}

QString DepartmentsSql(const QString& property)
{
    return QStringLiteral("select distinct sDepartment from tbPagingGroup where sProperty=") +
           SqlText(property) + QStringLiteral(" order by sDepartment");
}

QString AllGroupsSql()
{
    return QStringLiteral("select distinct sGroupName from tbPagingGroupDetail order by sGroupName");
}

QString GroupsWithPrefixSql(const QString& prefix)
{
    return QStringLiteral("select distinct sGroupName from tbPagingGroupDetail where left(sGroupName,") +
           QString::number(prefix.size()) + QStringLiteral(")=") + SqlText(prefix) +
           QStringLiteral(" order by sGroupName");
}

QString PropertyCountSql() { return QStringLiteral("Select count(*) from blockno"); }

QString GroupPrefixSql(const QString& property)
{
    return QStringLiteral("select sGroupMobile from BlockNo where BlockDesc =") + SqlText(property);
}

QString GroupMembersSql(const QString& group, Variant variant, bool sqlServer)
{
    QString sql = QStringLiteral(
        "select tbPagingGroupDetail.sPagerNo,tbPagingGroup.sCallingNo,tbPagingGroup.sPagingName from "
        "tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup ");
    if (variant == Variant::Adhoc)
        sql += QStringLiteral("ON tbPagingGroupDetail.sCallingNo=tbPagingGroup.sCallingNo where "
                              "tbPagingGroupDetail.sGroupName=") +
               SqlText(group) + QStringLiteral(" AND (") +
               NotGroupPager(QStringLiteral("tbPagingGroup.sPagerNo"), sqlServer) + QLatin1Char(')');
    else
        sql += QStringLiteral("ON tbPagingGroupDetail.sPagerNo=tbPagingGroup.sPagerNo where "
                              "tbPagingGroupDetail.sGroupName=") +
               SqlText(group);
    return sql + QStringLiteral(" order by tbPagingGroupDetail.sPagerNo");
}

QString GroupMemberCountSql(const QString& group)
{
    return QStringLiteral("select count(sCallingNo) from tbPagingGroupDetail where sGroupName = ") +
           SqlText(group);
}

QString SpeedDialSql(const QString& code, const QString& property)
{
    QString sql = QStringLiteral("select * from tbEmergency where code=") + SqlText(code);
    if (!AllOf(property))
        sql += QStringLiteral(" AND sProperty=") + SqlText(property);
    return sql;
}

QString CodeListSql(const QString& property)
{
    if (AllOf(property))
        return QStringLiteral("select * from tbEmergency ORDER BY code");
    return QStringLiteral("select * from tbEmergency where sProperty=") + SqlText(property) +
           QStringLiteral(" ORDER BY code");
}

QString CodeSearchSql(const QString& search, const QString& property, bool sqlServer)
{
    const QString text = search.trimmed();
    if (text.isEmpty())
        return QStringLiteral("select * from tbEmergency ORDER BY code");
    QString sql = QStringLiteral("select * from tbEmergency where sMessage ") +
                  NewJobRules::LikeContains(text, sqlServer);
    if (sqlServer && !AllOf(property))
        sql += QStringLiteral(" AND sProperty=") + SqlText(property);
    return sql;
}

QString DMCodeListSql(const QString& caseGroup)
{
    if (AllOf(caseGroup))
        return QStringLiteral("select * from tbDMCode ORDER BY dept,items");
    return QStringLiteral("select * from tbDMCode where ServiceCode=") + SqlText(caseGroup) +
           QStringLiteral(" ORDER BY dept,items");
}

QString DMCodeSearchSql(const QString& search, const QString& caseGroup, bool sqlServer)
{
    const QString text = search.trimmed();
    if (text.isEmpty())
        return QStringLiteral("select * from tbDMCode ORDER BY dept,items");
    const QString head =
        QStringLiteral("select * from tbDMCode where Items ") + NewJobRules::LikeContains(text, sqlServer);
    if (!sqlServer)
        return head;
    if (AllOf(caseGroup))
        return head + QStringLiteral(" ORDER BY dept,items");
    return head + QStringLiteral(" AND ServiceCode=") + SqlText(caseGroup) +
           QStringLiteral(" ORDER BY dept,items");
}

QString HistorySql(const QDate& from, const QDate& to, const QString& search, HistorySearch where)
{
    QString sql = QStringLiteral(
        "select "
        "tbGroupPaging.AdhocID,tbGroupPaging.dtAddedDate,tbGroupPaging.sAddedBy,tbGroupPaging.sRemarks,"
        "tbGroupPaging.sPagingGroupNo,tbPagingGroup.sPagerNo,tbGroupPaging.dtReadDate,tbGroupPaging.nPicture "
        "from tbGroupPaging  LEFT OUTER JOIN tbPagingGroup ON "
        "tbGroupPaging.sPagingGroupNo=tbPagingGroup.sCallingNo "
        "where right(tbPagingGroup.sPagerNo,3) <> 'Grp' AND dtAddeddate between '");
    sql += from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00' AND '") +
           to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59'");
    if (!search.isEmpty() && where != HistorySearch::None) {
        // The search text as typed (blanks included), matched literally.
        const QString like = NewJobRules::LikeContains(search, false);
        if (where == HistorySearch::Description)
            sql += QStringLiteral(" AND tbGroupPaging.sRemarks ") + like;
        else if (where == HistorySearch::Recipient)
            sql += QStringLiteral(" AND tbPagingGroup.sPagerNo ") + like;
        else
            sql += QStringLiteral(" AND (tbGroupPaging.sRemarks ") + like +
                   QStringLiteral(" OR tbPagingGroup.sPagerNo ") + like + QLatin1Char(')');
    }
    return sql + QStringLiteral(" order by AdhocID desc");
}

QString SenderSql(const QString& addedBy)
{
    return QStringLiteral("select sCallingno,sPagerNo from tbPagingGroup where sCallingno=") +
           SqlText(addedBy);
}

QString MessagePhotosSql(const QString& messageId)
{
    return QStringLiteral("select * from tbMobilePhoto where nJobID=") + Module_Common::SqlNumber(messageId) +
           QStringLiteral(" AND nPhotoType='Message'");
}

QString PhotoBaseUrl(const QString& urlSetting, const QString& serverAddress)
{
    return urlSetting.isEmpty() ? QStringLiteral("http://") + serverAddress : urlSetting;
}

QString PhotoAddress(const QString& baseUrl, const QString& sPath)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + sPath;
}

bool IsEndpointAddress(const QString& address, const QString& baseUrl)
{
    const QUrl url = QUrl(address).adjusted(QUrl::NormalizePathSegments);
    const QUrl base = QUrl(baseUrl).adjusted(QUrl::NormalizePathSegments);
    if (!url.isValid() || !base.isValid() || url.isRelative() || address.contains(QLatin1Char('\\')))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (scheme != base.scheme().toLower() || !url.userInfo().isEmpty())
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || url.host().isEmpty() ||
        url.port(defaultPort) != base.port(defaultPort))
        return false;
    QString basePath = base.path();
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    const QString path = url.path();
    if (path.contains(QStringLiteral("/../")) || path.endsWith(QStringLiteral("/..")))
        return false;
    return path.startsWith(basePath) && path.size() > basePath.size();
}

Limit MessageLimit(const QString& text, bool gcm)
{
    if (gcm)
        return {900, 900};
    return HasWide(text) ? Limit{140, 260} : Limit{256, 260};
}

Limit TemplateLimit(const QString& text, bool gcm)
{
    const bool wide = HasWide(text);
    if (gcm)
        return wide ? Limit{370, 370} : Limit{900, 900};
    return wide ? Limit{140, 300} : Limit{256, 300};
}

QString AppendTemplate(const QString& text, const QString& templateText, bool gcm)
{
    const int n = TemplateLimit(text, gcm).limit;
    if (text.size() >= n)
        return text;
    return text + templateText.left(n - text.size());
}

QString MessagePrefix(const QString& userId)
{
    return QStringLiteral("From: ") + userId + QStringLiteral("--> ");
}

} // namespace AdhocStatements
