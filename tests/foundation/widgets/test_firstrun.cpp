// First-run set-up: the dialog installs the "VuviVedari" data source through unixODBC's
// installer into a test odbc.ini, writes the server address and records its steps in
// FirstRun.dat, the marker that the station is set up; only a run that went through writes it.
#include "boxkeys.h"
#include "chinesecaptions.h"
#include "keyboard.h"
#include "testsupport.h"

#include "foundation/frmsettingsmodel.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include <functional>

namespace test_firstrun {

class EnvGuard {
public:
    explicit EnvGuard(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

class FirstRunTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("odbc"))));
        qputenv("ODBCSYSINI", Path(QStringLiteral("odbc")).toUtf8());
        qputenv("ODBCINI", Path(QStringLiteral("odbc/user-odbc.ini")).toUtf8());
    }
    QString FirstRunDat() const { return TestSupport::ReadFile(Path(QStringLiteral("FirstRun.dat"))); }
    // Types the two entries and presses Run (Space on the button, as a person tabbing to it).
    static void Run(frmFirstRun& dialog, const QString& serverIp, const QString& dsn)
    {
        Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtServerIP")), serverIp);
        Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN")), dsn);
        Keyboard::KeyInto(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Space);
    }
    bool Marked() const { return QFile::exists(Path(QStringLiteral("FirstRun.dat"))); }

    EnvGuard sys_{"ODBCSYSINI"};
    EnvGuard user_{"ODBCINI"};
};

TEST_F(FirstRunTest, InstallsTheDataSourceAndRecordsTheRun)
{
    ASSERT_FALSE(QFile::exists(Path(QStringLiteral("FirstRun.dat"))));
    frmFirstRun dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Execute RIR For The First Time"));
    // The machine as it is, and what comes after the set-up.
    const QString machine = dialog.findChild<QLabel*>(QStringLiteral("lblOS"))->text();
    EXPECT_TRUE(machine.startsWith(FirstRun::Is64BitMachine() ? QStringLiteral("64 bit ") : QStringLiteral("32 bit ")))
        << machine.toStdString();
    EXPECT_TRUE(machine.contains(QSysInfo::prettyProductName())) << machine.toStdString();
    EXPECT_FALSE(machine.contains(QStringLiteral("Windows"))) << machine.toStdString();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblNext"))->text(),
              QStringLiteral("When the set-up has run, the program ends: start it again to log in."));
    // An open dialog is no set-up yet.
    EXPECT_FALSE(Marked());

    dialog.Use64BitTemplate = true;
    dialog.show();
    // Blanks typed around the address and the name are no part of them.
    Run(dialog, QStringLiteral(" 10.0.0.5 "), QStringLiteral(" dbhost\\SQLEXPRESS "));

    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Completed.\nWhen the set-up has run, the "
                                                                   "program ends: start it again to log in.")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString odbcIni = TestSupport::ReadFile(Path(QStringLiteral("odbc/odbc.ini")));
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("[VuviVedari]"))) << odbcIni.toStdString();
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("Server=dbhost\\SQLEXPRESS\n"))) << odbcIni.toStdString();
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("Driver=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")));
    const QString written = TestSupport::ReadFile(Path(QStringLiteral("ZAVADA.ini")));
    EXPECT_TRUE(written.contains(QStringLiteral("Server = dbhost\\SQLEXPRESS\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("<<<RIR PATH>>>")));
    // The address as the link dials it, without the blanks typed around it.
    const QString settings = TestSupport::ReadFile(Path(QStringLiteral("VADazuze.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("CCServerIP=10.0.0.5\r\n"))) << settings.toStdString();

    const QStringList lines = FirstRunDat().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8) << FirstRunDat().toStdString();
    // The record starts with the time the dialog opened.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d (AM|PM)$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("dwPlatformId =  ")));
    EXPECT_EQ(lines[2], QStringLiteral("dwOSVersionInfoSize =  148"));
    EXPECT_EQ(lines[3], QStringLiteral("Create DSN x64 "));
    EXPECT_EQ(lines[4], QStringLiteral("Create DSN "));
    EXPECT_EQ(lines[5], QStringLiteral("Write the Server IP : 10.0.0.5"));
    EXPECT_EQ(lines[6], QString()); // the record ends with an empty line
}

TEST_F(FirstRunTest, WithoutASystemFolderTheUsersOwnDataSourceIsWritten)
{
    qunsetenv("ODBCSYSINI");
    TestSupport::WriteFile(Path(QStringLiteral("ZAVADA.ini")), "[Old]\nServer = stale\n");
    frmFirstRun dialog;
    dialog.Use64BitTemplate = false;
    Run(dialog, QStringLiteral("127.0.0.1"), QStringLiteral("dbhost"));
    const QString odbcIni = TestSupport::ReadFile(Path(QStringLiteral("odbc/user-odbc.ini")));
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("Server=dbhost\n"))) << odbcIni.toStdString();
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("i386-linux-gnu")));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("odbc/odbc.ini"))));
    // An earlier attempt's file is replaced, not added to.
    EXPECT_FALSE(TestSupport::ReadFile(Path(QStringLiteral("ZAVADA.ini"))).contains(QStringLiteral("stale")));
    EXPECT_TRUE(FirstRunDat().contains(QStringLiteral("\r\nCreate DSN x86 \r\n")));
}

