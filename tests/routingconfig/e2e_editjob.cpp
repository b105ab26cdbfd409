// The job-code catalogue editor (frmEditJob) on the demo hotel: codes with their expiry
// minutes of levels 1 to 6.
#include "editorunderlock.h"
#include "lockholder.h"
#include "roaddb.h"
#include "routingfixture.h"

#include "routingconfig/frmeditjob.h"

#include <memory>
#include <optional>

namespace e2e_editjob {

enum { ColId = 1, ColGroup = 2, ColDesc = 3, ColCode = 4 };

class EditJobWindow : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    Hands<frmEditJob> Open()
    {
        window_ = std::make_unique<frmEditJob>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmEditJob>{window_.get()};
    }
    static QStringList Levels(const Hands<frmEditJob>& op)
    {
        QStringList out;
        for (const char* b : {"txtTimer1", "txtTimer2", "txtTimer3", "txtTimer4", "txtTimer5", "txtTimer6"})
            out << op.Box(b)->text();
        return out;
    }
    static void TypeLevels(const Hands<frmEditJob>& op, const QStringList& values)
    {
        const char* boxes[] = {"txtTimer1", "txtTimer2", "txtTimer3", "txtTimer4", "txtTimer5", "txtTimer6"};
        for (int i = 0; i < 6; ++i)
            op.Type(boxes[i], values.value(i));
    }
    static QStringList Expiry(const QString& code)
    {
        return Rows(
            QStringLiteral("select nExpireLevel, nExpireTimer from tbJobExpireByJob where sJobCode = '") +
            code + QStringLiteral("' order by nExpireLevel"));
    }
    std::unique_ptr<frmEditJob> window_;
};

TEST_P(EditJobWindow, ShowsACodeWithItsSixLevels)
{
    Hands<frmEditJob> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Edit Job"));
    EXPECT_EQ(op.List("lstJob")->topLevelItemCount(), 39);
    op.ClickRow("lstJob", ColCode, QStringLiteral("1001"));
    EXPECT_EQ(op.Box("txtGroup")->text(), QStringLiteral("001"));
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(Levels(op), (QStringList{"10", "20", "30", "40", "50", "60"}));

    // Enter on a listed code fills the boxes and moves on to level 1.
    op.Type("txtCode", QStringLiteral("3001"));
    Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("In-Room Dining Order"));
    EXPECT_EQ(Levels(op), (QStringList{"45", "60", "90", "", "", ""}));
    EXPECT_TRUE(op.Box("txtTimer1")->hasFocus());

    // Enter on an unknown code says so and empties the box.
    op.Type("txtCode", QStringLiteral("9999"));
    Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Job number not found !")});
    EXPECT_TRUE(op.Box("txtCode")->text().isEmpty());
}

TEST_P(EditJobWindow, AddWritesTheCodeAndItsLevels)
{
    Hands<frmEditJob> op = Open();
    op.Type("txtCode", QStringLiteral("1011"));
    op.Type("txtGroup", QStringLiteral("001"));
    op.Type("txtDesc", QStringLiteral("Kid's Slippers"));
    TypeLevels(op, {"12", "", " 36", "", "", ""});
    op.Click("cmdAdd");
    EXPECT_EQ(Rows(QStringLiteral("select * from tbJobInput where sJobCode = '1011'")),
              QStringList{QStringLiteral("1011|001|Kid's Slippers|1011")});
    EXPECT_EQ(Expiry(QStringLiteral("1011")), (QStringList{"1|12", "3|36"}));
    // The boxes hold the code as stored: an Update now is checked against it.
    EXPECT_EQ(Levels(op), (QStringList{"12", "", "36", "", "", ""}));
    EXPECT_EQ(op.List("lstJob")->topLevelItemCount(), 40);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("JobCode Add insert into tbJobInput")));

    op.Click("cmdAdd");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral(
                  "Record Already Exist !!\r\nThe job code 1011 is stored already. Nothing was saved.")});
}

