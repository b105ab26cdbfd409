/*
 * Builds the SQL text for the duty-manager log (tbDMLog) and its code table (tbDMCode) from plain
 * values; nothing here runs a statement or keeps state between calls. A save goes through
 * InsertSql or UpdateSql, which share the quoting and date helpers at the top. A search goes from
 * Criteria through BuildSearch, which grows a where-clause and a matching print-out formula side
 * by side; the where part then goes to ListSql. Unstorable is a separate check to make beforehand,
 * because the builders themselves do not look for reserved characters.
 */
#include "messaging/dmlogstatements.h"

#include "foundation/captions.h"
#include "foundation/editorstatements.h"
#include "foundation/textutil.h"
#include "jobentry/newjobrules.h"

namespace DMLogStatements {

namespace {

// The surrounding quotes are left to the caller: O'Brien becomes O''Brien and so stays inside its
// literal.
QString Q(const QString& text) { return Module_Common::EscapeSqlQuotes(text); }
QString QT(const QString& text) { return Module_Common::EscapeSqlQuotes(text.trimmed()); }
// Year first and all in digits, so the text reads the same on every station: 5 March 2024 gives
// 2024-03-05.
QString Day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Without quotes and without a fraction: IncidentValue adds both and is the one to use for a
// column, because it also handles a date never set.
QString Incident(const Entry& e)
{
    return Day(e.incidentDate) + QLatin1Char(' ') + e.incidentTime.toString(QStringLiteral("HH:mm:ss"));
}
// A date column's literal: the day quoted, or NULL for a day never set (an empty text is no
// date to PostgreSQL).
QString DayValue(const QDate& d)
{
    // The quotes are part of the result, so callers splice it in bare. Quotes around the call
    // would turn NULL into a text and double those of a real date.
    return d.isValid() ? QLatin1Char('\'') + Day(d) + QLatin1Char('\'') : QStringLiteral("NULL");
}
QString IncidentValue(const Entry& e)
{
    // A full literal looks like '2024-03-05 14:30:00.000', the same shape as Moment() gives the
    // other time columns.
    return e.incidentDate.isValid() ? QLatin1Char('\'') + Incident(e) + QStringLiteral(".000'")
                                    : QStringLiteral("NULL");
}

// Begins with a comma because it is appended to a SET list that already holds an assignment. The
// status must match exactly, letter case included; for other values the result is empty and the
// stamp columns keep what is stored.
QString StatusStamp(const Entry& e, const QDateTime& now, const QString& userId)
{
    if (e.status == QLatin1String("Completed"))
        return QStringLiteral(",ClosedDate='") + Moment(now) + QStringLiteral("',ClosedBy='") + Q(userId) +
               QStringLiteral("'");
    if (e.status == QLatin1String("Cancelled"))
        return QStringLiteral(",CancelledDate='") + Moment(now) + QStringLiteral("',CancelledBy='") +
               Q(userId) + QStringLiteral("'");
    return {};
}

// The same stamp as columns and values of an insert: "" and "" for a status that has none.
struct InsertStamp {
    QString columns; // ",ClosedDate,ClosedBy"
    QString values;  // ",'<moment>','<user>'"
};
// Columns and values are either both filled or both empty, and stand in the same order, because
// InsertSql puts them into two different lists that the database matches by position.
InsertStamp StatusStampColumns(const Entry& e, const QDateTime& now, const QString& userId)
{
    const QString values =
        QStringLiteral(",'") + Moment(now) + QStringLiteral("','") + Q(userId) + QLatin1Char('\'');
    if (e.status == QLatin1String("Completed"))
        return {QStringLiteral(",ClosedDate,ClosedBy"), values};
    if (e.status == QLatin1String("Cancelled"))
        return {QStringLiteral(",CancelledDate,CancelledBy"), values};
    return {};
}

// The pattern of a "contains" search, quotes doubled: as it was when the text holds no LIKE
// wildcard; otherwise each wildcard escaped so that it stands for itself, with the ESCAPE clause.
QString LikeBody(const QString& text)
{
    // "[" counts as a wildcard because SQL Server reads it as the start of a character set. The
    // escape character is tested too: left as typed, it would change the meaning of the character
    // after it.
    const bool wild = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) ||
                      text.contains(QLatin1Char('[')) || text.contains(NewJobRules::LikeEscape);
    // Both results carry the closing quote but not the opening one, which the caller writes with
    // Like N'. The text lift gives %lift%' here.
    if (!wild)
        return QStringLiteral("%") + Q(text) + QStringLiteral("%'");
    // An ESCAPE clause belongs to the single LIKE before it. As part of the pattern text it is
    // repeated with each LIKE the pattern is used in, as the two-column room criterion needs.
    return QStringLiteral("%") + Q(NewJobRules::LikeLiteral(text)) + QStringLiteral("%' ESCAPE '") +
           NewJobRules::LikeEscape + QLatin1Char('\'');
}

// Appends one criterion: the first applying one without its " AND ".
void Add(Search& s, const QString& firstWhere, const QString& laterWhere, const QString& firstFormula,
         const QString& laterFormula)
{
    // Taken before anything is appended, and from the where part alone, so both strings have to
    // grow together: a criterion added to one of them only would put the other's " AND " in the
    // wrong place.
    const bool first = s.where.isEmpty();
    s.where += first ? firstWhere : laterWhere;
    s.formula += first ? firstFormula : laterFormula;
}

} // namespace

