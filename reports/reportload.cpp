// The load sequences of the report windows.
#include "reportload.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"

#include <QFileInfo>
#include <QImage>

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

// Reads the current report and lays it out; the embedded database is opened here when no
// log-on opened a connection.
bool ReadAndLayOutNow(LoadedReport& out)
{
    if (!out.report->IsEmpty()) {
        if (!out.app->LoggedOn() && !out.app->LogOnServer())
            return FailFromCurrentError(out);
        QString err;
        if (!out.report->Read(out.app->Connection(), err))
            return Fail(out, Module_Common::ErrNo::Database, err);
    }
    out.pages = out.report->Layout();
    return true;
}

// The same, calling progress now and then (the report keeps no callback afterwards).
bool ReadAndLayOut(LoadedReport& out, const std::function<void()>& progress)
{
    out.report->SetProgress(progress);
    const bool ok = ReadAndLayOutNow(out);
    out.report->SetProgress({});
    return ok;
}

} // namespace

QString LoadFailureText(const LoadedReport& loaded)
{
    const QString name = loaded.report && !loaded.report->Name().isEmpty()
                             ? QStringLiteral("The report \"%1\"").arg(loaded.report->Name())
                             : QStringLiteral("The report");
    return name + QStringLiteral(" could not be loaded.\n\n") + loaded.errText;
}

QString ReportFolder(const QString& folder)
{
    return Module_Main::InProgramFolder(folder) + QLatin1Char('/');
}

bool LoadNumberedReport(const ReportRequest& request, LoadedReport& out,
                        const std::function<void()>& progress)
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
    if (sqlServer && !out.app->LogOnServer())
        return FailFromCurrentError(out);
    out.report->SetRecordSelectionFormula(c.formula);
    out.report->SetReportTitle(c.title);
    out.report->DiscardSavedData();
    return ReadAndLayOut(out, progress);
}

bool LoadStatistics(const StatisticsRequest& request, LoadedReport& out,
                    const std::function<void()>& progress)
{
    out = LoadedReport{};
    out.app = std::make_unique<ReportApplication>();
    out.report = std::make_unique<ReportDocument>();
    out.statistics = ComposeStatistics(request);
    const ComposedStatistics& c = out.statistics;
    if (Globals::Workstation.SQLServer && !out.app->LogOnServer())
        return FailFromCurrentError(out);
    if (!c.failure.isEmpty())
        return Fail(out, Module_Common::ErrNo::TypeMismatch, c.failure);
    if (!Open(out, ReportFolder(QStringLiteral("Report_SQL")) + c.fileName))
        return false;
    out.report->SetRecordSelectionFormula(c.formula);
    return ReadAndLayOut(out, progress);
}

bool LoadPrintOut(const PrintRequest& request, LoadedReport& out, const std::function<void()>& progress)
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
    if (Globals::Workstation.SQLServer && !out.app->LogOnServer())
        return FailFromCurrentError(out);
    const QString folder = ReportFolder(QStringLiteral("Report_SQL"));
    if (!Open(out, folder + c.fileName))
        return false;
    if (!c.photoSection.isEmpty()) {
        ReportSection* section = out.report->Section(c.photoSection);
        if (!section)
            return Fail(out, Module_Common::ErrNo::InvalidArgument,
                        QStringLiteral("The report has no section %1.").arg(c.photoSection));
        // The Format event puts the photos in; a photo that cannot be loaded is skipped.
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
    return ReadAndLayOut(out, progress);
}

} // namespace Reports
