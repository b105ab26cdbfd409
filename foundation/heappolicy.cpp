#include "foundation/heappolicy.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Module_Common {

void KeepLargeBlocks()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        // No block on a mapping of its own (freed, it would go back to the system whole), and a
        // freed heap top kept up to 1 GiB.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
#endif
}

} // namespace Module_Common