// Milliseconds are cut off, not rounded: 10:15:30.987 gives 10:15:30.000. NewEntryIdSql relies on
// this when it compares with the text InsertSql stored.
QString Moment(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000");
}

// Columns and values are matched by position alone, so a column added to the list needs its value
// at the same place below. Each value piece closes the literal before it and opens the next one,
// N' for national text.
QString InsertSql(const Entry& e, const QDateTime& now, const QString& userId, SqlDialect::Target target)
{
    const QString columns = QStringLiteral(
        "Insert into tbDMLog (Property,CreatedDate,CreatedBy,Room,GuestName,sCheckIn,sLanguage,sLocation,"
        "ArrivalDate,DepartureDate,sStatus,CaseGroup,CaseDept,IncidentDate,sAttachment,IncidentDetail,"
        "IncidentFinding,bRoom");
    // A new entry saved as Completed or Cancelled is stamped as a save of an existing one is.
    const InsertStamp stamp = StatusStampColumns(e, now, userId);
    // PassThrough is treated as SQL Server. The clause that returns the id stands at a different
    // place for each target: OUTPUT before VALUES, RETURNING at the very end of the statement.
    const bool sqlServer = target == SqlDialect::Target::PassThrough;
    QString sql = columns + stamp.columns + QLatin1Char(')') +
                  (sqlServer ? QStringLiteral(" OUTPUT INSERTED.ID") : QString()) +
                  QStringLiteral(" VALUES (N'");
    sql += QT(e.guest ? e.property : e.property1) + QStringLiteral("','");
    sql += Moment(now) + QStringLiteral("','");
    sql += Q(userId) + QStringLiteral("',N'");
    sql += (e.guest ? QT(e.room) : Q(e.location1)) + QStringLiteral("',N'");
    sql += (e.guest ? QT(e.guestName) : Q(e.requester)) + QStringLiteral("',N'");
    sql += QT(e.checkedIn) + QStringLiteral("',N'");
    sql += QT(e.language) + QStringLiteral("',N'");
    sql += (e.guest ? Q(e.location) : QT(e.department)) + QStringLiteral("',");
    // DayValue brings its own quotes or NULL, so the piece before it ends in a bare comma and the
    // piece after it opens the next literal.
    sql += DayValue(e.arrival) + QLatin1Char(',');
    sql += DayValue(e.departure) + QStringLiteral(",N'");
    sql += QT(e.status) + QStringLiteral("',N'");
    sql += QT(e.caseGroup) + QStringLiteral("',N'");
    sql += QT(e.caseDept) + QStringLiteral("',");
    sql += IncidentValue(e) + QStringLiteral(",'");
    // The count goes in as a quoted number, '3' for three attachments, in the same way as
    // UpdateSql writes it.
    sql += QString::number(e.attachments) + QStringLiteral("',N'");
    sql += QT(e.incident) + QStringLiteral("',N'");
    // The 1 or 0 is bRoom, the last fixed column. The stamp values must come after it because
    // stamp.columns was appended after bRoom in the column list.
    sql += QT(e.finding) + (e.guest ? QStringLiteral("',1") : QStringLiteral("',0")) + stamp.values +
           QLatin1Char(')');
    if (!sqlServer)
        sql += QStringLiteral(" RETURNING ID");
    return sql;
}

