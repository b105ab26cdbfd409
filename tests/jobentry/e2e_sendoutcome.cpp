// What a job-entry window says when its Send does not store the job: one box naming what was
// not saved, why (the server does not answer, the server cannot reach its database, the
// server refused it) and that the items stay in the list; the status line counting while the
// window waits for a server that does not answer; an item refused for a character no frame
// can carry goes back into the entry boxes to be corrected there. On both database roads; the
// database outage on the ODBC road (connections to the test database refused, then allowed
// again: the server stand-in opens its lost connection afresh and the next Send stores).
#include "jobentrylinkfixture.h"

#include "jobentry/newjobrules.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <ostream>
#include <tuple>

namespace e2e_sendoutcome {

using namespace JobEntryTests;
using TestSupport::WaitFor;
using Fault = CallCenterServer::Fault;

// Room 1104, code 1001 for its level-0 runner, one item with these other details.
void OneItem(const Hands& op, const QString& others = QString())
{
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1001"));
    op.AddItem(QStringLiteral("2"), others);
}

// The database refuses the server stand-in's connection (ended, and not let in again) or lets
// it in again.
QString DatabaseOutage(bool down) { return PgTestDb::AllowConnections(!down); }

enum class Cause { NoAnswer, Refused, DatabaseDown };

struct OutcomeCase {
    const char* name;
    Window window;
    Cause cause;
    const char* why;  // the reason the box gives
    const char* kept; // what it says of the items
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

const OutcomeCase kOutcomes[] = {
    {"TabbedServerDown", Window::Tabbed, Cause::NoAnswer, "The call-center server is not answering.",
     "It is still in the list: send again once the server answers."},
    {"SingleListRefused", Window::SingleList, Cause::Refused, "The call-center server refused to store it.",
     "It is still in the list; send again to save it."},
};
// An embedded database file cannot become unreachable: the outage is the ODBC road's. The item's
// expiry minutes are read before anything of it is sent: with the database gone that read fails
// first, and nothing is sent (the box goes on with the server's words, why cannot say them).
const OutcomeCase kOutages[] = {
    {"TabbedDatabaseDown", Window::Tabbed, Cause::DatabaseDown,
     "The expiry minutes of its job code could not be read from the database: the station's connection to the "
     "database could not be opened",
     "It is still in the list; send again to save it."},
    {"SingleListDatabaseDown", Window::SingleList, Cause::DatabaseDown,
     "The expiry minutes of its job code could not be read from the database: the station's connection to the "
     "database could not be opened",
     "It is still in the list; send again to save it."},
};

class SendOutcome : public RoadCaseFixture<OutcomeCase> {
protected:
    void TearDown() override
    {
        if (outage_)
            DatabaseOutage(false);
        RoadCaseFixture<OutcomeCase>::TearDown();
    }
    bool outage_ = false;
};

INSTANTIATE_TEST_SUITE_P(Roads, SendOutcome,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kOutcomes)),
                         Roads::NameWithCase<OutcomeCase>);
INSTANTIATE_TEST_SUITE_P(Outage, SendOutcome,
                         ::testing::Combine(::testing::Values(Roads::Road::Odbc),
                                            ::testing::ValuesIn(kOutages)),
                         Roads::NameWithCase<OutcomeCase>);

TEST_P(SendOutcome, OneBoxSaysWhatWasNotSavedWhyAndThatTheItemStays)
{
    const OutcomeCase c = TheCase();
    const Roads::Road road = std::get<0>(GetParam());
    Hands op = Open(c.window);
    OneItem(op);
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
    const QString lastJob = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0);

    switch (c.cause) {
    case Cause::NoAnswer:
        server_->SetFaultHook([](const QString&, const QStringList& statements) {
            return statements.join(' ').contains(QStringLiteral("CounterJob")) ? Fault::StopBeforeRunning
                                                                               : Fault::None;
        });
        break;
    case Cause::Refused: ASSERT_EQ(RefuseJobCode(road, QStringLiteral("1001")), QString()); break;
    case Cause::DatabaseDown:
        outage_ = true;
        ASSERT_EQ(DatabaseOutage(true), QString());
        break;
    }
    MsgBoxSeam::Clear();
    ClickSend(op);
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    const QString head = QStringLiteral("Fail To Save this Job.\nNot saved: item 1. ") + QString::fromUtf8(c.why);
    const QString tail = QLatin1Char(' ') + QString::fromUtf8(c.kept);
    if (c.cause == Cause::DatabaseDown) {
        EXPECT_TRUE(told.first().startsWith(head) && told.first().endsWith(QStringLiteral("; nothing of it was sent.") + tail))
            << told.first().toStdString();
    } else {
        EXPECT_EQ(told.first().toStdString(), (head + tail).toStdString());
    }
    EXPECT_TRUE(op.w->isVisible());
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);

    // The cause gone, Send again stores the item.
    switch (c.cause) {
    case Cause::NoAnswer: ASSERT_NO_FATAL_FAILURE(ServerBack()); break;
    case Cause::Refused: ASSERT_EQ(AcceptJobCode(road, QStringLiteral("1001")), QString()); break;
    case Cause::DatabaseDown:
        ASSERT_EQ(DatabaseOutage(false), QString());
        outage_ = false;
        break;
    }
    MsgBoxSeam::Clear();
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode, sQty from tbJobMaster where nJobID > ") + lastJob),
              QStringList{QStringLiteral("1001|2")});
}

