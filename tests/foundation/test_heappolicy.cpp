// The heap of a process is the program's own: reading record sets and record-set texts changes
// no setting of it (a library that did would give every program, stand-in and test a heap that
// never gives memory back). Only a program's main makes such a setting. When the main window
// gives memory back: once its lists have shrunk, never between two loads of the same size.
#include "foundation/clsrsformat.h"
#include "foundation/heappolicy.h"
#include "foundation/recordset.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace test_heappolicy {

using TestSupport::GlibcHeapInUse;

TEST(HeapPolicy, ReadingRecordSetsLeavesTheProcessHeapAsItWas)
{
    if (std::string why; !GlibcHeapInUse(&why))
        GTEST_SKIP() << why;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("heap"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("select 1 as a, 'x' as b")));
        Module_Common::Recordset rs;
        rs.Load(q);
        EXPECT_EQ(rs.RecordCount(), 1);
        clsRSFormat text;
        EXPECT_TRUE(text.InterprateString(QStringLiteral("a\x05"
                                                         "b\x04"
                                                         "1\x05"
                                                         "x\x04")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("heap"));
    // A block this large still gets a mapping of its own, which goes back to the system whole
    // when it is freed.
    const size_t mappedBefore = mallinfo2().hblkhd;
    constexpr size_t kBlock = size_t(64) << 20;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + kBlock);
    std::free(block);
#else
    GTEST_SKIP() << "the heap's figures are read from glibc";
#endif
}

// A record set of many rows takes no block of memory as large as its values: a reload's rows fit
// in the holes the rows they replace left, whatever another thread allocated in those holes
// meanwhile (the list is read on a thread of its own while the window's thread allocates). One
// growing block of 64 MiB for 80,000 jobs needed a free hole of 64 MiB on each reload; when the
// other thread's blocks had split the hole, the heap grew for it and the reload touched its pages
// afresh. Shown in a child process whose heap maps every block over 2 MiB on its own (counted in
// hblkhd), so the process's own heap keeps its settings.
TEST(HeapPolicy, ALargeRecordSetTakesNoBlockOverTwoMebibytes)
{
    if (std::string why; !GlibcHeapInUse(&why))
        GTEST_SKIP() << why;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    constexpr int kRows = 100000; // 400,000 values: 12 MiB in all
    const std::optional<std::array<long long, 2>> report = TestSupport::ReportOfChild<2>([] {
        mallopt(M_MMAP_THRESHOLD, 2 << 20);
        long long mapped = -1;
        int rows = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocks"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(db);
                q.setForwardOnly(true); // as the program reads (no cache of the driver's)
                if (q.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                          "limit %1) select i, i * 2, 'row ' || i, null from n")
                               .arg(kRows))) {
                    const size_t before = mallinfo2().hblkhd;
                    Module_Common::Recordset rs;
                    rs.Load(q);
                    rows = rs.RecordCount();
                    rs.Move(kRows - 1);
                    if (rs.Value(1).toInt() != 2 * kRows || rs.Text(2) != QStringLiteral("row %1").arg(kRows))
                        rows = -2;
                    mapped = (long long)(mallinfo2().hblkhd - before);
                }
            }
        }
        return std::array<long long, 2>{rows, mapped};
    });
    ASSERT_TRUE(report) << "the child process did not report";
    EXPECT_EQ((*report)[0], kRows) << "the rows read (-2: the last row's values were wrong)";
    EXPECT_EQ((*report)[1], 0) << "bytes in blocks of 2 MiB or more while the record set was held";
#else
    GTEST_SKIP() << "the heap's figures are read from glibc";
#endif
}

// Under the program's heap setting, the small blocks a replaced record set frees on another
// thread (its values' texts) are merged as they are freed: none wait in the heap's fast lists,
// where the next allocation of a kilobyte or more (on whatever thread, the GUI thread's among
// them) would merge them all in one go, holding the heap for as long. Shown in a child process,
// which alone takes the setting.
TEST(HeapPolicy, SmallBlocksFreedOnAnotherThreadWaitForNoLaterAllocationToMergeThem)
{
    if (std::string why; !GlibcHeapInUse(&why))
        GTEST_SKIP() << why;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    constexpr int kBlocks = 200000; // a record set's texts: 9 MiB of small blocks
    const std::optional<std::array<long long, 2>> report = TestSupport::ReportOfChild<2>([] {
        Module_Common::KeepFreedBlocks();
        std::vector<void*> blocks;
        blocks.reserve(kBlocks);
        for (int b = 0; b < kBlocks; ++b)
            blocks.push_back(std::malloc(size_t(24 + 8 * (b % 8)))); // 32-96 bytes with the header
        std::thread freeing([&blocks] {
            for (void* block : blocks)
                std::free(block);
        });
        freeing.join();
        return std::array<long long, 2>{(long long)mallinfo2().fsmblks, (long long)mallinfo2().fordblks};
    });
    ASSERT_TRUE(report) << "the child process did not report";
    EXPECT_EQ((*report)[0], 0) << "bytes of freed small blocks still in the fast lists, to be merged later";
    EXPECT_GE((*report)[1], (long long)kBlocks * 32) << "the freed blocks are free in the heap";
#else
    GTEST_SKIP() << "the heap's figures are read from glibc";
#endif
}

