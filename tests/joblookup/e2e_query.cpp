// The query window end to end against the demo hotel and the call-center server stand-in,
// opened as the main window's Query command opens it: one window at most; a job found by its
// number; the jobs of a room over a date range and of ticked job types, and of a common-area
// location, as the tree Result > LVL > JOB > RMD/FLW; a click on a job shows its detail; job
// numbers that are no number refused without a query; room and location texts with quotes found
// verbatim; a job whose stored room differs in case found under the searched room.
#include "gapwatch.h"
#include "keyboard.h"
#include "lockholder.h"
#include "lookupfixture.h"

#include "foundation/textutil.h"
#include "foundation/widgets/cmdisplit.h"
#include "foundation/widgets/sharedwindows.h"
#include "joblookup/frmquery.h"
#include "reports/listreads.h"

#include <QDateEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QScopeGuard>

#include <atomic>

namespace {

using TestSupport::WaitFor;

constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);

class QueryWindow : public RoadLookupFixture {
protected:
    // The window as the main window's command opens it; with `read`, once the lists it reads on the
    // station's worker as it opens are read.
    frmQuery* Open(bool read = true)
    {
        frmQuery* w = JobLookupWindows::OpenQueryWindow();
        EXPECT_NE(w, nullptr);
        if (!w)
            return w;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        if (!read)
            return w;
        EXPECT_TRUE(TestSupport::SettleWindowWorks(w));
        return w;
    }

    // The operator picks an entry of a drop-down list.
    static void Choose(QWidget* w, const char* combo, const QString& text)
    {
        auto* box = Control<QComboBox>(w, combo);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << combo << ": " << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static QStringList Entries(QWidget* w, const char* combo)
    {
        QStringList out;
        auto* box = Control<QComboBox>(w, combo);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static void Tick(QWidget* w, const QStringList& codes)
    {
        auto* list = Control<QListWidget>(w, "lstJobType");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(codes.contains(list->item(i)->text().left(3)) ? Qt::Checked
                                                                                       : Qt::Unchecked);
    }
    static void Range(QWidget* w, const QDate& start, const QDate& end)
    {
        Control<QDateEdit>(w, "cboStartDate")->setDate(start);
        Control<QDateEdit>(w, "cboEndDate")->setDate(end);
    }
    static void Type(QWidget* w, const QString& text)
    {
        auto* box = Control<QLineEdit>(w, "txtValue");
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }
    static void Refresh(QWidget* w)
    {
        QTest::mouseClick(Control<QToolButton>(w, "Picture1"), Qt::LeftButton);
    }
    static void Enter(QWidget* w) { QTest::keyClick(Control<QLineEdit>(w, "txtValue"), Qt::Key_Return); }
    static QString Panel(QWidget* w) { return Text(w, "StatusBar1_1"); }

    // The result tree as the view shows it: "key|text" lines, two blanks per level, and whether
    // every node with children is expanded.
    static QStringList Shown(QWidget* w, bool* allExpanded = nullptr)
    {
        auto* view = Control<QTreeView>(w, "tvwResult");
        QStringList out;
        bool expanded = true;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                const QModelIndex i = view->model()->index(r, 0, parent);
                out << QString(depth * 2, QLatin1Char(' ')) + i.data(Qt::UserRole).toString() +
                           QLatin1Char('|') + i.data().toString();
                if (view->model()->rowCount(i) > 0 && !view->isExpanded(i))
                    expanded = false;
                walk(i, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        if (allExpanded)
            *allExpanded = expanded;
        return out;
    }
    static void ClickNode(QWidget* w, const QString& key)
    {
        auto* view = Control<QTreeView>(w, "tvwResult");
        const auto* model = static_cast<const ResultTreeModel*>(view->model());
        const QModelIndex i = model->IndexOfKey(key);
        ASSERT_TRUE(i.isValid()) << key.toStdString();
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    }
    // The window open on the jobs of room 1305 in May 2025 (null when it did not open).
    frmQuery* SearchRoom1305InMay()
    {
        frmQuery* w = Open();
        if (!w)
            return nullptr;
        Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
        Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
        Type(w, QStringLiteral("1305"));
        Enter(w);
        return w;
    }
    qsizetype Queries() const { return Frames(QStringLiteral("MSGQ")).size(); }
    QStringList QueriesSent() const
    {
        QStringList out;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MSGQ")))
            out << m.GetField(QStringLiteral("QRY"));
        return out;
    }
    void AddJob(const QString& id, const QString& room, const QString& remarks,
                const QString& added = "2025-03-10 10:00:00")
    {
        Direct(
            QStringLiteral(
                "insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
                "sGuestCode, sJobType, sGuestName, sAssignToDept, sAssignToUser, sRemarks, sAddedUserDept) "
                "values (%1, '%2', 'operator', 1, %3, '', 'G1', '001', 'Guest', 'Aisha Rahman', '3101', %4, "
                "'Call Centre')")
                .arg(id, added, Module_Common::SqlText(room), Module_Common::SqlText(remarks)));
    }
};

} // namespace

// A read the database fails is never shown as an answer: the job types the window could not read
// as it opened are told, and the next search reads them first (and searches once they are on view);
// a search whose reminders the call-center server could not read names them and shows only what
// was read. Both roads (the tables taken away, as a failed read at another site).
TEST_P(QueryWindow, AListOrASearchThatCouldNotBeReadIsToldAndReadAgain)
{
    const QString schema = Odbc() ? QStringLiteral("dbo.") : QString();
    const auto away = [&](const char* table, bool gone) {
        Direct(gone ? QStringLiteral("ALTER TABLE %1%2 RENAME TO %2Away").arg(schema, QLatin1String(table))
                    : QStringLiteral("ALTER TABLE %1%2Away RENAME TO %2").arg(schema, QLatin1String(table)));
    };
    away("tbJobDetail", true);
    MsgBoxSeam::Clear();
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    // The first list not read ends the load: the box names it and the list after it, not read.
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
        QStringLiteral("The job types and the properties could not be read: ")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(Control<QListWidget>(w, "lstJobType")->count(), 0);
    away("tbJobDetail", false);

    // The next search reads the job types first and shows them; nothing is searched yet.
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Type(w, QStringLiteral("1305"));
    MsgBoxSeam::Clear();
    const qsizetype before = Queries();
    Enter(w);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{Reports::ListReads::ReadNowText(
                                            {QStringLiteral("The job types"), QStringLiteral("The properties")})});
    EXPECT_GT(Control<QListWidget>(w, "lstJobType")->count(), 0);
    EXPECT_EQ(Queries(), before);

    // A search whose reminders cannot be read names them; the jobs read are shown.
    away("tbJobReminder", true);
    MsgBoxSeam::Clear();
    Enter(w);
    away("tbJobReminder", false);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
        QStringLiteral("The search could not be read whole: the call-center server could not read Query Reminder "
                       "List by Date Added")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(Panel(w), MsgBoxSeam::ShownTexts().first());
    EXPECT_EQ(Shown(w).filter(QStringLiteral("JOB:")).size(), 2);
    EXPECT_TRUE(Shown(w).filter(QStringLiteral("RMD:")).isEmpty());

    // Once it can be read, the search shows it all.
    MsgBoxSeam::Clear();
    Enter(w);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shown(w).filter(QStringLiteral("RMD:")).size(), 2);
    EXPECT_EQ(Panel(w), QStringLiteral("Ready."));
}

