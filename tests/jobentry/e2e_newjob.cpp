// The tabbed job-entry window against the call-center server stand-in on a demo hotel:
// an operator types guest-room, common-area, scheduled, TBA and free-text jobs and sends
// them; each is checked in the database and in the frames the stand-in received. The
// running program (start-up, main window) opens the window from its menu and for an
// incoming call, and lists the saved jobs.
#include "foundation/widgets/listutil.h"
#include "jobentrylinkfixture.h"
#include "../mainwindow/startupwindows.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/frmnewjob.h"
#include "jobentry/newjobrules.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/jobentrymenus.h"
#include "mainwindow/startup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

namespace e2e_newjob {

using JobEntryTests::Rows;
using TestSupport::WaitFor;

// Deletes the job-entry windows a test left open.
void CloseJobWindows()
{
    // The windows are gathered first and deleted afterwards through QPointer. If deleting one
    // window takes another with it, that entry has turned null by the time its turn comes, and
    // deleting null does nothing.
    QList<QPointer<JobEntryForm>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* job = qobject_cast<JobEntryForm*>(w))
            windows << job;
    for (const QPointer<JobEntryForm>& w : windows)
        delete w.data();
}

// The operator's hands on one job-entry window.
struct Operator {
    // Not owned here. A window that has been sent is deleted while its test waits, so this pointer
    // dangles from then on: take a QPointer<frmNewJob> before ClickSend and do not use the
    // Operator again after a successful send.
    frmNewJob* w;

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        // The search goes by object name and type through the whole window. A fatal ASSERT needs a
        // function returning void, so a name not found is recorded with EXPECT and null goes back
        // to the caller.
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
    QTreeWidget* List(const char* name) const { return Control<QTreeWidget>(name); }

    void Type(QWidget* box, const QString& text) const { Keyboard::TypeInto(box, text); }
    void Enter(QWidget* box) const { Keyboard::KeyInto(box, Qt::Key_Return); }
    void TypeRoom(const QString& room) const
    {
        // Any earlier room is selected and deleted by key before the new one is typed, so the
        // window sees the same text changes as from an operator. No Enter follows: the room lookup
        // has to start from the typed number itself, and the tests read the guest's details
        // straight after this call.
        QLineEdit* box = Box("txtRoomNo");
        Keyboard::Focus(box);
        box->selectAll();
        Keyboard::Key(Qt::Key_Delete);
        Keyboard::Type(room);
    }
    // Type-ahead in the code box, then Enter: the runner rule runs.
    void ChooseCode(const QString& keys) const
    {
        // The box keeps the last code chosen, so its text is cleared first; otherwise the new keys
        // would join the old text. After the closing Enter the tests expect a proposed runner in
        // cboIndv and the keyboard in txtQuantity, which is where the Add... methods carry on.
        QComboBox* code = Combo("cboCode");
        code->setFocus();
        code->lineEdit()->clear();
        Type(code, keys);
        Enter(code);
    }
    // Quantity, Enter, other details, Enter, runner list, Enter.
    void AddRunnerItem(const QString& qty, const QString& others) const
    {
        // The quantity box starts at "1", so its text is selected first: typing "2" then replaces
        // it instead of making "12". The last Enter, in the runner list, is the one that adds the
        // item, with whatever runner the box shows at that moment, and the keyboard then returns
        // to the code box for the next item.
        QLineEdit* quantity = Box("txtQuantity");
        quantity->selectAll();
        Type(quantity, qty);
        Enter(quantity);
        Type(Control<QPlainTextEdit>("txtOthers"), others);
        Enter(Control<QPlainTextEdit>("txtOthers"));
        Enter(Combo("cboIndv"));
    }
    void AddFreeTextItem(const QString& who) const
    {
        // The quantity and other details stay as they are; Enter only passes through them. An
        // empty name is listed as well: the item appears without an assignee and is refused only
        // at Send, which the missing-field test relies on.
        Enter(Box("txtQuantity"));
        Enter(Control<QPlainTextEdit>("txtOthers"));
        QLineEdit* assign = Box("txtAssign");
        Type(assign, who);
        Enter(assign);
    }
    void AddTbaItem() const
    {
        // Nothing is typed into txtTBA; Enter in it is enough to list the item with "TBA" as its
        // assignee. Choose a code first, as for the other two ways of adding an item.
        Enter(Box("txtQuantity"));
        Enter(Control<QPlainTextEdit>("txtOthers"));
        Enter(Box("txtTBA"));
    }
    void ClickSend() const
    {
        // A QAction has no place on the screen, so the click goes to the button the toolbar made
        // for it. The click handler runs before this returns, so refusals can be read from
        // MsgBoxSeam at once. The window of an accepted send may go a little later, which is why
        // tests wait for their QPointer to turn null.
        auto* toolbar = Control<QToolBar>("Toolbar1");
        auto* send = w->findChild<QAction*>(QStringLiteral("Toolbar1_1"));
        QTest::mouseClick(toolbar->widgetForAction(send), Qt::LeftButton);
    }
    QStringList Row(int i) const
    {
        // Column 0 is skipped. The five cells returned are code, description with other details,
        // quantity, assignee and other details, so value(3) is the assignee. For a row that does
        // not exist the list is empty, and a comparison with it fails without a crash.
        QStringList cells;
        QTreeWidgetItem* row = List("lstJobItems")->topLevelItem(i);
        for (int c = 1; c < 6 && row; ++c)
            cells << row->text(c);
        return cells;
    }
};

class NewJobWindow : public JobEntryTests::EntryLinkFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    // The parameter picks the database road, and each test of this suite runs once for each road
    // that Roads::Both() gives. Expected rows and frames must therefore be the same on both.
    void SetUp() override { SetUpOnRoad(GetParam()); }

    Operator Open(bool schedule = false)
    {
        // The link and the mode are set before show(), so the window already has both when it
        // first appears. It has no parent and nothing here keeps hold of it: after an accepted
        // send it is gone, after a refused one it stays open until something deletes it.
        auto* window = new frmNewJob();
        window->SetLink(link_.get());
        window->SetScheduleMode(schedule);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return Operator{window};
    }

};

INSTANTIATE_TEST_SUITE_P(Roads, NewJobWindow, Roads::Both(), Roads::Name);

