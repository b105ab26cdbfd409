// The words the program says in boxes and status lines, in the chosen language: with Chinese
// chosen, the list boxes' refusals, the job-entry forms' "no item" and code and runner words, the
// follow-up's waiting line, its lock-wait words, a job changed at another station, a refused
// server address, a wait for another station's lock given up (of a change or of a read), the
// database server not reached, the station's connection not opened, the note of a read or a save
// that waits or prepares the database or of a wait for the call-center server's answer, and the editors' words for a row changed, deleted or added at another station are
// Chinese; with English chosen they read as before.
#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/frmsettingsmodel.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/rownames.h"
#include "foundation/widgets/typeahead.h"
#include "foundation/widgets/waitnotice.h"
#include "jobentry/newjobrules.h"
#include "joblookup/jobchangecheck.h"
#include "keyboard.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace test_newtextscaptions {

// The tests here produce the program's messages in English and in Chinese and check the wording of
// both. The fixture installs the Chinese captions in a temporary program folder and loads them;
// each test then sets the global language, 0 for English or 10000 for Chinese, before it asks for
// a text. English is compared with a fixed beginning, while Chinese only has to contain a Han
// character, with stricter checks for row names. Language, the caption object and the recorded
// message boxes are shared by the whole process, so the fixture resets them around each test.
bool HasHan(const QString& text)
{
    // One Han character is enough, so a text that mixes Chinese with English passes. The row name
    // test therefore looks for leftover English words as well. The expression is static so that it
    // is compiled once.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

// Gives each test a program folder with the Chinese captions loaded and an empty record of message
// boxes. It leaves the language to the test, so a test that needs Chinese must set 10000 itself.
class WordsInTheChosenLanguage : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The base class goes first because Path() below points into the folder it prepares.
        ProgramFolderFixture::SetUp();
        QDir().mkpath(Path(QStringLiteral("Lang")));
        // QFile::copy neither creates folders nor overwrites a file, so Lang must exist by now and
        // hold no captions.txt. If the copy fails, the assertion ends SetUp and the test body is
        // skipped, though TearDown still runs.
        ASSERT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                                Path(QStringLiteral("Lang/captions.txt"))));
        // An object left from before is released first, so that the one created next comes from
        // the file just copied.
        Module_Main::ReleaseLangObject();
        ASSERT_TRUE(Module_Main::CreateLangObject());
        MsgBoxSeam::Enable(true);
        // The record of shown texts outlives a single test. One test below expects exactly one
        // entry, so old ones have to go.
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        // The language is a global, and a test usually ends with 10000 set; without this line
        // later tests would run in Chinese.
        Globals::Workstation.Language = 0;
        MsgBoxSeam::Enable(false);
        Module_Main::ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }

    struct Said {
        const char* what;
        // A function rather than a finished string, because the wording depends on the language at
        // the moment of the call. The same entry is called once in English and once in Chinese.
        std::function<QString()> text;
        const char* english; // how the English reading begins
    };
    static std::vector<Said> Words()
    {
        // Both states count as read, but the job is found only in the first, which yields the "no
        // longer there" message. The lambda that uses them captures copies, since it runs after
        // Words() has returned and these locals are gone.
        JobChangeCheck::State seen;
        seen.read = true;
        seen.found = true;
        JobChangeCheck::State now = seen;
        now.found = false;
        return {
            {"a text no entry names, at a save", [] { return ListBoxes::UnmatchedText(QStringLiteral("Zed")); },
             "No entry of the list begins with \"Zed\", so nothing was saved."},
            {"Enter on an empty box", [] { return ListTypeAhead::NobodyChosenText(QString()); },
             "The box is empty, so nothing was chosen."},
            {"Enter on a box no entry continues", [] { return ListTypeAhead::NobodyChosenText(QStringLiteral("Zed")); },
             "No entry begins with \"Zed\", so nothing was chosen."},
            {"Send with no item", [] { return NewJobRules::NoItemText(); }, "No item is in the list yet"},
            {"the code box names no code", [] { return NewJobRules::MatchesNoEntryText(true, QStringLiteral("9x")); },
             "No job code begins with \"9x\""},
            {"the runner box names nobody", [] { return NewJobRules::MatchesNoEntryText(false, QStringLiteral("Zed")); },
             "No runner's name or number begins with \"Zed\""},
            {"the follow-up's waiting line", [] { return JobChangeCheck::WaitingText(); }, "Waiting for another station"},
            {"a job changed at another station",
             [seen, now] { return JobChangeCheck::Describe(10001, seen, now, {}); },
             "Job 10001 was changed at another station after this window opened: the job is no longer there."},
            {"a server address refused", [] { return SettingsModel::ServerAddressRefusedText(); },
             "The call-center server address must be an IP address"},
            {"a wait for another station's lock given up", [] { return Module_Common::LockWaitText(10); },
             "Another station was saving to the same rows: this change waited 10 seconds"},
            {"a read's wait for another station's lock given up",
             [] { return Module_Common::LockWaitText(10, Module_Common::StationWorkKind::Reads); },
             "Another station was saving to the rows this window reads: the read waited 10 seconds"},
            {"the database server not reached during a change",
             [] { return Module_Common::OutageText(Module_Common::StationWorkKind::Changes); },
             "The database server cannot be reached; the window keeps what was typed."},
            {"the database server not reached during a read",
             [] { return Module_Common::OutageText(Module_Common::StationWorkKind::Reads); },
             "The database server cannot be reached; the window shows what it showed before."},
            {"the station's connection not opened",
             [] { return Module_Common::CannotOpenText(QStringLiteral("too many clients\t?")); },
             "The station's connection to the database could not be opened; the database server said: too many "
             "clients. Try again"},
            {"the note of a read that waits",
             [] { return EditorWidgets::WaitNoticeText(10, Module_Common::StationWorkKind::Reads); },
             "Reading: waiting for another station to finish saving (at most 10 seconds)...\nWhat you type"},
            {"the note of a save that waits",
             [] { return EditorWidgets::WaitNoticeText(10, Module_Common::StationWorkKind::Changes); },
             "Saving: waiting for another station to finish saving (at most 10 seconds)...\nWhat you type"},
            {"the note of the key indexes made after an upgrade",
             [] { return EditorWidgets::WaitNoticeText(10, Module_Common::StationWorkKind::Prepares); },
             "Preparing the database for this version of the program: making its key indexes, once...\nWhat you type"},
            {"the note of a wait for the call-center server's answer",
             [] { return EditorWidgets::WaitNoticeText(10, Module_Common::StationWorkKind::ServerAnswer); },
             "Waiting for the call-center server's answer (at most 10 seconds)...\nWhat you type"},
            {"an editor's row changed at another station",
             [] {
                 // The tab separates the fields of a row, and the column names are matched to them
                 // in order. Code is 7 on both sides and goes unmentioned; Item differs, so the
                 // message names that column with its old and new value. The first list is the row
                 // as opened, the second the row as now stored.
                 return Module_Common::ChangedElsewhereText(
                     QStringLiteral("Speed dial 7"), Module_Common::CompareRows({QStringLiteral("7\tHand Towel")}, {QStringLiteral("7\tBath Towel")}),
                     QStringList{QStringLiteral("Code"), QStringLiteral("Item")}, false, QString());
             },
             "Speed dial 7 was changed at another station since you opened it (changed there: Item \"Hand Towel\" to "
             "\"Bath Towel\").\r\nNothing was saved."},
            {"an editor's rows added, removed and reordered at another station",
             [] {
                 // Row 2 is on both sides, though at another position, and is not reported; 3 is
                 // new and 1 has gone. This call passes a function that turns a row's fields into
                 // words, in place of the column names used above.
                 return Module_Common::ChangedElsewhereText(
                     QStringLiteral("Group 3"), Module_Common::CompareRows({QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("2"), QStringLiteral("3")}),
                     [](const QStringList& f) { return f.join(QLatin1Char(' ')); }, QString());
             },
             "Group 3 was changed at another station since you opened it (added there: 3; removed there: 1)."},
            {"an editor's row deleted at another station",
             [] {
                 // This text can only be had by showing the box and reading it back. The lambda
                 // runs twice, and without the clearing the Chinese run would pick up the English
                 // text of the first run at index 0.
                 MsgBoxSeam::Clear();
                 Module_Common::RowsChange gone;
                 gone.guard = 0;
                 // The vanished row has the same text as the row handed over as loaded below, so
                 // the whole entry counts as gone, not as changed.
                 gone.gone = {QStringLiteral("7\tHand Towel")};
                 Module_Common::TellChangedElsewhere(nullptr, QStringLiteral("test : "),
                                                     {{QString(), {QStringLiteral("7\tHand Towel")}, QString()}}, gone,
                                                     {QStringLiteral("Speed dial 7")});
                 // value(0) gives an empty string if no box was shown, so the test then fails on
                 // the wording and does not read past the end of the list.
                 return MsgBoxSeam::ShownTexts().value(0);
             },
             "Speed dial 7 no longer exists: it was deleted at another station since the list was loaded.\r\nNothing "
             "was saved. The list now shows the stored rows: choose the row again"},
            {"an Add of a key added at another station",
             [] { return Module_Common::KeyStoredText({QString(), QString(), QStringLiteral("The code D01"), false}); },
             "Record Already Exist !!\r\nThe code D01 was added at another station since the list was loaded. Nothing "
             "was saved. The list now shows the stored rows."},
            {"an Add of a key listed already",
             [] { return Module_Common::KeyStoredText({QString(), QString(), QStringLiteral("The code D01"), true}); },
             "Record Already Exist !!\r\nThe code D01 is stored already. Nothing was saved."},
            {"a change of a row not chosen",
             [] { return Module_Common::NotSavedText(Module_Common::NotReadReason(QStringLiteral("The job code 9"))); },
             "Nothing was saved.\nThe job code 9 was not chosen in the list, so the window has not read it"},
        };
    }
};

