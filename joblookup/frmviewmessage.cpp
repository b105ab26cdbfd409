/*
 * Shows one job in a window: its details and history through a JobDetailPanel, and its photos
 * downloaded one after another over HTTP. ShowMessageDetail starts both. The photos run as a
 * chain, where LoadPhotos reads the paths, NextPhoto requests one, PhotoArrived shows it and
 * writes a copy in the report folder, then calls NextPhoto again until EndPhotos emits
 * photosLoaded. slot_ is the chain's position, and photoFiles_ keeps the copies' names for the
 * print-out and for deleting them later. loading_ keeps detail and history loads from overlapping
 * and holds off closing meanwhile.
 */
#include "joblookup/frmviewmessage.h"

#include "reports/listreads.h"
#include "reports/reportwindows.h"

#include "ui_frmviewmessage.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "joblookup/frmreplymessage.h"
#include "joblookup/joblookupwindows.h"
#include "joblookup/lookupwindowutil.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {

const QString kLoadLabel = QStringLiteral("frmViewMessage Load : ");

// The base address of the photo downloads.
QString PhotoBaseUrl()
{
    // A configured URL is taken as it stands and must bring its own http or https; only the
    // fallback to the server's address gets a scheme put in front. NextPhoto turns down an address
    // without one.
    return Globals::Workstation.URL.isEmpty() ? QStringLiteral("http://") + Globals::Link.CCServerIP
                                              : Globals::Workstation.URL;
}

} // namespace

frmViewMessage::frmViewMessage(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmViewMessage>())
{
    ui->setupUi(this);
    // The window frees itself once a close is accepted, so nobody may keep a plain pointer to it
    // past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    // The smallest window: 3500 twips high, 1000 wide.
    setMinimumSize(1000 / 15, 3500 / 15);
    LookupWindowUtil::AddStatusPanels(ui->StatusBar1);
    JobDetailPanel::Controls c = JobDetailPanelSetup::StandardControls(ui.get());
    c.history = ui->tvwHistory;
    panel_ = JobDetailPanelSetup::Make(this, JobDetailPanel::Variant::JobView, c);

    // The "Key" property set on each action must match a string ToolbarButtonClick compares with;
    // an unknown key does nothing there.
    for (QAction* a : {ui->Toolbar1_1, ui->Toolbar1_2, ui->Toolbar1_4, ui->Toolbar1_6})
        connect(a, &QAction::triggered, this, [this, a] { ToolbarButtonClick(a->property("Key").toString()); });
    // Alt and the underlined letter run each command from anywhere in the window.
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_1, u'R');
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_2, u'P');
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_4, u'F');
    LookupWindowUtil::KeyOnButton(ui->Toolbar1_6, u'H');
    // The labels have no handlers of their own: eventFilter refits a photo when its label is
    // resized and opens its address on a double click.
    for (QLabel* image : {ui->Image1, ui->Image2, ui->Image3})
        image->installEventFilter(this);
    web_ = new QNetworkAccessManager(this);
}

frmViewMessage::~frmViewMessage()
{
    // abort() emits finished, so the reply is disconnected first; otherwise PhotoArrived would run
    // on a window being destroyed and could start the next download.
    if (photoReply_) {
        photoReply_->disconnect(this);
        photoReply_->abort();
        photoReply_->deleteLater();
        photoReply_ = nullptr;
    }
    DeleteCopies();
}

void frmViewMessage::ApplySelectedLanguage()
{
    // No control carries a text number of its own: the generic pass over the form is left out
    // (it would blank every label); each caption keeps its text unless the language has one.
    Module_Main::ApplyCaptions({{ui->lblTitle, 1},
                                {ui->lblDate, 29},
                                {ui->lblAddedBy, 30},
                                {ui->Label1, 82},
                                {ui->Label2, 47},
                                {ui->Label3, 48},
                                {ui->Label4, 51},
                                {ui->Label5, 52},
                                {ui->Label6, 68},
                                {ui->Label7, 83},
                                {ui->Label8, 84},
                                {ui->Toolbar1_1, 21},
                                {ui->Toolbar1_2, 22},
                                {ui->Toolbar1_4, 23},
                                {ui->Toolbar1_6, 25},
                                {this, 26}});
    Module_Main::ApplyNamedCaptions(this, {{"lblPic1", -1, 1077},
                                           {"lblPic2", -1, 1078},
                                           {"lblPic3", -1, 1079},
                                           {"StatusBar1_1", -1, 773},
                                           {"Frame1", -1, 759}});
}