TEST_F(FirstRunTest, AServerNameThatWouldChangeTheDataSourceIsRefused)
{
    frmFirstRun dialog;
    for (const QString& name : {QStringLiteral("db;rm -rf /"), QStringLiteral("db\nDriver = /tmp/x.so"),
                                QStringLiteral("db=1"), QStringLiteral("[Other]"), QStringLiteral("   ")}) {
        MsgBoxSeam::Clear();
        auto* server = dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN"));
        server->setText(name);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << name.toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Error);
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZAVADA.ini"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("odbc/odbc.ini"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("VADazuze.ini"))));
    EXPECT_FALSE(Marked());

    for (const QString& name : {QStringLiteral("db-01.hotel.local\\SQL_2019"),
                                QStringLiteral("10.0.0.7:1433"), QStringLiteral("Main Server")})
        EXPECT_TRUE(FirstRun::IsValidServerName(name)) << name.toStdString();
}

// A run in which a step fails is told in one box (what failed, what was done all the same, that
// the set-up comes again) and writes no marker; the dialog stays, and a run once the cause is
// mended marks the station.
TEST_F(FirstRunTest, ARunThatFailsIsToldAndLeavesTheStationUnmarked)
{
    const QString ini = Path(QStringLiteral("VADazuze.ini"));
    const QString templateFile = Path(FirstRun::TemplateName(true));
    const struct {
        const char* name;
        std::function<void(frmFirstRun&)> arrange;
        QString told;
        bool addressWritten;
    } cases[] = {
        {"empty template", [&](frmFirstRun&) { TestSupport::WriteFile(templateFile, ""); },
         QStringLiteral("Invalid DSN Registry File :: ") + templateFile, true},
        {"installer fails", [](frmFirstRun& d) { d.InstallerProgram = QStringLiteral("/bin/false"); },
         QStringLiteral("The data-source installer /bin/false ended with exit code 1"), true},
        {"no installer", [](frmFirstRun& d) { d.InstallerProgram = QStringLiteral("/no/such/odbcinst"); },
         QStringLiteral("The data-source installer /no/such/odbcinst could not be run"), true},
        {"settings file unwritable", [&](frmFirstRun&) { ASSERT_TRUE(QDir().mkpath(ini)); },
         QStringLiteral("Cannot write the server address to ") + ini, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        QFile::remove(templateFile);
        QFile::remove(ini);
        QDir(ini).removeRecursively();
        frmFirstRun dialog;
        dialog.Use64BitTemplate = true;
        c.arrange(dialog);
        dialog.show();
        Run(dialog, QStringLiteral("10.0.0.5"), QStringLiteral("dbhost"));

        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
        const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().constFirst();
        EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
        EXPECT_EQ(box.parent, &dialog);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The set-up did not complete:\n")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.told)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("the set-up opens again at the next start")));
        EXPECT_EQ(box.text.contains(QStringLiteral("The server address \"10.0.0.5\" was written to ")),
                  c.addressWritten)
            << box.text.toStdString();
        EXPECT_FALSE(Marked());
        EXPECT_TRUE(dialog.isVisible()); // for another try
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("CheckFirstRun : ")));
    }

    // The cause mended, Run again: the set-up goes through and marks the station.
    QDir(ini).removeRecursively();
    QFile::remove(templateFile);
    MsgBoxSeam::Clear();
    frmFirstRun dialog;
    dialog.Use64BitTemplate = true;
    dialog.InstallerProgram = QStringLiteral("/bin/false");
    dialog.show();
    Run(dialog, QStringLiteral("10.0.0.5"), QStringLiteral("dbhost"));
    EXPECT_FALSE(Marked());
    dialog.InstallerProgram = QStringLiteral("odbcinst");
    MsgBoxSeam::Clear();
    Run(dialog, QStringLiteral("10.0.0.5"), QStringLiteral("dbhost"));
    // (An earlier case installed the data source: the question whether to replace it came first.)
    ASSERT_FALSE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().last().startsWith(QStringLiteral("Completed.\n")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(FirstRunDat().contains(QStringLiteral("\r\nWrite the Server IP : 10.0.0.5\r\n")));
}

