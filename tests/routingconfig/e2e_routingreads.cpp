// The pager divert editor, the paging directory and the recurring schedules when another station
// holds a table they read past LockWaitSeconds (an exclusive table lock on PostgreSQL, an exclusive
// transaction on SQLite), on both database roads, at a station whose main window is up: the window
// says in a box what it could not read and what it keeps, shows nothing unread as an answer, and
// its next command once the lock is gone reads again and works, keeping what was typed meanwhile.
#include "editorunderlock.h"
#include "lockholder.h"
#include "routingfixture.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmescalation.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/frmschedulejob.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace e2e_routingreads {

enum { DirPager = 2 };

class RoutingReads : public OwnedWindowFixture {
protected:
    void SetUp() override
    {
        OwnedWindowFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            up_.emplace();
    }
    void TearDown() override
    {
        OwnedWindowFixture::TearDown();
        up_.reset();
    }
    // Another station holds the tables (on SQLite: the whole database) until the test releases it.
    std::unique_ptr<Roads::LockHolder> Hold(const char* tables)
    {
        return Roads::HoldAgainstReaders(road_, dbFile_, QLatin1String(tables), EditorUnderLock::kHeldMs);
    }
    static void Release(std::unique_ptr<Roads::LockHolder>& other)
    {
        other->Release();
        other->Join();
    }
    // A box said that `what` could not be read because another station held it, and what the
    // window keeps; every box shown said that a read failed.
    static void ExpectTold(const QString& what, const QString& kept)
    {
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_FALSE(shown.isEmpty()) << "no box said that a read failed";
        // The wait the test set, as it is scaled under a sanitizer.
        const QString head =
            what + QStringLiteral(" could not be read: another station is saving the rows it reads: the read waited "
                                  "%1 seconds for it and was given up. ")
                       .arg(EditorUnderLock::kLockWaitSeconds);
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(),
                                [&](const QString& box) { return box.startsWith(head) && box.contains(kept); }))
            << shown.join(u'\n').toStdString();
        for (const QString& box : shown)
            EXPECT_TRUE(box.contains(QStringLiteral(" could not be read: "))) << box.toStdString();
    }
    // The table taken away (renamed, as a read that fails at another site), or given back.
    void Away(const char* table, bool gone)
    {
        const QString schema = OnOdbc() ? QStringLiteral("dbo.") : QString();
        const QString done = Roads::RunElsewhere(
            road_, dbFile_,
            gone ? QStringLiteral("ALTER TABLE %1%2 RENAME TO %2Away").arg(schema, QLatin1String(table))
                 : QStringLiteral("ALTER TABLE %1%2Away RENAME TO %2").arg(schema, QLatin1String(table)));
        ASSERT_TRUE(done.isEmpty()) << done.toStdString();
    }
    // The window opened while its table `away` is taken away: a box says a read failed; the table
    // is then given back.
    void OpenWithTableAway(const std::function<QWidget*()>& open, const char* away)
    {
        ASSERT_NO_FATAL_FAILURE(Away(away, true));
        MsgBoxSeam::Clear();
        window_.reset(open());
        window_->resize(1100, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral(" could not be read: ")))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(Away(away, false));
    }
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static const inline QString kEmptyUntilRead =
        QStringLiteral("It stays empty until it is read; the next command reads it again first.");
    static const inline QString kEmptyUntilAllRead =
        QStringLiteral("They stay empty until they are read; the next command reads them again first.");
    std::optional<EditorUnderLock::MainWindowUp> up_;
};

// The divert editor opened while its diverts and the directory are held: the list and the pager
// boxes are not shown empty without a word; pagers typed meanwhile, in whatever letters, are added
// once the lock is gone, their numbers filled as a choice fills them.
TEST_P(RoutingReads, TheDivertEditorOpenedUnderALockSaysSoAndAddsOnceItCanRead)
{
    const QString added = Roads::RunElsewhere(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
                       "VALUES ('PG-7', '60-PG7', 'Night porter', 'Harbour Tower', 'Front Office')"));
    ASSERT_TRUE(added.isEmpty()) << added.toStdString();
    auto other = Hold("tbPagingGroupDivert, tbPagingGroup");
    Hands<frmDivert> op = Open<frmDivert>();
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The pager diverts and the pagers of the directory"),
                                       kEmptyUntilAllRead));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
    EXPECT_EQ(op.Combo("cboPagerName")->count(), 0);
    Release(other);

    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("pg-7"));
    Keyboard::Retype(op.Combo("cboDivertPageName"), QStringLiteral("3103"));
    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from tbPagingGroupDivert "
                                  "order by sPagerNo")),
              (QStringList{"3104|60-3104|3105|60-3105", "PG-7|60-PG7|3103|60-3103"}));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 2);
    EXPECT_EQ(op.Combo("cboPagerName")->count(), 23);
}