TEST_P(NewJobWindow, OpensInGuestRoomModeWithTheUsersTabsAndTheFirstList)
{
    Operator op = Open();
    EXPECT_TRUE(op.Control<QRadioButton>("optLocation_0")->isChecked());
    EXPECT_TRUE(op.Control<QWidget>("Frame3")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("frame6")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("fraSchedule")->isVisible());
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("New Job"));
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Housekeeping"));
    EXPECT_EQ(tabs->tabText(8), QStringLiteral("Minibar"));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(tabs->isTabVisible(i)) << i;
    QTreeWidget* first = op.List("ListView1");
    // Fatal, because the next line reads the first row without a null check.
    ASSERT_GT(first->topLevelItemCount(), 0);
    EXPECT_EQ(first->topLevelItem(0)->text(4), QStringLiteral("1001"));
    // The runner list is already filled with 22 entries but none is selected: a runner is proposed
    // only once a code has been chosen.
    EXPECT_EQ(op.Combo("cboIndv")->currentIndex(), -1);
    EXPECT_EQ(op.Combo("cboIndv")->count(), 22);
    EXPECT_EQ(op.Box("txtQuantity")->text(), QStringLiteral("1"));
    EXPECT_EQ(op.Combo("cboProperty")->itemText(1), QStringLiteral("1 - Harbour Tower"));
    EXPECT_TRUE(op.Box("txtRoomNo")->hasFocus());
    EXPECT_FALSE(Globals::Session.RefreshBusy);

    // The picture is taken only when the variable names a folder. A room and one item are entered
    // first so that it shows a filled window, and pending events are processed so that the layout
    // and painting are up to date when grab() runs.
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        op.TypeRoom(QStringLiteral("1104"));
        op.ChooseCode(QStringLiteral("1001"));
        op.AddRunnerItem(QStringLiteral("2"), QStringLiteral("Extra soft"));
        QApplication::processEvents();
        EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/new-job.png")));
    }
}

TEST_P(NewJobWindow, ATenthJobTypeAndAMissingIconNeverStopTheLoad)
{
    // A query that needs no table shows first that the road answers, so a failure further down
    // concerns the window and not the connection.
    ASSERT_TRUE(Rows(QStringLiteral("select 1")).size() == 1);
    QString err;
    // The window has nine tabs, indexes 0 to 8. Type '010' comes as the tenth, so it must neither
    // get a tab of its own nor push out the last one: index 8 still reads "Minibar".
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("insert into tbJobDetail (sJobType, Description) values ('010', 'Spa')"), err));
    Operator op = Open();
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->count(), 9);
    EXPECT_EQ(tabs->tabText(8), QStringLiteral("Minibar"));
    EXPECT_GT(op.List("ListView1")->topLevelItemCount(), 0);
    EXPECT_EQ(op.Control<QLabel>("Label9")->text(), QStringLiteral("Code")); // the captions ran
}

TEST_P(NewJobWindow, AGuestRoomJobWithTwoItemsTakesItsRunnersFromTheCallPathsAndTheDivert)
{
    // Aisha Rahman (3101) is on the Harbour Tower housekeeping path at 10:00 and diverts to
    // Esther Ng (3105).
    QString err;
    // Pager and calling number are both diverted. The path yields 3101, this row turns it into
    // 3105 with 60-3105, and the window must propose the second person while lblDivert still names
    // the first.
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) "
                       "values ('3101', '60-3101', '3105', '60-3105')"),
        err));
    Operator op = Open();
    // The fourth digit completes the number and starts the lookup. It fills in guest, customer ID,
    // extension and language and moves the keyboard on to the code box.
    op.TypeRoom(QStringLiteral("1104"));
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
    EXPECT_EQ(op.Box("txtCustID")->text(), QStringLiteral("G20111"));
    EXPECT_EQ(op.Box("txtExtNo")->text(), QStringLiteral("51104"));
    EXPECT_EQ(op.Box("txtLang")->text(), QStringLiteral("DE"));
    EXPECT_TRUE(op.Combo("cboCode")->lineEdit()->hasFocus());

    op.ChooseCode(QStringLiteral("1001"));
    EXPECT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("1001 || Extra Towels"));
    // A runner reads "name || calling number;pager". Sending takes this text apart: "Esther Ng ||
    // 60-3105;3105" is stored below as sAssignToDept "Esther Ng", sMobileNo "60-3105" and
    // sAssignToUser "3105".
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Esther Ng || 60-3105;3105"));
    EXPECT_EQ(op.Control<QLabel>("lblDivert")->text(), QStringLiteral("Diverted from: 3101"));
    EXPECT_TRUE(op.Box("txtQuantity")->hasFocus());
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    op.AddRunnerItem(QStringLiteral("2"), QStringLiteral("Extra soft"));
    EXPECT_EQ(op.Row(0), (QStringList{"1001", "Extra Towels Extra soft", "2", "Esther Ng || 60-3105;3105", "Extra soft"}));
    EXPECT_TRUE(op.Combo("cboCode")->lineEdit()->hasFocus());

    // The baby cot's own path names Daniel Wong. The code box, back in focus, holds the last
    // code selected: the operator types the next one over it.
    Keyboard::Type(QStringLiteral("1009"));
    Keyboard::Enter();
    EXPECT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("1009 || Baby Cot"));
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Daniel Wong || 60-3104;3104"));
    op.AddRunnerItem(QStringLiteral("1"), QString());
    // The blank at the end of "Baby Cot " belongs there: the cell is the description, a blank and
    // the other details, and the details are empty here.
    EXPECT_EQ(op.Row(1), (QStringList{"1009", "Baby Cot ", "1", "Daniel Wong || 60-3104;3104", ""}));

    // Taken before the send, because op.w cannot tell whether its window still exists. The pointer
    // turning null is the sign that the window was deleted after an accepted send.
    QPointer<frmNewJob> window = op.w;
    op.ClickSend();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(';').toStdString();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));

    // Each item becomes a job row of its own, with the room and guest repeated. Ordering by nJobID
    // makes the rows come back in the order in which they were stored, the towels before the cot.
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sExtNo, sGuestCode, sGuestName, sJobType, nAssignType, sAssignToDept, "
                                  "sAssignToUser, sJobCode, sQty, sMobileNo from tbJobMaster where sRoomNo = '1104' "
                                  "order by nJobID")),
              (QStringList{"1104|51104|G20111|Anna Müller|001|0|Esther Ng|3105|1001|2|60-3105",
                           "1104|51104|G20111|Anna Müller|001|0|Daniel Wong|3104|1009|1|60-3104"}));
    const QList<clsMsgFmt> notices = Frames(QStringLiteral("MNEW"));
    // Fatal, since both frames are indexed below. One MNEW frame is expected per item, and its
    // ASD, ASU and ITE fields carry the same name, pager and job code as the stored row.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].GetField(QStringLiteral("ASD")), QStringLiteral("Esther Ng"));
    EXPECT_EQ(notices[0].GetField(QStringLiteral("ASU")), QStringLiteral("3105"));
    EXPECT_EQ(notices[0].GetField(QStringLiteral("ITE")), QStringLiteral("1001"));
    EXPECT_EQ(notices[1].GetField(QStringLiteral("ASU")), QStringLiteral("3104"));
    EXPECT_EQ(notices[1].GetField(QStringLiteral("AST")), QStringLiteral("0"));
}

