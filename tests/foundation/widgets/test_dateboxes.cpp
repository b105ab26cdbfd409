// The menu of the date, time and number boxes (the right button's, the Menu key's): the entries
// Qt's own menu shows, each enabled as there, and what each does, the same as Qt's; but the menu
// stands once the key's handling is over (no loop of its own), and the entry chosen by its keys
// is done then.
#include "foundation/widgets/dateboxes.h"
#include "keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace test_dateboxes {

// Qt's own menu of a box (its handler, which opens the menu with a loop of its own).
struct QtOwn : QAbstractSpinBox {
    using QAbstractSpinBox::contextMenuEvent;
};

// An entry of a menu as the person sees it.
struct Entry {
    QString text;
    bool enabled = false;
    QString keys;
};

std::vector<Entry> EntriesOf(const QMenu* menu)
{
    std::vector<Entry> entries;
    for (const QAction* a : menu->actions())
        entries.push_back({a->isSeparator() ? QStringLiteral("----") : a->text(), a->isEnabled(),
                           a->shortcut().toString()});
    return entries;
}

std::string Listed(const std::vector<Entry>& entries)
{
    QStringList all;
    for (const Entry& e : entries)
        all << e.text + (e.keys.isEmpty() ? QString() : QStringLiteral(" [") + e.keys + QLatin1Char(']')) +
                   (e.enabled ? QString() : QStringLiteral(" (greyed)"));
    return all.join(QStringLiteral(" | ")).toStdString();
}

// What the box shows and what the person has after the menu: its text, the part selected, the
// clipboard.
struct Outcome {
    QString text;
    QString selected;
    QString clipboard;
};

std::string Said(const Outcome& o)
{
    return QStringLiteral("shows \"%1\", \"%2\" selected, \"%3\" on the clipboard")
        .arg(o.text, o.selected, o.clipboard)
        .toStdString();
}

Outcome OutcomeOf(QAbstractSpinBox* box)
{
    auto* line = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return {box->text(), line ? line->selectedText() : QStringLiteral("(no line)"),
            QGuiApplication::clipboard()->text()};
}

// The entry whose text is `entry` chosen by the keys (Down to it, Enter); none (""): Esc.
void Choose(QMenu* menu, const QString& entry)
{
    if (entry.isEmpty()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() && menu->activeAction()->text() == entry) {
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    ADD_FAILURE() << "no entry " << entry.toStdString() << " to go to";
    QTest::keyClick(menu, Qt::Key_Escape);
}

// The Menu key on the focused box, as the window system gives it (the context menu's event of
// the focused widget).
QContextMenuEvent MenuKeyAt(QWidget* w)
{
    return QContextMenuEvent(QContextMenuEvent::Keyboard, w->rect().center(), w->mapToGlobal(w->rect().center()));
}

struct Seen {
    std::vector<Entry> entries;
    Outcome outcome;
};

// A box as a case makes it, on show with the keyboard, the keys of the case given to it first.
std::unique_ptr<QAbstractSpinBox> Ready(const std::function<QAbstractSpinBox*()>& make, const std::vector<Keyboard::Stroke>& before)
{
    std::unique_ptr<QAbstractSpinBox> box(make());
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_TRUE(Keyboard::Focus(box.get()));
    Keyboard::Press(before);
    QGuiApplication::clipboard()->setText(QStringLiteral("(before)"));
    return box;
}

// Qt's own menu: the entry chosen while its loop runs.
Seen QtsMenu(QAbstractSpinBox* box, const QString& entry)
{
    Seen seen;
    QTimer::singleShot(0, box, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.entries = EntriesOf(menu);
        Choose(menu, entry);
    });
    QContextMenuEvent menuKey = MenuKeyAt(box);
    (box->*&QtOwn::contextMenuEvent)(&menuKey);
    QApplication::processEvents();
    seen.outcome = OutcomeOf(box);
    return seen;
}

