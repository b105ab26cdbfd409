// The level-0 runner rule and the runner lookups over a prepared call-center
// database: which runner each road proposes, by the time of day or the scheduled time.
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/runnerlookup.h"
#include "jobentry/runnerrule.h"
#include "testsupport.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

using JobEntry::RunnerRule;
using JobEntry::RunnerRuleResult;
using JobEntry::RunnerRuleVariant;
using JobEntry::RunnerStage;

namespace {

// Runs a script of statements, each ending with ";" at the end of a line.
bool RunScript(QSqlDatabase& db, const QString& script, QString& err)
{
    // Lines are gathered until one ends in ";", which lets a statement span several lines; Qt's
    // SQLite driver runs one statement per exec. Text after the last ";" is not run, and a ";"
    // that ends a line inside a string or trigger body would cut the statement there.
    QString statement;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        // Comment lines are left out even between the lines of a statement, so a ";" at the end of
        // a comment does not cut it.
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            QSqlQuery q(db);
            // The first failure ends the script, and the statements before it stay in effect. The
            // failing statement is added to the error text, since the driver's message alone does
            // not tell which one it was.
            if (!q.exec(statement)) {
                err = q.lastError().text() + QStringLiteral(" in ") + statement;
                return false;
            }
            statement.clear();
        }
    }
    return true;
}

// The call paths of a small hotel. Day runner P100 on the job code's own path from 08:00 to
// 15:59:59, evening runner P101 from 12:00; a level-1 pager that must never be proposed; a path
// across midnight that never applies; a path that names a pager missing from the directory.
const char* const Fixture = R"(
INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName) VALUES
 ('P100', 'C100', 'Code Day'), ('P101', 'C101', 'Code Evening'), ('P102', 'C102', 'Code Site GW'),
 ('P200', 'C200', 'Room Type'), ('P201', 'C201', 'Room Type Night'),
 ('P300', 'C300', 'Room Code'), ('P400', 'C400 ', ' Loc Floor'), ('P410', 'C410', 'Loc Id'),
 ('P500', 'C500', 'Floor Type'), ('P501', 'C501', 'Floor Site GW'),
 ('P600', 'C600', 'Diverted Away'), ('P610', 'C610', 'Divert Target'),
 ('P650', 'C650', 'Diverted Outside'), ('P900', 'C900', 'Level One');
INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) VALUES
 ('P600', 'C600', 'P610', 'C610'), ('P610', 'C610', 'P100', 'C100'), ('P650', 'C650', 'P700', 'C700');
INSERT INTO tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime) VALUES
 ('CODE', 0, 'P100', '080000', '155959'), ('CODE', 0, 'P101', '120000', '235959'),
 ('CODE', 1, 'P900', '000000', '235959'), ('CODE-GW', 0, 'P102', '000000', '235959'),
 ('NIGHT', 0, 'P100', '220000', '060000'), ('MISSING', 0, 'P404', '000000', '235959'),
 ('SCHED', 0, 'P101', '200000', '210000'),
 ('RT', 0, 'P200', '060000', '215959'), ('RT', 0, 'P201', '220000', '235959'),
 ('RC', 0, 'P300', '000000', '235959'),
 ('DV', 0, 'P600', '000000', '235959'), ('DV2', 0, 'P650', '000000', '235959'),
 ('LF', 0, 'P400', '000000', '235959'), ('LI', 0, 'P410', '000000', '235959'),
 ('FL', 0, 'P500', '000000', '235959'), ('FL-GW', 0, 'P501', '000000', '235959'),
 ('FLX', 0, 'P404', '000000', '235959');
INSERT INTO tbEscalationByJobcode (sJobCode, sPath, sSite) VALUES
 ('1001', 'CODE', 'HT'), ('1008', 'CODE', 'HT'), ('1008', 'CODE-GW', 'GW'), ('1002', 'MISSING', ''), ('1003', 'NIGHT', ''),
 ('1007', 'SCHED', ''), ('2002', 'MISSING', '');
INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, sPath) VALUES
 ('1101', '001', 0, 'RT'), ('1102', '001', 0, 'DV'), ('1103', '001', 0, 'DV2'), ('O''Neil', '001', 0, 'RT');
INSERT INTO tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, sPath) VALUES ('1101', '1005', 0, 'RC');
INSERT INTO tbJobExpireLocationByRoom (sPath, sFloor, sJobCode) VALUES ('LF', '3', '2001'), ('LI', 'L305', '');
INSERT INTO tbJobExpireLocation (sPath, sJobType, sFloor, sSite) VALUES
 ('FL', '002', '5', ''), ('FL-GW', '002', '5', 'GW'), ('FLX', '002', '7', '');
)";

// A job-entry window without a window: the runner combo is a real combo box, the rest plain values.
class FakeEntryWindow : public JobEntry::RunnerRuleWindow {
public:
    // The loaded entry has blanks around ";" and the proposed one, "Code Day || C100;P100", has
    // not. Compared as texts they differ, so a proposal for this runner adds a second entry.
    FakeEntryWindow()
    {
        combo.addItem(QStringLiteral("Code Day || C100 ; P100")); // the loaded form of an entry
        // Qt makes the first item added to an empty combo the current one, so the choice has to be
        // cleared for the window to start without a runner.
        combo.setCurrentIndex(-1);
    }
    // The way the rule hands its proposal to the window. Repeated proposals of the same text are
    // expected to choose the entry already there.
    void SelectOrAddRunner(const QString& entry) override
    {
        // "" proposes no runner: none is chosen, as on the windows.
        if (entry.isEmpty())
            combo.setCurrentIndex(-1);
        else
            Module_Common::SelectOrAddListItem(&combo, entry);
    }
    // Keeps the last caption, so a test can tell whether the rule wrote one at all and, if so,
    // whether it was cleared or filled.
    void SetDivertCaption(const QString& text) override { divert = text; }
    QString FloorText() const override { return floor; }
    QString SelectedLocationId() const override { return locationId; }
    bool IsSingleListForm() const override { return singleList; }
    QTime ScheduledTime() const override { return scheduled; }
    bool IsScheduleMode() const override { return scheduleMode; }
    QString RoomText() const override { return room; }
    bool IsGuestRoomMode() const override { return guestRoom; }

    // Gives an empty text when no entry is chosen, which the cases use as "no runner".
    QString Selected() const { return combo.currentText(); }

    QComboBox combo;
    // A start value the rule would not write itself. It separates "caption left alone" from
    // "caption set to empty", two outcomes that differ between the stages.
    QString divert = QStringLiteral("(untouched)");
    QString floor;
    QString locationId;
    QString room;
    bool guestRoom = true;
    bool singleList = false;
    bool scheduleMode = false;
    QTime scheduled;
};

