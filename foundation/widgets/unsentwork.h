#pragma once
// Typed work a window holds and has not sent: a message, a job's room and items, a remark, a
// list not saved. The window tells how to know it (Watch); from then on every road that would
// close the window and throw that work away (its Close command, Esc, the title bar's button,
// Alt+F4, close()) asks the person first, through AskYesNo (which tests answer in advance), and
// No keeps the window open with what was typed. A close asked during a wait does not wait for
// the answer (AskYesNoThen): the window stays for now and closes once Yes is answered. A window that holds nothing closes at once,
// without a question. A window whose work went out closes through CloseSent, without one.
#include <QString>

#include <functional>

class QWidget;

namespace UnsentWork {

// Watches the window's closes: while holds() is true, a close asks first. Once per window (a
// second call replaces the first's test).
void Watch(QWidget* window, std::function<bool()> holds);
// Before a close or the program's end asks about the window's work, settle() finds out what
// became of work it sent without an answer (it may tell what it found stored and hold it no
// longer) and gives the words the question uses for what it still holds ("" = the question's
// usual words). Once Watch was called.
void SettleBeforeAsking(QWidget* window, std::function<QString()> settle);
// True when the window is watched and holds typed, unsent work now.
bool Holds(const QWidget* window);
// The question a close asks: the window's title, that what was typed there was not sent (or,
// when given, the note saying what the window holds), and what No does.
QString CloseQuestion(const QWidget* window, const QString& note = QString());
// Before something other than a close throws the window's work away (another list shown in its
// place): `then` runs with true when the window holds none, or once the person answered Yes to
// the question (with false for No); not at all when the window has gone by then. The question
// stands as AskYesNoThen's does.
void MayDiscardThen(QWidget* window, const QString& question, const std::function<void(bool yes)>& then);
// Closes the window without a question: what it held was sent or saved. The close's result.
bool CloseSent(QWidget* window);
// The program is about to end: one question naming every window on screen that holds typed
// work. True when there is none or the person answered Yes; those windows then close without
// asking again.
bool MayEndProgram(QWidget* parent);

} // namespace UnsentWork
