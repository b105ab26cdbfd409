/*
 * Lists the lost items of a date range or a search, shows the chosen item's photos, marks items as
 * claimed and starts the print-outs. Choosing a row reads its photo paths and then walks them one
 * at a time: NextPhoto() sends a request, PhotoArrived() stores the answer and calls NextPhoto()
 * again, and EndPhotos() closes the walk. slot_, photoPaths_ and photoReply_ carry that walk
 * between events, so a running download has to be aborted before they are reset for another item.
 * A claim is saved against the row as it was listed when the question was asked.
 */
#include "housekeeping/frmlostandfound.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmlostandfound.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/readresult.h"
#include "housekeeping/editorhelpers.h"
#include "housekeeping/housekeepingstatements.h"
#include "joblookup/jobphotos.h"
#include "reports/reportwindows.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>

using namespace Housekeeping;
using EditorWidgets::BusyCursor;

namespace {

// Positions in a row of lstJobs. Both the date list and the search fill the same widget, so their
// statements must deliver these columns in the same places.
enum Column { ColId = 1, ColDesc = 2, ColStatus = 7 };

const QString kClickLabel = QStringLiteral("frmLostAndFound - lstJobs_ItemClick : ");

// A URL set for the workstation wins; otherwise the address is plain http to the server host, with
// no port or path added here.
QString PhotoBaseUrl()
{
    return Globals::Workstation.URL.isEmpty() ? QStringLiteral("http://") + Globals::Link.CCServerIP
                                              : Globals::Workstation.URL;
}

} // namespace

frmLostAndFound::frmLostAndFound(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmLostAndFound>())
{
    ui->setupUi(this);
    EditorWidgets::SetColumnTwips(ui->lstJobs, {500, 700, 2600, 1200, 2400, 2400, 900, 1000, 700, 1300});
    connect(ui->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { ReloadJobs(QString()); });
    // Load() sets both dates before it sets loaded_, so this test keeps its setDate() calls from
    // reading the list too early. Only the end date is connected here; a new start date counts
    // from the next reload or search.
    connect(ui->DTEndDate, &QDateEdit::dateChanged, this, [this] {
        if (!loaded_)
            return;
        ReloadJobs(QString());
        ClearPhotos();
    });
    // The item chosen is the list's current one, whether a click or the arrow keys made it so;
    // a click on the item already chosen loads nothing again.
    connect(ui->lstJobs, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // The null test covers a list being emptied, when no item is current. The focus test
        // ignores changes of the current row made while the user is elsewhere, for example in the
        // search box.
        if (current && ui->lstJobs->hasFocus())
            lstJobs_ItemClick(current);
    });
    // A press on a new row has usually gone through the handler above by now, so the ids are equal
    // and nothing is loaded twice. This handler loads the row when that one did not take it.
    connect(ui->lstJobs, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!itemChosen_ || Module_Common::ToLong(item->text(ColId)) != selectedLostId_)
            lstJobs_ItemClick(item);
    });
    connect(ui->cmdPrint, &QPushButton::clicked, this, [this] { PrintButton_Click(QStringLiteral("LostAndFound")); });
    connect(ui->cmdPrintDetail, &QPushButton::clicked, this, [this] { PrintButton_Click(QStringLiteral("LFDetail")); });
    connect(ui->cmdPrintSummary, &QPushButton::clicked, this,
            [this] { PrintButton_Click(QStringLiteral("LFSummary")); });
    for (int k = 1; k <= 3; ++k) {
        // QLabel has no double-click signal, so the window watches the events of its three boxes
        // itself; see eventFilter().
        ImageBox(k)->installEventFilter(this);
        // A photo fits its box, its proportions kept; the box never grows with it (the list
        // keeps its rows).
        ImageBox(k)->setScaledContents(false);
        ImageBox(k)->setAlignment(Qt::AlignCenter);
        ImageBox(k)->setFixedSize(ImageBox(k)->minimumSize());
        // Its address below it takes the room of two lines from the start.
        Caption(k)->setFixedHeight(2 * Caption(k)->fontMetrics().lineSpacing() + 2);
    }
    // The window is the parent and so owns the manager; no delete is needed.
    web_ = new QNetworkAccessManager(this);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1091},
                                           {"lblStart", -1, 997},
                                           {"lblEnd", -1, 998},
                                           {"lblSearch", -1, 742},
                                           {"lblClaimed", -1, 1092},
                                           {"Command1", -1, 774},
                                           {"cmdPrintDetail", -1, 1033},
                                           {"cmdPrintSummary", -1, 1093},
                                           {"cmdPrint", -1, 1094},
                                           {"Command2", -1, 1095},
                                           {"Command3", -1, 23},
                                           {"fraDate", -1, 737},
                                           {"fraReport", -1, 1088},
                                           {"fraList", -1, 1096},
                                           {"fraPhotos", -1, 945},
                                           {"lstJobs", 0, 876},
                                           {"lstJobs", 2, 765},
                                           {"lstJobs", 3, 734},
                                           {"lstJobs", 4, 1097},
                                           {"lstJobs", 5, 1098},
                                           {"lstJobs", 6, 1099},
                                           {"lstJobs", 7, 1100},
                                           {"lstJobs", 8, 939},
                                           {"lstJobs", 9, 1101}});
}

