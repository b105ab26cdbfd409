// The load sequences of the report windows.
#include "reportload.h"

#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/letgo.h"
#include "foundation/stationworker.h"
#include "foundation/programfolder.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <thread>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#endif

namespace Reports {
namespace {

bool Fail(LoadedReport& out, qint32 number, const QString& text)
{
    out.failed = true;
    out.errNumber = number;
    out.errText = text;
    return false;
}

bool FailFromCurrentError(LoadedReport& out)
{
    const Module_Common::ErrorInfo e = Module_Common::CurrentError();
    Module_Common::ClearError();
    return Fail(out, e.number ? e.number : Module_Common::ErrNo::Database,
                e.description.isEmpty() ? QStringLiteral("The database could not be opened.")
                                        : e.description);
}

bool Open(LoadedReport& out, const QString& path)
{
    out.path = path;
    QString err;
    auto report = out.app->OpenReport(path, err);
    if (!report)
        return Fail(out, Module_Common::ErrNo::FileNotFound, err);
    out.report = std::move(report);
    return true;
}

// Lowers the calling thread's share of the processor below the window's: on a machine with
// few cores the window's thread, not the report's, runs first when both want to (the load takes
// what the window leaves).
void YieldToTheWindow()
{
#if defined(Q_OS_LINUX)
    // On Linux the nice value is the calling thread's own.
    setpriority(PRIO_PROCESS, 0, 5);
#endif
}

} // namespace

QString LoadFailureText(const LoadedReport& loaded, const QString& kept)
{
    const QString name = loaded.report && !loaded.report->Name().isEmpty()
                             ? Module_Main::CaptionText(1747, QStringLiteral("The report \"%1\"")).arg(loaded.report->Name())
                             : Module_Main::CaptionText(1748, QStringLiteral("The report"));
    if (loaded.failedAt == LoadedReport::Step::Preparing)
        return Module_Main::CaptionText(1749, QStringLiteral("%1 could not be loaded.")).arg(name) +
               QStringLiteral("\n\n") + loaded.errText;
    // The database's words, without the driver's own note on them ("QODBC: Unable to fetch next").
    QString words = loaded.errText;
    static const QRegularExpression driverNote(QStringLiteral("\\s*QODBC3?: [^\\n]*$"));
    if (const QString without = QString(words).remove(driverNote).trimmed(); !without.isEmpty())
        words = without;
    words = words.simplified();
    while (words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char(';')))
        words.chop(1);
    const QString why =
        loaded.failedAt == LoadedReport::Step::LoggingOn
            ? Module_Main::CaptionText(1366, QStringLiteral("%1 could not be read: the connection to the database could "
                                                            "not be opened; the database server said: %2."))
            : Module_Main::CaptionText(1367, QStringLiteral("%1 could not be read: the database refused the read or broke it "
                                                            "off: %2."));
    return why.arg(name, words) + QLatin1Char('\n') +
           (kept.isEmpty() ? Module_Main::CaptionText(1368, QStringLiteral("No page of it is shown, and nothing of it can "
                                                                          "be printed or exported."))
                           : kept) +
           QLatin1Char(' ') +
           Module_Main::CaptionText(1369, QStringLiteral("Ask for the report again in a moment (it is read again); if it "
                                                         "keeps failing, tell the administrator what the database said."));
}

QString ReportFolder(const QString& folder)
{
    return Module_Main::InProgramFolder(folder) + QLatin1Char('/');
}

bool PrepareNumberedReport(const ReportRequest& request, LoadedReport& out)
{
    out = LoadedReport{};
    out.app = std::make_unique<ReportApplication>();
    out.report = std::make_unique<ReportDocument>();
    const bool sqlServer = Globals::Workstation.SQLServer;
    out.numbered = ComposeNumberedReport(request, sqlServer);
    const ComposedReport& c = out.numbered;
    if (c.refused) {
        out.refused = true;
        out.refusal = c.refusal;
        return false;
    }
    if (!c.failure.isEmpty())
        return Fail(out, Module_Common::ErrNo::TypeMismatch, c.failure);
    if (!c.fileName.isEmpty() && !Open(out, ReportFolder(c.folder) + c.fileName))
        return false;
    out.report->SetRecordSelectionFormula(c.formula);
    out.report->SetReportTitle(c.title);
    out.report->DiscardSavedData();
    return true;
}

