// Hostile text typed (or pasted) into every text box of the job-entry windows that stores or
// searches text: each is stored exactly as it stood in the box, or refused with a message the
// operator sees; the stand-in never sees a broken frame, and no other row changes. On both
// database roads.
#include "jobentrylinkfixture.h"

#include "foundation/textutil.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/newjobrules.h"
#include "foundation/widgets/textboxes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace e2e_jobentryhostile {

using namespace JobEntryTests;
using TestSupport::WaitFor;

class HostileText : public EntryLinkFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        SetUpOnRoad(GetParam());
        if (IsSkipped() || HasFatalFailure())
            return;
        lastJob_ = Count(QStringLiteral("select max(nJobID) from tbJobMaster"));
        lastScheduled_ = Count(QStringLiteral("select max(nJobID) from tbJobMasterSchedule"));
    }

    // The rows no save of a test may change: the jobs before it and the rooms.
    QStringList Untouched() { return Untouched(lastJob_, lastScheduled_); }
    QStringList Untouched(qint64 lastJob, qint64 lastScheduled)
    {
        return Rows(QStringLiteral(
                        "select nJobID, sGuestName, sOther, sRemarks from tbJobMasterSchedule where "
                        "nJobID <= %1 order by nJobID")
                        .arg(lastScheduled)) +
               Rows(QStringLiteral(
                        "select nJobID, sGuestName, sOther, sRemarks, nStatus from tbJobMaster where "
                        "nJobID <= %1 order by nJobID")
                        .arg(lastJob)) +
               Rows(QStringLiteral("select RoomNo, GuestName, GuestCode from Room order by RoomNo"));
    }
    QStringList NewJobs(const QString& columns, bool scheduled = false)
    {
        return Rows(
            QStringLiteral("select ") + columns +
            (scheduled ? QStringLiteral(" from tbJobMasterSchedule") : QStringLiteral(" from tbJobMaster")) +
            QStringLiteral(" where nJobID > %1 order by nJobID").arg(scheduled ? lastScheduled_ : lastJob_));
    }
    void Answered(const QString& told)
    {
        EXPECT_TRUE(told.contains(QStringLiteral("which cannot be sent. Remove it and send again.")))
            << told.toStdString();
    }

    // Sends a guest-room job for 1104 whose extension, guest code, guest name and other details
    // hold the text (and, on the tabbed window, a second item for the text as free-text
    // assignee); checks what was stored (a scheduled job with its log row), or that it was
    // refused.
    void StoreThroughWindow(Window kind, bool scheduled, const QString& text)
    {
        SCOPED_TRACE(std::string(WindowName(kind)) + (scheduled ? " scheduled: " : ": ") +
                     text.left(40).toStdString());
        const qint64 lastJob = lastJob_;
        const qint64 lastScheduled = lastScheduled_;
        const QString table =
            scheduled ? QStringLiteral("tbJobMasterSchedule") : QStringLiteral("tbJobMaster");
        const QStringList untouched = Untouched();
        const qint64 jobsBefore = Count(QStringLiteral("select count(*) from ") + table);
        const int framesBefore = int(frames_.size());
        MsgBoxSeam::Clear();
        Hands op = Open(kind, scheduled);
        op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
        ASSERT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
        for (const char* box : {"txtExtNo", "txtCustID", "txtCustName"})
            PutText(op.Box(box), text);
        ChooseCode(op, QStringLiteral("1001"));
        QLineEdit* qty = op.Box("txtQuantity");
        op.Retype(qty, QStringLiteral("2"));
        op.Enter(qty);
        auto* others = op.Control<QPlainTextEdit>("txtOthers");
        PutText(others, text);
        const QString othersTyped = others->toPlainText();
        op.Enter(others);
        op.Enter(op.Combo("cboIndv"));
        QString assignTyped;
        if (kind == Window::Tabbed) {
            ChooseCode(op, QStringLiteral("1009"));
            op.Enter(op.Box("txtQuantity"));
            op.Enter(others);
            QLineEdit* assign = op.Box("txtAssign");
            PutText(assign, text);
            assignTyped = assign->text().trimmed();
            // The box shows its limit: the part cut off never was in the box.
            EXPECT_LE(assignTyped.size(), TextBoxes::TextLimit(assign));
            op.Enter(assign);
        }
        ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), kind == Window::Tabbed ? 2 : 1);
        const QString ext = op.Box("txtExtNo")->text();
        const QString code = op.Box("txtCustID")->text();
        const QString name = op.Box("txtCustName")->text();
        // What was typed or pasted is in the boxes, as it was.
        EXPECT_EQ(name, text);
        EXPECT_EQ(othersTyped, text);

        QPointer<QWidget> alive = op.w;
        ClickSend(op);
        const QString told = MsgBoxSeam::ShownTexts().join(QLatin1Char('\n'));
        if (FrameCannotCarry(ext + code + name + othersTyped + assignTyped)) {
            Answered(told);
            EXPECT_TRUE(op.w->isVisible());
            EXPECT_EQ(Count(QStringLiteral("select count(*) from ") + table), jobsBefore);
            EXPECT_EQ(frames_.size(), framesBefore) << "nothing is sent";
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            ASSERT_TRUE(WaitFor([&] { return alive.isNull(); }));
            const QStringList rows =
                NewJobs(QStringLiteral("sJobCode, sExtNo, sGuestCode, sGuestName, sOther"), scheduled);
            QStringList expected{QStringList{"1001", ext, code, name, othersTyped}.join('|')};
            if (kind == Window::Tabbed)
                expected << QStringList{"1009", ext, code, name, QString()}.join('|');
            EXPECT_EQ(rows, expected);
            // The remarks carry the other details as typed.
            EXPECT_TRUE(NewJobs(QStringLiteral("sRemarks"), scheduled).value(0).contains(othersTyped));
            if (kind == Window::Tabbed)
                EXPECT_EQ(NewJobs(QStringLiteral("sAssignToDept"), scheduled).value(1), assignTyped);
            if (scheduled) {
                const QStringList log =
                    Rows(QStringLiteral("select sGuestName, sRemarks from tbJobMasterScheduleLog "
                                        "where nJobID > %1 order by nJobID")
                             .arg(lastScheduled_));
                ASSERT_EQ(log.size(), rows.size());
                EXPECT_TRUE(log[0].startsWith(name + QLatin1Char('|')));
                EXPECT_TRUE(log[0].endsWith(othersTyped + QLatin1Char(' ')) || log[0].endsWith(othersTyped))
                    << log[0].left(300).toStdString();
            }
            lastJob_ = Count(QStringLiteral("select max(nJobID) from tbJobMaster"));
            lastScheduled_ = Count(QStringLiteral("select max(nJobID) from tbJobMasterSchedule"));
        }
        EXPECT_TRUE(Untouched(lastJob, lastScheduled) == untouched)
            << Difference(untouched, Untouched(lastJob, lastScheduled));
        EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join('\n').toStdString();
        delete alive.data();
    }

    qint64 lastJob_ = 0;
    qint64 lastScheduled_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Roads, HostileText, Roads::Both(), Roads::Name);