TEST_P(EditJobWindow, MinutesThatAreNoNumberWriteNothing)
{
    struct Case {
        const char* name;
        QStringList levels;
        int badBox;
    } cases[] = {{"letters", {"10", "ten", "", "", "", ""}, 2},
                 {"fraction", {"10", "20", "30", "40", "50", "7.5"}, 6},
                 {"statement", {"5); delete from tbJobInput; --", "", "", "", "", ""}, 1}};
    Hands<frmEditJob> op = Open();
    for (const Case& c : cases) {
        MsgBoxSeam::Clear();
        // As an add of a new code and as an update of an existing one.
        for (const char* code : {"1012", "1001"}) {
            op.Type("txtCode", QLatin1String(code));
            op.Type("txtDesc", QStringLiteral("changed"));
            TypeLevels(op, c.levels);
            op.Click(QLatin1String(code) == QLatin1String("1012") ? "cmdAdd" : "Command1");
        }
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 2) << c.name;
        EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobInput where sJobCode = '1012'")),
                  QStringLiteral("0"))
            << c.name;
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
                  QStringLiteral("Extra Towels"))
            << c.name;
        EXPECT_EQ(Expiry(QStringLiteral("1001")).size(), 6) << c.name;
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobInput")), QStringLiteral("39"));
}

// A description longer than the catalogue keeps is refused with a box naming its length, as an
// add and as an update; the box keeps the whole text for shortening. 255 whole characters (an
// emoji is one) are stored as typed.
TEST_P(EditJobWindow, ADescriptionTooLongIsRefusedNotCut)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString tooLong = QString(255, QLatin1Char('d')) + QStringLiteral("efgh");
    // The column takes 255 places: an emoji takes two.
    const QString longest = QString(253, QLatin1Char('d')) + smile;
    Hands<frmEditJob> op = Open();
    for (const char* code : {"1012", "1001"}) {
        SCOPED_TRACE(code);
        const bool add = QLatin1String(code) == QLatin1String("1012");
        // A new code is typed; the one updated is chosen in the list.
        if (add)
            op.Type("txtCode", QLatin1String(code));
        else
            op.ClickRow("lstJob", ColCode, QLatin1String(code));
        op.Type("txtGroup", QStringLiteral("001"));
        op.Paste("txtDesc", tooLong);
        TypeLevels(op, {"10", "", "", "", "", ""});
        MsgBoxSeam::Clear();
        op.Click(add ? "cmdAdd" : "Command1");
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
            QStringLiteral("The description holds 259 characters; a job code's description holds at most 255.")))
            << MsgBoxSeam::ShownTexts().first().toStdString();
        EXPECT_EQ(op.Box("txtDesc")->text(), tooLong);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobInput where sJobCode = '1012'")),
                  add ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
                  QStringLiteral("Extra Towels"));

        op.Paste("txtDesc", longest);
        MsgBoxSeam::Clear();
        op.Click(add ? "cmdAdd" : "Command1");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '") + QLatin1String(code) +
                        QLatin1Char('\'')),
                  longest);
    }
}

TEST_P(EditJobWindow, UpdateIsKeyedOnTheCodeAndWritesEveryField)
{
    // Two codes that are no numbers share the id 0.
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral(
            "insert into tbJobInput (ID, sJobGroup, JobDetail, sJobCode) values (0, '009', 'Alpha', 'A12'), "
            "(0, '009', 'Beta', 'B12')"),
        err));
    Hands<frmEditJob> op = Open();
    op.ClickRow("lstJob", ColCode, QStringLiteral("A12"));
    op.Type("txtGroup", QStringLiteral("008"));
    op.Type("txtDesc", QStringLiteral("Alpha's new"));
    TypeLevels(op, {"7", "", "", "", "", "70"});
    op.Click("Command1");
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sJobGroup, JobDetail from tbJobInput where sJobCode in ('A12','B12') order by "
                  "sJobCode")),
              (QStringList{"008|Alpha's new", "009|Beta"}));
    EXPECT_EQ(Expiry(QStringLiteral("A12")), (QStringList{"1|7", "6|70"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("JobCode Updated update tbJobInput")));

    // A code the catalogue does not hold is not updated.
    op.Type("txtCode", QStringLiteral("Z99"));
    op.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Job number not found !")});
    EXPECT_TRUE(Expiry(QStringLiteral("Z99")).isEmpty());

    // Delete right after the update (which left no shared connection) works.
    op.Type("txtCode", QStringLiteral("A12"));
    op.Click("cmdDelete");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobInput where sJobCode = 'A12'")),
              QStringLiteral("0"));
    EXPECT_TRUE(Expiry(QStringLiteral("A12")).isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("JobCode Deleted delete from tbJobInput")));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmEditJob - ")));
}

