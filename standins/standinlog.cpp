/*
 * Stamps each event with the clock's time and hands the same line to memory, stderr and a file.
 * Write calls neither Visible nor MaskPasswords, so callers apply them to the text beforehand.
 */
#include "standins/standinlog.h"

#include "foundation/clock.h"
#include "foundation/secretmask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

void StandinLog::SetFile(const QString& path)
{
    file_ = path;
    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
}

void StandinLog::Write(const QString& text)
{
    const QString line =
        Clock::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(' ') + text;
    lines_.append(line);
    // One line comes in per call, so dropping one is enough: the 5001st pushes out the first.
    if (lines_.size() > MaxLines)
        lines_.removeFirst();
    if (echo_) {
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    if (!file_.isEmpty()) {
        // Opened and closed for each line; if opening fails, the line still stays in memory.
        QFile f(file_);
        if (f.open(QIODevice::Append)) {
            f.write(line.toUtf8());
            f.write("\n");
        }
    }
}

QString StandinLog::Visible(const QString& text)
{
    static const char* const names[] = {"<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>"};
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Chr(4) takes names[2], "<EOT>"; a carriage return (13) becomes "<0d>", a tab stays.
        if (u >= 2 && u <= 6)
            out += QLatin1String(names[u - 2]);
        else if (u < 32 && u != '\t')
            out += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString StandinLog::MaskPasswords(const QString& sql) { return SecretMask::Sql(sql); }
