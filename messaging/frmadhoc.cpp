/*
 * Drives the window that composes and sends an ad hoc message and shows the history of earlier
 * ones. The composer looks after recipients and message text; this class adds the photos, the send
 * and the history tab. A send is one call to the server link, which is handed the window itself;
 * what is reported meanwhile is collected in members that cmdSend_Click() evaluates afterwards.
 * History reads run in the background one at a time, and two flags decide what becomes of a
 * finished one. The photos of a clicked message are fetched one after another, each arrival
 * starting the next.
 */
#include "messaging/frmadhoc.h"
#include "foundation/captions.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmadhoc.h"

#include "foundation/backgroundquery.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/windowreads.h"
#include "messaging/adhocstatements.h"
#include "messaging/composebuttons.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmcodetemplate.h"
#include "messaging/pickerutil.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>

#include <utility>

namespace AS = AdhocStatements;

namespace {

const QString kSendLabel = QStringLiteral("frmEmergency - CmdSend : ");
const QString kRowLabel = QStringLiteral("frmAdhoc - lstJobs_ItemClick : ");
const QString kHistoryLabel = QStringLiteral("frmAdhoc - ReloadJobs : ");
const QString kHistoryTitle = QStringLiteral("List Jobs");
const QString kHistoryLoadingTitle = QStringLiteral("List Jobs - Loading...");

// Positions in lstJobs counted from 0, as lstJobs_ItemClick() reads them; a change to the order of
// the list's columns has to be followed here.
enum HistoryColumn { ColAdhocId = 1, ColDate = 2, ColAddedBy = 3, ColDescription = 4 };

// Names a group by its name and a single recipient by the number, joined as in "Night Shift,
// 5012".
QString NotSentText(const QList<AdhocRecipient>& rows)
{
    QStringList names;
    for (const AdhocRecipient& r : rows)
        names << (r.IsGroup() ? r.name : r.number);
    return names.join(QStringLiteral(", "));
}

} // namespace

frmAdhoc::frmAdhoc(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAdhoc>())
{
    ui->setupUi(this);
    // Held as a function so that the way a photo is opened can be replaced; OpenPhoto() calls it
    // only when one is set.
    openOnDesktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    composer_ = AdhocComposer::OverForm(this, AS::Variant::Adhoc, ui.get());
    AdhocButtons::ApplyCaptions(*ui);
    // A message typed and not sent is not closed away without a question.
    UnsentWork::Watch(this, [this] { return !sending_ && composer_->HoldsMessage(); });

    EditorWidgets::SetColumnTwips(ui->lstUser, {10, 1840, 1740, 2540});
    EditorWidgets::SetColumnTwips(ui->lstSelectedUser, {10, 1700, 1840, 2440});
    EditorWidgets::SetColumnTwips(ui->lstGroupUsers, {1000, 2040, 1440, 5000});
    EditorWidgets::SetColumnTwips(ui->lstJobs, {500, 800, 2300, 900, 3500, 1000, 2600, 2300, 800});

    connect(ui->Command2, &QPushButton::clicked, this, &frmAdhoc::Command2_Click);
    connect(ui->cmdPicture, &QPushButton::clicked, this, &frmAdhoc::cmdPicture_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &frmAdhoc::ClearPhotos);
    connect(ui->cmdSend, &QPushButton::clicked, this, &frmAdhoc::cmdSend_Click);

    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmAdhoc::SSTab1_Click);
    // Load() sets this date itself while loaded_ is still false, and the guard keeps that from
    // starting a read. The photos are cleared because the message they belong to may not be among
    // the new rows.
    connect(ui->DTPicker1, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!loaded_)
            return;
        ReloadJobs(QString());
        ClearHistoryPhotos();
    });
    connect(ui->Command3, &QPushButton::clicked, this, &frmAdhoc::Command3_Click);
    // The search may have moved the focus, so it is put back for typing the next text.
    connect(ui->txtFind, &QLineEdit::returnPressed, this, [this] {
        Command3_Click();
        ui->txtFind->setFocus();
    });
    connect(ui->lstJobs, &QTreeWidget::itemClicked, this, [this] { lstJobs_ItemClick(); });
    // Sorting is done by SortByHeader, not by the tree widget. The order of the two calls matters:
    // switching the widget's sorting off also makes the header unclickable, and the next line
    // undoes just that.
    ui->lstJobs->setSortingEnabled(false);
    ui->lstJobs->header()->setSectionsClickable(true);
    // The first column is compared as numbers, so that 9 comes before 10; the others are compared
    // as text.
    connect(ui->lstJobs->header(), &QHeaderView::sectionClicked, ui->lstJobs, [this](int column) {
        EditorWidgets::SortByHeader(ui->lstJobs, column,
                                    column == 0 ? EditorWidgets::HeaderSort::NumberFirstColumn
                                                : EditorWidgets::HeaderSort::Text);
    });
    // A label has no double-click signal, so eventFilter() picks the event up for the three
    // history photos.
    for (QLabel* image : {ui->Image1, ui->Image2, ui->Image3})
        image->installEventFilter(this);
    web_ = new QNetworkAccessManager(this);
    historyRead_ = new Module_Common::BackgroundQuery(this);
    historyRead_->setObjectName(QStringLiteral("historyRead"));
    connect(historyRead_, &Module_Common::BackgroundQuery::finished, this, &frmAdhoc::HistoryRead);
    AdhocButtons::ApplyWindowCaptions(this);
    Module_Main::ApplyNamedCaptions(this, {{"cmdPicture", -1, 939},
                                           {"Command4", -1, 56},
                                           {"FraPicture", -1, 939},
                                           {"SSTab1", 0, 941},
                                           {"SSTab1", 1, 942},
                                           {"lstSelectedUser", 3, 765},
                                           {"lblStartDate", -1, 66},
                                           {"lblEndDate", -1, 67},
                                           {"lblSearch", -1, 742},
                                           {"Label8", -1, 30},
                                           {"optSearch_0", -1, 765},
                                           {"optSearch_1", -1, 944},
                                           {"Command3", -1, 23},
                                           {"FramePhotos", -1, 945},
                                           {"lstJobs", 0, 876},
                                           {"lstJobs", 2, 737},
                                           {"lstJobs", 3, 931},
                                           {"lstJobs", 4, 765},
                                           {"lstJobs", 5, 946},
                                           {"lstJobs", 6, 944},
                                           {"lstJobs", 7, 947},
                                           {"lstJobs", 8, 939}});
}

