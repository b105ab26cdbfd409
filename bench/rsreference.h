#pragma once
// The fixed yardstick of the record-set parser's speed: the text split the plainest way, rows at
// Chr(4) and fields at Chr(5), into one flat table of (start, length) cells made at once, with no
// checks. The parser does this work and its checks; measured against the yardstick on the same
// machine in the same run, its speed reads the same on a quiet and on a loaded machine, so a
// regression shows as a falling ratio.
#include <QElapsedTimer>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

namespace RsReference {

// Cells of the table: rows 0 to the last whole row (the field-name row included), fields 0 to the
// field-name row's last, row-major. Returns the number of cells.
inline size_t Split(QStringView text, std::vector<std::pair<qint32, qint32>>& cells)
{
    const qsizetype headEnd = text.indexOf(QChar(4));
    if (headEnd < 0)
        return 0;
    const size_t width = size_t(text.left(headEnd).count(QChar(5))) + 1;
    const size_t rows = size_t(text.count(QChar(4)));
    cells.assign(rows * width, {0, 0});
    qsizetype from = 0;
    for (size_t r = 0; r < rows; ++r) {
        const qsizetype rowEnd = text.indexOf(QChar(4), from);
        for (size_t f = 0; f < width && from <= rowEnd; ++f) {
            qsizetype end = text.indexOf(QChar(5), from);
            if (end < 0 || end > rowEnd)
                end = rowEnd;
            cells[r * width + f] = {qint32(from), qint32(end - from)};
            from = end + 1;
        }
        from = rowEnd + 1;
    }
    return cells.size();
}

// The benchmark's text: a field-name row "sField0".."sField<fields-1>", then `rows` rows of
// values "v<row>-<field>", each row ended by Chr(4).
inline QString Text(int rows, int fields)
{
    QString s;
    s.reserve(qsizetype(rows) * fields * 10);
    for (int f = 0; f < fields; ++f) {
        if (f)
            s += QChar(5);
        s += QStringLiteral("sField%1").arg(f);
    }
    s += QChar(4);
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            if (f)
                s += QChar(5);
            s += QStringLiteral("v%1-%2").arg(r).arg(f);
        }
        s += QChar(4);
    }
    return s;
}

// The best of `runs` timings of fn, in seconds.
template <typename Fn>
double BestSeconds(int runs, Fn&& fn)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

} // namespace RsReference
