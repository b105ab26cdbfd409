// A settling window (follow-up, re-assignment, courtesy call) whose read of the job as it opens
// fails while the statement steps: the job's table shadowed, for this station's connection alone
// (a temporary view), by the job's row followed by a row that breaks the read (on the embedded
// database an integer overflow once the job's row has come, on PostgreSQL a division by zero).
// The window says the read failed, with the database's words, what it keeps and what to do; it
// never takes the rows it did not get for a job that is gone, nor the rows it got before the break
// for the job as it is. The call-center server and the job's detail read the table as it is. Both
// roads.
#include "settlingforms.h"

#include "foundation/database.h"
#include "foundation/stationworker.h"

#include <QSqlError>
#include <QSqlQuery>

namespace e2e_settlingbrokenread {

using TestSupport::WaitFor;

class SettlingBrokenRead : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
    void TearDown() override
    {
        CloseWindows();
        // The temporary view goes with the station's connection.
        Module_Common::CloseStationConnection();
        SettlingFixture::TearDown();
    }

    // Runs sql as written on the station's own connection, on its worker: "" or why not.
    static QString OnStationConnection(const QString& sql)
    {
        const Module_Common::StationOutcome out = Module_Common::RunOnStationWorker(
            Module_Common::MainConnectionLogin(), [&sql](QSqlDatabase& db, QString& errText) {
                QSqlQuery query(db);
                if (query.exec(sql))
                    return true;
                errText = query.lastError().text();
                return false;
            });
        return out.opened ? (out.ok ? QString() : out.errText) : QStringLiteral("not opened: ") + out.openError;
    }

    // This station's reads of the job's table give the job's row and then break off. "" or why not.
    QString BreakTheJobsRead(const QString& job)
    {
        Module_Common::CloseStationConnection(); // a connection of its own for the view
        const QString breaks = Odbc() ? QStringLiteral("1 / (CASE WHEN nJobID = %1 THEN 0 ELSE 1 END) = 1")
                                      : QStringLiteral("abs(CASE WHEN nJobID = %1 THEN -9223372036854775807 - 1 "
                                                       "ELSE 0 END) = 0");
        return OnStationConnection(
            QStringLiteral("CREATE TEMP VIEW tbJobMaster AS SELECT * FROM %1.tbJobMaster UNION ALL SELECT * FROM "
                           "%1.tbJobMaster WHERE nJobID = %2 AND %3")
                .arg(Odbc() ? QStringLiteral("dbo") : QStringLiteral("main"), job, breaks.arg(job)));
    }
    // The database's words for the break.
    QString Words() const { return Odbc() ? QStringLiteral("division by zero") : QStringLiteral("integer overflow"); }

    // What the person typed into the form as it opened (OpenAndFill), as it shows now.
    static QString Typed(Form f, QWidget* w)
    {
        switch (f) {
        case Form::FollowUp: return Control<QPlainTextEdit>(w, "txtMessage")->toPlainText();
        case Form::Assign: return Control<QComboBox>(w, "cboIndv")->currentText();
        case Form::Courtesy: return Control<QLineEdit>(w, "txtAgent")->text();
        }
        return QString();
    }

};

TEST_P(SettlingBrokenRead, AJobReadBrokenOffAtOpenIsToldAsAFailedReadNeverAsAJobGone)
{
    const struct {
        Form form;
        const char* job;
        const char* typed;
    } cases[] = {
        {Form::FollowUp, "10003", "Air-con fixed"},
        {Form::Assign, "10001", "ben"},
        {Form::Courtesy, "10002", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        const QString job = QLatin1String(c.job);
        ASSERT_EQ(BreakTheJobsRead(job), QString());
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, job);
        ASSERT_FALSE(alive.isNull());
        const QString failed = QStringLiteral("Job ") + job +
                               QStringLiteral(" cannot be read from the database now: the read failed (");
        ASSERT_TRUE(WaitFor([&] { return MsgBoxSeam::ShownTexts().join(u'\n').contains(failed); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString told = MsgBoxSeam::ShownTexts().join(u'\n');
        EXPECT_TRUE(told.contains(Words(), Qt::CaseInsensitive)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("What you enter here is kept"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Send reads it again"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("is not among the jobs"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("no longer there"))) << told.toStdString();
        ASSERT_FALSE(alive.isNull()) << "the window stays, with what was entered";
        EXPECT_TRUE(Typed(c.form, alive).startsWith(QLatin1String(c.typed), Qt::CaseInsensitive))
            << Typed(c.form, alive).toStdString();
        delete alive.data();
        Module_Common::CloseStationConnection();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingBrokenRead, Roads::Both(), Roads::Name);

} // namespace e2e_settlingbrokenread
