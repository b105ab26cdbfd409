#pragma once
// What the main window's end-to-end tests need on either database road: statements run straight
// on the road's database (test set-up only), rows read back, a trigger that refuses a statement,
// the SMS gateway's database on the road, and the one table of hostile texts typed into the
// main window's family of windows.
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "foundation/recordset.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <sqlite3.h>

namespace MainWindowTest {

// The hostile texts an operator may type or paste into a text box: quotes, the frame's field
// separator and its control characters, SQL fragments, wildcards and brackets, a
// 1,000-character text, a date in the desktop database's literal form, Chinese.
inline QStringList HostileTexts()
{
    return TestSupport::HostileTexts();
}

// A printable name of a hostile text for a trace.
inline std::string Shown(const QString& text)
{
    QString out;
    for (const QChar c : text.left(40))
        out += c.unicode() < 32 ? QStringLiteral("Chr(%1)").arg(c.unicode()) : QString(c);
    return out.toStdString();
}

using Roads::RoadDb;

inline QString ReadSourceFile(const QString& relative)
{
    QFile f(QStringLiteral(OLV_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The SMS gateway's database on the road: SQLite road, the file behind the data source
// "SMSServer" (PgTestDb::SmsDbFile); ODBC road, the PostgreSQL test database, "SMSServer" made a
// second name of its data source. The driver manager keeps the first definition of a data
// source it read for the life of the process: the gateway stays on the road of the first case
// of the process that made it (CTest runs every case in a process of its own).
class SmsGateway {
public:
    explicit SmsGateway(Roads::Road road) : road_(FirstRoad(road)), db_(road_, PgTestDb::SmsDbFile()) {}

    const RoadDb& Db() const { return db_; }
    Roads::Road Road() const { return road_; }

    // Makes the gateway's tables afresh with the demo hotel's three failed messages. "" or why not.
    QString Make()
    {
        if (road_ == Roads::Road::SQLite) {
            QFile::remove(PgTestDb::SmsDbFile());
            QString why = db_.Run(ReadSourceFile(QStringLiteral("db/sms-schema-sqlite.sql")));
            if (why.isEmpty())
                why = db_.Run(ReadSourceFile(QStringLiteral("db/sms-demo-data.sql")));
            return why;
        }
        QString why = PgTestDb::RunScript(ReadSourceFile(QStringLiteral("db/sms-schema-postgres.sql")));
        if (!why.isEmpty())
            return why;
        why = db_.Run(QStringLiteral(
            "INSERT INTO GNS_MessageTxFailLog (msg_id, msg_date, msg_receiver, msg_text, msg_status, "
            "msg_processing) VALUES "
            "(501, LOCALTIMESTAMP(0) - interval '40 minutes', '+60123456701', "
            "'Job 10003: Air-Con Not Cold, room 1203 - please attend', 9, 0), "
            "(502, LOCALTIMESTAMP(0) - interval '25 minutes', '+60123456702', "
            "'Job 10006: Laundry Pick-Up, room 1302, guest asked to come after lunch', 9, 0), "
            "(503, LOCALTIMESTAMP(0) - interval '5 minutes', '+60123456703', "
            "'Job 10009: Medical Assistance, room 1202 - guest''s nurse on the way', 9, 0);"));
        if (!why.isEmpty())
            return why;
        return PointGatewayAtPostgres();
    }

private:
    static Roads::Road FirstRoad(Roads::Road road)
    {
        static const Roads::Road first = road;
        return first;
    }
    // An odbc.ini of the process's own, where "SMSServer" is the PostgreSQL test database.
    static QString PointGatewayAtPostgres()
    {
        static const QString why = [] {
            QFile shared(PgTestDb::OdbcFolder() + QStringLiteral("/odbc.ini"));
            if (!shared.open(QIODevice::ReadOnly))
                return QStringLiteral("the test's odbc.ini cannot be read");
            const QString ini = QString::fromUtf8(shared.readAll());
            const qsizetype at = ini.indexOf(QStringLiteral("[VuviVedari]"));
            if (at < 0)
                return QStringLiteral("no data source VuviVedari in the test's odbc.ini");
            QString section = ini.mid(at);
            const qsizetype next = section.indexOf(QLatin1Char('['), 1);
            if (next > 0)
                section = section.left(next);
            QString own = section;
            own.replace(QStringLiteral("[VuviVedari]"), QStringLiteral("[SMSServer]"));
            const QString file = PgTestDb::OdbcFolder() + QStringLiteral("/odbc-sms-on-postgres.ini");
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QStringLiteral("cannot write ") + file;
            out.write((section + QStringLiteral("\n") + own + QStringLiteral("\n")).toUtf8());
            out.close();
            qputenv("ODBCINI", QFile::encodeName(file));
            return QString();
        }();
        return why;
    }

    Roads::Road road_;
    RoadDb db_;
};

} // namespace MainWindowTest