frmAdhoc::~frmAdhoc()
{
    // A history read still running is stopped and let go: it frees itself when its thread ends,
    // and the window closes without waiting for the database.
    if (historyRead_->Running()) {
        // Disconnected first, so that the end of the read does not call HistoryRead() on a window
        // being destroyed.
        historyRead_->disconnect(this);
        historyRead_->StopAndFreeWhenEnded();
    }
    if (photoReply_) {
        // abort() emits finished at once. Without the disconnect before it, PhotoArrived() would
        // run in the middle of the destructor.
        photoReply_->disconnect(this);
        photoReply_->abort();
        photoReply_->deleteLater();
        photoReply_ = nullptr;
    }
}

// The lists are read when the window is first shown, not when it is constructed; Load() returns at
// once on later shows.
void frmAdhoc::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmAdhoc::Load()
{
    if (loaded_)
        return;
    composer_->Open();
    const QDateTime now = QDateTime::currentDateTime();
    ui->DTPicker1->setDateTime(now);
    ui->DTPicker2->setDateTime(now);
    ui->SSTab1->setCurrentIndex(0);
    // Set last: the date and tab changes above fire their signals, and both handlers do nothing
    // while this is false.
    loaded_ = true;
}

void frmAdhoc::closeEvent(QCloseEvent* event)
{
    // A send waiting for the server keeps the window (the link reads it until it returns).
    if (sending_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- photos to send ---------------------------------------------------------------------------

QString frmAdhoc::PhotoPath(int slot) const
{
    // A slot outside 0 to 2 gives an empty text, the same answer as a slot without a photo.
    const QLabel* paths[] = {ui->lblPic4, ui->lblPic5, ui->lblPic6};
    return slot >= 0 && slot < 3 ? paths[slot]->text() : QString();
}

// Fills the first free slot, where an empty path label means free: with lblPic4 taken and lblPic5
// empty, the picture goes to Image5. False when the file is no readable picture or when no slot is
// free; the slots stay as they were in both cases.
bool frmAdhoc::AddPhoto(const QString& path)
{
    QLabel* images[] = {ui->Image4, ui->Image5, ui->Image6};
    QLabel* paths[] = {ui->lblPic4, ui->lblPic5, ui->lblPic6};
    for (int k = 0; k < 3; ++k) {
        if (!paths[k]->text().isEmpty())
            continue;
        // Decoded before the slot is touched, so a bad file leaves neither an image nor a path
        // behind.
        QImageReader reader(path);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            Module_Common::ReportError(this, QStringLiteral("ChoosePicture - Command1 : "), false, 481,
                                       QStringLiteral("Invalid picture: ") + reader.errorString());
            return false;
        }
        images[k]->setPixmap(QPixmap::fromImage(picture));
        paths[k]->setText(path);
        return true;
    }
    // The box belongs to the picture chooser while that is open, so that it does not come up
    // behind it.
    Module_Common::ShowPlainBox(QStringLiteral("Max 3 photos allowed!"),
                                chooser_ ? static_cast<QWidget*>(chooser_.data()) : this);
    return false;
}

// Image and path are cleared together, since AddPhoto() judges a slot by its path alone.
void frmAdhoc::ClearPhotos()
{
    for (QLabel* image : {ui->Image4, ui->Image5, ui->Image6})
        image->clear();
    for (QLabel* path : {ui->lblPic4, ui->lblPic5, ui->lblPic6})
        path->clear();
}

void frmAdhoc::cmdPicture_Click()
{
    // One chooser serves repeated clicks while it is open, and each file chosen in it is added in
    // turn. It deletes itself when closed, after which the next click makes a new one.
    if (!chooser_) {
        chooser_ = new frmChoosePicture(frmChoosePicture::Kind::Picture, this);
        chooser_->setWindowFlag(Qt::Window, true);
        chooser_->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser_, &frmChoosePicture::fileChosen, this,
                [this](const QString& path) { AddPhoto(path); });
    }
    chooser_->show();
    chooser_->raise();
    chooser_->activateWindow();
}

