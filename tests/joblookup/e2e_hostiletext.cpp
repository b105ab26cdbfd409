// Hostile text typed (or pasted) into every box of the job-settling and query windows that
// stores or searches text: the follow-up text, the courtesy call's agent and remarks, the free
// text a job is re-assigned to, and the query window's job id, room and location boxes. What a
// frame can carry is stored exactly as typed (read back from the database) or found exactly as
// stored; what it cannot is refused with a message the operator sees (the follow-up box leaves
// such characters out as they come and says so). No frame is broken and no other row changes.
// On both database roads.
#include "hostiletexts.h"
#include "lookupfixture.h"

#include "foundation/textutil.h"
#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"
#include "joblookup/frmquery.h"
#include "joblookup/followuprules.h"
#include "joblookup/frmreplymessage.h"

#include <QDateEdit>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>

namespace e2e_hostiletext {

using TestSupport::WaitFor;

class HostileText : public RoadLookupFixture {
protected:
    qint64 Count(const QString& sql) { return DbValue(sql).toLongLong(); }
    // Every row the windows could touch, but those of the job under test.
    QStringList OtherRows(const QString& job)
    {
        return Rows(QStringLiteral(
                        "select nJobID, nStatus, sAssignToUser, sAssignToDept, sMobileNo, sRemarks, "
                        "sCourtesy from tbJobMaster where nJobID <> ") +
                    job + QStringLiteral(" order by nJobID")) +
               Rows(QStringLiteral("select count(*) from tbJobFollowUp where nJobID <> ") + job) +
               Rows(QStringLiteral("select count(*) from tbCourtesy where JobID <> ") + job) +
               Rows(QStringLiteral("select count(*) from tbJobReminder"));
    }
    // Types the text into a box: keys for plain letters, the input method's commit for other
    // writing (as Chinese is typed), a paste for the characters no keyboard gives.
    template <typename Box>
    static void Type(Box* box, const QString& text)
    {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
        if (ascii) {
            QTest::keyClicks(box, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
    static void Enter(QLineEdit* box, const HostileTexts::Text& t)
    {
        box->setFocus();
        box->clear();
        if (t.unsendable)
            box->insert(t.text);
        else
            Type(box, t.text);
    }
    // An editable combo takes the keys itself (it has the focus and feeds its line edit).
    static void Enter(QComboBox* box, const HostileTexts::Text& t)
    {
        Keyboard::SelectAllAndDelete(box);
        if (t.unsendable)
            box->lineEdit()->insert(t.text); // pasted
        else
            Type(Keyboard::Focused(), t.text);
    }
    static void Enter(QPlainTextEdit* box, const HostileTexts::Text& t)
    {
        box->setFocus();
        box->clear();
        if (t.unsendable)
            box->insertPlainText(t.text);
        else
            Type(box, t.text);
    }
    // After a refusal the keyboard is in the box refused (waited for: the box may take it as the
    // window's message box goes).
    static bool KeyboardIn(QWidget* box)
    {
        return WaitFor([box] { return QApplication::focusWidget() == box; }, 5000);
    }
    QString LastFollowUpRemark(const QString& job)
    {
        return DbValue(QStringLiteral("select top 1 sRemarks from tbJobFollowUp where nJobID = ") + job +
                       QStringLiteral(" order by FollowUpIdx desc"));
    }
};

TEST_P(HostileText, FollowUpTextIsStoredAsTheBoxShowsIt)
{
    const QString job = QStringLiteral("10001");
    const QStringList others = OtherRows(job);
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(t.name);
        MsgBoxSeam::Clear();
        const qint64 followUps =
            Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job);
        // Opened from no list row: the job's status changes from text to text.
        JobLookupWindows::OpenFollowUpWindow(job, QString());
        EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
        frmReplyMessage* dialog = Windows<frmReplyMessage>().value(0);
        ASSERT_NE(dialog, nullptr);
        QPointer<frmReplyMessage> guard(dialog);
        Control<QComboBox>(dialog, "cboStatus")->setCurrentIndex(2); // pending: no page, no notice
        auto* box = Control<QPlainTextEdit>(dialog, "txtMessage");
        Enter(box, t);
        const QString shown = box->toPlainText();
        EXPECT_EQ(shown, t.text); // the box keeps what was typed
        // The keyboard moves on before Send (to the status), as a person's may.
        Keyboard::Focus(Control<QComboBox>(dialog, "cboStatus"));
        ClickToolbar(dialog, "Toolbar1_1");
        if (t.unsendable) {
            // Refused with the box the job entry shows; nothing stored, the text left to mend.
            const QStringList told = MsgBoxSeam::ShownTexts();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("Message holds ")) &&
                        told[0].endsWith(QStringLiteral(", which cannot be sent. Remove it and send again.")))
                << told[0].toStdString();
            EXPECT_FALSE(guard.isNull());
            EXPECT_EQ(box->toPlainText(), t.text);
            EXPECT_TRUE(KeyboardIn(box)); // to be corrected there
            EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job),
                      followUps);
            dialog->close();
            ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
            continue;
        }
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
        EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job),
                  followUps + 1);
        const QString stored = Odbc() ? QStringLiteral("Pending ** operator ** ") + shown : shown;
        EXPECT_EQ(LastFollowUpRemark(job), stored);
    }
    EXPECT_EQ(OtherRows(job), others);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join(u'\n').toStdString();
}