// Keys are found as the key compares on the job's road: a job code stored with a blank before it
// is chosen by its digits, and a call path naming the runner's pager with a blank after it and in
// other letters than the directory's proposes that runner.
TEST_P(NewJobWindow, ACodeAndACallPathsPagerStoredWithBlanksOrOtherLettersAreFound)
{
    QString err;
    for (const char* sql : {"INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (9003, '009', "
                            "'Minibar Restock', ' 9003')",
                            "UPDATE tbPagingGroup SET sPagerNo = 'mb5102' WHERE sPagerNo = '5102'",
                            "UPDATE tbCallPath SET sPagerNo = 'MB5102 ' WHERE sPagerNo = '5102'"})
        ASSERT_TRUE(Module_Common::ExecQuery(QLatin1String(sql), err)) << err.toStdString();
    // The rows are changed before the window opens, so its first load already reads them. The
    // runner is expected as "mb5102", the spelling in the directory, and not as the "MB5102 " of
    // the call path.
    Operator op = Open();
    op.TypeRoom(QStringLiteral("1104"));
    MsgBoxSeam::Clear();
    // Chosen once as the window loaded the codes, and again once its Refresh read them anew.
    for (const bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after Refresh" : "as loaded");
        if (refreshed) {
            // Another code and its runner chosen first: the Refresh comes from there.
            op.ChooseCode(QStringLiteral("1001"));
            ASSERT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("1001 || Extra Towels"));
            // Makes sure that another runner stands in the box before the Refresh. Without this,
            // the last check of the second round could pass on what the first round left behind.
            ASSERT_NE(op.Combo("cboIndv")->currentText(), QStringLiteral("Leon Goh || 60-5102;mb5102"));
            // The Refresh action is found by its "Key" property, not by object name, so all
            // actions of the window are searched.
            QAction* refresh = nullptr;
            for (QAction* a : op.w->findChildren<QAction*>())
                if (a->property("Key").toString() == QLatin1String("Refresh"))
                    refresh = a;
            ASSERT_NE(refresh, nullptr);
            QTest::mouseClick(op.Control<QToolBar>("Toolbar1")->widgetForAction(refresh), Qt::LeftButton);
        }
        // Drops whatever the Refresh may have shown, so that the empty list checked below speaks
        // only for the choice of the code.
        MsgBoxSeam::Clear();
        op.ChooseCode(QStringLiteral("9003"));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("9003 || Minibar Restock"));
        EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Leon Goh || 60-5102;mb5102"));
    }
}