// ---- speed dial -------------------------------------------------------------------------------

void frmAdhoc::Command2_Click()
{
    // Closed without a choice: the message and the recipients stay as they were.
    if (!composer_->ListsRead())
        return;
    const QString property = composer_->PropertyText();
    // The property is captured with the request, because the answer comes through a callback and
    // the operator may have switched to another property by then. An empty code means nothing was
    // chosen; the keyboard goes to the message in either case.
    frmCodeTemplate::PickCodeThen(property, this, [this, property](const QString& code) {
        // A code of the property the window still shows.
        if (!code.isEmpty() && composer_->PropertyText() == property) {
            ui->txtEmergency->setText(code);
            composer_->ReloadEmergency(code);
        }
        ui->txtMessage->setFocus();
    });
}

// ---- the send ---------------------------------------------------------------------------------

void frmAdhoc::cmdSend_Click()
{
    // A second click while the link is still waiting would otherwise reset the counters of the
    // send in progress.
    if (sending_)
        return;
    // What is given the window while it sends waits for the outcome: typed into the message
    // meanwhile, it is not cleared away with the message sent.
    const Module_Common::HeldInput held(this);
    composer_->TellPendingNotAdded();
    // A link set on this window takes precedence over the program's own. The cast gives null when
    // there is no socket form or it is of another class, which is reported below.
    frmSocket* link = link_ ? link_.data() : qobject_cast<frmSocket*>(Globals::SocketForm.data());
    if (!link) {
        Module_Common::ReportError(this, kSendLabel, false, 91, QStringLiteral("There is no server link"));
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
        return;
    }
    // While this is set, closeEvent() refuses to close the window and the question about unsent
    // work is not asked.
    sending_ = true;
    // The results of the previous send are wiped before the call, because the branches below judge
    // this send by these members alone.
    told_ = false;
    keptCalled_ = false;
    unsent_.clear();
    stopNotes_.clear();
    sentCount_ = 0;
    refused_.reset();
    total_ = composer_->RecipientCount();
    ui->cmdSend->setEnabled(false);
    ui->lblProgress->setText(total_ < 0 ? QStringLiteral("Sending ...")
                                        : QStringLiteral("Sending to %1 recipient(s) ...").arg(total_));
    // Returns when the send is over. Progress and leftover recipients arrive through this window's
    // own methods in the meantime, so they are complete once the call is back.
    const bool ok = link->SendEmergencyCmd(*this);
    // Dropped before the outcome is shown, so the boxes below appear over a window that can send
    // and close again.
    sending_ = false;
    ui->cmdSend->setEnabled(true);

    // Unreached recipients were handed back and Tell() has shown no text about them. Had it done
    // so, the operator would already know, and the outcome is handled by one of the last two
    // branches instead.
    const bool endedEarly = keptCalled_ && !told_ && !unsent_.isEmpty();
    // The order of the tests matters: a refusal comes first, as nothing was sent, then an early
    // end, and only then the link's own result, because an early end needs its own text whatever
    // ok says.
    if (refused_) {
        // Nothing went out: no progress to show, and the keyboard goes back to what must change.
        // The refusal's own box has said what to change: no second box.
        ui->lblProgress->clear();
        if (*refused_ == AdhocPart::Message)
            ui->txtMessage->setFocus(Qt::OtherFocusReason);
        else
            ui->lstUser->setFocus(Qt::OtherFocusReason);
    } else if (endedEarly) {
        // The run stopped before every recipient was reached: the ones not sent stay, selected,
        // with the message and the photos.
        composer_->KeepOnly(unsent_);
        // With 3 of 5 recipients reached this reads "Stopped after 3 of 5 recipient(s)"; the 5 is
        // a "?" when the total is not known.
        ui->lblProgress->setText(
            Module_Main::CaptionText(1780, QStringLiteral("Stopped after %1 of %2 recipient(s)"))
                .arg(QString::number(sentCount_), TotalText()));
        QString text = Module_Main::CaptionText(1781, QStringLiteral("The send ended early: sent to %1 of %2 "
                                                                     "recipient(s)."))
                           .arg(QString::number(sentCount_), TotalText()) +
                       QLatin1Char('\n') +
                       Module_Main::CaptionText(1782, QStringLiteral("Not sent to: %1.")).arg(NotSentText(unsent_)) +
                       QLatin1Char('\n');
        // The reasons collected for the stop follow the names, one on each line.
        for (const QString& line : std::as_const(stopNotes_))
            text += line + QLatin1Char('\n');
        Module_Common::ShowErrorBox(
            text + Module_Main::CaptionText(1783, QStringLiteral("These recipients stay selected; send again to reach "
                                                                 "them.")),
            this);
    } else if (!ok) {
        ui->lblProgress->setText(SentText());
        Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
        // The message and photos are not touched after a failure, and the selection is narrowed
        // only if unreached recipients were handed back; otherwise it stays complete for another
        // try.
        if (keptCalled_ && !unsent_.isEmpty())
            composer_->KeepOnly(unsent_);
    } else {
        ui->lblProgress->setText(SentText());
        // Recipients left over here were already told to the operator by Tell(), or the early-end
        // branch would have been taken. They are put back into the list once the composer has
        // cleared and reloaded it.
        const QList<AdhocRecipient> keep = unsent_;
        composer_->ClearRecipients();
        composer_->ReloadAfterSend();
        // The message and its photos go only when nobody is left over, as a further try for the
        // others needs them.
        if (keep.isEmpty()) {
            composer_->ResetMessage();
            ClearPhotos();
        } else {
            // Recipients the server refused stay chosen, with the message, for another try.
            for (const AdhocRecipient& r : keep) {
                // Created with the list as parent, so the row already belongs to it when
                // setSelected() is called; a row outside a list cannot be selected.
                auto* item = new QTreeWidgetItem(ui->lstSelectedUser);
                item->setText(0, QStringLiteral("1"));
                item->setText(1, r.name);
                item->setText(2, r.number);
                // Sets the key from the same name and number as the visible cells, so a restored
                // row can be identified like one that was picked.
                AdhocComposer::SetRecipientKey(item, r.name, r.number);
                item->setSelected(true);
            }
        }
    }
    // Sent last, when the window already shows the outcome. It carries the link's own result, also
    // after an early end; the returns above for a running send or a missing link do not emit it.
    emit sendFinished(ok);
}