TEST_P(HostileText, TheGuestBoxesOtherDetailsAndFreeTextAssigneeStoreItOrRefuseIt)
{
    for (const QString& text : HostileTexts()) {
        StoreThroughWindow(Window::SingleList, false, text);
        StoreThroughWindow(Window::Tabbed, false, text);
        StoreThroughWindow(Window::SingleList, true, text);
    }
}

// The requester of a common-area job (stored as the job's guest name on both roads).
TEST_P(HostileText, TheRequesterIsStoredOrRefused)
{
    for (const QString& text : HostileTexts()) {
        SCOPED_TRACE(text.left(40).toStdString());
        MsgBoxSeam::Clear();
        const qint64 lastJob = lastJob_;
        const QStringList untouched = Untouched();
        Hands op = Open(Window::SingleList);
        QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
        op.Pick(op.Combo("cboFloor"), QStringLiteral("G"));
        op.List("lstLocation")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QLineEdit* request = op.Box("txtRequest");
        PutText(request, text);
        const QString typed = request->text().trimmed();
        EXPECT_LE(typed.size(), TextBoxes::TextLimit(request));
        op.Retype(op.Box("txtSearch"), QStringLiteral("cleaning"));
        op.Enter(op.Box("txtSearch"));
        op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1004"));
        op.AddItem(QStringLiteral("1"), QString());
        QPointer<QWidget> alive = op.w;
        ClickSend(op);
        const QString told = MsgBoxSeam::ShownTexts().join(QLatin1Char('\n'));
        if (FrameCannotCarry(typed)) {
            Answered(told);
            EXPECT_TRUE(NewJobs(QStringLiteral("nJobID")).isEmpty());
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            ASSERT_TRUE(WaitFor([&] { return alive.isNull(); }));
            const QString stored = NewJobs(QStringLiteral("sGuestName")).value(0);
            EXPECT_EQ(stored, typed); // on both roads
            lastJob_ = Count(QStringLiteral("select max(nJobID) from tbJobMaster"));
        }
        EXPECT_TRUE(Untouched(lastJob, lastScheduled_) == untouched)
            << Difference(untouched, Untouched(lastJob, lastScheduled_));
        EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join('\n').toStdString();
        delete alive.data();
    }
}