class RunnerDb : public TestSupport::ProgramFolderFixture {
protected:
    // Builds a new SQLite file from the schema and the call paths, then sets the globals the rule
    // reads. The connections are reset first so that the lookups open this file and not one left
    // from an earlier test.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Module_Common::ResetConnections();
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = QStringLiteral("calls.db");
        {
            // This handle must be out of scope before removeDatabase below, because Qt expects no
            // live handle to a connection that is being removed.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("runnerseed"));
            db.setDatabaseName(Path(QStringLiteral("calls.db")));
            ASSERT_TRUE(db.open());
            QString err;
            ASSERT_TRUE(RunScript(
                db, TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql")), err))
                << err.toStdString();
            ASSERT_TRUE(RunScript(db, QString::fromUtf8(Fixture), err)) << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("runnerseed"));
        Globals::Workstation.EscMode = true;
        Globals::Workstation.ExpireLocationByRoom = false;
        // At 09:00 the windows of P100 on path CODE and P200 on path RT are open, and a fixed
        // clock keeps the results independent of when the tests run.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0, 0)));
    }
    void TearDown() override
    {
        // The tests change these globals freely, so they are put back here for whatever runs next
        // in the same process.
        Module_Common::ResetConnections();
        Globals::Workstation.DataSource = QStringLiteral("VuviVedari.mdb");
        Globals::Workstation.EscMode = true;
        Globals::Workstation.ExpireLocationByRoom = false;
        ProgramFolderFixture::TearDown();
    }
    // Sets the choice and the room box together, as the rule reads both. The choice gets the
    // trimmed room while the window keeps the text as typed. With setLookupCode false the lookup
    // code is cleared, so a code found there later was put there by the rule.
    void Choose(const QString& code, const QString& room, bool setLookupCode = true)
    {
        window.Choice().code = code;
        window.Choice().room = room.trimmed();
        window.Choice().lookupCode = setLookupCode ? code : QString();
        window.room = room;
    }

    FakeEntryWindow window;
};

enum class Road { NewJobList, NewJobCode, NewJob2ListHT, NewJob2ListGW, NewJob2Code, Picker };

// The list road of the second window takes two sites. With GW for both, code 1008 leads to path
// CODE-GW and P102, where HT leads to CODE and P100, and a common area on floor 5 leads to FL-GW
// and P501 in place of FL and P500.
RunnerRuleVariant VariantOf(Road road)
{
    switch (road) {
    case Road::NewJobList: return RunnerRuleVariant::NewJobListRoad();
    case Road::NewJobCode: return RunnerRuleVariant::NewJobCodeRoad();
    case Road::NewJob2ListHT: return RunnerRuleVariant::NewJob2ListRoad(QStringLiteral("HT"), QString());
    case Road::NewJob2ListGW:
        return RunnerRuleVariant::NewJob2ListRoad(QStringLiteral("GW"), QStringLiteral("GW"));
    case Road::NewJob2Code: return RunnerRuleVariant::NewJob2CodeEnter();
    case Road::Picker: return RunnerRuleVariant::JobTemplatePicker();
    }
    // Not reached for the enumerators above; it gives the function a value on its closing path.
    return {};
}

// One run of the rule. An empty expected entry means that nothing is chosen in the combo, and the
// expected boxes are the messages in the order they appear. The divert text is "(untouched)" where
// the stage must not write a caption and empty where the stage clears it.
struct RuleCase {
    const char* name;
    Road road;
    const char* code;
    const char* room;
    bool guestRoom;
    const char* floor;
    QTime now;
    std::optional<QTime> scheduled; // schedule mode with this time
    bool escMode;
    const char* expectedEntry;
    RunnerStage expectedStage;
    bool expectedFound;
    const char* expectedDivert;
    QStringList expectedBoxes;
};

} // namespace