bool PrepareStatistics(const StatisticsRequest& request, LoadedReport& out)
{
    out = LoadedReport{};
    out.app = std::make_unique<ReportApplication>();
    out.report = std::make_unique<ReportDocument>();
    out.statistics = ComposeStatistics(request);
    const ComposedStatistics& c = out.statistics;
    if (!c.failure.isEmpty())
        return Fail(out, Module_Common::ErrNo::TypeMismatch, c.failure);
    if (!Open(out, ReportFolder(QStringLiteral("Report_SQL")) + c.fileName))
        return false;
    out.report->SetRecordSelectionFormula(c.formula);
    return true;
}

bool PreparePrintOut(const PrintRequest& request, LoadedReport& out)
{
    out = LoadedReport{};
    out.app = std::make_unique<ReportApplication>();
    out.report = std::make_unique<ReportDocument>();
    out.printOut = ComposePrintOut(request, Globals::Workstation.CompanyName);
    const ComposedPrintOut& c = out.printOut;
    if (c.refused) {
        out.refused = true;
        out.refusal = c.refusal;
        return false;
    }
    const QString folder = ReportFolder(QStringLiteral("Report_SQL"));
    if (!Open(out, folder + c.fileName))
        return false;
    if (!c.photoSection.isEmpty()) {
        ReportSection* section = out.report->Section(c.photoSection);
        if (!section)
            return Fail(out, Module_Common::ErrNo::InvalidArgument,
                        QStringLiteral("The report has no section %1.").arg(c.photoSection));
        // The Format event puts the photos in; a photo that cannot be loaded is skipped.
        // It runs where the report is laid out, on the loader's thread: it only reads files
        // into images.
        const QStringList files{request.JobPhotoFile1, request.JobPhotoFile2, request.JobPhotoFile3};
        section->OnFormat = [files, folder](ReportSection& s) {
            for (int k = 0; k < files.size(); ++k) {
                if (files[k].isEmpty())
                    continue;
                // Only a file name: a name that climbs out of the report folder is no photo.
                if (QFileInfo(files[k]).fileName() != files[k])
                    continue;
                const QImage picture(folder + files[k]);
                if (!picture.isNull())
                    s.SetFormattedPicture(QStringLiteral("Picture%1").arg(k + 1), picture);
            }
        };
    }
    if (c.hasTitle)
        out.report->SetReportTitle(c.title);
    out.report->DiscardSavedData();
    if (c.hasFormula)
        out.report->SetRecordSelectionFormula(c.formula);
    if (!c.subreport.isEmpty()) {
        ReportDocument* sub = out.report->OpenSubreport(c.subreport);
        if (!sub)
            return Fail(out, Module_Common::ErrNo::InvalidArgument,
                        QStringLiteral("The report has no sub-report %1.").arg(c.subreport));
        sub->SetRecordSelectionFormula(c.subreportFormula);
    }
    return true;
}

bool ReadAndLayOut(LoadedReport& out, LoadState* state, bool logOff)
{
    const auto stage = [state](LoadState::Stage s) {
        if (state)
            state->stage.store(s);
    };
    out.report->SetLoadState(state);
    bool ok = true;
    if (!out.report->IsEmpty()) {
        stage(LoadState::Connecting);
        if (!out.app->LoggedOn() && !out.app->LogOnServer()) {
            ok = FailFromCurrentError(out);
            out.failedAt = LoadedReport::Step::LoggingOn;
        } else {
            stage(LoadState::Reading);
            QString err;
            if (!out.report->Read(out.app->Connection(), err)) {
                ok = Fail(out, Module_Common::ErrNo::Database, err);
                out.failedAt = LoadedReport::Step::Reading;
            }
        }
        if (logOff)
            out.app->LogOff();
    }
    if (ok) {
        stage(LoadState::LayingOut);
        out.pages = out.report->Layout();
        if (state && state->Cancelled())
            ok = Fail(out, Module_Common::ErrNo::Database, ReportDocument::CancelledText());
    }
    out.report->SetLoadState(nullptr);
    stage(LoadState::Done);
    return ok;
}

bool LoadNumberedReport(const ReportRequest& request, LoadedReport& out)
{
    return PrepareNumberedReport(request, out) && ReadAndLayOut(out);
}