TEST_F(WordsInTheChosenLanguage, EveryNewTextIsChineseInChinese)
{
    for (const Said& s : Words()) {
        SCOPED_TRACE(s.what);
        // Needed on every pass, because the previous entry left the language at 10000.
        Globals::Workstation.Language = 0;
        const QString english = s.text();
        EXPECT_TRUE(english.startsWith(QString::fromUtf8(s.english))) << english.toStdString();
        Globals::Workstation.Language = 10000;
        const QString chinese = s.text();
        EXPECT_TRUE(HasHan(chinese)) << chinese.toStdString();
    }
}

// How the editors name a row they could not save (the job code, the divert of a pager, the roster
// and its rooms ...): in English as before; in Chinese Chinese words around the row's key, the key
// kept as given and no English word left.
TEST_F(WordsInTheChosenLanguage, EveryRowNameIsChineseInChinese)
{
    // Each key is a single letter and a digit, so it can't be taken for an English word by the
    // pattern below. The three differ, so a name that swaps two of them fails the English
    // comparison.
    const QString a = QStringLiteral("K7"), b = QStringLiteral("Q8"), c = QStringLiteral("Z9");
    const struct {
        std::function<QString()> text;
        const char* english;
        // The keys that must appear unchanged in the Chinese name; empty for a sentence that names
        // no row.
        QStringList kept;
    } names[] = {
        {[&] { return RowNames::Attendant(a); }, "The attendant K7", {a}},
        {[&] { return RowNames::RoomAssignment(a); }, "The assignment of room K7", {a}},
        {[&] { return RowNames::DivertOfPager(a); }, "The divert of pager K7", {a}},
        {[&] { return RowNames::DirectoryEntry(a); }, "The directory entry of pager K7", {a}},
        {[&] { return RowNames::GroupMember(a, b); }, "The member K7 of group Q8", {a, b}},
        {[&] { return RowNames::SpeedDial(a, b); }, "The speed dial K7 of Q8", {a, b}},
        {[&] { return RowNames::SpeedDialFor(a, b, c); }, "The speed dial K7 of Q8 for Z9", {a, b, c}},
        {[&] { return RowNames::JobCode(a); }, "The job code K7", {a}},
        {[&] { return RowNames::JobCodeRow(a, b, c); }, "The job code K7 (group Q8, \"Z9\")", {a, b, c}},
        {[&] { return RowNames::CallPathOfRoom(a, b, c); },
         "The call path of room K7, job type Q8, level Z9",
         {a, b, c}},
        {[&] { return RowNames::CallPathForCode(a, b); }, "The call path of room K7 for job code Q8", {a, b}},
        {[&] { return RowNames::ExpiryOfJobType(a, b); }, "The expiry time of job type K7, level Q8", {a, b}},
        {[&] { return RowNames::ExpiryOfJobCode(a, b); }, "The expiry time of job code K7, level Q8", {a, b}},
        {[&] { return RowNames::CallPathsOfJobType(a, b); },
         "The call paths of job type K7 at level Q8",
         {a, b}},
        {[&] { return RowNames::Schedule(a, b); }, "The schedule of job code K7 at Q8", {a, b}},
        {[&] { return RowNames::LostItem(a, b); }, "The item K7 (Q8)", {a, b}},
        {[&] { return RowNames::Roster(a, b); }, "The roster of K7 for Q8", {a, b}},
        {[&] { return RowNames::RosterRoom(a); }, "room K7", {a}},
        {[] { return RowNames::RosterReloaded(); },
         "The list now shows the stored rooms: make your changes again",
         {}},
        {[&] { return RowNames::StaffEntry(a); }, "The staff entry K7", {a}},
        {[&] { return RowNames::StaffEntryOf(a, b); }, "The staff entry K7 of property Q8", {a, b}},
        {[&] { return RowNames::CatalogueItem(a); }, "The item \"K7\"", {a}},
        {[&] { return RowNames::CatalogueItemId(a); }, "The item K7", {a}},
        {[&] { return RowNames::DutyManagerCode(a, b, c); }, "The code \"K7 / Q8 / Z9\"", {a, b, c}},
        {[&] { return RowNames::DutyManagerCodeTyped(a); }, "The code K7", {a}},
    };
    // Two Latin letters in a row count as an English word. A single letter passes.
    static const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{2,}"));
    for (const auto& n : names) {
        SCOPED_TRACE(n.english);
        Globals::Workstation.Language = 0;
        EXPECT_TRUE(n.text().startsWith(QString::fromUtf8(n.english))) << n.text().toStdString();
        Globals::Workstation.Language = 10000;
        // A copy that can be changed, as the keys are cut out of it before the search for English
        // words.
        QString chinese = n.text();
        EXPECT_TRUE(HasHan(chinese)) << chinese.toStdString();
        for (const QString& key : n.kept) {
            EXPECT_TRUE(chinese.contains(key)) << chinese.toStdString();
            // Removes every occurrence of the key, so that only the words around the keys are left
            // to judge. The check that the key is present has to come before this.
            chinese.remove(key);
        }
        EXPECT_FALSE(englishWord.match(chinese).hasMatch()) << chinese.toStdString();
    }
}

