// The numbered report and named print-out composers.
#include "reportrequest.h"

#include "formula.h"

#include "foundation/textutil.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace Reports {
namespace {

// Turns the operator's choices into what a viewer needs to run a report: a selection formula, a
// file name and a title. ComposeNumberedReport finds its rules in a table and appends clauses in a
// fixed order, from the base range through site, room and job types to status; ComposeStatistics
// and ComposePrintOut build shorter formulas in the same way. The statistics and the client's job
// reports share one site clause, which rests on the number at the start of the site's text.
// Nothing is kept between calls. Callers must look at the refusal and failure fields first,
// because a composer returns early and leaves later fields unfilled.
struct NumberedRow {
    const char* number;
    const char* caption;
    const char* file;
    // Selects the case that writes the base formula. Adhoc has a second effect further down, where
    // it also suppresses the room and job-type clauses.
    enum Base { JobRange, Year, Adhoc, Courtesy, ScheduleLog, Pms, Job, Service, Settled, SettledOne } base;
    // Selects the client's site clause: 'J' tests the job's room or its notified users, 'L' the
    // schedule log's room, 'B' the room's block number, and 0 adds no clause whatever site was
    // chosen.
    char site; // 'J', 'L', 'B' or 0
    // Selects one of three titles: the range with its times, the year, or the job number.
    enum Title { Date, YearTitle, JobIdTitle } title;
    // The field the room clause names ("" = the job's room); the PMS report reads no job table:
    // its room is the PMS event's own and it takes no service-group clause.
    const char* roomField = "";
    bool takesJobTypes = true;
};

// Rows are filled by position, and a row that stops early takes the defaults of the last two
// fields. Some rules sit outside the table and go by number: the limit of 20 for the reporting
// program, the folder choice and the reports that take a status clause. A new or renumbered row
// has to be checked against those too.
const NumberedRow kRows[] = {
    {"1", "Detail Service Request", "JobMaster.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"2", "Summary Service Request", "JobMasterSum.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"3", "Hourly Report", "HourStat.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"4", "Service Request Statistics Yearly Report", "JobMasterSumYearly.rpt", NumberedRow::Year, 'J',
     NumberedRow::YearTitle},
    {"5", "Average Time Statistics Yearly Report By Service Group", "JobMasterAvgMinYearly.rpt",
     NumberedRow::Year, 'J', NumberedRow::YearTitle},
    // Report 6 has no file name of its own: the path ends in the folder and ".rpt".
    {"6", "Agent Load Statistics Yearly Report", ".rpt", NumberedRow::Year, 'J', NumberedRow::YearTitle},
    {"7", "Average Time Statistics Report", "Avgtime.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"8", "Inventory Summary", "Inventory.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"9", "Adhoc Report", "Adhoc.rpt", NumberedRow::Adhoc, 0, NumberedRow::Date},
    {"10", "Detail Service Group By Agent", "JobMasterByAgentID.rpt", NumberedRow::JobRange, 'J',
     NumberedRow::Date},
    {"11", "Courtesy Call Detail", "CourtesyCall.rpt", NumberedRow::Courtesy, 'J', NumberedRow::Date},
    {"12", "Service Efficiency", "Efficiency.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"13", "Detail Service with Follow up", "JobFollowUp.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"14", "Service Efficiency Pie Chart", "EfficiencyPie.rpt", NumberedRow::JobRange, 'J',
     NumberedRow::Date},
    {"15", "Number Request Bar Chart", "JobMasterBar.rpt", NumberedRow::JobRange, 'J', NumberedRow::Date},
    {"16", "Detail Service with Courtesy Call", "JobMasterWithCourtesy.rpt", NumberedRow::JobRange, 'J',
     NumberedRow::Date},
    {"17", "Scheduled Job", "ScheduledJob.rpt", NumberedRow::ScheduleLog, 'L', NumberedRow::Date},
    {"18", "PMS Activity", "PMS.rpt", NumberedRow::Pms, 'B', NumberedRow::Date, "{tbPmsiSMS.sRoomNo}", false},
    {"19", "Detail Service By Job ID", "JobMasterByJobID.rpt", NumberedRow::Job, 0, NumberedRow::JobIdTitle},
    {"20", "Job Detail Grouped by Status", "JobMasterByStatus.rpt", NumberedRow::JobRange, 'J',
     NumberedRow::Date},
    {"21", "Service Request Detail", "ServiceRequest.rpt", NumberedRow::Service, 0, NumberedRow::Date},
    {"22", "Settled By Summary", "SettledBy.rpt", NumberedRow::Settled, 0, NumberedRow::Date},
    {"23", "Settled By Detail", "SettledByDetail.rpt", NumberedRow::SettledOne, 0, NumberedRow::Date},
};

// The number is compared as exact text, so "01" or " 1" finds nothing. A null result is not an
// error in itself: it is how usage keys are told from numbered reports. The pointer stays valid
// because the table is static.
const NumberedRow* FindRow(const QString& number)
{
    for (const NumberedRow& row : kRows)
        if (number == QLatin1String(row.number))
            return &row;
    return nullptr;
}

// Parts of a second are dropped, and a time of 9:05 is written as 09:05:00.
QString Moment(const QDate& day, const QTime& time)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

// Both ends are included, so an end time of 23:59:59 takes in jobs stamped at that second. The
// field goes in as given, braces included. A start later than the end is not caught here; it gives
// a range that no row can satisfy.
QString Range(const QString& field, const ReportRequest& r)
{
    return field + QStringLiteral(" >= datetime('") + Moment(r.ReportStartDate, r.ReportStartTime) +
           QStringLiteral("')") + QStringLiteral(" AND ") + field + QStringLiteral(" <= datetime('") +
           Moment(r.ReportEndDate, r.ReportEndTime) + QStringLiteral("')");
}

// A range on a date-only field: from the first day to the last, whatever the times (a date
// compared with a date and time would lose the first day whenever the start time is not 00:00).
QString DayRange(const QString& field, const ReportRequest& r)
{
    // Only a copy gets the midnight times. The request itself keeps the operator's times, which
    // the title still shows.
    ReportRequest days = r;
    days.ReportStartTime = QTime(0, 0, 0);
    days.ReportEndTime = QTime(0, 0, 0);
    return Range(field, days);
}

// The settled-by reports: jobs someone settled, leaving out those settled by a paging group.
// A job settled from the client without a runner named carries the operator's user id (so the
// "Settled By" column holds runners' calling numbers and operators' user ids): it has no entry
// in the paging directory, no paging name, and is settled all the same.
QString SettledNotByAGroup()
{
    // The parentheses hold the OR together, since callers append the date range with AND; without
    // them a job with no paging name would escape part of the selection. The 7 is the length of
    // "[Group]" and must change with that text.
    return QStringLiteral("{tbJobMaster.sSettledBy} <> '' and (IsNull({tbPagingGroup.sPagingName}) OR "
                          "left({tbPagingGroup.sPagingName},7) <> '[Group]')");
}

// The C locale keeps the month names in English whatever language the machine uses.
QString ShortDate(const QDate& day) { return QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy")); }

} // namespace

bool SiteBlockNumber(const QString& site, int& block)
{
    // On failure block is set to 0, so callers must go by the returned bool and not by the number.
    // Blanks around the number do no harm, because toInt ignores them.
    bool ok = false;
    block = Module_Common::GetLeftOf(site, QStringLiteral("-")).toInt(&ok);
    return ok;
}

bool JobSiteClause(const QString& site, const QString& roomField, const QString& notifyField,
                   const QString& other, QString& clause)
{
    // Cleared first, so a caller that gets false is left with an empty clause and not with an old
    // one. The finished clause begins with AND and therefore needs a formula in front of it.
    clause.clear();
    int n = 0;
    if (!SiteBlockNumber(site, n))
        return false;
    // Numbers up to 3 are used as they are and larger ones are raised by one: 3 gives "3", 4 gives
    // "5" and 9 gives "10". The number of characters compared comes from the raised number, so
    // site 9 compares two characters. ComposeNumberedReport repeats this rule for the schedule log
    // and PMS reports, and the two must stay in step.
    const QString prefix = QString::number(n <= 3 ? n : n + 1);
    // The placeholders are filled before the values are joined on, so a percent sign in the site's
    // description cannot be taken for a placeholder.
    clause = QStringLiteral(" AND (LEFT(%1,%2) =").arg(roomField).arg(prefix.size()) + FormulaText(prefix) +
             QStringLiteral(" OR ") + notifyField + QLatin1Char('=') + FormulaText(other) + QLatin1Char(')');
    return true;
}

QString NumberedReportCaption(const QString& reportNumber)
{
    // An unknown number gives an empty caption.
    const NumberedRow* row = FindRow(reportNumber);
    return row ? QString::fromLatin1(row->caption) : QString();
}

QStringList UsageReportKeys()
{
    // Each key doubles as a file name: "LinenDetailByRoom" becomes LinenDetailByRoom.rpt.
    // ComposeNumberedReport does not consult this list; it recognises the keys by their first
    // letters, so those beginnings matter.
    return {QStringLiteral("LinenDetailByRoom"),     QStringLiteral("LinenSummaryByRoom"),
            QStringLiteral("LinenDetailByItem"),     QStringLiteral("LinenSummaryByItem"),
            QStringLiteral("LinenDetailByRA"),       QStringLiteral("LinenSummaryByRA"),
            QStringLiteral("MaterialDetailByJobID"), QStringLiteral("MaterialSummaryByJobID"),
            QStringLiteral("MaterialDetailByItem"),  QStringLiteral("MaterialSummaryByItem"),
            QStringLiteral("MaterialDetailByRA"),    QStringLiteral("MaterialSummaryByRA")};
}

ComposedReport ComposeNumberedReport(const ReportRequest& request, bool sqlServer)
{
    // The sqlServer flag affects just the folder and file chosen near the end; the formula and
    // title are the same for both databases.
    ComposedReport out;
    const QString& number = request.ReportNumber;
    const NumberedRow* row = FindRow(number);
    const bool standAlone = request.Program == ReportProgram::ReportingProgram;
    // A usage key has no row and is refused here along with reports 21 to 23. Once a row is found,
    // the number is known to be numeric and toInt can be relied on.
    if (standAlone && (!row || number.toInt() > 20)) {
        out.refused = true;
        out.refusal = QStringLiteral("The report \"%1\" is not offered here.").arg(number);
        return out;
    }
    const bool linen = number.left(5) == QLatin1String("Linen");
    const bool material = number.left(8) == QLatin1String("Material");
    out.linenOrMaterial = !row && (linen || material);
    // A linen or material request has no room clause.
    const QString roomNo = out.linenOrMaterial ? QStringLiteral("*") : request.ReportRoomNo;
    // Built ahead of the switch because several bases, and the fallback for an unknown value, all
    // use it.
    const QString jobRange = Range(QStringLiteral("{tbJobMaster.dtAddedDate}"), request);

    // 1. The base formula.
    QString formula;
    // This start value matters for a value that is neither a row nor a usage key: it is then
    // treated as a job report and can take the job site clause.
    char site = 'J';
    if (row) {
        site = row->site;
        switch (row->base) {
        case NumberedRow::JobRange: formula = jobRange; break;
        case NumberedRow::Year: {
            // Four digits and nothing else: the box's text goes into the formula.
            static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
            // Trimmed before matching, so blanks around the digits are accepted and the formula
            // receives the four digits alone. An empty box is refused as well.
            const QString year = request.ReportYear.trimmed();
            if (!fourDigits.match(year).hasMatch()) {
                out.refused = true;
                out.refusal =
                    QStringLiteral("The year \"%1\" is not a year. Please choose a year of four digits.")
                        .arg(year);
                return out;
            }
            formula = QStringLiteral("Year({tbJobMaster.dtAddedDate}) = ") + year;
            break;
        }
        case NumberedRow::Adhoc:
            formula = Range(QStringLiteral("{tbGroupPaging.dtAddedDate}"), request);
            break;
        case NumberedRow::Courtesy: formula = DayRange(QStringLiteral("{tbCourtesy.cDate}"), request); break;
        case NumberedRow::ScheduleLog:
            formula = Range(QStringLiteral("{tbJobMasterScheduleLog.dtAddedDate}"), request);
            break;
        case NumberedRow::Pms: formula = Range(QStringLiteral("{tbPmsiSMS.dtAddedDate}"), request); break;
        case NumberedRow::Job: {
            // The job number is the one value of this report: refused unless it is a number.
            const QString id = request.ReportJobID.trimmed();
            if (id.isEmpty()) {
                out.refused = true;
                out.refusal = QStringLiteral("Please enter the Job ID of the job to report.");
                return out;
            }
            bool ok = false;
            // The formula gets the converted number and not the typed text, so "0042" becomes 42.
            // A number too large for 32 bits fails the conversion and is refused with the same
            // message as text.
            const qint32 jobId = id.toInt(&ok);
            if (!ok) {
                out.refused = true;
                out.refusal =
                    QStringLiteral("The Job ID \"%1\" is not a number. Please enter the job's number.")
                        .arg(id);
                return out;
            }
            formula = QStringLiteral("{tbJobMaster.nJobID}=") + QString::number(jobId);
            break;
        }
        case NumberedRow::Service:
            // An empty service code does not mean every service: the comparison stays in the
            // formula.
            formula = QStringLiteral("{tbJobMaster.sJobCode}=") + FormulaText(request.ReportServiceCode) +
                      QStringLiteral(" AND ") + jobRange;
            break;
        case NumberedRow::Settled:
            formula = QLatin1Char(' ') + SettledNotByAGroup() + QStringLiteral(" AND ") + jobRange;
            break;
        case NumberedRow::SettledOne: {
            // One settler, named by the id the summary shows or by the name; an empty box means
            // every settler, so the detail selects the summary's jobs.
            const QString settler = request.ReportSettledBy.trimmed();
            formula = QLatin1Char(' ');
            // The parentheses around the two comparisons keep the OR from reaching the rest of the
            // formula. Without them a job settled under the given id would be selected outside the
            // date range as well.
            if (!settler.isEmpty())
                formula += QStringLiteral("({tbJobMaster.sSettledBy}=") + FormulaText(settler) +
                           QStringLiteral(" OR {tbPagingGroup.sPagingName}=") + FormulaText(settler) +
                           QStringLiteral(") and ");
            formula += SettledNotByAGroup() + QStringLiteral(" AND ") + jobRange;
            break;
        }
        }
    } else if (linen) {
        // Linen reports skip the site clause and are limited by the property's position in its
        // list instead: position 2 adds a test of {Room.BlockNo} against '2'.
        site = 0;
        formula = QLatin1Char(' ') + Range(QStringLiteral("{tbLinen.txnDate}"), request);
        // Position 0 is "*"; -1 (nothing chosen) adds no clause either.
        if (request.LinenPropertyPosition > 0)
            formula += QStringLiteral(" AND {Room.BlockNo}='") +
                       QString::number(request.LinenPropertyPosition) + QLatin1Char('\'');
    } else if (material) {
        // A material report is selected by its date range alone: with no site here, a room of "*"
        // and no row, none of the later clauses applies.
        site = 0;
        formula = QLatin1Char(' ') + Range(QStringLiteral("{tbMaterial.sLastUpdate}"), request);
    } else {
        // A value that is neither a row nor a usage key is selected like an ordinary job report
        // and can still take site, room and job-type clauses, though no status clause.
        formula = jobRange;
    }

    // 2. The site clause. The reporting program limits a site by the room's first characters
    // being the block number itself or the room field holding the block's default runner; it
    // has no clause for report 18.
    if (site != 0 && request.ReportSite != QLatin1String("*")) {
        // Just the exact text "*" means every site. Other text must start with a number, or
        // composing stops with a failure and out.formula is still unset.
        int n = 0;
        if (!SiteBlockNumber(request.ReportSite, n)) {
            out.failure =
                QStringLiteral("The site \"%1\" does not start with a site number.").arg(request.ReportSite);
            return out;
        }
        if (standAlone) {
            if (site != 'B') {
                // The number is not raised here as it is for the client: site 4 compares one
                // character with '4', where the client compares it with '5'.
                const QString prefix = QString::number(n);
                formula += QStringLiteral(" AND (LEFT({tbJobMaster.sRoomNo},%1) =").arg(prefix.size()) +
                           FormulaText(prefix) + QStringLiteral(" OR {tbJobMaster.sRoomNo}=") +
                           FormulaText(request.ReportDefaultRunner) + QLatin1Char(')');
            }
        } else if (site == 'J') {
            // The returned bool can be ignored, because SiteBlockNumber has already accepted the
            // same text above.
            QString clause;
            JobSiteClause(request.ReportSite, QStringLiteral("{tbJobMaster.sRoomNo}"),
                          QStringLiteral("{tbJobMaster.sNotifyUsers}"), request.ReportBlockDesc, clause);
            formula += clause;
        } else {
            // These two reports compare one field and have no alternative for notified users. Site
            // 4 gives a prefix of '5', site 12 one of '13'.
            const QString prefix = QString::number(n <= 3 ? n : n + 1);
            const QString field = site == 'L' ? QStringLiteral("{tbJobMasterScheduleLog.sRoomNo}")
                                              : QStringLiteral("{Room.BlockNo}");
            formula += QStringLiteral(" AND (LEFT(%1,%2) =").arg(field).arg(prefix.size()) +
                       FormulaText(prefix) + QLatin1Char(')');
        }
    }

    // The Adhoc report selects on {tbGroupPaging}, while the room and job-type clauses name fields
    // of {tbJobMaster}, so it takes neither.
    const bool adhoc = row && row->base == NumberedRow::Adhoc;
    // 3. The room clause (an empty box, like "*", means every room), 4. the job-type clause,
    // 5. the status clause.
    const QString roomField = row && *row->roomField ? QString::fromLatin1(row->roomField)
                                                     : QStringLiteral("{tbJobMaster.sRoomno}");
    // Blanks around the room are dropped before both the test and the comparison. The whole room
    // must match, unlike the site clause, which compares first characters; when both are present a
    // job has to satisfy both.
    if (!roomNo.trimmed().isEmpty() && roomNo.trimmed() != QLatin1String("*") && !adhoc)
        formula +=
            QStringLiteral(" AND ") + roomField + QStringLiteral(" =  ") + FormulaText(roomNo.trimmed());
    if (!request.ReportJobTypeFilter.isEmpty() && !adhoc && !out.linenOrMaterial &&
        (!row || row->takesJobTypes))
        formula += request.ReportJobTypeFilter;
    // Only reports 1, 10 and 13 of the client take the statuses; a filter sent with another report
    // is ignored. Like the job-type filter it is appended as it stands, so it must bring its own
    // leading connector.
    if (!request.ReportStatusFilter.isEmpty() && row && !standAlone &&
        (number == QLatin1String("1") || number == QLatin1String("10") || number == QLatin1String("13")))
        formula += request.ReportStatusFilter;
    out.formula = formula;

    // The file.
    if (sqlServer || standAlone) {
        // SQL Server and the reporting program take every report from this folder, whatever its
        // number.
        out.folder = QStringLiteral("Report_SQL");
        // A key without a row names its own file, with ".rpt" added.
        out.fileName = row ? QString::fromLatin1(row->file) : number + QStringLiteral(".rpt");
    } else if (row && number.toInt() <= 20) {
        // On the embedded database, numbers 1 to 20 use this separate folder under the same file
        // names.
        out.folder = QStringLiteral("Report");
        out.fileName = QString::fromLatin1(row->file);
    } else {
        // Report 21, 22 and 23, the usage keys and any other value come from Report_SQL/ on
        // the embedded database too: it runs the statements of those reports as they stand.
        out.folder = QStringLiteral("Report_SQL");
        out.fileName = row ? QString::fromLatin1(row->file) : number + QStringLiteral(".rpt");
    }

    // The title.
    if (row && row->title == NumberedRow::YearTitle)
        out.title = QStringLiteral("Year : ") + request.ReportYear;
    else if (row && row->title == NumberedRow::JobIdTitle)
        out.title = QStringLiteral("Job ID : ") + QString::number(request.ReportJobID.trimmed().toInt());
    else
        out.title = QStringLiteral("Date : ") + ShortDate(request.ReportStartDate) + QStringLiteral("  ") +
                    request.ReportStartTime.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" To ") +
                    ShortDate(request.ReportEndDate) + QStringLiteral("  ") +
                    request.ReportEndTime.toString(QStringLiteral("HH:mm:ss"));
    return out;
}

