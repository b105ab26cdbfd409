// The settings dialog driven through its named controls, and the key rules behind it.
#include "testsupport.h"

#include "foundation/captions.h"
#include "foundation/frmsettingsmodel.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using TestSupport::WriteFile;

namespace test_dialogs_settings {

// Drives the settings dialog through its named child controls and checks both what the boxes show
// and what reaches the main INI file. A test puts its keys in the file with Ini, Open builds and
// shows the dialog, Type and Click act on it as a person would, and Text and Key read back the
// screen and the file. The file chooser and the drive list are replaceable functions that outlive
// a single dialog, so SetUp keeps the present ones and TearDown puts them back for later tests.
// The two SettingsModel tests at the end check the key rules without a dialog.
class SettingsDialog : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        savedChooser_ = frmSettings::OpenFileChooser();
        savedDrives_ = frmSettings::DriveSource();
        // A fixed list keeps the results independent of the drives of the machine that runs the
        // tests.
        frmSettings::DriveSource() = [] { return QStringList{QStringLiteral("C:/"), QStringLiteral("D:/")}; };
    }
    void TearDown() override
    {
        // The dialog goes first, while the language object and the replaced functions it was
        // opened with are still in place. The release below also serves tests that create the
        // language object and leave it to TearDown.
        dialog_.reset();
        Module_Main::ReleaseLangObject();
        frmSettings::OpenFileChooser() = savedChooser_;
        frmSettings::DriveSource() = savedDrives_;
        ProgramFolderFixture::TearDown();
    }
    void Ini(const char* text) { WriteFile(Module_Main::MainIni(), QByteArray(text)); }
    // Reads the file itself, not the dialog. The "<missing>" default tells an absent key from one
    // that is present but empty, which comes back as an empty string.
    QString Key(const char* key)
    {
        return Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                                QLatin1String(key), QStringLiteral("<missing>"), 300);
    }
    // A second call replaces the dialog: the new one is built before the old one is destroyed, and
    // references or control pointers taken from the old one are then invalid.
    frmSettings& Open()
    {
        dialog_ = std::make_unique<frmSettings>();
        dialog_->show();
        return *dialog_;
    }
    // Both the class and the object name must match, at any depth below the dialog, so a control
    // renamed or given another class is reported here by its name.
    template <typename T>
    T* Control(const char* name)
    {
        T* control = dialog_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Text(const char* box) { return Control<QLineEdit>(box)->text(); }
    // Key events pass through the box's input rules as a person's typing does, which setText would
    // bypass. The old text is deleted first because keyClicks only inserts at the cursor.
    void Type(const char* box, const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<frmSettings> dialog_;
    frmSettings::FileChooser savedChooser_;
    std::function<QStringList()> savedDrives_;
};

TEST_F(SettingsDialog, MissingKeysShowDefaultsAndSaveWhatTheirReadersExpect)
{
    Open();
    EXPECT_EQ(Text("txtAdvertiseURL"), QStringLiteral("http://127.0.0.1"));
    EXPECT_TRUE(Control<QCheckBox>("chkQueryLog")->isChecked());
    EXPECT_EQ(Text("txtNewJobAlert"), QString());
    EXPECT_EQ(Text("txtReminderAlert"), QString());
    EXPECT_EQ(Text("txtServerIP"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Text("txtMac"), QStringLiteral("1388"));
    EXPECT_EQ(Text("txtPortNo"), QStringLiteral("2288"));
    EXPECT_EQ(Text("txtDatabasePath"), QStringLiteral("VuviVedari.mdb"));
    EXPECT_EQ(Text("txtFrontDesk"), QStringLiteral("007"));
    EXPECT_EQ(Text("txtMappedDrive"), QStringLiteral("Z"));
    // Z is not among the fixed drives C and D, so the box has to show a letter its drive list does
    // not offer.
    EXPECT_EQ(Control<QComboBox>("cboDrive")->currentText(), QStringLiteral("Z"));
    EXPECT_FALSE(Control<QComboBox>("cboDrive")->isVisible());

    // The server address is changed: only it is written; the URL left as shown stays missing
    // and so keeps following it, and the keys left as shown stay missing.
    Type("txtServerIP", QStringLiteral("10.1.2.3"));
    Click("cmdSave");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(Key("CCServerIP"), QStringLiteral("10.1.2.3"));
    for (const char* untouched : {"URL", "LogQuery", "AlertNewJobSound", "AlertTimeoutSound", "CCServerPort",
                                  "MAC", "DATA_SOURCE", "FrontDesk", "MappedDrive"})
        EXPECT_EQ(Key(untouched), QStringLiteral("<missing>")) << untouched;

    // The start-up reads a database file, as before the save.
    Globals::Workstation.DataSource = QStringLiteral("x");
    // The "x" set beforehand shows that the start-up really fills the field. DATA_SOURCE is still
    // missing from the file, so the reader's own default must equal the one the dialog showed.
    ASSERT_TRUE(Module_Main::ReadClientSettings());
    EXPECT_EQ(Globals::Workstation.DataSource, QStringLiteral("VuviVedari.mdb"));
}

TEST_F(SettingsDialog, ValuesOfTheFileAreShownTrimmedAndWrittenBack)
{
    Ini("[General]\r\nURL=  http://hotel.example:81  \r\nLogQuery=0\r\nAlertNewJobSound=\r\n"
        "AlertTimeoutSound= /snd/remind.wav \r\nCCServerIP=192.168.1.5\r\nMAC=ST07\r\nCCServerPort=2000\r\n"
        "DATA_SOURCE=hotel.db\r\nFrontDesk=005\r\nMappedDrive=Q\r\nCompanyName=Grand\r\n");
    Globals::Workstation.FrontDesk = QStringLiteral("x");
    Globals::Workstation.MappedDrive = QStringLiteral("x");
    // The two globals hold "x" until here, so the 005 and Q expected below can only come from
    // opening the dialog.
    Open();
    EXPECT_EQ(Text("txtAdvertiseURL"), QStringLiteral("http://hotel.example:81"));
    EXPECT_FALSE(Control<QCheckBox>("chkQueryLog")->isChecked());
    EXPECT_EQ(Text("txtNewJobAlert"), QString()); // present and empty: no default
    EXPECT_EQ(Text("txtReminderAlert"), QStringLiteral("/snd/remind.wav"));
    EXPECT_EQ(Text("txtMac"), QStringLiteral("ST07"));
    EXPECT_EQ(Globals::Workstation.FrontDesk, QStringLiteral("005"));
    EXPECT_EQ(Globals::Workstation.MappedDrive, QStringLiteral("Q"));

    // Close writes nothing.
    Type("txtMac", QStringLiteral("CHANGED"));
    Click("cmdClose");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(Key("MAC"), QStringLiteral("ST07"));

    // Reopening reads afresh; Save writes the trimmed values back, the drive unchanged.
    dialog_->show();
    // This is the same dialog object shown again, so loading has to happen on showing and not just
    // on construction; otherwise the typed CHANGED would still be in the box.
    EXPECT_EQ(Text("txtMac"), QStringLiteral("ST07"));
    Click("cmdSave");
    EXPECT_EQ(Key("URL"), QStringLiteral("http://hotel.example:81"));
    EXPECT_EQ(Key("AlertTimeoutSound"), QStringLiteral("/snd/remind.wav"));
    EXPECT_EQ(Key("LogQuery"), QStringLiteral("0"));
    EXPECT_EQ(Key("MappedDrive"), QStringLiteral("Q"));
    EXPECT_EQ(Key("CompanyName"), QStringLiteral("Grand"));
}

TEST_F(SettingsDialog, LogQueryBoxFromTheFile)
{
    // Only a value that reads as 1 ticks the box: 2 does not count as true, and 99999999999, too
    // large for a 32-bit integer, gives an unticked box. Saving must not turn such values into 0.
    const struct {
        const char* value;
        bool ticked;
        const char* saved;
    } cases[] = {
        // Saved untouched, the key stays as the file had it.
        {"1", true, "1"},
        {"0", false, "0"},
        {"abc", false, "abc"},
        {"2", false, "2"},
        {"", false, ""},
        {" 1 ", true, "1"},
        {"99999999999", false, "99999999999"},
    };
    for (const auto& c : cases) {
        // The joined QByteArray is a temporary that lives until the end of this statement, so the
        // pointer stays valid while Ini copies the text.
        Ini((QByteArray("[General]\r\nLogQuery=") + c.value + "\r\n").constData());
        Open();
        EXPECT_EQ(Control<QCheckBox>("chkQueryLog")->isChecked(), c.ticked) << c.value;
        Click("cmdSave");
        EXPECT_EQ(Key("LogQuery"), QLatin1String(c.saved)) << c.value;
    }
}

// The ending is cut whatever its letter case, so /derudavaz.PHP goes as /DERUdavaz.php does, while
// any other path, such as /web, is kept.
TEST_F(SettingsDialog, UrlIsWrittenWithoutTheEndpointItsReadersAppend)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"http://10.0.0.9:81/DERUdavaz.php", "http://10.0.0.9:81"},
        {"http://10.0.0.9/derudavaz.PHP", "http://10.0.0.9"},
        {"http://10.0.0.9", "http://10.0.0.9"},
        {"http://10.0.0.9/web", "http://10.0.0.9/web"},
    };
    for (const auto& c : cases) {
        // The rows share one file, so each dialog opens with the URL the row before saved. The
        // third row therefore types just what is already shown, and the key must stay as it was.
        Open();
        Type("txtAdvertiseURL", QLatin1String(c.typed));
        Click("cmdSave");
        EXPECT_EQ(Key("URL"), QLatin1String(c.saved)) << c.typed;
    }
}