// ---- a server that does not answer ---------------------------------------------------------

using SendWait = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, SendWait,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

TEST_P(SendWait, TheStatusLineCountsWhileTheWindowWaitsForTheServer)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    OneItem(op);
    auto* window = static_cast<JobEntryForm*>(op.w);
    QLabel* status = op.Control<QLabel>("StatusBar1_1");
    ASSERT_EQ(status->text(), QStringLiteral("Ready"));

    link_->ReplyTimeoutSec = 3;
    server_->SetFaultHook([](const QString&, const QStringList& statements) {
        return statements.join(' ').contains(QStringLiteral("CounterJob")) ? Fault::DropRequest : Fault::None;
    });
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window->Sending() && (shown.isEmpty() || shown.last() != status->text()))
            shown << status->text();
    });
    watch.start(100);
    MsgBoxSeam::Clear();
    ClickSend(op);
    watch.stop();

    // "0 s" at once, then counting up (a busy machine may skip a second).
    ASSERT_GE(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_EQ(shown.first(), NewJobRules::WaitingForServerText(0));
    EXPECT_TRUE(shown.contains(NewJobRules::WaitingForServerText(1)) ||
                shown.contains(NewJobRules::WaitingForServerText(2)))
        << shown.join('\n').toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("Ready"));
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("The call-center server is not answering.")))
        << told.first().toStdString();
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
}

// ---- a refused item back in the entry boxes ------------------------------------------------

struct RefusalCase {
    const char* name;
    Window window;
    const char* others;   // the item's other details
    const char* freeText; // the tabbed window's free-text assignee ("": the runner list's)
    const char* fixBox;   // the box that takes the cursor
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"TabbedOtherDetails", Window::Tabbed, "soft|fluffy", "", "txtOthers"},
    {"SingleListOtherDetails", Window::SingleList, "soft|fluffy", "", "txtOthers"},
    {"TabbedFreeTextRunner", Window::Tabbed, "soft", "Night|porter", "txtAssign"},
};

using RefusedItem = RoadCaseFixture<RefusalCase>;

INSTANTIATE_TEST_SUITE_P(Roads, RefusedItem,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRefusals)),
                         Roads::NameWithCase<RefusalCase>);

TEST_P(RefusedItem, GoesBackIntoTheEntryBoxesToBeCorrectedThere)
{
    const RefusalCase c = TheCase();
    const QString others = QString::fromLatin1(c.others);
    const QString freeText = QString::fromLatin1(c.freeText);
    Hands op = Open(c.window);
    const QString lastJob = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0);
    if (freeText.isEmpty()) {
        OneItem(op, others);
    } else {
        op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
        ChooseCode(op, QStringLiteral("1001"));
        op.Retype(op.Box("txtQuantity"), QStringLiteral("2"));
        op.Enter(op.Box("txtQuantity"));
        op.Type(op.Control<QPlainTextEdit>("txtOthers"), others);
        op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
        op.Type(op.Box("txtAssign"), freeText);
        op.Enter(op.Box("txtAssign"));
    }
    QTreeWidget* items = op.List("lstJobItems");
    ASSERT_EQ(items->topLevelItemCount(), 1);
    const QStringList listed = op.Row("lstJobItems", 0);

    MsgBoxSeam::Clear();
    ClickSend(op);
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("holds \"|\", which cannot be sent.")))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("The item is back in the entry boxes")))
        << told.first().toStdString();

    // The item left the list and stands in the boxes as it was entered.
    EXPECT_EQ(items->topLevelItemCount(), 0);
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(op.Box("txtQuantity")->text(), QStringLiteral("2"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtOthers")->toPlainText(), others);
    if (freeText.isEmpty())
        EXPECT_EQ(op.Combo("cboIndv")->currentText(), listed.value(3));
    else
        EXPECT_EQ(op.Box("txtAssign")->text(), freeText);
    QWidget* fix = op.Control<QWidget>(c.fixBox);
    EXPECT_TRUE(fix->hasFocus());

    // Corrected where the cursor is, Enter lists it again (from the free-text box, or on
    // through the runner list), and Send stores it.
    if (freeText.isEmpty()) {
        PutText(fix, QStringLiteral("soft"));
        op.Enter(fix);
        op.Enter(op.Combo("cboIndv"));
    } else {
        PutText(fix, QStringLiteral("Night porter"));
        op.Enter(fix);
    }
    ASSERT_EQ(items->topLevelItemCount(), 1);
    EXPECT_EQ(op.Row("lstJobItems", 0).value(0), QStringLiteral("1001"));
    EXPECT_EQ(op.Row("lstJobItems", 0).value(2), QStringLiteral("2"));
    MsgBoxSeam::Clear();
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(
        Rows(QStringLiteral("select sJobCode, sQty, sOther from tbJobMaster where nJobID > ") + lastJob),
        QStringList{QStringLiteral("1001|2|soft")});
}

// ---- a job code the catalogue stores with what no job can send ---------------------------------

using CatalogueRefusal = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, CatalogueRefusal,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// Code 1001's description stored with a "|" (written outside the program): Send names the code as
// the catalogue's to correct, rather than asking the operator to remove what the entry boxes
// cannot change; nothing is stored.
TEST_P(CatalogueRefusal, ACodeStoredWithABarIsNamedAtSendAsTheCataloguesToCorrect)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("update tbJobInput set JobDetail = 'O''Neil \"quoted\" |;' where sJobCode = '1001'"), err))
        << err.toStdString();
    Hands op = Open(TheCase().window);
    const QString lastJob = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0);
    OneItem(op, QStringLiteral("soft"));
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);

    MsgBoxSeam::Clear();
    ClickSend(op);
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_EQ(told.first(),
              QStringLiteral("Item 1 description holds \"|\", which cannot be sent. It is job code 1001 as the job-code "
                             "catalogue stores it, and cannot be removed here: have the code corrected in the "
                             "job-code catalogue (Edit Job), or choose another code. The item is back in the entry "
                             "boxes: choose another code there and press Enter to list the item again, or send it "
                             "once the catalogue is corrected."));
    EXPECT_EQ(Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0), lastJob);
}