// The paging directory opened while another station holds every table it reads: one box names
// the right and each list not read (the directory list stayed empty with no word), the edit buttons
// stay to be pressed (Update stayed greyed until another tab was chosen), and Update once the lock
// is gone reads them all again before it acts; an entry typed meanwhile is then added.
TEST_P(RoutingReads, ThePagingDirectoryOpenedUnderALockNamesEachListInOneBoxAndUpdateReadsThemAgain)
{
    auto other = Hold("tbSecurityUser, tbSecurityUserGroupFunction, tbPagingGroup, tbPagingGroupDetail, BlockNo, "
                      "tbDivision");
    MsgBoxSeam::Clear();
    Hands<frmEscalation> op = Open<frmEscalation>();
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("Your right to change the paging directory, the paging directory, "
                                                      "the members of the paging groups, the properties, the "
                                                      "departments and the paging groups"),
                                       kEmptyUntilAllRead));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 0);
    EXPECT_TRUE(op.Button("cmdUpdate")->isEnabled());
    Release(other);

    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{Module_Common::NotSavedText(QStringLiteral("No row of the directory is selected"))});
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(),
              Value(QStringLiteral("select count(*) from tbPagingGroup")).toInt());
    EXPECT_GT(op.Combo("cboProperty")->count(), 0);
    EXPECT_TRUE(op.Button("cmdAdd")->isEnabled());
    op.Type("txtPagerNo", QStringLiteral("3999"));
    op.Type("txtPagingNumber", QStringLiteral("60-3999"));
    op.Type("txtDescription", QStringLiteral("Added here"));
    op.TypeCombo("cboProperty", QStringLiteral("Garden Wing"));
    op.TypeCombo("cboDepartment", QStringLiteral("Engineering"));
    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sPagerNo = '3999'")),
              QStringList{QStringLiteral("3999|60-3999|Added here")});
    EXPECT_NE(op.Row("lstGroupPage", DirPager, QStringLiteral("3999")), nullptr);
}

// The scheduler opened while another station holds every table it reads: one box names each list
// it could not read (four boxes named none); once the lock is gone Update reads them all again before
// it acts (it said no schedule was selected over a list that stayed empty until the window was
// opened again), and a row then clicked is updated.
TEST_P(RoutingReads, TheSchedulerOpenedUnderALockNamesEachListInOneBoxAndUpdateReadsThemAgain)
{
    auto other = Hold("tbPM, tbJobInput, Room");
    MsgBoxSeam::Clear();
    Hands<frmScheduleJob> op = Open<frmScheduleJob>();
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The schedules, the job codes, the guest rooms and the "
                                                      "categories of the schedules"),
                                       kEmptyUntilAllRead));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), 0);
    Release(other);

    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{Module_Common::NotSavedText(QStringLiteral("No schedule is selected"))});
    const int stored = Value(QStringLiteral("select count(*) from tbPM")).toInt();
    ASSERT_GT(stored, 0);
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), stored);
    EXPECT_GT(op.Combo("cboJobCode")->count(), 0);
    EXPECT_GT(op.Combo("cboLocation")->count(), 0);
    EXPECT_GT(op.Combo("cboCategory")->count(), 0);

    QTreeWidgetItem* row = op.List("lstSchedule")->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    const QString id = row->text(1);
    op.ClickRow("lstSchedule", row);
    Choose(op.Combo("cboInterval"), QStringLiteral("Monthly"));
    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Interval from tbPM where ID = ") + id), QStringLiteral("Monthly"));
}

