#pragma once
// What every fuzz target shares: text made from the fuzzer's bytes, pieces of the input,
// and a check that stops the run with the failing input when a property does not hold.
#include "foundation/programfolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

// The bytes as text. The first byte picks the decoding, so the fuzzer reaches both valid
// Unicode text and any sequence of UTF-16 units (lone surrogates included).
inline QString Text(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    const QByteArray rest = bytes.mid(1);
    switch (static_cast<unsigned char>(bytes[0]) % 3) {
    case 0:
        return QString::fromUtf8(rest);
    case 1:
        return QString::fromLatin1(rest);
    default:
        return QString(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2);
    }
}

// Valid Unicode text only (what a person can type).
inline QString TypedText(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// The input cut at each 0xFF byte; Next() gives "" once the pieces run out.
class Pieces {
public:
    Pieces(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
    QByteArray Next()
    {
        if (at_ > bytes_.size())
            return QByteArray();
        qsizetype end = bytes_.indexOf('\xff', at_);
        if (end < 0)
            end = bytes_.size();
        const QByteArray piece = bytes_.mid(at_, end - at_);
        at_ = end + 1;
        return piece;
    }
    QByteArray Rest()
    {
        const QByteArray rest = at_ <= bytes_.size() ? bytes_.mid(at_) : QByteArray();
        at_ = bytes_.size() + 1;
        return rest;
    }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

[[noreturn]] inline void Fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

// Once per process: a core application and a program folder of its own (the error reporter
// writes its log there, the settings target its file). The folder is in memory where the machine
// has a shared-memory file system: a settings file is synced to its disk as it is saved, which
// on a disk made each input of that target wait some milliseconds.
inline void Initialise()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString inMemory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QFileInfo(inMemory).isDir() && QFileInfo(inMemory).isWritable() ? inMemory
                                                                                                  : QDir::tempPath()) +
                                QStringLiteral("/olv-fuzz-XXXXXX"));
    Module_Main::SetProgramFolder(folder.path());
}

} // namespace Fuzz

#define FUZZ_CHECK(cond, detail)                \
    do {                                        \
        if (!(cond))                            \
            ::Fuzz::Fail(#cond, (detail));      \
    } while (false)

#define FUZZ_INITIALISE                                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***)            \
    {                                                             \
        ::Fuzz::Initialise();                                     \
        return 0;                                                 \
    }
