// The job-code catalogue editor (frmEditJob) on the demo hotel: codes with their expiry
// minutes of levels 1 to 6.
#include "routingfixture.h"

#include "routingconfig/frmeditjob.h"

#include <memory>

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
