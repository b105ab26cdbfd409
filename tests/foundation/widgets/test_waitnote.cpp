// The note a wait shows stands beside every message box, never over it: a box up as the wait
// begins (the note over the window behind it), and one that comes up while the note stands (Exit's
// box during a save), keep their words and buttons in sight. At a desktop too (Desktop/WaitNote.*).
#include "foundation/widgets/waitnotice.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <memory>

namespace test_waitnote {

QWidget* Note()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && w->isVisible())
            return w;
    return nullptr;
}

TEST(WaitNote, TheNoteNeverCoversAMessageBox)
{
    const struct {
        const char* name;
        bool boxFirst; // the box is up as the wait begins; else it comes up while the note stands
    } cases[] = {{"a box up as the note shows", true}, {"a box that comes up while the note stands", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowTitle(QStringLiteral("A window that saves"));
        window.resize(640, 420);
        window.move(200, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
        window.activateWindow();
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Olvarin"),
                                    QStringLiteral("The job is being sent to the call-center server: the program "
                                                   "ends once it has been sent."),
                                    QMessageBox::Ok, &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        const auto showBox = [box] {
            box->show();
            box->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box, 5000));
        };
        std::function<void()> hide;
        if (c.boxFirst) {
            showBox();
            ASSERT_TRUE(TestSupport::WaitFor([box] { return QApplication::activeWindow() == box; }, 5000));
            hide = EditorWidgets::ShowWaitNotice(60, Module_Common::StationWorkKind::Changes);
        } else {
            hide = EditorWidgets::ShowWaitNotice(60, Module_Common::StationWorkKind::Changes);
            showBox();
        }
        QWidget* note = Note();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(note, 5000));
        // (The window manager places the box as it maps it: the note follows it there.)
        const auto apart = [note, box] { return !note->frameGeometry().intersects(box->frameGeometry()); };
        EXPECT_TRUE(TestSupport::WaitFor(apart, 5000))
            << "the note at " << note->frameGeometry().x() << "," << note->frameGeometry().y() << " "
            << note->frameGeometry().width() << "x" << note->frameGeometry().height() << " covers the box at "
            << box->frameGeometry().x() << "," << box->frameGeometry().y() << " " << box->frameGeometry().width()
            << "x" << box->frameGeometry().height();
        hide();
        box->close();
        QApplication::processEvents();
    }
}

} // namespace test_waitnote
