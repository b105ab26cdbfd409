// The incoming-notice window: lines, centring, parking and the main window's reload.
#include "mainwindow/frmincomingmessage.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace test_frmincomingmessage {

class NoticeWindow : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        Globals::Workstation.AlertNewJobSound = Path(QStringLiteral("NewJob.wav"));
        Globals::Workstation.AlertTimeoutSound = Path(QStringLiteral("Timeout.wav"));
        notice_ = MainWindowTest::ParkedNoticeWindow();
    }
    void TearDown() override
    {
        notice_.reset();
        WindowFixture::TearDown();
    }
    // The lines once `count` are listed: a line that comes after the event loop's pass has had its
    // share of time waits for the next pass, so the lines are read once they are all there.
    QStringList LinesOnceListed(int count) const
    {
        EXPECT_TRUE(TestSupport::WaitFor([&] { return notice_->MessageCount() >= count; }))
            << notice_->MessageCount() << " of " << count << " lines listed";
        return Lines();
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < notice_->MessageCount(); ++i)
            lines << notice_->MessageLine(i);
        return lines;
    }
    bool Centred() const
    {
        const QRect area = notice_->screen()->geometry();
        const QSize size = notice_->frameGeometry().size();
        return notice_->pos() == QPoint(area.x() + (area.width() - size.width()) / 2,
                                        area.y() + (area.height() - size.height()) / 2);
    }
    std::unique_ptr<frmIncomingMessage> notice_;
};

TEST_F(NoticeWindow, NoticesAddLinesInOrderAndCentreTheWindow)
{
    EXPECT_TRUE(notice_->IsParked());
    EXPECT_EQ(notice_->windowTitle(), QStringLiteral("Incoming Messages"));
    const QString first = QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t10012\t---");
    const QString second = QStringLiteral("05/03/2024 10:00:01 AM\t\tRMN\t\t10007\tTowels overdue");
    // No main window yet (the login is still open): the line is added all the same.
    for (const auto& [type, line] :
         {std::pair{2, first}, std::pair{1, second}, std::pair{9, QStringLiteral("x")}}) {
        bool result = false;
        ASSERT_TRUE(QMetaObject::invokeMethod(notice_.get(), "AddNewMessage", Q_RETURN_ARG(bool, result),
                                              Q_ARG(int, type), Q_ARG(QString, line)));
        EXPECT_TRUE(result);
        EXPECT_TRUE(Centred());
    }
    EXPECT_EQ(LinesOnceListed(3), QStringList({first, second, QStringLiteral("x")}));
    EXPECT_TRUE(Centred());
    EXPECT_EQ(notice_->lstMessages->font().family(), QStringLiteral("Courier New"));
}

