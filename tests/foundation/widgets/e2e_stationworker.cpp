// The station's worker on both database roads: the window's saves run on one connection kept
// open between them (opened again after an outage), what is typed while a save waits arrives in
// order once it ends, and a wait given up, an outage and a connection that cannot open are told
// apart, each in its own words.
#include "lockholder.h"
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"

#include <gtest/gtest-spi.h>

#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

#include <memory>
#include <ostream>
#include <tuple>

namespace e2e_stationworker {

using Roads::Road;

constexpr int kLockWaitSeconds = 2;

// The demo hotel on a road, the lock wait short.
class OnRoad : public TestSupport::ProgramFolderFixture {
protected:
    void Open(Road road)
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        road_ = road;
        OLV_REQUIRE_ROAD(road_);
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }

    Road road_ = Road::SQLite;
    QString dbFile_;
};

class StationWorker : public OnRoad, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override { Open(GetParam()); }

    // Which session of the database a save ran on: the server's process on PostgreSQL, the
    // connection's name on the embedded file.
    QString SessionOfASave(QString* errText = nullptr)
    {
        QString session;
        QString err;
        const bool ok = Module_Common::RunOnConnectionOfItsOwn(
            Module_Common::MainConnectionLogin(),
            [&](QSqlDatabase& db, QString&) {
                if (road_ == Road::SQLite) {
                    session = db.connectionName();
                    return true;
                }
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("select pg_backend_pid()")) || !q.next())
                    return false;
                session = q.value(0).toString();
                return true;
            },
            err);
        if (errText)
            *errText = err;
        return ok ? session : QString();
    }
};

TEST_P(StationWorker, SavesRunOnOneConnectionKeptOpenAndOpenedAgainAfterAnOutage)
{
    const QString first = SessionOfASave();
    ASSERT_FALSE(first.isEmpty());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(SessionOfASave(), first) << "save " << k + 2 << " opened a connection of its own";

    // The database goes away under the kept connection and comes back: the next save after it
    // runs on a new connection.
    if (road_ == Road::Odbc) {
        ASSERT_EQ(PgTestDb::EndOtherSessions(), QString());
        const QString after = SessionOfASave();
        EXPECT_FALSE(after.isEmpty());
        EXPECT_NE(after, first);
    } else {
        const QString away = dbFile_ + QStringLiteral(".away");
        ASSERT_TRUE(QFile::copy(dbFile_, away));
        ASSERT_TRUE(QFile::remove(dbFile_));
        ASSERT_TRUE(QFile::rename(away, dbFile_)); // the same name, another file
        QString err;
        EXPECT_FALSE(SessionOfASave(&err).isEmpty()) << err.toStdString();
    }
}

TEST_P(StationWorker, KeysTypedWhileASaveWaitsArriveInOrderOnceItEnds)
{
    QLineEdit box;
    box.show();
    box.activateWindow();
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));

    // Another station holds the table while this one saves to it.
    Roads::LockHolder other(road_, dbFile_,
                            road_ == Road::Odbc ? QStringLiteral("LOCK TABLE tbLinenItem IN ACCESS EXCLUSIVE MODE")
                                                : QStringLiteral("BEGIN EXCLUSIVE"),
                            10000);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();

    QString seenWhileWaiting = QStringLiteral("<never typed>");
    QTimer typist;
    typist.setSingleShot(true);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("d"));
        seenWhileWaiting = box.text();
        other.Release(); // the other station is done once the keys are typed
    });
    typist.start(50);
    QString err;
    const bool saved = Module_Common::RunOnConnectionOfItsOwn(
        Module_Common::MainConnectionLogin(),
        [&](QSqlDatabase& db, QString& errText) {
            int rows = 0;
            return Module_Common::ExecCounted(
                db, QStringLiteral("update tbLinenItem set itemDesc = itemDesc where 1 = 0"), rows, errText);
        },
        err);
    EXPECT_TRUE(saved) << err.toStdString();
    EXPECT_EQ(seenWhileWaiting, QString()) << "the keys arrived while the save waited";
    EXPECT_EQ(box.text(), QStringLiteral("abd"));
    other.Join();
}

