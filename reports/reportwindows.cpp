// The report windows' entry points and the installation of the report files.
#include "reportwindows.h"

#include "frmgsm.h"
#include "frmprint.h"
#include "frmreport.h"
#include "frmreportmain.h"
#include "reportload.h"
#include "reportpages.h"

#include "foundation/widgets/msgbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>

#include <functional>
#include <memory>

// Resources of a static library are registered by name from outside any namespace.
static void RegisterReportFiles() { Q_INIT_RESOURCE(reportfiles); }

namespace Reports {
namespace {

// The static QPointer turns null by itself when the window it holds is deleted, so a closed viewer
// reads as none open. It is returned by reference because ShowPrintOut stores the window it makes
// through it.
QPointer<frmPrint>& PrintWindow()
{
    static QPointer<frmPrint> window;
    return window;
}

// The common end of both PDF renderers: turns a finished load into a file or into one error text.
// pageCount is set once the load is good but before the file is written, so it holds the laid-out
// count even when WritePdf then fails; on a refusal or a failed load it is left untouched.
bool Render(LoadedReport& loaded, bool ok, const QString& pdfPath, QString& errText, int* pageCount)
{
    // Looked at before ok, because a refusal carries its text in refusal and not in errText.
    if (loaded.refused) {
        errText = loaded.refusal;
        return false;
    }
    if (!ok) {
        errText = loaded.errText;
        return false;
    }
    if (pageCount)
        *pageCount = loaded.pages.Count();
    return WritePdf(loaded.pages, pdfPath, errText);
}

} // namespace

bool ShowNumberedReport(const ReportRequest& request, QWidget* parent)
{
    auto* viewer = new frmReport(parent);
    // A request refused or a report that could not be opened was told: no empty viewer follows.
    if (!viewer->LoadRequest(request)) {
        // The viewer has not been handed to OpenDialogThen yet, so it is deleted here.
        delete viewer;
        return false;
    }
    // Shown while another window waits for the server, the viewer stands without a loop of its own
    // (that window's wait ends behind it); otherwise this returns once it is closed.
    auto shown = std::make_shared<bool>(true);
    // The callback may run after this function has returned, so the result lives in a shared_ptr
    // that the lambda keeps alive. It starts as true, which is what the caller gets when the
    // viewer is still open at the return below.
    Module_Common::OpenDialogThen(viewer, parent, [viewer, shown](int) { *shown = viewer->LoadSucceeded(); });
    return *shown;
}

frmPrint* ShowPrintOut(const PrintRequest& request)
{
    QPointer<frmPrint>& window = PrintWindow();
    if (!window) {
        window = new frmPrint();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Runs for an open window as well as a new one, unlike ShowSingle, which only brings an open
    // window forward.
    window->LoadRequest(request);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

frmPrint* PrintOutWindow() { return PrintWindow(); }

namespace {

QPointer<frmReportMain>& MenuWindow()
{
    static QPointer<frmReportMain> window;
    return window;
}

QPointer<frmGSM>& GsmWindow()
{
    static QPointer<frmGSM> window;
    return window;
}

// Keeps one window per QPointer: make runs only when none is open, and WA_DeleteOnClose empties
// the pointer on closing so that the next call builds a new one. The owner matters only for a
// window just made; one already open stays where it was moved.
template <typename W>
W* ShowSingle(QPointer<W>& window, QWidget* owner, const std::function<W*()>& make)
{
    if (!window) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (owner) {
            const QRect area = owner->frameGeometry();
            // For example, an owner framed at (100,100) with 800x600 has its centre at (499,399),
            // so a 400x300 window goes to (299,249).
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

frmReportMain* OpenReportMenu(QWidget* owner)
{
    // The window type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    return ShowSingle<frmReportMain>(
        MenuWindow(), owner, [] { return new frmReportMain(ClientMenuServices(), ReportProgram::Client); });
}

frmReportMain* ReportMenuWindow() { return MenuWindow(); }

frmGSM* OpenStatistics(QWidget* owner)
{
    return ShowSingle<frmGSM>(GsmWindow(), owner, [] { return new frmGSM(); });
}

frmGSM* StatisticsWindow() { return GsmWindow(); }

bool RenderNumberedReportToPdf(const ReportRequest& request, const QString& pdfPath, QString& errText,
                               int* pageCount)
{
    LoadedReport loaded;
    const bool ok = LoadNumberedReport(request, loaded);
    return Render(loaded, ok, pdfPath, errText, pageCount);
}

bool RenderPrintOutToPdf(const PrintRequest& request, const QString& pdfPath, QString& errText,
                         int* pageCount)
{
    LoadedReport loaded;
    const bool ok = LoadPrintOut(request, loaded);
    return Render(loaded, ok, pdfPath, errText, pageCount);
}

bool InstallReportFiles(const QString& programFolder, QString& errText, bool overwrite)
{
    // Must come before the iterator below, which finds the files only once the resource is
    // registered.
    RegisterReportFiles();
    const QString sqlFolder = programFolder + QStringLiteral("/Report_SQL/");
    const QString jetFolder = programFolder + QStringLiteral("/Report/");
    if (!QDir().mkpath(sqlFolder) || !QDir().mkpath(jetFolder)) {
        errText = QStringLiteral("The report folders under %1 could not be made.").arg(programFolder);
        return false;
    }
    // The embedded database's folder holds the files of reports 1-20.
    QStringList jetFiles;
    // Composes each report just to learn its file name. A report without one adds nothing, and a
    // name listed twice does no harm, since the list is only asked whether it contains a name.
    for (int n = 1; n <= 20; ++n) {
        ReportRequest r;
        r.ReportNumber = QString::number(n);
        r.ReportJobID = QStringLiteral("0");
        r.ReportYear = QStringLiteral("2000"); // the yearly reports refuse a request without a year
        const ComposedReport c = ComposeNumberedReport(r, false);
        if (!c.fileName.isEmpty())
            jetFiles << c.fileName;
    }
    // A file kept because overwrite is false counts as success. The first real failure sets
    // errText and ends the installation, leaving the files already copied in place.
    const auto copy = [&](const QString& from, const QString& to) {
        if (QFile::exists(to)) {
            if (!overwrite)
                return true;
            // QFile::copy does not replace an existing file, so the old one has to go first.
            QFile::remove(to);
        }
        if (!QFile::copy(from, to)) {
            errText = QStringLiteral("The report file %1 could not be written.").arg(to);
            return false;
        }
        // Files copied out of Qt resources come out read-only; the owner needs the write right to
        // edit them.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        return true;
    };
    QDirIterator it(QStringLiteral(":/reports/Report_SQL"), QDir::Files | QDir::Hidden);
    int count = 0;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString name = it.fileName();
        if (!copy(from, sqlFolder + name))
            return false;
        if (jetFiles.contains(name) && !copy(from, jetFolder + name))
            return false;
        // Counts the files walked, the kept ones too, so zero below means that the resource holds
        // none.
        ++count;
    }
    if (count == 0) {
        errText = QStringLiteral("The program carries no report files.");
        return false;
    }
    return true;
}

} // namespace Reports
