#pragma once
// frmLostAndFound ("Lost And Found", frmlostandfound.ui): the lost items staff posted in a
// date range (tbLostAndFound), found by text, with up to three photos of the chosen item
// fetched from the web service of the server host, the claim mark and three print-outs.
// Opened modeless from the main window's "Lost And Found" item on one shared instance.
//
// The photos of the chosen item are downloaded one after the other and copied into the report
// folder for the item print-out. The copies belong to this window: each gets a name no other
// copy has, they are replaced when another item is chosen and deleted when the window closes,
// so the job view's copies (and another window's) are never touched.
#include "reports/reportrequest.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QTreeWidgetItem;

namespace Ui {
class frmLostAndFound;
}

class frmLostAndFound : public QWidget {
    Q_OBJECT
public:
    explicit frmLostAndFound(QWidget* parent = nullptr);
    ~frmLostAndFound() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    void ReloadJobs(const QString& DCode);

    void Command1_Click(); // Find
    void Command2_Click(); // Mark As Claimed
    void lstJobs_ItemClick(QTreeWidgetItem* item);
    void PrintButton_Click(const QString& reportKey);

    // The chosen item (0 before a row was clicked) and the names of this window's photo
    // copies in the report folder ("" for an empty slot).
    qint32 SelectedLostID() const { return selectedLostId_; }
    QStringList PhotoFiles() const { return photoFiles_; }
    QString PhotoFolder() const { return photoFolder_; }
    bool PhotosLoading() const { return loadingPhotos_; }
    // The longest one photo download may take; a slower one ends the walk as a failure.
    int DownloadTimeoutMs = 30000;
    // The request a print button makes.
    Reports::PrintRequest RequestFor(const QString& reportKey) const;

signals:
    void photosLoaded();
    void printRequested(const Reports::PrintRequest& request);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list from the statement; false (the list as it was, told) when it could not be read.
    bool FillFrom(const QString& sql);
    void ClearPhotos();
    // After a reload or a search: an item chosen that the list no longer holds is forgotten, its
    // photos cleared.
    void ForgetItemNotListed();
    // The list's row of the item; null when the list does not hold it.
    QTreeWidgetItem* ListedRow(qint32 lostId) const;
    void DeleteCopies();
    void AbortDownload();
    void NextPhoto();
    void PhotoArrived();
    void EndPhotos(const QString& failure);
    QLabel* ImageBox(int slot) const;
    QLabel* Caption(int slot) const;

    std::unique_ptr<Ui::frmLostAndFound> ui;
    QNetworkAccessManager* web_ = nullptr;
    QNetworkReply* photoReply_ = nullptr;
    bool loaded_ = false;

    qint32 selectedLostId_ = 0;
    QString selectedItemDesc_;
    bool itemChosen_ = false;
    bool listFound_ = false; // the list holds a search's rows (LostFindSql's columns)

    QString photoFolder_;
    QStringList photoFiles_{QString(), QString(), QString()};
    QStringList photoPaths_;
    QString photoAddress_;
    int slot_ = 0;
    bool loadingPhotos_ = false;
};
