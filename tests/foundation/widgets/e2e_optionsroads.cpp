// The options dialog on the demo hotel, on both database roads (the SQLite file and PostgreSQL
// through ODBC): the save of the user's row is one change, all or nothing. A statement the
// database refuses leaves the row and the settings file as they were, is told in one box, and
// the dialog stays for another try; the same save once the database takes it goes through.
#include "keyboard.h"
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/msgbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace e2e_optionsroads {

using Roads::Road;

class OptionsOnRoad : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(GetParam());
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(GetParam(), dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        db_ = std::make_unique<Roads::RoadDb>(GetParam(), dbFile_);
        Module_Common::ResetConnections();
        Globals::User.UserID = QStringLiteral("operator");
    }
    void TearDown() override
    {
        dialog_.reset();
        if (db_)
            db_->DropTrigger(QStringLiteral("options_refused"), QStringLiteral("tbSecurityUser"));
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    QStringList Row() const
    {
        return db_->Rows(
            QStringLiteral("select UseSystemDate, sShowByType, JobType1, nStatus0, RefreshTime from "
                           "tbSecurityUser where sUserID = 'operator'"));
    }
    QString Key(const char* section, const char* key) const
    {
        return Module_Common::ReadProfileString(Module_Main::MainIni(), QLatin1String(section),
                                                QLatin1String(key), QStringLiteral("<missing>"), 300);
    }
    // Opens the dialog, changes a box of each statement and the refresh time, and presses Save.
    void ChangeAndSave()
    {
        if (!dialog_) {
            dialog_ = std::make_unique<frmOption>();
            dialog_->show();
            for (const char* box : {"chkSysDate", "chkRoom", "chkDept1", "chkStatus0"})
                Keyboard::KeyInto(dialog_->findChild<QCheckBox*>(QLatin1String(box)), Qt::Key_Space);
            Keyboard::Retype(dialog_->findChild<QLineEdit*>(QStringLiteral("txtRefreshTime")),
                             QStringLiteral("77"));
        }
        MsgBoxSeam::Clear();
        Keyboard::KeyInto(dialog_->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::Key_Space);
    }

    QString dbFile_;
    std::unique_ptr<Roads::RoadDb> db_;
    std::unique_ptr<frmOption> dialog_;
};

TEST_P(OptionsOnRoad, ASaveTheDatabaseRefusesChangesNothingAndIsTold)
{
    const QStringList before = Row();
    ASSERT_EQ(before.size(), 1);
    // The last statement of the save (the statuses and the refresh time) is refused.
    const QString why = db_->Refuse(QStringLiteral("options_refused"), QStringLiteral("UPDATE"),
                                    QStringLiteral("tbSecurityUser"), QStringLiteral("NEW.RefreshTime = 77"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();

    ChangeAndSave();
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
    const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().constFirst();
    EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(box.parent, dialog_.get());
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Nothing was saved.\n"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("refused by the test"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Press Save again"))) << box.text.toStdString();
    EXPECT_TRUE(dialog_->isVisible());
    // The statements before the refused one are undone with it; the file is not touched.
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(Key("Refresh", "RefreshTime"), QStringLiteral("<missing>"));
    EXPECT_EQ(Key("General", "Property"), QStringLiteral("<missing>"));
    EXPECT_NE(Globals::User.RefreshTime, 77);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmOption - cmdSave_Click : ")));

    // The database takes it now: the same Save goes through.
    ASSERT_TRUE(
        db_->DropTrigger(QStringLiteral("options_refused"), QStringLiteral("tbSecurityUser")).isEmpty());
    ChangeAndSave();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
    EXPECT_FALSE(dialog_->isVisible());
    const QStringList after = Row();
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.first().endsWith(QStringLiteral("|77"))) << after.first().toStdString();
    EXPECT_EQ(Key("Refresh", "RefreshTime"), QStringLiteral("77"));
    EXPECT_EQ(Globals::User.RefreshTime, 77);
}

INSTANTIATE_TEST_SUITE_P(Roads, OptionsOnRoad, Roads::Both(), Roads::Name);

} // namespace e2e_optionsroads