// A save's reload that another station holds up (Delete with nothing chosen reads both lists
// again): the category box keeps the categories it offered (it was emptied before the read while
// its box said it offered them as last read), the list keeps its schedules, and one box names both.
TEST_P(RoutingReads, ASchedulerReloadHeldUpKeepsTheCategoriesAndSchedulesItShowedInOneBox)
{
    Hands<frmScheduleJob> op = Open<frmScheduleJob>();
    const int categories = op.Combo("cboCategory")->count();
    const int schedules = op.List("lstSchedule")->topLevelItemCount();
    ASSERT_GT(categories, 0);
    ASSERT_GT(schedules, 0);
    auto other = Hold("tbPM");
    MsgBoxSeam::Clear();
    op.Click("cmdDelete");
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The categories of the schedules and the schedules"),
                                       QStringLiteral("They show what they showed before, as last read; the next "
                                                      "command reads them again first.")));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.Combo("cboCategory")->count(), categories);
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), schedules);
    Release(other);
}

// A job code chosen for a schedule while the catalogue is held: its description is not shown as
// another code's (nor as none) without a word; the Add once the lock is gone reads it, shows it and
// stores the schedule.
TEST_P(RoutingReads, AScheduleCodeChosenUnderALockSaysSoAndTheAddReadsItsDescription)
{
    Hands<frmScheduleJob> op = Open<frmScheduleJob>();
    op.TypeCombo("cboCategory", QStringLiteral("Chef's rounds"));
    Choose(op.Combo("cboLocation"), QStringLiteral("1205"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Weekly"));
    auto other = Hold("tbJobInput");
    MsgBoxSeam::Clear();
    Choose(op.Combo("cboJobCode"), QStringLiteral("3001"));
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The description of job code 3001"), kEmptyUntilRead));
    EXPECT_TRUE(op.Control<QLabel>("lblJobDetail")->text().isEmpty());
    Release(other);

    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.Control<QLabel>("lblJobDetail")->text(),
              Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '3001'")));
    EXPECT_FALSE(op.Control<QLabel>("lblJobDetail")->text().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPM where JobCode = '3001' and Location = '1205'")),
              QStringLiteral("1"));
}

// A window whose load reads several lists, opened while another station holds the table of its
// first read (on SQLite: the whole database): one box names every list of the load, none of them
// read (it named the first alone). The window's command, given with its key while the lock is
// still held, reads them all again, does nothing and says so in one box naming them all; once the
// lock is gone the same key reads them all again and the command then acts on what was typed.
struct HeldLoad {
    const char* window;
    std::function<QWidget*()> open;
    // The load, when the window's showing is not it: made while the lock is held, the window shown.
    std::function<void(QWidget*)> load;
    const char* firstTable;
    QString named;
    // What the person types, in order (box, text).
    std::vector<std::pair<const char*, QString>> typed;
    // The command's key, given from the control named (a box, or the button itself).
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The rows the command stores, what it tells then, and every list the load fills (each shows
    // entries once read).
    QString stored;
    QStringList storedAfter;
    QStringList toldAfter;
    std::vector<const char*> lists;
};

TEST_P(RoutingReads, ALoadHeldUpNamesEveryListInOneBoxAndTheNextCommandReadsThemAllAgainFirst)
{
    const std::vector<HeldLoad> cases{
        {"the pager diverts", [] { return new frmDivert(); }, {}, "tbPagingGroupDivert",
         QStringLiteral("The pager diverts and the pagers of the directory"),
         {{"cboPagerName", QStringLiteral("3101")}, {"cboDivertPageName", QStringLiteral("3103")}}, "cboPagerName",
         Qt::Key_A, Qt::AltModifier,
         QStringLiteral("select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from tbPagingGroupDivert "
                        "where sPagerNo = '3101'"),
         {QStringLiteral("3101|60-3101|3103|60-3103")}, {},
         {"ListView1", "cboPagerName", "cboPagerNumber", "cboDivertPageName", "cboDivertPageNumber"}},
        {"the ad-hoc speed dials", [] { return new frmAdhocSpeedDial(); }, {}, "BlockNo",
         QStringLiteral("The properties, the paging groups and the speed dials"),
         {{"txtCode", QStringLiteral("103")},
          {"cboProperty", QStringLiteral("Garden Wing")},
          {"cboPager", QStringLiteral("_GW Engineering")}},
         "txtCode", Qt::Key_A, Qt::AltModifier,
         QStringLiteral("select code,sProperty,sPageGroup from tbEmergency where code = '103'"),
         {QStringLiteral("103|Garden Wing|_GW Engineering")}, {}, {"cboProperty", "cboPager", "lstAdhoc"}},
        {"the room assignments", [] { return new frmAssignRoom(); }, {}, "BlockNo",
         QStringLiteral("The properties, the pagers, the attendants and the rooms and their assignments"),
         {{"txtRAName", QStringLiteral("Siti D'Souza")},
          {"txtRAFloor", QStringLiteral("2")},
          {"cboRAProperty", QStringLiteral("Garden Wing")},
          {"cboRATitle", QStringLiteral("3202")}},
         "txtRAName", Qt::Key_A, Qt::AltModifier,
         QStringLiteral("select RAName,Floor,Property,sPagerNo from tbAssignRA where Floor = '2' and "
                        "sPagerNo = '3202'"),
         {QStringLiteral("Siti D'Souza|2|Garden Wing|3202")}, {},
         {"cboRAProperty", "cboRATitle", "lstStaff", "cboAssignRoomProperty", "lstAssignRoom", "cboAssignTo"}},
        // The call-path tabs read their choices as they are first shown; Batch Create's button is
        // reached with Tab and pressed with the space bar.
        {"the call-path tabs of the paging directory", [] { return new frmEscalation(); },
         [](QWidget* w) {
             static_cast<frmEscalation*>(w)->ShowPathTabs(true);
             w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3); // "Batch Create"
         },
         "Room", QStringLiteral("The hotel's room numbers, the job types, the job codes and the pagers"),
         {{"cboStartRm", QStringLiteral("1105")},
          {"cboEndRm", QStringLiteral("1106")},
          {"cboJobType1", QStringLiteral("888")},
          {"cboLevel1", QStringLiteral("0")},
          {"cboPager1", QStringLiteral("9901")}},
         "Command1", Qt::Key_Space, Qt::NoModifier,
         QStringLiteral("select sRoom,sPagerNo from tbRoomEscalationDetail where sJobType = '888' order by sRoom"),
         {QStringLiteral("1105|9901"), QStringLiteral("1106|9901")}, {QStringLiteral("2 Room(s) Created.")},
         {"cboRoom", "cboStartRm", "cboJobType1", "cboJobCode", "cboPager1"}},
    };
    const QString nothingDone = QStringLiteral(
        "Nothing was saved; the window keeps what it showed and what you typed, and the same command reads again "
        "first.");
    for (const HeldLoad& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(Rows(c.stored).isEmpty());
        std::unique_ptr<Roads::LockHolder> other;
        if (!c.load)
            other = Hold(c.firstTable);
        MsgBoxSeam::Clear();
        window_.reset(c.open());
        window_->resize(1100, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        Hands<QWidget> op{window_.get()};
        if (c.load) {
            ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
            other = Hold(c.firstTable);
            c.load(window_.get());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTold(c.named, kEmptyUntilAllRead));
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        for (const auto& [box, text] : c.typed)
            Keyboard::Retype(op.Control(box), text);

        // The key while the lock is held: the lists are read again first, and the command does
        // nothing when they cannot be.
        const auto command = [&] {
            MsgBoxSeam::Clear();
            EXPECT_TRUE(Keyboard::Focus(op.Control(c.from)));
            Keyboard::Key(c.key, c.modifiers);
        };
        command();
        ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, 60000));
        ASSERT_NO_FATAL_FAILURE(ExpectTold(c.named, nothingDone));
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(Rows(c.stored).isEmpty());
        for (const auto& [box, text] : c.typed) {
            const QWidget* typedInto = op.Control(box);
            const auto* line = qobject_cast<const QLineEdit*>(typedInto);
            const auto* combo = qobject_cast<const QComboBox*>(typedInto);
            EXPECT_EQ(line ? line->text() : combo->currentText(), text) << box;
        }
        Release(other);

        command();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return Rows(c.stored) == c.storedAfter; }, 60000))
            << Rows(c.stored).join(u' ').toStdString() << '\n'
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return MsgBoxSeam::ShownTexts().size() >= c.toldAfter.size(); }, 60000));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), c.toldAfter);
        for (const char* list : c.lists) {
            const QWidget* filled = op.Control(list);
            const auto* tree = qobject_cast<const QTreeWidget*>(filled);
            EXPECT_GT(tree ? tree->topLevelItemCount() : qobject_cast<const QComboBox*>(filled)->count(), 0) << list;
        }
        // The window goes with the keyboard in a box: no choice of its boxes reaches it as it goes
        // (a box that loses the keyboard then chooses the entry its text names).
        std::vector<std::unique_ptr<QSignalSpy>> chosenAsItWent;
        for (QComboBox* combo : window_->findChildren<QComboBox*>())
            chosenAsItWent.push_back(std::make_unique<QSignalSpy>(combo, &QComboBox::activated));
        window_.reset();
        for (const auto& spy : chosenAsItWent)
            EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
    }
}

