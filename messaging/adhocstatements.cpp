#include "messaging/adhocstatements.h"

#include "foundation/editorstatements.h"
#include "foundation/textutil.h"
#include "jobentry/newjobrules.h"

#include <QUrl>

#include <algorithm>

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

// The speed-dial codes of one property: its own and those stored for every property ("*").
QString CodesOfProperty(const QString& property)
{
    return QStringLiteral("(sProperty=") + SqlText(property) + QStringLiteral(" OR sProperty='*')");
}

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
    // A member is the directory's entry of its pager (a calling number two entries share names
    // neither alone).
    QString sql = QStringLiteral(
                      "select tbPagingGroupDetail.sPagerNo,tbPagingGroup.sCallingNo,tbPagingGroup.sPagingName from "
                      "tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup ON ") +
                  Module_Common::KeyJoinSql(QStringLiteral("tbPagingGroupDetail.sPagerNo"), QStringLiteral("tbPagingGroup.sPagerNo")) +
                  QStringLiteral(" where tbPagingGroupDetail.sGroupName=") + SqlText(group);
    if (variant == Variant::Adhoc)
        sql += QStringLiteral(" AND (") + NotGroupPager(QStringLiteral("tbPagingGroup.sPagerNo"), sqlServer) +
               QLatin1Char(')');
    return sql + QStringLiteral(" order by tbPagingGroupDetail.sPagerNo");
}

QString GroupMemberNumbersSql(const QString& group)
{
    return QStringLiteral("select sCallingNo from tbPagingGroupDetail where sGroupName = ") + SqlText(group);
}

QString SpeedDialSql(const QString& code, const QString& property)
{
    QString sql = QStringLiteral("select * from tbEmergency where ") +
                  Module_Common::KeyConditionSql({{QStringLiteral("code"), code}});
    if (!AllOf(property))
        sql += QStringLiteral(" AND ") + CodesOfProperty(property);
    return sql;
}

QString CodeListSql(const QString& property)
{
    if (AllOf(property))
        return QStringLiteral("select * from tbEmergency ORDER BY code");
    return QStringLiteral("select * from tbEmergency where ") + CodesOfProperty(property) +
           QStringLiteral(" ORDER BY code");
}

QString CodeSearchSql(const QString& search, const QString& property, bool sqlServer)
{
    const QString text = search.trimmed();
    // The picker offers only the codes the recall accepts: those of the property shown and those
    // stored for every property, on either database.
    if (text.isEmpty())
        return CodeListSql(property);
    QString sql = QStringLiteral("select * from tbEmergency where sMessage ") +
                  NewJobRules::LikeContains(text, sqlServer);
    if (!AllOf(property))
        sql += QStringLiteral(" AND ") + CodesOfProperty(property);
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
    // One row per message and recipient, whether or not the recipient is still in the paging
    // directory: the recipient's pager number comes from the directory read once, grouped by
    // calling number (a person's pager before a group pager of the same number), so a number
    // with two directory rows lists its message once and a number no longer there lists it with
    // no pager number.
    QString sql = QStringLiteral(
        "select "
        "tbGroupPaging.AdhocID,tbGroupPaging.dtAddedDate,tbGroupPaging.sAddedBy,tbGroupPaging.sRemarks,"
        "tbGroupPaging.sPagingGroupNo,coalesce(pagers.sPerson,pagers.sAny) as sPagerNo,"
        "tbGroupPaging.dtReadDate,tbGroupPaging.nPicture from tbGroupPaging LEFT OUTER JOIN "
        "(select sCallingNo,min(case when right(sPagerNo,3) <> 'Grp' then sPagerNo end) as sPerson,"
        "min(sPagerNo) as sAny from tbPagingGroup group by sCallingNo) pagers ON "
        "tbGroupPaging.sPagingGroupNo=pagers.sCallingNo "
        "where tbGroupPaging.dtAddeddate between '");
    sql += from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00' AND '") +
           to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59'");
    if (!search.isEmpty() && where != HistorySearch::None) {
        // The search text as typed (blanks included), matched literally. A recipient is found by
        // its pager number in the directory or by the number the message went to.
        const QString like = NewJobRules::LikeContains(search, false);
        const QString recipient =
            QStringLiteral("(tbGroupPaging.sPagingGroupNo ") + like +
            QStringLiteral(" OR tbGroupPaging.sPagingGroupNo in (select d.sCallingNo from tbPagingGroup d "
                           "where d.sPagerNo ") +
            like + QStringLiteral("))");
        if (where == HistorySearch::Description)
            sql += QStringLiteral(" AND tbGroupPaging.sRemarks ") + like;
        else if (where == HistorySearch::Recipient)
            sql += QStringLiteral(" AND ") + recipient;
        else
            sql += QStringLiteral(" AND (tbGroupPaging.sRemarks ") + like + QStringLiteral(" OR ") +
                   recipient + QLatin1Char(')');
    }
    return sql + QStringLiteral(" order by tbGroupPaging.AdhocID desc");
}