// The job code's own path is tried first. When it gives no runner, a guest room goes to the room
// lookup, and a common area goes to the location lookup and then to the floor path. A pager that
// is missing from the directory counts as no runner on the code path and the floor path, so code
// 1002, which leads to P404, moves on to the room.
TEST_F(RunnerDb, RuleProposesTheRunnerOfTheFirstStageThatApplies)
{
    const QTime t9(9, 0, 0);
    // An empty room is treated differently by road. On the list road it is reported and stops the
    // rule, and with a missing pager on the code path it is reported twice. The code road reports
    // it beside a runner from the code path, but otherwise goes on to the lookups. The picker has
    // its own text and stays silent on the code path.
    const QString RoomBox = RunnerRule::RoomMessage();
    // Shown when the room lookup ends without a runner. With EscMode False that lookup tries the
    // room with the job code and then with the job type, yet room 1999, which has neither, must
    // give one box and not two.
    const QString NoRunnerBox = QStringLiteral("No Runner is assigned for this job!");
    // Windows include both ends. For code 1001, 08:00:00 gives P100; at 15:59:59 P101 is open too,
    // since 12:00, but the earlier start wins; 16:00:00 leaves P101; 07:59:59 is before both, so
    // room 1101 gives P200. Path NIGHT runs from 220000 to 060000, and no time is both after the
    // start and before the end. P600 is diverted to P610, and although P610 is itself diverted to
    // P100, P610 is proposed. P700 is not in the directory, so its entry has an empty name.
    const RuleCase cases[] = {
        // The job code's own path, its window at both ends, the earlier start winning.
        {"code path at start",
         Road::NewJobList,
         "1001",
         "1101",
         true,
         "",
         QTime(8, 0, 0),
         {},
         true,
         "Code Day || C100;P100",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"code path at end, earlier start wins",
         Road::NewJobList,
         "1001",
         "1101",
         true,
         "",
         QTime(15, 59, 59),
         {},
         true,
         "Code Day || C100;P100",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"code path one second after",
         Road::NewJobList,
         "1001",
         "1101",
         true,
         "",
         QTime(16, 0, 0),
         {},
         true,
         "Code Evening || C101;P101",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"before every code window: room by job type",
         Road::NewJobList,
         "1001",
         "1101",
         true,
         "",
         QTime(7, 59, 59),
         {},
         true,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"window across midnight never applies",
         Road::NewJobList,
         "1003",
         "1101",
         true,
         "",
         QTime(23, 0, 0),
         {},
         true,
         "Room Type Night || C201;P201",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"site of the guest property",
         Road::NewJob2ListHT,
         "1008",
         "1101",
         true,
         "",
         t9,
         {},
         true,
         "Code Day || C100;P100",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"other site of the guest property",
         Road::NewJob2ListGW,
         "1008",
         "1101",
         true,
         "",
         t9,
         {},
         true,
         "Code Site GW || C102;P102",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"code path with empty room: told, still proposed",
         Road::NewJobCode,
         "1001",
         "",
         true,
         "",
         t9,
         {},
         true,
         "Code Day || C100;P100",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {RoomBox}},
        {"picker: no message on the code path",
         Road::Picker,
         "1001",
         "",
         true,
         "",
         t9,
         {},
         true,
         "Code Day || C100;P100",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        // Guest rooms by EscMode.
        {"pager missing from directory: room lookup",
         Road::NewJobList,
         "1002",
         "1101",
         true,
         "",
         t9,
         {},
         true,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"EscMode False: room and job code",
         Road::NewJobList,
         "1005",
         "1101",
         true,
         "",
         t9,
         {},
         false,
         "Room Code || C300;P300",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"EscMode True: room and job type",
         Road::NewJobList,
         "1005",
         "1101",
         true,
         "",
         t9,
         {},
         true,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"EscMode False without code path: job type, no box",
         Road::NewJobList,
         "1006",
         "1101",
         true,
         "",
         t9,
         {},
         false,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"neither: one box, combo unchanged",
         Road::NewJobList,
         "1006",
         "1999",
         true,
         "",
         t9,
         {},
         false,
         "",
         RunnerStage::RoomLookup,
         false,
         "(untouched)",
         {NoRunnerBox}},
        {"room with a quote is a value, not SQL",
         Road::NewJobCode,
         "1006",
         "O'Neil",
         true,
         "",
         t9,
         {},
         true,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"list road, empty room: only the message",
         Road::NewJobList,
         "1006",
         "",
         true,
         "",
         t9,
         {},
         true,
         "",
         RunnerStage::StoppedAtRoomCheck,
         false,
         "(untouched)",
         {RoomBox}},
        {"list road, empty room, missing pager: message twice",
         Road::NewJobList,
         "1002",
         "",
         true,
         "",
         t9,
         {},
         true,
         "",
         RunnerStage::StoppedAtRoomCheck,
         false,
         "(untouched)",
         {RoomBox, RoomBox}},
        {"picker room check has its own text",
         Road::Picker,
         "1006",
         "",
         true,
         "",
         t9,
         {},
         true,
         "",
         RunnerStage::StoppedAtRoomCheck,
         false,
         "(untouched)",
         {RunnerRule::PickerRoomMessage()}},
        {"code road, empty room: lookups run anyway",
         Road::NewJobCode,
         "1006",
         "",
         true,
         "",
         t9,
         {},
         true,
         "",
         RunnerStage::RoomLookup,
         false,
         "(untouched)",
         {NoRunnerBox}},
        // Diverts, one step only.
        {"divert replaces the pager",
         Road::NewJobList,
         "1006",
         "1102",
         true,
         "",
         t9,
         {},
         true,
         "Divert Target || C610;P610",
         RunnerStage::RoomLookup,
         true,
         "Diverted from: P600",
         {}},
        {"divert target outside the directory",
         Road::NewJobList,
         "1006",
         "1103",
         true,
         "",
         t9,
         {},
         true,
         " || C700;P700",
         RunnerStage::RoomLookup,
         true,
         "Diverted from: P650",
         {}},
        // Common areas.
        {"location by job code and floor",
         Road::NewJobCode,
         "2001",
         "L301",
         false,
         " 3 ",
         t9,
         {},
         true,
         "Loc Floor || C400;P400",
         RunnerStage::LocationLookup,
         true,
         "",
         {}},
        {"floor path by job type",
         Road::NewJobCode,
         "2005",
         "L501",
         false,
         "5",
         t9,
         {},
         true,
         "Floor Type || C500;P500",
         RunnerStage::FloorPath,
         true,
         "(untouched)",
         {}},
        {"floor path with the area's site",
         Road::NewJob2ListGW,
         "2005",
         "L501",
         false,
         "5",
         t9,
         {},
         true,
         "Floor Site GW || C501;P501",
         RunnerStage::FloorPath,
         true,
         "(untouched)",
         {}},
        {"missing code-path pager, then the floor",
         Road::NewJobCode,
         "2002",
         "L501",
         false,
         "5",
         t9,
         {},
         true,
         "Floor Type || C500;P500",
         RunnerStage::FloorPath,
         true,
         "(untouched)",
         {}},
        {"floor pager outside the directory is no runner",
         Road::NewJobCode,
         "2005",
         "L701",
         false,
         "7",
         t9,
         {},
         true,
         "",
         RunnerStage::NoRunner,
         false,
         "(untouched)",
         {}},
        {"nothing applies: no runner",
         Road::NewJob2Code,
         "2005",
         "L901",
         false,
         "9",
         t9,
         {},
         true,
         "",
         RunnerStage::NoRunner,
         false,
         "(untouched)",
         {}},
        // Schedule mode: every stage by the scheduled time.
        {"scheduled time picks the code path",
         Road::NewJob2Code,
         "1007",
         "1101",
         true,
         "",
         t9,
         QTime(20, 30, 0),
         true,
         "Code Evening || C101;P101",
         RunnerStage::JobCodePath,
         true,
         "(untouched)",
         {}},
        {"without schedule the code path does not apply",
         Road::NewJob2Code,
         "1007",
         "1101",
         true,
         "",
         QTime(20, 30, 0).addSecs(-3600 * 10),
         {},
         true,
         "Room Type || C200;P200",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"scheduled time picks the room's night runner",
         Road::NewJobList,
         "1006",
         "1101",
         true,
         "",
         t9,
         QTime(22, 0, 0),
         true,
         "Room Type Night || C201;P201",
         RunnerStage::RoomLookup,
         true,
         "",
         {}},
        {"scheduled location by code and floor",
         Road::NewJobCode,
         "2001",
         "L301",
         false,
         "3",
         t9,
         QTime(23, 0, 0),
         true,
         "Loc Floor || C400;P400",
         RunnerStage::LocationLookup,
         true,
         "",
         {}},
    };
    for (const RuleCase& c : cases) {
        // Names the case in a failure message, since all cases share the same expectation lines.
        SCOPED_TRACE(c.name);
        // Boxes are collected across calls, so the list is emptied to leave only those of this
        // case.
        MsgBoxSeam::Clear();
        // A new window per case, as the combo entries and the divert caption would otherwise carry
        // over.
        FakeEntryWindow w;
        w.room = QString::fromUtf8(c.room);
        w.guestRoom = c.guestRoom;
        w.floor = QString::fromUtf8(c.floor);
        w.scheduleMode = c.scheduled.has_value();
        // Outside schedule mode the window still holds a time, here 03:00, when neither CODE nor
        // RT has an open window. A rule that used it by mistake would miss the runner expected by
        // the clock.
        w.scheduled = c.scheduled.value_or(QTime(3, 0, 0));
        // A process-wide setting, written for every case because the rule reads it from the
        // globals; TearDown sets it back to true.
        Globals::Workstation.EscMode = c.escMode;
        w.Choice().code = QString::fromUtf8(c.code);
        w.Choice().lookupCode = w.Choice().code;
        w.Choice().room = w.room.trimmed();
        // The clock differs from the scheduled time on purpose. Code 1007 has a path open from
        // 20:00 to 21:00: with the clock at 09:00 and 20:30 scheduled it gives P101. Without a
        // schedule the case's clock is 20:30 less 36,000 seconds, which is 10:30, and the rule
        // falls through to P200 of the room.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), c.now));

        // The rule answers in two ways: the result tells the stage reached and whether a runner
        // was found, and the window receives the entry and the caption. Both are checked, since a
        // right entry could come from the wrong stage.
        const RunnerRuleResult r = RunnerRule::Run(w, VariantOf(c.road));
        EXPECT_EQ(r.stage, c.expectedStage);
        EXPECT_EQ(r.runnerFound, c.expectedFound);
        EXPECT_EQ(w.Selected(), QString::fromUtf8(c.expectedEntry));
        // A runner found by the room or location lookup rewrites the caption, to empty if there is
        // no divert. The code path and the floor path leave it alone, and so does a lookup that
        // finds nothing.
        EXPECT_EQ(w.divert, QString::fromUtf8(c.expectedDivert));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), c.expectedBoxes);
        // A found runner must not be the dash entry that stands for no runner.
        EXPECT_FALSE(RunnerRule::IsNoRunnerEntry(w.Selected()) && r.runnerFound);
    }
}

