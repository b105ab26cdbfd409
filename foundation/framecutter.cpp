#include "foundation/framecutter.h"

namespace {
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
} // namespace

FrameCutter::Cut FrameCutter::Feed(const QByteArray& bytes)
{
    Cut cut;
    const bool junkWasOpen = junkOpen_;
    junkOpen_ = false;
    // The buffer grows as usual, but never past the cap and this read: a partial frame that
    // reaches the cap is dropped, not doubled in room.
    const qsizetype need = buffer_.size() + bytes.size();
    if (need > buffer_.capacity())
        buffer_.reserve(qMax(need, qMin(buffer_.capacity() * 2, MaxFrameBytes + bytes.size())));
    buffer_.append(bytes);
    qsizetype from = 0;
    for (;;) {
        const qsizetype stx = buffer_.indexOf(kStx, from);
        if (stx < 0) {
            // No frame start left: everything from here on is junk.
            if (from < buffer_.size()) {
                cut.junkContinued = junkWasOpen && from == 0;
                cut.junk.append(buffer_.mid(from));
                junkOpen_ = true;
            }
            from = buffer_.size();
            break;
        }
        if (stx > from) {
            cut.junkContinued = junkWasOpen && from == 0;
            cut.junk.append(buffer_.mid(from, stx - from));
        }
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
    if (buffer_.isEmpty()) {
        scanned_ = 0;
        if (buffer_.capacity() > 1024 * 1024)
            buffer_ = QByteArray(); // the room of a large frame goes with it
    }
    if (buffer_.size() > MaxFrameBytes) {
        // Handed over as it is (shared, not copied); what follows up to the next frame start
        // continues this junk.
        cut.junk.append(buffer_);
        buffer_ = QByteArray();
        scanned_ = 0;
        junkOpen_ = true;
    }
    return cut;
}