// Opened while another station holds the tables of both its lists past the station's lock wait
// (PostgreSQL: an exclusive table lock; SQLite: an exclusive transaction), at a station whose main
// window is up: the window shows at once and answers while its lists are read on the station's
// worker (it showed nothing for two whole waits); one read waits and one box names both lists (two
// waits, two boxes one after the other). Search with the Enter key while the lock holds costs one
// wait and one box naming both; once the lock is gone Enter reads them and puts them on view.
TEST_P(QueryWindow, OpenedUnderALockItShowsAtOnceAndOneBoxNamesBothLists)
{
    Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
    Module_Common::SetMainWindowUp(true);
    const auto down = qScopeGuard([] { Module_Common::SetMainWindowUp(false); });
    auto other = Roads::HoldAgainstReaders(road_, dbFile_, QStringLiteral("tbJobDetail, BlockNo"),
                                           TestSupport::Scaled(60000));
    const QString named = QStringLiteral("The job types and the properties could not be read: ");
    MsgBoxSeam::Clear();
    int failedBefore = Module_Common::StatementsFailed();
    TestSupport::GapWatch watch;
    frmQuery* w = Open(false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_GT(Module_Common::StationWorksPending(), 0) << "the lists were read before the window showed";
    ASSERT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, TestSupport::Scaled(60000)));
    EXPECT_LT(watch.Largest(), TestSupport::GapWatch::AnsweringBound(kLockWaitSeconds))
        << "the window did not answer for that long";
    ASSERT_TRUE(TestSupport::SettleWindowWorks(w));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(named)) << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(Module_Common::StatementsFailed() - failedBefore, 1) << "the load waited more than once";
    EXPECT_EQ(Control<QListWidget>(w, "lstJobType")->count(), 0);

    Type(w, QStringLiteral("10001"));
    MsgBoxSeam::Clear();
    failedBefore = Module_Common::StatementsFailed();
    Enter(w);
    ASSERT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, TestSupport::Scaled(60000)));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(named)) << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(Module_Common::StatementsFailed() - failedBefore, 1) << "the search waited more than once";
    other->Release();
    other->Join();

    MsgBoxSeam::Clear();
    Enter(w);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{Reports::ListReads::ReadNowText(
                                            {QStringLiteral("The job types"), QStringLiteral("The properties")})});
    EXPECT_GT(Control<QListWidget>(w, "lstJobType")->count(), 0);
    EXPECT_GT(Control<QComboBox>(w, "cboChooseProperty")->count(), 1);
}

