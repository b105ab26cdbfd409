// The heap of a process is the program's own: reading record sets and record-set texts changes
// no setting of it (a library that did would give every program, stand-in and test a heap that
// never gives memory back). Only a program's main makes such a setting.
#include "foundation/clsrsformat.h"
#include "foundation/recordset.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(HeapPolicy, ReadingRecordSetsLeavesTheProcessHeapAsItWas)
{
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

} // namespace
