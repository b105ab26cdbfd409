#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/msgbox.h"
#include "foundation/programfolder.h"

#include <QFile>

namespace TestSupport {

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

void ProgramFolderFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    savedFolder_ = Module_Main::ProgramFolder();
    Module_Main::SetProgramFolder(dir_.path());
    Clock::Reset();
    MsgBoxSeam::Enable(true);
    MsgBoxSeam::Clear();
    Module_Common::ClearError();
}

void ProgramFolderFixture::TearDown()
{
    Clock::Reset();
    MsgBoxSeam::Clear();
    Module_Main::SetProgramFolder(savedFolder_);
}

QString ProgramFolderFixture::Path(const QString& relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

QString ProgramFolderFixture::TodaysLog() const
{
    return ReadFile(Module_Common::DailyLogPath(Clock::Today()));
}

} // namespace TestSupport
