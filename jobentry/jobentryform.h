#pragma once
// What the two job-entry windows (the tabbed frmNewJob and the single-list frmNewJob2) share
// as windows: the mode they were opened in, the server link they send through, the Send
// command (validate, save, reload the main window's lists, close once every item is saved),
// the job save's view of the window (snapshot, saved and unconfirmed items), the job-code
// picker's choice on the window, and their wishes to the main window (signals).
//
// The mode belongs to the window: the opener sets it before the window loads, and a later
// New Job or Schedule Job never changes the mode of a window already open.
#include "jobentry/runnerrule.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobentrysnapshot.h"

#include <QMainWindow>
#include <QPointer>

namespace JobEntry {
class JobItemList;
}

class JobEntryForm : public QMainWindow, public JobEntryWindow, public JobEntry::RunnerRuleWindow {
    Q_OBJECT
public:
    ~JobEntryForm() override;

    // Loading: runs once, before the window is first shown (showEvent runs it too).
    virtual void Load() = 0;
    bool Loaded() const { return loaded_; }

    // The server link the window sends through (default: the shared one).
    void SetLink(frmSocket* link) { link_ = link; }
    frmSocket* Link() const;

    // Schedule Job (true) or New Job; set before the window loads (ignored afterwards).
    void SetScheduleMode(bool on);
    bool IsScheduleMode() const override { return scheduleMode_; }
    bool ScheduleModeAtLoad() const { return scheduleMode_; }

    // Shows the first missing field's message and gives false; true when all is there.
    bool ValidateData();
    // Hands the items to the server link; false (and "Fail To Save this Job.") when no item
    // was stored.
    bool SaveJob();
    // The Send command: validate, save, reload the main window's lists, and close when every
    // item is gone (items the server did not store stay, the operator having been told which).
    void SendCommand();
    // True while a send waits for the server: Send is disabled and the window cannot close.
    bool Sending() const { return sending_; }

    // The job-code picker's choice in job-entry mode: the job choice is set, the default
    // runner proposed by the picker's rule and the chosen item shown. False when the rule
    // stopped at its room check (the item label is then left as it was).
    bool ChooseFromPicker(const QString& code, const QString& description);

    // JobEntryWindow (the job save).
    JobEntrySnapshot Snapshot() const override;
    void ItemsSaved(const QList<int>& indices) override;
    void ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos) override;
    void Tell(const QString& text) override;
    QObject* Window() override { return this; }

signals:
    // The main window's refresh timer should stop (false) or run (true).
    void refreshTimerWanted(bool on);
    // The main window should reload its lists.
    void mainListsReloadWanted();
    // The text of the main window's fourth status panel.
    void loadingText(const QString& text);

protected:
    explicit JobEntryForm(QWidget* parent = nullptr);

    // "Loading .." followed by the busy flag.
    static QString BusyText();

    virtual JobEntry::JobItemList& Items() = 0;
    virtual const JobEntry::JobItemList& Items() const = 0;
    // The window's boxes as the job save reads them (the items are added by the base).
    virtual void FillSnapshot(JobEntrySnapshot& s) const = 0;
    // The save command of the window's kind.
    virtual bool SaveThrough(frmSocket& link) = 0;
    // Send and Close are offered (false while a send waits).
    virtual void SetSendEnabled(bool on) = 0;
    // The chosen job's description in the window's item label and box.
    virtual void ShowChosenItem(const QString& description) = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool loaded_ = false;
    bool scheduleMode_ = false;

private:
    QPointer<frmSocket> link_;
    bool sending_ = false;
};
