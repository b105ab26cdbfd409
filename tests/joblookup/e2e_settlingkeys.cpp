// The settling windows at the keyboard alone: Alt+S, typed while a text box has the focus, sends
// the follow-up, the re-assignment and the courtesy call (the key is no letter typed into the box),
// and each window's button shows its key underlined.
#include "chinesecaptions.h"
#include "lockholder.h"
#include "settlingforms.h"

#include "foundation/stationworker.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/typeahead.h"
#include "serverlink/jobstatements.h"

#include "foundation/widgets/typeahead.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace e2e_settlingkeys {

using TestSupport::WaitFor;

// The window's runner box once it lists the runners, with the keyboard in it and emptied as a
// person empties it (Ctrl+A, Backspace); null when it lists none or cannot take the keyboard.
QComboBox* EmptiedRunnerBox(QWidget* window, Form form)
{
    auto* runners = window->findChild<QComboBox*>(form == Form::FollowUp ? QStringLiteral("cboRunner")
                                                                         : QStringLiteral("cboIndv"));
    if (!runners || !WaitFor([runners] { return runners->count() > 0; }) || !Keyboard::Focus(runners))
        return nullptr;
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Backspace);
    return runners;
}

class SettlingKeys : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
    // The caption the window's one command shows.
    static QString ButtonCaption(Form f, QWidget* w)
    {
        if (f == Form::FollowUp) {
            auto* toolbar = Control<QToolBar>(w, "Toolbar1");
            auto* button = qobject_cast<QToolButton*>(
                toolbar->widgetForAction(w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))));
            return button ? button->text() : QString();
        }
        return Control<QPushButton>(w, f == Form::Assign ? "cmdUpdate" : "cmdSave")->text();
    }
    // The form opened on the job as the job list opens it, untouched, once it is on the screen
    // and active (as the window manager makes a new window); null, after a failure, otherwise.
    static QPointer<QWidget> OpenActive(Form f, const QString& job)
    {
        QWidget* w = f == Form::Assign ? static_cast<QWidget*>(JobLookupWindows::OpenAssignJobWindow(job))
                                       : JobLookupWindows::OpenCourtesyWindow(job);
        EXPECT_NE(w, nullptr) << FormName(f) << " of job " << job.toStdString();
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        // The person acts once the window shows the job: a Send given while it reads the job as it
        // opens is not done (the window tells them to give it again).
        EXPECT_TRUE(TestSupport::SettleStationWorker());
        if (QApplication::activeWindow() != w)
            w->activateWindow();
        if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 10000)) {
            ADD_FAILURE() << FormName(f) << " did not become active";
            return nullptr;
        }
        QCoreApplication::processEvents();
        return w;
    }
};

TEST_P(SettlingKeys, AltSSendsEachSettlingWindowFromItsTextBox)
{
    const struct {
        Form form;
        const char* job;
        const char* box; // where the focus is
        const char* caption;
        const char* storedSql;
        const char* stored;
    } cases[] = {
        {Form::FollowUp, "10003", "txtMessage", "&Send",
         "select nStatus from tbJobMaster where nJobID = 10003", "0"},
        {Form::Assign, "10001", "cboIndv", "Update (&S)",
         "select sAssignToDept from tbJobMaster where nJobID = 10001", "Ben Tan"},
        {Form::Courtesy, "10002", "txtComment", "&Save",
         "select Agent from tbCourtesy where JobID = 10002 and Agent = 'Mary'", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(ButtonCaption(c.form, alive), QLatin1String(c.caption));
        ASSERT_TRUE(Keyboard::Focus(Control(alive, c.box)));
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Rows(QLatin1String(c.storedSql)), QStringList{QLatin1String(c.stored)});
    }
    // The follow-up's remark is what was typed: Alt+S added no "s" to it.
    const QStringList remark = Rows(
        QStringLiteral("select sRemarks from tbJobFollowUp where nJobID = 10003 order by FollowUpIdx desc"));
    ASSERT_FALSE(remark.isEmpty());
    EXPECT_TRUE(remark.first().endsWith(QStringLiteral("Air-con fixed"))) << remark.first().toStdString();
}