// Space ticks the location the arrow keys moved to, as a click on its tick does.
TEST_P(NewJobWindow, SpaceTicksTheLocationTheArrowsMovedTo)
{
    Operator op = Open();
    // The location list belongs to the common-area mode, so that mode is switched on first.
    QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
    QTreeWidget* locations = op.List("lstLocation");
    // Home and then Down must land on row 1, which takes at least two locations.
    ASSERT_GE(locations->topLevelItemCount(), 2);
    ASSERT_TRUE(Keyboard::Focus(locations));
    Keyboard::Key(Qt::Key_Home);
    Keyboard::Key(Qt::Key_Down);
    QTreeWidgetItem* second = locations->currentItem();
    ASSERT_EQ(second, locations->topLevelItem(1));
    Keyboard::Key(Qt::Key_Space);
    EXPECT_EQ(second->checkState(0), Qt::Checked);
    EXPECT_EQ(op.Box("txtLocationSelected")->text(), second->text(3));
    // Ticking another location clears the earlier tick, so only one of the two is ticked at a time
    // and txtLocationSelected follows it. Column 3 holds the name shown there.
    Keyboard::Key(Qt::Key_Up);
    Keyboard::Key(Qt::Key_Space);
    EXPECT_EQ(locations->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(second->checkState(0), Qt::Unchecked);
    EXPECT_EQ(op.Box("txtLocationSelected")->text(), locations->topLevelItem(0)->text(3));
}

TEST_P(NewJobWindow, ACommonAreaJobGoesToTheTickedLocationWithoutARoomLookup)
{
    Operator op = Open();
    QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
    EXPECT_TRUE(op.Control<QWidget>("frame6")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("Frame3")->isVisible());
    QTreeWidget* locations = op.List("lstLocation");
    ASSERT_EQ(locations->topLevelItemCount(), 10);
    // Every department of every property is offered while no property is chosen.
    EXPECT_EQ(op.Combo("cboChooseDept")->count(), 9);

    QComboBox* floor = op.Combo("cboFloor");
    // findText gives -1 for a text that is not in the list, and the check below stops the test
    // before such an index is used.
    const int g = floor->findText(QStringLiteral("G"));
    ASSERT_GT(g, 0);
    floor->setCurrentIndex(g);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user. It
    // is emitted by hand so that the window filters its locations, here from ten down to the four
    // on floor G.
    emit floor->activated(g);
    ASSERT_EQ(locations->topLevelItemCount(), 4); // 1L01, 1L02, 2L01, 2L02
    QTreeWidgetItem* lobby = nullptr;
    // The row is looked up by its code in column 1, so the test does not depend on the order in
    // which the locations are listed.
    for (int i = 0; i < locations->topLevelItemCount(); ++i)
        if (locations->topLevelItem(i)->text(1) == QLatin1String("1L01"))
            lobby = locations->topLevelItem(i);
    ASSERT_NE(lobby, nullptr);
    // A click on the location's name chooses it as its tick does, and the tick stays in view.
    const QRect name = locations->visualItemRect(lobby).intersected(
        locations->visualRect(locations->indexFromItem(lobby, 3)));
    QTest::mouseClick(locations->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_EQ(lobby->checkState(0), Qt::Checked);
    EXPECT_EQ(locations->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(
        locations->viewport()->rect().contains(locations->visualRect(locations->indexFromItem(lobby, 0))));
    // "1L01" has four characters, as many as a room number: still no room lookup.
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    // In this mode the guest boxes are reused for the location: its code goes into both room and
    // extension, "G" into the customer ID and its name into the customer name.
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1L01"));
    EXPECT_EQ(op.Box("txtExtNo")->text(), QStringLiteral("1L01"));
    EXPECT_EQ(op.Box("txtCustID")->text(), QStringLiteral("G"));
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Main Lobby"));
    EXPECT_EQ(op.Box("txtLocationSelected")->text(), QStringLiteral("Main Lobby"));

    QComboBox* dept = op.Combo("cboChooseDept");
    const int security = dept->findText(QStringLiteral("Security"));
    dept->setCurrentIndex(security);
    // As with the floor, activated has to be emitted by hand. It narrows the requester list to the
    // two entries expected for Security.
    emit dept->activated(security);
    EXPECT_EQ(op.Combo("cboRequest")->count(), 2);
    // The apostrophe is deliberate: the name has to reach the job row unchanged, although a quote
    // ends a text in SQL.
    op.Type(op.Box("txtRequest"), QStringLiteral("Duty O'Brien"));
    op.Enter(op.Box("txtRequest"));
    EXPECT_TRUE(op.Combo("cboCode")->lineEdit()->hasFocus());

    op.ChooseCode(QStringLiteral("1004"));
    // The test does not name the runner. It only requires that one was proposed, and that the box
    // holds more than blanks or a bare separator.
    const QString runner = op.Combo("cboIndv")->currentText();
    EXPECT_FALSE(runner.trimmed().isEmpty());
    EXPECT_NE(runner, QStringLiteral(" - "));
    op.AddRunnerItem(QStringLiteral("1"), QStringLiteral("Spill near the doors"));
    QPointer<frmNewJob> window = op.w;
    op.ClickSend();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // The row differs from what the boxes showed: sGuestCode is "CommonArea" and not the "G" of
    // txtCustID, and sGuestName is the requester and not "Main Lobby", which moves into sRemarks.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sRoomNo, sExtNo, sGuestCode, sGuestName, sJobCode, sOther from tbJobMaster "
                  "where sRoomNo = '1L01' and sJobCode = '1004'")),
              // Both roads store "CommonArea" and the requester, and the location's name leads
              // the remarks.
              (QStringList{"1L01|1L01|CommonArea|Duty O'Brien|1004|Spill near the doors"}));
    EXPECT_TRUE(
        Rows(QStringLiteral("select sRemarks from tbJobMaster where sRoomNo = '1L01' and sJobCode = '1004'"))
            .value(0)
            .startsWith(QStringLiteral("Main Lobby-")));
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
}

TEST_P(NewJobWindow, AScheduledJobIsStoredForThePickersMoment)
{
    Operator op = Open(true);
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Schedule Job"));
    EXPECT_TRUE(op.Control<QWidget>("fraSchedule")->isVisible());
    auto* time = op.Control<QTimeEdit>("DTPicker2");
    EXPECT_EQ(time->time(), QTime(10, 0));
    auto* date = op.Control<QDateEdit>("DTPicker1");
    // Taking tomorrow keeps the moment in the future whatever the time of day at which the test
    // runs.
    date->setDate(QDate::currentDate().addDays(1));
    time->setTime(QTime(18, 30));

    // The demo hotel may already hold jobs, so the test compares counts from before and after and
    // does not expect empty tables.
    const int immediateBefore = int(Rows(QStringLiteral("select nJobID from tbJobMaster")).size());
    const int logBefore = int(Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")).size());
    op.TypeRoom(QStringLiteral("1203"));
    op.ChooseCode(QStringLiteral("2001"));
    op.AddRunnerItem(QStringLiteral("1"), QString());
    QPointer<frmNewJob> window = op.w;
    op.ClickSend();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // For a scheduled job dtAddedDate holds the moment set in the pickers, not the time of entry;
    // for example 18:30 tomorrow is stored as that day with "18:30:00".
    const QString when = QDateTime(QDate::currentDate().addDays(1), QTime(18, 30)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, dtAddedDate, sJobCode from tbJobMasterSchedule where sRoomNo = '1203'")),
              (QStringList{"1203|" + when + "|2001"}));
    // A scheduled job leaves tbJobMaster alone. It adds one row to the schedule log and is
    // announced with a SCHE frame.
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMaster")).size(), immediateBefore);
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")).size(), logBefore + 1);
    EXPECT_EQ(Frames(QStringLiteral("SCHE")).size(), 1) << frames_.join(QStringLiteral("\n")).toStdString();
}

TEST_P(NewJobWindow, TbaAndFreeTextAssignees)
{
    Operator op = Open();
    op.TypeRoom(QStringLiteral("1105"));
    op.ChooseCode(QStringLiteral("4001"));
    op.AddTbaItem();
    EXPECT_EQ(op.Row(0).value(3), QStringLiteral("TBA"));
    EXPECT_TRUE(op.Control<QRadioButton>("optType_0")->isChecked()); // back to the runner list
    QPointer<frmNewJob> window = op.w;
    op.ClickSend();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // nAssignType tells the kinds apart: 1 for TBA, 0 for a runner or a free-text name. The AST
    // field of the frame carries the same value.
    EXPECT_EQ(Rows(QStringLiteral("select nAssignType, sAssignToDept, sJobCode from tbJobMaster where sRoomNo = '1105' and sJobCode = '4001'")),
              (QStringList{"1|TBA|4001"}));
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).at(0).GetField(QStringLiteral("AST")), QStringLiteral("1"));

    Operator second = Open();
    second.TypeRoom(QStringLiteral("1106"));
    second.ChooseCode(QStringLiteral("5001"));
    second.AddFreeTextItem(QStringLiteral("Night porter"));
    // After a free-text item the free-text choice stays on, whereas after a TBA item the window
    // goes back to the runner list.
    EXPECT_TRUE(second.Control<QRadioButton>("optType_1")->isChecked());
    EXPECT_EQ(second.Row(0).value(3), QStringLiteral("Night porter"));
    window = second.w;
    second.ClickSend();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // A free-text name has no pager to split off, so the whole text is stored both as
    // sAssignToDept and as sAssignToUser.
    EXPECT_EQ(Rows(QStringLiteral("select nAssignType, sAssignToDept, sAssignToUser from tbJobMaster where sRoomNo = '1106' and sJobCode = '5001'")),
              (QStringList{"0|Night porter|Night porter"}));
}

