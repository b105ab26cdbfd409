// The menus of the date, time and number boxes (the right button's, the Menu key's) and of the
// scroll bars (the right button's): the entries Qt's own menu shows, each enabled as there, and
// what each does, the same as Qt's; but the menu stands once the request has been handled (no
// loop of its own), and the entry chosen by its keys is done then.
#include "foundation/stationworker.h"
#include "foundation/widgets/dateboxes.h"
#include "foundation/widgets/msgbox.h"
#include "keyboard.h"
#include "testsupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace test_ownmenus {

// Qt's own menus (the handlers, which open them with a loop of their own).
struct QtBox : QAbstractSpinBox {
    using QAbstractSpinBox::contextMenuEvent;
};
struct QtBar : QScrollBar {
    using QScrollBar::contextMenuEvent;
};
void QtHandles(QWidget* w, QContextMenuEvent* request)
{
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
        (box->*&QtBox::contextMenuEvent)(request);
    else if (auto* bar = qobject_cast<QScrollBar*>(w))
        (bar->*&QtBar::contextMenuEvent)(request);
}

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

Outcome OutcomeOf(QWidget* w)
{
    QString shown;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
        shown = box->text();
    else if (auto* bar = qobject_cast<QScrollBar*>(w))
        shown = QString::number(bar->value());
    auto* line = w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return {shown, line ? line->selectedText() : QString(), QGuiApplication::clipboard()->text()};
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

// Whether a menu stood with a loop of its own while the request for it was handled: looked at once
// the event loop turns (inside such a loop), and that menu closed so that the handling ends.
class LoopWatch {
public:
    explicit LoopWatch(QObject* context)
    {
        QTimer::singleShot(0, context, [seen = seen_] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                *seen = true;
                popup->close();
            }
        });
    }
    bool Seen() const { return *seen_; }

private:
    std::shared_ptr<bool> seen_ = std::make_shared<bool>(false);
};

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

// A widget as a case makes it, on show (a box with the keyboard, the keys of the case given to it
// first).
std::unique_ptr<QWidget> Ready(const std::function<QWidget*()>& make, const std::vector<Keyboard::Stroke>& before)
{
    std::unique_ptr<QWidget> w(make());
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    if (w->focusPolicy() != Qt::NoFocus) {
        EXPECT_TRUE(Keyboard::Focus(w.get()));
        Keyboard::Press(before);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("(before)"));
    return w;
}

// The request for the menu: the Menu key on a box (the window system gives it as the focused
// widget's context menu event), the right button elsewhere, at `at`.
QContextMenuEvent Request(QWidget* w, const QPoint& at)
{
    if (w->focusPolicy() != Qt::NoFocus)
        return MenuKeyAt(Keyboard::Focused());
    return QContextMenuEvent(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
}

// Qt's own menu: the entry chosen while its loop runs.
Seen QtsMenu(QWidget* w, const QPoint& at, const QString& entry)
{
    Seen seen;
    QTimer::singleShot(0, w, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.entries = EntriesOf(menu);
        Choose(menu, entry);
    });
    QContextMenuEvent request = Request(w, at);
    QtHandles(w, &request);
    QApplication::processEvents();
    seen.outcome = OutcomeOf(w);
    return seen;
}

// The program's menu: it stands once the request has been handled; the entry chosen then.
Seen ProgramsMenu(QWidget* w, const QPoint& at, const QString& entry)
{
    Seen seen;
    const LoopWatch ownLoop(w);
    QContextMenuEvent request = Request(w, at);
    QCoreApplication::sendEvent(w->focusPolicy() != Qt::NoFocus ? Keyboard::Focused() : w, &request);
    EXPECT_FALSE(ownLoop.Seen()) << "the menu ran a loop of its own";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "the request left no menu standing";
    if (!menu)
        return seen;
    seen.entries = EntriesOf(menu);
    Choose(menu, entry);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::processEvents();
    seen.outcome = OutcomeOf(w);
    return seen;
}

struct Case {
    const char* name;
    std::function<QWidget*()> make;
    std::vector<Keyboard::Stroke> before;
    QPoint at; // where the right button asks (a box is asked by the Menu key)
    const char* entry;
    // What the widget then shows (a scroll bar its value), selected in it, and on the clipboard.
    Outcome after;
};