QString NewEntryIdSql(const QDateTime& created, const QString& userId)
{
    // The moment has to be the one given to InsertSql as now, since the comparison is on equality.
    // When the user stored two entries within that second, max picks the one with the higher id.
    return QStringLiteral("select max(ID) from tbDMLog where CreatedDate = '") + Moment(created) +
           QStringLiteral("' AND CreatedBy = '") + Q(userId) + QLatin1Char('\'');
}

QString UpdateSql(const Entry& e, const QString& logId, const QDateTime& now, const QString& userId)
{
    // The Property literal is left open here; the next piece closes it.
    QString sql = QStringLiteral("Update tbDMLog set Property = N'") + QT(e.guest ? e.property : e.property1);
    sql += QStringLiteral("',sStatus='") + Q(e.status) + QStringLiteral("',sAttachment ='") +
           QString::number(e.attachments) + QStringLiteral("',IncidentDetail=N'") + QT(e.incident) +
           QStringLiteral("',IncidentFinding=N'") + QT(e.finding) + QStringLiteral("'");
    // Built once because both kinds of case write it, only at different places in the SET list.
    // The order of assignments does not change what is stored.
    const QString caseStep = QStringLiteral(",CaseGroup=N'") + Q(e.caseGroup) +
                             QStringLiteral("',CaseDept=N'") + QT(e.caseDept) + QStringLiteral("'");
    if (e.guest) {
        sql += StatusStamp(e, now, userId);
        sql += QStringLiteral(",ArrivalDate=") + DayValue(e.arrival) + QStringLiteral(",DepartureDate=") +
               DayValue(e.departure);
        // Kept to guest cases: for an inter-department case these columns hold its location,
        // requester and department, which the guest frame's fields would overwrite.
        sql += QStringLiteral(",Room=N'") + Q(e.room) + QStringLiteral("',GuestName=N'") + Q(e.guestName) +
               QStringLiteral("',sCheckIn=N'") + Q(e.checkedIn) + QStringLiteral("',sLanguage=N'") +
               Q(e.language) + QStringLiteral("',sLocation=N'") + Q(e.location) +
               QStringLiteral("',IncidentDate=") + IncidentValue(e);
        sql += caseStep;
    } else {
        sql += caseStep;
        sql += StatusStamp(e, now, userId);
    }
    // This condition is what confines the update to a single entry. The id goes through SqlNumber
    // and stands without quotes.
    sql += QStringLiteral(" where ID =") + Module_Common::SqlNumber(logId.trimmed());
    return sql;
}

QString EntryRowSql(const QString& logId)
{
    return Module_Common::RowByKeySql(QStringLiteral("select * from tbDMLog"), QStringLiteral("ID"), logId);
}

