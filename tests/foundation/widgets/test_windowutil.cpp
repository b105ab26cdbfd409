#include "foundation/clock.h"
#include "foundation/widgets/windowutil.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QProgressBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest/qtestspontaneevent.h>

using namespace Module_Common;

namespace test_windowutil {

class WindowRoutines : public TestSupport::ProgramFolderFixture {};

TEST_F(WindowRoutines, SelectOrAddOnAList)
{
    QListWidget list;
    list.addItems({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Ann")});
    QSignalSpy changes(&list, &QListWidget::currentRowChanged);

    SelectOrAddListItem(&list, QStringLiteral("Ann")); // both equal entries, the later one ends selected
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(changes.count(), 2);

    SelectOrAddListItem(&list, QStringLiteral("Cid"));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("Cid"));

    SelectOrAddListItem(&list, QString());
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentRow(), 3);

    SelectOrAddListItem(&list, QStringLiteral("ann")); // compared with case
    EXPECT_EQ(list.count(), 5);
}

TEST_F(WindowRoutines, SelectOrAddOnACombo)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("8123"), QStringLiteral("8124"), QStringLiteral("8123")});
    combo.setCurrentIndex(-1);
    SelectOrAddListItem(static_cast<QWidget*>(&combo), QStringLiteral("8123"));
    EXPECT_EQ(combo.currentIndex(), 2);
    SelectOrAddListItem(&combo, QStringLiteral("9000"));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("9000"));
    SelectOrAddListItem(&combo, QString());
    EXPECT_EQ(combo.currentIndex(), 3);
}

TEST_F(WindowRoutines, ClearForm)
{
    Clock::SetFixed(QDateTime(QDate(2024, 7, 1), QTime(10, 0)));
    QWidget form;
    form.setObjectName(QStringLiteral("frmEmployee"));
    auto* name = new QLineEdit(QStringLiteral("Ann"), &form);
    auto* notes = new QTextEdit(QStringLiteral("notes"), &form);
    auto* dept = new QComboBox(&form);
    dept->addItems({QStringLiteral("HK"), QStringLiteral("FO")});
    dept->setCurrentIndex(1);
    auto* editable = new QComboBox(&form);
    editable->setEditable(true);
    editable->addItem(QStringLiteral("x"));
    auto* born = new QDateEdit(QDate(1990, 1, 2), &form);
    auto* check = new QCheckBox(QStringLiteral("Active"), &form);
    check->setChecked(true);

    ClearForm(&form);
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(notes->toPlainText(), QString());
    EXPECT_EQ(dept->currentIndex(), -1);
    EXPECT_EQ(editable->currentIndex(), -1);
    EXPECT_EQ(born->date(), QDate(2024, 7, 1));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->text(), QStringLiteral("Active"));
}

TEST_F(WindowRoutines, AlwaysOnTop)
{
    QWidget w;
    w.show();
    EXPECT_TRUE(SetWindowAlwaysONTop(&w));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(SetWindowAlwaysONTop(nullptr));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("\tSetWindowAlwaysONTop : \t5-")));
}

// A close asked by the window system reaches the window's filters as a spontaneous event
// (sendEvent would clear that mark, so the filters are asked directly): whether one of them took
// it and the close was refused.
bool CloseFromTheWindowSystemIsSwallowed(QWidget& w)
{
    QCloseEvent fromWindowSystem;
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    bool swallowed = false;
    for (QObject* filter : w.children())
        swallowed = swallowed || filter->eventFilter(&w, &fromWindowSystem);
    return swallowed && !fromWindowSystem.isAccepted();
}

TEST_F(WindowRoutines, DisableWincloseKeepsProgramCloses)
{
    QWidget w;
    w.show();
    ASSERT_TRUE(DisableWinclose(&w));
    EXPECT_TRUE(IsWincloseDisabled(&w));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(DisableWinclose(&w)); // twice is harmless

    EXPECT_TRUE(CloseFromTheWindowSystemIsSwallowed(w));
    EXPECT_TRUE(w.isVisible());

    EXPECT_TRUE(w.close()); // the program's own close (Exit) still works
    EXPECT_FALSE(w.isVisible());

    EXPECT_FALSE(DisableWinclose(nullptr));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("\tDisableWinclose : \t5-")));
}

// Where the window manager keeps the close button anyway, the window's own way out runs in its
// place, once per close, from the event loop; the window stays until that way out closes it.
TEST_F(WindowRoutines, DisableWincloseRunsTheWindowsOwnWayOutInstead)
{
    QWidget w;
    w.show();
    int ran = 0;
    ASSERT_TRUE(DisableWinclose(&w, [&ran] { ++ran; }));
    EXPECT_TRUE(CloseFromTheWindowSystemIsSwallowed(w));
    EXPECT_EQ(ran, 0); // not inside the window system's event
    EXPECT_TRUE(TestSupport::WaitFor([&] { return ran == 1; }));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.close()); // the program's own close runs nothing in its place
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

// A frame of a bar drawn with plain fills is painted on the window's thread alone, busy or not;
// the desktop style's busy bar is the case the check must see (else it proves nothing).
TEST_F(WindowRoutines, ABarDrawnWithPlainFillsNeverWaitsForQtsThreadPool)
{
    struct Case {
        const char* name;
        int maximum, value;
    };
    for (const Case& c : {Case{"busy", 0, 0}, Case{"part done", 1000, 400}, Case{"done", 1000, 1000}}) {
        SCOPED_TRACE(c.name);
        QProgressBar bar;
        bar.setRange(0, c.maximum);
        bar.setValue(c.value);
        bar.resize(900, 26);
        DrawWithPlainFills(&bar);
        QImage frame(bar.size(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_FALSE(TestSupport::WaitedForQtsThreadPool([&] { bar.render(&frame); }));
    }

    QProgressBar desktops;
    desktops.setRange(0, 0);
    desktops.resize(900, 26);
    QImage frame(desktops.size(), QImage::Format_ARGB32_Premultiplied);
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        EXPECT_TRUE(TestSupport::WaitedForQtsThreadPool([&] { desktops.render(&frame); }))
            << "the check no longer sees the desktop style's busy bar wait for the pool";
}

} // namespace test_windowutil