// The re-assignment and the courtesy call open with the keyboard in the box to fill first (the
// runner; who made the call): what the operator types at once lands there, and Alt+S sends it.
// A call saved with "Call Made By" left empty is recorded without an agent, as before.
TEST_P(SettlingKeys, EachWindowOpensWithTheKeyboardInItsFirstBox)
{
    const struct {
        Form form;
        const char* job;
        const char* box;
        const char* typed;
        const char* storedSql;
        const char* stored;
    } cases[] = {
        {Form::Assign, "10001", "cboIndv", "ben",
         "select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001", "Ben Tan|3102"},
        {Form::Courtesy, "10002", "txtAgent", "Mary", "select Agent from tbCourtesy where JobID = 10002",
         "Mary"},
        {Form::Courtesy, "10003", "txtAgent", "",
         "select coalesce(Agent, '') from tbCourtesy where JobID = 10003", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form) + std::string(" ") + c.typed);
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenActive(c.form, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        QWidget* focused = Keyboard::Focused();
        EXPECT_EQ(focused ? focused->objectName() : QString(), QLatin1String(c.box));
        Keyboard::Type(QLatin1String(c.typed));
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        delete alive.data();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Rows(QLatin1String(c.storedSql)), QStringList{QLatin1String(c.stored)});
    }
}

// The runner box at the keyboard: the first letters of a name choose its runner, the arrow keys
// move through the directory and Enter keeps the runner shown; Alt+S re-assigns the job to that
// runner.
TEST_P(SettlingKeys, TheRunnerBoxTakesANameOrItsFirstLettersAndTheArrows)
{
    using K = Keyboard::Stroke;
    const struct {
        const char* name;
        std::vector<K> keys;
        const char* runner;
    } cases[] = {
        {"first letters", {{"ben"}}, "Ben Tan"},
        {"the whole name, Enter", {{"Ben Tan"}, {nullptr, Qt::Key_Return}}, "Ben Tan"},
        {"capitals", {{"CHL"}}, "Chloe Lim"},
        {"letters, Down, Enter", {{"ben"}, {nullptr, Qt::Key_Down}, {nullptr, Qt::Key_Return}}, "Chloe Lim"},
        {"letters, Down, Up, Enter",
         {{"chl"}, {nullptr, Qt::Key_Down}, {nullptr, Qt::Key_Up}, {nullptr, Qt::Key_Return}},
         "Chloe Lim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenActive(Form::Assign, QStringLiteral("10001"));
        ASSERT_FALSE(alive.isNull());
        ASSERT_TRUE(TestSupport::SettleStationWorker()); // the operator sees the runners listed
        auto* runners = Control<QComboBox>(alive, "cboIndv");
        ASSERT_GT(runners->count(), 0);
        const QString runner = QLatin1String(c.runner);
        Keyboard::Press(c.keys);
        EXPECT_EQ(runners->currentText().section(QStringLiteral("||"), 0, 0).trimmed(), runner);
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        delete alive.data();
        EXPECT_EQ(Rows(QStringLiteral("select sAssignToDept from tbJobMaster where nJobID = 10001")),
                  QStringList{runner});
    }
}

// Update with no new assignee (no runner chosen, or the free-text option without a name) stores
// nothing, says so in one box and puts the keyboard in the box to fill, wherever it was; what is
// typed there next is re-assigned with the next Alt+S.
TEST_P(SettlingKeys, UpdateWithNoRunnerIsRefusedAndTheKeyboardGoesToTheRunnerBox)
{
    using K = Keyboard::Stroke;
    const struct {
        const char* name;
        std::vector<K> keys; // typed into the runner box first
        const char* optType; // the option chosen with Space ("" = none)
        const char* from;    // the box whose Alt+S, or the button whose Space, updates
        const char* box;     // where the keyboard is then
        const char* told;    // how the box begins
        const char* next;    // typed there next
        const char* stored;  // sAssignToDept|sAssignToUser then
    } cases[] = {
        {"nothing typed, Alt+S",
         {},
         "",
         "cboIndv",
         "cboIndv",
         "No runner chosen: job 10001 was not re-assigned. Type the first",
         "ben",
         "Ben Tan|3102"},
        {"letters no runner begins with",
         {{"xy"}},
         "",
         "cboIndv",
         "cboIndv",
         "No runner's name or number begins with \"xy\": job 10001 was not re-assigned. The text stays",
         "chl",
         "Chloe Lim|3103"},
        {"a letter, then Backspace",
         {{"c"}, {nullptr, Qt::Key_Backspace}},
         "",
         "cboIndv",
         "cboIndv",
         "No runner chosen: job 10001 was not re-assigned. Type the first",
         "ben",
         "Ben Tan|3102"},
        {"Space on Update",
         {},
         "",
         "cmdUpdate",
         "cboIndv",
         "No runner chosen: job 10001 was not re-assigned. Type the first",
         "ben",
         "Ben Tan|3102"},
        {"the free-text option without a name",
         {{"ben"}},
         "optType_1",
         "optType_1",
         "txtAssign",
         "No runner chosen: job 10001 was not re-assigned. Type the new assignee's name",
         "Night desk",
         "Night desk|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QStringList before =
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001"));
        const QStringList followUps =
            Rows(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10001"));
        QPointer<QWidget> alive = OpenActive(Form::Assign, QStringLiteral("10001"));
        ASSERT_FALSE(alive.isNull());
        Keyboard::Press(c.keys);
        if (*c.optType)
            Keyboard::KeyInto(Control(alive, c.optType), Qt::Key_Space);
        const bool button = QLatin1String(c.from) == QLatin1String("cmdUpdate");
        ASSERT_TRUE(Keyboard::Focus(Control(alive, c.from)));
        Keyboard::Key(button ? Qt::Key_Space : Qt::Key_S, button ? Qt::NoModifier : Qt::AltModifier);

        // Alt+S presses the button as a click does, a moment later.
        WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); });
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QLatin1String(c.told)))
            << MsgBoxSeam::ShownTexts().first().toStdString();
        EXPECT_TRUE(alive->isVisible());
        QWidget* focused = Keyboard::Focused();
        EXPECT_EQ(focused ? focused->objectName() : QString(), QLatin1String(c.box));
        EXPECT_EQ(
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001")),
            before);
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10001")), followUps);
        EXPECT_EQ(listsChanged_->size(), 0);

        // The operator selects what the box holds, types the assignee over it where the keyboard
        // now is, and updates again.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Type(QLatin1String(c.next));
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        delete alive.data();
        EXPECT_EQ(
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001")),
            QStringList{QLatin1String(c.stored)});
        listsChanged_->clear();
    }
}