Search BuildSearch(const Criteria& c)
{
    Search s;
    if (!c.room.isEmpty()) {
        const QString t = Q(c.room);
        const QString pattern = LikeBody(c.room);
        // The brackets keep the OR pair together, so that a criterion joined by AND later applies
        // to both columns. The empty later forms hold only while this criterion is the first one
        // added; moved further down, it would vanish from the search.
        Add(s,
            QStringLiteral(" ( Room Like N'") + pattern + QStringLiteral(" or sLocation Like N'") + pattern +
                QStringLiteral(")"),
            {},
            QStringLiteral("({tbDMLog.Room} Like '*") + t +
                QStringLiteral("*' OR {tbDMLog.sLocation} Like '*") + t + QStringLiteral("*')"),
            {});
    }
    if (!c.excludeDates) {
        // Both days whole: from the first moment of the first day up to the start of the day
        // after the last, in the list and in the print-out alike.
        const QString start = Day(c.start) + QStringLiteral(" 00:00:00");
        // From 1 to 3 March 2024 the range is >= 2024-03-01 00:00:00 and < 2024-03-04 00:00:00, so
        // an incident at 23:59:59 on the 3rd is found. addDays carries over the end of a month or
        // year.
        const QString after = Day(c.end.addDays(1)) + QStringLiteral(" 00:00:00");
        const QString whereTail =
            start + QStringLiteral("' AND IncidentDate <'") + after + QStringLiteral("')");
        const QString formulaTail = start + QStringLiteral("') AND {tbDMLog.IncidentDate} < datetime('") +
                                    after + QStringLiteral("')");
        Add(s, QStringLiteral(" (IncidentDate >='") + whereTail,
            QStringLiteral(" AND (IncidentDate >='") + whereTail,
            QStringLiteral("{tbDMLog.IncidentDate} >= datetime('") + formulaTail,
            QStringLiteral(" AND {tbDMLog.IncidentDate} >= datetime('") + formulaTail);
    }
    // The opening quote comes with op or the column text and the closing one with v. Status Opened
    // as the first criterion gives sStatus='Opened' in the where part and
    // {tbDMLog.sStatus}='Opened' in the formula.
    auto equal = [&s](const QString& value, const QString& column, const QString& field, const QString& op) {
        const QString v = Q(value) + QStringLiteral("'");
        Add(s, QLatin1Char(' ') + column + QStringLiteral("='") + v,
            QStringLiteral(" AND ") + column + QStringLiteral("='") + v, field + op + v,
            QStringLiteral(" AND ") + field + op + v);
    };
    // The same "contains" test in two notations: the statement uses % around the text and the
    // formula uses *, so the formula takes the quoted text and not the LIKE pattern.
    auto like = [&s](const QString& value, const QString& column, const QString& field) {
        const QString t = Q(value);
        const QString pattern = LikeBody(value);
        Add(s, QLatin1Char(' ') + column + QStringLiteral(" Like N'") + pattern,
            QStringLiteral(" AND ") + column + QStringLiteral(" Like N'") + pattern,
            field + QStringLiteral(" Like '*") + t + QStringLiteral("*'"),
            QStringLiteral(" AND ") + field + QStringLiteral(" Like '*") + t + QStringLiteral("*'"));
    };
    const QString all = QStringLiteral("All");
    // Only the exact word All switches a combo's criterion off. An empty text is a criterion like
    // another one and finds the entries whose column is empty.
    if (c.status != all)
        equal(c.status, QStringLiteral("sStatus"), QStringLiteral("{tbDMLog.sStatus}"), QStringLiteral("='"));
    if (!c.guestName.isEmpty())
        like(c.guestName, QStringLiteral("GuestName"), QStringLiteral("{tbDMLog.GuestName}"));
    if (!c.incidentDetail.isEmpty())
        like(c.incidentDetail, QStringLiteral("IncidentDetail"), QStringLiteral("{tbDMLog.IncidentDetail}"));
    if (c.createdBy != all)
        equal(c.createdBy, QStringLiteral("CreatedBy"), QStringLiteral("{tbDMLog.CreatedBy}"),
              QStringLiteral(" ='"));
    if (c.caseGroup != all)
        equal(c.caseGroup, QStringLiteral("CaseGroup"), QStringLiteral("{tbDMLog.CaseGroup}"),
              QStringLiteral(" ='"));
    if (c.caseDept != all)
        equal(c.caseDept, QStringLiteral("CaseDept"), QStringLiteral("{tbDMLog.CaseDept}"),
              QStringLiteral(" ='"));
    if (c.property != all) {
        const QString v = Q(c.property) + QStringLiteral("'");
        Add(s, QStringLiteral("property='") + v, QStringLiteral(" AND property='") + v,
            QStringLiteral("{tbDMLog.Property}='") + v, QStringLiteral(" AND {tbDMLog.Property} ='") + v);
    }
    return s;
}

