// The report menu frmReportMain, its job-code picker frmJobTemplateReport and the statistics
// viewer frmGSM, driven as an operator would; their rules (ReportMenuRules, the statistics
// formula) in tables of cases.
#include "reportfixture.h"

#include "reports/frmgsm.h"
#include "reports/frmjobtemplatereport.h"
#include "reports/frmreport.h"
#include "reports/frmreportmain.h"
#include "reports/reportmenurules.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace ReportTests;
using Reports::MenuInputs;
using Reports::MenuVisibility;
using Reports::ReportMenuRules;
using Reports::ReportProgram;
using Reports::ReportRequest;

namespace {

// ---- the visibility rules of every report choice ---------------------------------------------

struct VisibilityCase {
    // Zero-based position of the option button. The number beside it is the one-based text the
    // report is known by, so index 18 goes with "19".
    int index;
    const char* number;
    // Each row of both tables has exactly one of dates and year set, because the year box takes
    // the place of the date inputs: rows 3 to 5 ask for a year, the others for dates.
    bool dates, year, jobId, status, service, groups, settledBy;
    // Object name of the input expected to take the focus, or an empty text when the choice names
    // none.
    const char* focus;
};

// Client: every choice shows room and site; the rest as the table says.
const VisibilityCase kClient[] = {
    {0, "1", true, false, false, true, false, true, false, ""},
    {1, "2", true, false, false, false, false, true, false, ""},
    {2, "3", true, false, false, false, false, true, false, ""},
    {3, "4", false, true, false, false, false, true, false, ""},
    {4, "5", false, true, false, false, false, true, false, ""},
    {5, "6", false, true, false, false, false, true, false, ""},
    {6, "7", true, false, false, false, false, true, false, ""},
    {7, "8", true, false, false, false, false, true, false, ""},
    {8, "9", true, false, false, false, false, true, false, ""},
    {9, "10", true, false, false, true, false, true, false, ""},
    {10, "11", true, false, false, false, false, true, false, ""},
    {11, "12", true, false, false, false, false, true, false, ""},
    {12, "13", true, false, false, true, false, true, false, ""},
    {13, "14", true, false, false, false, false, true, false, ""},
    {14, "15", true, false, false, false, false, true, false, ""},
    {15, "16", true, false, false, false, false, true, false, ""},
    {16, "17", true, false, false, false, false, true, false, ""},
    {17, "18", true, false, false, false, false, true, false, ""},
    {18, "19", true, false, true, false, false, true, false, "txtJobID"},
    {19, "20", true, false, false, false, false, true, false, ""},
    {20, "21", true, false, false, false, true, true, false, "txtService"},
    {21, "22", true, false, false, false, false, false, false, ""},
    {22, "23", true, false, false, false, false, false, true, ""},
};

// The reporting program: only the year swap and the job id box; groups always shown.
const VisibilityCase kReportingProgram[] = {
    {0, "1", true, false, false, false, false, true, false, ""},
    {1, "2", true, false, false, false, false, true, false, ""},
    {2, "3", true, false, false, false, false, true, false, ""},
    {3, "4", false, true, false, false, false, true, false, ""},
    {4, "5", false, true, false, false, false, true, false, ""},
    {5, "6", false, true, false, false, false, true, false, ""},
    {6, "7", true, false, false, false, false, true, false, ""},
    {7, "8", true, false, false, false, false, true, false, ""},
    {8, "9", true, false, false, false, false, true, false, ""},
    {9, "10", true, false, false, false, false, true, false, ""},
    {10, "11", true, false, false, false, false, true, false, ""},
    {11, "12", true, false, false, false, false, true, false, ""},
    {12, "13", true, false, false, false, false, true, false, ""},
    {13, "14", true, false, false, false, false, true, false, ""},
    {14, "15", true, false, false, false, false, true, false, ""},
    {15, "16", true, false, false, false, false, true, false, ""},
    {16, "17", true, false, false, false, false, true, false, ""},
    {17, "18", true, false, false, false, false, true, false, ""},
    {18, "19", true, false, true, false, false, true, false, ""},
    {19, "20", true, false, false, false, false, true, false, ""},
};

// Turns a table row into the type the rules return, so a test can compare the two as whole values.
// A field added to MenuVisibility must be copied here too, otherwise the expected side keeps that
// field's default.
MenuVisibility Expected(const VisibilityCase& c)
{
    MenuVisibility v;
    v.dates = c.dates;
    v.year = c.year;
    v.jobId = c.jobId;
    v.status = c.status;
    v.service = c.service;
    v.groups = c.groups;
    v.settledBy = c.settledBy;
    // An empty focus becomes an empty QString. Qt compares null and empty strings as equal, so the
    // rules may return either.
    v.focus = QString::fromLatin1(c.focus);
    return v;
}

TEST(ReportMenuRules, EveryChoiceShowsItsInputs)
{
    const ReportMenuRules client(ReportProgram::Client);
    // Pins the count to the 23 rows of the table, so a choice added to the rules without a row
    // here fails instead of going unchecked.
    ASSERT_EQ(client.ChoiceCount(), 23);
    for (const VisibilityCase& c : kClient) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(client.ReportNumberOf(c.index), QString::fromLatin1(c.number));
        EXPECT_EQ(client.ForChoice(c.index), Expected(c));
        // Choice 5 keeps its number and its visibility row but is not offered. The numbers after
        // it do not close up: choice 6 is still report "7".
        EXPECT_EQ(client.ChoiceOffered(c.index), c.index != 5);
    }
    const ReportMenuRules program(ReportProgram::ReportingProgram);
    ASSERT_EQ(program.ChoiceCount(), 20);
    for (const VisibilityCase& c : kReportingProgram) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(program.ReportNumberOf(c.index), QString::fromLatin1(c.number));
        EXPECT_EQ(program.ForChoice(c.index), Expected(c));
    }
    // Index 20 is the first one past the last choice of this program. It must give an empty number
    // and count as not offered, although the client does have a report "21" there.
    EXPECT_EQ(program.ReportNumberOf(20), QString());
    EXPECT_FALSE(program.ChoiceOffered(20));
}