// Each case twice, by Qt's own menu and by the program's: the same entries, and the same done.
void LikeQts(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString entry = QString::fromUtf8(c.entry);
        Seen qts;
        {
            auto w = Ready(c.make, c.before);
            qts = QtsMenu(w.get(), c.at, entry);
        }
        ASSERT_FALSE(qts.entries.empty()) << "Qt's own menu never stood";
        EXPECT_EQ(Said(qts.outcome), Said(c.after)) << "Qt's own menu";
        Seen programs;
        {
            auto w = Ready(c.make, c.before);
            programs = ProgramsMenu(w.get(), c.at, entry);
        }
        EXPECT_EQ(Listed(programs.entries), Listed(qts.entries));
        EXPECT_EQ(Said(programs.outcome), Said(qts.outcome));
    }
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

} // namespace test_ownmenus

using namespace test_ownmenus;

TEST(BoxMenu, ShowsAndDoesWhatQtsOwnDoesWithoutALoopOfItsOwn)
{
    const QDate day(2025, 3, 14);
    const QPoint none;
    LikeQts({
        {"Step up on a number", [] { return Count(5, 10); }, {}, none, "&Step up", {"No. 6 pcs", "6", "(before)"}},
        {"Step down on a number", [] { return Count(5, 10); }, {}, none, "Step &down", {"No. 4 pcs", "4", "(before)"}},
        {"Step up greyed at the top", [] { return Count(10, 10); }, {}, none, "Step &down", {"No. 9 pcs", "9", "(before)"}},
        {"Select All of the value, not its prefix and suffix", [] { return Count(5, 10); }, {}, none, "&Select All",
         {"No. 5 pcs", "5", "(before)"}},
        {"Copy of the value selected", [] { return Count(7, 10); }, {{nullptr, Qt::Key_A, Qt::ControlModifier}}, none,
         "&Copy\tCtrl+C", {"No. 7 pcs", "7", "7"}},
        {"Esc: nothing done", [] { return Count(5, 10); }, {}, none, "", {"No. 5 pcs", "", "(before)"}},
        {"Step down greyed at a date's first day",
         [day] {
             auto* box = new DateBoxes::DateBox();
             box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
             box->setMinimumDate(day);
             box->setDate(day);
             return static_cast<QWidget*>(box);
         },
         {}, none, "&Step up", {"15/03/2025", "15", "(before)"}},
        {"Step down on a time",
         [] {
             auto* box = new DateBoxes::TimeBox();
             box->setDisplayFormat(QStringLiteral("HH:mm"));
             box->setTime(QTime(9, 30));
             return static_cast<QWidget*>(box);
         },
         {}, none, "Step &down", {"08:30", "08", "(before)"}},
        {"a read-only date and time: no step, Select All",
         [day] {
             auto* box = new DateBoxes::DateTimeBox();
             box->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
             box->setDateTime(QDateTime(day, QTime(8, 0)));
             box->setReadOnly(true);
             return static_cast<QWidget*>(box);
         },
         {}, none, "&Select All", {"14/03/2025 08:00", "14/03/2025 08:00", "(before)"}},
    });
}

namespace test_ownmenus {

// A scroll bar of 0 to 100 standing at 50 (a page of 10, a step of 1), as a list's.
QScrollBar* ListBar(Qt::Orientation way)
{
    auto* bar = new QScrollBar(way);
    bar->setRange(0, 100);
    bar->setPageStep(10);
    bar->setSingleStep(1);
    bar->setValue(50);
    bar->resize(way == Qt::Vertical ? QSize(20, 240) : QSize(240, 20));
    return bar;
}

} // namespace test_ownmenus