// Counts one recipient for each call, so it has to be called once for each recipient reached; the
// totals in the closing texts rest on this count.
void frmAdhoc::SetSendingStatus(const QString& text)
{
    ++sentCount_;
    ui->lblSending->setText(text);
    ui->lblProgress->setText(SentText());
}

QString frmAdhoc::SentText() const
{
    return Module_Main::CaptionText(1784, QStringLiteral("Sent to %1 of %2 recipient(s)"))
        .arg(QString::number(sentCount_), TotalText());
}

QString frmAdhoc::TotalText() const
{
    // A group whose members could not be read to count them: the total is not known.
    return total_ < 0 ? QStringLiteral("?") : QString::number(total_);
}

// The flag records the call itself, so that an empty list handed over differs from no call at all.
void frmAdhoc::KeepUnsentRecipients(const QList<AdhocRecipient>& unsent)
{
    keptCalled_ = true;
    unsent_ = unsent;
}

// Besides showing the text, this marks the operator as informed, which keeps cmdSend_Click() from
// adding its early-end box.
void frmAdhoc::Tell(const QString& text)
{
    told_ = true;
    Module_Common::ShowPlainBox(text, this);
}

// ---- the history ------------------------------------------------------------------------------

void frmAdhoc::SSTab1_Click(int tab)
{
    // Tab 1 is the history. Each time it is opened the rows are read afresh and without the search
    // text.
    if (tab != 1 || !loaded_)
        return;
    ReloadJobs(QString());
}

