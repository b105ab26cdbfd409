// A record set's values take room by the size of the set: a set of a few values (a settings
// row, a name looked up) takes a few values' room, not a whole block of a large set's; a large
// set still keeps its values in blocks of Recordset::kBlockValues. Shown in a child process
// whose heap maps every block of 128 KiB or more on its own (as a process's heap starts), so the
// figures are the sets' own and this process's heap keeps its settings.
#include "testsupport.h"
#include "foundation/recordset.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace test_recordsetblocks {

// The process's virtual and resident sizes in bytes.
struct Sizes {
    long long virtualBytes = -1;
    long long residentBytes = -1;
};

Sizes SizesNow()
{
    Sizes s;
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return s;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) {
        const long long page = sysconf(_SC_PAGESIZE);
        s.virtualBytes = pages * page;
        s.residentBytes = resident * page;
    }
    std::fclose(f);
    return s;
}

enum class Fill { SetData, Query };

struct SmallSetCase {
    const char* name;
    Fill fill;
    int sets;
    int rows;
    int fields;
};

// Fills the set as the case says; false when it could not.
bool FillSet(const SmallSetCase& c, QSqlDatabase& db, Module_Common::Recordset& rs, int k)
{
    if (c.fill == Fill::SetData) {
        QStringList names;
        QVector<QVariant> values;
        for (int f = 0; f < c.fields; ++f)
            names.append(QStringLiteral("f%1").arg(f));
        for (int r = 0; r < c.rows; ++r)
            for (int f = 0; f < c.fields; ++f)
                values.append(k * 100 + r * 10 + f);
        rs.SetData(names, std::move(values));
        return true;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n limit %1) "
                               "select %2 * 100 + i * 10, 'room ' || i, i * 2 from n")
                    .arg(c.rows)
                    .arg(k)))
        return false;
    rs.Load(q);
    return true;
}

constexpr long long kMiB = 1 << 20;
// What 2,000 small sets may add to the process, their names and field index included (a few KiB a
// set); a block of 1 MiB each added 2 GiB of address space.
constexpr long long kMostGrowth = 16 * kMiB;

TEST(RecordsetBlocks, SmallSetsTakeRoomByTheirSize)
{
    if (std::string why; !TestSupport::GlibcHeapInUse(&why))
        GTEST_SKIP() << why;
#if defined(__GLIBC__)
    const std::vector<SmallSetCase> cases{
        {"2,000 sets of six values, filled", Fill::SetData, 2000, 1, 6},
        {"2,000 sets of two rows of three fields, read", Fill::Query, 2000, 2, 3},
    };
    for (const SmallSetCase& c : cases) {
        const std::optional<std::array<long long, 3>> got = TestSupport::ReportOfChild<3>([&c] {
            mallopt(M_MMAP_THRESHOLD, 128 << 10);
            std::array<long long, 3> report{-1, -1, -1};
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("small"));
                db.setDatabaseName(QStringLiteral(":memory:"));
                if (db.open()) {
                    // The first statement's own memory is not the sets'.
                    QSqlQuery(db).exec(QStringLiteral("select 1"));
                    std::vector<std::unique_ptr<Module_Common::Recordset>> sets;
                    sets.reserve(size_t(c.sets));
                    const Sizes before = SizesNow();
                    bool filled = true;
                    for (int k = 0; k < c.sets && filled; ++k) {
                        sets.push_back(std::make_unique<Module_Common::Recordset>());
                        filled = FillSet(c, db, *sets.back(), k);
                    }
                    const Sizes after = SizesNow();
                    // Every set holds its own values.
                    const Module_Common::Recordset& last = *sets.back();
                    const bool right = filled && last.RecordCount() == c.rows && last.FieldCount() == c.fields &&
                                       last.At(0, 0).toInt() == (c.sets - 1) * 100;
                    report[0] = right ? 1 : 0;
                    report[1] = after.virtualBytes - before.virtualBytes;
                    report[2] = after.residentBytes - before.residentBytes;
                }
            }
            return report;
        });
        ASSERT_TRUE(got) << c.name << ": the child process did not report";
        const std::array<long long, 3>& report = *got;
        EXPECT_EQ(report[0], 1) << c.name << ": the sets' values";
        EXPECT_LE(report[1], kMostGrowth) << c.name << ": the process grew by " << report[1] / kMiB << " MiB virtual";
        EXPECT_LE(report[2], kMostGrowth) << c.name << ": the process grew by " << report[2] / kMiB
                                       << " MiB resident";
    }