// The next start refuses a blank call-center server address: Run refuses it first, as it
// refuses a database server name, and a set-up run with one never marks the station.
TEST_F(FirstRunTest, AServerAddressTheStartWouldRefuseIsRefusedAndTheStationStaysUnmarked)
{
    // What names no host: a blank, characters no host name has, dots or hyphens alone or at the
    // ends of a part, a port, an IPv4 address with a number beyond 255 or one number missing.
    for (const char* typed : {"", "   ", "10.0.0.5 6", "host=1", "[General]", "10.0.0.5;MAC=1", "...", "-", ":",
                              "10.0.0.5:4000", ".cc-server", "cc-server.", "-cc", "cc-", "cc..hotel", "cc.-hotel",
                              "cc_server", "10.0.0.256", "10.0.0", "1.2.3.4.5"}) {
        SCOPED_TRACE(typed);
        MsgBoxSeam::Clear();
        frmFirstRun dialog;
        dialog.Use64BitTemplate = true;
        dialog.show();
        Run(dialog, QString::fromLatin1(typed), QStringLiteral("dbhost"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{SettingsModel::ServerAddressRefusedText()});
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtServerIP")));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Marked());
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("VADazuze.ini"))));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("odbc/odbc.ini"))));

        // The set-up itself, run all the same, does not complete and leaves the station unmarked.
        QString failure;
        EXPECT_FALSE(dialog.PerformFirstRun(&failure));
        EXPECT_TRUE(failure.contains(SettingsModel::ServerAddressRefusedText())) << failure.toStdString();
        EXPECT_FALSE(Marked());
        EXPECT_EQ(Module_Common::ReadProfileString(Path(QStringLiteral("VADazuze.ini")), QStringLiteral("General"),
                                                   QStringLiteral("CCServerIP"), QStringLiteral("<none>"), 200),
                  QStringLiteral("<none>"));
        QFile::remove(Path(QStringLiteral("odbc/odbc.ini")));
    }
    // An address pasted with a line feed inside it names no host either.
    for (const char* pasted : {"abc\n.com", "10.0.0.5\n.1"}) {
        SCOPED_TRACE(pasted);
        MsgBoxSeam::Clear();
        frmFirstRun dialog;
        dialog.Use64BitTemplate = true;
        dialog.show();
        ASSERT_TRUE(Keyboard::Focus(dialog.findChild<QLineEdit*>(QStringLiteral("txtServerIP"))));
        QApplication::clipboard()->setText(QLatin1String(pasted));
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
        Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN")), QStringLiteral("dbhost"));
        Keyboard::KeyInto(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Space);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{SettingsModel::ServerAddressRefusedText()});
        EXPECT_FALSE(Marked());
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("VADazuze.ini"))));
    }
    QApplication::clipboard()->clear();
    // An address with blanks around it is taken (the start reads it trimmed).
    MsgBoxSeam::Clear();
    frmFirstRun dialog;
    dialog.Use64BitTemplate = true;
    dialog.show();
    Run(dialog, QStringLiteral(" cc-server.hotel.local "), QStringLiteral("dbhost"));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(Module_Common::ReadProfileString(Path(QStringLiteral("VADazuze.ini")), QStringLiteral("General"),
                                               QStringLiteral("CCServerIP"), QStringLiteral("<none>"), 200),
              QStringLiteral("cc-server.hotel.local"));
}

TEST_F(FirstRunTest, ClosingWithoutRunLeavesTheStationUnmarked)
{
    frmFirstRun dialog;
    dialog.show();
    Keyboard::KeyInto(dialog.findChild<QLineEdit*>(QStringLiteral("txtServerIP")), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Marked());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("VADazuze.ini"))));
    // The person is told what happens now.
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Info);
    EXPECT_EQ(MsgBoxSeam::ShownTexts().first(),
              QStringLiteral("The set-up was not run: this station is not set up yet.\nThe program ends now; the "
                             "set-up opens again at its next start."));
}

