// The census of the key compares: every statement the program's builders write with the key
// compare (upper(ltrim(rtrim(column))) = upper(N'value'), or the same on both sides of a join) on
// a table that grows with use (Module_Common::TablesThatGrow) is answered from a key index, on
// both roads (SQLite: EXPLAIN QUERY PLAN; PostgreSQL: EXPLAIN with sequential scans priced out,
// so an empty table plans as a large one). The builders come from the program's sources: every
// function that writes the compare, or uses one that does, is run here with an operator's inputs,
// or is used only by functions that are; a new one is named until it is given its inputs.
#include "demohotelroad.h"
#include "programsources.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/sqldialect.h"
#include "foundation/tablesizes.h"
#include "housekeeping/housekeepingstatements.h"
#include "jobentry/newjobrules.h"
#include "joblookup/jobdetailrules.h"
#include "messaging/adhocstatements.h"
#include "messaging/dmlogstatements.h"
#include "routingconfig/assignroomstatements.h"
#include "routingconfig/callpathstatements.h"
#include "routingconfig/employeerecord.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/schedulestatements.h"
#include "serverlink/frontdeskwindow.h"
#include "serverlink/jobstatements.h"
#include "serverlink/querystatements.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using Roads::Road;
using SqlDialect::Target;

namespace test_keyindexcensus {

namespace HK = Housekeeping;
namespace CP = CallPathStatements;
namespace RS = RoutingStatements;

// One builder's statements as the program asks for them, with an operator's inputs.
struct Census {
    const char* builder; // the function's name as its source defines it
    std::function<QStringList()> statements;
};

const QDate kDay(2026, 3, 5);

QStringList One(const QString& sql) { return {sql}; }

// The look of an editor's Add for its key's other rows, and of its Update of row 1.
QStringList TwinLooks(const QString& table, const QStringList& keyColumns, const QString& idColumn)
{
    QList<QPair<QString, QString>> key;
    for (const QString& column : keyColumns)
        key << QPair<QString, QString>{column, QStringLiteral("K1")};
    return {Module_Common::KeyRowsSql(table, key), Module_Common::KeyRowsSql(table, key, idColumn, QStringLiteral("1"))};
}

const QList<Census>& Builders()
{
    static const QList<Census> census = {
        // The roster (housekeeping).
        {"RoomListSql", [] { return QStringList{HK::RoomListSql(HK::RosterMode::RA, kDay, {QStringLiteral("101")}, 0),
                                                AssignRoomStatements::RoomListSql(QStringLiteral("1"))}; }},
        {"RosterStaffByNameSql", [] { return One(HK::RosterStaffByNameSql(QStringLiteral("Harbour Tower"))); }},
        {"RoomListSql2", [] { return One(HK::RoomListSql2({QStringLiteral("101")}, QStringLiteral("1"))); }},
        {"AssignedListSql", [] { return QStringList{HK::AssignedListSql(HK::RosterMode::RA, kDay, QStringLiteral("RA1")),
                                                    HK::AssignedListSql(HK::RosterMode::Supervisor, kDay, QStringLiteral("SV1"))}; }},
        {"AssignedListSql2", [] { return One(HK::AssignedListSql2(kDay, QStringLiteral("RA1"))); }},
        {"StartedRoomsSql", [] { return One(HK::StartedRoomsSql(kDay, QStringLiteral("RA1"))); }},
        {"StartedRoomsSql2", [] { return One(HK::StartedRoomsSql2(kDay, QStringLiteral("RA1"))); }},
        {"RosterSaveStatements",
         [] {
             const QList<HK::RosterRow> rows{{QStringLiteral("101"), QStringLiteral("RA1"), {}, {}}};
             return HK::RosterSaveStatements(HK::RosterMode::RA, kDay, QStringLiteral("RA1"), rows,
                                             {QStringLiteral("102")}) +
                    HK::RosterSaveStatements(HK::RosterMode::Supervisor, kDay, QStringLiteral("SV1"), rows,
                                             {QStringLiteral("102")});
         }},
        {"RosterSaveStatements2",
         [] {
             return HK::RosterSaveStatements2(kDay, QStringLiteral("SV1"),
                                              {{QStringLiteral("101"), QStringLiteral("RA1"), QStringLiteral("1"), {}},
                                               {QStringLiteral("102"), QStringLiteral("RA1"), QStringLiteral("1"), {}}},
                                              {QStringLiteral("102")});
         }},
        {"RosterListRowsSql",
         [] {
             return QStringList{HK::RosterListRowsSql(HK::RosterMode::RA, false, kDay, QStringLiteral("RA1")),
                                HK::RosterListRowsSql(HK::RosterMode::Supervisor, false, kDay, QStringLiteral("SV1")),
                                HK::RosterListRowsSql(HK::RosterMode::RA, true, kDay, QStringLiteral("SV1"))};
         }},
        {"RosterRoomsElsewhereSql",
         [] {
             return QStringList{HK::RosterRoomsElsewhereSql(HK::RosterMode::RA, false, kDay, QStringLiteral("RA1"),
                                                            {QStringLiteral("101")}),
                                HK::RosterRoomsElsewhereSql(HK::RosterMode::Supervisor, false, kDay,
                                                            QStringLiteral("SV1"), {QStringLiteral("101")}),
                                HK::RosterRoomsElsewhereSql(HK::RosterMode::RA, true, kDay, QStringLiteral("SV1"),
                                                            {QStringLiteral("101")})};
         }},
        {"ReleaseSupervisorSql", [] { return One(HK::ReleaseSupervisorSql(kDay, QStringLiteral("101"))); }},
        {"SupervisedRosterRowSql",
         [] { return One(HK::SupervisedRosterRowSql(kDay, QStringLiteral("SV1"), QStringLiteral("101"))); }},
        // A new job's room and call path (job entry, the server link).
        {"RoomLookupSql", [] { return One(NewJobRules::RoomLookupSql(QStringLiteral("101"), QStringLiteral("1"))); }},
        {"RunnerQuery", [] { return One(FrontDeskJob::RunnerQuery(QStringLiteral("101"), QStringLiteral("120000"))); }},
        {"ExpiryByCodeSql", [] { return One(JobStatements::ExpiryByCodeSql(QStringLiteral("1001"))); }},
        {"ExpiryByTypeSql", [] { return One(JobStatements::ExpiryByTypeSql(QStringLiteral("001"))); }},
        {"RoomByJobType",
         [] { return One(QueryStatements::RoomByJobType(QStringLiteral("1001"), QStringLiteral("101"), QStringLiteral("1200"))); }},
        {"RoomByJobCode",
         [] { return One(QueryStatements::RoomByJobCode(QStringLiteral("1001"), QStringLiteral("101"), QStringLiteral("1200"))); }},
        {"LocationByKey", [] { return One(QueryStatements::LocationByKey(QStringLiteral("L1"), QStringLiteral("1200"))); }},
        {"LocationByCodeAndFloor",
         [] { return One(QueryStatements::LocationByCodeAndFloor(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("1200"))); }},
        {"Divert", [] { return One(QueryStatements::Divert(QStringLiteral("P1"))); }},
        // A job's settler, its reminders' runners (the job views, the follow-up's pages).
        {"SingleJob", [] { return One(QueryStatements::SingleJob(QStringLiteral("10001"))); }},
        {"ReminderByJobId", [] { return One(QueryStatements::ReminderByJobId(QStringLiteral("10001"))); }},
        {"ReminderPagersSql", [] { return One(JobStatements::ReminderPagersSql(10001)); }},
        {"AdderPagerSql", [] { return One(JobDetailRules::AdderPagerSql(QStringLiteral("C1"))); }},
        {"JobCodePath", [] { return One(QueryStatements::JobCodePath(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("1200"))); }},
        {"FloorPath",
         [] { return One(QueryStatements::FloorPath(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1200"))); }},
        // Messaging.
        {"SpeedDialSql", [] { return One(AdhocStatements::SpeedDialSql(QStringLiteral("11"), QStringLiteral("1"))); }},
        {"SenderSql", [] { return One(AdhocStatements::SenderSql(QStringLiteral("C1"))); }},
        {"RoomSql", [] { return One(DMLogStatements::RoomSql(QStringLiteral("101"))); }},
        // Routing configuration: Assign Room, call paths, the directory and groups, schedules.
        {"RoomRowSql", [] { return One(AssignRoomStatements::RoomRowSql(QStringLiteral("101"))); }},
        {"AttendantSql", [] { return One(AssignRoomStatements::AttendantSql(QStringLiteral("Ann"))); }},
        {"ExtensionListSql", [] { return One(CP::ExtensionListSql(QStringLiteral("101"))); }},
        {"ExtensionDuplicateSql",
         [] { return One(CP::ExtensionDuplicateSql(QStringLiteral("101"), QStringLiteral("001"), QStringLiteral("1"))); }},
        {"BatchDuplicatesSql",
         [] { return One(CP::BatchDuplicatesSql({QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("08:00"),
                                                 QStringLiteral("17:00"), QStringLiteral("P1")})); }},
        {"ByJobListSql", [] { return One(CP::ByJobListSql(QStringLiteral("101"))); }},
        {"ByJobDuplicateSql", [] { return One(CP::ByJobDuplicateSql(QStringLiteral("1001"), QStringLiteral("101"))); }},
        {"ExpireTimingRowsOfKeySql", [] { return One(CP::ExpireTimingRowsOfKeySql(QStringLiteral("001"), QStringLiteral("1"))); }},
        {"ExpireTimingDuplicateSql", [] { return One(CP::ExpireTimingDuplicateSql(QStringLiteral("001"), QStringLiteral("1"))); }},
        {"ExpireTimingRowsChange",
         [] {
             QList<int> counts;
             return CP::ExpireTimingRowsChange({{QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("5"),
                                                 QStringLiteral("1"), QStringLiteral("1")}},
                                               {0}, QStringLiteral("7"), &counts);
         }},
        {"ExpireByJobDuplicateSql", [] { return One(CP::ExpireByJobDuplicateSql(QStringLiteral("1001"), QStringLiteral("1"))); }},
        {"EmployeeSql", [] { return One(EmployeeRecord::EmployeeSql(QStringLiteral("E1"))); }},
        {"DirectoryListSql", [] { return One(RS::DirectoryListSql(QStringLiteral("P1"))); }},
        {"GroupsHoldingBothSql", [] { return One(RS::GroupsHoldingBothSql(QStringLiteral("P1"), QStringLiteral("P2"))); }},
        {"DirectoryUpdate",
         [] {
             return RS::DirectoryUpdate({QStringLiteral("P2"), QStringLiteral("C2"), QStringLiteral("Ann"),
                                         QStringLiteral("1"), QStringLiteral("HK")},
                                        QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("C1"));
         }},
        {"GroupMembersSql",
         [] { return QStringList{RS::GroupMembersSql(QStringLiteral("G1")),
                                 AdhocStatements::GroupMembersSql(QStringLiteral("G1"), AdhocStatements::Variant::Adhoc, false),
                                 AdhocStatements::GroupMembersSql(QStringLiteral("G1"), AdhocStatements::Variant::Emergency, false)}; }},
        {"PartnerSql", [] { return QStringList{RS::PartnerSql(true, QStringLiteral("P1")), RS::PartnerSql(false, QStringLiteral("C1"))}; }},
        {"DivertDuplicateSql", [] { return One(RS::DivertDuplicateSql(QStringLiteral("P1"))); }},
        {"DivertOtherOfPagerSql", [] { return One(RS::DivertOtherOfPagerSql(QStringLiteral("P1"), QStringLiteral("1"))); }},
        {"SpeedDialListSql", [] { return One(RS::SpeedDialListSql(QStringLiteral("1"))); }},
        {"SpeedDialUpdate",
         [] { return RS::SpeedDialUpdate({QStringLiteral("11"), QStringLiteral("Fire"), QStringLiteral("1"), QStringLiteral("G1")},
                                         QStringLiteral("1")); }},
        {"JobByCodeSql", [] { return One(RS::JobByCodeSql(QStringLiteral("1001"))); }},
        {"ExpiryLevelsOfCodeSql", [] { return One(RS::ExpiryLevelsOfCodeSql(QStringLiteral("1001"))); }},
        {"JobUpdate", [] { return One(RS::JobUpdate(QStringLiteral("1001"), QStringLiteral("G1"), QStringLiteral("Towel"))); }},
        {"JobDelete", [] { return One(RS::JobDelete(QStringLiteral("1001"))); }},
        {"ExpiryDelete", [] { return One(RS::ExpiryDelete(QStringLiteral("1001"))); }},
        {"JobRowReplace",
         [] {
             QList<int> changed;
             return RS::JobRowReplace({{QStringLiteral("1001"), QStringLiteral("G1"), QStringLiteral("Towel")}}, 0,
                                      QPair<QString, QString>{QStringLiteral("G1"), QStringLiteral("Towels")}, &changed);
         }},
        {"JobDetailSql", [] { return One(ScheduleStatements::JobDetailSql(QStringLiteral("1001"))); }},
        {"LocationNameSql", [] { return One(ScheduleStatements::LocationNameSql(QStringLiteral("L1"))); }},
        {"DuplicateSql", [] { return One(ScheduleStatements::DuplicateSql(QStringLiteral("1001"), QStringLiteral("L1"))); }},
        // The editors' look for a key's other rows, as each window asks for it (an Add's, and an
        // Update's of row 1).
        {"frmRADatabase::cmdAdd_Click",
         [] { return One(Module_Common::KeyRowsSql(QStringLiteral("tbDutyRosterRA"), {{QStringLiteral("Property"), QStringLiteral("1")},
                                                                                     {QStringLiteral("RA"), QStringLiteral("RA1")}})); }},
        {"frmItemCatalogue::ItemKey",
         [] { return TwinLooks(HK::ItemTable(HK::ItemKind::Linen), {QStringLiteral("itemDesc")}, QStringLiteral("itemId")) +
                     TwinLooks(HK::ItemTable(HK::ItemKind::Material), {QStringLiteral("itemDesc")}, QStringLiteral("itemId")); }},
        {"frmAssignRoom::StaffKey", [] { return TwinLooks(QStringLiteral("tbAssignRA"), {QStringLiteral("RAName")}, QStringLiteral("id")); }},
        {"frmEscalation::DirectoryKey", [] { return TwinLooks(QStringLiteral("tbPagingGroup"), {QStringLiteral("sPagerNo")}, QStringLiteral("ID")); }},
        {"frmEscalation::MemberKey",
         [] { return TwinLooks(QStringLiteral("tbPagingGroupDetail"), {QStringLiteral("sGroupName"), QStringLiteral("sPagerNo")},
                               QStringLiteral("ID")); }},
        {"frmAdhocSpeedDial::KeyOf",
         [] { return TwinLooks(QStringLiteral("tbEmergency"), {QStringLiteral("code"), QStringLiteral("sProperty"), QStringLiteral("sPageGroup")},
                               QStringLiteral("id")); }},
        {"frmScheduleJob::cmdUpdate_Click",
         [] { return TwinLooks(QStringLiteral("tbPM"), {QStringLiteral("JobCode"), QStringLiteral("Location")}, QStringLiteral("ID")); }},
        {"frmDMCodeInput::KeyOf",
         [] { return TwinLooks(QStringLiteral("tbDMCode"), {QStringLiteral("ServiceCode"), QStringLiteral("Dept"), QStringLiteral("Items")},
                               QStringLiteral("id")); }},
        // The key indexes' own statements: the compare's expression, no look-up.
        {"KeyIndexStatements", [] { return QStringList(); }},
    };
    return census;
}

// ---- the builders in the program's sources -----------------------------------------------------

// The function or constant a line at column 0 starts, by its own name ("frmX::cmdAdd_Click").
QString Defines(const QString& line)
{
    static const QRegularExpression constant(QStringLiteral("^(?:static\\s+)?const\\s+[\\w:<>]+\\s+(\\w+)\\s*="));
    static const QRegularExpression function(QStringLiteral("^[A-Za-z][\\w:<>,&*\\s]*?\\s[&*]?(~?[A-Za-z_][\\w]*(?:::~?\\w+)*)\\s*\\("));
    static const QRegularExpression not_(QStringLiteral("^(namespace|using|return|static_assert|template|typedef)\\b"));
    if (line.isEmpty() || !line.at(0).isLetter() || not_.match(line).hasMatch())
        return {};
    if (const auto m = constant.match(line); m.hasMatch())
        return m.captured(1);
    if (const auto m = function.match(line); m.hasMatch())
        return m.captured(1);
    return {};
}

// The program's own sources: every .cpp of the source tree but the tests', the benchmarks' and
// the stand-ins' (no part of the program).
QMap<QString, QStringList> ProgramSources()
{
    QMap<QString, QStringList> out;
    const QMap<QString, QString> texts = TestSupport::ProgramSourceTexts({QStringLiteral("*.cpp")});
    for (auto f = texts.cbegin(); f != texts.cend(); ++f) {
        QStringList lines = f->split(QLatin1Char('\n'));
        for (QString& l : lines)
            if (const qsizetype c = l.indexOf(QLatin1String("//")); c >= 0 && !l.left(c).contains(QLatin1Char('"')))
                l.truncate(c);
        out.insert(f.key(), lines);
    }
    return out;
}

QString Tail(const QString& name) { return name.section(QLatin1String("::"), -1); }

// A use of one of the names (a regular expression's alternatives): a call, or a constant in an
// expression; not a type named the same.
QString Used(const QString& names) { return QStringLiteral("\\b(") + names + QStringLiteral(")\\b\\s*(?:\\(|[+;,)]|$)"); }

QSet<QString> Cased()
{
    QSet<QString> cased;
    for (const Census& c : Builders())
        cased.insert(QString::fromLatin1(c.builder));
    return cased;
}

// The functions that write the key compare, the ones that use those, and so on up to the ones the
// census runs: each with the writers it uses (none for one that writes the compare itself). A
// name a source defines for itself is its own there (a file's RowKey is not the editors' RowKey).
struct Writer {
    QString file;
    int line = 0;
    QSet<QString> uses;
};
QMap<QString, Writer> Writers(const QMap<QString, QStringList>& sources)
{
    const QSet<QString> cased = Cased();
    // Each line's function, and the names each source defines.
    QMap<QString, QStringList> within;
    QMap<QString, QSet<QString>> defines;
    for (auto f = sources.cbegin(); f != sources.cend(); ++f) {
        QString in;
        QStringList& lines = within[f.key()];
        for (const QString& line : *f) {
            if (const QString d = Defines(line); !d.isEmpty()) {
                in = d;
                defines[f.key()].insert(Tail(d));
            }
            lines << in;
        }
    }
    QMap<QString, Writer> writers;        // by the function's own name
    QMap<QString, QSet<QString>> followed; // a name whose uses are looked for -> the sources defining it as a writer
    bool grew = true;
    while (grew) {
        grew = false;
        QStringList alternatives;
        for (auto n = followed.cbegin(); n != followed.cend(); ++n)
            alternatives << QRegularExpression::escape(n.key());
        const QRegularExpression uses(Used(alternatives.join(QLatin1Char('|'))));
        for (auto f = sources.cbegin(); f != sources.cend(); ++f) {
            for (int i = 0; i < f->size(); ++i) {
                const QString& line = f->at(i);
                const QString& in = within[f.key()].at(i);
                if (in.isEmpty())
                    continue;
                QSet<QString> used;
                const bool writes = line.contains(QLatin1String("upper(ltrim(rtrim("), Qt::CaseInsensitive);
                if (!alternatives.isEmpty())
                    for (auto m = uses.globalMatch(line); m.hasNext();) {
                        const QString name = m.next().captured(1);
                        if (name != Tail(in) && (!defines[f.key()].contains(name) || followed[name].contains(f.key())))
                            used.insert(name);
                    }
                if (!writes && used.isEmpty())
                    continue;
                Writer& w = writers[in];
                if (w.file.isEmpty())
                    w = Writer{f.key(), i + 1, {}};
                w.uses.unite(used);
                if (!cased.contains(in) && !followed[Tail(in)].contains(f.key())) {
                    followed[Tail(in)].insert(f.key());
                    grew = true;
                }
            }
        }
    }
    return writers;
}

// The writers no census case reaches: not named by a case, and used by none or by a writer that
// is not reached.
QStringList Unreached(const QMap<QString, Writer>& writers)
{
    const QSet<QString> cased = Cased();
    std::map<QString, bool> reached;
    std::function<bool(const QString&, QSet<QString>&)> reach = [&](const QString& name, QSet<QString>& path) {
        if (cased.contains(name))
            return true;
        if (auto r = reached.find(name); r != reached.end())
            return r->second;
        if (path.contains(name))
            return true; // a cycle is decided by its other users
        path.insert(name);
        bool any = false;
        bool all = true;
        for (auto w = writers.cbegin(); w != writers.cend() && all; ++w)
            if (w.key() != name && w->uses.contains(Tail(name))) {
                any = true;
                all = reach(w.key(), path);
            }
        path.remove(name);
        return reached[name] = any && all;
    };
    QStringList out;
    for (auto w = writers.cbegin(); w != writers.cend(); ++w) {
        QSet<QString> path;
        if (!reach(w.key(), path))
            out << w.key() + QStringLiteral(" (") + w->file + QLatin1Char(':') + QString::number(w->line) + QLatin1Char(')');
    }
    return out;
}

TEST(KeyIndexCensus, EveryBuilderOfTheKeyCompareIsCounted)
{
    const QMap<QString, Writer> writers = Writers(ProgramSources());
    ASSERT_TRUE(writers.contains(QStringLiteral("KeyConditionSql"))) << "the sources were not read";
    for (const QString& name : Cased())
        EXPECT_TRUE(writers.contains(name)) << "the census runs " << name.toStdString()
                                            << ", which the sources do not define as a builder of the key compare";
    const QStringList unreached = Unreached(writers);
    EXPECT_TRUE(unreached.isEmpty()) << "builders of the key compare that the census does not run: "
                                     << unreached.join(QStringLiteral(", ")).toStdString();
}

// ---- the plans -----------------------------------------------------------------------------------

// The key compares of the statement that look rows up: the columns on their sides as written
// ("table.column", "alias.column" or "column"), one side for a compare with a value, two for a join.
QList<QStringList> KeyCompares(const QString& sql)
{
    static const QRegularExpression key(QStringLiteral(
        "(not\\s*\\(\\s*)?upper\\(ltrim\\(rtrim\\((?:coalesce\\()?\\s*([\\w.]+)\\s*(?:,\\s*''\\s*\\))?\\)\\)\\)\\s*"
        "(?:(not\\s+in\\b|<>)|=\\s*upper\\(ltrim\\(rtrim\\((?:coalesce\\()?\\s*([\\w.]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QStringList> out;
    for (auto m = key.globalMatch(sql); m.hasNext();) {
        const auto match = m.next();
        // A compare denied (every row but the key's) is no look-up: the statement reads the rest.
        if (!match.captured(1).isEmpty() || !match.captured(3).isEmpty())
            continue;
        // The key a list is ordered by looks nothing up (the room lists walk their key index).
        static const QRegularExpression orderBy(QStringLiteral("order\\s+by\\s*$"), QRegularExpression::CaseInsensitiveOption);
        if (orderBy.match(sql.left(match.capturedStart())).hasMatch())
            continue;
        QStringList sides{match.captured(2).toLower()};
        if (!match.captured(4).isEmpty())
            sides << match.captured(4).toLower();
        out << sides;
    }
    return out;
}

class KeyIndexCensus : public DemoHotelRoad {
protected:
    void SetUp() override
    {
        DemoHotelRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Module_Common::OpenConnection(
            QStringLiteral("census"), Module_Common::ConnectionLogin{Odbc(), Roads::RoadSource(GetParam(), dbFile_),
                                                                     QStringLiteral("olvtest"), QStringLiteral("olvtest"), 10}))
            << Module_Common::CurrentError().description.toStdString();
        QSqlQuery q(Connection());
        // The tables' columns and each key index's columns, from the catalogue.
        ASSERT_TRUE(q.exec(Odbc() ? QStringLiteral("select lower(table_name), lower(column_name) from information_schema.columns "
                                                   "where table_schema = current_schema()")
                                  : QStringLiteral("select lower(m.name), lower(c.name) from sqlite_master m, "
                                                   "pragma_table_info(m.name) c where m.type = 'table'")))
            << q.lastError().text().toStdString();
        while (q.next())
            columns_[q.value(0).toString()].insert(q.value(1).toString());
        ASSERT_TRUE(q.exec(Odbc() ? QStringLiteral("select lower(indexname), lower(tablename), lower(indexdef) from pg_indexes "
                                                   "where indexname like 'ix_key_%'")
                                  : QStringLiteral("select lower(name), lower(tbl_name), lower(sql) from sqlite_master "
                                                   "where name like 'ix_key_%'")))
            << q.lastError().text().toStdString();
        static const QRegularExpression word(QStringLiteral("\\w+"));
        while (q.next()) {
            const QString table = q.value(1).toString();
            const QString definition = q.value(2).toString();
            for (auto w = word.globalMatch(definition.mid(definition.indexOf(QLatin1Char('(')))); w.hasNext();)
                if (const QString name = w.next().captured(0); columns_.value(table).contains(name))
                    indexColumns_[q.value(0).toString()].insert(name);
        }
        ASSERT_FALSE(indexColumns_.isEmpty());
        // An empty table plans as a large one: no sequential scan while another road is there.
        if (Odbc())
            ASSERT_TRUE(q.exec(QStringLiteral("set enable_seqscan = off"))) << q.lastError().text().toStdString();
    }
    void TearDown() override
    {
        Module_Common::RemoveConnection(QStringLiteral("census"));
        DemoHotelRoad::TearDown();
    }
    static QSqlDatabase Connection() { return QSqlDatabase::database(QStringLiteral("census"), false); }

    // A table the plan of a statement reads, under the name the statement gives it, and whether it
    // is searched through a key index (on those columns).
    struct Read {
        QString table;
        QString alias;
        bool searched = false;
        QSet<QString> keyColumns;
    };
    bool Plan(const QString& sql, QList<Read>& reads, QString& plan)
    {
        QSqlQuery q(Connection());
        if (!Odbc()) {
            if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
                plan = q.lastError().text();
                return false;
            }
            static const QRegularExpression read(QStringLiteral("^(SCAN|SEARCH) (\\w+)(?: AS (\\w+))?(?: USING (?:COVERING )?INDEX (\\w+))?"));
            while (q.next()) {
                const QString detail = q.value(3).toString();
                plan += detail + QStringLiteral("; ");
                if (const auto m = read.match(detail); m.hasMatch()) {
                    const QString index = m.captured(4).toLower();
                    const bool searched = m.captured(1) == QLatin1String("SEARCH") && index.startsWith(QLatin1String("ix_key_"));
                    reads << Read{m.captured(2).toLower(), (m.hasCaptured(3) && !m.captured(3).isEmpty() ? m.captured(3) : m.captured(2)).toLower(),
                                  searched, searched ? indexColumns_.value(index) : QSet<QString>()};
                }
            }
            return true;
        }
        if (!q.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql) || !q.next()) {
            plan = q.lastError().text();
            return false;
        }
        const QJsonDocument json = QJsonDocument::fromJson(q.value(0).toString().toUtf8());
        // A bitmap's index scans are read for the table of the heap scan above them.
        std::function<void(const QJsonObject&, qsizetype)> walk = [&](const QJsonObject& node, qsizetype owner) {
            const QString type = node.value(QStringLiteral("Node Type")).toString();
            const QString index = node.value(QStringLiteral("Index Name")).toString().toLower();
            plan += type + QLatin1Char(' ') + node.value(QStringLiteral("Relation Name")).toString() + QLatin1Char(' ') + index +
                    QStringLiteral("; ");
            if (node.contains(QStringLiteral("Relation Name"))) {
                reads << Read{node.value(QStringLiteral("Relation Name")).toString().toLower(),
                              node.value(QStringLiteral("Alias")).toString().toLower(), false, {}};
                owner = reads.size() - 1;
            }
            if (owner >= 0 && index.startsWith(QLatin1String("ix_key_")) &&
                node.value(QStringLiteral("Index Cond")).toString().contains(QLatin1String("btrim"))) {
                reads[owner].searched = true;
                reads[owner].keyColumns.unite(indexColumns_.value(index));
            }
            const bool bitmap = type.startsWith(QLatin1String("Bitmap")) && type != QLatin1String("Bitmap Index Scan");
            for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray())
                walk(child.toObject(), bitmap ? owner : -1);
        };
        for (const QJsonValue top : json.array())
            walk(top.toObject().value(QStringLiteral("Plan")).toObject(), -1);
        return true;
    }

    // The tables of the statement one side of a compare may be of: the table it names, else every
    // table of the statement with that column.
    QSet<QString> TablesOf(const QString& side, const QSet<QString>& inStatement) const
    {
        const QString qualifier = side.section(QLatin1Char('.'), 0, -2);
        const QString column = side.section(QLatin1Char('.'), -1);
        if (columns_.contains(qualifier))
            return {qualifier};
        QSet<QString> out;
        for (const QString& t : inStatement)
            if (columns_.value(t).contains(column))
                out.insert(t);
        return out;
    }

    QMap<QString, QSet<QString>> columns_; // table -> its columns, in lower case
    QMap<QString, QSet<QString>> indexColumns_; // key index -> the columns it is made on, in lower case
};

// Each key compare on a growing table is answered by a search of a key index on its column, on its
// own reading of the table or, for a join, on the reading at its other side.
TEST_P(KeyIndexCensus, EveryKeyCompareOnAGrowingTableIsASearch)
{
    const Target target = Odbc() ? Target::PostgreSQL : Target::SQLite;
    int compared = 0;
    for (const Census& c : Builders()) {
        const QStringList statements = c.statements();
        for (qsizetype k = 0; k < statements.size(); ++k) {
            const QString& sql = statements.at(k);
            const QList<QStringList> compares = KeyCompares(sql);
            if (compares.isEmpty())
                continue;
            const std::string where = std::string(c.builder) + "[" + std::to_string(k) + "]: " + sql.toStdString();
            QSet<QString> inStatement;
            for (auto t = columns_.cbegin(); t != columns_.cend(); ++t)
                if (QRegularExpression(QStringLiteral("\\b") + t.key() + QStringLiteral("\\b"),
                                       QRegularExpression::CaseInsensitiveOption)
                        .match(sql)
                        .hasMatch())
                    inStatement.insert(t.key());
            QList<Read> reads;
            QString plan;
            ASSERT_TRUE(Plan(SqlDialect::Translate(sql, target), reads, plan)) << where << "\n" << plan.toStdString();
            // SQLite names an aliased table's reading by its alias alone: the table is the one the
            // statement gives that alias.
            for (Read& r : reads)
                for (auto m = QRegularExpression(QStringLiteral("\\b(\\w+)\\s+(?:as\\s+)?") + r.alias + QStringLiteral("\\b"),
                                                 QRegularExpression::CaseInsensitiveOption)
                                  .globalMatch(sql);
                     m.hasNext() && !columns_.contains(r.table);)
                    if (const QString table = m.next().captured(1).toLower(); columns_.contains(table))
                        r.table = table;
            QSet<QString> comparedColumns;
            for (const QStringList& sides : compares)
                for (const QString& side : sides)
                    comparedColumns.insert(side.section(QLatin1Char('.'), -1));
            for (const QStringList& sides : compares) {
                QSet<QString> tables;
                bool answered = false;
                for (const QString& side : sides) {
                    QString qualifier = side.section(QLatin1Char('.'), 0, -2);
                    const QString column = side.section(QLatin1Char('.'), -1);
                    QSet<QString> of;
                    for (const Read& r : reads)
                        if (!qualifier.isEmpty() && r.alias == qualifier)
                            of.insert(r.table);
                    if (of.isEmpty())
                        of = TablesOf(side, inStatement);
                    tables.unite(of);
                    // A column named alone is of the table's reading under its own name, where the
                    // statement reads it under others too (a subquery's alias).
                    if (qualifier.isEmpty() && of.size() == 1 &&
                        std::any_of(reads.begin(), reads.end(), [&](const Read& r) { return r.alias == *of.begin(); }))
                        qualifier = *of.begin();
                    const bool byAlias =
                        std::any_of(reads.begin(), reads.end(), [&](const Read& r) { return r.alias == qualifier; });
                    // Answered: the side's own reading of its table is a search on a key index of a
                    // column the statement compares (the rows of a day's supervisor are few, and
                    // their room is then read among those).
                    answered = answered || std::any_of(reads.begin(), reads.end(), [&](const Read& r) {
                                   return r.searched && r.keyColumns.intersects(comparedColumns) &&
                                          (qualifier.isEmpty() ? of.contains(r.table)
                                           : byAlias            ? r.alias == qualifier
                                                                : r.table == qualifier);
                               });
                }
                QStringList growing;
                for (const QString& t : tables)
                    if (Module_Common::TableGrows(t))
                        growing << t;
                if (growing.isEmpty())
                    continue;
                ++compared;
                EXPECT_TRUE(answered) << "the key compare of " << sides.join(QStringLiteral(" = ")).toStdString()
                                      << " on the growing " << growing.join(QStringLiteral(", ")).toStdString()
                                      << " is a scan in " << where << "\nplan: " << plan.toStdString();
            }
        }
    }
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyIndexCensus, Roads::Both(), Roads::Name);

} // namespace test_keyindexcensus
