#pragma once
// The program's own source files, for the censuses and scans that read them: every file of the
// source tree whose name ends as one of the patterns, but the tests', the benchmarks', the
// stand-ins' (no part of the program) and the build folders'; each by its path from the tree's top.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace TestSupport {

inline QMap<QString, QString> ProgramSourceTexts(const QStringList& patterns)
{
    QMap<QString, QString> out;
    const QString root = QStringLiteral(OLV_SOURCE_DIR);
    static const QRegularExpression notProgram(QStringLiteral("^(tests|bench|standins|build[^/]*|\\.[^/]*)/"));
    QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (notProgram.match(relative).hasMatch())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.insert(relative, QString::fromUtf8(file.readAll()));
    }
    return out;
}

} // namespace TestSupport
