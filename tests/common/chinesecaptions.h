#pragma once
// The demo's Chinese (Simplified) captions in a test's program folder, as the demo ships them:
// Lang/captions.txt, read by the language object (Module_Main::CreateLangObject) once
// Globals::Workstation.Language is 10000.
#include "foundation/captions.h"
#include "foundation/globals.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace TestCaptions {

// False when the file could not be put there.
inline bool InstallChinese(const QString& programFolder)
{
    const QDir folder(programFolder);
    folder.mkpath(QStringLiteral("Lang"));
    const QString target = folder.filePath(QStringLiteral("Lang/captions.txt"));
    QFile::remove(target);
    Globals::Workstation.LangProgID = QStringLiteral("Lindquay.clsLanguage");
    return QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"), target);
}

// The station's captions in Chinese while one lives (read straight from the demo's file), in
// English again after.
struct ChineseWhileAlive {
    ChineseWhileAlive()
    {
        Globals::Workstation.Language = 10000;
        loaded = Module_Main::CreateLangObject() &&
                 Globals::Session.LangObject->LoadFile(
                     QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"));
    }
    ~ChineseWhileAlive()
    {
        Globals::Workstation.Language = 0;
        Module_Main::ReleaseLangObject();
    }
    ChineseWhileAlive(const ChineseWhileAlive&) = delete;
    ChineseWhileAlive& operator=(const ChineseWhileAlive&) = delete;
    bool loaded = false;
};

} // namespace TestCaptions