// Does the same cleaning as closeEvent(), because a window can be destroyed without having been
// closed. After a close both calls find nothing left to do.
frmLostAndFound::~frmLostAndFound()
{
    AbortDownload();
    DeleteCopies();
}

// Slots count from 1 here and in Caption(), while slot_ and photoFiles_ count from 0, so the
// download code adds 1. A number other than 1 or 2 gives the third box.
QLabel* frmLostAndFound::ImageBox(int slot) const
{
    return slot == 1 ? ui->Image1 : slot == 2 ? ui->Image2 : ui->Image3;
}

QLabel* frmLostAndFound::Caption(int slot) const
{
    return slot == 1 ? ui->lblPic1 : slot == 2 ? ui->lblPic2 : ui->lblPic3;
}

void frmLostAndFound::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmLostAndFound::closeEvent(QCloseEvent* event)
{
    // The download is stopped first: a photo arriving after the delete would write a new copy.
    AbortDownload();
    DeleteCopies();
    QWidget::closeEvent(event);
}

void frmLostAndFound::Load()
{
    if (loaded_)
        return;
    EditorWidgets::AttachHeaderSort(ui->lstJobs, EditorWidgets::HeaderSort::NumberFirstColumn);
    const QDate today = Clock::Today();
    // The first range is today and the seven days before it: opened on the 15th, it runs from the
    // 8th to the 15th.
    ui->DTStartDate->setDate(today.addDays(-7));
    ui->DTEndDate->setDate(today);
    loaded_ = true;
    ReloadJobs(QString());
}

bool frmLostAndFound::FillFrom(const QString& sql)
{
    BusyCursor busy;
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    return LoadList(ui->lstJobs, sql, reads, Module_Main::CaptionText(1413, QStringLiteral("the lost items")));
}

void frmLostAndFound::ReloadJobs(const QString& DCode)
{
    // Only the date range is offered; a code names nothing more.
    Q_UNUSED(DCode);
    if (!FillFrom(LostListSql(ui->DTStartDate->date(), ui->DTEndDate->date())))
        return; // the list as it was, the item chosen with it
    // Changed only after a successful read, so the flag tells which statement the rows on screen
    // came from. Command2_Click() passes it on to LostRowSql() for the claim's check.
    listFound_ = false;
    ForgetItemNotListed();
}

QTreeWidgetItem* frmLostAndFound::ListedRow(qint32 lostId) const
{
    for (int i = 0; i < ui->lstJobs->topLevelItemCount(); ++i)
        if (Module_Common::ToLong(ui->lstJobs->topLevelItem(i)->text(ColId)) == lostId)
            return ui->lstJobs->topLevelItem(i);
    return nullptr;
}