// The quantity takes digits only, and says so of anything else.
TEST_P(HostileText, TheQuantityTakesDigitsOnlyAndSaysSo)
{
    Hands op = Open(Window::SingleList);
    QLineEdit* qty = op.Box("txtQuantity");
    for (const QString& text : HostileTexts()) {
        QString digits;
        for (const QChar c : text)
            if (c.isDigit() && c.unicode() < 128)
                digits += c;
        MsgBoxSeam::Clear();
        PutText(qty, text);
        // Typed, every digit is taken; pasted text that is not all digits is refused whole.
        if (Typeable(text))
            EXPECT_EQ(qty->text(), digits) << text.left(40).toStdString();
        else
            EXPECT_TRUE(qty->text().isEmpty() || qty->text() == digits)
                << text.left(40).toStdString() << " left " << qty->text().toStdString();
        if (digits.size() != text.size())
            EXPECT_FALSE(MsgBoxSeam::ShownTexts().isEmpty()) << "nothing said of " << text.left(40).toStdString();
    }
}

// Searches: the room box, the job list's and the job-code picker's search boxes, and the four
// guest searches. Each finds exactly the rows holding the text literally, or nothing.
TEST_P(HostileText, SearchBoxesTakeTheTextLiterally)
{
    const QStringList texts = HostileTexts();
    // One job code per hostile text, its description holding the text.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral(
                "insert into tbJobInput (ID, sJobGroup, JobDetail, sJobCode) values (%1, '007', %2, '%1')")
                .arg(7300 + i)
                .arg((road_ == Roads::Road::Odbc ? QStringLiteral("N") : QString()) +
                     Module_Common::SqlText(QStringLiteral("Hostile ") + texts[i])),
            err))
            << err.toStdString();
    }
    ASSERT_EQ(Rows(QStringLiteral("select JobDetail from tbJobInput where ID = 7311")).value(0),
              QStringLiteral("Hostile ") + texts[11]);
    // Which codes hold the text (letter case aside).
    QList<QPair<QString, QString>> catalogue;
    for (const QString& row : Rows(QStringLiteral("select sJobCode, JobDetail from tbJobInput")))
        catalogue.append({row.section('|', 0, 0), row.section('|', 1)});
    auto holding = [&](const QString& text) {
        QStringList codes;
        for (const auto& [code, detail] : std::as_const(catalogue))
            if (detail.contains(text, Qt::CaseInsensitive))
                codes << code;
        codes.sort();
        return codes;
    };
    const QStringList untouched = Untouched();

    Hands op = Open(Window::SingleList);
    QTreeWidget* jobs = op.List("lstJob");
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        // The job list's search box.
        QLineEdit* search = op.Box("txtSearch");
        PutText(search, text);
        op.Enter(search);
        QStringList listed = op.Texts(jobs, 4);
        listed.sort();
        EXPECT_EQ(listed, holding(search->text()));

        // The job-code picker's search box.
        frmJobTemplate picker(frmJobTemplate::Mode::Pick);
        picker.show();
        Hands p{&picker};
        PutText(p.Box("txtSearch"), text);
        QTest::mouseClick(p.Control<QPushButton>("Command1"), Qt::LeftButton);
        listed = p.Texts(p.List("lstJob"), 4);
        listed.sort();
        EXPECT_EQ(listed, holding(p.Box("txtSearch")->text()));
        picker.close();

        // The room box, looked up on Enter: no room has such a number, which stays as typed.
        MsgBoxSeam::Clear();
        QLineEdit* room = op.Box("txtRoomNo");
        PutText(room, text);
        const QString typed = room->text();
        if (!typed.isEmpty())
            op.Enter(room);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().contains(NewJobRules::RoomNotFoundText(typed.trimmed())))
            << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(room->text(), typed);

        // The guest searches, each with the text in its box: the picker lists the rooms whose
        // field holds it (none of the demo hotel's do), and cancelling changes nothing.
        const struct {
            const char* box;
            const char* button;
        } searches[] = {{"txtRoomNo", "Command2"},
                        {"txtExtNo", "cmdSearchExtNo"},
                        {"txtCustID", "cmdSearchGuestID"},
                        {"txtCustName", "cmdSearchGuestName"}};
        for (const auto& s : searches) {
            QLineEdit* box = op.Box(s.box);
            PutText(box, text);
            const QString criterion = box->text();
            int listedRows = -1;
            WhenShown<frmGuestList>([&](frmGuestList& guests) {
                listedRows = guests.findChild<QTableWidget*>(QStringLiteral("tdbgGuestList"))->rowCount();
                QTest::mouseClick(guests.findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                                  Qt::LeftButton);
            });
            op.Control<QPushButton>(s.button)->click();
            EXPECT_EQ(listedRows, criterion.isEmpty() ? listedRows : 0) << s.box;
            EXPECT_EQ(box->text(), criterion) << s.box;
        }
        op.Box("txtRoomNo")->clear();
    }
    EXPECT_TRUE(Untouched() == untouched) << Difference(untouched, Untouched());
    EXPECT_TRUE(BrokenFrameLines().isEmpty()) << BrokenFrameLines().join('\n').toStdString();
}

} // namespace e2e_jobentryhostile
