// The settling and query windows' texts in the chosen language.
#include "foundation/captions.h"
#include "foundation/globals.h"
#include "joblookup/lookupwindowutil.h"
#include "testsupport.h"

namespace test_lookupcaptions {

class LookupCaptions : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(Module_Main::CreateLangObject());
    }
    void TearDown() override
    {
        Module_Main::ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }
};

// A caption number is asked once with the language's offset: English asks 75, Chinese 10075.
TEST_F(LookupCaptions, TheLanguagesOffsetIsAddedOnce)
{
    Globals::Session.LangObject->SetText(75, QStringLiteral("Search By Category"));
    Globals::Session.LangObject->SetText(10075, QStringLiteral("按类别搜索"));
    Globals::Session.LangObject->SetText(20075, QStringLiteral("twice"));
    Globals::Workstation.Language = 0;
    EXPECT_EQ(LookupWindowUtil::Caption(75, QStringLiteral("default")), QStringLiteral("Search By Category"));
    Globals::Workstation.Language = 10000;
    EXPECT_EQ(LookupWindowUtil::Caption(75, QStringLiteral("default")), QStringLiteral("按类别搜索"));
}

} // namespace test_lookupcaptions