ComposedStatistics ComposeStatistics(const StatisticsRequest& request)
{
    ComposedStatistics out;
    // The file name is set before the property is checked, so its presence does not show that
    // composing succeeded; failure does.
    out.fileName = QStringLiteral("RIRStatistic.rpt");
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // Whole days are covered, from midnight of the first to the last second of the last. With both
    // dates equal, that one day is selected in full.
    QString formula = QStringLiteral("{tbJobMaster.dtAddedDate} >= datetime('") + day(request.startDate) +
                      QStringLiteral(" 00:00:00')") +
                      QStringLiteral(" AND {tbJobMaster.dtAddedDate} <= datetime('") + day(request.endDate) +
                      QStringLiteral(" 23:59:59')");
    // Trimmed before the test, so "*" with blanks around it still means every property. An empty
    // text is not "*" and has to pass the number check like other values.
    const QString property = request.property.trimmed();
    if (property != QLatin1String("*")) {
        // The property's description is the text after its first "-".
        QString clause;
        // The description compared with the notified users is cut from the property's own text,
        // whereas ComposeNumberedReport receives it ready in the request. For "3-Tower" the room
        // is compared with '3' and the notified users with the part after the dash.
        if (!JobSiteClause(property, QStringLiteral("{tbJobMaster.sRoomNo}"),
                           QStringLiteral("{tbJobMaster.sNotifyUsers}"),
                           Module_Common::GetRightOfChar(property, QStringLiteral("-")), clause)) {
            out.failure =
                QStringLiteral("The property \"%1\" does not start with a site number.").arg(property);
            return out;
        }
        formula += clause;
    }
    // Appended as given: an empty filter adds nothing, and a filled one must begin with its own
    // connector.
    formula += request.jobTypeFilter;
    out.formula = formula;
    return out;
}