// A runner typed as a directory entry without the ";" before its pager is no entry: it would go
// with a pager taken from the whole text. Typed into the runner box it is refused at Enter, naming
// the box; typed as free text it is refused at Send, naming the item, and put back in the runner
// box, from which it is refused again; nothing is stored or sent.
TEST_P(NewJobWindow, ARunnerTypedWithoutItsPagerIsRefusedNamingWhereItWasTyped)
{
    const struct {
        const char* name;
        bool freeText;  // typed into the free-text box (else the runner box)
        int items;      // items listed after Enter
        // The complete message is compared, so a change of wording in the window has to be made
        // here as well.
        const char* told;
    } cases[] = {
        {"runner box", false, 0,
         "No runner's name or number begins with \"Ann || 5001\", so no item was added. The text stays in the runner "
         "box: correct it (Backspace) or pick a runner from its list, then press Enter."},
        {"free text", true, 1,
         "Item 1 assignee holds \"|\", which cannot be sent. The item is back in the entry boxes: remove it there, "
         "press Enter to list the item again, then send."},
    };
    const int jobsBefore = int(Rows(QStringLiteral("select nJobID from tbJobMaster")).size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, since a refused one keeps its room, code and typed text.
        Operator op = Open();
        op.TypeRoom(QStringLiteral("1106"));
        op.ChooseCode(QStringLiteral("5001"));
        op.Enter(op.Box("txtQuantity"));
        op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
        // Cleared just before the refused step, because the check below expects exactly one
        // message and nothing from the steps before it.
        MsgBoxSeam::Clear();
        if (c.freeText) {
            op.AddFreeTextItem(QStringLiteral("Ann || 5001"));
        } else {
            QComboBox* runner = op.Combo("cboIndv");
            // Choosing code 5001 may already have put a runner into the box, so the text is
            // replaced and not added to.
            Keyboard::Retype(runner, QStringLiteral("Ann || 5001"));
            op.Enter(runner);
        }
        ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), c.items);
        const QPointer<frmNewJob> window = op.w;
        // In the runner-box case nothing was listed, since the refusal came at Enter. Only a
        // listed item is taken on to Send.
        if (c.items)
            op.ClickSend();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.told)})
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(Frames(QStringLiteral("MNEW")).isEmpty());
        EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMaster")).size(), jobsBefore);
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(op.w->isVisible()) << "the window stays with what was typed";
        if (c.items) {
            // Back in the runner box, listed again from there as it is: refused again.
            QComboBox* runner = op.Combo("cboIndv");
            EXPECT_EQ(runner->currentText(), QStringLiteral("Ann || 5001"));
            MsgBoxSeam::Clear();
            op.Enter(runner);
            ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
            op.ClickSend();
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.told)});
        }
        // Checked again after the second refusal: neither attempt may leave a frame or a row
        // behind.
        EXPECT_TRUE(Frames(QStringLiteral("MNEW")).isEmpty());
        EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMaster")).size(), jobsBefore);
        // The refused window is still open, so it is deleted before the next case opens its own.
        CloseJobWindows();
    }
}