// Once the main window is up, a statement on the GUI thread fails the test that runs it; the same
// statement on the station's worker does not.
TEST_P(StationWorker, AStatementOnTheGuiThreadOnceTheMainWindowIsUpFailsTheTest)
{
    struct Strict {
        Strict()
        {
            TestSupport::SetGuiThreadStatementsFail(true);
            Module_Common::SetMainWindowUp(true);
        }
        ~Strict()
        {
            Module_Common::SetMainWindowUp(false);
            TestSupport::SetGuiThreadStatementsFail(false);
        }
    };
    const QString sql = QStringLiteral("select count(*) from tbLinenItem");
    {
        Strict strict;
        EXPECT_NONFATAL_FAILURE(
            {
                Module_Common::Recordset rs;
                QString err;
                Module_Common::ExecRS(sql, rs, err);
            },
            "A statement ran on the GUI thread once the main window was up: select count(*) from tbLinenItem");
        QString err;
        EXPECT_TRUE(Module_Common::RunOnConnectionOfItsOwn(
            Module_Common::MainConnectionLogin(),
            [&](QSqlDatabase& db, QString& errText) {
                Module_Common::Recordset rs;
                return Module_Common::RunOnConnection(db, sql, rs, errText) && rs.RecordCount() == 1;
            },
            err))
            << err.toStdString();
    }
    // Before the main window is up (start-up) the statement is the start-up's.
    Module_Common::Recordset rs;
    QString err;
    EXPECT_TRUE(Module_Common::ExecRS(sql, rs, err)) << err.toStdString();
}

// A save that fails in each of the three ways: the words say which, and what to do.
enum class Failure { WaitGivenUp, Outage, CannotOpen };
struct FailureCase {
    const char* name;
    Failure failure;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTold : public OnRoad, public ::testing::WithParamInterface<std::tuple<Road, FailureCase>> {
protected:
    void SetUp() override { Open(std::get<0>(GetParam())); }
};

const FailureCase kFailures[] = {
    {"WaitGivenUp", Failure::WaitGivenUp},
    {"Outage", Failure::Outage},
    {"CannotOpen", Failure::CannotOpen},
};

TEST_P(FailureTold, EachWayASaveFailsIsToldInItsOwnWords)
{
    const FailureCase& c = std::get<1>(GetParam());
    std::unique_ptr<Roads::LockHolder> other;
    QString serverWords;
    if (c.failure == Failure::WaitGivenUp) {
        other = std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            road_ == Road::Odbc ? QStringLiteral("LOCK TABLE tbLinenItem IN ACCESS EXCLUSIVE MODE")
                                : QStringLiteral("BEGIN EXCLUSIVE"),
            kLockWaitSeconds * 1000 + 6000);
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    } else if (c.failure == Failure::CannotOpen) {
        if (road_ == Road::Odbc) {
            Globals::Workstation.DBUser = QStringLiteral("olv_nobody");
            serverWords = QStringLiteral("olv_nobody");
        } else {
            Globals::Workstation.DataSource = dbFile_ + QStringLiteral(".gone");
            serverWords = QStringLiteral(".gone");
        }
    }
    QString err;
    const bool saved = Module_Common::RunOnConnectionOfItsOwn(
        Module_Common::MainConnectionLogin(),
        [&](QSqlDatabase& db, QString& errText) {
            if (c.failure == Failure::Outage) {
                // The server goes away while the save runs.
                if (road_ == Road::Odbc) {
                    QSqlQuery end(db);
                    end.exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
                } else {
                    QFile::rename(dbFile_, dbFile_ + QStringLiteral(".away"));
                }
            }
            int rows = 0;
            return Module_Common::ExecCounted(db, QStringLiteral("update tbLinenItem set itemDesc = itemDesc"), rows,
                                              errText) &&
                   c.failure != Failure::Outage;
        },
        err);
    EXPECT_FALSE(saved);
    switch (c.failure) {
    case Failure::WaitGivenUp:
        EXPECT_EQ(err, Module_Common::LockWaitText(kLockWaitSeconds));
        break;
    case Failure::Outage:
        EXPECT_EQ(err, Module_Common::OutageText());
        EXPECT_TRUE(err.contains(QStringLiteral("Try again once the database server is back")));
        break;
    case Failure::CannotOpen:
        EXPECT_TRUE(Module_Common::IsCannotOpenText(err)) << err.toStdString();
        EXPECT_TRUE(err.contains(serverWords)) << err.toStdString();
        break;
    }
    EXPECT_FALSE(Module_Common::IsLockWaitText(err) && c.failure != Failure::WaitGivenUp);
    if (other) {
        other->Release();
        other->Join();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, StationWorker, Roads::Both(), Roads::Name);
INSTANTIATE_TEST_SUITE_P(Roads, FailureTold, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kFailures)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_stationworker
