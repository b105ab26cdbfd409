// The alert sounds the demo makes for the notice window: files that the sound player decodes,
// short and small, one per kind of notice; an operator's own files are kept.
#include "python.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace test_demosounds {

class DemoSounds : public TestSupport::ProgramFolderFixture {
protected:
    // Runs the demo's sound maker on the folder; its exit code.
    int MakeSounds(const QStringList& extra = {})
    {
        QProcess maker;
        maker.start(TestSupport::Python(),
                    QStringList{QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-sounds.py"), dir_.path()} +
                        extra);
        if (!maker.waitForFinished(60000)) {
            maker.kill();
            maker.waitForFinished();
            return -1;
        }
        EXPECT_EQ(maker.readAllStandardError(), QByteArray());
        return maker.exitStatus() == QProcess::NormalExit ? maker.exitCode() : -1;
    }
    // What the sound player makes of a file once it has read it.
    static QSoundEffect::Status StatusOf(const QString& path)
    {
        QSoundEffect effect;
        effect.setSource(QUrl::fromLocalFile(path));
        (void)QTest::qWaitFor(
            [&] { return effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error; },
            10000);
        return effect.status();
    }
    static QByteArray Digest(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
};

TEST_F(DemoSounds, TheSoundPlayerDecodesBothAlerts)
{
    ASSERT_EQ(MakeSounds(), 0);
    for (const char* name : {"NewJob.wav", "Timeout.wav"}) {
        const QString path = Path(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::exists(path)) << name;
        const qint64 size = QFileInfo(path).size();
        EXPECT_GT(size, 2000) << name;  // a note one can hear, not a click
        EXPECT_LT(size, 20000) << name; // a few KB
        EXPECT_EQ(StatusOf(path), QSoundEffect::Ready) << name;
    }
    // The two notices sound different.
    EXPECT_NE(Digest(Path(QStringLiteral("NewJob.wav"))), Digest(Path(QStringLiteral("Timeout.wav"))));
    // What the alerts sounded like before: no file, which the player cannot decode.
    EXPECT_EQ(StatusOf(Path(QStringLiteral("Missing.wav"))), QSoundEffect::Error);
}

TEST_F(DemoSounds, AnOperatorsOwnSoundIsKeptUnlessForced)
{
    QFile own(Path(QStringLiteral("NewJob.wav")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("not ours");
    own.close();
    ASSERT_EQ(MakeSounds(), 0);
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("NewJob.wav"))).size(), 8);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Timeout.wav"))));
    ASSERT_EQ(MakeSounds({QStringLiteral("--force")}), 0);
    EXPECT_EQ(StatusOf(Path(QStringLiteral("NewJob.wav"))), QSoundEffect::Ready);
}

} // namespace test_demosounds