TEST(ScrollBarMenu, ShowsAndDoesWhatQtsOwnDoesWithoutALoopOfItsOwn)
{
    const auto down = [] { return ListBar(Qt::Vertical); };
    const auto across = [] { return ListBar(Qt::Horizontal); };
    const auto fromTheRight = [] {
        QScrollBar* bar = ListBar(Qt::Horizontal);
        bar->setLayoutDirection(Qt::RightToLeft);
        return bar;
    };
    const QPoint high(10, 60);
    const QPoint right(150, 10);
    LikeQts({
        {"Scroll here, high up", down, {}, high, "Scroll here", {"25", "", "(before)"}},
        {"Top", down, {}, high, "Top", {"0", "", "(before)"}},
        {"Bottom", down, {}, high, "Bottom", {"100", "", "(before)"}},
        {"Page up", down, {}, high, "Page up", {"40", "", "(before)"}},
        {"Page down", down, {}, high, "Page down", {"60", "", "(before)"}},
        {"Scroll up", down, {}, high, "Scroll up", {"49", "", "(before)"}},
        {"Scroll down", down, {}, high, "Scroll down", {"51", "", "(before)"}},
        {"Esc: nothing done", down, {}, high, "", {"50", "", "(before)"}},
        {"Scroll here, right of the middle", across, {}, right, "Scroll here", {"73", "", "(before)"}},
        {"Scroll here, a bar laid out from the right", fromTheRight, {}, right, "Scroll here", {"27", "", "(before)"}},
        {"Left edge", across, {}, right, "Left edge", {"0", "", "(before)"}},
        {"Right edge", across, {}, right, "Right edge", {"100", "", "(before)"}},
        {"Page left", across, {}, right, "Page left", {"40", "", "(before)"}},
        {"Page right", across, {}, right, "Page right", {"60", "", "(before)"}},
        {"Scroll left", across, {}, right, "Scroll left", {"49", "", "(before)"}},
        {"Scroll right", across, {}, right, "Scroll right", {"51", "", "(before)"}},
    });
}

// The request for a menu and the keys given to it while the program waits are held as for a
// text box's menu: once the wait is over the menu opens (with no loop of its own) and the keys
// choose in it, the entry done on what it was opened on.
TEST(OwnMenus, ARequestAndItsKeysGivenDuringAWaitAreDoneOnceItEnds)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLineEdit(&window);
    auto* date = new DateBoxes::DateBox(&window);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setDate(QDate(2025, 3, 14));
    QScrollBar* bar = ListBar(Qt::Horizontal);
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(date), static_cast<QWidget*>(bar)})
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        const char* name;
        QWidget* at;
        std::vector<Qt::Key> keys; // given to the menu
        std::function<QString()> shown;
        const char* done;
    } cases[] = {
        {"a text box's menu, then Paste by its key P", text, {Qt::Key_P}, [text] { return text->text(); }, "pasted"},
        {"a date box's menu, then Step down by its key D", date, {Qt::Key_D}, [date] { return date->text(); },
         "13/03/2025"},
        {"a scroll bar's menu, then Right edge by the arrows", bar, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         [bar] { return QString::number(bar->value()); }, "100"},
    };
    MsgBoxSeam::Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        const QString before = c.shown();
        {
            const Module_Common::HeldInput wait;
            const bool keyed = c.at->focusPolicy() != Qt::NoFocus;
            if (keyed)
                ASSERT_TRUE(Keyboard::Focus(c.at));
            QContextMenuEvent request = Request(c.at, c.at->rect().center());
            QCoreApplication::sendEvent(keyed ? Keyboard::Focused() : c.at, &request);
            for (const Qt::Key key : c.keys)
                QTest::keyClick(keyed ? Keyboard::Focused() : c.at, key);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the request was not held";
            EXPECT_EQ(c.shown(), before) << "a key was not held";
        }
        ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
        EXPECT_TRUE(TestSupport::WaitFor([&] { return c.shown() == QLatin1String(c.done); }))
            << "shows " << c.shown().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu still stands";
    }
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
}

namespace test_ownmenus {

// A calendar (a date box's, as it drops down) on March 2025, and its month button.
struct Calendar {
    QCalendarWidget calendar;
    QToolButton* month = nullptr;
    int triggered = 0; // the button's triggered()
    Calendar()
    {
        calendar.setCurrentPage(2025, 3);
        calendar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        EXPECT_NE(month, nullptr);
        if (month)
            QObject::connect(month, &QToolButton::triggered, [this] { ++triggered; });
    }
    QString Shown() const
    {
        return QStringLiteral("%1/%2, the button %3, %4 triggered")
            .arg(calendar.monthShown())
            .arg(calendar.yearShown())
            .arg(month && month->isDown() ? QStringLiteral("down") : QStringLiteral("up"))
            .arg(triggered);
    }
};

// The seventh entry (July) chosen by the keys.
void ChooseJuly(QMenu* menu)
{
    ASSERT_GE(menu->actions().size(), 7);
    Choose(menu, menu->actions().at(6)->text());
}

} // namespace test_ownmenus