// Called after each list read that succeeded. An item that is still listed keeps its photos and a
// download that is under way.
void frmLostAndFound::ForgetItemNotListed()
{
    if (!itemChosen_ || ListedRow(selectedLostId_))
        return;
    // The chosen item is no longer listed: its photos go with it.
    AbortDownload();
    ClearPhotos();
    itemChosen_ = false;
    selectedLostId_ = 0;
}

void frmLostAndFound::Command1_Click()
{
    // The search is bound to the date range as well as to the text. When it cannot be read, the
    // former rows stay and listFound_ still describes them.
    if (!FillFrom(LostFindSql(ui->DTStartDate->date(), ui->DTEndDate->date(), ui->txtSearch->text())))
        return;
    listFound_ = true;
    ForgetItemNotListed();
}

// Empties the display only; the copies on disk are DeleteCopies()'s work. An empty caption also
// makes a double-click on the box open nothing.
void frmLostAndFound::ClearPhotos()
{
    for (int k = 1; k <= 3; ++k) {
        ImageBox(k)->clear();
        Caption(k)->clear();
    }
}

void frmLostAndFound::DeleteCopies()
{
    // The folder is first set when an item with photos is chosen, so while it is empty no copy has
    // been written.
    if (photoFolder_.isEmpty())
        return;
    // The entries are emptied in place rather than removed, because PhotoArrived() writes to them
    // by index and needs all three. A name is forgotten even when its file could not be deleted;
    // the log then holds the only trace of it.
    for (QString& file : photoFiles_) {
        if (!file.isEmpty() && !JobPhotos::DeleteOwnCopy(photoFolder_, file))
            Module_Common::WriteLog(QStringLiteral("frmLostAndFound Unload : the photo copy ") + file +
                                    QStringLiteral(" could not be deleted"));
        file.clear();
    }
}

void frmLostAndFound::AbortDownload()
{
    if (photoReply_) {
        // Disconnecting comes first because abort() makes the reply emit finished().
        // PhotoArrived() could otherwise run in the middle of this call, set photoReply_ to null
        // and report a failure for a walk that was merely given up.
        photoReply_->disconnect(this);
        photoReply_->abort();
        photoReply_->deleteLater();
        photoReply_ = nullptr;
    }
    loadingPhotos_ = false;
}

// Gives up the former item's download, display and copies before it reads the new item's paths.
// The photos arrive later, after this method has returned; photosLoaded() tells when the walk has
// ended.
void frmLostAndFound::lstJobs_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    AbortDownload();
    ClearPhotos();
    selectedLostId_ = Module_Common::ToLong(item->text(ColId));
    selectedItemDesc_ = item->text(ColDesc);
    itemChosen_ = true;
    // Must come before the new walk, which writes new names into photoFiles_; the old files could
    // then no longer be found for deleting.
    DeleteCopies();

    photoPaths_.clear();
    slot_ = 0;
    Module_Common::ReadResult read = Module_Common::ReadRows(LostPhotoRowsSql(selectedLostId_));
    Module_Common::Recordset* rs = read.Rows();
    // No rows object means that the read failed, which is told to the user; an item without photos
    // gives an empty one instead. Both still emit photosLoaded(), so a listener is not left
    // waiting.
    if (!rs) {
        read.Tell(this, Module_Main::CaptionText(1414, QStringLiteral("The item's photos")),
                  Module_Main::CaptionText(1415, QStringLiteral("No photo of it is shown; click the item again to read them.")));
        emit photosLoaded();
        return;
    }
    const int pathColumn = rs->FieldIndex(QStringLiteral("sPath"));
    // Paths beyond the number of slots are not read, since there is no box for them.
    for (; !rs->IsEOF() && photoPaths_.size() < JobPhotos::kSlots; rs->MoveNext())
        photoPaths_ << rs->Text(pathColumn);
    if (photoPaths_.isEmpty()) {
        emit photosLoaded();
        return;
    }
    photoFolder_ = JobPhotos::ReportFolder(true);
    loadingPhotos_ = true;
    NextPhoto();
}

