// A job's settler and the runners reminded of it are found in the paging directory as the program
// compares keys, on both roads: a number or pager stored with a blank around it (as older data
// holds it) is the same runner. Seen through the job view, as the job list opens it, and through
// the follow-up's pages to the runners reminded of the job.
#include "lookupfixture.h"

#include "joblookup/frmreplymessage.h"
#include "joblookup/frmviewmessage.h"

namespace e2e_runnerkeys {

using TestSupport::WaitFor;

class RunnerKeys : public RoadLookupFixture {
protected:
    frmViewMessage* OpenView(const QString& job)
    {
        JobLookupWindows::OpenJobView(job);
        EXPECT_TRUE(TestSupport::SettleStationWorker());
        const QList<frmViewMessage*> open = Windows<frmViewMessage>();
        EXPECT_EQ(open.size(), 1);
        if (open.isEmpty())
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open.first()));
        EXPECT_TRUE(WaitFor([w = open.first()] { return !w->PhotosLoading(); }, 10000));
        return open.first();
    }
    // Every line of the view's history tree, depth first.
    static QStringList HistoryLines(QWidget* view)
    {
        QStringList out;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            out << item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        auto* tree = Control<QTreeWidget>(view, "tvwHistory");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return out;
    }
};

// The settler is stored by calling number; the directory's entry of that number names them,
// however either row stores the number.
TEST_P(RunnerKeys, TheJobViewNamesTheSettlerStoredWithABlankAroundTheNumber)
{
    const struct {
        const char* name;
        const char* settledBy;   // as the job row stores it
        const char* entryNumber; // as Esther Ng's directory entry stores her calling number
        const char* shown;
    } cases[] = {
        {"entry stored with a blank after", "60-3105", "60-3105 ", "60-3105 - Esther Ng"},
        {"settler stored with a blank before", " 60-3105", "60-3105", " 60-3105 - Esther Ng"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Direct(QStringLiteral("update tbJobMaster set nStatus = 0, sSettledBy = '%1', dtSettledDate = "
                              "'2024-03-05 10:00:00' where nJobID = 10001")
                   .arg(QLatin1String(c.settledBy)));
        Direct(QStringLiteral("update tbPagingGroup set sCallingNo = '%1' where sPagerNo = '3105'")
                   .arg(QLatin1String(c.entryNumber)));
        frmViewMessage* w = OpenView(QStringLiteral("10001"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w, "lblSettledBy"), QLatin1String(c.shown));
        CloseWindows();
    }
}

// A reminder's runner is the directory's entry of its pager, stored with a blank around it or not:
// the view lists the reminder with the number it went to, and Completed pages the runner.
TEST_P(RunnerKeys, ARunnerRemindedByAPagerStoredWithABlankIsListedAndPaged)
{
    for (const char* values : {"'2024-03-05 09:00:00', 'level 1', '3105 '", "'2024-03-05 09:30:00', 'level 2', ' 9901'"})
        Direct(QStringLiteral("insert into tbJobReminder (nJobID, sAddedBy, nStatus, nIsNew, dtAddedDate, sRemarks, "
                              "sPagingName) values (10001, '[System]', 1, 0, %1)")
                   .arg(QLatin1String(values)));
    frmViewMessage* view = OpenView(QStringLiteral("10001"));
    ASSERT_NE(view, nullptr);
    QStringList notified;
    for (const QString& line : HistoryLines(view))
        if (line.contains(QStringLiteral("** Notified : ")))
            notified << line.section(QStringLiteral("** Notified : "), 1);
    EXPECT_EQ(notified, (QStringList{QStringLiteral("3105 -60-3105"), QStringLiteral(" 9901-60-9901")}));
    CloseWindows();

    MsgBoxSeam::Clear();
    const qsizetype pagesBefore = server_->Pages().size();
    JobLookupWindows::OpenFollowUpWindow(QStringLiteral("10001"), QString());
    ASSERT_TRUE(TestSupport::SettleStationWorker());
    const QList<frmReplyMessage*> open = Windows<frmReplyMessage>();
    ASSERT_EQ(open.size(), 1);
    QPointer<frmReplyMessage> dialog(open.first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    ClickToolbar(dialog.data(), "Toolbar1_1"); // "0 - Completed"
    ASSERT_TRUE(WaitFor([&] { return dialog.isNull(); }, 10000)) << "the follow-up is saved";
    EXPECT_TRUE(WaitFor([&] { return server_->Pages().size() >= pagesBefore + 2 || !MsgBoxSeam::ShownTexts().isEmpty(); },
                        10000));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    QStringList pages = PageTexts().mid(pagesBefore);
    pages.sort();
    EXPECT_EQ(pages, (QStringList{QStringLiteral("3105 3105 OK#10001"), QStringLiteral("9901 9901 OK#10001")}));
}

INSTANTIATE_TEST_SUITE_P(Roads, RunnerKeys, Roads::Both(), Roads::Name);

} // namespace e2e_runnerkeys
