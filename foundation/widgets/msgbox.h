#pragma once
// The message boxes through which the client speaks to the operator. Titles are the product
// name. Tests answer boxes in advance (QueueAnswer) and read what was shown (ShownBoxes), so
// a modal box never blocks a test. Linking this library also installs the error and info
// presenters of the core's reporter (Module_Common::SetErrorBoxHook), so the core's boxes come
// here.
//
// A box asked for by a window names that window as its parent: it opens in front of it and
// stays there (also in front of a window that stays on top of the others). A box nobody asked
// for from a window (the core's reporter, background work) opens over the window the operator
// is at (BoxOwner). While a window of the program that stays on top of the others (the notice
// window) is on screen, every box and every modal dialog of the program stays on top as well:
// a modal window hidden under it would refuse every click without being seen. Linking this
// library also gives every other modal dialog of the program (pickers, file choosers) the same
// treatment as it is shown: over the active window when it has no parent, on top likewise.
class QDialog;

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Module_Common {

constexpr qint16 BoxOK = 1;
constexpr qint16 BoxYes = 6;
constexpr qint16 BoxNo = 7;

qint16 ShowErrorBox(const QString& prompt, QWidget* parent = nullptr);
qint16 ShowInfoBox(const QString& prompt, QWidget* parent = nullptr);
qint16 AskYesNo(const QString& prompt, QWidget* parent = nullptr);
// A plain box (OK, no icon) titled with the program's title, as some windows show.
qint16 ShowPlainBox(const QString& prompt, QWidget* parent = nullptr);
// A question the caller does not wait for: answered runs with BoxYes or BoxNo once the person has
// answered (unless context has gone by then). Asked while a wait is on (another window's save
// waiting for the server), its box stands and the caller goes on at once: it runs no loop of its
// own, so that wait ends behind it, and what the wait's end owes the server goes out at once. With
// no wait on, it is asked as AskYesNo asks, and answered runs before it returns.
void AskYesNoThen(const QString& prompt, QWidget* parent, QObject* context,
                  const std::function<void(qint16 answer)>& answered);
// A window a command opens for the person to choose in (a picker, a report's options): made on
// the heap, it is owned from here on. Opened while a wait is on, it stands modal over its owner
// without a loop of its own, as AskYesNoThen's box stands, and done runs with its result once it
// is closed; with no wait on, it is run as exec runs it and done runs before this returns. done
// does not run once context (or the window) has gone; the window is deleted after done.
void OpenDialogThen(QDialog* dialog, QObject* context, const std::function<void(int result)>& done);

// Takes down the boxes on screen that show the text (their cause has gone): each returns as
// if OK had been clicked.
void CloseBoxes(const QString& prompt);

QString ProductName();

// How many boxes have been shown (or, with the tests' seam, recorded) so far.
quint64 BoxesShown();

// The window a box or a modal dialog asked for by `caller` opens over: the caller's window;
// without a caller, the modal dialog running, else the active window, else a window of the
// program that stays on top and is on screen, else the main window while it is shown; null
// when there is none of these (or no widgets at all).
QWidget* BoxOwner(QWidget* caller);
// True when a box or modal dialog over `owner` must stay on top of the other windows: the
// owner stays on top, or another window of the program (not `except`) that stays on top is
// shown on a screen.
bool BoxMustStayOnTop(const QWidget* owner, const QWidget* except = nullptr);

} // namespace Module_Common

namespace MsgBoxSeam {

enum class Kind { Error, Info, YesNo, Plain };
struct Shown {
    Kind kind;
    QString text;
    const QWidget* parent = nullptr; // the window the box was shown over (null: none)
    bool onTop = false;              // the box stayed on top of the other windows
};

// When enabled, no box is shown: each box takes the next queued answer (OK, or Yes for a
// question, when the queue is empty) and is recorded.
void Enable(bool on);
bool Enabled();
void QueueAnswer(qint16 answer);
QList<Shown> ShownBoxes();
QStringList ShownTexts();
// The texts CloseBoxes was asked to take down, in order.
QStringList ClosedTexts();
void Clear();
// Called with each box as it is recorded (the test harness looks at its words); none by default.
void SetRecordedHook(std::function<void(const Shown&)> hook);

} // namespace MsgBoxSeam