// The windows propose again at each choice, so the combo must not grow with repeated proposals.
TEST_F(RunnerDb, ProposedEntryIsAddedOnceAndReused)
{
    Choose(QStringLiteral("1001"), QStringLiteral("1101"));
    for (int i = 0; i < 2; ++i)
        RunnerRule::Run(window, RunnerRuleVariant::NewJobListRoad());
    // The first run adds the compact entry at index 1, and the second run finds that text and
    // chooses it again.
    EXPECT_EQ(window.combo.count(), 2); // the loaded entry and the one compact entry
    EXPECT_EQ(window.combo.currentIndex(), 1);

    window.guestRoom = false;
    // Floor 9 has neither a location path nor a floor path; the prepared floor paths cover only 5
    // and 7. The runner chosen by the runs above must therefore be cleared and not left standing.
    window.floor = QStringLiteral("9");
    Choose(QStringLiteral("2005"), QStringLiteral("L901"));
    for (int i = 0; i < 2; ++i)
        RunnerRule::Run(window, RunnerRuleVariant::NewJobCodeRoad());
    // Nothing applies: no entry is added and none is chosen.
    EXPECT_EQ(window.combo.count(), 2);
    EXPECT_EQ(window.combo.currentIndex(), -1);
    EXPECT_TRUE(window.Selected().isEmpty());
}