// Enter in the runner box before a runner is chosen (the box empty or emptied, or letters no
// name begins with, kept as typed) chooses none, not the directory's first entry nor the runner
// shown before: one box says so and the keyboard stays in the box; Alt+S then re-assigns
// nothing. The runner typed next is the one re-assigned.
TEST_P(SettlingKeys, EnterBeforeARunnerIsChosenIsToldAndChoosesNone)
{
    using K = Keyboard::Stroke;
    const QString none = QStringLiteral(
        "No runner chosen: job 10001 was not re-assigned. Type the first letters of the new runner's name in the "
        "list (or choose the runner with the arrow keys), then Update.");
    const struct {
        const char* name;
        std::vector<K> keys; // before Enter
        const char* shown;   // what the box shows then
    } cases[] = {
        {"the box empty", {}, ""},
        {"letters no name begins with", {{"xy"}}, "xy"},
        {"a letter, then Backspace", {{"c"}, {nullptr, Qt::Key_Backspace}}, ""},
        {"a runner's first letter, then one no name continues", {{"cav"}}, "cav"},
    };
    for (const auto& c : cases) {
        const QString told = *c.shown ? JobStatements::NoSuchRunnerText(QLatin1String(c.shown), 10001) : none;
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QStringList before =
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001"));
        QPointer<QWidget> alive = OpenActive(Form::Assign, QStringLiteral("10001"));
        ASSERT_FALSE(alive.isNull());
        auto* runners = Control<QComboBox>(alive, "cboIndv");
        Keyboard::Press(c.keys);
        Keyboard::Enter();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{told});
        EXPECT_EQ(runners->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(runners->currentIndex(), -1);
        QWidget* focused = Keyboard::Focused();
        EXPECT_EQ(focused ? focused->objectName() : QString(), QStringLiteral("cboIndv"));

        // Alt+S re-assigns to nobody.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); });
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{told});
        EXPECT_EQ(
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001")),
            before);

        // The runner typed then over what the box holds, with Enter, is the one re-assigned.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Type(QStringLiteral("chl"));
        Keyboard::Enter();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); })) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        delete alive.data();
        EXPECT_EQ(
            Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = 10001")),
            QStringList{QStringLiteral("Chloe Lim|3103")});
        // The next case starts from the job as the demo has it.
        Direct(QStringLiteral("update tbJobMaster set sAssignToDept = 'Aisha Rahman', sAssignToUser = '3101' "
                              "where nJobID = 10001"));
    }
}