// A window whose load could not read one list (its table taken away, as a read that fails at
// another site) after the list the person chooses from was read: once the table is back, a row of
// that list clicked, a box changed and the command given from its button with the space bar. The
// command reads the load again first, and the read made again keeps the row chosen (by its key) and
// what was typed: the command acts on it (it said that no row was selected, the row's choice lost,
// and stored nothing).
struct ChoiceOverReadAgain {
    const char* window;
    std::function<QWidget*()> open;
    const char* away;   // the table whose read fails as the window opens
    const char* list;   // the list the row is clicked in, the row by the text of a column
    int column;
    QString row;
    std::vector<std::pair<const char*, QString>> typed;
    const char* command;
    QString stored;     // the row as stored once the command acted
    QString storedAfter;
};

TEST_P(RoutingReads, AReadMadeAgainBeforeACommandKeepsTheRowChosenAndWhatWasTyped)
{
    const std::vector<ChoiceOverReadAgain> cases{
        {"the schedules", [] { return new frmScheduleJob(); }, "tbJobInput",
         "lstSchedule", 3,
         QStringLiteral("2001"), {{"cboInterval", QStringLiteral("Weekly")}}, "cmdUpdate",
         QStringLiteral("select JobCode,Interval from tbPM where JobCode = '2001'"), QStringLiteral("2001|Weekly")},
        {"the paging directory", [] { return new frmEscalation(); }, "tbPagingGroupDetail", "lstGroupPage", DirPager, QStringLiteral("3104"),
         {{"txtDescription", QStringLiteral("Dewi Night Shift")}}, "cmdUpdate",
         QStringLiteral("select sPagerNo,sPagingName from tbPagingGroup where sPagerNo = '3104'"),
         QStringLiteral("3104|Dewi Night Shift")},
        {"the room assignments", [] { return new frmAssignRoom(); }, "Room", "lstStaff", 4,
         QStringLiteral("Chloe Lim"), {{"txtRARemark", QStringLiteral("nights")}}, "cmdStaffUpdate",
         QStringLiteral("select RAName,Remarks from tbAssignRA where RAName = 'Chloe Lim'"),
         QStringLiteral("Chloe Lim|nights")},
    };
    for (const ChoiceOverReadAgain& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(Rows(c.stored), QStringList{c.storedAfter});
        ASSERT_NO_FATAL_FAILURE(OpenWithTableAway(c.open, c.away));
        Hands<QWidget> op{window_.get()};

        op.ClickRow(c.list, c.column, c.row);
        for (const auto& [box, text] : c.typed)
            Keyboard::Retype(op.Control(box), text);
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Control(c.command)));
        Keyboard::Key(Qt::Key_Space);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return Rows(c.stored) == QStringList{c.storedAfter}; }))
            << Rows(c.stored).join(u' ').toStdString() << '\n'
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QTreeWidgetItem* chosen = op.List(c.list)->currentItem();
        EXPECT_EQ(chosen ? chosen->text(c.column).toStdString() : "(no row)", c.row.toStdString());
        window_.reset();
    }
}

