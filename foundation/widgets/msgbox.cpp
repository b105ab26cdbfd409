#include "foundation/widgets/msgbox.h"

#include "foundation/errors.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QQueue>

namespace MsgBoxSeam {
namespace {
bool g_enabled = false;
QQueue<qint16> g_answers;
QList<Shown> g_shown;
} // namespace

void Enable(bool on) { g_enabled = on; }
bool Enabled() { return g_enabled; }
void QueueAnswer(qint16 answer) { g_answers.enqueue(answer); }
QList<Shown> ShownBoxes() { return g_shown; }
QStringList ShownTexts()
{
    QStringList out;
    for (const Shown& s : g_shown)
        out << s.text;
    return out;
}
void Clear()
{
    g_answers.clear();
    g_shown.clear();
}

} // namespace MsgBoxSeam

namespace Module_Common {
namespace {

qint16 Show(MsgBoxSeam::Kind kind, const QString& prompt, QWidget* parent)
{
    using MsgBoxSeam::Kind;
    if (MsgBoxSeam::g_enabled || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MsgBoxSeam::g_shown.append({kind, prompt, parent});
        if (!MsgBoxSeam::g_answers.isEmpty())
            return MsgBoxSeam::g_answers.dequeue();
        return kind == Kind::YesNo ? BoxYes : BoxOK;
    }
    // A box over a window is that window's child dialog, so it opens in front of it; over a
    // window that stays on top, the box stays on top as well.
    QMessageBox box(parent ? parent->window() : nullptr);
    if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowTitle(ProductName());
    box.setText(prompt);
    switch (kind) {
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Info: box.setIcon(QMessageBox::Information); break;
    case Kind::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? BoxYes : BoxNo;
    case Kind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return BoxOK;
}

} // namespace

QString ProductName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Olvarin") : name;
}

qint16 ShowErrorBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Error, prompt, parent);
}
qint16 ShowInfoBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Info, prompt, parent);
}
qint16 AskYesNo(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::YesNo, prompt, parent);
}
qint16 ShowPlainBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Plain, prompt, parent);
}

} // namespace Module_Common

namespace {

// The core's error reporter and file routines show their boxes through these presenters. They
// are installed while the program's static objects are built; the library's link line names
// the marker below, so this file is linked into every program that links the widgets library.
const bool g_presentersInstalled = [] {
    Module_Common::SetErrorBoxHook([](const QString& text) { Module_Common::ShowErrorBox(text); });
    Module_Common::SetInfoBoxHook([](const QString& text) { Module_Common::ShowInfoBox(text); });
    return true;
}();

} // namespace

extern "C" {
// Named by foundation_widgets' link line (see foundation/widgets/CMakeLists.txt).
extern const int olv_foundation_widgets_presenters;
const int olv_foundation_widgets_presenters = 1;
}