// The runner boxes of the follow-up and the re-assignment find a runner by name or by number
// (the follow-up lists "60-3101 - Aisha Rahman", the re-assignment "Aisha Rahman || 60-3101;3101"),
// by keys or a paste at the focused box; Alt+S then settles or re-assigns the job with the runner
// the box shows.
TEST_P(SettlingKeys, ARunnerIsFoundByNameOrByNumber)
{
    using K = Keyboard::Stroke;
    const struct {
        Form form;
        const char* name;
        std::vector<K> keys;
        const char* pasted;
        const char* stored; // the settling runner's id, or the runner re-assigned to
    } cases[] = {
        {Form::FollowUp, "a name's first letters", {{"ai"}}, nullptr, "60-3101"},
        {Form::FollowUp, "another name's", {{"ben"}}, nullptr, "60-3102"},
        {Form::FollowUp, "a whole name pasted", {}, "Ben Tan", "60-3102"},
        {Form::FollowUp, "a name in small letters", {{"chloe l"}}, nullptr, "60-3103"},
        {Form::FollowUp, "a number", {{"60-3105"}}, nullptr, "60-3105"},
        {Form::Assign, "a calling number", {{"60-3103"}}, nullptr, "Chloe Lim"},
        {Form::Assign, "a pager number pasted", {}, "3104", "Daniel Wong"},
        {Form::Assign, "a whole name pasted", {}, "esther ng", "Esther Ng"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormName(c.form)) + ", " + c.name);
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, QStringLiteral("10001"));
        ASSERT_FALSE(alive.isNull());
        QComboBox* runners = EmptiedRunnerBox(alive, c.form);
        ASSERT_NE(runners, nullptr);
        Keyboard::Press(c.keys);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(QLatin1String(c.pasted));
            Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_GE(ListTypeAhead::ShownEntry(runners), 0) << runners->currentText().toStdString();
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); })) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        delete alive.data();
        EXPECT_EQ(Rows(QStringLiteral("select %1 from tbJobMaster where nJobID = 10001")
                           .arg(c.form == Form::FollowUp ? QStringLiteral("sSettledBy") : QStringLiteral("sAssignToDept"))),
                  QStringList{QLatin1String(c.stored)});
        // The next case starts from the job as the demo has it.
        Direct(QStringLiteral("update tbJobMaster set nStatus = 1, sSettledBy = null, sAssignToDept = 'Aisha Rahman', "
                              "sAssignToUser = '3101' where nJobID = 10001"));
    }
    QGuiApplication::clipboard()->clear();
}

// In Chinese, a runner box left without a runner says so in Chinese when Enter is pressed in it:
// the re-assignment's box empty or holding letters no runner begins with, the follow-up's with
// such letters. Nothing is stored and the letters stay in the box.
TEST_P(SettlingKeys, ARunnerBoxWithoutARunnerIsToldInTheChosenLanguage)
{
    using K = Keyboard::Stroke;
    const TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    const struct {
        Form form;
        const char* name;
        std::vector<K> keys;
        const char* told;
    } cases[] = {
        {Form::Assign, "the re-assignment's box empty", {},
         "未选择执行人：工作 10001 未重新指派。 请在列表中键入新执行人姓名的开头几个字母（或用方向键选择执行人），然后按“更新”。"},
        {Form::Assign, "letters no runner begins with", {{"xy"}},
         "没有执行人的姓名或号码以“xy”开头：工作 10001 未重新指派。文字保留在执行人框中：请更正（退格键），或从其列表中选择执行人，"
         "然后按“更新”。"},
        {Form::FollowUp, "the follow-up's letters no runner begins with", {{"xy"}},
         "没有执行人的姓名或号码以“xy”开头，因此未选择执行人，也未发送任何内容。文字保留在执行人框中：请更正（退格键），或从其列表中"
         "选择执行人。"},
    };
    const QString job = QStringLiteral("select nStatus, sAssignToDept, sAssignToUser, sSettledBy from tbJobMaster where nJobID = 10001");
    const QString followUps = QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10001");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FormName(c.form)) + ", " + c.name);
        const QStringList before = Rows(job);
        const QStringList followUpsBefore = Rows(followUps);
        QPointer<QWidget> alive = OpenShown(c.form, QStringLiteral("10001"));
        ASSERT_FALSE(alive.isNull());
        QComboBox* runners = EmptiedRunnerBox(alive, c.form);
        ASSERT_NE(runners, nullptr);
        MsgBoxSeam::Clear();
        Keyboard::Press(c.keys);
        Keyboard::Enter();
        WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); });
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(runners->currentText(), c.keys.empty() ? QString() : QStringLiteral("xy"));
        EXPECT_EQ(Rows(job), before);
        EXPECT_EQ(Rows(followUps), followUpsBefore);
        delete alive.data();
    }
}