// A job code is one key however its letters and blanks are stored, as the database compares it:
// two codes that differ in letter case are one code stored twice (an Update changes the row chosen
// alone and says so, never "changed at another station"), a code stored with a blank after it shows
// and rewrites its own levels, and Enter finds a code typed in other letters.
TEST_P(EditJobWindow, AJobCodeIsOneKeyWhateverLettersAndBlanksItIsStoredWith)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbJobInput (ID, sJobGroup, JobDetail, sJobCode) values (0, '009', 'Alpha', 'AB12'), "
                       "(0, '009', 'Beta', 'ab12'), (7777, '007', 'Seven', '7777 '), (0, '009', 'Gamma', '\u00e9b12'), "
                       "(0, '009', 'Delta', '\u00c9B12')"),
        err))
        << err.toStdString();
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) values ('7777 ', 1, 15)"),
        err))
        << err.toStdString();
    Hands<frmEditJob> op = Open();
    {
        SCOPED_TRACE("AB12 and ab12");
        op.ClickRow("lstJob", ColCode, QStringLiteral("AB12"));
        op.Type("txtDesc", QStringLiteral("Alpha's new"));
        MsgBoxSeam::Clear();
        op.Click("Command1");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{QStringLiteral("The job code AB12 is stored 2 times. Only the row chosen (group 009, "
                                             "\"Alpha\") was updated; the other row of the code is as it was.")});
        EXPECT_EQ(Rows(QStringLiteral("select JobDetail, sJobCode from tbJobInput where upper(sJobCode) = 'AB12' "
                                      "order by JobDetail")),
                  (QStringList{"Alpha's new|AB12", "Beta|ab12"}));
    }
    {
        SCOPED_TRACE("7777 stored with a blank");
        const QString levels = QStringLiteral("select nExpireLevel, nExpireTimer from tbJobExpireByJob where "
                                              "trim(sJobCode) = '7777' order by nExpireLevel");
        op.ClickRow("lstJob", ColCode, QStringLiteral("7777"));
        EXPECT_EQ(Levels(op), (QStringList{"15", "", "", "", "", ""}));
        op.Type("txtTimer2", QStringLiteral("20"));
        MsgBoxSeam::Clear();
        op.Click("Command1");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Rows(levels), (QStringList{"1|15", "2|20"}));
        EXPECT_EQ(Levels(op), (QStringList{"15", "20", "", "", "", ""}));
    }
    {
        SCOPED_TRACE("Enter in other letters");
        // The row spelt as typed, else the first row of the code.
        op.Type("txtCode", QStringLiteral("ab12"));
        MsgBoxSeam::Clear();
        Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Beta"));
        op.Type("txtCode", QStringLiteral("Ab12"));
        Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(op.Box("txtGroup")->text(), QStringLiteral("009"));
    }
    {
        // One key where the database folds the accented letters (PostgreSQL under a language's
        // locale), two on SQLite, whose upper() turns the ASCII letters alone: the window says
        // what the database finds.
        SCOPED_TRACE("\u00e9b12 and \u00c9B12");
        op.ClickRow("lstJob", ColCode, QStringLiteral("\u00e9b12"));
        op.Type("txtDesc", QStringLiteral("Gamma's new"));
        MsgBoxSeam::Clear();
        op.Click("Command1");
        const bool oneKey = road_ == Roads::Road::Odbc;
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  oneKey ? QStringList{QStringLiteral("The job code \u00e9b12 is stored 2 times. Only the row chosen "
                                                      "(group 009, \"Gamma\") was updated; the other row of the code is "
                                                      "as it was.")}
                         : QStringList{});
        EXPECT_EQ(Rows(QStringLiteral("select JobDetail from tbJobInput where JobDetail in ('Gamma', 'Gamma''s new', "
                                      "'Delta') order by JobDetail")),
                  (QStringList{"Delta", "Gamma's new"}));
    }
}

