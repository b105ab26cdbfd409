// Digits typed into a date or time box change it, in every window of the running program: a
// person clicks the day, the hour or any other part of the box and types the new value, as in
// the job-entry windows' schedule time and the query window's dates. Every date and time box
// on screen in any window (on every page of its tab boxes) is tried on its first two parts; the
// Menu key on each opens its menu, which runs no loop of its own.
#include "everywindow.h"

#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace e2e_typeddates {

using EveryWindow::Opening;
using Section = QDateTimeEdit::Section;

// The value of one part of the box.
int PartOf(const QDateTimeEdit* box, Section section)
{
    const QDateTime v = box->dateTime();
    switch (section) {
    case QDateTimeEdit::DaySection: return v.date().day();
    case QDateTimeEdit::MonthSection: return v.date().month();
    case QDateTimeEdit::YearSection: return v.date().year();
    case QDateTimeEdit::HourSection:
        return v.time().hour() %
               (box->displayFormat().contains(QLatin1String("AP"), Qt::CaseInsensitive) ? 12 : 24);
    case QDateTimeEdit::MinuteSection: return v.time().minute();
    case QDateTimeEdit::SecondSection: return v.time().second();
    default: return -1;
    }
}

// A value for the part other than the one it holds, and the digits a person types for it.
std::pair<int, QString> NewValue(const QDateTimeEdit* box, Section section)
{
    const int now = PartOf(box, section);
    int value = 0;
    switch (section) {
    case QDateTimeEdit::YearSection: value = now == 2025 ? 2024 : 2025; break;
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection: value = now == 30 ? 31 : 30; break;
    case QDateTimeEdit::HourSection: value = now == 9 ? 8 : 9; break;
    default: value = now == 1 ? 2 : 1; break;
    }
    return {value, QString::number(value).rightJustified(section == QDateTimeEdit::YearSection ? 4 : 2,
                                                         QLatin1Char('0'))};
}

// Clicks the box's text in the middle of its part number `part` (0 the first), as a person
// aims at the day or the hour.
void ClickPart(QDateTimeEdit* box, int part)
{
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QString text = edit->text();
    int start = 0;
    for (int k = 0; k < part; ++k) {
        while (start < text.size() && text.at(start).isDigit())
            ++start;
        while (start < text.size() && !text.at(start).isDigit())
            ++start;
    }
    ASSERT_LT(start, text.size()) << text.toStdString();
    const QFontMetrics fm = edit->fontMetrics();
    const int x = edit->contentsRect().left() + 2 + fm.horizontalAdvance(text.left(start)) +
                  fm.horizontalAdvance(text.at(start)) / 2;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    QApplication::processEvents();
}

class DateBoxesOfEveryWindow : public EveryWindow::RunningProgram {
protected:
    // Runs act on every date and time box a person can type into, in every window of the program
    // (on every page of its tab boxes), with the box's name ("<window> <box>"); the names tried.
    QStringList ForEveryBox(const std::function<void(QDateTimeEdit*, QWidget*)>& act)
    {
        QStringList tried;
        for (const Opening& o : Openings()) {
            SCOPED_TRACE(o.name);
            const bool shown = Visit(o, [&](QWidget* window) {
                EveryWindow::ForEachPage(window, [&] {
                    for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
                        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                            continue;
                        const QString name = QString::fromLatin1(o.name) + QLatin1Char(' ') + box->objectName();
                        SCOPED_TRACE(name.toStdString());
                        act(box, window);
                        tried << name;
                    }
                });
            });
            EXPECT_TRUE(shown) << o.name << " never showed";
        }
        tried.removeDuplicates();
        // The boxes people named, and the others.
        for (const char* box :
             {"Schedule Job DTPicker1", "Schedule Job DTPicker2", "Schedule Job (single list) DTPicker2",
              "Query cboStartDate", "Query cboEndDate", "report menu DTStartDate"})
            EXPECT_TRUE(tried.contains(QLatin1String(box)))
                << box << " was not tried; tried: " << tried.join(QStringLiteral(", ")).toStdString();
        EXPECT_GE(tried.size(), 20) << tried.join(QStringLiteral(", ")).toStdString();
        return tried;
    }
};

