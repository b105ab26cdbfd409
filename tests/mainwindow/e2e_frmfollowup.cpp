// The follow-up viewer against the call-center server stand-in on the demo hotel: a follow-up
// and a reminder shown with who added them, when and their text, each marked as read; a record
// that does not exist gives "Fail To Load Data." and no viewer.
#include "../serverlink/linkfixture.h"
#include "roaddb.h"

#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmfollowup.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace e2e_frmfollowup {

class FollowUpViewer : public RoadLinkFixture {
protected:
    // Runs statements straight on the road's database (test set-up only).
    bool RunOnDemo(const char* sql)
    {
        const QString why = Roads::RoadDb(road_, dbFile_).Run(QString::fromUtf8(sql));
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        return why.isEmpty();
    }
    // Shows the record, reads what the viewer shows while it is open, then closes it as the
    // operator does.
    struct Seen {
        bool shown = false;
        bool modal = false;
        QString date, by, text, title, caption;
    };
    Seen View(const QString& id, qint16 type)
    {
        Seen seen;
        frmFollowUp viewer(link_.get());
        // The request waits in an event loop of its own: look once the viewer is on screen.
        auto* poll = new QTimer(&viewer);
        QObject::connect(poll, &QTimer::timeout, &viewer, [&, poll] {
            if (!viewer.isVisible())
                return;
            poll->stop();
            seen.modal = viewer.isModal() && viewer.isVisible();
            seen.date = viewer.findChild<QLabel*>(QStringLiteral("lblAddedDate"))->text();
            seen.by = viewer.findChild<QLabel*>(QStringLiteral("lblAddedBy"))->text();
            seen.text = viewer.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText();
            seen.title = viewer.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
            seen.caption = viewer.windowTitle();
            const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
            if (!folder.isEmpty() && screenshot_)
                viewer.grab().save(folder + QStringLiteral("/followup-viewer.png"));
            viewer.close();
        });
        poll->start(10);
        seen.shown = viewer.ShowFollowUpMsg(id, type);
        return seen;
    }
    bool screenshot_ = false;
};

TEST_P(FollowUpViewer, AFollowUpAndAReminderAreShownAndMarkedAsRead)
{
    ASSERT_TRUE(RunOnDemo(
        "INSERT INTO tbJobFollowUp (FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) "
        "VALUES "
        "(901, 10003, 'supervisor', '2024-03-05 14:07:09', 2, 'Pending ** supervisor ** Part ordered, due "
        "tomorrow', 1);"
        "INSERT INTO tbJobReminder (JobReminderIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, "
        "nIsNew, "
        "sPagingName) VALUES (902, 10007, '[System]', '2024-03-05 09:30:00', 1, 'Escalated to level 2', 1, "
        "'3105');"));
    struct Case {
        const char* id;
        qint16 type;
        const char* date;
        const char* by;
        const char* text;
        const char* table;
        const char* key;
    };
    const Case cases[] = {
        {"901", 1, "05/03/2024 02:07:09 PM", "supervisor",
         "Pending ** supervisor ** Part ordered, due tomorrow", "tbJobFollowUp", "FollowUpIdx"},
        {"902", 2, "05/03/2024 09:30:00 AM", "[System]", "Escalated to level 2", "tbJobReminder",
         "JobReminderIdx"},
        // Any type other than 1 is a reminder.
        {"902", 0, "05/03/2024 09:30:00 AM", "[System]", "Escalated to level 2", "tbJobReminder",
         "JobReminderIdx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " type " + std::to_string(c.type));
        const Seen seen = View(QString::fromLatin1(c.id), c.type);
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.date, QString::fromLatin1(c.date));
        EXPECT_EQ(seen.by, QString::fromLatin1(c.by));
        EXPECT_EQ(seen.text, QString::fromLatin1(c.text));
        EXPECT_EQ(seen.title, QStringLiteral("  Job ID :: ")); // the id is not shown
        EXPECT_EQ(seen.caption, QStringLiteral("Follow Up"));
        EXPECT_EQ(DbValue(QStringLiteral("select nIsNew from %1 where %2 = %3")
                              .arg(QLatin1String(c.table), QLatin1String(c.key), QLatin1String(c.id))),
                  QStringLiteral("0"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    }
}

TEST_P(FollowUpViewer, Screenshot)
{
    // The demo hotel's follow-up of job 10003.
    const QString id = DbValue(QStringLiteral("select FollowUpIdx from tbJobFollowUp where nJobID = 10003"));
    ASSERT_FALSE(id.isEmpty());
    screenshot_ = true;
    const Seen seen = View(id, 1);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.by, QStringLiteral("operator"));
}

TEST_P(FollowUpViewer, ARecordThatDoesNotExistIsNotShown)
{
    for (const qint16 type : {1, 2}) {
        MsgBoxSeam::Clear();
        const Seen seen = View(QStringLiteral("424242"), type);
        EXPECT_FALSE(seen.shown);
        EXPECT_TRUE(seen.by.isEmpty()); // the viewer never opened
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmFollowUp::LoadFailedText()});
    }
}

TEST_P(FollowUpViewer, WithoutTheServerLinkNothingIsShown)
{
    link_.reset();
    frmFollowUp viewer;
    EXPECT_FALSE(viewer.ShowFollowUpMsg(QStringLiteral("1"), 1));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmFollowUp::LoadFailedText()});
}

INSTANTIATE_TEST_SUITE_P(Roads, FollowUpViewer, Roads::Both(), Roads::Name);

} // namespace e2e_frmfollowup