// ---- the two clauses -------------------------------------------------------------------------

TEST(ReportMenuRules, TheServiceGroupAndStatusClauses)
{
    // The code is the text before " - ", and only ticked entries count: here 001 and 003 out of
    // five go into the clause.
    const QList<Reports::TickEntry> five = {{"001 - Housekeeping", true},
                                            {"002 - Engineering", false},
                                            {"003 - Food", true},
                                            {"004 - Laundry", false},
                                            {"NOSEP", false}};
    // Ticking nothing and ticking everything both give an empty clause, since neither narrows the
    // report. A partial tick gives the codes joined with "or", with a leading " And" so that the
    // clause can be appended to a formula. Codes are trimmed (" 002 - B" becomes 002), and a quote
    // inside a code is doubled (0'1 becomes 0''1) so that it does not end the literal.
    struct Case {
        const char* name;
        QList<Reports::TickEntry> entries;
        QString expected;
    } cases[] = {
        {"two of five", five, " And  ( {tbJobMaster.sJobType} = '001' or {tbJobMaster.sJobType} = '003' )"},
        {"none", {{"001 - A", false}, {"002 - B", false}}, ""},
        {"all", {{"001 - A", true}, {"002 - B", true}}, ""},
        {"empty list", {}, ""},
        {"one", {{"001 - A", false}, {" 002 - B", true}}, " And  ( {tbJobMaster.sJobType} = '002' )"},
        {"no separator takes the whole text",
         {{" NOSEP ", true}, {"001 - A", false}},
         " And  ( {tbJobMaster.sJobType} = 'NOSEP' )"},
        {"a quote stays in the value",
         {{"0'1 - A", true}, {"002 - B", false}},
         " And  ( {tbJobMaster.sJobType} = '0''1' )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportMenuRules::JobTypeClause(c.entries), c.expected) << c.name;

    // The entries are built from the rules' own list of names, so the clause follows the order of
    // that list: Late comes before Time Out.
    QList<Reports::TickEntry> statuses;
    for (const QString& s : ReportMenuRules::StatusNames())
        statuses.append({s, s == QLatin1String("Late") || s == QLatin1String("Time Out")});
    EXPECT_EQ(ReportMenuRules::StatusClause(statuses),
              QStringLiteral(" And  ( {@status} = 'Late' or {@status} = 'Time Out' )"));
    // The status list box of the menu is expected to hold the same eight entries in the window
    // test below.
    EXPECT_EQ(ReportMenuRules::StatusNames().size(), 8);
}

// ---- what a Preview sends --------------------------------------------------------------------

TEST(ReportMenuRules, APreviewSendsOnlyWhatTheChosenReportShows)
{
    const ReportMenuRules client(ReportProgram::Client);
    // Every input is filled at once, including those the chosen report hides. A value that slips
    // through from a hidden input therefore shows up as a mismatch.
    MenuInputs in;
    in.startDate = QDateTime(QDate(2025, 5, 1), QTime(9, 30));
    // The 09:30 carried by the date must not end up in the request: the end time is expected to be
    // 23:59:59, so the last day counts in full.
    in.endDate = QDateTime(QDate(2025, 5, 31), QTime(9, 30));
    in.year = QStringLiteral("2025");
    // The blanks around this and the next two values show that Compose trims what was typed.
    in.jobId = QStringLiteral(" 9001 ");
    in.settledBy = QStringLiteral(" 60-3101 ");
    in.serviceCode = QStringLiteral(" 1001 ");
    // One of two entries is ticked on purpose. With both ticked the clause would be empty, and a
    // report that drops the filter could not be told from one that keeps it.
    in.jobTypes = {{"001 - A", true}, {"002 - B", false}};
    in.statuses = {{"Late", true}, {"Opened", false}};
    const QString jt = QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' )");
    const QString st = QStringLiteral(" And  ( {@status} = 'Late' )");
    // Each row lists what may pass for that choice. Choice 18 lets the job id through, 20 the
    // service code and 22 the settling user, while 21 and 22 carry no job-type clause because they
    // do not show the groups.
    struct Case {
        int choice;
        QString jobId, settledBy, service, jobTypes, statuses;
    } cases[] = {
        {0, "", "", "", jt, st},  {1, "", "", "", jt, ""},         {9, "", "", "", jt, st},
        {12, "", "", "", jt, st}, {18, "9001", "", "", jt, ""},    {20, "", "", "1001", jt, ""},
        {21, "", "", "", "", ""}, {22, "", "60-3101", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Only the choice changes between rounds. The other inputs stay filled, so each request
        // has to be cut down to its own report.
        in.choice = c.choice;
        const ReportRequest r = client.Compose(in);
        // The request carries the one-based number as text: choice 18 is sent as "19".
        EXPECT_EQ(r.ReportNumber, QString::number(c.choice + 1));
        EXPECT_EQ(r.ReportJobID, c.jobId);
        EXPECT_EQ(r.ReportSettledBy, c.settledBy);
        EXPECT_EQ(r.ReportServiceCode, c.service);
        EXPECT_EQ(r.ReportJobTypeFilter, c.jobTypes);
        EXPECT_EQ(r.ReportStatusFilter, c.statuses);
        EXPECT_EQ(r.ReportStartDate, QDate(2025, 5, 1));
        EXPECT_EQ(r.ReportEndTime, QTime(23, 59, 59));
    }
    // The reporting program: no status clause, the site's default runner.
    const ReportMenuRules program(ReportProgram::ReportingProgram);
    // Choice 0 gives a status clause in the client. The same inputs with Late still ticked must
    // give none here, so the difference comes from the program alone.
    in.choice = 0;
    in.site = QStringLiteral("2 - Garden Wing");
    // The looked-up value of the site is the default runner for this program, trimmed, and the
    // block description stays empty. Which of the two it fills matches the column that
    // SiteLookupSql selects for the program.
    in.siteValue = QStringLiteral(" 60-9102 ");
    const ReportRequest r = program.Compose(in);
    EXPECT_EQ(r.Program, ReportProgram::ReportingProgram);
    EXPECT_EQ(r.ReportStatusFilter, QString());
    EXPECT_EQ(r.ReportDefaultRunner, QStringLiteral("60-9102"));
    EXPECT_EQ(r.ReportBlockDesc, QString());
}

TEST(ReportMenuRules, SitesAreLookedUpByTheirWholeBlockNumber)
{
    const ReportMenuRules client(ReportProgram::Client);
    const ReportMenuRules program(ReportProgram::ReportingProgram);
    // "*" stands for all sites, so there is nothing to look up and the statement is empty.
    EXPECT_EQ(client.SiteLookupSql(QStringLiteral("*")), QString());
    EXPECT_EQ(client.SiteLookupSql(QStringLiteral("3 - West")),
              QStringLiteral("select BlockDesc from BlockNo where nBlock=3"));
    // A block of two digits must be read whole. Taking only the first digit of "12 - Annex" would
    // look up block 1.
    EXPECT_EQ(client.SiteLookupSql(QStringLiteral("12 - Annex")),
              QStringLiteral("select BlockDesc from BlockNo where nBlock=12"));
    // The same lookup asks for another column here: DefaultRunner for the reporting program,
    // BlockDesc for the client.
    EXPECT_EQ(program.SiteLookupSql(QStringLiteral("10 - Annex")),
              QStringLiteral("select DefaultRunner from BlockNo where nBlock=10"));
    // Without a block number in front there is no statement at all, so none of this text reaches
    // the database.
    EXPECT_EQ(client.SiteLookupSql(QStringLiteral("Annex; drop table x")), QString());
}

TEST(ReportMenuRules, TheTitleCarriesTheVersion)
{
    EXPECT_EQ(Reports::ReportMenuTitle(1, 4, 6),
              QStringLiteral("Halvoric Call Center Reporting version  <1.4.6>"));
}

// ---- site clauses of blocks of 9 and more ----------------------------------------------------

TEST(SiteClauses, BlocksOfNineAndMoreAreFound)
{
    // The room prefix is not simply the block number: in these rows 2 stays '2', but 4 becomes
    // '5', 9 becomes '10' and 10 becomes '11'. The length given to LEFT has to grow with the
    // prefix, so block 9 already compares two characters. The other text is matched against the
    // second field as it stands.
    struct Case {
        const char* site;
        const char* other;
        const char* clause;
    } cases[] = {
        {"2 - Garden", "Garden",
         " AND (LEFT({tbJobMaster.sRoomNo},1) ='2' OR {tbJobMaster.sNotifyUsers}='Garden')"},
        {"4 - East", "East",
         " AND (LEFT({tbJobMaster.sRoomNo},1) ='5' OR {tbJobMaster.sNotifyUsers}='East')"},
        {"9 - Pool", "Pool",
         " AND (LEFT({tbJobMaster.sRoomNo},2) ='10' OR {tbJobMaster.sNotifyUsers}='Pool')"},
        {"10 - Annex", "Annex",
         " AND (LEFT({tbJobMaster.sRoomNo},2) ='11' OR {tbJobMaster.sNotifyUsers}='Annex')"},
    };
    for (const Case& c : cases) {
        // Declared anew in each round, so a call that leaves the clause alone cannot pass with the
        // text of the round before.
        QString clause;
        EXPECT_TRUE(Reports::JobSiteClause(c.site, "{tbJobMaster.sRoomNo}", "{tbJobMaster.sNotifyUsers}",
                                           c.other, clause));
        EXPECT_EQ(clause, QString::fromLatin1(c.clause)) << c.site;
    }
    QString clause;
    // A site without a block number is reported through the return value.
    EXPECT_FALSE(Reports::JobSiteClause("Annex", "{a.b}", "{a.c}", "", clause));
}

// ---- the statistics formula ------------------------------------------------------------------

TEST(StatisticsFormula, FollowsItsOwnInputs)
{
    // The request holds plain dates. The formula widens them to run from the first second of the
    // first day to the last second of the last, so jobs added on 31 May are counted.
    const QString range = QStringLiteral("{tbJobMaster.dtAddedDate} >= datetime('2025-05-01 00:00:00') AND "
                                         "{tbJobMaster.dtAddedDate} <= datetime('2025-05-31 23:59:59')");
    // The parts come in a fixed order: date range, site clause, job types. "*" adds no site
    // clause. "10 - Annex" with a job type gives all three, with the two-character prefix '11'.
    struct Case {
        const char* property;
        const char* jobTypes;
        QString formula;
    } cases[] = {
        {"*", "", range},
        {"2 - Garden Wing", "",
         range + " AND (LEFT({tbJobMaster.sRoomNo},1) ='2' OR {tbJobMaster.sNotifyUsers}='Garden Wing')"},
        {"4 - East", "",
         range + " AND (LEFT({tbJobMaster.sRoomNo},1) ='5' OR {tbJobMaster.sNotifyUsers}='East')"},
        {"10 - Annex", " And  ( {tbJobMaster.sJobType} = '001' )",
         range + " AND (LEFT({tbJobMaster.sRoomNo},2) ='11' OR {tbJobMaster.sNotifyUsers}='Annex')" +
             " And  ( {tbJobMaster.sJobType} = '001' )"},
    };
    for (const Case& c : cases) {
        Reports::StatisticsRequest r;
        r.startDate = QDate(2025, 5, 1);
        r.endDate = QDate(2025, 5, 31);
        r.property = QString::fromLatin1(c.property);
        r.jobTypeFilter = QString::fromLatin1(c.jobTypes);
        const Reports::ComposedStatistics s = Reports::ComposeStatistics(r);
        // The report file is the same for every property; only the formula changes.
        EXPECT_EQ(s.fileName, QStringLiteral("RIRStatistic.rpt"));
        EXPECT_EQ(s.formula, c.formula) << c.property;
        EXPECT_TRUE(s.failure.isEmpty());
    }
    Reports::StatisticsRequest bad;
    // A property without a block number is expected to end in a failure text that the caller can
    // test for.
    bad.property = QStringLiteral("Annex");
    EXPECT_FALSE(Reports::ComposeStatistics(bad).failure.isEmpty());
}

// ---- the windows -----------------------------------------------------------------------------

// Runs act on the modal window of type T once it is up (the window's own exec is then
// running); a window that never comes is given up after five seconds, and a modal window
// still open after act is closed, so a failing test never hangs. The caller deletes the
// returned timer once its click has returned (a window that never came).
template <typename T>
QPointer<QTimer> WhenModal(std::function<void(T*)> act)
{
    // The timer has no parent, so it must be deleted either by its own slot or by Cancel. The
    // QPointer turns null once that has happened, which is how Cancel can tell. Call this before
    // the click that opens the window: that click does not return until the window has closed, and
    // the timer fires inside the window's event loop.
    QPointer<QTimer> timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast gives null both when no modal window is up and when one of another type is, so
        // the timer keeps waiting in either case.
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        // The tick count lives on the timer as a dynamic property. An unset property reads as 0,
        // so the first tick counts as 1, and 500 ticks of 10 ms make the five seconds.
        const int waited = timer->property("waited").toInt() + 1;
        timer->setProperty("waited", waited);
        if (!w && waited < 500)
            return;
        // Stopped before act runs, because act may process events itself and a live timer would
        // then start it a second time. The deletion is deferred since this code is running in the
        // timer's own slot.
        timer->stop();
        timer->deleteLater();
        // When the wait ran out, act is not called. Callers see that by a flag that act would have
        // set.
        if (w) {
            act(w);
            // Only the address is compared. The window is not touched unless it is still the
            // active one, because act may already have closed it.
            if (QApplication::activeModalWidget() == w)
                w->close();
        }
    });
    timer->start();
    return timer;
}

// Call this after the click has returned. A timer still active means the window never came, so it
// is deleted here. One that has fired is stopped and waits for its deferred deletion, or is
// already gone, and is left alone.
void Cancel(QPointer<QTimer> timer)
{
    if (timer && timer->isActive())
        delete timer.data();
}

// Drives the real windows through their child widgets. The menu and the statistics viewer exist
// once each and are handed out again while open, so they have to be deleted between tests for the
// next one to start with untouched inputs.
class ReportMenuWindows : public ReportFolderFixture {
protected:
    void TearDown() override
    {
        // The windows go before the base class tears down, so they do not outlive what it set up.
        // A test that opened only one of them deletes a null pointer for the other, which does
        // nothing.
        delete Reports::ReportMenuWindow();
        delete Reports::StatisticsWindow();
        ReportFolderFixture::TearDown();
    }
    // Finds a child at any depth by object name. A missing one is recorded with its name, but the
    // test goes on and the caller gets null, so check the result where the following steps depend
    // on it.
    template <typename T>
    static T* Child(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void Choose(QWidget* menu, int index)
    {
        auto* option = Child<QRadioButton>(menu, QStringLiteral("Option1_%1").arg(index));
        ASSERT_NE(option, nullptr);
        // Clicks near the left edge, where the round indicator is. A radio button reacts only on
        // its indicator and text, so the middle of a wide button could miss.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        // A failed ASSERT here leaves only this helper, not the test that called it. The index is
        // printed to show which choice did not take.
        ASSERT_TRUE(option->isChecked()) << index;
    }
    static void SetMay2025(QWidget* menu)
    {
        // Only the date part is set; the times keep what the menu gave them.
        Child<QDateTimeEdit>(menu, "DTStartDate")->setDate(QDate(2025, 5, 1));
        Child<QDateTimeEdit>(menu, "DTEndDate")->setDate(QDate(2025, 5, 31));
    }
    // Presses Preview; when the modal viewer is up, writes what it shows to pdfPath and closes it.
    static bool PreviewToPdf(QWidget* menu, const QString& pdfPath, QString* shownTitle = nullptr)
    {
        // Stays false when the viewer never opens, when the report does not load and when the
        // export fails. A caller that expects a refusal must look at the message box to tell these
        // apart.
        bool exported = false;
        QPointer<QTimer> timer = WhenModal<frmReport>([&](frmReport* viewer) {
            QString err;
            // The order matters: loading has to finish before the viewer can be asked for its
            // report, and the export is tried only when there is one.
            exported = WaitForLoad(viewer) && viewer->Viewer()->HasReport() &&
                       viewer->Viewer()->ExportPdf(pdfPath, err);
            if (shownTitle)
                *shownTitle = viewer->Viewer()->Pages().title;
            // Ends the viewer's modal loop, which lets the click on Preview below return.
            viewer->close();
        });
        QTest::mouseClick(Child<QPushButton>(menu, "cmdPreview"), Qt::LeftButton);
        // The action refers to local variables of this function, so a timer that has not fired
        // must not outlive it. After a refused Preview this also saves waiting out the five
        // seconds.
        Cancel(timer);
        return exported;
    }
};

// Uses one menu for all choices, so each row also proves that inputs hidden by an earlier choice
// come back. Going from choice 4 to 6, for example, the dates must return and the year must go.
TEST_F(ReportMenuWindows, TheMenuShowsTheInputsOfEveryChoice)
{
    frmReportMain* menu = Reports::OpenReportMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Reports::OpenReportMenu(), menu); // one menu
    QApplication::processEvents();
    EXPECT_TRUE(menu->windowTitle().startsWith(QStringLiteral("Halvoric Call Center Reporting version  <")));
    // Asks for isHidden rather than isVisible, so the answer depends on the control's own state
    // and not on whether the windows around it are on screen.
    const auto shown = [menu](const char* name) { return !Child<QWidget>(menu, name)->isHidden(); };
    // After loading: choice 0, room "*", site "*" then the demo's two sites, the job types.
    EXPECT_TRUE(Child<QRadioButton>(menu, "Option1_0")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(menu, "txtRoomNo")->text(), QStringLiteral("*"));
    auto* sites = Child<QComboBox>(menu, "cboProperty");
    // An ASSERT, because the entry at index 1 is read next.
    ASSERT_EQ(sites->count(), 3);
    EXPECT_EQ(sites->itemText(1), QStringLiteral("1 - Harbour Tower"));
    EXPECT_GT(Child<QListWidget>(menu, "lstJobType")->count(), 3);
    EXPECT_EQ(Child<QListWidget>(menu, "lstStatus")->count(), 8);
    EXPECT_EQ(Child<QComboBox>(menu, "cboYear")->count(), 21);
    EXPECT_FALSE(shown("Option1_5"));
    for (const VisibilityCase& c : kClient) {
        // The button of this choice is hidden, so an operator could not click it.
        if (c.index == 5)
            continue;
        SCOPED_TRACE(c.index);
        Choose(menu, c.index);
        EXPECT_EQ(shown("DTStartDate"), c.dates);
        EXPECT_EQ(shown("DTEndTime"), c.dates);
        EXPECT_EQ(shown("Label1"), c.dates);
        EXPECT_EQ(shown("cboYear"), c.year);
        EXPECT_EQ(shown("lblYear"), c.year);
        EXPECT_EQ(shown("txtJobID"), c.jobId);
        EXPECT_EQ(shown("lstStatus"), c.status);
        EXPECT_EQ(shown("txtService"), c.service);
        EXPECT_EQ(shown("cmdFind"), c.service);
        EXPECT_EQ(shown("lblService"), c.service);
        EXPECT_EQ(shown("lstJobType"), c.groups);
        EXPECT_EQ(shown("cmdAll"), c.groups);
        EXPECT_EQ(shown("txtSettledBy"), c.settledBy);
        EXPECT_TRUE(shown("txtRoomNo"));
        EXPECT_TRUE(shown("cboProperty"));
    }
}

TEST_F(ReportMenuWindows, PreviewRendersThreeReportsAndNothingLeaksIntoTheNext)
{
    frmReportMain* menu = Reports::OpenReportMenu();
    SetMay2025(menu);
    // 1. Detail Service Request of the Garden Wing, statuses Late ticked.
    auto* statuses = Child<QListWidget>(menu, "lstStatus");
    // Row 4 of the status list is Late, as the filter checked below confirms.
    statuses->item(4)->setCheckState(Qt::Checked);
    // Entry 0 is "*" and entry 1 the Harbour Tower, so 2 selects the Garden Wing.
    Child<QComboBox>(menu, "cboProperty")->setCurrentIndex(2);
    QString title;
    ASSERT_TRUE(PreviewToPdf(menu, Path("r1.pdf"), &title));
    // The title shows the whole period, from midnight of the first day to the last second of the
    // last.
    EXPECT_EQ(title, QStringLiteral("Date : 01/May/2025  00:00:00 To 31/May/2025  23:59:59"));
    EXPECT_EQ(menu->LastRequest().ReportBlockDesc, QStringLiteral("Garden Wing"));
    EXPECT_EQ(menu->LastRequest().ReportStatusFilter, QStringLiteral(" And  ( {@status} = 'Late' )"));
    EXPECT_TRUE(Squeezed(PdfText(Path("r1.pdf"))).contains(QStringLiteral("Detail Service Request")));

    // 2. Summary Service Request, all sites: the hidden status tick does not reach it.
    Choose(menu, 1);
    Child<QComboBox>(menu, "cboProperty")->setCurrentIndex(0);
    ASSERT_TRUE(PreviewToPdf(menu, Path("r2.pdf")));
    EXPECT_EQ(menu->LastRequest().ReportNumber, QStringLiteral("2"));
    // The tick on Late is still set in the hidden list; the request must leave it out all the
    // same.
    EXPECT_EQ(menu->LastRequest().ReportStatusFilter, QString());
    // The block description of the first preview must not survive the change back to all sites.
    EXPECT_EQ(menu->LastRequest().ReportBlockDesc, QString());
    EXPECT_TRUE(Squeezed(PdfText(Path("r2.pdf"))).contains(QStringLiteral("Summary Service Request")));

    // 3. Detail Service By Job ID with a job number.
    Choose(menu, 18);
    QTest::keyClicks(Child<QLineEdit>(menu, "txtJobID"), QStringLiteral("9001"));
    ASSERT_TRUE(PreviewToPdf(menu, Path("r19.pdf"), &title));
    EXPECT_EQ(title, QStringLiteral("Job ID : 9001"));
    EXPECT_TRUE(Squeezed(PdfText(Path("r19.pdf"))).contains(QStringLiteral("Harriet Vance")));

    // An empty job id is refused with a box, not answered with the last job.
    MsgBoxSeam::Clear();
    // The job id of the previous preview is removed while choice 18 stays selected, so an old
    // value could only come from the menu's memory.
    Child<QLineEdit>(menu, "txtJobID")->clear();
    EXPECT_FALSE(PreviewToPdf(menu, Path("none.pdf")));
    // The request is renewed even though the preview is refused, so the 9001 of the run before is
    // gone from it.
    EXPECT_EQ(menu->LastRequest().ReportJobID, QString());
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("Job ID")));
    // The refusal is told to the operator only; neither it nor the three previews may leave an
    // entry in the log.
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
}