TEST_F(RunnerDb, DivertCaptionStaysAfterARunnerOfTheCodePath)
{
    // Room 1102 leads through path DV to P600, which is diverted to P610, so this run writes the
    // caption.
    Choose(QStringLiteral("1006"), QStringLiteral("1102"));
    RunnerRule::Run(window, RunnerRuleVariant::NewJobListRoad());
    ASSERT_EQ(window.divert, QStringLiteral("Diverted from: P600"));
    // Code 1001 finds P100 on its own path, and that stage does not write the caption. The text of
    // the earlier choice therefore remains beside a runner it does not belong to, and this test
    // holds the rule to that.
    Choose(QStringLiteral("1001"), QStringLiteral("1101"));
    RunnerRule::Run(window, RunnerRuleVariant::NewJobListRoad());
    EXPECT_EQ(window.Selected(), QStringLiteral("Code Day || C100;P100"));
    EXPECT_EQ(window.divert, QStringLiteral("Diverted from: P600"));
}

TEST_F(RunnerDb, SingleListListRoadSetsTheLookupCodeAfterTheRoomCheck)
{
    // The lookup code left by an earlier choice must not leak into a stopped choice.
    Choose(QStringLiteral("1006"), QString(), false);
    // Set after Choose, which has just cleared it. The room is empty, so the list road stops at
    // the room check and must leave this value as it is.
    window.Choice().lookupCode = QStringLiteral("9999");
    RunnerRule::Run(window, RunnerRuleVariant::NewJob2ListRoad(QString(), QString()));
    EXPECT_EQ(window.Choice().lookupCode, QStringLiteral("9999"));

    // Choose clears the lookup code again, so the 1006 found afterwards can only have been copied
    // by the rule once the room check was passed.
    Choose(QStringLiteral("1006"), QStringLiteral("1101"), false);
    const RunnerRuleResult r =
        RunnerRule::Run(window, RunnerRuleVariant::NewJob2ListRoad(QString(), QString()));
    EXPECT_EQ(window.Choice().lookupCode, QStringLiteral("1006"));
    EXPECT_TRUE(r.runnerFound);
    EXPECT_EQ(window.Selected(), QStringLiteral("Room Type || C200;P200"));
}