// In Chinese, the set-up's own boxes are Chinese: a server name refused, the question before a
// data source the station has is replaced, what was done, and the close without a run. The
// words the set-up was designed with ("Completed.") stay as they are.
TEST_F(FirstRunTest, TheSetUpsOwnBoxesFollowTheChosenLanguage)
{
    const TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    TestSupport::WriteFile(Path(QStringLiteral("odbc/odbc.ini")),
                           "[VuviVedari]\nDriver=SQLite3\nDatabase=/demo/VuviVedari.db\n");
    frmFirstRun dialog;
    dialog.Use64BitTemplate = true;
    dialog.show();
    MsgBoxSeam::Clear();
    Run(dialog, QStringLiteral("127.0.0.1"), QStringLiteral("db;host"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("数据库服务器名称只能包含字母、数字、空格以及 . - _ \\ :。")});
    EXPECT_FALSE(Marked());

    MsgBoxSeam::Clear();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    Run(dialog, QStringLiteral("127.0.0.1"), QStringLiteral("dbhost"));
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QString::fromUtf8("本工作站已有数据源“VuviVedari”：\n[VuviVedari]")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(QString::fromUtf8("\n\n是否将其替换为数据库服务器“dbhost”的数据源？\n（选择“否”则保持原样。）")))
        << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("Completed.\n"))) << told[1].toStdString();
    EXPECT_TRUE(Marked());

    // Another dialog closed without a run.
    frmFirstRun closed;
    closed.show();
    MsgBoxSeam::Clear();
    Keyboard::KeyInto(closed.findChild<QLineEdit*>(QStringLiteral("txtServerIP")), Qt::Key_Escape);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::fromUtf8("未运行设置：本工作站尚未设置。\n程序现在结束；下次启动时会再次打开设置。")});
}

// A station that has the data source already (the demo's, say) keeps it unless the person says
// to replace it; the server address it has stays in the box.
TEST_F(FirstRunTest, AnExistingDataSourceIsReplacedOnlyOnThePersonsWord)
{
    const QByteArray demo = "[VuviVedari]\nDescription=Demo hotel (SQLite ODBC)\nDriver=SQLite3\nDatabase=/demo/VuviVedari.db\n";
    TestSupport::WriteFile(Path(QStringLiteral("odbc/odbc.ini")), demo);
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), "[General]\r\nCCServerIP=10.9.8.7\r\n");
    {
        frmFirstRun dialog;
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtServerIP"))->text(), QStringLiteral("10.9.8.7"));
        dialog.Use64BitTemplate = true;
        dialog.show();
        MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
        Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN")), QStringLiteral("dbhost"));
        Keyboard::KeyInto(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Space);
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 2) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::YesNo);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts()[0].contains(QStringLiteral("Database=/demo/VuviVedari.db")))
            << MsgBoxSeam::ShownTexts()[0].toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts()[1].startsWith(QStringLiteral("Completed.")));
        EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("odbc/odbc.ini"))).toUtf8(), demo);
        EXPECT_TRUE(Marked());
        EXPECT_TRUE(FirstRunDat().contains(QStringLiteral("Write the Server IP : 10.9.8.7\r\n")));
    }
    // Enter on the question shown on screen (a stray Enter): No is its default, so it is kept.
    QFile::remove(Path(QStringLiteral("FirstRun.dat")));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        frmFirstRun dialog;
        dialog.Use64BitTemplate = true;
        dialog.show();
        Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN")), QStringLiteral("dbhost"));
        ASSERT_TRUE(Keyboard::Focus(dialog.findChild<QPushButton*>(QStringLiteral("Command1"))));
        const QStringList seen = BoxKeys::OnEachBox(key, [] { Keyboard::Key(Qt::Key_Space); });
        ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("This station already has the data source"))) << seen[0].toStdString();
        EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Completed."))) << seen[1].toStdString();
        EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("odbc/odbc.ini"))).toUtf8(), demo);
        QFile::remove(Path(QStringLiteral("FirstRun.dat")));
    }
    // Yes: replaced.
    MsgBoxSeam::Clear();
    MsgBoxSeam::Clear();
    frmFirstRun dialog;
    dialog.Use64BitTemplate = true;
    dialog.show();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    Keyboard::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtDSN")), QStringLiteral("dbhost"));
    Keyboard::KeyInto(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Space);
    const QString odbcIni = TestSupport::ReadFile(Path(QStringLiteral("odbc/odbc.ini")));
    EXPECT_TRUE(odbcIni.contains(QStringLiteral("Server=dbhost\n"))) << odbcIni.toStdString();
    EXPECT_FALSE(odbcIni.contains(QStringLiteral("/demo/VuviVedari.db"))) << odbcIni.toStdString();
}

TEST_F(FirstRunTest, ASiteTemplateInTheProgramFolderIsUsed)
{
    TestSupport::WriteFile(
        Path(FirstRun::TemplateName(true)),
        "[VuviVedari]\r\nDriver = FreeTDS\r\nServer = <<<RIR PATH>>>\r\nPort = <<<RIR PATH>>>\r\n");
    QString path;
    const QString text = FirstRun::FillTemplate(FirstRun::ReadTemplate(true, path), QStringLiteral("h\\i"));
    EXPECT_EQ(path, Path(QStringLiteral("odbc-x64.ini")));
    EXPECT_EQ(text, QStringLiteral("[VuviVedari]\r\nDriver = FreeTDS\r\nServer = h\\i\r\nPort = h\\i\r\n"));
}

} // namespace test_firstrun

