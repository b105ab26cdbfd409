#pragma once
// frmIncomingMessage: the always-loaded window in which the operator sees the server's
// new-job and reminder notices. The start-up connects the server link's reminderArrived to
// AddNewMessage(type, line) (type 1 reminder, 2 new job). The window waits parked far off
// screen and out of sight (Park()) and comes to the centre of the screen, on top, when a notice arrives;
// Close (or the title-bar close button) empties it and parks it again. Closing it from the program (close())
// lets it go. After each notice and each Close it asks for the lists to be reloaded (refreshRequested); the
// start-up connects that to the main window, which folds a burst of requests into one reload and one more.
//
// The form is frmincomingmessage.ui. Each notice line is one row of lstMessages, its fields in
// the columns "Receive Date", "Type", "Job ID" and "Reminder ID" (the list's own header, which
// scrolls with the rows); the reminder text wraps in its column, so it shows without
// scrolling. The row keeps the line exactly as it came (MessageLine).
#include <QWidget>

#include <memory>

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
    // A close request: the operator's (title bar, control menu) only dismisses the notices and
    // keeps the window (false); the program's lets it go (true).
    bool QueryUnload(bool byOperator);

    // The notices listed, and the line of one of them as it was added.
    int MessageCount() const;
    QString MessageLine(int row) const;

    // The four column texts of a notice line. The server link's lines are "date TAB TAB type
    // TAB TAB job TAB text" (the text may hold further tabs); a line of another shape gives
    // its fields that are not empty, in order, with whatever follows the third in the last.
    static QStringList NoticeFields(const QString& line);

    QTableWidget* lstMessages = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // The main window's lists should be reloaded.
    void refreshRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmIncomingMessage> ui;
};
