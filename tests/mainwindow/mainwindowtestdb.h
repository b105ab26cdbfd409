#pragma once
// Fixture databases of the main-window tests: an SQLite file made from the schema (and, when
// asked, the demo hotel) plus the test's own statements.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace MainWindowTest {

inline QString SourceFile(const QString& relative)
{
    QFile f(QStringLiteral(OLV_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The demo hotel: db/demo-data.sql, then each db/demo-data-*.sql (one area's extra rows) in
// name order, as scripts/make-demo-db.sh loads them.
inline QStringList DemoScripts()
{
    QStringList scripts{SourceFile(QStringLiteral("db/demo-data.sql"))};
    const QDir dir(QStringLiteral(OLV_SOURCE_DIR "/db"));
    for (const QString& name : dir.entryList({QStringLiteral("demo-data-*.sql")}, QDir::Files, QDir::Name))
        scripts << SourceFile(QStringLiteral("db/") + name);
    return scripts;
}

// Creates the database file from the schema, the demo data when withDemo, and extraSql.
// Returns "" on success, else the database's message.
inline QString MakeDatabase(const QString& file, bool withDemo, const QString& extraSql = QString())
{
    QFile::remove(file);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return QStringLiteral("cannot open ") + file;
    QStringList scripts{SourceFile(QStringLiteral("db/schema-sqlite.sql"))};
    if (withDemo)
        scripts << DemoScripts();
    scripts << extraSql;
    QString error;
    for (const QString& script : scripts) {
        char* message = nullptr;
        if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = QString::fromUtf8(message ? message : "failed");
            sqlite3_free(message);
            break;
        }
    }
    sqlite3_close(db);
    return error;
}

} // namespace MainWindowTest
