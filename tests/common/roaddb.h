#pragma once
// One database of a test (an SQLite file, or the PostgreSQL test database on the ODBC road)
// addressed the same way on both roads, past the server and the client: statements run as
// written, rows read back, a trigger that refuses rows.
#include "lockholder.h"
#include "pgtestdb.h"
#include "roads.h"

#include "foundation/database.h"
#include "foundation/globals.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <utility>

namespace Roads {

// One database (SQLite file or the PostgreSQL test database) addressed the same way on both roads.
class RoadDb {
public:
    RoadDb(Road road, QString sqliteFile) : road_(road), file_(std::move(sqliteFile)) {}

    bool Odbc() const { return road_ == Road::Odbc; }

    // Runs a script straight on the database, past the client (no bridge). "" or why not.
    QString Run(const QString& sql) const
    {
        if (Odbc())
            return PgTestDb::RunScript(QStringLiteral("SET search_path = dbo, public;\n") + sql);
        sqlite3* db = nullptr;
        if (sqlite3_open(file_.toUtf8().constData(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return QStringLiteral("cannot open ") + file_;
        }
        QString why;
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            why = QString::fromUtf8(message ? message : "failed");
        sqlite3_free(message);
        sqlite3_close(db);
        return why;
    }

    // Every row of a query, each as its fields' texts (a null field as ""). PostgreSQL: on the
    // tests' own session (on another thread, a connection of its own); SQLite: on a connection
    // of its own.
    QList<QStringList> Table(const QString& sql) const
    {
        if (Odbc()) {
            QSqlDatabase session = PgTestDb::Session();
            if (session.isOpen()) {
                QSqlQuery path(session);
                path.exec(QStringLiteral("SET search_path = dbo, public"));
                return Read(session, sql);
            }
        }
        QList<QStringList> rows;
        {
            QSqlDatabase db;
            if (Odbc()) {
                const QString user = Globals::Workstation.DBUser;
                const QString password = Globals::Workstation.DBPassword;
                Globals::Workstation.DBUser = QStringLiteral("olvtest");
                Globals::Workstation.DBPassword = QStringLiteral("olvtest");
                Module_Common::OpenConnection(kName, true, QStringLiteral("VuviVedari"));
                Globals::Workstation.DBUser = user;
                Globals::Workstation.DBPassword = password;
                db = QSqlDatabase::database(kName, false);
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
                db.setDatabaseName(file_);
                db.open();
            }
            rows = Read(db, sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
        return rows;
    }
    // The same, each row's fields joined by "|".
    QStringList Rows(const QString& sql) const
    {
        QStringList rows;
        for (const QStringList& fields : Table(sql))
            rows << fields.join(QLatin1Char('|'));
        return rows;
    }
    QString Value(const QString& sql) const
    {
        const QStringList rows = Rows(sql);
        return rows.isEmpty() ? QString() : rows.first();
    }

    // A trigger named name that refuses every row of the event ("DELETE", "INSERT") on the table,
    // or only the rows for which the condition on NEW holds (e.g. "NEW.sJobCode = 'BAD'").
    QString Refuse(const QString& name, const QString& event, const QString& table,
                   const QString& when = QString()) const
    {
        if (Odbc())
            return Run(QStringLiteral(
                           "CREATE OR REPLACE FUNCTION dbo.%1_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN IF %4 THEN RAISE EXCEPTION 'refused by the test'; END IF; "
                           "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$;\n"
                           "CREATE TRIGGER %1 BEFORE %2 ON dbo.%3 FOR EACH ROW EXECUTE FUNCTION "
                           "dbo.%1_refuse();\n")
                           .arg(name, event, table, when.isEmpty() ? QStringLiteral("true") : when));
        return Run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'refused by the "
                                  "test'); END;")
                       .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
    }
    QString DropTrigger(const QString& name, const QString& table) const
    {
        return Run(Odbc() ? QStringLiteral("DROP TRIGGER %1 ON dbo.%2;").arg(name, table)
                          : QStringLiteral("DROP TRIGGER %1;").arg(name));
    }

private:
    // Dates and times read as SQLite holds them: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm:ss".
    static QString Text(const QVariant& v)
    {
        switch (v.metaType().id()) {
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        default: return v.toString();
        }
    }
    static QList<QStringList> Read(QSqlDatabase db, const QString& sql)
    {
        QList<QStringList> rows;
        EXPECT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList fields;
            for (int f = 0; f < q.record().count(); ++f)
                fields << Text(q.value(f));
            rows << fields;
        }
        return rows;
    }
    static inline const QString kName = QStringLiteral("Roads.RoadDb");
    Road road_;
    QString file_;
};

// Another station takes every table of the database so that readers and writers wait (an exclusive
// transaction on SQLite, ACCESS EXCLUSIVE on every table on PostgreSQL), for holdMs or until
// released; the hold has begun when it returns. whileHeld: the other station's change, made inside.
inline std::unique_ptr<LockHolder> HoldEveryTable(Road road, const QString& sqliteFile, int holdMs,
                                                  std::function<void(const LockHolder::Runner&)> whileHeld = {})
{
    QString lock = QStringLiteral("BEGIN EXCLUSIVE");
    if (road == Road::Odbc) {
        const QStringList tables = RoadDb(Road::Odbc, sqliteFile)
                                       .Rows(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'dbo' ORDER BY 1"));
        lock = QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", ")));
    }
    // The tables are taken one after the other: a reader of the program that holds one of them and
    // asks for another can meet the hold in a deadlock, which the server ends by failing one side; the
    // hold is then taken again once that reader is through, as another station would.
    for (int tries = 1;; ++tries) {
        auto holder = std::make_unique<LockHolder>(road, sqliteFile, lock, holdMs, whileHeld);
        const bool held = holder->WaitHeld();
        if (!held && tries < 5 && holder->Error().contains(QLatin1String("deadlock detected")))
            continue;
        EXPECT_TRUE(held) << holder->Error().toStdString();
        return holder;
    }
}

} // namespace Roads