// Another station holds a table the window reads, past LockWaitSeconds, at a station whose main
// window is up: the read that gave up is told with what the window keeps, never shown as no rows nor
// stored from, and the next command reads again once the lock is gone.
class EditJobUnderLock : public EditJobWindow {
protected:
    void SetUp() override
    {
        EditJobWindow::SetUp();
        up_.emplace();
    }
    void TearDown() override
    {
        EditJobWindow::TearDown();
        up_.reset();
    }
    // The lock another session holds on the table: its readers wait too.
    std::unique_ptr<Roads::LockHolder> Hold(const char* table)
    {
        return Roads::HoldAgainstReaders(road_, dbFile_, QLatin1String(table), EditorUnderLock::kHeldMs);
    }
    static void ExpectToldOnce(const QString& what, const QString& kept)
    {
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.first().startsWith(what + QStringLiteral(" could not be read: another station is saving")))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(kept)) << shown.first().toStdString();
    }
    std::optional<EditorUnderLock::MainWindowUp> up_;
};

// Opened while another station holds the catalogue: the list says it could not be read (not "no
// job codes"), and Enter on a code once the lock is gone reads it: the 39 codes, the code found.
TEST_P(EditJobUnderLock, ACatalogueOpenedUnderALockIsToldAndTheNextCommandReadsIt)
{
    std::unique_ptr<Roads::LockHolder> other = Hold("tbJobInput");
    Hands<frmEditJob> op = Open();
    ASSERT_NO_FATAL_FAILURE(ExpectToldOnce(
        QStringLiteral("The job codes"),
        QStringLiteral("The list stays empty until the job codes are read; the next Add, Update, Delete or Enter in "
                       "the Code box reads them again first.")));
    EXPECT_EQ(op.List("lstJob")->topLevelItemCount(), 0);

    // A command while it is still held: told again, nothing found nor stored.
    MsgBoxSeam::Clear();
    op.Type("txtCode", QStringLiteral("1001"));
    Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(ExpectToldOnce(
        QStringLiteral("The job codes"),
        QStringLiteral("Nothing was saved and the boxes keep what you typed; the same command reads the job codes again "
                       "first.")));
    EXPECT_EQ(op.Box("txtCode")->text(), QStringLiteral("1001"));

    other->Release();
    other->Join();
    MsgBoxSeam::Clear();
    Keyboard::KeyInto(op.Box("txtCode"), Qt::Key_Return);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.List("lstJob")->topLevelItemCount(), 39);
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(Levels(op), (QStringList{"10", "20", "30", "40", "50", "60"}));
}