TEST_F(NoticeWindow, CloseEmptiesParksAndReloadsTheMainWindow)
{
    frmMain& main = LoadWindow();
    // The start-up connects the notice window's requests to the main window.
    QObject::connect(notice_.get(), &frmIncomingMessage::refreshRequested, &main, &frmMain::RefreshGrd);
    Clock::SetFixed(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
    notice_->AddNewMessage(2, QStringLiteral("a"));
    EXPECT_EQ(main.LastJobLoad, Clock::Now()); // the notice reloaded the lists
    Settle(main);
    Clock::Advance(5);
    QTest::mouseClick(notice_->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(notice_->IsParked());
    EXPECT_EQ(main.LastJobLoad, Clock::Now());

    // The title-bar close button does the same and the window stays, parked out of sight.
    notice_->AddNewMessage(1, QStringLiteral("b"));
    EXPECT_TRUE(notice_->isVisible());
    EXPECT_FALSE(notice_->QueryUnload(true)); // the window system's close request
    EXPECT_FALSE(notice_->isVisible());
    EXPECT_TRUE(notice_->IsParked());
    EXPECT_TRUE(Lines().isEmpty());
    notice_->AddNewMessage(1, QStringLiteral("c"));
    EXPECT_EQ(LinesOnceListed(1), QStringList({QStringLiteral("c")}));

    // A close from the program unloads it.
    EXPECT_TRUE(notice_->close());
    EXPECT_FALSE(notice_->isVisible());
}

// A burst of notices in one pass (the link hands every line of a read at once) is taken in
// slices, the event loop turning between them: the first lines show at once, the rest follow in
// their order, and the burst asks for one reload at its start and one at its end.
TEST_F(NoticeWindow, ABurstIsTakenInSlicesInOrder)
{
    QSignalSpy reloads(notice_.get(), &frmIncomingMessage::refreshRequested);
    QStringList sent;
    for (int i = 0; i < 1000; ++i) {
        sent << QStringLiteral("05/03/2024 10:00:00 AM\t\t%1\t\t%2\t---")
                    .arg(i % 7 ? QStringLiteral("NEW") : QStringLiteral("RMN"))
                    .arg(i);
        ASSERT_TRUE(notice_->AddNewMessage(i % 7 ? 2 : 1, sent.last()));
    }
    EXPECT_GE(notice_->MessageCount(), 1);
    EXPECT_LE(notice_->MessageCount(), frmIncomingMessage::SliceLines);
    EXPECT_TRUE(notice_->isVisible());
    EXPECT_TRUE(Centred());
    EXPECT_EQ(reloads.count(), 1);

    // The event loop turns while lines still wait.
    int atFirstTurn = -1;
    QTimer::singleShot(0, notice_.get(), [&] { atFirstTurn = notice_->MessageCount(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice_->MessageCount() == 1000; }));
    EXPECT_GT(atFirstTurn, 0);
    EXPECT_LE(atFirstTurn, 2 * frmIncomingMessage::SliceLines);
    EXPECT_EQ(Lines(), sent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloads.count() == 2; }));
    QTest::qWait(20);
    EXPECT_EQ(reloads.count(), 2);

    // The next notice is a burst of its own: taken at once, with its reload.
    notice_->AddNewMessage(2, QStringLiteral("z"));
    EXPECT_EQ(notice_->MessageLine(1000), QStringLiteral("z"));
    EXPECT_EQ(reloads.count(), 3);
}

// Where a cell and a header section stand across the window, as the operator sees them.
struct Span {
    int left;
    int width;
    bool operator==(const Span&) const = default;
};
void PrintTo(const Span& s, std::ostream* os) { *os << "[" << s.left << ", +" << s.width << "]"; }

