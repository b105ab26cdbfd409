#pragma once
// Another session that slows the road's database down: on a thread of its own it opens a
// connection of its own, takes a lock and holds it for a while, as a long report or a
// maintenance job at another station does.
//   SQLite:     a write transaction on the file (BEGIN IMMEDIATE): every other writer waits;
//               a lockSql that is itself a BEGIN (BEGIN EXCLUSIVE: every reader waits too) is
//               taken as written.
//   PostgreSQL: an open transaction that ran lockSql (a LOCK TABLE, or a SELECT ... FOR UPDATE
//               of the rows to hold), as written, on the test database.
// While it holds, whileHeld (when given) runs on that thread with a runner of statements on its
// connection, inside its transaction (true when the statement ran, *value its first field), e.g.
// to end another session that waits on it, or to make a change the others see once it lets go. Release() gives the lock back before holdMs have passed: a
// test that knows what it waits for holds only until it happened (holdMs then bounds the wait).
#include "roads.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Roads {

class LockHolder {
public:
    using Runner = std::function<bool(const QString& sql, QString* value)>;

    LockHolder(Road road, QString sqliteFile, QString lockSql, int holdMs,
               std::function<void(const Runner&)> whileHeld = {})
        : road_(road), file_(std::move(sqliteFile)), lockSql_(std::move(lockSql)), holdMs_(holdMs),
          whileHeld_(std::move(whileHeld))
    {
        thread_ = std::thread([this] { road_ == Road::Odbc ? HoldOnPostgres() : HoldOnSqlite(); });
    }
    ~LockHolder() { Join(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Waits (without the event loop) until the lock is held or the holder gave up; true when held.
    bool WaitHeld(int ms = 10000) const
    {
        for (int waited = 0; waited < ms && !held_ && !done_; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return held_;
    }
    // Ends the hold now (the lock is given back once whileHeld, if any, returned).
    void Release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
    }
    // Waits until the lock is given back.
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    // "" or what went wrong on the holder's side.
    QString Error() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

private:
    void Fail(const QString& why)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (error_.isEmpty())
            error_ = why;
    }
    void Hold(const Runner& run)
    {
        held_ = true;
        const auto start = std::chrono::steady_clock::now();
        if (whileHeld_)
            whileHeld_(run);
        std::unique_lock<std::mutex> lock(mutex_);
        release_.wait_until(lock, start + std::chrono::milliseconds(holdMs_), [this] { return released_; });
    }
    void HoldOnSqlite()
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(file_.toUtf8().constData(), &db) != SQLITE_OK) {
            Fail(QStringLiteral("cannot open ") + file_);
        } else {
            sqlite3_busy_timeout(db, 10000);
            char* message = nullptr;
            const QByteArray begin = lockSql_.trimmed().startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)
                                         ? lockSql_.toUtf8()
                                         : QByteArrayLiteral("BEGIN IMMEDIATE");
            if (sqlite3_exec(db, begin.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
                Fail(QString::fromUtf8(message ? message : "BEGIN IMMEDIATE failed"));
            } else {
                Hold([db](const QString& sql, QString* value) {
                    QString first;
                    const auto firstField = [](void* out, int fields, char** values, char**) {
                        if (auto* text = static_cast<QString*>(out); text->isNull() && fields > 0)
                            *text = QString::fromUtf8(values[0] ? values[0] : "");
                        return 0;
                    };
                    const bool ran = sqlite3_exec(db, sql.toUtf8().constData(), firstField, &first, nullptr) == SQLITE_OK;
                    if (value)
                        *value = first;
                    return ran;
                });
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_free(message);
        }
        sqlite3_close(db);
        done_ = true;
    }
    void HoldOnPostgres()
    {
        const QString name = QStringLiteral("Roads.LockHolder.%1").arg(reinterpret_cast<quintptr>(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
            db.setDatabaseName(QStringLiteral("VuviVedari"));
            db.setUserName(QStringLiteral("olvtest"));
            db.setPassword(QStringLiteral("olvtest"));
            QString why;
            const Runner run = [&db, &why](const QString& sql, QString* value) {
                QSqlQuery q(db);
                if (!q.exec(sql)) {
                    why = q.lastError().text();
                    return false;
                }
                if (value)
                    *value = q.next() ? q.value(0).toString() : QString();
                return true;
            };
            if (!db.open()) {
                Fail(db.lastError().text());
            } else if (!run(QStringLiteral("SET search_path = dbo, public"), nullptr)) {
                Fail(why);
            } else if (!db.transaction()) {
                Fail(db.lastError().text());
            } else if (!run(lockSql_, nullptr)) {
                Fail(why);
                db.rollback();
            } else {
                Hold(run);
                db.commit();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        done_ = true;
    }

    Road road_;
    QString file_;
    QString lockSql_;
    int holdMs_;
    std::function<void(const Runner&)> whileHeld_;
    std::atomic<bool> held_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    QString error_;
    std::thread thread_;
};

// Another station holds the tables so that their readers wait too (an exclusive table lock on
// PostgreSQL; on SQLite an exclusive transaction, which holds the whole database), for holdMs or
// until released; the hold has begun when it returns (a failure to take it fails the test).
// whileHeld: the other station's change, made inside the hold.
inline std::unique_ptr<LockHolder> HoldAgainstReaders(Road road, const QString& sqliteFile, const QString& tables,
                                                      int holdMs,
                                                      std::function<void(const LockHolder::Runner&)> whileHeld = {})
{
    auto other = std::make_unique<LockHolder>(
        road, sqliteFile,
        road == Road::Odbc ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables)
                           : QStringLiteral("BEGIN EXCLUSIVE"),
        holdMs, std::move(whileHeld));
    EXPECT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    return other;
}

// PostgreSQL: ends every session of the test database that waits on a lock (run by a holder
// while it holds one), once one does; "" or why not.
inline QString EndSessionsWaitingOnALock(const LockHolder::Runner& run, int withinMs = 10000)
{
    const QString waiting = QStringLiteral(
        "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() AND "
        "backend_type = 'client backend' AND wait_event_type = 'Lock'");
    for (int waited = 0; waited < withinMs; waited += 20) {
        QString count;
        if (!run(QStringLiteral("SELECT count(*) ") + waiting, &count))
            return QStringLiteral("cannot read the sessions");
        if (count.toInt() > 0)
            return run(QStringLiteral("SELECT pg_terminate_backend(pid) ") + waiting, nullptr)
                       ? QString()
                       : QStringLiteral("cannot end the waiting session");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return QStringLiteral("no session waited on the lock");
}

} // namespace Roads