// Code 2005 on floor 5 has no code path and no location path, so both runs reach the floor path
// and differ only in the road.
TEST_F(RunnerDb, FloorStatementIsLoggedOnlyWhereTheRoadAsks)
{
    window.guestRoom = false;
    window.floor = QStringLiteral("5");
    Choose(QStringLiteral("2005"), QStringLiteral("L501"));
    // The run that must not log comes first. The log keeps what was written before, so in the
    // opposite order its check would find the other run's line.
    RunnerRule::Run(window, RunnerRuleVariant::NewJob2CodeEnter());
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("By Location:")));
    RunnerRule::Run(window, RunnerRuleVariant::NewJob2ListRoad(QString(), QString()));
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("By Location:SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, "
                       "tbPagingGroup.sPagingName, tbJobExpireLocation.sFloor ")));
}

// The runner lookups on their own.
TEST_F(RunnerDb, LocationLookupByLocationIdOrFloor)
{
    // With this setting the single-list window looks up by the id of its location and not by the
    // floor. The prepared rows tell the two apart: id L305 leads to P410, floor 3 with code 2001
    // to P400.
    Globals::Workstation.ExpireLocationByRoom = true;
    window.guestRoom = false;
    window.locationId = QStringLiteral(" L305 ");
    window.floor = QStringLiteral("3");
    Choose(QStringLiteral("2001"), QStringLiteral("L305"));

    window.singleList = true; // the ticked location's id
    // The lookup returns 1 when it has put a runner into the window and 0 when it found none.
    EXPECT_EQ(RunnerLookup::SendGetPagerGroupByLocation(window), 1);
    EXPECT_EQ(window.Selected(), QStringLiteral("Loc Id || C410;P410"));
    // The logged statement shows that the blanks around the id are removed before it is compared.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("AND upper(ltrim(rtrim(tbJobExpireLocationByRoom.sFloor))) = "
                                                    "upper(N'L305')")));

    window.singleList = false; // the floor, which has no path of its own here
    // Floor 4 has no row in the prepared data. Floor 3 would have found P400 through code 2001, so
    // it is changed first.
    window.floor = QStringLiteral("4");
    // A marker text: a lookup without a result must neither clear the caption nor show a message,
    // because the caller may still go on to the floor path.
    window.divert = QStringLiteral("kept");
    EXPECT_EQ(RunnerLookup::SendGetPagerGroupByLocation(window), 0);
    EXPECT_EQ(window.divert, QStringLiteral("kept"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
}

// Outer blanks do not matter and the whole text must be the dash. "A - B || 1;2" has a dash inside
// a name and is a runner, and TBA counts as an assignee.
TEST(RunnerRuleStatic, NoRunnerEntryIsRecognised)
{
    EXPECT_TRUE(RunnerRule::IsNoRunnerEntry(QStringLiteral(" - ")));
    EXPECT_TRUE(RunnerRule::IsNoRunnerEntry(QStringLiteral("-")));
    EXPECT_FALSE(RunnerRule::IsNoRunnerEntry(QStringLiteral("TBA")));
    EXPECT_FALSE(RunnerRule::IsNoRunnerEntry(QStringLiteral("A - B || 1;2")));
}