// A text pasted into the follow-up's runner box is no runner of its list: Enter says so and chooses
// nobody, and Send refuses it (nothing is stored, nothing reaches a frame), whatever it holds.
TEST_P(HostileText, ARunnerPastedIntoTheFollowUpIsRefusedAsNoRunner)
{
    // Job 10005 is cancelled: cancelling it again records only who settled it.
    const QString job = QStringLiteral("10005");
    const QStringList others = OtherRows(job);
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(t.name);
        MsgBoxSeam::Clear();
        const qint64 followUps =
            Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job);
        const QString settledBy =
            DbValue(QStringLiteral("select sSettledBy from tbJobMaster where nJobID = ") + job);
        JobLookupWindows::OpenFollowUpWindow(job, QStringLiteral("Cancelled"));
        EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
        frmReplyMessage* dialog = Windows<frmReplyMessage>().value(0);
        ASSERT_NE(dialog, nullptr);
        Control<QComboBox>(dialog, "cboStatus")->setCurrentIndex(3);
        auto* runner = Control<QComboBox>(dialog, "cboRunner");
        runner->setFocus();
        runner->lineEdit()->insert(t.text); // pasted: the type-ahead sees no key
        Keyboard::KeyInto(runner, Qt::Key_Return);
        ClickToolbar(dialog, "Toolbar1_1");
        const QString told = FollowUpRules::NoRunnerChosenText(runner->currentText());
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), (QStringList{told, told}));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job), followUps);
        EXPECT_EQ(DbValue(QStringLiteral("select sSettledBy from tbJobMaster where nJobID = ") + job), settledBy);
        delete dialog;
    }
    EXPECT_EQ(OtherRows(job), others);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join(u'\n').toStdString();
}

TEST_P(HostileText, CourtesyAgentAndRemarksAreStoredAsTypedOrRefused)
{
    const QString job = QStringLiteral("10002");
    const QStringList others = OtherRows(job);
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(t.name);
        MsgBoxSeam::Clear();
        const QStringList callsBefore =
            Rows(QStringLiteral("select Agent, Remarks from tbCourtesy where JobID = ") + job);
        JobLookupWindows::OpenCourtesy(job);
        EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
        frmCourtesy* w = Windows<frmCourtesy>().value(0);
        ASSERT_NE(w, nullptr);
        QPointer<frmCourtesy> guard(w);
        Enter(Control<QLineEdit>(w, "txtAgent"), t);
        Enter(Control<QPlainTextEdit>(w, "txtComment"), t);
        QTest::mouseClick(Control<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        QStringList calls =
            Rows(QStringLiteral("select Agent, Remarks from tbCourtesy where JobID = ") + job);
        if (t.unsendable) {
            ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Call Made By holds ")))
                << MsgBoxSeam::ShownTexts().first().toStdString();
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().endsWith(
                QStringLiteral(", which cannot be sent. Remove it and send again.")));
            EXPECT_EQ(calls, callsBefore);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(KeyboardIn(Control<QLineEdit>(w, "txtAgent"))); // the box refused, not Save
            delete w;
            continue;
        }
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
        calls = Rows(QStringLiteral("select Agent, Remarks from tbCourtesy where JobID = ") + job);
        for (const QString& before : callsBefore)
            calls.removeOne(before);
        EXPECT_EQ(calls, QStringList{t.text + QLatin1Char('|') + t.text});
    }
    EXPECT_EQ(OtherRows(job), others);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join(u'\n').toStdString();
}

TEST_P(HostileText, AFreeTextAssigneeIsStoredAsTypedOrRefused)
{
    const QString job = QStringLiteral("10001");
    const QStringList others = OtherRows(job);
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(t.name);
        MsgBoxSeam::Clear();
        const QString previous =
            DbValue(QStringLiteral("select sAssignToUser from tbJobMaster where nJobID = ") + job);
        const QString jobRow =
            Rows(QStringLiteral("select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster "
                                "where nJobID = ") +
                 job)
                .join(u'\n');
        const qint64 followUps =
            Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job);
        JobLookupWindows::OpenAssignJob(job);
        EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
        frmAssignJob* w = Windows<frmAssignJob>().value(0);
        ASSERT_NE(w, nullptr);
        QPointer<frmAssignJob> guard(w);
        auto* freeText = Control<QRadioButton>(w, "optType_1");
        freeText->setChecked(true);
        Enter(Control<QLineEdit>(w, "txtAssign"), t);
        QTest::mouseClick(Control<QPushButton>(w, "cmdUpdate"), Qt::LeftButton);
        if (t.unsendable) {
            ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Assign To holds ")))
                << MsgBoxSeam::ShownTexts().first().toStdString();
            EXPECT_TRUE(KeyboardIn(Control<QLineEdit>(w, "txtAssign"))); // the box refused, not Update
            EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job),
                      followUps);
            EXPECT_EQ(
                Rows(QStringLiteral("select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where "
                                    "nJobID = ") +
                     job)
                    .join(u'\n'),
                jobRow);
            delete w;
            continue;
        }
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
        EXPECT_EQ(DbValue(QStringLiteral("select sAssignToDept from tbJobMaster where nJobID = ") + job),
                  t.text);
        EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job),
                  followUps + 1);
        EXPECT_EQ(LastFollowUpRemark(job), QStringLiteral("ReAssign Job 10001 By:operator From : ") +
                                               previous + QStringLiteral(" To : ") + t.text);
    }
    EXPECT_EQ(OtherRows(job), others);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join(u'\n').toStdString();
}