// A window whose load could not read one list (its table taken away) after other lists were read:
// once the table is back, the window's command (given with the space bar, no row chosen, so that
// the command itself refuses and reads nothing) reads again only the list not read. The lists read
// fine are not filled again (they were emptied and filled anew, the row chosen and the scroll kept
// only by a restore), and the list not read shows its rows.
struct OnlyWhatFailed {
    const char* window;
    std::function<QWidget*()> open;
    const char* away;     // the table whose read fails as the window opens
    const char* readFine; // a list read before it, fine
    const char* notRead;  // the list whose read failed
    const char* command;
};

TEST_P(RoutingReads, AReadMadeAgainReadsOnlyTheListsNotReadAndLeavesTheOthersAsTheyStand)
{
    const std::vector<OnlyWhatFailed> cases{
        {"the schedules", [] { return new frmScheduleJob(); }, "tbJobInput", "lstSchedule", "cboJobCode", "cmdUpdate"},
        {"the paging directory", [] { return new frmEscalation(); }, "BlockNo", "lstGroupPage", "cboProperty",
         "cmdUpdate"},
        {"the room assignments", [] { return new frmAssignRoom(); }, "Room", "lstStaff", "lstAssignRoom",
         "cmdStaffUpdate"},
    };
    for (const OnlyWhatFailed& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NO_FATAL_FAILURE(OpenWithTableAway(c.open, c.away));
        Hands<QWidget> op{window_.get()};
        const QAbstractItemModel* fine = op.List(c.readFine)->model();
        ASSERT_GT(fine->rowCount(), 0);
        QSignalSpy removed(fine, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(fine, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(fine, &QAbstractItemModel::modelReset);

        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Control(c.command)));
        Keyboard::Key(Qt::Key_Space);
        ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
        for (const QString& box : MsgBoxSeam::ShownTexts())
            EXPECT_FALSE(box.contains(QStringLiteral(" could not be read: "))) << box.toStdString();
        EXPECT_EQ(removed.count() + inserted.count() + reset.count(), 0) << c.readFine << " was filled again";
        const QWidget* notRead = op.Control(c.notRead);
        const auto* tree = qobject_cast<const QTreeWidget*>(notRead);
        EXPECT_GT(tree ? tree->topLevelItemCount() : qobject_cast<const QComboBox*>(notRead)->count(), 0) << c.notRead;
        window_.reset();
    }
}

