#pragma once
// The front-desk window as the server link sees it (its hidden runner combo cboIndv), and the
// statements and frames of a check-out job.
#include <QDateTime>
#include <QString>

class FrontDeskWindow {
public:
    virtual ~FrontDeskWindow() = default;
    // Selects the entry equal to the pager number, or adds it and selects it.
    virtual void SelectOrAddRunner(const QString& pagerNo) = 0;
    // Leaves the combo without a selection and with an empty text (a room without a runner).
    virtual void ClearRunner() = 0;
    // The combo's text.
    virtual QString RunnerText() const = 0;
};

namespace FrontDeskJob {

// The front-desk runner of a room at a time of day ("HHMMSS"): the level-0 pager of the room's
// job-type "800" call path, the earliest-starting path first.
QString RunnerQuery(const QString& roomNo, const QString& timeOfDay);
// The runner in the reply's "DTA": the first data row (fields joined by " - "); "" for none.
QString RunnerFromData(const QString& dta);
// The check-out job insert into tbJobMaster (SQL Server or Jet literals).
QString InsertStatement(qint32 jobNo, const QDateTime& now, const QString& userId, const QString& roomNo,
                        const QString& jobType, const QString& guestName, const QString& runner,
                        const QString& userDept, bool sqlServer);
// The "MNEW" notification of the check-out job.
QString NotificationFrame(const QString& stationId, const QString& userId, qint32 jobNo, qint32 counter,
                          const QString& runner);

} // namespace FrontDeskJob