QStringList PrintOutKeys()
{
    // ComposePrintOut does not check a key against this list. A key with no branch there, such as
    // "PagingGroup", still composes, as a file name alone.
    return {QStringLiteral("AssignRoom"),
            QStringLiteral("PrintJob"),
            QStringLiteral("AssignRoomByRoom"),
            QStringLiteral("AssignRoomByRA"),
            QStringLiteral("AssignRoomCompletedByRoom"),
            QStringLiteral("AssignRoomCompletedByRA"),
            QStringLiteral("AssignRoomInOutByRoom"),
            QStringLiteral("DMLogByID"),
            QStringLiteral("DMLogByResults"),
            QStringLiteral("LFDetail"),
            QStringLiteral("LFSummary"),
            QStringLiteral("LostAndFound"),
            QStringLiteral("PagingGroup"),
            QStringLiteral("PagingGroupDetail"),
            QStringLiteral("PagingGroupByMobileDetail"),
            QStringLiteral("RoomEscByRoom"),
            QStringLiteral("RoomEscByJobType"),
            QStringLiteral("ExpireTiming"),
            QStringLiteral("PageByJob"),
            QStringLiteral("ExpireByJob"),
            QStringLiteral("ScheduleJob"),
            QStringLiteral("PrintLinenItem"),
            QStringLiteral("PrintMaterialItem"),
            QStringLiteral("PrintRA"),
            QStringLiteral("PrintDMCode"),
            QStringLiteral("AssignRoomInOutByRA"),
            QStringLiteral("AssignRoomBySupervisor"),
            QStringLiteral("AssignRoomCompletedBySupervisor"),
            QStringLiteral("AssignRoomInOutBySupervisor")};
}

