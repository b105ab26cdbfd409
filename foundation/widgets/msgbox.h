#pragma once
// The message boxes through which the client speaks to the operator. Titles are the product
// name. Tests answer boxes in advance (QueueAnswer) and read what was shown (ShownBoxes), so
// a modal box never blocks a test. Linking this library also installs the error and info
// presenters of the core's reporter (Module_Common::SetErrorBoxHook), so the core's boxes come
// here.
//
// A box asked for by a window names that window as its parent: it opens in front of it and
// stays there (also in front of a window that stays on top of the others).
#include <QString>
#include <QStringList>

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

QString ProductName();

} // namespace Module_Common

namespace MsgBoxSeam {

enum class Kind { Error, Info, YesNo, Plain };
struct Shown {
    Kind kind;
    QString text;
    const QWidget* parent = nullptr; // the window the box was shown over (null: none)
};

// When enabled, no box is shown: each box takes the next queued answer (OK, or Yes for a
// question, when the queue is empty) and is recorded.
void Enable(bool on);
bool Enabled();
void QueueAnswer(qint16 answer);
QList<Shown> ShownBoxes();
QStringList ShownTexts();
void Clear();

} // namespace MsgBoxSeam