void frmViewMessage::Load()
{
    if (loaded_)
        return;
    // Set before the work, so a second ShowMessageDetail on the same window skips the captions and
    // the photos and only refreshes title and details.
    loaded_ = true;
    // The refresh lock is not cleared here: it belongs to whoever holds it (the detail load
    // waits for it instead).
    emit loadingText(QStringLiteral("Loading ..") +
                     (Globals::Session.RefreshBusy ? QStringLiteral("True") : QStringLiteral("False")));
    LookupWindowUtil::TakeMainIcon(this);
    ApplySelectedLanguage();
    ui->Toolbar1_1->setEnabled(false);
    // Print: the job print-out with this window's own photo copies.
    ui->Toolbar1_2->setEnabled(true);
    if (jobId_.isEmpty())
        return;
    LoadPhotos();
}

bool frmViewMessage::ShowMessageDetail(const QString& strJobId)
{
    // The id must be in place before Load, which picks the photos by it and reads none when it is
    // empty.
    jobId_ = strJobId;
    Load();
    setWindowTitle(LookupWindowUtil::Caption(93, QStringLiteral("View Job")) + QStringLiteral(" :: ") + jobId_);
    ui->lblTitle->setText(QStringLiteral("   ") + LookupWindowUtil::Caption(28, QStringLiteral("Job ID")) +
                          QStringLiteral(" :: ") + jobId_);
    show();
    // The step counts as finished on any result but Busy, so a load that failed for another reason
    // is not tried again here.
    LookupWindowUtil::RetryWhileBusy(
        this, [this] { return RefreshJobDetail() != JobDetailPanel::Result::Busy; }, BusyRetries, BusyRetryMs);
    return true;
}

JobDetailPanel::Result frmViewMessage::RefreshJobDetail()
{
    if (loading_)
        return JobDetailPanel::Result::Busy;
    // Cleared again only after the panel's call returns. A call that comes in meanwhile gets Busy
    // instead of starting a second load inside the first.
    loading_ = true;
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(LookupWindowUtil::LinkOr(link_), jobId_);
    loading_ = false;
    return r;
}

// Shares loading_ with RefreshJobDetail, so false means either that the panel's refresh failed or
// that another load was under way and nothing was tried.
bool frmViewMessage::RefreshtvwHistory()
{
    if (loading_)
        return false;
    loading_ = true;
    const bool r = panel_->RefreshtvwHistory(LookupWindowUtil::LinkOr(link_), jobId_);
    loading_ = false;
    return r;
}

JobPhotos::PrintRequest frmViewMessage::PrintRequest() const
{
    return JobPhotos::PrintRequestFor(jobId_, photoFiles_);
}

// Reads up to kSlots photo paths of the job and starts the downloads. It returns while they still
// run; photosLoaded tells when the chain has ended, and it is also emitted when there is nothing
// to load or the read fails.
void frmViewMessage::LoadPhotos()
{
    // The old copies go before photoFiles_ is reset, since their names are known only from that
    // list. The three empty entries let PhotoArrived assign by slot without appending.
    DeleteCopies();
    photoFiles_ = QStringList{QString(), QString(), QString()};
    photoPaths_.clear();
    slot_ = 0;
    double v = 0;
    // Only a whole number that fits a signed 32-bit integer reaches the query: "12.5", "-1" and
    // "2147483648" stop here, while "2147483647" passes.
    if (!Module_Common::IsNumeric(jobId_, &v) || v != std::floor(v) || v < 0 || v > 2147483647.0) {
        emit photosLoaded();
        return;
    }
    Module_Common::ReadResult read = Module_Common::ReadRows(JobPhotos::PhotoRowsSql(Module_Common::ToLong(jobId_)));
    Module_Common::Recordset* rs = read.Rows();
    // Tells only that the paths were read, not that the downloads succeeded. Refresh and Print
    // read the photos again by this flag alone, so a failed download does not make them do so.
    photosRead_ = rs != nullptr;
    if (!rs) {
        // Never taken for a job without photos: told, and read again by Refresh and Print.
        Reports::TellWhenShown(this, read, Module_Main::CaptionText(1381, QStringLiteral("The job's photos")),
                               Module_Main::CaptionText(1382, QStringLiteral("The window shows the job without "
                                                                             "them; Refresh and Print read them again.")));
        emit photosLoaded();
        return;
    }
    if (rs->IsOpen() && rs->RecordCount() > 0)
        rs->MoveFirst();
    int pathColumn = rs->FieldIndex(QStringLiteral("sPath"));
    if (pathColumn < 0)
        pathColumn = 1;
    // slot_ later indexes photoFiles_, photos_ and the three labels as well as this list, so
    // kSlots must not grow beyond three without widening those.
    for (; rs->IsOpen() && !rs->IsEOF() && photoPaths_.size() < JobPhotos::kSlots; rs->MoveNext())
        photoPaths_ << rs->Text(pathColumn);
    photoFolder_ = JobPhotos::ReportFolder(true);
    NextPhoto();
}