// The follow-up opened, as the job list opens it, while another station holds the job table (its
// read of the job waits, then gives up and says so): the keyboard is in the remark, so what the
// operator types at once is the remark, and the status list neither drops down (a blank would
// open it) nor takes the letters. Once the other station is done, Send reads the job afresh, and
// the next Send stores the remark as typed.
TEST_P(SettlingKeys, TheFollowUpOpenedUnderALockTakesWhatIsTypedIntoItsRemark)
{
    Globals::Workstation.LockWaitSeconds = 2;
    Roads::LockHolder other(road_, dbFile_,
                            road_ == Roads::Road::Odbc ? QStringLiteral("LOCK TABLE tbJobMaster IN ACCESS EXCLUSIVE MODE")
                                                       : QStringLiteral("BEGIN EXCLUSIVE"),
                            60000);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    MsgBoxSeam::Clear();
    QPointer<QWidget> w = JobLookupWindows::OpenFollowUpWindow(QStringLiteral("10003"), QStringLiteral("Opened"));
    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 10000));
    Keyboard::Type(QStringLiteral("Air con fixed"));
    auto* status = Control<QComboBox>(w, "cboStatus");
    auto* remark = Control<QPlainTextEdit>(w, "txtMessage");
    EXPECT_FALSE(status->view()->isVisible()) << "the status list dropped down";
    EXPECT_EQ(status->currentIndex(), 0);
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("Air con fixed"));
    EXPECT_TRUE(WaitFor([] { return MsgBoxSeam::ShownTexts().join(u'\n').contains(
                                 QStringLiteral("could not be read as this window opened")); },
                        30000))
        << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    other.Release();
    other.Join();

    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(Keyboard::Focus(remark));
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_S, Qt::AltModifier); // reads the job afresh and shows it
    EXPECT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("Air con fixed"));
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return w.isNull(); })) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QStringList stored = Rows(
        QStringLiteral("select sRemarks from tbJobFollowUp where nJobID = 10003 order by FollowUpIdx desc"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.first().endsWith(QStringLiteral("Air con fixed"))) << stored.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingKeys, Roads::Both(), Roads::Name);

// With the program's own keys, as the start-up installs them.
class SettlingAltChords : public SettlingKeys {
protected:
    KeyRoads::ProgramKeys keys_;
};

// Alt+M then X, the main window's Exit typed in the follow-up, types no "m" into the remark; nor
// does Alt+X: an Alt chord that is no access key of the window types nothing, with the bell, and
// the plain keys around it are typed as always. The same while the station waits for its worker:
// the keys are held meanwhile and, delivered once the wait is over, type what they type at once.
TEST_P(SettlingAltChords, AnAltChordTypesNoLetterIntoTheRemark)
{
    const struct {
        const char* name;
        const char* job;
        bool wait;
    } cases[] = {{"at once", "10001", false}, {"during a wait", "10002", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(Form::FollowUp, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        auto* remark = Control<QPlainTextEdit>(alive, "txtMessage");
        ASSERT_TRUE(Keyboard::Focus(remark));
        Keyboard::Key(Qt::Key_End, Qt::ControlModifier);
        const int bells = ListTypeAhead::BellsRung();
        auto press = [] {
            Keyboard::Type(QStringLiteral(" ok"));
            Keyboard::Key(Qt::Key_M, Qt::AltModifier);
            Keyboard::Type(QStringLiteral("x"));
            Keyboard::Key(Qt::Key_X, Qt::AltModifier);
            Keyboard::Type(QStringLiteral("!"));
        };
        if (!c.wait) {
            press();
        } else {
            // The keys come while a work of the station's waits behind one of the test's.
            ASSERT_TRUE(TestSupport::GiveDuringAWait(press, [] {
                Module_Common::RunOnStationWorker(Module_Common::MainConnectionLogin(),
                                                  [](QSqlDatabase&, QString&) { return true; });
            })) << "no key was pressed during the wait";
        }
        const QString typed = QStringLiteral("Air-con fixed okx!");
        EXPECT_TRUE(WaitFor([&] { return remark->toPlainText() == typed; }))
            << remark->toPlainText().toStdString();
        EXPECT_EQ(ListTypeAhead::BellsRung(), bells + 2) << "a bell for each Alt chord";
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString stored =
            Rows(QStringLiteral(
                     "select sRemarks from tbJobFollowUp where nJobID = %1 order by FollowUpIdx desc")
                     .arg(QLatin1String(c.job)))
                .value(0);
        EXPECT_TRUE(stored.endsWith(typed)) << stored.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingAltChords, Roads::Both(), Roads::Name);

} // namespace e2e_settlingkeys
