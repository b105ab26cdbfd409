// The record-set text: any text parses in memory bounded by its size, and every cell read
// back lies inside the text.
#include "fuzzsupport.h"

#include "foundation/clsrsformat.h"

FUZZ_INITIALISE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    clsRSFormat rs;
    const bool ok = rs.InterprateString(text);
    if (!text.contains(clsRSFormat::RowEnd))
        FUZZ_CHECK(!ok && rs.NumRow() == (text.isEmpty() ? -3 : -2), text);
    const qint32 rows = rs.NumRow();
    const qint32 fields = rs.NumField();
    FUZZ_CHECK(rows <= text.count(clsRSFormat::RowEnd), text);
    for (qint32 r = -1; r <= rows + 1 && r < 64; ++r)
        for (qint32 f = -1; f <= fields + 1 && f < 64; ++f) {
            const QString cell = rs.GetData(r, f);
            FUZZ_CHECK(cell.isEmpty() || text.contains(cell), cell);
        }
    return 0;
}