TEST_P(QueryWindow, OpensOnceWithItsLists)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(JobLookupWindows::OpenQueryWindow(), w) << "the one window is shown again";
    EXPECT_EQ(Windows<frmQuery>().size(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Query"));
    EXPECT_EQ(Text(w, "lblTitle"), QStringLiteral("  Query Job Detail"));
    EXPECT_EQ(Control<QTabWidget>(w, "TabLeft")->tabText(0), QStringLiteral("Search By Category"));
    EXPECT_EQ(Entries(w, "cboSearchType"), QStringList({"JobID", "by RoomNo", "Location"}));
    EXPECT_EQ(Control<QComboBox>(w, "cboSearchType")->currentIndex(), 0);
    EXPECT_EQ(Entries(w, "cboChooseProperty"), QStringList({"*", "Harbour Tower", "Garden Wing"}));
    EXPECT_TRUE(Control<QWidget>(w, "cboChooseProperty")->isVisible()) << "the Property setting is \"*\"";
    EXPECT_TRUE(Control<QWidget>(w, "txtValue")->isVisible());
    EXPECT_FALSE(Control<QWidget>(w, "cboLocation")->isVisible());
    EXPECT_FALSE(Control<QWidget>(w, "cboStatus")->isVisible());
    auto* types = Control<QListWidget>(w, "lstJobType");
    ASSERT_EQ(types->count(), 9);
    EXPECT_EQ(types->item(0)->text(), QStringLiteral("001 - Housekeeping"));
    EXPECT_EQ(types->item(8)->text(), QStringLiteral("009 - Minibar"));
    for (int i = 0; i < types->count(); ++i)
        EXPECT_EQ(types->item(i)->checkState(), Qt::Unchecked);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Control<QDateEdit>(w, "cboStartDate")->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(Control<QDateEdit>(w, "cboEndDate")->date(), today);
    EXPECT_EQ(Panel(w), QStringLiteral("Ready"));
    EXPECT_EQ(Queries(), 0) << "the lists come from the database";
    auto* split = w->findChild<cMDISplit*>();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->Box(), Control<QWidget>(w, "PicLeft"));
    EXPECT_EQ(split->MinSize(), 16);
    EXPECT_EQ(split->MaxSize(), 250);
    w->SetPanelTextInt(QStringLiteral("Query Job List by Room No"), 3);
    EXPECT_EQ(Panel(w), QStringLiteral("Query Job List by Room No ( 3 ) "));

    QPointer<frmQuery> first = w;
    w->close();
    QTest::qWait(20);
    EXPECT_TRUE(first.isNull()) << "closing unloads the window";
    frmQuery* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Windows<frmQuery>().size(), 1);
}