TEST_F(DateBoxesOfEveryWindow, DigitsTypedIntoAClickedPartChangeIt)
{
    ForEveryBox([](QDateTimeEdit* box, QWidget*) {
        for (int part = 0; part < 2; ++part) {
            ClickPart(box, part);
            ASSERT_EQ(QApplication::focusWidget(), box) << "the click gave the box no focus";
            const Section section = box->currentSection();
            const auto [value, digits] = NewValue(box, section);
            Keyboard::Type(digits);
            EXPECT_EQ(PartOf(box, section), value)
                << "typed " << digits.toStdString() << " into part " << part << ", the box shows "
                << box->text().toStdString();
        }
    });
}

// Tab and Shift+Tab leave a date or time box, from whatever part the keyboard is in, as they leave
// every other box (so a time typed after Tab goes into the time box, not into the date's year); the
// separator typed in a part goes on to the next part.
TEST_F(DateBoxesOfEveryWindow, TabLeavesTheBoxAndTheSeparatorGoesToTheNextPart)
{
    int scheduleTimes = 0;
    ForEveryBox([&](QDateTimeEdit* box, QWidget* window) {
        for (const bool back : {false, true}) {
            ClickPart(box, 0);
            ASSERT_EQ(QApplication::focusWidget(), box) << "the click gave the box no focus";
            if (back)
                Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                Keyboard::Key(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(now && now != box && !box->isAncestorOf(now))
                << (back ? "Shift+Tab" : "Tab") << " stayed in the box, in its part "
                << int(box->currentSection());
        }
        // The job-entry schedule's date, then Tab: the keyboard is in the time box.
        if (window->objectName().startsWith(QLatin1String("frmNewJob")) &&
            box->objectName() == QLatin1String("DTPicker1")) {
            if (auto* time = window->findChild<QDateTimeEdit*>(QStringLiteral("DTPicker2")); time && time->isVisible()) {
                ClickPart(box, 0);
                Keyboard::Key(Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), time) << "Tab from the date did not reach the time";
                ++scheduleTimes;
            }
        }
        ClickPart(box, 0);
        const QString text = box->findChild<QLineEdit*>()->text();
        qsizetype end = 0;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (end >= text.size() || box->sectionCount() < 2)
            return;
        Keyboard::Type(QString(text.at(end)));
        EXPECT_EQ(box->currentSection(), box->sectionAt(1))
            << "the separator \"" << QString(text.at(end)).toStdString() << "\" did not go to the next part";
        EXPECT_EQ(QApplication::focusWidget(), box) << "the separator left the box";
    });
    EXPECT_GE(scheduleTimes, 2) << "the schedule's date and time were not tried together";
}

// The Menu key on a date or time box opens the box's menu (Step up, Step down) with no loop of its
// own: it stands once the key has been handled, and Esc closes it.
TEST_F(DateBoxesOfEveryWindow, TheMenuKeyOpensTheBoxsMenuWithNoLoopOfItsOwn)
{
    ForEveryBox([](QDateTimeEdit* box, QWidget*) {
        ASSERT_TRUE(Keyboard::Focus(box));
        bool aLoopOfItsOwn = false;
        QTimer::singleShot(0, box, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                aLoopOfItsOwn = true;
                popup->close();
            }
        });
        // (The window system gives the Menu key as the focused widget's context menu event.)
        QWidget* focused = Keyboard::Focused();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, focused->rect().center(),
                                  focused->mapToGlobal(focused->rect().center()));
        QCoreApplication::sendEvent(focused, &menuKey);
        EXPECT_FALSE(aLoopOfItsOwn) << "the box's menu ran a loop of its own";
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the Menu key left no menu standing";
        QStringList entries;
        for (const QAction* a : menu->actions())
            entries << a->text();
        EXPECT_TRUE(entries.contains(QStringLiteral("&Step up")) && entries.contains(QStringLiteral("Step &down")))
            << entries.join(QStringLiteral(" | ")).toStdString();
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(TestSupport::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    });
}

} // namespace e2e_typeddates
