#pragma once
// frmIncomingMessage: the always-loaded window in which the operator sees the server's
// new-job and reminder notices. The start-up connects the server link's reminderArrived to
// AddNewMessage(type, line) (type 1 reminder, 2 new job). The window waits parked far off
// screen and out of sight (Park()) and comes to the centre of the screen, on top, when a notice arrives
// (clear of a job being typed and of a message box, Place(); a box that waits stays in front of it);
// Close (or the title-bar close button) empties it and parks it again. Closing it from the program (close())
// lets it go. After each notice and each Close it asks for the lists to be reloaded (refreshRequested); the
// start-up connects that to the main window, which folds a burst of requests into one reload and one more.
// A burst of notices (the link hands every line of one read at once) is taken in slices, a few
// lines or a few milliseconds of work a pass of the event loop, so the station keeps drawing and
// answering: the lines keep their order, a burst sounds each notice type once and asks for one
// reload at its first line and one when its last line is listed.
//
// The window never takes the keyboard as it comes: what the operator types goes on into the box it
// was going to. The notice key (F12) brings it forward with the keyboard from any window of the
// program; there the key again, Esc or Close dismisses it, and the keyboard goes back to the box it
// was in before the window took it (however it took it: the key, a click, the window manager's
// Alt+Tab).
//
// The form is frmincomingmessage.ui. Each notice line is one row of lstMessages, its fields in
// the columns "Receive Date", "Type", "Job ID" and "Reminder ID" (the list's own header, which
// scrolls with the rows); the reminder text wraps in its column, so it shows without
// scrolling. The row keeps the line exactly as it came (MessageLine).
#include <QWidget>

#include <QElapsedTimer>
#include <QKeySequence>
#include <QPointer>

#include <deque>
#include <memory>
#include <utility>

class QLabel;
class QPushButton;
class QTableWidget;

namespace Ui {
class frmIncomingMessage;
}

class frmIncomingMessage : public QWidget {
    Q_OBJECT
public:
    explicit frmIncomingMessage(QWidget* parent = nullptr);
    ~frmIncomingMessage() override;

    Q_INVOKABLE bool AddNewMessage(int iMsgType, const QString& strMessage);
    // The Close button.
    void cmdCancel_Click();
    // Moves the window to the parked place (left 200000, top 200000 twips), out of sight.
    void Park();
    bool IsParked() const;
    // Moves the window to the middle of its screen.
    void Centre();
    // Moves the window to the middle of its screen, unless it would cover there what the operator
    // works in (the controls a window keeps clear of notices, a message box): then to the spot
    // nearest the middle that covers the least of it.
    void Place();
    // A close request: the operator's (title bar, control menu) only dismisses the notices and
    // keeps the window (false); the program's lets it go (true).
    bool QueryUnload(bool byOperator);

    // The notice key: from another window of the program this window comes forward with the
    // keyboard; in this window it dismisses it as Close does.
    static QKeySequence NoticeKey();
    void NoticeKeyPressed();

    // The notices listed, and the line of one of them as it was added.
    int MessageCount() const;
    QString MessageLine(int row) const;

    // The four column texts of a notice line. The server link's lines are "date TAB TAB type
    // TAB TAB job TAB text" (the text may hold further tabs); a line of another shape gives
    // its fields that are not empty, in order, with whatever follows the third in the last.
    static QStringList NoticeFields(const QString& line);

    QTableWidget* lstMessages = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The most lines, and about the most work, one pass of the event loop gives to notices.
    static constexpr int SliceLines = 50;
    static constexpr int SliceMs = 20;

signals:
    // The main window's lists should be reloaded.
    void refreshRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A notice line as a row of the list.
    void ListLine(const QString& strMessage);
    // Out of its parked state, placed on top of every window but a box waiting for its answer.
    void ShowOnTop();
    // The alert of a notice type, once a burst.
    void Sound(int iMsgType);
    // Whether this pass of the event loop may still take a line.
    bool SliceOpen() const;
    // Starts a slice: the pass ends on the next turn of the event loop.
    void OpenSlice();
    // The next pass: the lines waiting, as many as a slice takes; the burst ends when none wait.
    void NextSlice();
    // The keyboard back to the box it was in before this window took it (the main window's job
    // list when that box is gone).
    void GiveKeyboardBack();

    std::unique_ptr<Ui::frmIncomingMessage> ui;
    std::deque<std::pair<int, QString>> waiting_; // lines not yet listed, in their order
    bool sliceOpen_ = false;
    int sliceLines_ = 0;
    QElapsedTimer sliceTime_;
    bool burstReloaded_ = false; // this burst asked for a reload at its first line
    bool reloadDue_ = false;     // lines listed since then ask for one more
    QList<int> sounded_;         // the types this burst has sounded
    QPointer<QWidget> keyboardWasIn_; // the last widget of another window that had the keyboard
};
