#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace TestSupport {
namespace {

QList<std::function<void()>>& FixtureResets()
{
    static QList<std::function<void()>> resets;
    return resets;
}

void RunFixtureResets()
{
    for (const auto& reset : FixtureResets())
        reset();
}

QList<HookedBox>& Hooked()
{
    static QList<HookedBox> boxes;
    return boxes;
}

} // namespace

void AddFixtureReset(std::function<void()> reset) { FixtureResets().append(std::move(reset)); }

void RecordHookedBoxes()
{
    Module_Common::SetErrorBoxHook([](const QString& text) {
        Hooked().append({HookedBox::Kind::Error, text});
    });
    Module_Common::SetInfoBoxHook([](const QString& text) {
        Hooked().append({HookedBox::Kind::Info, text});
    });
}

QList<HookedBox> HookedBoxes() { return Hooked(); }

QStringList HookedTexts()
{
    QStringList out;
    for (const HookedBox& box : Hooked())
        out << box.text;
    return out;
}

void ClearHookedBoxes() { Hooked().clear(); }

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

void UseProcessRegistry()
{
    static QTemporaryDir registry;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
}

bool CopyDemoDatabase(const QString& target)
{
    static QTemporaryDir dir;
    static QString made;
    if (made.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("demo.db"));
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), file});
        if (make.waitForFinished(60000) && make.exitCode() == 0 && QFile::exists(file))
            made = file;
    }
    return !made.isEmpty() && QFile::copy(made, target);
}

void ProgramFolderFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    savedFolder_ = Module_Main::ProgramFolder();
    Module_Main::SetProgramFolder(dir_.path());
    // The per-application settings area (the registry's stand-in) lives in the test's folder
    // too, so test programs running side by side never share it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
    Clock::Reset();
    Globals::Reset();
    ClearHookedBoxes();
    RunFixtureResets();
    Module_Common::ClearError();
}

void ProgramFolderFixture::TearDown()
{
    Clock::Reset();
    Globals::Reset();
    ClearHookedBoxes();
    RunFixtureResets();
    UseProcessRegistry();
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
