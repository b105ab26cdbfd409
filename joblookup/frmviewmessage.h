#pragma once
// frmViewMessage: the job view. It shows one job read-only: the detail labels, description and
// history tree of the job detail panel, and up to three photos of the job, downloaded from the
// server host's web folder (the URL setting) and copied into the report folder so that the job
// print-out can show them. A toolbar offers Reply, Print, Refresh and Help.
//
// Photo copies belong to their window: each copy has a name of its own (jobphotos.h), the
// window's print request names its own copies, and closing the window deletes exactly those.
// A download counts only with HTTP status 200 and a body that is a picture; the first photo
// that fails ends the walk (logged "frmViewMessage Load : "), earlier photos stay.
//
// The downloads run one after the other without blocking the window; photosLoaded() tells
// when the walk has ended. The Reply command stays disabled, as it always was here, and Print
// stays disabled until the report viewer takes PrintRequest() (printRequested).
#include "joblookup/jobdetailpanel.h"
#include "joblookup/jobphotos.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

#include <memory>

namespace Ui {
class frmViewMessage;
}
class QNetworkAccessManager;
class QNetworkReply;
class frmSocket;

class frmViewMessage : public QMainWindow {
    Q_OBJECT
public:
    explicit frmViewMessage(QWidget* parent = nullptr);
    ~frmViewMessage() override;

    void SetLink(frmSocket* link) { link_ = link; }

    // Loads the window on the job (details and history once the refresh lock is free, photos)
    // and shows it modeless; true once it is shown.
    bool ShowMessageDetail(const QString& strJobId);
    JobDetailPanel::Result RefreshJobDetail();
    bool RefreshtvwHistory();
    void ApplySelectedLanguage();

    // The request of the Print command: this window's job and its own photo copies.
    JobPhotos::PrintRequest PrintRequest() const;
    // This window's photo copies (three names in the report folder, "" for an empty slot).
    QStringList PhotoFiles() const { return photoFiles_; }
    QString JobId() const { return jobId_; }
    bool PhotosLoading() const { return photoReply_ != nullptr; }
    // The longest one photo download may take.
    int DownloadTimeoutMs = 30000;
    // How often, and how far apart, a load waits for the refresh lock that another holds.
    int BusyRetries = 50;
    int BusyRetryMs = 200;

signals:
    // The Print command (the report viewer shows the job print-out for the request).
    void printRequested(const JobPhotos::PrintRequest& request);
    // The photo walk has ended (all shown, none there, or stopped at a failure).
    void photosLoaded();
    void loadingText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void LoadPhotos();
    void NextPhoto();
    void PhotoArrived();
    void EndPhotos(const QString& failure);
    void DeleteCopies();
    void FitPhoto(int slot);
    void ToolbarButtonClick(const QString& key);

    std::unique_ptr<Ui::frmViewMessage> ui;
    std::unique_ptr<JobDetailPanel> panel_;
    frmSocket* link_ = nullptr;
    QString jobId_;
    bool loading_ = false;
    bool photosRead_ = true; // the photos' rows were read by the last read (none before it)
    bool loaded_ = false;
    QStringList photoFiles_{QString(), QString(), QString()};
    QPixmap photos_[3];      // the pictures as they came, each shown whole in its box
    QStringList photoPaths_; // the rows' paths still to fetch, slot by slot
    int slot_ = 0;
    QNetworkAccessManager* web_ = nullptr;
    QNetworkReply* photoReply_ = nullptr;
    QString photoAddress_;
    QString photoFolder_;
};