void frmAdhoc::Command3_Click()
{
    if (PickerUtil::SearchRefused(this, ui->lstJobs, QStringLiteral("Search"), ui->txtFind->text())) {
        // The rows of a read still running are not shown.
        if (historyRead_->Running()) {
            // Both flags are set before Stop(), so they hold whenever the read ends: no follow-up
            // is started, and HistoryRead() throws the rows away.
            historyDue_ = false;
            historyDropped_ = true;
            historyRead_->Stop();
        }
        ShowHistoryLoading(false);
        return;
    }
    ReloadJobs(ui->txtFind->text());
}

// The parameter only decides whether to filter; the text itself is taken from txtFind. With
// neither option chosen, the search covers description and recipient.
void frmAdhoc::ReloadJobs(const QString& search)
{
    // The rows last read stay until the new read has its rows: a read that fails leaves them.
    AS::HistorySearch where = AS::HistorySearch::None;
    QString text;
    if (!search.isEmpty()) {
        text = ui->txtFind->text();
        where = ui->optSearch_0->isChecked()   ? AS::HistorySearch::Description
                : ui->optSearch_1->isChecked() ? AS::HistorySearch::Recipient
                                               : AS::HistorySearch::Either;
    }
    // Only the latest request is remembered: three changes of the date during one running read
    // lead to a single further read, for the last date.
    historySql_ = AS::HistorySql(ui->DTPicker1->date(), ui->DTPicker2->date(), text, where);
    historyDue_ = true;
    // Takes back a drop left by a refused search, since the rows of this new request are wanted.
    historyDropped_ = false;
    ShowHistoryLoading(true);
    // A read running is stopped in the database (its rows would be dropped): this request
    // follows it at once.
    if (historyRead_->Running())
        historyRead_->Stop();
    else
        StartHistoryRead();
}

// Covers the time between stopping one read and starting the next as well, when a request is due
// but has not begun.
bool frmAdhoc::HistoryLoading() const { return historyDue_ || historyRead_->Running(); }

void frmAdhoc::ShowHistoryLoading(bool loading)
{
    ui->FrameJobs->setTitle(loading ? Module_Main::CaptionText(1183, kHistoryLoadingTitle)
                                    : Module_Main::CaptionText(1096, kHistoryTitle));
    if (loading)
        ui->lstJobs->setCursor(Qt::BusyCursor);
    else
        ui->lstJobs->unsetCursor();
}

void frmAdhoc::StartHistoryRead()
{
    // The request stops being due once it starts; otherwise HistoryRead() would run the same
    // statement over and over.
    historyDue_ = false;
    historyRead_->Start(historySql_);
}

