#pragma once
// frmDM ("Duty Manager Log"): the duty-manager log. Tab "Create / Amend" records a guest case
// or an inter-department case in tbDMLog and amends one loaded from the list; tab "Enquiry"
// searches the log by up to nine criteria, lists the entries newest incident first, loads one
// back for amendment and prints one entry or the found set. An entry's attached files live on
// the FTP service of the server host in DMLog/<id>/: chosen files are uploaded at the save,
// listed when an entry is loaded, downloaded and opened on a double-click, deleted on "Delete".
//
// The new entry's id is the one its own insert returns. When it cannot be read the attachments
// stay in the list (the operator is told); a failed upload is reported and the entry stays
// loaded with its id and its files, so the next save uploads them again. FTP transfers run on a
// thread of their own and show their progress beside a Cancel button; they have time-outs, and
// the form's own buttons wait meanwhile (the other windows, and the window's own painting, go
// on). What follows a transfer (the save's end, the entry's list of attachments, the open of a
// downloaded file, the list after a delete) is done when its answer comes, on the entry it was
// started for. A close given during a transfer is done once its answer has come: a listing or
// a download is cancelled for it at once; an upload or a delete is let end and tells its outcome
// first. A downloaded file is opened by its type through the desktop, never run; a file of a
// type that runs as a program is not opened at all.
//
// Open it through MessagingWindows::OpenDMCreate, which keeps one instance.
#include "foundation/editorstatements.h"
#include "foundation/widgets/windowreads.h"
#include "messaging/dmftp.h"
#include "messaging/dmlogstatements.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class frmDM;
}
class QTreeWidgetItem;
class frmChoosePicture;
class QTemporaryDir;
class QThread;
class QTimer;
class QCloseEvent;

class frmDM : public QWidget {
    Q_OBJECT
public:
    explicit frmDM(QWidget* parent = nullptr);
    ~frmDM() override;

    // The form's load steps (run once, when the window is first shown).
    void Load();
    // Shows tab 0 "Create / Amend" or tab 1 "Enquiry" (which searches).
    void ShowTab(int index);

    // Create / Amend
    void optLocation_Click(int index);
    void txtRoomNo_Enter();
    void cboChooseDept_Click();
    void Command3_Click(); // "Find": the case-department picker
    void Command2_Click(); // "Browse": the attachment chooser
    // "Save": true when the entry was stored. Its files, when any wait, are then on their way
    // (TransferRunning); the upload's answer tells how that went and ends the save.
    bool cmdSave_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    DMLogStatements::Entry CurrentEntry() const;
    QString EntryMode() const { return entryGuest_ ? QStringLiteral("Room") : QStringLiteral("InterDept"); }
    // The id of the entry saved last (0 before any).
    qint64 LastSavedId() const { return lastSavedId_; }

    // Enquiry
    void cmdSearch_Click();
    void ReloadDMLog(const QString& where);
    void cmdPrintResults_Click();
    QString PrintSelection() const { return printSelection_; }
    QString LastListSql() const { return lastListSql_; }
    // Loads a row of the result list into the entry tab.
    void LoadRow(QTreeWidgetItem* row);

    // Attachments
    void AddAttachment(const QString& localPath);
    QStringList Attachments() const; // the texts of lstviewFile, in order
    QStringList LocalAttachments() const; // the local paths listed, not yet uploaded
    // The transfers: each starts on a thread of its own (false, and then not called, while another
    // runs), and `then` follows on the window's thread with what came of it (an upload: whether
    // every file went; a listing: whether the folder was read) once its answer has come; not when
    // the window has gone, or a close cancelled the transfer (a listing, a download). The window
    // shows the entry it was started for until then: a row load and New wait for the transfer.
    // A failure is written to the log first.
    bool UploadNewFile(const QString& logId, std::function<void(bool ok)> then = {});
    bool GetAllFiles(const QString& logId, std::function<void(bool ok)> then = {});
    // Fetches one file of the entry into the download folder; `then` gets the local path, or ""
    // and what failed (a refusal before any transfer comes at once).
    using Downloaded = std::function<void(const QString& localPath, const QString& why)>;
    bool DownloadAttachment(const QString& logId, const QString& name, Downloaded then);
    // A double-click on an attachment: download (saved entry) and open by type. What fails is
    // told in a box.
    void OpenAttachment(QTreeWidgetItem* item);
    void Command4_Click(); // "Delete": the checked attachments
    // Where downloads go: a folder of this session that only the user may enter, made at the
    // first download and removed with the window ("" when it cannot be made); or the folder
    // set for tests.
    QString DownloadFolder();
    void SetDownloadFolder(const QString& folder) { downloadFolder_ = folder; }
    bool TransferRunning() const { return transferRunning_; }
    // True while a transfer changes what the file server holds (an upload, a delete): Exit waits.
    bool Storing() const { return transferRunning_ && transferStores_; }
    void CancelTransfer();