QString ListSql(const QString& where)
{
    QString sql = QStringLiteral("select * from tbDMLog");
    // The where text comes without the word Where, so an empty one must leave the word out as
    // well; the whole log is listed then.
    if (!where.isEmpty())
        sql += QStringLiteral(" Where ") + where;
    return sql + QStringLiteral(" order by IncidentDate desc");
}

QString PropertiesSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }
QString CaseGroupsSql()
{
    return QStringLiteral("select distinct ServiceCode from tbDMCode order by ServiceCode");
}
QString CaseDepartmentsSql() { return QStringLiteral("select dept,items from tbDMCode order by dept,items"); }
QString CreatorsSql() { return QStringLiteral("select distinct CreatedBy from tbDMLog order by CreatedBy"); }
QString DepartmentsSql()
{
    return QStringLiteral("select distinct sDepartment from tbPagingGroup order by sDepartment");
}

QString RequestersSql(const QString& department, const QString& blockDesc)
{
    // With no property the condition on sProperty is left out altogether; comparing it with an
    // empty text would find only staff stored without a property.
    if (blockDesc.isEmpty())
        return QStringLiteral(
                   "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sDepartment=") +
               Module_Common::SqlText(department.trimmed()) + QStringLiteral(" order by sPagingName");
    return QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sProperty=") +
           Module_Common::SqlText(blockDesc) + QStringLiteral(" AND sDepartment=") +
           Module_Common::SqlText(department.trimmed()) + QStringLiteral(" order by sPagingName");
}

QString RoomSql(const QString& room)
{
    return QStringLiteral(
               "select * from Room LEFT OUTER JOIN tbVIP on Room.VIP = tbVIP.VIP where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("Room.RoomNo"), room}});
}

QString BlockDescOf(const QString& propertyEntry)
{
    // Only the first dash parts the entry: "2 - North-East Wing" gives "North-East Wing". An entry
    // without a dash is taken whole.
    const qsizetype dash = propertyEntry.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return propertyEntry.trimmed();
    return propertyEntry.mid(dash + 1).trimmed();
}

QString Unstorable(const QList<NamedText>& texts, const QString& doing)
{
    // Stops at the first reserved character of the first text that has one, so the order of the
    // list decides which field is named. The three values are put in by one arg call, so a "%2"
    // within a name is not taken for a placeholder.
    for (const NamedText& t : texts)
        for (const QChar c : t.text)
            if (c.unicode() >= 2 && c.unicode() <= 6)
                return Module_Main::CaptionText(1816, QStringLiteral("%1 holds %2, which cannot be %3. Remove it and "
                                                                     "try again."))
                    .arg(t.name, MsgFrame::CharName(c), doing);
    return QString();
}

QString CodeListSql() { return QStringLiteral("Select * from tbDMCode order by ServiceCode,Dept,items"); }

QString CodeInsertSql(const QString& serviceCode, const QString& dept, const QString& items)
{
    return QStringLiteral("Insert into tbDMCode (Servicecode,dept,items) VALUES (") +
           Module_Common::SqlNText(serviceCode.trimmed()) + QLatin1Char(',') +
           Module_Common::SqlNText(dept.trimmed()) + QLatin1Char(',') +
           Module_Common::SqlNText(items.trimmed()) + QLatin1Char(')');
}

QString CodeRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(QStringLiteral("Select * from tbDMCode"), QStringLiteral("id"), id);
}

QString CodeUpdateSql(const QString& serviceCode, const QString& dept, const QString& items,
                      const QString& id)
{
    return QStringLiteral("Update tbDMCode Set ServiceCode = ") + Module_Common::SqlNText(serviceCode) +
           QStringLiteral(",dept= ") + Module_Common::SqlNText(dept) + QStringLiteral(",items=") +
           Module_Common::SqlNText(items) + QStringLiteral(" where id = ") +
           Module_Common::SqlNumber(id.trimmed());
}

QStringList CodeDeleteSql(const QStringList& ids)
{
    // With 25 ids the list holds three statements, for 11, 11 and 3 ids, and all of them have to
    // be run for the whole selection to go.
    return Module_Common::BatchedDeleteStatements(QStringLiteral("delete from tbDMCode where "),
                                                  QStringLiteral("id"), ids, 11);
}

} // namespace DMLogStatements