// Sends the request for slot_ and returns, so only one download runs at a time. With two paths
// slot_ goes through 0 and 1, and at 2 the walk ends with an empty failure text, which means
// success.
void frmLostAndFound::NextPhoto()
{
    if (slot_ >= photoPaths_.size()) {
        EndPhotos(QString());
        return;
    }
    photoAddress_ = JobPhotos::PhotoAddress(PhotoBaseUrl(), photoPaths_.at(slot_));
    const QUrl url(photoAddress_);
    if (!url.isValid() || url.scheme().isEmpty()) {
        EndPhotos(QStringLiteral("\"") + photoAddress_ + QStringLiteral("\" is no web address"));
        return;
    }
    QNetworkRequest request(url);
    // A timed-out transfer finishes with an error, so it reaches PhotoArrived() like any other
    // failed reply.
    request.setTransferTimeout(DownloadTimeoutMs);
    photoReply_ = web_->get(request);
    connect(photoReply_, &QNetworkReply::finished, this, &frmLostAndFound::PhotoArrived);
}

void frmLostAndFound::PhotoArrived()
{
    QNetworkReply* reply = photoReply_;
    // Let go of at once, so that a later AbortDownload() does not touch a finished reply. The
    // reply is sending the signal being handled, hence deleteLater() and not delete.
    photoReply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // Without an answer from the server the attribute is empty and toInt() gives 0, so an
    // unreachable host is reported as "HTTP 0" with the reply's own error text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both tests are needed: an answer such as 204 is no error to Qt but brings no picture.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        EndPhotos(QStringLiteral("photo ") + photoAddress_ + QStringLiteral(": HTTP ") + QString::number(status) +
                  QStringLiteral(" ") + reply->errorString());
        return;
    }
    const QByteArray bytes = reply->readAll();
    QImage image;
    // Decoded before a file is written, so an error page sent with status 200 does not end up as a
    // photo copy.
    if (!image.loadFromData(bytes)) {
        EndPhotos(QStringLiteral("photo ") + photoAddress_ + QStringLiteral(" is no picture"));
        return;
    }
    const QString copyName = JobPhotos::PhotoCopyName(photoPaths_.at(slot_));
    if (copyName.isEmpty()) {
        EndPhotos(QStringLiteral("photo path \"") + photoPaths_.at(slot_) +
                  QStringLiteral("\" names no file of the report folder"));
        return;
    }
    QString error;
    // The copy gets the bytes as received, not the picture scaled for the box, so the print-out
    // has the full resolution. The name kept is the one returned, not the one asked for.
    const QString file = JobPhotos::WriteOwnCopy(photoFolder_, copyName, bytes, &error);
    if (file.isEmpty()) {
        EndPhotos(QStringLiteral("photo copy ") + copyName + QStringLiteral(": ") + error);
        return;
    }
    QLabel* box = ImageBox(slot_ + 1);
    box->setPixmap(QPixmap::fromImage(image).scaled(box->contentsRect().size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    photoFiles_[slot_] = file;
    Caption(slot_ + 1)->setText(photoAddress_);
    ++slot_;
    NextPhoto();
}

// One failure ends the whole walk: if the second of three photos fails, the first stays shown with
// its copy and the third is not requested. photosLoaded() is emitted in either case, after the
// failure has been reported.
void frmLostAndFound::EndPhotos(const QString& failure)
{
    if (!failure.isEmpty())
        Module_Common::ReportError(this, kClickLabel, false, Module_Common::ErrNo::FileNotFound, failure);
    photoPaths_.clear();
    loadingPhotos_ = false;
    emit photosLoaded();
}

void frmLostAndFound::Command2_Click()
{
    // The item as the list shows it now: what the claim checks and what the question names.
    const QTreeWidgetItem* row = itemChosen_ ? ListedRow(selectedLostId_) : nullptr;
    // The chosen id can outlive a refill of the list, so a selected row is asked for as well.
    if (!row || ui->lstJobs->selectedItems().isEmpty()) {
        Module_Common::ShowPlainBox(
            Module_Main::CaptionText(1859, QStringLiteral("Please choose an item of the list first.")), this);
        return;
    }
    const QString id = QString::number(selectedLostId_);
    selectedItemDesc_ = row->text(ColDesc);
    // Status 0 stands for an item already claimed. This looks at the listed row only; a claim made
    // elsewhere since then is left to the check at the save.
    if (Module_Common::ToInteger(row->text(ColStatus)) == 0) {
        Module_Common::ShowPlainBox(QStringLiteral("id: ") + id + QStringLiteral("\r\nItem: ") + selectedItemDesc_ +
                                        QStringLiteral("\r\n Already MARKED AS Claimed !!"),
                                    this);
        return;
    }
    // Taken before the question is put, so the save compares with what the user was looking at
    // when answering.
    const Module_Common::RowsSeen seen =
        Module_Common::RowAsListed(row, LostRowSql(selectedLostId_, listFound_), QStringLiteral("tbLostAndFound"));
    // The item asked about is the one marked, as it was listed when asked (the question may stand
    // while another window's wait ends and the list is read again behind it).
    const qint32 lostId = selectedLostId_;
    const QString desc = selectedItemDesc_.trimmed();
    Module_Common::AskYesNoThen(
        QStringLiteral("Mark As Claimed for id: ") + id + QStringLiteral("\r\nItem: ") + selectedItemDesc_ +
            QStringLiteral("\r\nAre you sure to continue ?"),
        this, this, [this, seen, lostId, id, desc](qint16 answer) {
            if (answer != Module_Common::BoxYes)
                return;
            BusyCursor busy;
            // Not over a claim (or another change) made at another station since the list was loaded.
            bool changed = false;
            if (!Module_Common::SaveUnlessChanged(this, QStringLiteral("frmLostAndFound - Command2 : "), {seen},
                                                  {LostClaimSql(lostId, Globals::User.UserID, Clock::Now())},
                                                  RowNames::LostItem(id, desc), &changed, {1}) &&
                !changed)
                return;
            // Reached after a claim and also when the row proved to be changed, so the list shows
            // the other station's change. After a search this brings back the whole date range,
            // because ReloadJobs() does not use the search text.
            ReloadJobs(QString());
        });
}

// Fills the same fields for each report key. The id is 0 while no item is chosen, and a slot
// without a copy gives an empty file name.
Reports::PrintRequest frmLostAndFound::RequestFor(const QString& reportKey) const
{
    Reports::PrintRequest r;
    r.PrintReportName = reportKey;
    r.SelectedLostID = selectedLostId_;
    r.JobPhotoFile1 = photoFiles_.value(0);
    r.JobPhotoFile2 = photoFiles_.value(1);
    r.JobPhotoFile3 = photoFiles_.value(2);
    r.StartDate = ui->DTStartDate->date();
    r.EndDate = ui->DTEndDate->date();
    return r;
}

void frmLostAndFound::PrintButton_Click(const QString& reportKey)
{
    const Reports::PrintRequest r = RequestFor(reportKey);
    emit printRequested(r);
    Reports::ShowPrintOut(r);
}

bool frmLostAndFound::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int k = 1; k <= 3; ++k)
            if (watched == ImageBox(k)) {
                // The caption is the one place that keeps an address for each slot; photoAddress_
                // holds just the latest. The double-click is consumed even when the box is empty.
                const QString address = Caption(k)->text();
                if (!address.isEmpty())
                    QDesktopServices::openUrl(QUrl(address));
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
