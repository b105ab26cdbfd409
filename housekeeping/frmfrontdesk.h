#pragma once
// frmFrontDesk ("Front Desk", frmfrontdesk.ui): lists the hotel's rooms and raises one
// check-out job per ticked room through the server link, for the front-desk runner of the
// room's call path (job type "800"). The hidden runner box cboIndv is what the link reads and
// sets while a check-out runs (FrontDeskWindow). A room without a front-desk runner gets no
// runner: the box is emptied for it rather than keeping the previous room's.
//
// A check-out that stops part of the way (the server refused, could not be reached or did not
// answer) says which rooms were checked out and which not, and unticks the rooms checked out,
// so that Check-out again raises the others only; a room whose job went out unanswered is
// looked for before it is raised again (frontdeskcheckout.h).
//
// The setting [General] ShowRoom of VADazuze.ini chooses all rooms (0) or occupied rooms only
// (1); the window reads it as it opens and writes it back when the choice changes.
#include "serverlink/frontdeskwindow.h"

#include <QHash>
#include <QWidget>

#include <memory>

class frmSocket;

namespace Ui {
class frmFrontDesk;
}

class frmFrontDesk : public QWidget, public FrontDeskWindow {
    Q_OBJECT
public:
    explicit frmFrontDesk(QWidget* parent = nullptr);
    ~frmFrontDesk() override;

    // The server link the check-out sends through (default: the shared one).
    void SetLink(frmSocket* link) { link_ = link; }

    // The window's loading: runs once, before the window is first shown.
    void Load();
    void optRoom_Click();
    void txtRoom_Enter();
    void Recount();
    // Raises the check-out jobs of the ticked rooms; true when every one was saved.
    bool SaveJob();
    // The rooms whose last check-out insert went out unanswered and was not found stored, with
    // the job number it carried.
    QHash<QString, qint32> OpenJobs() const { return openJobs_; }
    void Command1_Click();

    bool Busy() const { return busy_; }

    // FrontDeskWindow
    void SelectOrAddRunner(const QString& pagerNo) override;
    void ClearRunner() override;
    QString RunnerText() const override;

signals:
    // Check-out jobs were raised: the main window reloads its lists.
    void jobsSaved(int rooms);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmSocket* Link() const;

    std::unique_ptr<Ui::frmFrontDesk> ui;
    frmSocket* link_ = nullptr;
    qint16 showRoom_ = 0;
    bool loaded_ = false;
    bool busy_ = false;
    QHash<QString, qint32> openJobs_;
};