TEST_F(NoticeWindow, EachFieldOfANoticeStandsUnderItsColumnHeader)
{
    struct Case {
        int type;
        QString line;
        QStringList cells; // Receive Date, Type, Job ID, Reminder ID
    };
    const QString when = QStringLiteral("05/03/2024 10:00:01 AM");
    const QString longText =
        QStringLiteral("The guest of 1203 asked twice for extra towels and a late check-out; "
                       "call the room back before noon and tell the duty manager");
    const Case cases[] = {
        {1, when + QStringLiteral("\t\tRMN\t\t42\tTowels overdue"), {when, "RMN", "42", "Towels overdue"}},
        {2, when + QStringLiteral("\t\tNEW\t\t10012\t---"), {when, "NEW", "10012", "---"}},
        {1, when + QStringLiteral("\t\tRMN\t\t7\t") + longText, {when, "RMN", "7", longText}},
        {1, when + QStringLiteral("\t\tRMN\t\t8\tA\tB"), {when, "RMN", "8", "A\tB"}},
        {1, when + QStringLiteral("\t\tRMN\t\t9\t"), {when, "RMN", "9", ""}},
        {9, QStringLiteral("x"), {"x", "", "", ""}},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(notice_->AddNewMessage(c.type, c.line));
    ASSERT_EQ(LinesOnceListed(int(std::size(cases))).size(), int(std::size(cases)));
    QApplication::processEvents();

    QTableWidget* list = notice_->lstMessages;
    QHeaderView* header = list->horizontalHeader();
    ASSERT_EQ(list->columnCount(), 4);
    QStringList headers;
    for (int col = 0; col < 4; ++col)
        headers << list->horizontalHeaderItem(col)->text();
    EXPECT_EQ(headers, QStringList({"Receive Date", "Type", "Job ID", "Reminder ID"}));
    EXPECT_TRUE(header->isVisible());
    // The captions in the window's own face, the lines in the fixed-pitch one.
    EXPECT_EQ(header->font().family(), notice_->font().family());
    EXPECT_EQ(QFontInfo(header->font()).fixedPitch(), QFontInfo(notice_->font()).fixedPitch());
    EXPECT_NE(header->font().family(), list->font().family());

    // Nothing needs a sideways scroll: the four columns fit the list's width.
    EXPECT_LE(header->length(), list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    ASSERT_EQ(notice_->MessageCount(), int(std::size(cases)));
    for (int row = 0; row < notice_->MessageCount(); ++row) {
        const Case& c = cases[row];
        EXPECT_EQ(notice_->MessageLine(row), c.line) << row;
        EXPECT_EQ(frmIncomingMessage::NoticeFields(c.line), c.cells) << row;
        for (int col = 0; col < 4; ++col) {
            QTableWidgetItem* item = list->item(row, col);
            ASSERT_NE(item, nullptr) << row << "," << col;
            EXPECT_EQ(item->text(), c.cells[col]) << row << " under " << headers[col].toStdString();
            // The cell lies exactly below its header section.
            const QRect cell = list->visualItemRect(item);
            const QPoint cellLeft = list->viewport()->mapTo(notice_.get(), cell.topLeft());
            const QPoint sectionLeft =
                header->mapTo(notice_.get(), QPoint(header->sectionViewportPosition(col), 0));
            EXPECT_EQ((Span{cellLeft.x(), cell.width()}), (Span{sectionLeft.x(), header->sectionSize(col)}))
                << row << "," << col;
            // The whole text shows in its cell, wrapped where it is long.
            const int margins =
                2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            const QRect needed = QFontMetrics(list->font())
                                     .boundingRect(QRect(0, 0, cell.width() - margins, 100000),
                                                   Qt::AlignLeft | Qt::TextWordWrap, item->text());
            EXPECT_LE(needed.width(), cell.width()) << row << "," << col;
            EXPECT_LE(needed.height(), cell.height()) << row << "," << col;
        }
    }
    // The long reminder text took several lines rather than running off the right.
    EXPECT_GT(list->rowHeight(2), 2 * list->rowHeight(0));
}

TEST_F(NoticeWindow, TheHeaderScrollsWithTheRows)
{
    notice_->AddNewMessage(1, QStringLiteral("05/03/2024 10:00:01 AM\t\tRMN\t\t42\tTowels overdue"));
    QTableWidget* list = notice_->lstMessages;
    QHeaderView* header = list->horizontalHeader();
    // Widen the first column past the list so that the list can be scrolled sideways.
    header->resizeSection(0, list->viewport()->width() * 2);
    QApplication::processEvents();
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
    for (int offset : {0, 40, list->horizontalScrollBar()->maximum()}) {
        list->horizontalScrollBar()->setValue(offset);
        QApplication::processEvents();
        EXPECT_EQ(header->offset(), list->horizontalScrollBar()->value()) << offset;
        for (int col = 0; col < 4; ++col) {
            const QRect cell = list->visualItemRect(list->item(0, col));
            EXPECT_EQ(list->viewport()->mapTo(notice_.get(), cell.topLeft()).x(),
                      header->mapTo(notice_.get(), QPoint(header->sectionViewportPosition(col), 0)).x())
                << offset << "," << col;
        }
    }
}

// The picture of the window in the documentation: written when OLV_SCREENSHOT_DIR names a folder.
TEST_F(NoticeWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    notice_->AddNewMessage(2, QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t10012\t---"));
    notice_->AddNewMessage(1, QStringLiteral("05/03/2024 10:00:01 AM\t\tRMN\t\t42\tTowels overdue"));
    notice_->AddNewMessage(1, QStringLiteral("05/03/2024 10:02:15 AM\t\tRMN\t\t10007\tCot for room 1203 not "
                                             "delivered; the guest called twice"));
    LinesOnceListed(3);
    QApplication::processEvents();
    EXPECT_TRUE(notice_->grab().save(folder + QStringLiteral("/notice-window.png")));
}

TEST_F(NoticeWindow, HasItsOwnIcon)
{
    EXPECT_FALSE(notice_->windowIcon().isNull());
    EXPECT_FALSE(notice_->windowIcon().pixmap(22, 22).isNull());
}

} // namespace test_frmincomingmessage