// A list whose first column repeats (the room of a call path, the job type of an expiry time, the
// date of a room's assignment, blank for every free room), a read of the window held up and told,
// then one row chosen by a click and the keys once the table is back: the command reads again
// first, and acts on that row alone (every row showing the same first column was chosen again by
// the read made again, and the command acted on all of them without a word).
struct OneRowOverReadAgain {
    const char* what;
    std::function<QWidget*()> open;
    int pathTab;          // the call-path tab shown (-1: none)
    const char* away;     // the table whose read fails
    const char* reread;   // the box whose choice reads the list again ("": the window's opening)
    const char* list;     // the list the row is chosen in, by the texts of two columns
    std::pair<int, QString> col1, col2;
    bool tick;            // ticked with the space bar (else clicked: selected)
    const char* attendant; // chosen in cboAssignTo before the command (nullptr: none)
    const char* command;
    QString stored;       // the rows the command may change, as stored once it acted
    QStringList storedAfter;
    // A change made at another station once the row is chosen, and what the box then says of the
    // row chosen (the row changed is no longer listed as chosen: it is named, and nothing is done).
    QString elsewhere = {};
    QString told = {};
};

TEST_P(RoutingReads, ARowChosenIsKnownByItsKeyOverAReadMadeAgainAndTheCommandActsOnItAlone)
{
    const auto paths = [] { return new frmEscalation(); };
    const auto rooms = [] { return new frmAssignRoom(); };
    const std::vector<OneRowOverReadAgain> cases{
        {"a call path deleted", paths, 2, "Room", "", "lstExt", {1, "1101"}, {2, "002"}, false, nullptr,
         "cmdDelete2", QStringLiteral("select sJobType from tbRoomEscalationDetail where sRoom = '1101' order by sJobType"),
         {"001", "003", "004", "005", "006", "007", "008", "009", "800"}},
        {"an expiry time deleted", paths, 5, "tbJobDetail", "", "lstExpireTiming", {1, "001"}, {2, "2"}, false,
         nullptr, "cmdDelete3",
         QStringLiteral("select nExpireLevel from tbJobExpireAction where sJobType = '001' order by nExpireLevel"),
         {"1", "3"}},
        {"a free room assigned", rooms, -1, "tbAssignRoom", "cboAssignRoomProperty", "lstAssignRoom", {2, "1103"},
         {1, ""}, true, "Aisha Rahman", "cmdAssignRoom",
         QStringLiteral("select Room, AssignTo from tbAssignRoom order by Room"),
         {"1101|Aisha Rahman", "1102|Aisha Rahman", "1103|Aisha Rahman", "1201|Chloe Lim", "2101|Farid Ismail"}},
        {"one assignment of a date removed", rooms, -1, "tbAssignRoom", "cboAssignRoomProperty", "lstAssignRoom",
         {2, "1101"}, {1, "12/05/2025"}, true, nullptr, "cmdUnAssign",
         QStringLiteral("select Room, AssignTo from tbAssignRoom order by Room"),
         {"1102|Aisha Rahman", "1103|Aisha Rahman", "1201|Chloe Lim", "2101|Farid Ismail"}},
        {"a free room assigned elsewhere meanwhile", rooms, -1, "tbAssignRoom", "cboAssignRoomProperty",
         "lstAssignRoom", {2, "1104"}, {1, ""}, true, "Aisha Rahman", "cmdAssignRoom",
         QStringLiteral("select Room, AssignTo from tbAssignRoom order by Room"),
         {"1102|Aisha Rahman", "1103|Aisha Rahman", "1104|Chloe Lim", "1201|Chloe Lim", "2101|Farid Ismail"},
         QStringLiteral("INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) "
                        "VALUES ('13/05/2025', '1104', 'Harbour Tower', '1', 'Chloe Lim', '3103', '')"),
         QStringLiteral("The row \"1104\" you chose is no longer listed once the list was read "
                        "again: it is no longer chosen. The command did nothing: give it again on the rows chosen now.")},
    };
    for (const OneRowOverReadAgain& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Rows(c.stored), c.storedAfter);
        if (c.pathTab < 0 && *c.reread == '\0') {
            ASSERT_NO_FATAL_FAILURE(OpenWithTableAway(c.open, c.away));
        } else {
            window_.reset(c.open());
            window_->resize(1100, 640);
            window_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        }
        Hands<QWidget> op{window_.get()};
        if (c.pathTab >= 0) {
            ASSERT_NO_FATAL_FAILURE(Away(c.away, true));
            MsgBoxSeam::Clear();
            static_cast<frmEscalation*>(window_.get())->ShowPathTabs(true);
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.pathTab);
            ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
            ASSERT_NO_FATAL_FAILURE(Away(c.away, false));
        } else if (*c.reread != '\0') {
            // The page of the list shown, as a person turns to it.
            for (QWidget* page = op.List(c.list); page && page != window_.get(); page = page->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget()
                                                                                 : nullptr))
                    tabs->setCurrentWidget(page);
            ASSERT_NO_FATAL_FAILURE(Away(c.away, true));
            MsgBoxSeam::Clear();
            QComboBox* box = op.Combo(c.reread);
            Choose(box, box->currentText());
            ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
            ASSERT_NO_FATAL_FAILURE(Away(c.away, false));
        }
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral(" could not be read: ")))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();

        QTreeWidget* list = op.List(c.list);
        QTreeWidgetItem* row = nullptr;
        int same = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* r = list->topLevelItem(i);
            same += r->text(c.col2.first) == c.col2.second ? 1 : 0;
            if (r->text(c.col1.first) == c.col1.second && r->text(c.col2.first) == c.col2.second)
                row = r;
        }
        ASSERT_NE(row, nullptr);
        ASSERT_GT(same, 1) << "the rows chosen by the column alone";
        op.ClickRow(c.list, row);
        if (c.tick) {
            ASSERT_TRUE(Keyboard::Focus(list));
            Keyboard::Key(Qt::Key_Space);
            ASSERT_EQ(row->checkState(0), Qt::Checked);
        }
        if (c.attendant)
            Choose(op.Combo("cboAssignTo"), QLatin1String(c.attendant));
        if (!c.elsewhere.isEmpty()) {
            const QString done = Roads::RunElsewhere(road_, dbFile_, c.elsewhere);
            ASSERT_TRUE(done.isEmpty()) << done.toStdString();
        }
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Control(c.command)));
        Keyboard::Key(Qt::Key_Space);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return Rows(c.stored) == c.storedAfter; }))
            << Rows(c.stored).join(u' ').toStdString() << '\n'
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        if (c.told.isEmpty())
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        else
            EXPECT_EQ(MsgBoxSeam::ShownTexts().join(u'\n').toStdString(), c.told.toStdString());
        window_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, RoutingReads, Roads::Both(), Roads::Name);

} // namespace e2e_routingreads