// ---- a runner the paging directory stores with what no job can carry -----------------------------

// Directory entry 3101 (Aisha Rahman, the level-0 runner of room 1104's code 1001 at 10:00) as
// stored before the directory refused such texts, on one of the job-entry windows.
struct DirectoryCase {
    const char* name;
    Window window;
    const char* stored;    // the entry's column as stored
    const char* character; // the character named
};
void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }
const DirectoryCase kDirectoryCases[] = {
    {"TabbedNameWithASemicolon", Window::Tabbed, "sPagingName = 'Aisha; nights'", "\";\""},
    {"SingleListNameWithTwoBars", Window::SingleList, "sPagingName = 'Aisha||Rahman'", "\"|\""},
    {"TabbedCallingNumberWithTwoBars", Window::Tabbed, "sCallingNo = '60||3101'", "\"|\""},
    {"SingleListNameWithABar", Window::SingleList, "sPagingName = 'Aisha|Rahman'", "\"|\""},
};

using DirectoryRefusal = RoadCaseFixture<DirectoryCase>;

INSTANTIATE_TEST_SUITE_P(Roads, DirectoryRefusal,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kDirectoryCases)),
                         Roads::NameWithCase<DirectoryCase>);

// The runner proposed for the item is named at Send as the paging directory's to correct, rather
// than sent with its name, calling number or pager cut or shifted; nothing is stored, the stand-in
// gets no insert and no notice, and the item is back in the entry boxes with the runner list to
// choose another.
TEST_P(DirectoryRefusal, ARunnerStoredWithWhatNoJobCanCarryIsNamedAtSendAsTheDirectorysToCorrect)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("update tbPagingGroup set %1 where sPagerNo = '3101'").arg(QLatin1String(TheCase().stored)), err))
        << err.toStdString();
    Hands op = Open(TheCase().window);
    const QString lastJob = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0);
    OneItem(op, QStringLiteral("soft"));
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
    const QString listed = op.Row("lstJobItems", 0).value(3);
    ASSERT_TRUE(listed.endsWith(QStringLiteral("3101"))) << listed.toStdString();

    MsgBoxSeam::Clear();
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Item 1 assignee \"%1\" holds %2, which cannot be sent. It is the runner's "
                                         "name, calling number and pager as the paging directory stores them, and "
                                         "cannot be removed here: have the entry corrected in the paging directory "
                                         "(Escalation Table, Page Group), or choose another runner. The item is back "
                                         "in the entry boxes: choose another runner there and press Enter to list the "
                                         "item again, or send it once the paging directory is corrected.")
                              .arg(listed, QString::fromUtf8(TheCase().character))});
    EXPECT_EQ(Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0), lastJob);
    EXPECT_TRUE(NoticedJobs().isEmpty());
    for (const QString& frame : frames_)
        EXPECT_FALSE(frame.contains(QStringLiteral("into tbJobMaster"), Qt::CaseInsensitive)) << frame.toStdString();
    ASSERT_FALSE(window.isNull()) << "the window stays, with the item to correct";
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 0);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return op.Combo("cboIndv")->hasFocus(); }));
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), listed);
}

} // namespace e2e_sendoutcome