    // How a file is handed to the desktop (tests replace it); QDesktopServices::openUrl by default.
    static void SetFileOpener(std::function<bool(const QUrl&)> opener);
    // True when the file is of a type that the desktop would run as a program.
    static bool RunsAsProgram(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A transfer: `work` runs on a thread of its own with the progress to report (false:
    // cancelled); `then` follows on the window's thread with its outcome, answered as of the
    // input that started it. Stores: it changes what the file server holds (an upload, a delete).
    using TransferWork = std::function<DMLogFtp::Outcome(const DMLogFtp::Progress&)>;
    using TransferThen = std::function<void(const DMLogFtp::Outcome&)>;
    bool Transfer(const QString& what, bool stores, TransferWork work, TransferThen then);
    void TransferAnswered();
    void ShowTransferProgress();
    struct TransferJob;
    std::shared_ptr<TransferJob> transfer_;
    QThread* transferThread_ = nullptr;
    QTimer* transferTicker_ = nullptr;
    TransferThen transferThen_;
    quint64 transferOrigin_ = 0;
    bool closeAfterTransfer_ = false;
    // The lists the window reads as it opens; a list whose read fails keeps what it showed, and
    // the next Search or Save reads them again (ListsRead).
    void FillProperties(Module_Common::WindowReads& reads);
    void FillCodes(Module_Common::WindowReads& reads);
    void FillFilters(Module_Common::WindowReads& reads);
    void FillLists();
    // True when the lists were read; otherwise those not read are read again now (what the boxes
    // show stays chosen; the lists read fine are left as they stand) and true when that succeeded.
    bool ListsRead();
    Module_Common::ReadsLeft left_;
    void UpdateAttachmentCount();
    // The attachments ticked in the list, last first.
    QList<QTreeWidgetItem*> CheckedFiles() const;
    // Deletes the ticked attachments: those of the server from the log's folder there (one not
    // deleted stays listed), the others from the list.
    void DeleteCheckedFiles(const QString& logId);
    void ReportFailure(const QString& label, qint32 number, const QString& text, bool box);
    // The texts typed into the entry's boxes; shownTexts_: as the entry was opened (empty, or
    // loaded from the list). They differ, or a file waits to be uploaded: typed work not saved.
    QStringList EntryTexts() const;
    QStringList shownTexts_;
    // The entry's row as the boxes were filled from it (none for a new entry): its Update is
    // refused when the stored row is no longer so.
    Module_Common::RowsSeen shownEntry_;
    void ReloadList(const QString& sql);

    std::unique_ptr<Ui::frmDM> ui;
    bool loaded_ = false;
    bool entryGuest_ = true;
    bool transferRunning_ = false;
    bool transferStores_ = false;
    qint64 lastSavedId_ = 0;
    // The moment of a new entry stored whose id could not be read (invalid: none).
    QDateTime unreadSave_;
    // The id of the entry stored at that moment by that user into id ("" when none is found);
    // false when it could not be read (told).
    bool StoredEntryId(const QDateTime& created, const QString& user, QString& id);
    QString printSelection_;
    QString lastListSql_;
    QString downloadFolder_;
    std::unique_ptr<QTemporaryDir> sessionFolder_;
    QString clickedAttachment_;
    QPointer<frmChoosePicture> chooser_;
    // Attachments stored for the loaded entry that its listing could not show (the file service
    // did not answer): counted at Save with the listed ones, so the entry keeps them.
    int unlisted_ = 0;
    // Why the last listing failed ("" when it went through).
    QString lastListingError_;
};