ComposedPrintOut ComposePrintOut(const PrintRequest& r, const QString& companyName)
{
    ComposedPrintOut out;
    const QString& key = r.PrintReportName;
    // A blank key would otherwise yield a file name made of little more than the extension.
    if (key.trimmed().isEmpty()) {
        out.refused = true;
        out.refusal = QStringLiteral("No print-out was asked for.");
        return out;
    }
    // The default is the key itself as file name; the PrintJob branch replaces it with a different
    // file.
    out.fileName = key + QStringLiteral(".rpt");
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // An id that must be a number: refused when empty or when it is not one.
    const auto needNumber = [&out](const QString& id, const QString& what) {
        // The trimmed text is returned even when it was refused, so a caller must test out.refused
        // before using it. The digits are only checked, not rewritten: "0042" goes into the
        // formula as it stands.
        const QString t = id.trimmed();
        bool ok = false;
        t.toLongLong(&ok);
        if (t.isEmpty()) {
            out.refused = true;
            out.refusal = QStringLiteral("There is no %1 to print.").arg(what);
        } else if (!ok) {
            out.refused = true;
            // Both values are filled in by one arg call, so a percent sign in the typed id cannot
            // be taken for the second placeholder.
            out.refusal = QStringLiteral("The %1 \"%2\" is not a number.").arg(what, t);
        }
        return t;
    };

    if (key == QLatin1String("AssignRoom")) {
        out.hasFormula = out.hasTitle = true;
        out.formula = QStringLiteral("{tbAssignRoom.Property} = ") + FormulaText(r.PrintProperty);
        out.title = QStringLiteral("Property :  ") + r.PrintProperty;
    } else if (key == QLatin1String("PrintJob")) {
        const QString id = needNumber(r.PrintJobID, QStringLiteral("job ID"));
        if (out.refused)
            return out;
        out.fileName = QStringLiteral("JobMasterClient.rpt");
        out.hasFormula = out.hasTitle = true;
        out.formula = QStringLiteral("{tbJobMaster.nJobID} = ") + id;
        out.title = QStringLiteral("JOB ID :  ") + id;
        // The subreport reads a table of its own and needs its own selection. Both formulas carry
        // the same id, which keeps the follow-ups with the job being printed.
        out.subreport = QStringLiteral("followup");
        out.subreportFormula = QStringLiteral("{tbJobFollowUp.nJobID} = ") + id;
        out.photoSection = QStringLiteral("Section4");
    } else if (key == QLatin1String("AssignRoomByRoom") || key == QLatin1String("AssignRoomByRA")) {
        out.hasFormula = out.hasTitle = true;
        // This is an equality with midnight, not a range: a roster row whose workDate carried
        // another time of day would not be selected.
        out.formula = QStringLiteral("{tbDutyRoster.workDate} = datetime('") + day(r.RosterDate) +
                      QStringLiteral(" 00:00:00')");
        out.title = QStringLiteral("Date  :  ") + day(r.RosterDate);
    } else if (key == QLatin1String("AssignRoomCompletedByRoom") ||
               key == QLatin1String("AssignRoomCompletedByRA") ||
               key == QLatin1String("AssignRoomInOutByRoom")) {
        out.hasFormula = out.hasTitle = true;
        // The completed and in-out lists read {tbDutyRosterReport}, where the branch above reads
        // {tbDutyRoster}; the day is compared in the same way.
        out.formula = QStringLiteral("{tbDutyRosterReport.workDate} = datetime('") + day(r.RosterDate) +
                      QStringLiteral(" 00:00:00')");
        out.title = QStringLiteral("Date  :  ") + day(r.RosterDate);
    } else if (key == QLatin1String("DMLogByID")) {
        const QString id = needNumber(r.PrintLogID, QStringLiteral("log ID"));
        if (out.refused)
            return out;
        out.hasFormula = out.hasTitle = true;
        out.formula = QStringLiteral("{tbDMLog.ID} = ") + id;
        out.title = QStringLiteral("Log ID :  ") + id;
    } else if (key == QLatin1String("DMLogByResults")) {
        out.hasFormula = out.hasTitle = true;
        // The caller's selection is used unchanged and the two dates reach only the title, so the
        // selection must already contain the range that the title announces.
        out.formula = r.PrintSelection;
        out.title =
            QStringLiteral("Date Range :  ") + day(r.StartDate) + QStringLiteral(" to ") + day(r.EndDate);
    } else if (key.left(2) == QLatin1String("LF")) {
        // Items posted at the range's first or last moment belong in it.
        out.hasFormula = out.hasTitle = true;
        // The test on two letters takes keys such as "LFDetail" and "LFSummary". "LostAndFound"
        // begins with "Lo" and so falls through to its own branch below.
        out.formula = QStringLiteral("{tbLostAndFound.postdatetime} >= datetime('") + day(r.StartDate) +
                      QStringLiteral(" 00:00:00') AND {tbLostAndFound.postdatetime} <= datetime('") +
                      day(r.EndDate) + QStringLiteral(" 23:59:59')");
        out.title =
            QStringLiteral("Date Range :  ") + day(r.StartDate) + QStringLiteral(" to ") + day(r.EndDate);
    } else if (key == QLatin1String("LostAndFound")) {
        // No item chosen: nothing to print (as for a job id that is empty).
        if (r.SelectedLostID <= 0) {
            // Zero and negative ids both count as no choice and stop here before a formula is set.
            out.refused = true;
            out.refusal =
                QStringLiteral("There is no lost and found item to print. Please choose an item first.");
            return out;
        }
        out.hasFormula = out.hasTitle = true;
        out.formula = QStringLiteral("{tbLostAndFound.LostID} = ") + QString::number(r.SelectedLostID);
        // This is the one print-out that takes the company's name as its title; the parameter is
        // not used elsewhere.
        out.title = companyName;
        out.photoSection = QStringLiteral("DetailSection1");
    }
    // A key that matched no branch arrives here with just its file name filled in by this
    // function, so the caller must consult hasFormula and hasTitle before using those fields.
    return out;
}

} // namespace Reports
