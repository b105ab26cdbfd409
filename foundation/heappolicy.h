#pragma once
// How the process's heap treats large blocks. The record sets and the record-set texts of a
// busy hotel run to hundreds of thousands of cells; read again and again (every list refresh),
// they free and take back tens of megabytes each time. By default the C library gives blocks
// above 32 MB, and a freed heap top above a threshold that grows to 64 MB, back to the system,
// and every later read touches all those pages afresh: one page fault per 4 KB, which made a
// read of twice the rows cost four to eight times as much. KeepLargeBlocks() makes the process
// keep what it freed for the next read (large blocks from the heap, the heap not trimmed below
// 1 GiB), so that a read's cost follows its rows. It runs once per process; later calls do
// nothing.
namespace Module_Common {

void KeepLargeBlocks();

} // namespace Module_Common
