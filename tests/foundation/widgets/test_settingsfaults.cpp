// The settings dialog as a person meets it: a port that is no port is refused with a box and
// nothing is written; Save writes the keys the person changed and leaves every other key of the
// file as it was (a missing one stays missing); a file that cannot be written is told, and the
// dialog keeps what was typed.
#include "keyboard.h"
#include "testsupport.h"

#include "foundation/captions.h"
#include "foundation/frmsettingsmodel.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmsettings.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_settingsfaults {

const char* const kIni = "[General]\r\nCCServerIP=192.168.1.5\r\nCCServerPort=2000\r\nMAC=ST07\r\n";

class SettingsFaults : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        savedDrives_ = frmSettings::DriveSource();
        frmSettings::DriveSource() = [] { return QStringList{QStringLiteral("C:/"), QStringLiteral("D:/")}; };
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        dialog_.reset();
        MsgBoxSeam::Enable(false);
        Module_Main::ReleaseLangObject();
        frmSettings::DriveSource() = savedDrives_;
        ProgramFolderFixture::TearDown();
    }
    QString File() const { return TestSupport::ReadFile(Module_Main::MainIni()); }
    QString Key(const char* key) const
    {
        return Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                                QLatin1String(key), QStringLiteral("<missing>"), 300);
    }
    QLineEdit* Box(const char* name) const { return dialog_->findChild<QLineEdit*>(QLatin1String(name)); }
    void Open()
    {
        dialog_ = std::make_unique<frmSettings>();
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void Save()
    {
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    }

    std::unique_ptr<frmSettings> dialog_;
    std::function<QStringList()> savedDrives_;
};

TEST_F(SettingsFaults, APortThatIsNoPortIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* typed;
        bool ok;
    } cases[] = {{"3200x", false}, {"0", false},     {"65536", false},       {"-1", false},
                 {"", false},      {"32 00", false}, {"99999999999", false}, {"1", true},
                 {"65535", true},  {" 3200 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
        Open();
        MsgBoxSeam::Clear();
        Keyboard::Retype(Box("txtPortNo"), QLatin1String(c.typed));
        Save();
        if (c.ok) {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
            EXPECT_FALSE(dialog_->isVisible());
            EXPECT_EQ(Key("CCServerPort"), QLatin1String(c.typed).trimmed());
            continue;
        }
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().constFirst().kind, MsgBoxSeam::Kind::Error);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().constFirst().parent, dialog_.get());
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().constFirst().contains(QStringLiteral("65535")));
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Box("txtPortNo"));
        EXPECT_EQ(File(), QLatin1String(kIni));
    }
}

// The next start refuses a blank server address: Save refuses it and writes nothing.
TEST_F(SettingsFaults, AServerAddressTheStartWouldRefuseIsRefusedAndNothingIsWritten)
{
    for (const char* typed : {"", "   ", "192.168.1.5 x", "host=1", "...", "-", ":", "10.0.0.5:4000", "cc-.local",
                              " cc-server.hotel.local "}) {
        SCOPED_TRACE(typed);
        const bool ok = QByteArray(typed).contains("hotel");
        TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
        Open();
        MsgBoxSeam::Clear();
        Keyboard::Retype(Box("txtServerIP"), QLatin1String(typed));
        Save();
        if (ok) {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
            // Written as the link dials it, without the blanks the box allows.
            EXPECT_TRUE(File().contains(QStringLiteral("CCServerIP=cc-server.hotel.local\r\n"))) << File().toStdString();
            continue;
        }
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{SettingsModel::ServerAddressRefusedText()});
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Box("txtServerIP"));
        EXPECT_EQ(File(), QLatin1String(kIni));
    }
}

// An address pasted with a line feed inside it names no host: Save refuses it and writes nothing.
TEST_F(SettingsFaults, AnAddressWithALineFeedInsideIsRefused)
{
    for (const char* pasted : {"abc\n.com", "10.0.0.5\n.1"}) {
        SCOPED_TRACE(pasted);
        TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
        Open();
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(Box("txtServerIP")));
        QApplication::clipboard()->setText(QLatin1String(pasted));
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Box("txtServerIP")->text(), QLatin1String(pasted));
        Save();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{SettingsModel::ServerAddressRefusedText()});
        EXPECT_EQ(File(), QLatin1String(kIni));
    }
    QApplication::clipboard()->clear();
}

// The port is written as the link dials it, without the blanks the box allows around it.
TEST_F(SettingsFaults, ThePortIsWrittenTrimmed)
{
    TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
    Open();
    Keyboard::Retype(Box("txtPortNo"), QStringLiteral(" 2100 "));
    Save();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
    EXPECT_TRUE(File().contains(QStringLiteral("CCServerPort=2100\r\n"))) << File().toStdString();
}

TEST_F(SettingsFaults, SaveWritesOnlyWhatThePersonChanged)
{
    TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
    Open();
    Keyboard::Retype(Box("txtMac"), QStringLiteral("ST08"));
    Save();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(Key("MAC"), QStringLiteral("ST08"));
    EXPECT_EQ(Key("CCServerIP"), QStringLiteral("192.168.1.5"));
    EXPECT_EQ(Key("CCServerPort"), QStringLiteral("2000"));
    for (const char* untouched : {"MappedDrive", "URL", "LogQuery", "AlertNewJobSound", "AlertTimeoutSound",
                                  "DATA_SOURCE", "FrontDesk"})
        EXPECT_EQ(Key(untouched), QStringLiteral("<missing>")) << untouched;

    // Saved again untouched: the file stays byte for byte.
    const QString before = File();
    Open();
    Save();
    EXPECT_EQ(File(), before);
}

TEST_F(SettingsFaults, AFileThatCannotBeWrittenIsToldAndTheDialogStays)
{
    TestSupport::WriteFile(Module_Main::MainIni(), QByteArray(kIni));
    Open();
    Keyboard::Retype(Box("txtMac"), QStringLiteral("ST08"));
    // The file becomes a folder while the dialog is open: it can no longer be written.
    ASSERT_TRUE(QFile::remove(Module_Main::MainIni()));
    ASSERT_TRUE(QDir().mkpath(Module_Main::MainIni()));
    MsgBoxSeam::Clear();
    Save();
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().constFirst();
    EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(box.parent, dialog_.get());
    EXPECT_EQ(box.text, QStringLiteral("Nothing was saved.\n") +
                            SettingsModel::SaveFailedReason(Module_Main::MainIni(), QStringLiteral("MAC")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("press Save again")));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(Box("txtMac")->text(), QStringLiteral("ST08"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Save : "))) << TodaysLog().toStdString();
}

} // namespace test_settingsfaults