// Follows a code from the picker into the menu, from there into the request and on to the printed
// text.
TEST_F(ReportMenuWindows, ThePickersChoiceReachesTheReportsSelection)
{
    frmReportMain* menu = Reports::OpenReportMenu();
    SetMay2025(menu);
    Choose(menu, 20);
    // Find: search "Towels", double-click the row.
    bool picked = false;
    QPointer<QTimer> timer = WhenModal<frmJobTemplateReport>([&, this](frmJobTemplateReport* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Job Template"));
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lstJob"));
        EXPECT_GT(list->topLevelItemCount(), 5); // the whole catalogue
        QTest::keyClicks(picker->findChild<QLineEdit*>(QStringLiteral("txtSearch")),
                         QStringLiteral("Towels"));
        QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
        // If this fails it leaves only the action, with picked still false, and the check after
        // the click then ends the test. A single row also makes sure the pick below is the towels.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* row = list->topLevelItem(0);
        // Lets the list lay out its new content before the position of the row is measured.
        QApplication::processEvents();
        const QRect r = list->visualItemRect(row);
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list itself.
        const QPoint at(r.left() + 200, r.center().y());
        // The plain click comes first, as it does when an operator double-clicks. The view takes a
        // double-click as one only on the row that was pressed before.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        picked = true;
        // The double-click has to close the picker by itself. This is checked here, inside the
        // action, because WhenModal would afterwards close a picker that stayed open.
        EXPECT_FALSE(picker->isVisible()) << TodaysLog().toStdString();
    });
    QTest::mouseClick(Child<QPushButton>(menu, "cmdFind"), Qt::LeftButton);
    Cancel(timer);
    ASSERT_TRUE(picked);
    // The pick fills two controls: the code goes into the edit that the request reads, the
    // description into the label beside it.
    EXPECT_EQ(Child<QLineEdit>(menu, "txtService")->text(), QStringLiteral("1001"));
    EXPECT_EQ(Child<QLabel>(menu, "lblService")->text(), QStringLiteral("Extra Towels"));

    QString title;
    ASSERT_TRUE(PreviewToPdf(menu, Path("r21.pdf"), &title));
    EXPECT_EQ(menu->LastRequest().ReportServiceCode, QStringLiteral("1001"));
    const QString text = Squeezed(PdfText(Path("r21.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Harriet Vance"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Marcus Bell"))); // a job of another code

    // A picker closed without a pick brings back the last pick.
    Child<QLineEdit>(menu, "txtService")->setText(QStringLiteral("9999"));
    // The earlier timer has fired or been cancelled by now, so the pointer can be used again for
    // the second opening.
    timer = WhenModal<frmJobTemplateReport>([](frmJobTemplateReport* picker) { picker->close(); });
    QTest::mouseClick(Child<QPushButton>(menu, "cmdFind"), Qt::LeftButton);
    Cancel(timer);
    EXPECT_EQ(Child<QLineEdit>(menu, "txtService")->text(), QStringLiteral("1001"));

    // The search statement carries the typed text as a quoted value.
    EXPECT_EQ(Reports::JobTemplateSearchSql(QStringLiteral("O'Brien"), true),
              QStringLiteral("select * from tbJobInput where JobDetail Like N'%O''Brien%'"));
    // A search text of blanks only counts as no search: the statement has no condition and lists
    // everything by group.
    EXPECT_EQ(Reports::JobTemplateSearchSql(QStringLiteral("  "), false),
              QStringLiteral("select * from tbJobInput ORDER BY sJobGroup"));
}

TEST_F(ReportMenuWindows, TheStatisticsViewerRefreshesFromTheDemoData)
{
    // A print-out asked for earlier does not change what the statistics viewer shows.
    Reports::PrintRequest job;
    job.PrintReportName = QStringLiteral("PrintJob");
    job.PrintJobID = QStringLiteral("9001");
    QString err;
    ASSERT_TRUE(Reports::RenderPrintOutToPdf(job, Path("job.pdf"), err)) << err.toStdString();

    frmGSM* gsm = Reports::OpenStatistics();
    ASSERT_NE(gsm, nullptr);
    // What the viewer has loaded is read only after this wait, here and after each refresh.
    ASSERT_TRUE(WaitForLoad(gsm));
    EXPECT_EQ(Reports::OpenStatistics(), gsm);
    EXPECT_EQ(gsm->windowTitle(), QStringLiteral("GSM"));
    auto* label = Child<QLabel>(gsm, "lblLastRefresh");
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Last Refreshed at "))); // loaded at opening
    EXPECT_TRUE(gsm->Loaded().path.endsWith(QStringLiteral("Report_SQL/RIRStatistic.rpt")));
    auto* sites = Child<QComboBox>(gsm, "cboProperty");
    ASSERT_EQ(sites->count(), 3);
    EXPECT_GT(Child<QListWidget>(gsm, "lstJobType")->count(), 3);

    Child<QDateTimeEdit>(gsm, "DTStartDate")->setDate(QDate(2025, 5, 1));
    Child<QDateTimeEdit>(gsm, "DTEndDate")->setDate(QDate(2025, 5, 31));
    // Entry 1 is "1 - Harbour Tower", whose room prefix in the formula below is '1'.
    sites->setCurrentIndex(1);
    // Opening the viewer has already written a refresh time. Clearing it makes sure the text found
    // later comes from the click.
    label->clear();
    QTest::mouseClick(Child<QPushButton>(gsm, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(WaitForLoad(gsm));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Last Refreshed at ")));
    EXPECT_EQ(
        gsm->Loaded().report->RecordSelectionFormula(),
        QStringLiteral("{tbJobMaster.dtAddedDate} >= datetime('2025-05-01 00:00:00') AND "
                       "{tbJobMaster.dtAddedDate} <= datetime('2025-05-31 23:59:59') AND "
                       "(LEFT({tbJobMaster.sRoomNo},1) ='1' OR {tbJobMaster.sNotifyUsers}='Harbour Tower')"));
    // Kept as a number because the next refresh replaces what is loaded. It must be above zero, or
    // the comparison with all sites would say little.
    const int harbourRows = gsm->Loaded().report->Rows().size();
    EXPECT_GT(harbourRows, 0);
    ASSERT_TRUE(gsm->Viewer()->HasReport());
    EXPECT_TRUE(gsm->Viewer()->ExportPdf(Path("gsm.pdf"), err)) << err.toStdString();

    // Every site: more rows.
    sites->setCurrentIndex(0);
    QTest::mouseClick(Child<QPushButton>(gsm, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(WaitForLoad(gsm));
    // All sites include the Harbour Tower, and the period is unchanged, so the count has to grow
    // by the jobs of the other site.
    EXPECT_GT(gsm->Loaded().report->Rows().size(), harbourRows);
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
}

// A choice that hides some inputs moves nothing: the list of choices, the inputs still shown and
// Preview stay where the operator saw them, so the next click lands on what was aimed at.
TEST_F(ReportMenuWindows, ChoosingAReportMovesNoControl)
{
    frmReportMain* menu = Reports::OpenReportMenu();
    ASSERT_NE(menu, nullptr);
    // Positions are final and controls count as visible only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const auto places = [menu] {
        // Maps object names to rectangles in the menu's own coordinates, so a control that moves
        // along with its frame is noticed too. Unnamed widgets and Qt's internal "qt_" parts are
        // left out, because their names do not identify one control.
        QMap<QString, QRect> at;
        for (QWidget* w : menu->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
                w->isVisible())
                at.insert(w->objectName(), QRect(w->mapTo(menu, QPoint(0, 0)), w->size()));
        return at;
    };
    QApplication::processEvents();
    // The places under choice 0 are the measure for the later ones. Inputs hidden at this point,
    // such as the year box, have no entry and are not compared.
    const QMap<QString, QRect> first = places();
    // Guards against an empty or partial map, with which the comparisons below would pass without
    // checking anything.
    ASSERT_TRUE(first.contains(QStringLiteral("fraChoices")));
    ASSERT_TRUE(first.contains(QStringLiteral("lstJobType")));
    // Every choice in turn, the last ones hiding the service groups, then back to the first.
    QList<int> choices;
    for (const VisibilityCase& c : kClient)
        if (c.index != 5)
            choices << c.index;
    choices << 0;
    for (const int choice : choices) {
        SCOPED_TRACE(choice);
        Choose(menu, choice);
        // A layout reacts to hidden controls through posted events, so these must run before the
        // places are measured.
        QApplication::processEvents();
        const QMap<QString, QRect> now = places();
        // Goes through the controls visible now, so one that the choice hides is not taken for
        // moved. The whole rectangle is compared, so a change of size fails as well, although the
        // message prints only the vertical position.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (first.contains(it.key()))
                EXPECT_TRUE(it.value() == first.value(it.key()))
                    << it.key().toStdString() << " moved from y " << first.value(it.key()).y() << " to y "
                    << it.value().y();
    }
    // Back at choice 0 the group list must be shown again, after choices 21 and 22 had hidden it.
    EXPECT_FALSE(Child<QWidget>(menu, "lstJobType")->isHidden());
}

// The picture of the menu in the documentation: written when OLV_SCREENSHOT_DIR names a folder.
TEST_F(ReportMenuWindows, ScreenshotOfTheReportMenu)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmReportMain* menu = Reports::OpenReportMenu();
    // One job type and the status Late are ticked so that the picture shows lists in use.
    Child<QListWidget>(menu, "lstJobType")->item(0)->setCheckState(Qt::Checked);
    Child<QListWidget>(menu, "lstStatus")->item(4)->setCheckState(Qt::Checked);
    QApplication::processEvents();
    EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("/report-menu.png")));
}

} // namespace

namespace {

// The reporting program's viewer: its own site clause, no status clause, reports 1 to 20 only,
// always from Report_SQL/.
TEST(ReportingProgramComposer, ItsSiteClauseAndItsLimits)
{
    const QString range = QStringLiteral("{tbJobMaster.dtAddedDate} >= datetime('2025-05-01 00:00:00') AND "
                                         "{tbJobMaster.dtAddedDate} <= datetime('2025-05-31 23:59:59')");
    // Block 4 keeps the prefix '4' here, while the client's clause turns it into '5'. The second
    // half compares the room number with the default runner instead of the notified users with the
    // block name.
    const QString site4 =
        QStringLiteral(" AND (LEFT({tbJobMaster.sRoomNo},1) ='4' OR {tbJobMaster.sRoomNo}='60-9104')");
    // Reports above 20 and names that are not numbers are refused. An empty formulaEnd matches
    // whatever the formula ends with, so those rows rest on the file name and on the absence of a
    // status clause.
    struct Case {
        const char* number;
        bool refused;
        QString file;
        QString formulaEnd; // what follows the base formula
    } cases[] = {
        {"1", false, "JobMaster.rpt", site4},      {"2", false, "JobMasterSum.rpt", site4},
        {"17", false, "ScheduledJob.rpt", site4},  {"18", false, "PMS.rpt", ""},
        {"19", false, "JobMasterByJobID.rpt", ""}, {"21", true, "", ""},
        {"LinenDetailByRoom", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ReportRequest r;
        r.Program = ReportProgram::ReportingProgram;
        r.ReportNumber = QString::fromLatin1(c.number);
        r.ReportStartDate = QDate(2025, 5, 1);
        r.ReportEndDate = QDate(2025, 5, 31);
        // Job id, site and status filter are filled for every number, so that each report has to
        // pick what it uses.
        r.ReportJobID = QStringLiteral("9001");
        r.ReportSite = QStringLiteral("4 - East");
        r.ReportDefaultRunner = QStringLiteral("60-9104");
        r.ReportStatusFilter = QStringLiteral(" And  ( {@status} = 'Late' )");
        const Reports::ComposedReport out = Reports::ComposeNumberedReport(r, false);
        EXPECT_EQ(out.refused, c.refused);
        // A refused report has no file or formula to compare.
        if (c.refused)
            continue;
        EXPECT_EQ(out.folder, QStringLiteral("Report_SQL"));
        EXPECT_EQ(out.fileName, c.file);
        EXPECT_TRUE(out.formula.endsWith(c.formulaEnd)) << out.formula.toStdString();
        EXPECT_FALSE(out.formula.contains(QStringLiteral("@status")));
        // Only report 1 is compared in full, which shows that nothing stands between the date
        // range and the site clause.
        if (QString::fromLatin1(c.number) == QLatin1String("1"))
            EXPECT_EQ(out.formula, range + site4);
    }
}

} // namespace
