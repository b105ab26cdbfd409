// The report menu's rules.
#include "reportmenurules.h"

#include "formula.h"

#include "foundation/textutil.h"

namespace Reports {
namespace {

// Joins the ticked entries with "or" inside one pair of brackets and starts with " And ", so the
// result can be appended to a condition that already stands. Two ticks out of three give " And  (
// field = a or field = b )", with a and b as FormulaText writes them.
QString GroupClause(const QList<TickEntry>& entries, const QString& field, bool jobTypes)
{
    QString clause;
    int ticked = 0;
    for (const TickEntry& e : entries) {
        if (!e.second)
            continue;
        const QString value = jobTypes ? ReportMenuRules::JobTypeOfEntry(e.first) : e.first.trimmed();
        clause += (ticked == 0 ? QStringLiteral(" ( ") : QStringLiteral(" or ")) + field +
                  QStringLiteral(" = ") + FormulaText(value);
        ++ticked;
    }
    // All ticked and none ticked both mean no restriction, so clearing every tick does not select
    // nothing. An empty list ends here too, which keeps a lone closing bracket from being
    // returned.
    if (ticked == entries.size() || ticked == 0)
        return QString();
    return QStringLiteral(" And ") + clause + QStringLiteral(" )");
}

} // namespace

int ReportMenuRules::ChoiceCount() const { return program_ == ReportProgram::Client ? 23 : 20; }

bool ReportMenuRules::ChoiceOffered(int index) const
{
    // Index 5 is withheld but keeps its place, so the choices after it keep their report numbers.
    return index >= 0 && index < ChoiceCount() && index != 5;
}

QString ReportMenuRules::ReportNumberOf(int index) const
{
    if (index < 0 || index >= ChoiceCount())
        return QString();
    // Choices count from 0 and report numbers from 1: index 18 is report "19". An index out of
    // range gives an empty string.
    return QString::number(index + 1);
}

QString ReportMenuRules::CaptionOf(int index) const { return NumberedReportCaption(ReportNumberOf(index)); }

MenuVisibility ReportMenuRules::ForChoice(int index) const
{
    MenuVisibility v;
    const bool yearly = index == 3 || index == 4 || index == 5;
    v.dates = !yearly;
    v.year = yearly;
    v.jobId = index == 18;
    // Leaving here keeps status, service, groups, settledBy and focus at the defaults of
    // MenuVisibility for this program.
    if (program_ == ReportProgram::ReportingProgram)
        return v; // groups stay shown; the job id box takes no cursor
    if (v.jobId)
        v.focus = QStringLiteral("txtJobID");
    v.status = index == 0 || index == 9 || index == 12;
    v.service = index == 20;
    if (v.service)
        v.focus = QStringLiteral("txtService");
    v.groups = !(index == 21 || index == 22);
    v.settledBy = index == 22;
    return v;
}

QStringList ReportMenuRules::StatusNames()
{
    return {QStringLiteral("On-Time"),   QStringLiteral("Opened"),       QStringLiteral("Pending"),
            QStringLiteral("Cancelled"), QStringLiteral("Late"),         QStringLiteral("Time Out"),
            QStringLiteral("Extended"),  QStringLiteral("Ext Completed")};
}

QString ReportMenuRules::JobTypeOfEntry(const QString& entry)
{
    return Module_Common::GetLeftOf(entry, QStringLiteral("-"));
}

QString ReportMenuRules::JobTypeClause(const QList<TickEntry>& entries)
{
    return GroupClause(entries, QStringLiteral("{tbJobMaster.sJobType}"), true);
}

QString ReportMenuRules::StatusClause(const QList<TickEntry>& entries)
{
    // A status is compared whole, only trimmed; passing true would send it through JobTypeOfEntry,
    // which looks for a dash, and "On-Time" holds one.
    return GroupClause(entries, QStringLiteral("{@status}"), false);
}

QString ReportMenuRules::SiteLookupSql(const QString& site) const
{
    const QString s = site.trimmed();
    int block = 0;
    // An empty result means there is nothing to look up. Otherwise the statement carries the
    // parsed block number, not the text that was typed.
    if (s == QLatin1String("*") || !SiteBlockNumber(s, block))
        return QString();
    const QString field =
        program_ == ReportProgram::Client ? QStringLiteral("BlockDesc") : QStringLiteral("DefaultRunner");
    return QStringLiteral("select ") + field + QStringLiteral(" from BlockNo where nBlock=") +
           Module_Common::SqlNumber(block);
}

ReportRequest ReportMenuRules::Compose(const MenuInputs& in) const
{
    // The same rules that show or hide the inputs decide what is copied, so text left in a hidden
    // box does not reach the report.
    const MenuVisibility v = ForChoice(in.choice);
    ReportRequest r;
    r.Program = program_;
    r.ReportNumber = ReportNumberOf(in.choice);
    // Dates, times and the year are copied for every choice, whatever v.dates and v.year say.
    r.ReportStartDate = in.startDate.date();
    r.ReportEndDate = in.endDate.date();
    r.ReportStartTime = in.startTime;
    r.ReportEndTime = in.endTime;
    r.ReportYear = in.year;
    r.ReportRoomNo = in.roomNo.trimmed();
    r.ReportSite = in.site.trimmed();
    // Only what the chosen report shows reaches it.
    if (v.jobId)
        r.ReportJobID = in.jobId.trimmed();
    if (v.settledBy)
        r.ReportSettledBy = in.settledBy.trimmed();
    if (v.service)
        r.ReportServiceCode = in.serviceCode.trimmed();
    if (v.groups)
        r.ReportJobTypeFilter = JobTypeClause(in.jobTypes);
    if (v.status)
        r.ReportStatusFilter = StatusClause(in.statuses);
    // With "*" no single site is meant and both site fields stay unset, just as SiteLookupSql
    // gives no query for it.
    if (r.ReportSite != QLatin1String("*")) {
        if (program_ == ReportProgram::Client)
            r.ReportBlockDesc = in.siteValue.trimmed();
        else
            r.ReportDefaultRunner = in.siteValue.trimmed();
    }
    return r;
}

QString ReportMenuTitle(int major, int minor, int revision)
{
    // The numbers fill only the second literal, since arg binds before the plus; 1, 2, 3 end the
    // title in "<1.2.3>".
    return (QStringLiteral("Halvoric Call Center Reporting version ") +
            QStringLiteral(" <%1.%2.%3>").arg(major).arg(minor).arg(revision))
        .trimmed();
}

} // namespace Reports
