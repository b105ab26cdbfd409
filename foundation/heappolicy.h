#pragma once
// How a program's heap treats the large blocks of its record sets. The record sets of a busy
// hotel run to hundreds of thousands of cells; read again and again (every list refresh), they
// free and take back tens of megabytes each time. By default the C library gives large blocks,
// and a freed heap top above a threshold it moves as it goes, back to the system, and a later
// read touches those pages afresh, one page fault per 4 KB.
#include <cstddef>
#include <functional>

namespace Module_Common {

// A setting of the whole process, made by a program's main before it reads anything or starts a
// thread (never by a library): freed large blocks stay in the heap for the next read (no block on
// a mapping of its own, the heap top not trimmed by itself), so that a reload reads with no page
// faults and its cost follows its rows; and every thread takes its blocks from the one heap, so
// that rows read on a thread of their own (a list read off the GUI thread) are given back with the
// rest (the C library gives each thread's blocks an arena of its own, whose top no trim gives
// back); and a small block freed is merged with its free neighbours there and then, so that no
// later allocation (the GUI thread's among them) merges a record set's worth of them at once.
// Such a program gives memory back itself, with GiveBackFreeMemory.
void KeepFreedBlocks();

// Called once a load is done: the heap's free pages go back to the system when the lists have
// really shrunk (GiveBackRule); a reload of the same size keeps them, and takes its pages from the
// heap. The measure and the give back (GiveBackInPieces) run on a thread of their own (giving
// back hundreds of megabytes takes the processor tens of milliseconds): this returns at once.
void GiveBackFreeMemory();

// Runs release on the give-back thread, before any give back asked after it: what release frees
// (the record set a reload replaced, hundreds of thousands of values) is not freed on the GUI
// thread, which goes on answering meanwhile. That thread runs at the priority of the thread that
// first asked (never lower: it holds the heap's lock while it frees, and whoever allocates waits
// for it). release must own what it frees, and touch nothing else.
void ReleaseLater(std::function<void()> release);

// The same for a release made of steps: step frees a part and returns true while more remains.
// Each step starts as the thread comes back to a processor after leaving it to the others, so
// that a step (a millisecond or two: keep it so) rarely loses its processor midway, holding the
// heap's lock while the GUI thread waits for it.
void ReleaseInSteps(std::function<bool()> step);

// When to give memory back, from what the heap holds in use and free after each load: once the
// memory in use has fallen to half or less of the most it held after a load since the last give
// back (the lists have shrunk), and at least kLeast lies free. Two loads of the same size, or a
// heap that holds twice as much free as in use right after a load freed the rows it replaced,
// give nothing back.
class GiveBackRule {
public:
    static constexpr size_t kLeast = size_t(16) << 20;
    // True when the heap is to be trimmed now.
    bool Decide(size_t inUse, size_t free);

private:
    size_t largest_ = 0; // the most in use after a load since the last give back
};

// Gives the heap's free pages back to the system without holding the heap for long: free memory
// is taken from the heap a piece at a time (64 MiB down to 32 KiB, no more than freeBytes in all;
// a piece the heap had to grow for, or mapped on its own, ends pieces of that size), each piece's
// pages are given back while the other threads keep allocating, then the pieces are freed. The
// C library's trim is not used: it gives back every free block in one call holding the heap's
// lock throughout (tens of milliseconds for hundreds of megabytes, while every thread that
// allocates waits). What stays is the free blocks smaller than a piece, and the heap's address
// space without its pages. betweenPieces runs after each piece (tests).
struct GiveBackPieces {
    int pieces = 0;   // pieces whose pages went back
    size_t bytes = 0; // the bytes of those pages
    double longestHoldMs = 0; // the longest call into the heap (a piece taken or freed)
    double longestHoldCpuMs = 0; // the processor time within it (the rest: waiting for a processor)
};
GiveBackPieces GiveBackInPieces(size_t freeBytes, const std::function<void()>& betweenPieces = {});

// What giving memory back has done in this process so far (benchmarks read it).
struct GiveBackRecord {
    int asked = 0;              // calls of GiveBackFreeMemory
    int trims = 0;              // trims made
    double longestTrimMs = 0;   // the longest trim, on the give-back thread
    double longestTrimCpuMs = 0; // the processor time that trim took (the rest: waiting for a processor)
    double longestCallMs = 0;   // the longest a caller of GiveBackFreeMemory was held in it
    double longestHoldMs = 0;   // the longest call into the heap while giving back, the measure of
                                // what it holds included (others wait)
    double longestHoldCpuMs = 0; // the processor time within that call (the rest: waiting for a
                                 // processor, the heap held)
    double longestMeasureMs = 0; // the longest measure of the heap (its free blocks counted)
    double longestReleaseMs = 0; // the longest release run on the give-back thread
    double longestReleaseCpuMs = 0; // the processor time it took
};
// Waits until every give back and release asked so far is done; then the record.
GiveBackRecord WaitGiveBackDone();

} // namespace Module_Common