// Each load's heap after it (MiB in use, MiB free), in order, and whether the heap is trimmed
// then. Right after a reload has freed the rows it replaced, the heap holds as much free as the
// rows take again: that is kept for the next reload.
struct GiveBackCase {
    const char* name;
    std::vector<std::array<size_t, 3>> loads; // in use, free, trimmed (1) or not (0)
};

TEST(HeapPolicy, MemoryGoesBackWhenTheListsShrinkAndNotBetweenLoadsOfOneSize)
{
    const std::vector<GiveBackCase> cases{
        {"one job, then 80,000 reloaded: kept",
         {{50, 2, 0}, {280, 30, 0}, {280, 600, 0}, {285, 590, 0}, {280, 600, 0}}},
        {"80,000 back to one job: given back, then kept",
         {{50, 2, 0}, {280, 600, 0}, {52, 830, 1}, {50, 3, 0}, {51, 2, 0}}},
        {"shrinking by steps: given back once down to half",
         {{280, 600, 0}, {200, 680, 0}, {150, 730, 0}, {130, 750, 1}, {120, 10, 0}}},
        {"shrunk with little free: kept", {{30, 1, 0}, {12, 10, 0}}},
        {"grown again after a give back: the new most counts",
         {{280, 600, 0}, {60, 820, 1}, {400, 100, 0}, {190, 310, 1}}},
    };
    constexpr size_t MiB = size_t(1) << 20;
    for (const GiveBackCase& c : cases) {
        Module_Common::GiveBackRule rule;
        for (size_t k = 0; k < c.loads.size(); ++k) {
            const auto& [inUse, freeMiB, trimmed] = c.loads[k];
            EXPECT_EQ(rule.Decide(inUse * MiB, freeMiB * MiB), trimmed == 1) << c.name << ", load " << k + 1;
        }
    }
}

// The process's resident size in bytes.
size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// Free memory inside the heap, between blocks still in use (the heap's top cannot take it back),
// goes back to the system in pieces, while other threads allocate between them; the blocks in
// use keep their contents and the heap serves again afterwards.
TEST(HeapPolicy, FreeMemoryBetweenBlocksInUseGoesBackInPieces)
{
    if (std::string why; !GlibcHeapInUse(&why))
        GTEST_SKIP() << why;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    constexpr size_t kBlock = size_t(96) << 10; // below the size the heap maps on its own
    constexpr int kBlocksPerHole = 80;           // 7.5 MiB of free memory per hole
    constexpr int kHoles = 8;
    constexpr size_t kKeep = 4096;
    std::vector<char*> kept;
    std::vector<char*> freed;
    for (int h = 0; h < kHoles; ++h) {
        for (int b = 0; b < kBlocksPerHole; ++b) {
            auto* block = static_cast<char*>(std::malloc(kBlock));
            ASSERT_NE(block, nullptr);
            std::memset(block, 0x5a, kBlock); // resident
            freed.push_back(block);
        }
        auto* keep = static_cast<char*>(std::malloc(kKeep)); // too large for the small-block caches
        ASSERT_NE(keep, nullptr);
        std::memset(keep, 'a' + h, kKeep);
        kept.push_back(keep);
    }
    for (char* block : freed)
        std::free(block);
    const size_t holes = size_t(kHoles) * kBlocksPerHole * kBlock;
    const size_t residentBefore = ResidentBytes();
    int between = 0;
    const Module_Common::GiveBackPieces done =
        Module_Common::GiveBackInPieces(mallinfo2().fordblks, [&between] {
            ++between;
            // Another thread allocates while the pages go back: the heap is not held.
            std::thread other([] {
                for (int k = 0; k < 100; ++k)
                    std::free(std::malloc(size_t(16) * (k + 1)));
            });
            other.join();
        });
    EXPECT_GE(done.pieces, kHoles);
    EXPECT_EQ(between, done.pieces);
    EXPECT_GE(done.bytes, holes / 2);
    // The longest call into the heap, and the processor time within it (never more than the call).
    EXPECT_GT(done.longestHoldMs, 0);
    EXPECT_LE(done.longestHoldCpuMs, done.longestHoldMs);
    EXPECT_LE(ResidentBytes() + holes / 2, residentBefore);
    for (int h = 0; h < kHoles; ++h)
        for (size_t k = 0; k < kKeep; ++k)
            ASSERT_EQ(kept[h][k], char('a' + h)) << "hole " << h;
    // The heap serves the same memory again, zeroed or written, as any fresh block.
    std::vector<char*> again;
    for (int b = 0; b < kHoles * kBlocksPerHole; ++b) {
        auto* block = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x33, kBlock);
        again.push_back(block);
    }
    for (char* block : again) {
        EXPECT_EQ(block[0], 0x33);
        EXPECT_EQ(block[kBlock - 1], 0x33);
        std::free(block);
    }
    for (char* keep : kept)
        std::free(keep);
#else
    GTEST_SKIP() << "the heap's figures are read from glibc";
#endif
}

} // namespace test_heappolicy
