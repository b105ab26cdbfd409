// The duty-manager log on both database roads: a transfer of an attachment that keeps moving
// is never cut by its time-out, however long it takes, and one that stalls ends after it; a new
// entry whose id the insert does not give back is found and saved once.
#include "schedstat.h"
#include "messagingfixture.h"

#include "messaging/dmftp.h"
#include "messaging/frmdm.h"
#include "messaging/messagingwindows.h"

#include <QPlainTextEdit>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QThread>

namespace e2e_dmfaults {

class DMAttachmentFaults : public MessagingRoadFixture {
protected:
    QString BigFile(const QString& name, int megabytes)
    {
        const QString path = Path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, 'x');
        for (int i = 0; i < megabytes; ++i) {
            block[0] = char('a' + i % 26);
            f.write(block);
        }
        return path;
    }
};

// A slow line: every step of the transfer takes a while, the whole takes several times the
// time-out, and the file arrives whole. The time-out also bounds the service's greeting and each
// of its answers: at 1 s a machine whose cores each ran four things made the greeting miss it.
TEST_P(DMAttachmentFaults, AnUploadLongerThanTheTimeOutThatKeepsMovingArrives)
{
    constexpr int kTimeOutSec = 3;
    const QString path = BigFile(QStringLiteral("slow.bin"), 6);
    FtpUpload::Settings s = DMLogFtp::CurrentSettings(kTimeOutSec);
    QElapsedTimer took;
    took.start();
    // (some 320 steps of a 6 MiB file)
    const DMLogFtp::Outcome out = DMLogFtp::Upload(s, QStringLiteral("31"), {path}, [](qint64, qint64) {
        QThread::msleep(35);
        return true;
    });
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.done, QStringList{path});
    EXPECT_GT(took.elapsed(), 2500 * kTimeOutSec) << "the transfer was too quick to show anything";
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("www/uploads/DMLog/31/slow.bin"))).size(), 6 << 20);
}

// A service that takes the connection and never answers: the upload ends after the time-out.
TEST_P(DMAttachmentFaults, AnUploadToAServiceThatNeverAnswersEnds)
{
    const QString path = BigFile(QStringLiteral("stuck.bin"), 1);
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpUpload::Settings s = DMLogFtp::CurrentSettings(2);
    s.port = silent.serverPort();
    SchedTimes::HeldTimer took;
    took.start();
    const DMLogFtp::Outcome out = DMLogFtp::Upload(s, QStringLiteral("32"), {path});
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.done.isEmpty());
    EXPECT_LT(took.elapsed(), 10000);
}

// The database stores the new entry but gives no id back (a trigger stores a copy of the row
// and drops the original). The entry is found by its moment and user: saved once, with its id,
// and the form is new again, so a second Save adds nothing of it.
TEST_P(DMAttachmentFaults, ANewEntryWhoseIdIsNotGivenBackIsSavedOnce)
{
    const QString columns = QStringLiteral(
        "Property,CreatedDate,CreatedBy,Room,GuestName,sCheckIn,sLanguage,sLocation,ArrivalDate,"
        "DepartureDate,"
        "sStatus,CaseGroup,CaseDept,IncidentDate,sAttachment,IncidentDetail,IncidentFinding,bRoom");
    QString values;
    for (const QString& c : columns.split(QLatin1Char(',')))
        values += (values.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("NEW.") + c;
    if (road_ == Roads::Road::Odbc) {
        const QString why = PgTestDb::RunScript(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION dbo.olv_hide_id() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN INSERT INTO dbo.tbDMLog (%1) VALUES (%2); RETURN NULL; END $$;\n"
                "CREATE TRIGGER hide_id BEFORE INSERT ON dbo.tbDMLog FOR EACH ROW WHEN "
                "(NEW.IncidentDetail = 'hidden id' AND pg_trigger_depth() < 1) EXECUTE FUNCTION "
                "dbo.olv_hide_id();\n")
                .arg(columns, values));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral(
                "CREATE TRIGGER hide_id BEFORE INSERT ON tbDMLog FOR EACH ROW WHEN NEW.IncidentDetail = "
                "'hidden id' BEGIN INSERT INTO tbDMLog (%1) VALUES (%2); SELECT RAISE(IGNORE); END")
                .arg(columns, values),
            err))
            << err.toStdString();
    }
    frmDM* w = MessagingWindows::OpenDMCreate();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1101"));
    Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
    Keyboard::TypeInto(op.Control<QPlainTextEdit>("txtIncident"), QStringLiteral("hidden id"));
    const QString stored = QStringLiteral("select ID from tbDMLog where IncidentDetail = 'hidden id'");

    MsgBoxSeam::Clear();
    op.Click("cmdSave");
    const QStringList ids = TestSupport::DbRows(stored);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("DM Log ID :%1 Created.").arg(ids.first())});
    EXPECT_EQ(w->LastSavedId(), ids.first().toLongLong());
    EXPECT_TRUE(op.Label("lblLogID")->text().isEmpty()); // the form is new again
    op.Click("cmdSave");
    EXPECT_EQ(TestSupport::DbRows(stored), ids);
}

INSTANTIATE_TEST_SUITE_P(Roads, DMAttachmentFaults, Roads::Both(), Roads::Name);

} // namespace e2e_dmfaults