void frmAdhoc::HistoryRead()
{
    // The outcome is taken from the reader first, even when it is then discarded for a newer
    // request or a refused search.
    Module_Common::BackgroundQuery::Outcome read = historyRead_->Take();
    // A newer request is waiting, so this outcome is stale, whether it holds rows or an error. The
    // loading title stays up for the follow-up read, and historyLoaded is not emitted.
    if (historyDue_) {
        StartHistoryRead();
        return;
    }
    // The flag is reset while it is tested, so it drops one read and not the next.
    // Command3_Click() has already taken the loading title down.
    if (std::exchange(historyDropped_, false))
        return;
    ShowHistoryLoading(false);
    if (read.failed) {
        // The list keeps the rows last read (a read cut short gives none of its own); the operator
        // can ask again with Refresh or the tab.
        Module_Common::ReportError(this, kHistoryLabel, false, Module_Common::ErrNo::Database, read.errText);
        Module_Common::ShowErrorBox(
            (ui->lstJobs->topLevelItemCount() > 0
                 ? Module_Main::CaptionText(1785, QStringLiteral("The message history could not be read (%1). The list "
                                                                 "shows the rows as last read: click Refresh to read it "
                                                                 "again."))
                 : Module_Main::CaptionText(1786, QStringLiteral("The message history could not be read (%1). The list "
                                                                 "stays empty: click Refresh to read it again.")))
                .arg(read.errText),
            this);
        emit historyLoaded(false);
        return;
    }
    Module_Common::RefillListView(ui->lstJobs, read.rows.get());
    emit historyLoaded(true);
}

// Worked out from the current settings at each call, so the address checks follow a change of the
// server.
QString frmAdhoc::PhotoBase() const
{
    return AS::PhotoBaseUrl(Globals::Workstation.URL, Globals::Link.CCServerIP);
}

// The addresses must go with the images, because OpenPhoto() opens whatever address the label
// still holds.
void frmAdhoc::ClearHistoryPhotos()
{
    for (QLabel* image : {ui->Image1, ui->Image2, ui->Image3})
        image->clear();
    for (QLabel* address : {ui->lblPic1, ui->lblPic2, ui->lblPic3})
        address->clear();
}

void frmAdhoc::lstJobs_ItemClick()
{
    QTreeWidgetItem* row = ui->lstJobs->currentItem();
    if (!row)
        return;
    ui->lblDescription->setText(row->text(ColDescription));
    ui->lblAddedBy->clear();
    // The message's sender and photos are read together: one box tells what of them was not.
    Module_Common::WindowReads reads(
        this, Module_Main::CaptionText(1441, QStringLiteral("What was not read is not shown: click the message again "
                                                            "to read it.")));
    reads.Read(AS::SenderSql(row->text(ColAddedBy)), Module_Main::CaptionText(1442, QStringLiteral("the sender")),
               [this](Module_Common::Recordset& rs) {
                   if (!rs.IsEOF())
                       ui->lblAddedBy->setText(rs.Text(0) + QStringLiteral(" - ") + rs.Text(1));
               });

    // A walk still running for the row clicked before ends here.
    if (photoReply_) {
        // Disconnected before abort(), which emits finished at once: PhotoArrived() would
        // otherwise report the cancelled download as a failure and end the new walk.
        photoReply_->disconnect(this);
        photoReply_->abort();
        photoReply_->deleteLater();
        photoReply_ = nullptr;
    }
    ClearHistoryPhotos();
    photoPaths_.clear();
    photoSlot_ = 0;
    // Filled by copy inside the callback, so the rows can be walked after the read has returned.
    Module_Common::Recordset photos;
    if (!reads.Read(AS::MessagePhotosSql(row->text(ColAdhocId)), Module_Main::CaptionText(1443, QStringLiteral("the photos")),
                    [&photos](Module_Common::Recordset& rs) { photos = rs; }) ||
        photos.IsEOF()) {
        reads.Tell();
        // Emitted for a message without photos or with a failed read too, so a listener is not
        // left waiting.
        emit photosLoaded();
        return;
    }
    // Falls back on the second column when the result has no column named sPath.
    int pathColumn = photos.FieldIndex(QStringLiteral("sPath"));
    if (pathColumn < 0)
        pathColumn = 1;
    // Three at most, one for each image label; PhotoArrived() uses the position in this list as
    // the index of the label.
    for (; !photos.IsEOF() && photoPaths_.size() < 3; photos.MoveNext())
        photoPaths_ << photos.Text(pathColumn);
    NextPhoto();
}

