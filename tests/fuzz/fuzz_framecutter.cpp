// The frame cutter: however the stream is cut into reads, the same frames come out in the
// same order, and nothing is lost: frames, junk and what stays pending add up to the stream.
#include "fuzzsupport.h"

#include "foundation/framecutter.h"

FUZZ_INITIALISE

namespace {

QByteArray Joined(const QList<QByteArray>& parts)
{
    QByteArray all;
    for (const QByteArray& p : parts)
        all += p;
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte seeds the read sizes, the rest is the stream.
    unsigned seed = data[0];
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    FrameCutter whole;
    const FrameCutter::Cut once = whole.Feed(stream);

    FrameCutter pieces;
    QList<QByteArray> frames, junk;
    qsizetype at = 0;
    while (at < stream.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype read = 1 + qsizetype((seed >> 16) % 17);
        const FrameCutter::Cut cut = pieces.Feed(stream.mid(at, read));
        frames += cut.frames;
        junk += cut.junk;
        at += read;
    }
    FUZZ_CHECK(frames == once.frames, QString::fromLatin1(stream.toHex()));
    FUZZ_CHECK(pieces.Pending() == whole.Pending(), QString::fromLatin1(stream.toHex()));
    FUZZ_CHECK(Joined(junk) == Joined(once.junk), QString::fromLatin1(stream.toHex()));

    // Every byte is accounted for: each frame lost only its STX and ETX.
    qsizetype accounted = Joined(once.junk).size() + whole.Pending().size();
    for (const QByteArray& f : once.frames) {
        FUZZ_CHECK(!f.contains('\x02') && !f.contains('\x03'), QString::fromLatin1(f.toHex()));
        accounted += f.size() + 2;
    }
    FUZZ_CHECK(accounted == stream.size(), QString::fromLatin1(stream.toHex()));
    return 0;
}