TEST_P(QueryWindow, FindsAJobByItsNumber)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("10003"));
    Enter(w);
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("10003"));
    EXPECT_EQ(Text(w, "lblRoomNo"), QStringLiteral("1203"));
    EXPECT_EQ(Text(w, "lblExtNo"), QStringLiteral("51203"));
    EXPECT_EQ(Text(w, "lblStatus"), QStringLiteral("Pending"));
    EXPECT_EQ(Text(w, "lblAddedBy"), QStringLiteral("operator"));
    EXPECT_EQ(Text(w, "lblRequestedBy"), QStringLiteral("G20444 - David Lee"));
    EXPECT_EQ(Text(w, "lblAssignTo"), QStringLiteral("Irfan Yusof"));
    EXPECT_EQ(Text(w, "lblSettledBy"), QStringLiteral(" -"));
    EXPECT_TRUE(Text(w, "lblJobType").startsWith(QStringLiteral("002 - ")));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtJobDescription")->toPlainText(),
              QStringLiteral("David Lee-1xAir-Con Not Cold "));
    auto* history = Control<QTreeWidget>(w, "tvwHistory");
    ASSERT_EQ(history->topLevelItemCount(), 1);
    EXPECT_EQ(history->topLevelItem(0)->text(0), QStringLiteral("Job ID :: 10003"));
    ASSERT_EQ(history->topLevelItem(0)->childCount(), 2) << "one follow-up, one reminder";
    EXPECT_TRUE(history->topLevelItem(0)->child(0)->text(0).endsWith(
        QStringLiteral("Technician waiting for a spare part")));
    EXPECT_EQ(Shown(w), QStringList()) << "a job-number search empties the result tree";
    EXPECT_FALSE(Globals::Session.RefreshBusy);

    // The refresh picture, with blanks around the number.
    Type(w, QStringLiteral(" 10001 "));
    Refresh(w);
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("10001"));
    EXPECT_EQ(Text(w, "lblRoomNo"), QStringLiteral("1101"));
    EXPECT_TRUE(QueriesSent()
                    .filter(QStringLiteral("SELECT * FROM tbJobMaster"))
                    .last()
                    .endsWith(QStringLiteral("where nJobID = 10001")));
}

TEST_P(QueryWindow, AJobNumberThatIsNoNumberIsRefusedWithoutAQuery)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("10001"));
    Enter(w);
    ASSERT_EQ(Text(w, "lblJobId"), QStringLiteral("10001"));
    const struct {
        const char* typed;
        bool byEnter;
        const char* message;
    } cases[] = {
        {"", false, "Please input the job ID!"},
        {"", true, "Please input the job ID!"},
        {"    ", true, "Please input the job ID!"},
        {"abc", false, "The job ID is a number: \"abc\" is none."},
        {"1 OR 1=1", true, "The job ID is a number: \"1 OR 1=1\" is none."},
        {"10001; delete from tbJobMaster", false,
         "The job ID is a number: \"10001; delete from tbJobMaster\" is none."},
        {"10001'--", true, "The job ID is a number: \"10001'--\" is none."},
        {"-10001", false, "The job ID is a number: \"-10001\" is none."},
        {"0", true, "The job ID is a number: \"0\" is none."},
    };
    const QString jobs = DbValue(QStringLiteral("select count(*) from tbJobMaster"));
    for (const auto& c : cases) {
        MsgBoxSeam::Clear();
        const qsizetype before = Queries();
        Type(w, QString::fromUtf8(c.typed));
        c.byEnter ? Enter(w) : Refresh(w);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_EQ(Queries(), before) << c.typed << ": nothing is sent";
        EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("10001")) << c.typed << ": the panel keeps its job";
    }
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbJobMaster")), jobs);
    // Nor does a click on a node whose key carries no number.
    EXPECT_FALSE(w->RefreshJobDetail(QStringLiteral("1 or 1=1")));
}