QString SenderSql(const QString& addedBy)
{
    return QStringLiteral("select sCallingno,sPagerNo from tbPagingGroup where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("sCallingno"), addedBy}});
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

QString FirstCharactersWithin(const QString& text, int n, qsizetype maxUnits)
{
    // Only the first maxUnits units can be kept: the rest is not read (a character ends at a
    // bound whatever follows the next character).
    const QString window = text.left(qMax<qsizetype>(0, maxUnits) + 2);
    const QList<qsizetype> bounds = Module_Common::CharacterBounds(window);
    int k = qBound(0, n, int(bounds.size()) - 1);
    while (k > 0 && bounds.at(k) > maxUnits)
        --k;
    return text.left(bounds.at(k));
}

namespace {

// The message's limit for a text that holds a wide character or not.
Limit MessageLimitOf(bool wide, bool gcm)
{
    if (gcm)
        return {900, 900};
    return wide ? Limit{140, 260} : Limit{256, 260};
}

} // namespace

Limit MessageLimit(const QString& text, bool gcm) { return MessageLimitOf(!gcm && HasWide(text), gcm); }

Fitted FitChange(const QString& before, const QString& after, bool gcm)
{
    using Module_Common::CharacterBounds;
    using Module_Common::CharacterCount;
    // Whole characters within the limit, and no more UTF-16 units than the box, the column and
    // the frame take (a letter with a thousand marks is one character).
    auto fits = [gcm](const QString& text) {
        const Limit l = MessageLimit(text, gcm);
        return CharacterCount(text) <= l.limit && text.size() <= l.maxLength;
    };
    // No limit lets a message hold more units than this. A longer text is never counted whole:
    // the time a change takes follows what the message can keep, not the length of a paste.
    const qsizetype mostUnits = qMax(MessageLimitOf(false, gcm).maxLength, MessageLimitOf(true, gcm).maxLength);
    if (after.size() <= mostUnits && fits(after))
        return {after, QString(), int(after.size())};
    // The change is what lies between the common head and the common tail of the two texts,
    // both ending on whole characters of either text. The bounds of the text after the change
    // are read near the two ends of the change only (a bound depends on the characters before
    // it within its character, and one longer than the message can hold is never kept).
    const QList<qsizetype> beforeBounds = CharacterBounds(before);
    const auto isBound = [](const QList<qsizetype>& bounds, qsizetype at, qsizetype offset = 0) {
        return std::binary_search(bounds.cbegin(), bounds.cend(), at - offset);
    };
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    const QList<qsizetype> headBounds = CharacterBounds(after.left(head + 2));
    while (head > 0 && !(isBound(beforeBounds, head) && isBound(headBounds, head)))
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype tailFrom = qMax<qsizetype>(head, after.size() - tail - mostUnits - 2);
    const QList<qsizetype> tailBounds = CharacterBounds(after.mid(tailFrom));
    while (tail > 0 && !(isBound(beforeBounds, before.size() - tail) &&
                         isBound(tailBounds, after.size() - tail, tailFrom)))
        --tail;
    const QString start = after.left(head);
    const QString end = after.right(tail);
    const QString added = after.mid(head, after.size() - head - tail);
    const bool replaced = before.size() - head - tail > 0;
    // The most of the addition, in whole characters, that lets the text fit. The characters of
    // the head, of a part of the addition and of the tail are counted once each and added up (a
    // text is not counted again for every length tried), over the part of the addition the
    // message could hold at most; the length found is then checked on the whole text, and
    // shortened while the seams join characters otherwise.
    const QString addedWindow = added.left(mostUnits + 2);
    QList<qsizetype> addedBounds = CharacterBounds(addedWindow);
    if (addedWindow.size() < added.size())
        addedBounds.removeLast(); // the window's end, not a character's
    const int outsideCount = CharacterCount(start) + CharacterCount(end);
    const bool outsideWide = HasWide(start) || HasWide(end);
    qsizetype firstWide = 0; // the units of the addition before its first wide character
    while (firstWide < addedWindow.size() && addedWindow.at(firstWide).unicode() <= 255)
        ++firstWide;
    const auto fitsAdded = [&](qsizetype keep) {
        const qsizetype units = addedBounds.at(keep);
        const Limit l = MessageLimitOf(outsideWide || units > firstWide, gcm);
        return outsideCount + keep <= l.limit && start.size() + units + end.size() <= l.maxLength;
    };
    // Fitting only gets harder as more is kept: the longest that fits by count, found by halving.
    qsizetype low = 0, high = addedBounds.size() - 1;
    if (!fitsAdded(low))
        high = -1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fitsAdded(mid))
            low = mid;
        else
            high = mid - 1;
    }
    for (qsizetype keep = high; keep >= 0; --keep) {
        const qsizetype units = addedBounds.at(keep);
        const QString text = start + added.left(units) + end;
        if (!fits(text))
            continue;
        // A change refused whole leaves the text as it was: what it would have replaced (a
        // selection typed over) stays.
        if (units == 0 && replaced && fits(before))
            return {before, added, int(head)};
        return {text, added.mid(units), int(head + units)};
    }
    // Over its limit before the change (no addition to refuse): its first characters stay.
    const Limit limit = MessageLimit(after, gcm);
    const QString kept = FirstCharactersWithin(after, limit.limit, limit.maxLength);
    return {kept, after.mid(kept.size()), int(kept.size())};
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
    const Limit limit = TemplateLimit(text, gcm);
    const int length = Module_Common::CharacterCount(text);
    if (length >= limit.limit || text.size() >= limit.maxLength)
        return text;
    return text + FirstCharactersWithin(templateText, limit.limit - length,
                                                       limit.maxLength - text.size());
}

QString MessagePrefix(const QString& userId)
{
    return QStringLiteral("From: ") + userId + QStringLiteral("--> ");
}

} // namespace AdhocStatements
