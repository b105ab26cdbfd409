#pragma once
// An editor at a station whose main window is up, while another station holds the editor's table
// so that its readers wait too (an exclusive table lock on PostgreSQL, an exclusive transaction on
// SQLite): choosing a row (Enter on it), saving (and the reload after the refusal) and opening the
// editor again keep the window answering (a timer of the test beats on the window's thread; no gap
// reaches GapWatch::AnsweringBound), a key typed during a wait arrives once it ends, and no
// statement runs on the window's thread (the access layer's guard fails the test on one).
// Each subsystem's table names its editors; RunEditorUnderLock runs one case.
#include "gapwatch.h"
#include "keyboard.h"
#include "lockholder.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

namespace EditorUnderLock {

constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);
constexpr int kHeldMs = 120000; // far longer than the case: released when it is done

struct Case {
    const char* name;
    std::function<QWidget*()> open; // the editor, shown (deleted by Run when it is done)
    const char* table;              // the table another station holds
    const char* list;               // the editor's list of rows ("" for none to choose from)
    const char* save;               // the button that saves the chosen row ("" for none)
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// As at a station whose main window is up, with the guard failing a statement on the window's thread.
struct MainWindowUp {
    MainWindowUp()
    {
        Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
        TestSupport::SetGuiThreadStatementsFail(true);
        Module_Common::SetMainWindowUp(true);
    }
    ~MainWindowUp()
    {
        // As the test was before (the suite's rule keeps the window up and failing on).
        Module_Common::SetMainWindowUp(wasUp_);
        TestSupport::SetGuiThreadStatementsFail(false);
    }
    const bool wasUp_ = Module_Common::MainWindowUp();
};

// Runs the case: the editor opened (its lists read as the table is free), then under the lock.
inline void Run(Roads::Road road, const QString& dbFile, const Case& c)
{
    using TestSupport::GapWatch;
    const MainWindowUp up;
    QPointer<QWidget> w = c.open();
    ASSERT_FALSE(w.isNull());
    QAbstractItemView* list = nullptr;
    if (*c.list) {
        list = w->findChild<QAbstractItemView*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr) << c.list;
        ASSERT_TRUE(TestSupport::WaitFor([list] { return list->model()->rowCount() > 0; }, 30000))
            << "the list holds rows as the editor opens";
    }

    Roads::LockHolder other(road, dbFile,
                            road == Roads::Road::Odbc
                                ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(QLatin1String(c.table))
                                : QStringLiteral("BEGIN EXCLUSIVE"),
                            kHeldMs);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    const qint64 bound = GapWatch::AnsweringBound(kLockWaitSeconds);

    // Enter on the first row; a key typed while its read waits arrives once it ended.
    if (list) {
        ASSERT_TRUE(Keyboard::Focus(list));
        list->setCurrentIndex(list->model()->index(0, 0));
        const bool below = list->model()->rowCount() > 1;
        GapWatch watch;
        bool typed = false;
        QTimer typist;
        typist.setSingleShot(true);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (QWidget* f = QApplication::focusWidget(); below && f == list) {
                typed = true;
                QTest::keyClick(f, Qt::Key_Down);
            }
        });
        typist.start(300);
        Keyboard::Key(Qt::Key_Return);
        EXPECT_LT(watch.Largest(), bound) << "Enter on a row: the window did not answer for that long";
        EXPECT_TRUE(TestSupport::WaitFor([&] { return !typist.isActive(); }, 30000));
        if (typed && !w.isNull())
            EXPECT_TRUE(TestSupport::WaitFor([&] { return list->currentIndex().row() == 1; }, 30000))
                << "the key typed during the wait arrived after it";
    }
    // Save the chosen row: refused after the wait, and the list read again.
    if (*c.save && !w.isNull()) {
        auto* save = w->findChild<QAbstractButton*>(QLatin1String(c.save));
        ASSERT_NE(save, nullptr) << c.save;
        GapWatch watch;
        if (save->isEnabled() && save->isVisible())
            QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_LT(watch.Largest(), bound) << "the save: the window did not answer for that long";
    }
    // The editor opened again meanwhile.
    {
        GapWatch watch;
        QPointer<QWidget> again = c.open();
        EXPECT_LT(watch.Largest(), bound) << "the open: the window did not answer for that long";
        if (again && again != w)
            delete again.data();
    }
    other.Release();
    other.Join();
    delete w.data();
}

} // namespace EditorUnderLock