TEST_P(QueryWindow, FindsTheJobsOfARoomOverADateRangeWithJobTypes)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Tick(w, {"005", "001"});
    Type(w, QStringLiteral("1305"));
    Refresh(w);
    bool expanded = false;
    const QStringList shown = Shown(w, &expanded);
    ASSERT_EQ(shown.size(), 8) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Result|Query by Room No"));
    EXPECT_EQ(shown[1], QStringLiteral("  LVL:1305|1305"));
    EXPECT_EQ(shown[2], QStringLiteral("    JOB:9005|Job Id : 9005 - Amelia Hart-2xTaxi Booking "));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("      RMD:"))) << "reminders first";
    EXPECT_TRUE(shown[3].endsWith(
        QStringLiteral("|13/05/2025 - Job not completed in 20 min - escalated to level 1")));
    EXPECT_TRUE(shown[4].startsWith(QStringLiteral("      FLW:")));
    EXPECT_TRUE(
        shown[4].endsWith(QStringLiteral("|13/05/2025 - Pending ** operator ** Waiting for the guest")));
    EXPECT_EQ(shown[5], QStringLiteral("    JOB:9035|Job Id : 9035 - Lucy Chen-2xTaxi Booking "));
    EXPECT_TRUE(shown[6].startsWith(QStringLiteral("      RMD:")));
    EXPECT_TRUE(shown[7].startsWith(QStringLiteral("      FLW:")));
    EXPECT_TRUE(expanded);
    EXPECT_EQ(Panel(w), QStringLiteral("Ready."));
    const QStringList sent = QueriesSent();
    ASSERT_EQ(sent.size(), 3);
    const QString range = Odbc() ? QStringLiteral("'2025-05-01 00:00:00.000' and '2025-05-31 23:59:59.000'")
                                 : QStringLiteral("#01/May/2025 00:00:00# and #31/May/2025 23:59:59#");
    for (const QString& q : sent)
        EXPECT_TRUE(q.contains(QStringLiteral("where sRoomno='1305' AND dtAddedDate between ") + range +
                               QStringLiteral("  And  (sJobType = '001' or sJobType = '005' )")))
            << q.toStdString();

    // A narrower range, then a job type the room has none of.
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 15));
    Refresh(w);
    EXPECT_EQ(Shown(w).filter(QStringLiteral("JOB:")).size(), 1);
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Tick(w, {"002"});
    Enter(w);
    EXPECT_EQ(Shown(w), QStringList({"Result|Query by Room No", "  LVL:1305|1305"}));
    // A start after the end finds nothing.
    Tick(w, {});
    Range(w, QDate(2025, 5, 31), QDate(2025, 5, 1));
    Refresh(w);
    EXPECT_EQ(Shown(w).size(), 2);
    // A blank room by the refresh picture: the message, no query.
    const qsizetype before = Queries();
    Type(w, QStringLiteral("  "));
    Refresh(w);
    EXPECT_EQ(MsgBoxSeam::ShownTexts().value(0), QStringLiteral("Please input the Room No!"));
    EXPECT_EQ(Queries(), before);
}

TEST_P(QueryWindow, FindsTheJobsOfALocation)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("123"));
    Choose(w, "cboSearchType", QStringLiteral("Location"));
    EXPECT_FALSE(Control<QWidget>(w, "txtValue")->isVisible());
    EXPECT_EQ(Control<QLineEdit>(w, "txtValue")->text(), QString())
        << "another search type empties the value";
    EXPECT_TRUE(Control<QWidget>(w, "cboFloor")->isVisible());
    EXPECT_TRUE(Control<QWidget>(w, "cboLocation")->isVisible());
    EXPECT_EQ(frmQuery::LastSearchType(), QStringLiteral("Location"));

    // No location chosen yet.
    Refresh(w);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Please choose the Location !!")});
    EXPECT_EQ(Queries(), 0);

    Choose(w, "cboChooseProperty", QStringLiteral("Harbour Tower"));
    EXPECT_EQ(Entries(w, "cboFloor"), QStringList({"*", "1", "2", "G", "R"}));
    EXPECT_EQ(Entries(w, "cboLocation").size(), 6);
    Choose(w, "cboFloor", QStringLiteral("G"));
    EXPECT_EQ(Entries(w, "cboLocation"), QStringList({"1L01-Main Lobby", "1L02-Concierge Desk"}));
    Choose(w, "cboLocation", QStringLiteral("1L01-Main Lobby"));
    Refresh(w);
    const QStringList shown = Shown(w);
    ASSERT_GE(shown.size(), 3) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("  LVL:1L01|1L01"));
    EXPECT_EQ(shown[2],
              QStringLiteral("    JOB:10002|Job Id : 10002 - Concierge-1xLight Bulb Fused near the lifts"));
    EXPECT_EQ(shown.filter(QStringLiteral("RMD:")).size(), 1);
    EXPECT_EQ(shown.filter(QStringLiteral("FLW:")).size(), 1);

    // The property "*" keeps the floors; a floor then lists that floor of every property.
    Choose(w, "cboChooseProperty", QStringLiteral("*"));
    EXPECT_EQ(Entries(w, "cboFloor"), QStringList({"*", "1", "2", "G", "R"}));
    Choose(w, "cboFloor", QStringLiteral("G"));
    EXPECT_EQ(Entries(w, "cboLocation").size(), 4);
}

