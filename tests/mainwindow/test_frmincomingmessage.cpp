// The incoming-notice window: lines, centring, parking and the main window's reload.
#include "mainwindow/frmincomingmessage.h"
#include "mainwindowfixture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

class NoticeWindow : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        Globals::Workstation.AlertNewJobSound = Path(QStringLiteral("NewJob.wav"));
        Globals::Workstation.AlertTimeoutSound = Path(QStringLiteral("Timeout.wav"));
        notice_ = std::make_unique<frmIncomingMessage>();
        notice_->Park();
        notice_->show();
    }
    void TearDown() override
    {
        notice_.reset();
        WindowFixture::TearDown();
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < notice_->lstMessages->count(); ++i)
            lines << notice_->lstMessages->item(i)->text();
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
    for (const auto& [type, line] : {std::pair{2, first}, std::pair{1, second}, std::pair{9, QStringLiteral("x")}}) {
        bool result = false;
        ASSERT_TRUE(QMetaObject::invokeMethod(notice_.get(), "AddNewMessage", Q_RETURN_ARG(bool, result),
                                              Q_ARG(int, type), Q_ARG(QString, line)));
        EXPECT_TRUE(result);
        EXPECT_TRUE(Centred());
    }
    EXPECT_EQ(Lines(), QStringList({first, second, QStringLiteral("x")}));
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

    // The title-bar close button does the same and the window stays.
    notice_->AddNewMessage(1, QStringLiteral("b"));
    EXPECT_FALSE(notice_->QueryUnload(true)); // the window system's close request
    EXPECT_TRUE(notice_->isVisible());
    EXPECT_TRUE(notice_->IsParked());
    EXPECT_TRUE(Lines().isEmpty());
    notice_->AddNewMessage(1, QStringLiteral("c"));
    EXPECT_EQ(Lines(), QStringList({QStringLiteral("c")}));

    // A close from the program unloads it.
    EXPECT_TRUE(notice_->close());
    EXPECT_FALSE(notice_->isVisible());
}

} // namespace