// A wait given up, the database server not reached and a connection not opened are each known by
// their words in either language, so the windows tell them as they are.
TEST_F(WordsInTheChosenLanguage, TheWorkersFailuresAreKnownInEitherLanguage)
{
    // Pairs each way of building a failure text with the function that must recognise it. Lock
    // waits and outages appear twice, once for a change and once for a read, since their wording
    // differs but one function has to know both.
    const struct {
        const char* what;
        std::function<QString()> text;
        std::function<bool(const QString&)> known;
    } failures[] = {
        {"a change's lock wait", [] { return Module_Common::LockWaitText(10); }, &Module_Common::IsLockWaitText},
        {"a read's lock wait", [] { return Module_Common::LockWaitText(10, Module_Common::StationWorkKind::Reads); },
         &Module_Common::IsLockWaitText},
        {"a change's outage", [] { return Module_Common::OutageText(Module_Common::StationWorkKind::Changes); },
         &Module_Common::IsOutageText},
        {"a read's outage", [] { return Module_Common::OutageText(Module_Common::StationWorkKind::Reads); },
         &Module_Common::IsOutageText},
        {"a connection not opened", [] { return Module_Common::CannotOpenText(QStringLiteral("too many clients")); },
         &Module_Common::IsCannotOpenText},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        for (const qint32 language : {0, 10000}) {
            Globals::Workstation.Language = language;
            // The text is made once in the outer language and then judged under both, as when the
            // language changes between the failure and its display.
            const QString said = f.text();
            for (const qint32 now : {0, 10000}) {
                Globals::Workstation.Language = now;
                // Three of the four combinations must be recognised. An English text is known
                // whichever language is chosen, but a Chinese one only while Chinese is chosen:
                // made under 10000 and read under 0, the expected answer is false.
                EXPECT_EQ(f.known(said), language == 0 || now == language) << said.toStdString() << " read in " << now;
            }
        }
    }
    // Messages in the database's own words must not pass for the program's. The loops above end
    // with 10000 set, so these two are judged with Chinese chosen.
    EXPECT_FALSE(Module_Common::IsLockWaitText(QStringLiteral("database is locked")));
    EXPECT_FALSE(Module_Common::IsOutageText(QStringLiteral("server closed the connection unexpectedly")));
}

