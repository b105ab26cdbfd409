#pragma once
// How a program's heap treats the large blocks of its record sets. The record sets of a busy
// hotel run to hundreds of thousands of cells; read again and again (every list refresh), they
// free and take back tens of megabytes each time. By default the C library gives large blocks,
// and a freed heap top above a threshold it moves as it goes, back to the system, and a later
// read touches those pages afresh, one page fault per 4 KB.
namespace Module_Common {

// A setting of the whole process, made by a program's main before it reads anything (never by
// a library): freed large blocks stay in the heap for the next read (no block on a mapping of
// its own, the heap top not trimmed by itself), so that a reload reads with no page faults and
// its cost follows its rows. Such a program gives memory back itself, with GiveBackFreeMemory.
void KeepFreedBlocks();

// Gives the heap's free pages back to the system when the heap holds more than twice as much
// free as in use (a load of many rows was followed by one of few, or the lists were emptied); a
// reload of the same size, whose free part is about the rows it replaced, keeps it for the next
// one. Called once a load is done. True when it gave memory back.
bool GiveBackFreeMemory();

} // namespace Module_Common
