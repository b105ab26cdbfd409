#include "foundation/heappolicy.h"

#include <cstddef>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Module_Common {

void KeepFreedBlocks()
{
#if defined(__GLIBC__)
    // No block on a mapping of its own (freed, it would go back to the system whole), and a freed
    // heap top kept up to 1 GiB.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

bool GiveBackFreeMemory()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // A reload of the same size keeps about what it uses free (the rows it replaced): the heap
    // keeps up to twice what is in use, and gives back what is beyond.
    const struct mallinfo2 heap = mallinfo2();
    constexpr size_t kLeast = size_t(16) << 20;
    if (heap.fordblks < kLeast || heap.fordblks <= 2 * heap.uordblks)
        return false;
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

} // namespace Module_Common