// The program's menu: it stands once the Menu key has been handled; the entry chosen then.
Seen ProgramsMenu(QAbstractSpinBox* box, const QString& entry)
{
    Seen seen;
    bool aLoopOfItsOwn = false;
    QTimer::singleShot(0, box, [&] {
        // Run while the key was still being handled: the menu's own loop.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            aLoopOfItsOwn = true;
            popup->close();
        }
    });
    QContextMenuEvent menuKey = MenuKeyAt(Keyboard::Focused());
    QCoreApplication::sendEvent(Keyboard::Focused(), &menuKey);
    EXPECT_FALSE(aLoopOfItsOwn) << "the menu ran a loop of its own";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "the Menu key left no menu standing";
    if (!menu)
        return seen;
    seen.entries = EntriesOf(menu);
    Choose(menu, entry);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::processEvents();
    seen.outcome = OutcomeOf(box);
    return seen;
}

QSpinBox* Count(int value, int top)
{
    auto* box = new QSpinBox();
    box->setRange(0, top);
    box->setPrefix(QStringLiteral("No. "));
    box->setSuffix(QStringLiteral(" pcs"));
    box->setValue(value);
    return box;
}

} // namespace test_dateboxes

using namespace test_dateboxes;

TEST(BoxMenu, ShowsAndDoesWhatQtsOwnDoesWithoutALoopOfItsOwn)
{
    const QDate day(2025, 3, 14);
    const struct {
        const char* name;
        std::function<QAbstractSpinBox*()> make;
        std::vector<Keyboard::Stroke> before;
        const char* entry;
        // What the box then shows, selected in it, and on the clipboard.
        Outcome after;
    } cases[] = {
        {"Step up on a number", [] { return Count(5, 10); }, {}, "&Step up", {"No. 6 pcs", "6", "(before)"}},
        {"Step down on a number", [] { return Count(5, 10); }, {}, "Step &down", {"No. 4 pcs", "4", "(before)"}},
        {"Step up greyed at the top", [] { return Count(10, 10); }, {}, "Step &down", {"No. 9 pcs", "9", "(before)"}},
        {"Select All of the value, not its prefix and suffix", [] { return Count(5, 10); }, {}, "&Select All",
         {"No. 5 pcs", "5", "(before)"}},
        {"Copy of the value selected", [] { return Count(7, 10); }, {{nullptr, Qt::Key_A, Qt::ControlModifier}},
         "&Copy\tCtrl+C", {"No. 7 pcs", "7", "7"}},
        {"Esc: nothing done", [] { return Count(5, 10); }, {}, "", {"No. 5 pcs", "", "(before)"}},
        {"Step down greyed at a date's first day",
         [day] {
             auto* box = new DateBoxes::DateBox();
             box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
             box->setMinimumDate(day);
             box->setDate(day);
             return static_cast<QAbstractSpinBox*>(box);
         },
         {}, "&Step up", {"15/03/2025", "15", "(before)"}},
        {"Step down on a time",
         [] {
             auto* box = new DateBoxes::TimeBox();
             box->setDisplayFormat(QStringLiteral("HH:mm"));
             box->setTime(QTime(9, 30));
             return static_cast<QAbstractSpinBox*>(box);
         },
         {}, "Step &down", {"08:30", "08", "(before)"}},
        {"a read-only date and time: no step, Select All",
         [day] {
             auto* box = new DateBoxes::DateTimeBox();
             box->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
             box->setDateTime(QDateTime(day, QTime(8, 0)));
             box->setReadOnly(true);
             return static_cast<QAbstractSpinBox*>(box);
         },
         {}, "&Select All", {"14/03/2025 08:00", "14/03/2025 08:00", "(before)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString entry = QString::fromUtf8(c.entry);
        Seen qts;
        {
            auto box = Ready(c.make, c.before);
            qts = QtsMenu(box.get(), entry);
        }
        ASSERT_FALSE(qts.entries.empty()) << "Qt's own menu never stood";
        EXPECT_EQ(Said(qts.outcome), Said(c.after)) << "Qt's own menu";
        Seen programs;
        {
            auto box = Ready(c.make, c.before);
            programs = ProgramsMenu(box.get(), entry);
        }
        EXPECT_EQ(Listed(programs.entries), Listed(qts.entries));
        EXPECT_EQ(Said(programs.outcome), Said(qts.outcome));
    }
}