bool LoadPrintOut(const PrintRequest& request, LoadedReport& out)
{
    return PreparePrintOut(request, out) && ReadAndLayOut(out);
}

bool LoadStatistics(const StatisticsRequest& request, LoadedReport& out)
{
    return PrepareStatistics(request, out) && ReadAndLayOut(out);
}

namespace {

// Frees what it is given on a thread of the pool. The task holds the only reference: one kept
// here as well was the last whenever the pool's thread got there first, and the caller's thread
// then freed the report after all (10,000 rows held the window's thread 70-140 ms).
template <typename Parts>
void FreeReportPartsOnPool(Parts&& parts)
{
    auto owned = std::make_shared<Parts>(std::move(parts));
    QThreadPool::globalInstance()->start([owned = std::move(owned)]() mutable { owned.reset(); });
}

} // namespace

void DisposeLater(LoadedReport&& old)
{
    old.app.reset();
    struct Parts {
        std::unique_ptr<ReportDocument> report;
        ReportPages pages;
    };
    FreeReportPartsOnPool(Parts{std::move(old.report), std::move(old.pages)});
    old = LoadedReport{};
}

void DisposeLater(ReportPages&& old)
{
    FreeReportPartsOnPool(std::move(old));
    old = ReportPages{};
}

// ---- the loader ------------------------------------------------------------------------------

// What the loader's thread works on; it outlives the loader when the thread is still ending.
struct ReportLoader::Job {
    LoadState state;
    LoadedReport report;
    bool ok = false;
};

ReportLoader::ReportLoader(QObject* parent) : QObject(parent), job_(std::make_shared<Job>()) {}

ReportLoader::~ReportLoader()
{
    if (!thread_)
        return;
    if (thread_->isRunning()) {
        // Closing never waits for the database: the load is cancelled and its thread let go; it
        // closes its connection, frees what it read and, once ended, its thread object.
        // The program's end waits for it (Module_Common::LetGo).
        Cancel();
        if (Module_Common::LetGo(thread_))
            return;
    }
    Module_Common::DeleteWhenEnded(thread_);
    DisposeLater(std::move(job_->report)); // an outcome nobody took
}

bool ReportLoader::Start(LoadedReport&& prepared)
{
    if (Running())
        return false;
    auto job = std::make_shared<Job>();
    job->report = std::move(prepared);
    job_ = job;
    thread_ = QThread::create([job]() mutable {
        YieldToTheWindow();
        // The connection is opened here, used here and closed here, before the thread ends.
        job->ok = ReadAndLayOut(job->report, &job->state, true);
        if (job->state.Cancelled() && !job->ok) {
            // Nothing of a cancelled load is shown: its rows and pages are freed here.
            job->report.report.reset();
            job->report.pages = ReportPages{};
        }
        // A loader that is gone left the job to this thread: it is freed here, not where the
        // thread object is deleted.
        job.reset();
    });
    thread_->setObjectName(QStringLiteral("ReportLoader"));
    origin_ = Module_Common::HeldInput::Origin(); // its outcome is answered as of now
    connect(thread_, &QThread::finished, this, &ReportLoader::Finish, Qt::QueuedConnection);
    thread_->start();
    return true;
}

void ReportLoader::Finish()
{
    if (!thread_ || !thread_->isFinished())
        return;
    // The load's work has returned; its thread's last steps are not waited for here.
    Module_Common::DeleteWhenEnded(thread_);
    thread_ = nullptr;
    Module_Common::HeldInput::AsOf(origin_, [this] { emit finished(job_->ok); });
}

void ReportLoader::Cancel()
{
    if (job_->state.cancel.exchange(true) || !thread_)
        return;
    // The statement in flight is stopped from a thread of its own: a driver's cancel may wait on
    // the database (a frozen server), and the window's thread never does.
    Module_Common::RunLetGo([job = job_] { job->state.Interrupt(); });
}

bool ReportLoader::Running() const { return thread_ != nullptr; }

bool ReportLoader::Cancelled() const { return job_->state.Cancelled(); }

bool ReportLoader::Wait(int ms) { return !thread_ || thread_->wait(QDeadlineTimer(ms)); }

const LoadState& ReportLoader::State() const { return job_->state; }

LoadedReport ReportLoader::Take() { return std::move(job_->report); }

} // namespace Reports