// One step of the walk. With two paths, slot 0 is requested, its arrival moves photoSlot_ to 1 and
// calls this again, and at slot 2 the walk ends without a failure.
void frmAdhoc::NextPhoto()
{
    if (photoSlot_ >= photoPaths_.size()) {
        EndPhotos(QString());
        return;
    }
    photoAddress_ = AS::PhotoAddress(PhotoBase(), photoPaths_.at(photoSlot_));
    // The path comes from a database row, so the finished address must lie within the photo folder
    // before it is requested; one that does not ends the walk.
    if (!AS::IsEndpointAddress(photoAddress_, PhotoBase())) {
        EndPhotos(QStringLiteral("\"") + photoAddress_ +
                  QStringLiteral("\" is no address of the photo folder"));
        return;
    }
    // The braces make this an object; with round brackets the line would declare a function.
    QNetworkRequest request{QUrl(photoAddress_)};
    // A server that stops answering ends the download after this time. It then finishes with an
    // error and goes through PhotoArrived() like the others.
    request.setTransferTimeout(DownloadTimeoutMs);
    photoReply_ = web_->get(request);
    connect(photoReply_, &QNetworkReply::finished, this, &frmAdhoc::PhotoArrived);
}

void frmAdhoc::PhotoArrived()
{
    QNetworkReply* reply = photoReply_;
    // Cleared before the answer is judged, because NextPhoto() stores the next reply in the same
    // member. The old reply is deleted later, not here, as its own signal is still being handled.
    photoReply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // 0 when no HTTP answer came at all, for instance after a time-out, so the report then reads
    // "HTTP 0" with the network error behind it.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        EndPhotos(QStringLiteral("HTTP ") + QString::number(status) + QLatin1Char(' ') +
                  reply->errorString());
        return;
    }
    QImage picture;
    // An answer with status 200 may still be a page of text, so the data has to decode as a
    // picture.
    if (!picture.loadFromData(reply->readAll())) {
        EndPhotos(QStringLiteral("the answer is no picture"));
        return;
    }
    QLabel* images[] = {ui->Image1, ui->Image2, ui->Image3};
    QLabel* addresses[] = {ui->lblPic1, ui->lblPic2, ui->lblPic3};
    images[photoSlot_]->setPixmap(QPixmap::fromImage(picture));
    addresses[photoSlot_]->setText(photoAddress_);
    ++photoSlot_;
    NextPhoto();
}

// The single end of a walk, with an empty text for success. The first failure ends it: photos
// already shown stay, and the remaining ones are not requested.
void frmAdhoc::EndPhotos(const QString& failure)
{
    if (!failure.isEmpty())
        Module_Common::ReportError(this, kRowLabel + photoPaths_.value(photoSlot_) + QStringLiteral(" ** "),
                                   false, Module_Common::ErrNo::FileNotFound, failure);
    // Cleared only after the report above, which still takes the failing path from the list.
    photoPaths_.clear();
    emit photosLoaded();
}

void frmAdhoc::OpenPhoto(int slot)
{
    const QLabel* addresses[] = {ui->lblPic1, ui->lblPic2, ui->lblPic3};
    if (slot < 0 || slot > 2)
        return;
    const QString address = addresses[slot]->text();
    // The label is empty until its photo has arrived, so a double click on an empty image does
    // nothing.
    if (address.isEmpty())
        return;
    // Checked again before it goes to the desktop, which would open an address of whatever kind
    // with the program registered for it; the base may also have changed since the download.
    if (!AS::IsEndpointAddress(address, PhotoBase())) {
        Module_Common::ReportError(this, QStringLiteral("frmAdhoc - Image_DblClick : "), false,
                                   Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("\"") + address +
                                       QStringLiteral("\" is no address of the photo folder: not opened"));
        return;
    }
    if (openOnDesktop)
        openOnDesktop(QUrl(address));
}

bool frmAdhoc::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on one of the history photos is consumed here; other events pass on to the
    // base class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QObject* images[] = {ui->Image1, ui->Image2, ui->Image3};
        for (int k = 0; k < 3; ++k)
            if (watched == images[k]) {
                OpenPhoto(k);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