TEST_P(QueryWindow, ClickingAJobShowsItsDetail)
{
    frmQuery* w = SearchRoom1305InMay();
    ASSERT_NE(w, nullptr);
    ClickNode(w, QStringLiteral("JOB:9035"));
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("9035"));
    EXPECT_EQ(Text(w, "lblRequestedBy"), QStringLiteral("G3034 - Lucy Chen"));
    EXPECT_EQ(Text(w, "lblStatus"), QStringLiteral("Pending"));
    EXPECT_EQ(Control<QTreeWidget>(w, "tvwHistory")->topLevelItem(0)->text(0),
              QStringLiteral("Job ID :: 9035"));
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    const QStringList tree = Shown(w);
    EXPECT_EQ(tree.size(), 8) << "a room search's tree stays";

    // Other nodes change nothing.
    const qsizetype before = Queries();
    for (const QString& key : {QStringLiteral("Result"), QStringLiteral("LVL:1305"),
                               tree[3].trimmed().section(u'|', 0, 0), tree[4].trimmed().section(u'|', 0, 0)})
        ClickNode(w, key);
    EXPECT_EQ(Queries(), before);
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("9035"));

    // While the main window refreshes, a click and a close wait for it: the job clicked shows
    // once the refresh is over, and then the window closes.
    Globals::Session.RefreshBusy = true;
    QSignalSpy loading(JobLookupWindows::Notifier(), &JobLookupWindows::LookupNotifier::loadingText);
    ClickNode(w, QStringLiteral("JOB:9005"));
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("9035"));
    const qsizetype queries = Queries();
    QPointer<frmQuery> window(w);
    EXPECT_FALSE(w->close());
    ASSERT_FALSE(loading.isEmpty());
    EXPECT_EQ(loading.last().at(0).toString(), QStringLiteral("Loading ..True"));
    EXPECT_TRUE(window && window->isVisible()) << "the window closed while the refresh held the lists";
    EXPECT_EQ(Queries(), queries) << "the click was made while the refresh held the lists";
    Globals::Session.RefreshBusy = false;
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the close asked never came";
    EXPECT_GT(Queries(), queries) << "the job clicked was never loaded";
}

// A job clicked in the tree while the search that fills it still waits for the server shows once
// the search is over: the job clicked, whatever the finished tree holds at its place by then.
TEST_P(QueryWindow, AJobClickedDuringASearchIsTheJobShownOnceItIsOver)
{
    frmQuery* w = SearchRoom1305InMay();
    ASSERT_NE(w, nullptr);
    auto* view = Control<QTreeView>(w, "tvwResult");
    const auto* model = static_cast<const ResultTreeModel*>(view->model());
    bool clicked = false;
    const QMetaObject::Connection during =
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, w, [&](const QString&) {
            if (clicked || !model->IndexOfKey(QStringLiteral("JOB:9035")).isValid())
                return;
            clicked = true;
            ClickNode(w, QStringLiteral("JOB:9035"));
        });
    Refresh(w);
    QObject::disconnect(during);
    ASSERT_TRUE(clicked) << "the job never showed while the search ran";
    EXPECT_TRUE(WaitFor([&] { return Text(w, "lblJobId") == QLatin1String("9035"); }))
        << "the job shown: " << Text(w, "lblJobId").toStdString();
}

// With the search type "JobID", a job's click loads it and empties the tree.
TEST_P(QueryWindow, WithTheSearchTypeJobIdAClickLoadsTheJobAndEmptiesTheTree)
{
    frmQuery* w = SearchRoom1305InMay();
    ASSERT_NE(w, nullptr);
    Choose(w, "cboSearchType", QStringLiteral("JobID"));
    ClickNode(w, QStringLiteral("JOB:9005"));
    EXPECT_EQ(Text(w, "lblJobId"), QStringLiteral("9005"));
    EXPECT_EQ(Shown(w), QStringList());
}

// The arrows walk the result tree: each job the current row reaches shows its detail, as a click on
// it does. The keys go to the focused tree.
TEST_P(QueryWindow, TheArrowsThroughTheResultTreeShowEachJobsDetail)
{
    frmQuery* w = SearchRoom1305InMay();
    ASSERT_NE(w, nullptr);
    const int nodes = int(Shown(w).size());
    ASSERT_GE(nodes, 2);
    auto* view = Control<QTreeView>(w, "tvwResult");
    ASSERT_TRUE(Keyboard::Focus(view));
    Keyboard::Key(Qt::Key_Home);
    QStringList seen;
    for (int step = 0; step < nodes; ++step) {
        const QString key = view->currentIndex().data(ResultTreeModel::KeyRole).toString();
        if (key.startsWith(QLatin1String("JOB:"))) {
            EXPECT_EQ(Text(w, "lblJobId"), key.mid(4)) << key.toStdString();
            seen << key;
        }
        Keyboard::Key(Qt::Key_Down);
    }
    EXPECT_FALSE(seen.isEmpty());
    // Back up to the first job reached.
    if (!seen.isEmpty()) {
        for (int step = 0;
             step < nodes && view->currentIndex().data(ResultTreeModel::KeyRole).toString() != seen.first(); ++step)
            Keyboard::Key(Qt::Key_Up);
        EXPECT_EQ(Text(w, "lblJobId"), seen.first().mid(4));
    }
}