TEST_P(NewJobWindow, EachMissingFieldIsNamedAndNothingIsSent)
{
    // With vacant rooms not allowed, a room without a guest has to be refused for its empty
    // customer fields. The two customer messages below depend on this.
    Globals::Workstation.AllowVacant = false;
    // A guest name may be null or empty, and both count as vacant. Common areas are left out
    // because they never have a guest, and the ordering makes the first room the same on every
    // run.
    const QStringList vacant =
        Rows(QStringLiteral("select RoomNo from Room where (GuestName is null or GuestName = '') and GroupID <> 'CommonArea' "
                            "order by RoomNo"));
    ASSERT_FALSE(vacant.isEmpty());
    const int sentBefore = int(Rows(QStringLiteral("select nJobID from tbJobSent")).size());
    Operator op = Open();
    // Returns the last message of one Send, or an empty text if none was shown. The old messages
    // are cleared first, so a silent Send cannot pass with the previous answer. The window must
    // survive each call, so every Send made through this has to be a refused one.
    auto sendAndRead = [&] {
        MsgBoxSeam::Clear();
        op.ClickSend();
        const QStringList shown = MsgBoxSeam::ShownTexts();
        return shown.isEmpty() ? QString() : shown.last();
    };
    // The checks run in a fixed order and stop at the first gap: room, extension, customer ID,
    // customer name, items. Each step below fills just the field named last, so the next message
    // has to name the following one.
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Room No."));
    // Three digits are too few to start the room lookup, so the room box is filled while the
    // extension stays empty.
    op.Type(op.Box("txtRoomNo"), QStringLiteral("110"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Extension No."));
    // A complete number runs the lookup. A vacant room has an extension but no guest, so the
    // refusal moves on to the customer ID.
    op.TypeRoom(vacant.first());
    EXPECT_FALSE(op.Box("txtExtNo")->text().isEmpty());
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Customer ID."));
    op.Type(op.Box("txtCustID"), QStringLiteral("G1"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Customer Name."));
    op.Type(op.Box("txtCustName"), QStringLiteral("Walk-in"));
    EXPECT_EQ(sendAndRead(), NewJobRules::NoItemText());

    op.ChooseCode(QStringLiteral("1002"));
    op.AddFreeTextItem(QString()); // Enter in an empty free-text box: no one named
    EXPECT_EQ(sendAndRead(), QStringLiteral("No Runner Selected"));
    QTreeWidget* items = op.List("lstJobItems");
    // The item without a runner has to go before the next one is listed; otherwise Send would stop
    // at it again and never reach the quantity.
    items->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(op.Control<QPushButton>("cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(items->topLevelItemCount(), 0);

    // Letters never reach the quantity; "0" is no quantity.
    op.ChooseCode(QStringLiteral("1002"));
    QLineEdit* qty = op.Box("txtQuantity");
    // Of "x0y" only the 0 gets through, and it replaces the selected "1". The item is still listed
    // with quantity 0; the refusal comes at Send.
    qty->selectAll();
    op.Type(qty, QStringLiteral("x0y"));
    EXPECT_EQ(qty->text(), QStringLiteral("0"));
    op.Enter(qty);
    op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
    op.Enter(op.Combo("cboIndv"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Quantity"));
    EXPECT_TRUE(Frames(QStringLiteral("MNEW")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobSent")).size(), sentBefore);
    EXPECT_TRUE(op.w->isVisible());
}

TEST_P(NewJobWindow, AWaitingSendCanNeitherBeRepeatedNorClosed)
{
    // Counts only the jobs of this room, so the comparison at the end shows whether the second
    // Send stored anything.
    const auto jobsOf1107 = [&] { return Rows(QStringLiteral("select nJobID from tbJobMaster where sRoomNo = '1107'")).size(); };
    const auto before = jobsOf1107();
    Operator op = Open();
    op.TypeRoom(QStringLiteral("1107"));
    op.ChooseCode(QStringLiteral("1003"));
    op.AddRunnerItem(QStringLiteral("1"), QString());
    QPointer<frmNewJob> window = op.w;
    bool checked = false;
    // Runs inside the send's first wait for the server.
    QTimer::singleShot(0, [&] {
        checked = true;
        EXPECT_TRUE(window->Sending());
        EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mnuSave"))->isEnabled());
        // Called directly, since the disabled menu action would not pass a second command on.
        window->SendCommand(); // a second Send does nothing
        EXPECT_FALSE(window->close());
    });
    op.ClickSend();
    // Without this the test would pass even if the timer had never fired, and nothing about the
    // waiting window would have been checked.
    EXPECT_TRUE(checked);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(jobsOf1107(), before + 1);
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
}

TEST_P(NewJobWindow, SortingByAColumnFlipsTheListsOwnDirection)
{
    Operator op = Open();
    QTreeWidget* list = op.List("ListView1");
    ASSERT_GT(list->topLevelItemCount(), 2);
    // If the two lists shared one direction, this click would turn it to descending and the next
    // one, on ListView1, back to ascending. The check for descending below would then fail.
    emit op.List("ListView2")->header()->sectionClicked(4); // another list's click is its own
    emit list->header()->sectionClicked(4);
    EXPECT_TRUE(Module_ListView::SortDescending(list));
    // Column 4 holds the job code. The comparison is strict, so the first two rows must have
    // different codes in both directions.
    EXPECT_GT(list->topLevelItem(0)->text(4), list->topLevelItem(1)->text(4));
    emit list->header()->sectionClicked(4);
    EXPECT_LT(list->topLevelItem(0)->text(4), list->topLevelItem(1)->text(4));
}

// ---- the running program ----------------------------------------------------------------

class NewJobInTheProgram : public TestSupport::ProgramFolderFixture,
                           public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        const Roads::Road road = GetParam();
        OLV_REQUIRE_ROAD(road);
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        // MakeDemoHotel returns the reason for a failure as text, and an empty text means success.
        const QString why = Roads::MakeDemoHotel(road, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // Where Qt keeps native settings in files, this sends them to the test's own folder, so
        // the program's start-up neither reads nor changes those of the user running the tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        // These globals outlive a single test. Connections left over would still lead to the
        // previous database, and a user ID left over would let the start-up begin with someone
        // already set.
        Module_Common::ResetConnections();
        Globals::User.UserID.clear();
        Globals::Session.RefreshBusy = false;
        // The clock starts at ten in the morning today and runs on from there, so choices that
        // depend on the time of day come out the same whenever the tests are run.
        Clock::SetRunningFrom(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
        QString error;
        // The server works on the same demo database as the program, through an executor of its
        // own.
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road == Roads::Road::Odbc, Roads::RoadSource(road, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        // Port 0 lets the system pick a free port. The number is known only after Start(), so the
        // settings file, which carries Port(), has to be written after the server is running.
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        // Each arg() fills the lowest number still open, so the calls follow the numbers and not
        // the order in the text: %1 data source, %2 port, %3 LoadNewJob, %4 the SQLServer switch
        // (1 on the ODBC road, else 0), %5 the login lines, which are empty on the other road.
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QStringLiteral("[General]\r\nSQLServer=%4\r\nGCM=0\r\nCompanyName=Demo Hotel\r\n"
                                              "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                                              "CCServerPort=%2\r\nProperty=*\r\nLoadNewJob=%3\r\n%5\r\n[Refresh]\r\n"
                                              "ShowOnlyActiveJob=1\r\nShowAllPending=1\r\nShowAllIncompleteTimeout=0\r\n")
                                   .arg(Roads::RoadSource(road, dbFile_))
                                   .arg(server_->Port())
                                   .arg(LoadNewJob())
                                   .arg(road == Roads::Road::Odbc ? 1 : 0)
                                   .arg(road == Roads::Road::Odbc
                                            ? QStringLiteral("DBUser=%1\r\nDBPassword=%2\r\n")
                                                  .arg(Globals::Workstation.DBUser, Globals::Workstation.DBPassword)
                                            : QString())
                                   .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        // The windows go first, while the server and the connections they use still exist.
        // Connections are dropped before the base class finishes, because the database file lies
        // in its program folder.
        CloseJobWindows();
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        MsgBoxSeam::Enable(false);
        Clock::Reset();
        ProgramFolderFixture::TearDown();
    }
    // The value written as LoadNewJob into the settings file. SetUp calls it after construction,
    // so an override in a derived fixture takes effect.
    virtual QString LoadNewJob() const { return QStringLiteral("1"); }

    frmMain* Start()
    {
        Module_Main::StartupOptions options;
        options.pauseMs = 0;
        options.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
        // RunStartup returns only after the login, so the login has to be filled in from a timer
        // that is started beforehand. The server owns the timer, so it is deleted with the server
        // in TearDown even if no login window ever appears.
        auto* timer = new QTimer(server_.get());
        QObject::connect(timer, &QTimer::timeout, server_.get(), [timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<frmLogin*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before the typing starts, because the simulated keys and the click can
                // process events, and a second timeout would then type into the same dialog.
                timer->stop();
                Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")),
                                   QStringLiteral("operator"));
                Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                                   QStringLiteral("oper1234"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return;
            }
        });
        timer->start(20);
        EXPECT_EQ(Module_Main::RunStartup(options), Module_Main::StartupOutcome::Running);
        auto* main = qobject_cast<frmMain*>(Globals::MainForm.data());
        if (!main)
            return nullptr;
        // The main window's step for ending the program is replaced by an empty one, so that it
        // cannot end the test process.
        main->EndProgram = [] {};
        main->LoadPauseMs = 0;
        // Waits until the first load of the job list is over, so each test starts from a settled
        // list. A caller still has to check the result, which is null if no main window came up.
        EXPECT_TRUE(WaitFor([&] { return !main->ReloadActive(); }));
        return main;
    }
    static QStringList JobIds(ListGrid* grid)
    {
        // Column 4 of the grid holds the job number, the value the tests compare with nJobID.
        QStringList ids;
        for (int r = 0; r < grid->rowCount(); ++r)
            ids << grid->Text(r, 4);
        return ids;
    }
    frmNewJob* OpenPopUp() const
    {
        // A call's window is recognised as a visible tabbed window other than the shared one
        // behind New Job. The result is null while there is none, so this can be polled with
        // WaitFor.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* job = qobject_cast<frmNewJob*>(w); job && job->isVisible() && job != JobEntryMenus::SharedWindow())
                return job;
        return nullptr;
    }

public:
    // Public because CallWhileTyping is a free function and cannot reach the protected server_.
    CallCenterServer& Server() { return *server_; }

protected:
    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
};

INSTANTIATE_TEST_SUITE_P(Roads, NewJobInTheProgram, Roads::Both(), Roads::Name);

TEST_P(NewJobInTheProgram, NewJobFromTheMenuAndAnIncomingCallEndInTheJobList)
{
    frmMain* main = Start();
    ASSERT_NE(main, nullptr);
    auto* newJob = main->findChild<QAction*>(QStringLiteral("mnuFileNewJob"));
    ASSERT_TRUE(WaitFor([&] { return newJob->isEnabled(); }));
    newJob->trigger();
    frmNewJob* shared = JobEntryMenus::SharedWindow();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shared));
    newJob->trigger(); // the open window comes forward, unchanged
    EXPECT_EQ(JobEntryMenus::SharedWindow(), shared);

    Operator op{shared};
    op.TypeRoom(QStringLiteral("1108"));
    op.ChooseCode(QStringLiteral("1005"));
    op.AddRunnerItem(QStringLiteral("1"), QString());
    op.ClickSend();
    // The shared pointer turns null once the sent window is gone, so the next New Job would open a
    // fresh one.
    ASSERT_TRUE(WaitFor([] { return JobEntryMenus::SharedWindow() == nullptr; }));
    // A failed query or no row leaves the text empty, and the fatal check below then stops the
    // test before an empty number is looked for in the list.
    const QString jobId = [&] {
        Module_Common::Recordset rs;
        QString err;
        Module_Common::ExecRS(QStringLiteral("select nJobID from tbJobMaster where sRoomNo = '1108'"), rs, err);
        return rs.Text(0);
    }();
    ASSERT_FALSE(jobId.isEmpty());
    // The test does not ask for a reload: the program has to bring the new job into its list by
    // itself.
    EXPECT_TRUE(WaitFor([&] { return JobIds(main->grdJob).contains(jobId); })) << jobId.toStdString();
    EXPECT_TRUE(main->TmrReFresh()->isActive());

    // An incoming call opens a pre-filled window of its own.
    ASSERT_GE(server_->PushIncomingCall(QStringLiteral("1203"), QStringLiteral("51203"), QStringLiteral("David Lee"),
                                        QStringLiteral("G20444")),
              1);
    ASSERT_TRUE(WaitFor([&] { return OpenPopUp() != nullptr; }));
    Operator call{OpenPopUp()};
    EXPECT_EQ(call.Box("txtRoomNo")->text(), QStringLiteral("1203"));
    EXPECT_EQ(call.Box("txtExtNo")->text(), QStringLiteral("51203"));
    EXPECT_EQ(call.Box("txtCustID")->text(), QStringLiteral("G20444"));
    EXPECT_EQ(call.Box("txtCustName")->text(), QStringLiteral("David Lee"));
    EXPECT_EQ(call.Box("txtLang")->text(), QStringLiteral("JA")); // the room lookup ran first
    EXPECT_TRUE(call.Control<QLabel>("lblTitle")->text().startsWith(QStringLiteral("Receive New Job (")));
    call.ChooseCode(QStringLiteral("6001"));
    call.AddTbaItem();
    QPointer<frmNewJob> popUp = call.w;
    call.ClickSend();
    ASSERT_TRUE(WaitFor([&] { return popUp.isNull(); }));
    Module_Common::Recordset rs;
    QString err;
    ASSERT_TRUE(Module_Common::ExecRS(
        QStringLiteral("select nJobID, nAssignType from tbJobMaster where sRoomNo = '1203' and sJobCode = '6001'"), rs, err));
    EXPECT_EQ(rs.Text(1), QStringLiteral("1"));
    const QString callJob = rs.Text(0);
    EXPECT_TRUE(WaitFor([&] { return JobIds(main->grdJob).contains(callJob); })) << callJob.toStdString();
}

// The same program with the single-list window behind New Job (an incoming call still opens a
// tabbed window of its own).
class SingleListCallInTheProgram : public NewJobInTheProgram {
protected:
    QString LoadNewJob() const override { return QStringLiteral("2"); }
};

// A derived fixture does not inherit the TEST_P bodies of its base. Only tests declared for this
// class run here, which is why the common scenario is a function called from both suites.
INSTANTIATE_TEST_SUITE_P(Roads, SingleListCallInTheProgram, Roads::Both(), Roads::Name);

// A call comes in while the operator types a job in the window New Job opened: the call's window
// comes up without the keyboard, the keys typed go on into the job being typed, a code chosen in the
// call's window stays that window's, and the first job lists and stores the code its box shows.
void CallWhileTyping(NewJobInTheProgram& t, frmMain* main, const std::function<frmNewJob*()>& popUp)
{
    // The result of Start() is passed in unchecked, so it is checked here. A failed ASSERT leaves
    // only this function, which is enough as long as the calling tests do nothing after it.
    ASSERT_NE(main, nullptr);
    auto* newJob = main->findChild<QAction*>(QStringLiteral("mnuFileNewJob"));
    ASSERT_TRUE(WaitFor([&] { return newJob->isEnabled(); }));
    newJob->trigger();
    // Held through the common base class, since the settings decide whether New Job opens the
    // tabbed or the single-list window. The scenario must use only what both offer.
    QPointer<JobEntryForm> form = JobEntryMenus::SharedForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const JobEntryTests::Hands op{form};
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1206"));
    ASSERT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Rajesh Kumar"));
    JobEntryTests::EntryLinkFixture::ChooseCode(op, QStringLiteral("5001"));
    ASSERT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("5001 || Taxi Booking"));
    ASSERT_TRUE(op.Box("txtQuantity")->hasFocus());
    // No Enter follows, so the call arrives while the quantity is still being typed. The value
    // expected later is "2", which shows that it replaced the "1" and was not lost.
    Keyboard::Type(QStringLiteral("2"));

    // The call: its window shows, pre-filled, and the keyboard stays where the operator types.
    ASSERT_GE(t.Server().PushIncomingCall(QStringLiteral("1203"), QStringLiteral("51203"), QStringLiteral("David Lee"),
                                          QStringLiteral("G20444")),
              1);
    ASSERT_TRUE(WaitFor([&] { return popUp() != nullptr && popUp()->isVisible(); }));
    QPointer<frmNewJob> call = popUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(call));
    // However the platform shows it, the first window has the keyboard once the call's is up.
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == form.data(); }));
    EXPECT_EQ(QApplication::focusWidget(), op.Box("txtQuantity"));
    // No box is focused here on purpose: Enter and the text go wherever the keyboard is. The text
    // starts with digits, so keys that strayed into a quantity or code box would show up there.
    Keyboard::Key(Qt::Key_Return);
    Keyboard::Type(QStringLiteral("6101 at the porch"));
    const JobEntryTests::Hands callHands{call};
    EXPECT_EQ(op.Box("txtQuantity")->text(), QStringLiteral("2"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtOthers")->toPlainText(), QStringLiteral("6101 at the porch"));
    EXPECT_TRUE(callHands.Control<QPlainTextEdit>("txtOthers")->toPlainText().isEmpty());
    EXPECT_EQ(callHands.Box("txtRoomNo")->text(), QStringLiteral("1203"));

    // The operator goes to the call's window, chooses 6001 there and closes it with Esc.
    JobEntryTests::EntryLinkFixture::ChooseCode(callHands, QStringLiteral("6001"));
    EXPECT_EQ(callHands.Combo("cboCode")->currentText(), QStringLiteral("6001 || Wi-Fi Problem"));
    Keyboard::Key(Qt::Key_Escape);
    // Closing may hide the window or delete it, and either one will do.
    ASSERT_TRUE(WaitFor([&] { return call.isNull() || !call->isVisible(); }));

    // Back in the first job: its box still shows 5001, and Enter lists 5001 with the runner the
    // window proposed for it.
    ASSERT_TRUE(Keyboard::Focus(op.Control<QPlainTextEdit>("txtOthers")));
    EXPECT_EQ(op.Combo("cboCode")->currentText(), QStringLiteral("5001 || Taxi Booking"));
    Keyboard::Key(Qt::Key_Return);
    ASSERT_TRUE(op.Combo("cboIndv")->hasFocus());
    Keyboard::Key(Qt::Key_Return);
    QTreeWidget* items = op.List("lstJobItems");
    ASSERT_EQ(items->topLevelItemCount(), 1);
    // The cells are joined and searched as one text, so the check does not depend on which column
    // holds the code. The details "6101 at the porch" do not contain "6001", so they cannot upset
    // the opposite check below.
    EXPECT_TRUE(op.Row("lstJobItems", 0).join(QLatin1Char('|')).contains(QStringLiteral("5001")))
        << op.Row("lstJobItems", 0).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(op.Row("lstJobItems", 0).join(QLatin1Char('|')).contains(QStringLiteral("6001")));
    auto* toolbar = op.Control<QToolBar>("Toolbar1");
    QTest::mouseClick(toolbar->widgetForAction(form->findChild<QAction*>(QStringLiteral("Toolbar1_1"))),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form.isNull() || !form->isVisible(); }));
    Module_Common::Recordset rs;
    QString err;
    // Asks for both codes, so a job stored under the code chosen in the call's window would be
    // found as well.
    ASSERT_TRUE(Module_Common::ExecRS(QStringLiteral("select sJobCode, sOther from tbJobMaster where sRoomNo = '1206' "
                                                     "and (sJobCode = '5001' or sJobCode = '6001')"),
                                      rs, err));
    EXPECT_EQ(rs.Text(0), QStringLiteral("5001"));
    EXPECT_EQ(rs.Text(1), QStringLiteral("6101 at the porch"));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF()); // one job, of the code its window showed
}

TEST_P(NewJobInTheProgram, ACallWhileTypingLeavesTheKeysAndTheChosenCodeInTheirWindow)
{
    // OpenPopUp is protected, so it is handed over as a lambda made inside the test, which has
    // access to it.
    CallWhileTyping(*this, Start(), [this] { return OpenPopUp(); });
}

TEST_P(SingleListCallInTheProgram, ACallWhileTypingLeavesTheKeysAndTheChosenCodeInTheirWindow)
{
    CallWhileTyping(*this, Start(), [this] { return OpenPopUp(); });
}

} // namespace e2e_newjob