void frmViewMessage::NextPhoto()
{
    // Reached after the last photo, and at once for a job with no photo rows, as slot_ 0 is then
    // already the size of the list.
    if (slot_ >= photoPaths_.size()) {
        EndPhotos(QString());
        return;
    }
    photoAddress_ = JobPhotos::PhotoAddress(PhotoBaseUrl(), photoPaths_.at(slot_));
    const QUrl url(photoAddress_);
    // The network manager can also serve schemes such as file, so anything but http and https is
    // refused before a request is made.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        EndPhotos(QStringLiteral("\"") + photoAddress_ + QStringLiteral("\" is no web address"));
        return;
    }
    QNetworkRequest request(url);
    // A transfer that stalls this long is aborted by Qt, which still emits finished; PhotoArrived
    // then sees the error and ends the chain instead of waiting for good.
    request.setTransferTimeout(DownloadTimeoutMs);
    photoReply_ = web_->get(request);
    connect(photoReply_, &QNetworkReply::finished, this, &frmViewMessage::PhotoArrived);
}

void frmViewMessage::PhotoArrived()
{
    // The member is cleared at once because NextPhoto, called at the end, stores the next request
    // in it. The reply is released with deleteLater, as it must not be deleted inside its own
    // signal.
    QNetworkReply* reply = photoReply_;
    photoReply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // Without an HTTP answer the attribute is empty and toInt gives 0, so the test for 200 fails
    // in that case too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        EndPhotos(QStringLiteral("photo ") + photoAddress_ + QStringLiteral(": HTTP ") + QString::number(status) +
                  QStringLiteral(" ") + reply->errorString());
        return;
    }
    const QByteArray bytes = reply->readAll();
    QImage picture;
    if (!picture.loadFromData(bytes)) {
        EndPhotos(QStringLiteral("photo ") + photoAddress_ + QStringLiteral(" is no picture"));
        return;
    }
    QLabel* captions[] = {ui->lblPic1, ui->lblPic2, ui->lblPic3};
    // The picture is shown before its copy is written, so a photo whose copy fails stays visible
    // in the window but is missing from the print-out.
    photos_[slot_] = QPixmap::fromImage(picture);
    FitPhoto(slot_);
    const QString copyName = JobPhotos::PhotoCopyName(photoPaths_.at(slot_));
    if (copyName.isEmpty()) {
        EndPhotos(QStringLiteral("photo path \"") + photoPaths_.at(slot_) +
                  QStringLiteral("\" names no IMG_ file in the report folder: no copy made"));
        return;
    }
    QString error;
    const QString file = JobPhotos::WriteOwnCopy(photoFolder_, copyName, bytes, &error);
    if (file.isEmpty()) {
        EndPhotos(QStringLiteral("photo copy ") + copyName + QStringLiteral(": ") + error);
        return;
    }
    // Entered only once the file exists, so photoFiles_ never names a copy that was not written.
    // The caption set next doubles as the address that a double click opens.
    photoFiles_[slot_] = file;
    captions[slot_]->setText(photoAddress_);
    captions[slot_]->setToolTip(photoAddress_); // a long address shows its end, the file name
    ++slot_;
    NextPhoto();
}