TEST_P(QueryWindow, RoomAndLocationTextsAreFoundVerbatim)
{
    AddJob(QStringLiteral("8801"), QStringLiteral("O'Brien Suite"), QStringLiteral("Flowers for O'Brien"));
    AddJob(QStringLiteral("8802"), QStringLiteral("ob-12"), QStringLiteral("Stored in small letters"));
    AddJob(QStringLiteral("8803"), QStringLiteral("Q'1"), QStringLiteral("At the quote bar"));
    Direct(QStringLiteral("insert into tbLocation (LocationID, Floor, Location, sProperty) values "
                          "('Q''1', 'M', 'Quote Bar', 'Harbour Tower')"));
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 3, 1), QDate(2025, 3, 31));
    const QString jobs = DbValue(QStringLiteral("select count(*) from tbJobMaster"));
    const struct {
        const char* typed;
        QStringList jobsFound;
    } cases[] = {
        {"O'Brien Suite", {"JOB:8801"}}, {"O'Brien Suite   ", {"JOB:8801"}},
        {"OB-12", {"JOB:8802"}},         {"1101' or '1'='1", {}},
        {"x' or sRoomNo like '%", {}},   {"x'; delete from tbJobMaster; --", {}},
    };
    for (const auto& c : cases) {
        Type(w, QString::fromUtf8(c.typed));
        Refresh(w);
        const QStringList shown = Shown(w);
        ASSERT_GE(shown.size(), 2) << c.typed;
        EXPECT_EQ(shown[1], QStringLiteral("  LVL:") + QString::fromUtf8(c.typed) + QLatin1Char('|') +
                                QString::fromUtf8(c.typed));
        QStringList found;
        for (const QString& line : shown.filter(QStringLiteral("JOB:")))
            found << line.trimmed().section(u'|', 0, 0);
        EXPECT_EQ(found, c.jobsFound) << c.typed;
        EXPECT_EQ(Panel(w), QStringLiteral("Ready.")) << c.typed;
    }
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbJobMaster")), jobs);

    // The location with a quote in its id.
    Choose(w, "cboSearchType", QStringLiteral("Location"));
    Choose(w, "cboChooseProperty", QStringLiteral("Harbour Tower"));
    Choose(w, "cboFloor", QStringLiteral("M"));
    Choose(w, "cboLocation", QStringLiteral("Q'1-Quote Bar"));
    Refresh(w);
    EXPECT_EQ(Shown(w).filter(QStringLiteral("JOB:")),
              QStringList{QStringLiteral("    JOB:8803|Job Id : 8803 - At the quote bar")});
}

TEST_P(QueryWindow, TheGroupingsOverTheDemoMonth)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    EXPECT_TRUE(w->RefreshtvwByDeptAssigned());
    const ResultTree& tree = w->Result();
    EXPECT_EQ(tree.ChildKeys(QStringLiteral("Result")).size(), 6) << tree.Outline().join(u'\n').toStdString();
    EXPECT_EQ(tree.ChildKeys(QStringLiteral("LVL:Aisha Rahman")).size(), 7);
    EXPECT_TRUE(w->RefreshtvwByDateAdded());
    EXPECT_EQ(w->Result().ChildKeys(QStringLiteral("LVL:01/05/2025")),
              QStringList({QStringLiteral("JOB:9001"), QStringLiteral("JOB:9029")}));
    Range(w, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_FALSE(w->RefreshtvwByExtNo());
    EXPECT_EQ(w->Result().Outline(), QStringList{QStringLiteral("Result|Query by Extension No")});
    EXPECT_EQ(Panel(w), QStringLiteral("Query Extension No"));
}

TEST_P(QueryWindow, ScreenshotOfARoomSearch)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Tick(w, {"005", "001"});
    Type(w, QStringLiteral("1305"));
    Refresh(w);
    ClickNode(w, QStringLiteral("JOB:9005"));
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/query.png")));
}

