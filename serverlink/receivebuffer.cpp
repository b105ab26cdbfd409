#include "serverlink/receivebuffer.h"

namespace {
constexpr QChar STX = QChar(2);
constexpr QChar ETX = QChar(3);
} // namespace

bool ReceiveBuffer::IsNotice(const QString& frameText)
{
    const QStringView head = QStringView(frameText).left(5);
    return head == u"MSGW|" || head == u"MSAL|" || head == u"MNEW|";
}

bool ReceiveBuffer::TakeFrame(Frame& frame)
{
    dropped_.clear();
    for (;;) {
        const qsizetype etx = buffer_.indexOf(ETX);
        if (etx < 0) {
            // No frame can be complete. Anything before the first Chr(2) can never be part of
            // one; keep the buffer from the first Chr(2) on.
            const qsizetype stx = buffer_.indexOf(STX);
            if (stx > 0) {
                dropped_ += buffer_.left(stx);
                buffer_.remove(0, stx);
            } else if (stx < 0 && !buffer_.isEmpty()) {
                dropped_ += buffer_;
                buffer_.clear();
            }
            return false;
        }
        // The frame is cut at the last Chr(2) before the first Chr(3): a Chr(2) earlier than
        // that starts a frame whose end was lost.
        const qsizetype stx = buffer_.lastIndexOf(STX, etx);
        if (stx < 0) {
            // A Chr(3) with no Chr(2) before it: drop the text up to and including it.
            dropped_ += buffer_.left(etx + 1);
            buffer_.remove(0, etx + 1);
            continue;
        }
        frame.junk = dropped_ + buffer_.left(stx);
        frame.text = buffer_.mid(stx + 1, etx - stx - 1);
        buffer_.remove(0, etx + 1);
        dropped_ = frame.junk;
        return true;
    }
}