// Enter on an emptied list box, at the keyboard, in Chinese: the box says so in Chinese.
TEST_F(WordsInTheChosenLanguage, EnterOnAnEmptiedListBoxSaysSoInChinese)
{
    Globals::Workstation.Language = 10000;
    QWidget window;
    auto* box = new QComboBox(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    box->addItems({QStringLiteral("Aisha Rahman"), QStringLiteral("Chloe Lim")});
    // Fit comes after the entries are in the box and before any key is pressed; the completion and
    // the message on Enter tested below depend on it.
    ListBoxes::Fit({box}, false);
    window.show();
    // The window must be on screen before the box can take the focus and receive keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Keyboard::Focus(box));
    // Selecting everything first makes the typed letter replace the box's text. The small "c" is
    // then completed to "Chloe Lim", which shows that typing ahead works and ignores case.
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Type(QStringLiteral("c"));
    ASSERT_EQ(box->currentText(), QStringLiteral("Chloe Lim"));
    // With the whole text selected, one Backspace empties the box, completed part included, so
    // Enter meets an empty text and not an unknown name.
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Backspace);
    Keyboard::Enter();
    // Exactly one box may appear for one Enter. This is an ASSERT because first() on the next line
    // must not be called on an empty list.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(HasHan(MsgBoxSeam::ShownTexts().first())) << MsgBoxSeam::ShownTexts().first().toStdString();
}

} // namespace test_newtextscaptions