// While a search waits for the server a second search is refused; a close asked meanwhile waits
// for the search and closes the window after it.
TEST_P(QueryWindow, WhileASearchWaitsASecondSearchIsRefusedAndACloseWaitsForIt)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Type(w, QStringLiteral("1305"));
    bool tried = false, searching = false, closed = true, refreshEnabled = true, typeEnabled = true;
    QObject::connect(server_.get(), &CallCenterServer::frameHandled, w, [&](const QString&) {
        if (tried)
            return;
        tried = true;
        searching = w->Searching();
        refreshEnabled = Control<QWidget>(w, "Picture1")->isEnabled();
        typeEnabled = Control<QWidget>(w, "cboSearchType")->isEnabled();
        closed = w->close();
        w->SearchClick();
        w->SearchEnter();
        w->NodeClick(QStringLiteral("JOB:9005"));
    });
    Refresh(w);
    ASSERT_TRUE(tried);
    EXPECT_TRUE(searching);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(refreshEnabled);
    EXPECT_FALSE(typeEnabled);
    EXPECT_EQ(Queries(), 3) << "the one search's three statements, nothing more";
    EXPECT_EQ(Text(w, "lblJobId"), QString());
    EXPECT_EQ(Shown(w).filter(QStringLiteral("JOB:")).size(), 2);
    EXPECT_TRUE(Control<QWidget>(w, "Picture1")->isEnabled());
    EXPECT_TRUE(Control<QWidget>(w, "cboSearchType")->isEnabled());
    QPointer<frmQuery> window(w);
    EXPECT_TRUE(WaitFor([&] { return !window || !window->isVisible(); })) << "the close asked never came";
}

// A server that takes the requests and never answers: the request that got no answer ends the
// search it belongs to, so the person is held for the one wait the note names, not one for each
// list the search reads (the job's follow-ups and escalations, the room's jobs, reminders and
// follow-ups).
TEST_P(QueryWindow, ARequestThatGotNoAnswerEndsTheSearchItBelongsTo)
{
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    link_->ReplyTimeoutSec = 1;
    std::atomic<int> requests{0};
    server_->SetFaultHook([&requests](const QString& header, const QStringList&) {
        if (header == QLatin1String("TEST"))
            return CallCenterServer::Fault::None;
        ++requests;
        return CallCenterServer::Fault::DropRequest;
    });
    Type(w, QStringLiteral("10003"));
    Enter(w);
    EXPECT_EQ(requests.load(), 1) << "the search by job number went on after a request got no answer";
    EXPECT_EQ(Text(w, "lblJobId"), QString());

    requests = 0;
    Choose(w, "cboSearchType", QStringLiteral("by RoomNo"));
    Range(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Type(w, QStringLiteral("1305"));
    Refresh(w);
    EXPECT_EQ(requests.load(), 1) << "the room search went on after a request got no answer";
    EXPECT_EQ(Shown(w).filter(QStringLiteral("JOB:")).size(), 0);
    server_->SetFaultHook({});
}

TEST_P(QueryWindow, ThePropertySettingChoosesTheLocationLists)
{
    Globals::Workstation.Property = QStringLiteral("2");
    frmQuery* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Control<QComboBox>(w, "cboChooseProperty")->currentText(), QStringLiteral("Garden Wing"));
    EXPECT_FALSE(Control<QWidget>(w, "cboChooseProperty")->isVisible());
    EXPECT_EQ(Entries(w, "cboFloor"), QStringList({"*", "1", "2", "G"}));
    EXPECT_EQ(Entries(w, "cboLocation"), QStringList({"2L03-Fitness Centre", "2L04-Orchid Meeting Room",
                                                      "2L01-Garden Lobby", "2L02-Spa Reception"}));
    EXPECT_EQ(Control<QComboBox>(w, "cboLocation")->currentText(), QString());
    Choose(w, "cboSearchType", QStringLiteral("Location"));
    EXPECT_TRUE(Control<QWidget>(w, "cboChooseProperty")->isVisible())
        << "the operator may pick another property";
    w->close();
    QTest::qWait(20);

    // A setting beyond the list leaves it on "*", logged.
    Globals::Workstation.Property = QStringLiteral("7");
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Control<QComboBox>(w, "cboChooseProperty")->currentText(), QStringLiteral("*"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Form Load : "))) << TodaysLog().toStdString();
    Globals::Workstation.Property = QStringLiteral("*");
}

INSTANTIATE_TEST_SUITE_P(Roads, QueryWindow, Roads::Both(), Roads::Name);