TEST_P(HostileText, QueryBoxesSearchVerbatimOrRefuse)
{
    // A job in each hostile room the frame can carry.
    int id = 8900;
    QHash<QString, QString> jobOfRoom;
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        if (t.unsendable)
            continue;
        const QString job = QString::number(++id);
        Direct(QStringLiteral(
                   "insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
                   "sGuestCode, sJobType, sGuestName, sAssignToDept, sAssignToUser, sRemarks, "
                   "sAddedUserDept) values (%1, '2025-03-10 10:00:00', 'operator', 1, %2, '', 'G1', '001', "
                   "'Guest', 'Aisha Rahman', '3101', 'Hostile room', 'Call Centre')")
                   .arg(job, Module_Common::SqlText(t.text)));
        jobOfRoom.insert(t.name, job);
    }
    const QStringList everything = OtherRows(QStringLiteral("0"));

    frmQuery* w = JobLookupWindows::OpenQueryWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Its lists are read on the station's worker as it opens.
    ASSERT_TRUE(TestSupport::SettleWindowWorks(w));
    auto queries = [this] { return Frames(QStringLiteral("MSGQ")).size(); };
    auto choose = [w](const char* combo, const QString& text) {
        auto* box = Control<QComboBox>(w, combo);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    auto refresh = [w] { QTest::mouseClick(Control<QToolButton>(w, "Picture1"), Qt::LeftButton); };
    auto shownJobs = [w] {
        auto* view = Control<QTreeView>(w, "tvwResult");
        QStringList out;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                const QModelIndex i = view->model()->index(r, 0, parent);
                const QString key = i.data(Qt::UserRole).toString();
                if (key.startsWith(QLatin1String("JOB:")) || key.startsWith(QLatin1String("LVL:")))
                    out << key;
                walk(i);
            }
        };
        walk(QModelIndex());
        return out;
    };

    // The job id box: nothing hostile is a job number; refused, nothing sent.
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(std::string("job id: ") + t.name);
        MsgBoxSeam::Clear();
        const auto before = queries();
        Enter(Control<QLineEdit>(w, "txtValue"), t);
        refresh();
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("The job ID is a number: \"")))
            << MsgBoxSeam::ShownTexts().first().toStdString();
        EXPECT_EQ(queries(), before);
    }

    // The room box: the one job of that room, or a refusal before anything is sent.
    choose("cboSearchType", QStringLiteral("by RoomNo"));
    Control<QDateEdit>(w, "cboStartDate")->setDate(QDate(2025, 3, 1));
    Control<QDateEdit>(w, "cboEndDate")->setDate(QDate(2025, 3, 31));
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(std::string("room: ") + t.name);
        MsgBoxSeam::Clear();
        const auto before = queries();
        Enter(Control<QLineEdit>(w, "txtValue"), t);
        refresh();
        if (t.unsendable) {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().value(0).startsWith(QStringLiteral("Room No holds ")))
                << MsgBoxSeam::ShownTexts().value(0).toStdString();
            EXPECT_EQ(queries(), before);
            continue;
        }
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(shownJobs(), QStringList({QStringLiteral("LVL:") + t.text,
                                            QStringLiteral("JOB:") + jobOfRoom.value(t.name)}));
        EXPECT_EQ(Text(w, "StatusBar1_1"), QStringLiteral("Ready."));
    }

    // The location box, typed into: a text no frame can carry is refused; any other is only
    // searched for.
    choose("cboSearchType", QStringLiteral("Location"));
    for (const HostileTexts::Text& t : HostileTexts::All()) {
        SCOPED_TRACE(std::string("location: ") + t.name);
        MsgBoxSeam::Clear();
        const auto before = queries();
        auto* location = Control<QComboBox>(w, "cboLocation");
        location->setEditText(QString());
        Enter(location, t);
        refresh();
        if (!t.unsendable) {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
                << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
            EXPECT_GT(queries(), before);
        } else {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().value(0).startsWith(QStringLiteral("Location holds ")))
                << MsgBoxSeam::ShownTexts().value(0).toStdString();
            EXPECT_EQ(queries(), before);
        }
    }
    EXPECT_EQ(OtherRows(QStringLiteral("0")), everything);
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, HostileText, Roads::Both(), Roads::Name);

} // namespace e2e_hostiletext
