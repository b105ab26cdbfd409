#pragma once
// Cuts a byte stream into frames: the text between a Chr(2) and the next Chr(3).
//
// The stream may deliver two frames in one read or one frame over several reads. Text before
// a Chr(2) (the tail of a frame that was cut off, line noise) is dropped and handed back as
// junk so the caller can log it; so is a frame start that is followed by another Chr(2) before
// its Chr(3). A partial frame stays buffered until its Chr(3) arrives.
#include <QByteArray>
#include <QList>

class FrameCutter {
public:
    struct Cut {
        QList<QByteArray> frames; // the bytes between STX and ETX, in stream order
        QList<QByteArray> junk;   // bytes that were dropped, in stream order
        // The first piece of junk goes on from the junk that ended the last Feed (no frame
        // start between them): a caller that logs junk tells one run of it once.
        bool junkContinued = false;
    };

    // Appends the bytes to the buffer and takes every whole frame out of it.
    Cut Feed(const QByteArray& bytes);
    // What is buffered and not yet a whole frame.
    const QByteArray& Pending() const { return buffer_; }
    // A peer that sends endless text without ETX cannot make the buffer grow without bound:
    // above this size the buffered partial frame is dropped as junk. The buffer takes no more
    // room than this and one Feed's bytes.
    static constexpr qsizetype MaxFrameBytes = 16 * 1024 * 1024;

private:
    QByteArray buffer_;
    // The last Feed ended in junk that ran to its end.
    bool junkOpen_ = false;
    // How far the buffered partial frame (it starts at 0) was already searched for its Chr(3):
    // a frame that arrives in many small reads is scanned once, not once per read.
    qsizetype scanned_ = 0;
};
