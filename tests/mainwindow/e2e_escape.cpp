// Esc in the running program: every window the operator can close goes with Esc, through its own
// Close command where it has one (the notice window's Close clears and parks it), as Alt+F4
// otherwise; dialogs keep their Cancel; the main window stays. The key goes to whatever has the
// focus in the window.
#include "everywindow.h"

#include "mainwindow/frmincomingmessage.h"

namespace {

using EveryWindow::Opening;
using TestSupport::WaitFor;

class EscapeKey : public EveryWindow::RunningProgram {};

TEST_F(EscapeKey, EscClosesEveryWindowButTheMainWindow)
{
    // The notice window, with a notice in it.
    auto* notice = qobject_cast<frmIncomingMessage*>(Globals::IncomingForm.data());
    ASSERT_NE(notice, nullptr);
    QMetaObject::invokeMethod(notice, "AddNewMessage", Q_ARG(int, 2),
                              Q_ARG(QString, QStringLiteral("01/01/2024 10:00\t\t2\t\t10001\tExtra Towels")));
    ASSERT_TRUE(WaitFor([notice] { return notice->isVisible(); }));
    ASSERT_TRUE(Keyboard::Focus(notice));
    Keyboard::Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([notice] { return notice->IsParked(); })) << "the notice window";

    QStringList stayed;
    for (const Opening& o : Openings()) {
        bool closed = false;
        const bool shown = Visit(o, [&closed](QWidget* w) {
            QPointer<QWidget> window(w);
            if (!Keyboard::Focus(w))
                return;
            Keyboard::Key(Qt::Key_Escape);
            closed = WaitFor([window] { return !window || !window->isVisible(); }, 2000);
        });
        if (!shown) {
            ADD_FAILURE() << o.name
                          << " never showed; boxes: " << MsgBoxSeam::ShownTexts().join(';').toStdString();
            MsgBoxSeam::Clear();
            continue;
        }
        if (!closed)
            stayed << QString::fromLatin1(o.name);
    }
    EXPECT_EQ(stayed, QStringList());

    // The main window stays: Exit ends the program, Esc does not.
    ASSERT_TRUE(Keyboard::Focus(main_->grdJob));
    Keyboard::Key(Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_TRUE(main_->isVisible());
}

} // namespace
