// Esc in the running program: every window the operator can close goes with Esc, through its own
// Close command where it has one (the notice window's Close clears and parks it), as Alt+F4
// otherwise; dialogs keep their Cancel; the main window stays. The key goes to whatever has the
// focus in the window.
#include "everywindow.h"

#include "mainwindow/frmincomingmessage.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace e2e_escape {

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
            closed = WaitFor([window] { return !window || !window->isVisible(); }, 10000);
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
    // None of them held anything typed: none asked before it went.
    for (const MsgBoxSeam::Shown& box : MsgBoxSeam::ShownBoxes())
        EXPECT_NE(box.kind, MsgBoxSeam::Kind::YesNo) << box.text.toStdString();

    // The main window stays: Exit ends the program, Esc does not.
    ASSERT_TRUE(Keyboard::Focus(main_->grdJob));
    Keyboard::Key(Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_TRUE(main_->isVisible());
}

// A window holding what the person typed and did not send asks before Esc throws it away: No
// keeps the window with the text, Yes closes it.
TEST_F(EscapeKey, EscAsksBeforeTypedWorkIsThrownAway)
{
    const struct {
        const char* opening;
        const char* box;
        const char* text;
    } cases[] = {
        {"ad-hoc messaging", "txtMessage", "Lift 3 out of order"},
        {"ad-hoc single pane", "txtMessage", "Lift 3 out of order"},
        {"courtesy call", "txtAgent", "Night operator"},
        {"follow-up", "txtMessage", "Guest asked for a third pillow"},
        {"re-assignment", "txtAssign", "Towels first"},
        {"New Job", "txtRoomNo", "1101"},
        {"New Job (single list)", "txtRoomNo", "1101"},
        {"duty-manager log", "txtIncident", "Wet floor at the lobby"},
    };
    const auto textOf = [](QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            return plain->toPlainText();
        return QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        const std::vector<Opening> all = Openings();
        const auto it = std::find_if(all.begin(), all.end(), [&](const Opening& x) {
            return QLatin1String(x.name) == QLatin1String(c.opening);
        });
        ASSERT_NE(it, all.end());
        const bool shown = Visit(*it, [&](QWidget* w) {
            QPointer<QWidget> window(w);
            auto* box = w->findChild<QWidget*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(Keyboard::Focus(box));
            Keyboard::Type(QLatin1String(c.text));
            MsgBoxSeam::Clear();
            MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
            Keyboard::Key(Qt::Key_Escape);
            QTest::qWait(50);
            ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
            const MsgBoxSeam::Shown question = MsgBoxSeam::ShownBoxes().first();
            EXPECT_EQ(question.kind, MsgBoxSeam::Kind::YesNo);
            EXPECT_TRUE(question.text.contains(QLatin1Char('"') + w->windowTitle() + QLatin1Char('"')))
                << question.text.toStdString();
            ASSERT_TRUE(window && window->isVisible()) << "No closed the window";
            EXPECT_TRUE(textOf(box).contains(QLatin1String(c.text))) << textOf(box).toStdString();

            MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
            ASSERT_TRUE(Keyboard::Focus(box));
            Keyboard::Key(Qt::Key_Escape);
            EXPECT_TRUE(WaitFor([window] { return !window || !window->isVisible(); }, 10000)) << "Yes kept the window";
            EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 2);
        });
        EXPECT_TRUE(shown);
        MsgBoxSeam::Clear();
    }
}

} // namespace e2e_escape