TEST(ButtonMenu, ACalendarsMonthMenuShowsAndDoesWhatQtsOwnDoesWithoutALoopOfItsOwn)
{
    QString qtsEntries, qtsShown;
    {
        Calendar qts;
        ASSERT_NE(qts.month, nullptr);
        QTimer::singleShot(0, &qts.calendar, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                qtsEntries = QString::fromStdString(Listed(EntriesOf(menu)));
                ChooseJuly(menu);
            }
        });
        qts.month->showMenu(); // Qt's own road, with its loop
        QApplication::processEvents();
        qtsShown = qts.Shown();
    }
    ASSERT_FALSE(qtsEntries.isEmpty()) << "Qt's own menu never stood";
    EXPECT_EQ(qtsShown.toStdString(), "7/2025, the button up, 1 triggered");

    Calendar programs;
    ASSERT_NE(programs.month, nullptr);
    const LoopWatch ownLoop(&programs.calendar);
    QTest::mousePress(programs.month, Qt::LeftButton);
    EXPECT_FALSE(ownLoop.Seen()) << "the menu ran a loop of its own";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the press left no menu standing";
    EXPECT_TRUE(programs.month->isDown()) << "the button is not held down while its menu stands";
    EXPECT_EQ(Listed(EntriesOf(menu)), qtsEntries.toStdString());
    ChooseJuly(menu);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(programs.Shown(), qtsShown);
    EXPECT_FALSE(programs.month->isDown());
}

// The right button on a box's text (its line, which passes the request on to the box) opens the
// box's menu, not the line's own.
TEST(BoxMenu, TheRightButtonOnTheBoxsTextOpensItToo)
{
    std::unique_ptr<QWidget> box(Count(5, 10));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto* line = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(line, nullptr);
    const QPoint at = line->rect().center();
    const LoopWatch ownLoop(line);
    QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
    QCoreApplication::sendEvent(line, &rightButton);
    EXPECT_FALSE(ownLoop.Seen()) << "the menu ran a loop of its own";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the right button left no menu standing";
    EXPECT_NE(Listed(EntriesOf(menu)).find("&Step up | Step &down"), std::string::npos) << Listed(EntriesOf(menu));
    EXPECT_EQ(menu->pos(), line->mapToGlobal(at)) << "not where the button was pressed";
    Choose(menu, QStringLiteral("&Step up"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<QSpinBox*>(box.get())->value() == 6; }));
}

// A widget whose menu is its actions (a file box's column headers): the menu of them stands with
// no loop of its own, as Qt's shows them, and the entry chosen is done.
TEST(ActionsMenu, ShowsAndDoesWhatQtsOwnDoesWithoutALoopOfItsOwn)
{
    QWidget header;
    header.setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* column : {"Size", "Type", "Date Modified"}) {
        auto* shown = new QAction(QString::fromLatin1(column), &header);
        shown->setCheckable(true);
        shown->setChecked(true);
        header.addAction(shown);
    }
    header.resize(200, 30);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    const QPoint at(20, 10);
    // Qt's own: the menu of the actions with its loop (as QWidget runs it).
    std::string qts;
    QTimer::singleShot(0, &header, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            qts = Listed(EntriesOf(menu));
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    QMenu::exec(header.actions(), header.mapToGlobal(at), nullptr, &header);
    ASSERT_FALSE(qts.empty()) << "Qt's own menu never stood";

    const LoopWatch ownLoop(&header);
    QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, header.mapToGlobal(at));
    QCoreApplication::sendEvent(&header, &rightButton);
    EXPECT_FALSE(ownLoop.Seen()) << "the menu ran a loop of its own";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the right button left no menu standing";
    EXPECT_EQ(Listed(EntriesOf(menu)), qts);
    Choose(menu, QStringLiteral("Type"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_FALSE(header.actions().at(1)->isChecked()) << "Type was not taken off";
    EXPECT_TRUE(header.actions().at(0)->isChecked());
}