// Ends the chain, with an empty text for a normal end. One failure drops the remaining paths too:
// if the second of three photos fails, the third is not requested, while the first keeps its
// picture and copy.
void frmViewMessage::EndPhotos(const QString& failure)
{
    if (!failure.isEmpty())
        Module_Common::ReportError(this, kLoadLabel, false, Module_Common::ErrNo::FileNotFound, failure);
    photoPaths_.clear();
    emit photosLoaded();
}

void frmViewMessage::DeleteCopies()
{
    // The folder is empty until the photo paths have been read once, and before that no copy can
    // exist.
    if (photoFolder_.isEmpty())
        return;
    for (const QString& file : photoFiles_)
        if (!JobPhotos::DeleteOwnCopy(photoFolder_, file))
            Module_Common::WriteLog(QStringLiteral("frmViewMessage Unload : the photo copy ") + file +
                                    QStringLiteral(" could not be deleted"));
}

void frmViewMessage::ToolbarButtonClick(const QString& key)
{
    if (key == QLatin1String("Reply")) {
        // No window may come back, hence the test. With this window as the connection's context, a
        // follow-up saved after it has closed calls nothing.
        if (frmReplyMessage* reply = JobLookupWindows::OpenFollowUpWindow(jobId_, QString()))
            connect(reply, &frmReplyMessage::followUpSaved, this, [this] { RefreshJobDetail(); });
    } else if (key == QLatin1String("Refresh")) {
        RefreshJobDetail();
        if (!photosRead_ && !PhotosLoading())
            LoadPhotos();
    } else if (key == QLatin1String("Print")) {
        // A print-out never goes without photos that could not be read: they are read again first.
        if (!photosRead_ && !PhotosLoading()) {
            LoadPhotos();
            if (!photosRead_)
                return;
        }
        const JobPhotos::PrintRequest job = PrintRequest();
        emit printRequested(job);
        Reports::PrintRequest request;
        request.PrintReportName = job.reportName;
        request.PrintJobID = job.jobId;
        // value() gives an empty string for an entry that does not exist, so the request can be
        // filled even when photoFiles_ was never set up.
        request.JobPhotoFile1 = job.photoFiles.value(0);
        request.JobPhotoFile2 = job.photoFiles.value(1);
        request.JobPhotoFile3 = job.photoFiles.value(2);
        Reports::ShowPrintOut(request);
    } else if (key == QLatin1String("Help")) {
        LookupWindowUtil::OpenHelp();
    }
}

// Shows the photo of the slot whole in its box, its proportions kept, as large as the box allows.
void frmViewMessage::FitPhoto(int slot)
{
    QLabel* images[] = {ui->Image1, ui->Image2, ui->Image3};
    if (slot < 0 || slot > 2 || photos_[slot].isNull())
        return;
    const QSize room = images[slot]->contentsRect().size();
    // Scaled from the full picture in photos_ each time, not from the pixmap on show, so repeated
    // resizing loses no sharpness. An 800 by 600 photo in a 200 by 200 box becomes 200 by 150. A
    // box without room yet is skipped and fitted on its next resize.
    if (!room.isEmpty())
        images[slot]->setPixmap(photos_[slot].scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool frmViewMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        QLabel* images[] = {ui->Image1, ui->Image2, ui->Image3};
        for (int k = 0; k < 3; ++k)
            if (watched == images[k])
                FitPhoto(k);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        QLabel* images[] = {ui->Image1, ui->Image2, ui->Image3};
        QLabel* captions[] = {ui->lblPic1, ui->lblPic2, ui->lblPic3};
        for (int k = 0; k < 3; ++k)
            if (watched == images[k]) {
                QDesktopServices::openUrl(QUrl(captions[k]->text()));
                // True consumes the double click; resizes fall through to the base class, so the
                // label still handles them itself.
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmViewMessage::closeEvent(QCloseEvent* event)
{
    // A detail load waiting for the server keeps the window alive.
    if (loading_) {
        // An accepted close would delete the window while the panel's call is still on the stack,
        // and that call returns into RefreshJobDetail or RefreshtvwHistory, which then write
        // loading_.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