#else
    GTEST_SKIP() << "the heap's settings are glibc's";
#endif
}

// Past its first block a set keeps its values in whole blocks, and every value reads back where
// it was put, across the blocks' edges.
TEST(RecordsetBlocks, ALargeSetReadsBackAcrossItsBlocks)
{
    constexpr int kFields = 5;
    const int rows = int(3 * Module_Common::Recordset::kBlockValues / kFields) + 7;
    QStringList names;
    for (int f = 0; f < kFields; ++f)
        names.append(QStringLiteral("f%1").arg(f));
    QVector<QVariant> values;
    for (int i = 0; i < rows * kFields; ++i)
        values.append(i);
    Module_Common::Recordset rs;
    rs.SetData(names, values);
    ASSERT_EQ(rs.RecordCount(), rows);
    for (int r = 0; r < rows; ++r)
        for (int f = 0; f < kFields; ++f)
            ASSERT_EQ(rs.At(r, f).toInt(), r * kFields + f) << "row " << r << ", field " << f;
    // A reload into the same set, smaller, then larger again.
    rs.SetData(names, QVector<QVariant>(values.begin(), values.begin() + 3 * kFields));
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.At(2, 4).toInt(), 14);
    rs.SetData(names, values);
    ASSERT_EQ(rs.RecordCount(), rows);
    EXPECT_EQ(rs.At(rows - 1, kFields - 1).toInt(), rows * kFields - 1);
}

} // namespace test_recordsetblocks

namespace test_recordsetblocks {

// A set closed in steps: closed at the first step, its values freed a block a step from the
// last (each block's values share one text here, left unshared once that block is freed), for
// sets of a part of a block, whole blocks and a part more.
TEST(RecordsetBlocks, ASetClosedInStepsFreesABlockOfValuesAStep)
{
    constexpr qsizetype kBlock = Module_Common::Recordset::kBlockValues;
    struct Case {
        const char* name;
        qsizetype values;
        int steps; // calls until none is left
    };
    const std::vector<Case> cases{
        {"empty", 0, 1},
        {"a part of a block", 10, 1},
        {"two blocks", 2 * kBlock, 2},
        {"two blocks and a part", 2 * kBlock + 3, 3},
    };
    for (const Case& c : cases) {
        const qsizetype blocks = (c.values + kBlock - 1) / kBlock;
        std::vector<QString> shared;
        for (qsizetype b = 0; b < blocks; ++b)
            shared.push_back(QStringLiteral("block %1").arg(b));
        Module_Common::Recordset rs;
        {
            QVector<QVariant> values;
            for (qsizetype k = 0; k < c.values; ++k)
                values.append(shared[size_t(k / kBlock)]);
            rs.SetData({QStringLiteral("a")}, std::move(values));
        }
        int steps = 0;
        for (bool more = true; more;) {
            more = rs.CloseInSteps();
            ++steps;
            EXPECT_FALSE(rs.IsOpen()) << c.name;
            EXPECT_EQ(rs.RecordCount(), -1) << c.name;
            for (qsizetype b = 0; b < blocks; ++b)
                EXPECT_EQ(shared[size_t(b)].isDetached(), b >= blocks - steps)
                    << c.name << ", block " << b << " after step " << steps;
            ASSERT_LE(steps, c.steps) << c.name;
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_FALSE(rs.CloseInSteps()) << c.name << ": nothing left";
    }
}

} // namespace test_recordsetblocks