// A code chosen while another station holds its levels: the level boxes stay empty and the box says
// so (not "no levels"); an Update meanwhile saves nothing and keeps the typed description; the
// Update once the lock is gone reads the levels, keeps them and stores the description.
TEST_P(EditJobUnderLock, ACodeChosenUnderALockOnItsLevelsIsToldAndUpdateReadsThemAgain)
{
    const Roads::RoadDb db(road_, dbFile_);
    ASSERT_EQ(db.Run(QStringLiteral("DELETE FROM tbJobExpireByJob WHERE sJobCode = '1002';\n"
                                    "INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES "
                                    "('1002', 1, 5), ('1002', 2, 9);")),
              QString());
    Hands<frmEditJob> op = Open();
    std::unique_ptr<Roads::LockHolder> other = Hold("tbJobExpireByJob");
    MsgBoxSeam::Clear();
    op.ClickRow("lstJob", ColCode, QStringLiteral("1002"));
    ASSERT_NO_FATAL_FAILURE(ExpectToldOnce(QStringLiteral("The expiry levels of job code 1002"),
                                           QStringLiteral("The level boxes stay empty until the levels are read")));
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Pillows"));
    EXPECT_EQ(Levels(op), (QStringList{"", "", "", "", "", ""}));

    const QString typed = QStringLiteral("Extra Pillows (feather)");
    op.Type("txtDesc", typed);
    MsgBoxSeam::Clear();
    op.Click("Command1");
    ASSERT_NO_FATAL_FAILURE(
        ExpectToldOnce(QStringLiteral("The expiry levels of job code 1002"),
                       QStringLiteral("Nothing was saved and the boxes keep what you typed; Update and Delete read the "
                                      "levels again first.")));
    EXPECT_EQ(op.Box("txtDesc")->text(), typed);

    other->Release();
    other->Join();
    EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002'")),
              QStringLiteral("Extra Pillows"));
    MsgBoxSeam::Clear();
    op.Click("Command1");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002'")), typed);
    EXPECT_EQ(Expiry(QStringLiteral("1002")), (QStringList{"1|5", "2|9"}));
    EXPECT_EQ(op.Box("txtDesc")->text(), typed);
    EXPECT_EQ(Levels(op), (QStringList{"5", "9", "", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditJobUnderLock, Roads::Both(), Roads::Name);

// A code or description a job could not send (a "|" cuts a frame's field; Chr(2) to Chr(6) no
// frame or record set carries) is refused at Add and at Update, in one box naming the box as its
// label does and the character, and nothing is stored: every job with the code would otherwise be
// refused at Send for what the operator there cannot remove. The text stays in the box refused,
// which has the keyboard. A description a job can send is stored as typed.
struct Unsendable {
    const char* name;
    bool add;          // Add of code 9901, else Update of code 1001 chosen in the list
    const char* code;  // typed at an Add
    const char* desc;  // pasted into the description box
    const char* told;  // the box's first sentence
    const char* box;   // the box that keeps the text and the keyboard
};
const Unsendable kUnsendable[] = {
    {"AddDescriptionWithABar", true, "9901", "O'Neil \"quoted\" |;",
     "Description holds \"|\", which cannot be sent.", "txtDesc"},
    {"AddCodeWithABar", true, "99|01", "Quiet room", "Code holds \"|\", which cannot be sent.", "txtCode"},
    {"AddDescriptionWithAControlCharacter", true, "9901", "Quiet\x04room", "Description holds Chr(4), which cannot be sent.",
     "txtDesc"},
    {"UpdateDescriptionWithABar", false, "1001", "Extra | Towels", "Description holds \"|\", which cannot be sent.",
     "txtDesc"},
};

TEST_P(EditJobWindow, ACodeOrDescriptionAJobCannotSendIsNotStored)
{
    Hands<frmEditJob> op = Open();
    const QString count = QStringLiteral("select count(*) from tbJobInput");
    const QString stored = Value(count);
    for (const Unsendable& c : kUnsendable) {
        SCOPED_TRACE(c.name);
        if (c.add) {
            op.Type("txtCode", QString::fromUtf8(c.code));
            op.Type("txtGroup", QStringLiteral("009"));
        } else {
            op.ClickRow("lstJob", ColCode, QString::fromUtf8(c.code));
        }
        op.Paste("txtDesc", QString::fromUtf8(c.desc));
        MsgBoxSeam::Clear();
        op.Click(c.add ? "cmdAdd" : "Command1");
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownTexts().first(),
                  QString::fromUtf8(c.told) + QStringLiteral(" Every job with the code would be refused at Send. "
                                                             "Nothing was saved: remove it and save again."));
        EXPECT_EQ(Value(count), stored);
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
                  QStringLiteral("Extra Towels"));
        EXPECT_EQ(op.Box("txtDesc")->text(), QString::fromUtf8(c.desc));
        EXPECT_TRUE(op.Box(c.box)->hasFocus());
    }
    // Corrected where the keyboard is, it is stored.
    op.Type("txtDesc", QStringLiteral("Extra Towels (bath)"));
    MsgBoxSeam::Clear();
    op.Click("Command1");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
              QStringLiteral("Extra Towels (bath)"));
}

TEST_P(EditJobWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmEditJob> op = Open();
    op.ClickRow("lstJob", ColCode, QStringLiteral("1001"));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/edit-job.png")));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditJobWindow, Roads::Both(), Roads::Name);

} // namespace e2e_editjob