TEST_F(SettingsDialog, SoundFileButtonsShareOneFileBox)
{
    QStringList startedFrom;
    QStringList answers = {QStringLiteral("/snd/new.wav"), QString() /* cancelled */};
    // Stands in for the file box and answers at once through the callback, an empty name meaning
    // cancelled. It holds references to this test's locals and has one answer for each of the two
    // clicks.
    frmSettings::OpenFileChooser() = [&](QWidget*, const QString& filter, const QString& start,
                                         const std::function<void(const QString&)>& chosen) {
        EXPECT_TRUE(filter.contains(QStringLiteral("*.wav")));
        startedFrom << start;
        chosen(answers.takeFirst());
    };
    Open();
    Click("Command1");
    EXPECT_EQ(Text("txtNewJobAlert"), QStringLiteral("/snd/new.wav"));
    Click("Command2"); // cancelled: the box keeps the last file name
    EXPECT_EQ(Text("txtReminderAlert"), QStringLiteral("/snd/new.wav"));
    // The second button starts from the file the first one chose, although its own box was still
    // empty: the last name belongs to the shared file box.
    EXPECT_EQ(startedFrom, (QStringList{QString(), QStringLiteral("/snd/new.wav")}));
}

TEST_F(SettingsDialog, CaptionsAfterLoad)
{
    Open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(Control<QLabel>("Label1")->text(), QStringLiteral("URL"));
    EXPECT_EQ(Control<QLabel>("Label7")->text(), QStringLiteral("FrontDesk Dept"));
    EXPECT_EQ(Control<QLabel>("lblDbPath")->text(), QStringLiteral("DB Path (Report)"));
    EXPECT_EQ(Control<QLabel>("Label9")->text(), QStringLiteral("C:\\AppServ\\www\\uploads\\"));
    EXPECT_TRUE(Control<QPushButton>("cmdSave")->isDefault());

    // With the language object the numbered captions come from its texts.
    ASSERT_TRUE(Module_Main::CreateLangObject());
    // Captions are set when the dialog loads, so it is closed and shown again to take up the
    // language object just created.
    dialog_->close();
    dialog_->show();
    EXPECT_EQ(Control<QLabel>("Label2")->text(), QStringLiteral("Server IP"));
    EXPECT_EQ(Control<QCheckBox>("chkQueryLog")->text(), QStringLiteral("Save Query Log"));
    EXPECT_EQ(Control<QPushButton>("cmdClose")->text(), QStringLiteral("&Close"));
    EXPECT_EQ(Control<QLabel>("Label1")->text(), QStringLiteral("URL"));
    Module_Main::ReleaseLangObject();
}

