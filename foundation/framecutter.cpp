#include "foundation/framecutter.h"

namespace {
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
} // namespace

FrameCutter::Cut FrameCutter::Feed(const QByteArray& bytes)
{
    Cut cut;
    buffer_.append(bytes);
    qsizetype from = 0;
    for (;;) {
        const qsizetype stx = buffer_.indexOf(kStx, from);
        if (stx < 0) {
            // No frame start left: everything from here on is junk.
            if (from < buffer_.size())
                cut.junk.append(buffer_.mid(from));
            from = buffer_.size();
            break;
        }
        if (stx > from)
            cut.junk.append(buffer_.mid(from, stx - from));
        from = stx;
        // The partial frame kept from the last read was searched up to scanned_ already.
        const qsizetype searchFrom = (stx == 0 && scanned_ > 1) ? scanned_ : stx + 1;
        const qsizetype etx = buffer_.indexOf(kEtx, searchFrom);
        if (etx < 0) {
            scanned_ = buffer_.size() - stx; // where the search goes on once it starts at 0
            break;                           // partial frame: wait for more
        }
        scanned_ = 0;
        // A second STX before the ETX means the first frame was cut off.
        const qsizetype lastStx = buffer_.lastIndexOf(kStx, etx);
        if (lastStx > stx)
            cut.junk.append(buffer_.mid(stx, lastStx - stx));
        cut.frames.append(buffer_.mid(lastStx + 1, etx - lastStx - 1));
        from = etx + 1;
    }
    buffer_.remove(0, from);
    if (buffer_.isEmpty())
        scanned_ = 0;
    if (buffer_.size() > MaxFrameBytes) {
        cut.junk.append(buffer_);
        buffer_.clear();
        scanned_ = 0;
    }
    return cut;
}
