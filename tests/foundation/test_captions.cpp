/*
 * Checks how a caption number becomes a text. LoadLangString asks the language object, which has
 * built-in English texts and lays the lines of Lang/captions.txt over them when CreateLangObject
 * runs. The fixture creates the object once the program folder is set up, so a test that changes
 * the file or the ProgID has to create it again.
 */
#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "testsupport.h"

#include <QDir>

using namespace Module_Main;

namespace test_captions {

// Records the numbers asked of the language object by answering with a text that names them.
class Captions : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(CreateLangObject());
    }
    void TearDown() override
    {
        // Also runs after a test that has released the object itself, so a second release must do
        // no harm.
        ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }
};

TEST_F(Captions, NumberZeroNeverReachesTheObject)
{
    // Without an object, number 0 still succeeds with an empty text, while 61 fails with error 91;
    // neither gives back the default.
    ReleaseLangObject();
    bool ok = false;
    EXPECT_EQ(LoadLangString(0, QStringLiteral("default"), &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(LoadLangString(61, QStringLiteral("default"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Module_Common::CurrentError().number, 91);
    Module_Common::ClearError();
}

TEST_F(Captions, BuiltInEnglishTextsAndDefaults)
{
    EXPECT_EQ(LoadLangString(61, QString()), QStringLiteral("&User Name:"));
    EXPECT_EQ(LoadLangString(65, QString()), QStringLiteral("Login"));
    EXPECT_EQ(LoadLangString(113, QString()), QStringLiteral("Login"));
    EXPECT_EQ(LoadLangString(347, QString()), QStringLiteral("&Password:"));
    // no Chinese text is known: the default comes back
    EXPECT_EQ(LoadLangString(10061, QStringLiteral("&User Name:")), QStringLiteral("&User Name:"));
    EXPECT_EQ(LoadLangString(99999, QStringLiteral("kept")), QStringLiteral("kept"));
}

TEST_F(Captions, ProgramFolderTextsOverlayTheBuiltInOnes)
{
    QDir().mkpath(Path(QStringLiteral("Lang")));
    TestSupport::WriteFile(
        Path(QStringLiteral("Lang/captions.txt")),
        "# own texts\r\n10061\t\xe7\x94\xa8\xe6\x88\xb7\xe5\x90\x8d:\r\n63\tOkay\r\nbad line\r\n");
    // SetUp created the object before the file existed. The line without a tab must not fail the
    // load, and 64, absent from the file, keeps its built-in text.
    ASSERT_TRUE(CreateLangObject());
    EXPECT_EQ(LoadLangString(10061, QString()), QString::fromUtf8("\xe7\x94\xa8\xe6\x88\xb7\xe5\x90\x8d:"));
    EXPECT_EQ(LoadLangString(63, QString()), QStringLiteral("Okay"));
    EXPECT_EQ(LoadLangString(64, QString()), QStringLiteral("Cancel"));
}

TEST_F(Captions, UnknownProgIdFails)
{
    Globals::Workstation.LangProgID = QStringLiteral("Other.clsLanguage");
    EXPECT_FALSE(CreateLangObject());
    EXPECT_EQ(Module_Common::CurrentError().number, 429);
    Module_Common::ClearError();
    // The ProgID is global state: left changed, it would make the next fixture's SetUp fail.
    Globals::Workstation.LangProgID = QStringLiteral("Lindquay.clsLanguage");
}

} // namespace test_captions
