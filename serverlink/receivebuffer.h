#pragma once
// Cuts the text received from the call-center server into whole frames.
//
// Everything received is appended to one buffer; each call to TakeFrame hands back the next
// complete frame (the text strictly between its Chr(2) and Chr(3)) and removes it with any
// text in front of it. Text that can never become a frame (stray text up to a Chr(3) that has
// no Chr(2) before it, or the start of a frame that was cut off by a newer Chr(2)) is dropped
// and handed back as junk so the caller can log it; the buffer never jams.
#include <QString>

class ReceiveBuffer {
public:
    struct Frame {
        QString text; // without Chr(2) and Chr(3)
        QString junk; // text dropped in front of the frame, if any
    };

    void Append(const QString& text) { buffer_ += text; }
    // The next whole frame; false when none is complete yet (any junk found is still dropped
    // and reported through `dropped`).
    bool TakeFrame(Frame& frame);
    QString DroppedSinceLastTake() const { return dropped_; }
    const QString& Text() const { return buffer_; }
    void Clear() { buffer_.clear(); }

    // A frame's header: its first four characters.
    static QString Header(const QString& frameText) { return frameText.left(4); }
    // Server notices are routed by header wherever they stand in the stream.
    static bool IsNotice(const QString& frameText);

private:
    QString buffer_;
    QString dropped_;
};
