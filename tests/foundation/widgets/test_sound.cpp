/*
 * Checks that playing an absent sound file reports success and logs nothing.
 */
#include "foundation/widgets/sound.h"
#include "testsupport.h"

using namespace Module_Main;

namespace test_sound {

class FileRoutines : public TestSupport::ProgramFolderFixture {};

TEST_F(FileRoutines, PlayASoundFileReturnsAtOnce)
{
    // Both calls run first so that the single log check covers them.
    EXPECT_TRUE(PlayASoundFile(Path(QStringLiteral("NewJob.wav")))); // missing file: silence
    EXPECT_TRUE(PlayASoundFile(Path(QStringLiteral("Timeout.wav"))));
    EXPECT_TRUE(TodaysLog().isEmpty());
}

} // namespace test_sound