// With OLV_SCREENSHOT_DIR set, the dialog as the operator sees it is saved there.
TEST_F(SettingsDialog, Screenshot)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    // The skip leaves the test body at once; TearDown still runs, with no dialog to destroy.
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR not set";
    Ini("[General]\r\nURL=http://192.168.10.5\r\nCCServerIP=192.168.10.5\r\nCCServerPort=2000\r\nMAC=ST01\r\n"
        "AlertNewJobSound=/opt/olvarin/NewJob.wav\r\nDATA_SOURCE=VuviVedari.db\r\n");
    ASSERT_TRUE(Module_Main::CreateLangObject());
    Open();
    QTest::qWait(50); // let the layout follow the captions
    // The save reports failure when the folder does not exist or cannot be written, and the test
    // then fails.
    EXPECT_TRUE(dialog_->grab().save(folder + QStringLiteral("/settings-dialog.png")));
}

TEST(SettingsModel, DriveLettersTakeTheFirstElevenDrives)
{
    QStringList drives;
    // A to N makes fourteen drives; the first eleven, A to K, are kept and L, M and N are dropped.
    for (char c = 'A'; c <= 'N'; ++c)
        drives << QString(QLatin1Char(c)) + QStringLiteral(":\\");
    const QStringList letters = SettingsModel::DriveLetters(drives);
    ASSERT_EQ(letters.size(), 11);
    EXPECT_EQ(letters.first(), QStringLiteral("A"));
    EXPECT_EQ(letters.last(), QStringLiteral("K"));
    // A root without a colon, as on Linux, comes through as it is.
    EXPECT_EQ(SettingsModel::DriveLetters({QStringLiteral("/")}), QStringList{QStringLiteral("/")});
}

TEST(SettingsModel, OrdersOfReadingAndWriting)
{
    EXPECT_EQ(SettingsModel::ReadOrder().size(), 10);
    // Positions count from zero: the port is the sixth key written and MAC comes right after it.
    EXPECT_EQ(SettingsModel::WriteOrder().indexOf(QStringLiteral("CCServerPort")), 5);
    EXPECT_EQ(SettingsModel::WriteOrder().indexOf(QStringLiteral("MAC")), 6);
    QStringList written;
    for (const auto& pair : SettingsModel::SaveTexts({}, {}))
        written << pair.first;
    // Even with empty arguments there is a pair for each key. Comparing the whole lists catches a
    // key left out, added or moved.
    EXPECT_EQ(written, SettingsModel::WriteOrder());
}

} // namespace test_dialogs_settings
