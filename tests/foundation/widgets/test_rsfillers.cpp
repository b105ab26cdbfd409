/*
 * Feeds hand-written record-set texts to the RsFillers functions and checks both what they return
 * and what they leave behind. Each test builds a text with RS, passes it with a clsRSFormat table
 * to one filler, then compares the rights, filter, list items, combo entries or tab captions with
 * the expected ones. A failure shows as a false result, in some cases with an error line in the
 * day's log, which the tests read back through TodaysLog. Globals::User is shared between the
 * cases of a test, so loops that depend on it set it again before each call.
 */
#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/globals.h"
#include "foundation/widgets/rsfillers.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

namespace test_rsfillers {

// Builds a record-set text: "," marks Chr(5), "\n" marks Chr(4).
QString RS(const QString& pattern)
{
    // Every comma and newline becomes a separator, so a test value cannot hold either one itself.
    // A missing final newline is meaningful: it leaves the last row unterminated.
    QString s = pattern;
    s.replace(QLatin1Char(','), QChar(5));
    s.replace(QLatin1Char('\n'), QChar(4));
    return s;
}

// Makes the separators readable in failure traces: Chr(4) becomes "|" and Chr(5) becomes ",". It
// works on a copy because replace changes the string in place.
QString Shown(const QString& text) { return QString(text).replace(QChar(4), u'|').replace(QChar(5), u','); }

// Adds a fixed clock to the program folder set-up, and a way to read one filler's error back from
// the log.
class RsFillersTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0)));
    }
    // "" when nothing was reported under the label, else the error part of the line.
    QString Reported(const QString& label) const
    {
        // The tabs on both sides make the label match as a whole field of the line. What follows
        // the second tab is the error part, such as "9-Subscript out of range".
        const QString tag = QLatin1Char('\t') + label + QLatin1Char('\t');
        // The first matching line wins, so an earlier error under the same label hides later ones.
        // Tests that expect several errors compare the growth of the log instead.
        for (const QString& line : TodaysLog().split(QStringLiteral("\r\n"))) {
            const qsizetype at = line.indexOf(tag);
            if (at >= 0)
                return line.mid(at + tag.size());
        }
        return QString();
    }
};

// The texts of a list view: one "text|sub1|sub2..." per item.
QStringList Items(const QTreeWidget& view)
{
    QStringList out;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view.topLevelItem(i);
        QStringList cells;
        // The item's own column count is the number of cells that were written to it, not the
        // width of the view. A row that stopped early therefore shows as "2|4|5" even in a view of
        // four columns.
        for (int c = 0; c < item->columnCount(); ++c)
            cells << item->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// ---- the user's rights --------------------------------------------------------------------

// The commands granted, by name, in a fixed order.
QStringList Granted(const Globals::UserState::CommandRights& r)
{
    // The order comes from the checks below, not from the reply, so expected lists must follow it:
    // a reply with 12 before 4 still gives Print, ScheduleJob.
    QStringList out;
    if (r.NewJob)
        out << QStringLiteral("NewJob");
    if (r.Print)
        out << QStringLiteral("Print");
    if (r.Reply)
        out << QStringLiteral("Reply");
    if (r.ScheduleJob)
        out << QStringLiteral("ScheduleJob");
    return out;
}

// The codes are compared as exact text: 4 grants Print, 10 NewJob, 11 Reply and 12 ScheduleJob,
// while " 10" or "011" grants nothing. Unknown codes are ignored and the call still succeeds. Code
// 11 also sets the global ReplyAllowed.
TEST_F(RsFillersTest, AssignSecurityGrantsByExactValue)
{
    struct Case {
        QString text;
        bool result;
        QStringList granted;
        bool replyAllowed;
    };
    // In the "a,b" case the field-name row sets the width to two. Both columns are searched, so 12
    // and 4 count, but the 11 is a third field and is dropped.
    const QList<Case> cases = {
        {RS("sFunctionID\n10\n11\n"), true, {"NewJob", "Reply"}, true},
        {RS("sFunctionID\n4\n12\n"), true, {"Print", "ScheduleJob"}, false},
        {RS("sFunctionID\n 10\n10 \n011\n"), true, {}, false},
        {RS("sFunctionID\n99\n"), true, {}, false},
        {RS("10\n"), true, {"NewJob"}, false}, // the field-name row is read too
        {RS("a,b\n1,12\n4,5,11\n"), true, {"Print", "ScheduleJob"}, false},
        {RS("sFunctionID\n10\n11"), true, {"NewJob"}, false}, // unterminated row
        {QStringLiteral("sFunctionID 10"), false, {}, false},  // no Chr(4)
        {QString(), false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(Shown(c.text)));
        // AssignSecurity sets this flag but does not clear it, so without the reset the first case
        // would leave it true for the cases that expect false.
        Globals::User.ReplyAllowed = false;
        Globals::UserState::CommandRights rights;
        clsRSFormat rs;
        EXPECT_EQ(RsFillers::AssignSecurity(rs, c.text, rights), c.result);
        EXPECT_EQ(Granted(rights), c.granted);
        EXPECT_EQ(Globals::User.ReplyAllowed, c.replyAllowed);
    }
    // The two failing cases have no Chr(4), and that failure returns false without a log line.
    EXPECT_EQ(Reported(QStringLiteral("AssignSecurity : ")), QString());
}

TEST_F(RsFillersTest, AssignSecurityNeverTakesAwayNorClearsReplyAllowed)
{
    // Rights are only added: Print is set beforehand and must survive a reply that grants just 10,
    // and ReplyAllowed must stay true though 11 is absent.
    Globals::UserState::CommandRights rights;
    rights.Print = true;
    Globals::User.ReplyAllowed = true;
    clsRSFormat rs;
    EXPECT_TRUE(RsFillers::AssignSecurity(rs, RS("sFunctionID\n10\n"), rights));
    EXPECT_EQ(Granted(rights), QStringList({"NewJob", "Print"}));
    EXPECT_TRUE(Globals::User.ReplyAllowed);
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("10"));
}

// The empty row between 10 and 11 stops the reading with error 9. The 10 was already in the table
// but is not granted, so rights are given only once the whole reply has been read.
TEST_F(RsFillersTest, AssignSecurityShortRowFailsAndGrantsNothing)
{
    Globals::UserState::CommandRights rights;
    clsRSFormat rs;
    EXPECT_FALSE(RsFillers::AssignSecurity(rs, RS("sFunctionID\n10\n\n11\n"), rights));
    EXPECT_EQ(Reported(QStringLiteral("AssignSecurity : ")), QStringLiteral("9-Subscript out of range"));
    EXPECT_EQ(Granted(rights), QStringList());
    EXPECT_FALSE(Globals::User.ReplyAllowed);
    EXPECT_EQ(rs.GetData(0, 0), QStringLiteral("10")); // the rows before stay in the table
}

TEST_F(RsFillersTest, AssignSecurityToViewBuildsTheFilter)
{
    struct Case {
        QString text;
        bool result;
        QString filter;
    };
    // Every field of every row is a candidate, the field-name row included. An empty field is
    // skipped before trimming, which is why "001," adds nothing for its second field while "   "
    // adds ''. After trimming, the exact text sJobType is skipped, but JobType is taken as a
    // value.
    const QList<Case> cases = {
        {RS("sJobType\n001\n004\n"), true, "(a.sJobType = '001' OR a.sJobType = '004')"},
        {RS("sJobType\n001\n"), true, "(a.sJobType = '001')"},
        {RS("sJobType\n"), true, ""},
        {RS("sJobType\n   \n"), true, "(a.sJobType = '')"}, // blanks only: an empty job type
        {RS(" sJobType \n 002 \n"), true, "(a.sJobType = '002')"},
        {RS("JobType\n003\n"), true, "(a.sJobType = 'JobType' OR a.sJobType = '003')"},
        {RS("sJobType,x\n001,\n"), true, "(a.sJobType = 'x' OR a.sJobType = '001')"},
        {RS("sJobType\n0'1\n"), true, "(a.sJobType = '0''1')"}, // quotes are doubled
        {RS("sJobType\n001"), true, ""},                        // the unterminated row is not read
        {QStringLiteral("sJobType"), false, ""},                // no Chr(4): cleared all the same
        {RS("sJobType\n001\n\n"), false, ""},                   // an empty data row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(Shown(c.text)));
        // The old filter is there to show that it is replaced in every case. An expected "" then
        // means it was cleared, also when the call fails.
        Globals::User.SecurityJobTypeFilter = QStringLiteral("(a.sJobType = 'old')");
        clsRSFormat rs;
        EXPECT_EQ(RsFillers::AssignSecurityToView(rs, c.text), c.result);
        EXPECT_EQ(Globals::User.SecurityJobTypeFilter, c.filter);
    }
    EXPECT_EQ(Reported(QStringLiteral("AssignSecurityToView : ")),
              QStringLiteral("9-Subscript out of range"));
}

// ---- list views -----------------------------------------------------------------------------

using ListFiller = std::function<bool(clsRSFormat&, const QString&, QTreeWidget*)>;

// Pairs a filler with the exact label it logs under, so the same cases can run against both
// fillers and still find the right error line.
struct ListFillerCase {
    const char* label;
    ListFiller fill;
};

const QList<ListFillerCase>& ListFillers()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<ListFillerCase> fillers = {
        {"DataToListView : ", RsFillers::DataToListView},
        {"DataToUserPager : ", RsFillers::DataToUserPager},
    };
    return fillers;
}

// The first column takes the row number, so a reply of three fields needs four columns.
std::unique_ptr<QTreeWidget> ListView(int columns)
{
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(columns);
    return view;
}

// Numbering starts at 1 although "old" is already in the view: the number counts data rows, not
// items. The field "extra" is dropped because the field-name row has only three fields.
TEST_F(RsFillersTest, ListViewFillersNumberTheRowsAndKeepWhatWasThere)
{
    for (const ListFillerCase& f : ListFillers()) {
        SCOPED_TRACE(f.label);
        auto view = ListView(4);
        new QTreeWidgetItem(view.get(), QStringList{"old"});
        clsRSFormat rs;
        EXPECT_TRUE(f.fill(rs, RS("a,b,c\nx1,y1,z1\nx2,y2,z2,extra\n"), view.get()));
        EXPECT_EQ(Items(*view), QStringList({"old", "1|x1|y1|z1", "2|x2|y2|z2"}));
        // NumRow and NumField give the last index, not a count: two data rows give 1 and three
        // fields give 2. Row -1 holds the field names.
        EXPECT_EQ(rs.NumRow(), 1);
        EXPECT_EQ(rs.NumField(), 2);
        EXPECT_EQ(rs.GetData(-1, 2), QStringLiteral("c"));
        EXPECT_EQ(rs.GetData(1, 2), QStringLiteral("z2"));
    }
}

TEST_F(RsFillersTest, ListViewFillersFailures)
{
    struct Case {
        QString text;
        int columns;
        bool result;
        QStringList items;
        QString reported; // "" = nothing reported
    };
    // Items are written while the reply is read, so a failure leaves partial output. With three
    // columns, the number, 1 and 2 fit, and the 3 would need a fourth column, which gives error
    // 380 and the item "1|1|2".
    const QList<Case> cases = {
        // A short row: its item and leading fields stay.
        {RS("a,b,c\n1,2,3\n4,5\n6,7,8\n"), 4, false, {"1|1|2|3", "2|4|5"}, "9-Subscript out of range"},
        // Too few columns: the first data row writes what fits.
        {RS("a,b,c\n1,2,3\n"), 3, false, {"1|1|2"}, "380-Invalid property value"},
        // The header row needs no columns.
        {RS("a,b,c\n"), 1, true, {}, ""},
        {RS("\n1\n"), 4, false, {}, "9-Subscript out of range"}, // an empty field-name row
        {QStringLiteral("a b c 1 2 3"), 4, false, {}, ""},       // no Chr(4)
        {QString(), 4, false, {}, ""},
    };
    for (const ListFillerCase& f : ListFillers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE((QByteArray(f.label) + Shown(c.text).toUtf8()).toStdString());
            // The log grows across the cases, so its length is noted here and only the text added
            // by this call is judged.
            const QString log = TodaysLog();
            auto view = ListView(c.columns);
            clsRSFormat rs;
            EXPECT_EQ(f.fill(rs, c.text, view.get()), c.result);
            EXPECT_EQ(Items(*view), c.items);
            const QString added = TodaysLog().mid(log.size());
            if (c.reported.isEmpty())
                EXPECT_EQ(added, QString());
            else
                EXPECT_TRUE(added.contains(QLatin1Char('\t') + QString::fromLatin1(f.label) +
                                           QLatin1Char('\t') + c.reported))
                    << added.toStdString();
        }
    }
}

TEST_F(RsFillersTest, ListViewFillerKeepsTheTableUpToTheFailure)
{
    auto view = ListView(4);
    clsRSFormat rs;
    EXPECT_FALSE(RsFillers::DataToListView(rs, RS("a,b,c\n1,2,3\n4,5\n6,7,8\n"), view.get()));
    EXPECT_EQ(rs.GetData(0, 2), QStringLiteral("3"));
    EXPECT_EQ(rs.GetData(1, 1), QStringLiteral("5"));
    // Reading stops at the short row, so the row 6,7,8 never reaches the table and its cells read
    // as empty.
    EXPECT_EQ(rs.GetData(2, 0), QString());
}

// The target is needed only when a data row has to be written. A null view passes with a
// field-name row alone and gives error 91 at the first data row.
TEST_F(RsFillersTest, ListViewFillerWithoutTarget)
{
    clsRSFormat rs;
    EXPECT_TRUE(RsFillers::DataToListView(rs, RS("a\n"), nullptr));
    EXPECT_FALSE(RsFillers::DataToListView(rs, RS("a\n1\n"), nullptr));
    EXPECT_EQ(Reported(QStringLiteral("DataToListView : ")),
              QStringLiteral("91-Object variable or With block variable not set"));
}

TEST_F(RsFillersTest, ListViewByGroupChoosesTheListView)
{
    struct Case {
        QString group;
        int filled; // 1..7, 0 = none
    };
    // The group must be exactly three digits, 001 to 007. "1" and " 001" choose no list view, as
    // nothing is trimmed or converted to a number.
    const QList<Case> cases = {
        {"001", 1}, {"003", 3}, {"007", 7}, {"008", 0}, {"1", 0}, {" 001", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.group));
        const QString log = TodaysLog();
        QWidget window;
        // The filler gets only the window, so it has to look below the direct children to reach
        // the lists. The window owns the page and the page owns the lists, so all are deleted at
        // the end of each case.
        auto* page = new QWidget(&window); // the list views sit on tab pages
        QList<QTreeWidget*> views;
        for (int n = 1; n <= 7; ++n) {
            auto* v = new QTreeWidget(page);
            v->setObjectName(QStringLiteral("ListView%1").arg(n));
            v->setColumnCount(3);
            views << v;
        }
        clsRSFormat rs;
        EXPECT_EQ(RsFillers::DataToListViewByGroup(rs, RS("a,b\n1,2\n"), c.group, &window), c.filled > 0);
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(Items(*views[n - 1]), n == c.filled ? QStringList{"1|1|2"} : QStringList()) << n;
        const QString added = TodaysLog().mid(log.size());
        EXPECT_EQ(added.contains(QStringLiteral("\tDataToListViewByGroup : \t91-")), c.filled == 0);
        // A bad group still parses the field-name row, and a reply of it alone succeeds.
        EXPECT_EQ(rs.GetData(-1, 1), QStringLiteral("b"));
        // Without a data row no list view is needed, so even an unknown group gives true here.
        clsRSFormat headerOnly;
        EXPECT_TRUE(RsFillers::DataToListViewByGroup(headerOnly, RS("a,b\n"), c.group, &window));
    }
}

// ---- combo and tabs -------------------------------------------------------------------------

TEST_F(RsFillersTest, DataToComboAddsStarThenEachRow)
{
    struct Case {
        QString text;
        bool result;
        QStringList entries;
    };
    // Entries are appended after "old", with "*" ahead of the data rows. The field-name row is
    // left out, and a row keeps its Chr(5) separators because it is not split into fields. Without
    // Chr(4) the call fails before "*" is added.
    const QList<Case> cases = {
        {RS("sJobType\nA\nB\n"), true, {"old", "*", "A", "B"}},
        {RS("a,b\n1,2\n3\n"), true, {"old", "*", QString("1") + QChar(5) + "2", "3"}}, // whole rows
        {RS("\nA\n"), true, {"old", "*", "A"}}, // no table is made: an empty header is no failure
        {RS("sJobType\n"), true, {"old", "*"}},
        {RS("sJobType\nA"), true, {"old", "*"}},
        {QStringLiteral("sJobType"), false, {"old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(Shown(c.text)));
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        clsRSFormat rs;
        EXPECT_EQ(RsFillers::DataToCombo(rs, c.text, &combo), c.result);
        QStringList entries;
        for (int i = 0; i < combo.count(); ++i)
            entries << combo.itemText(i);
        EXPECT_EQ(entries, c.entries);
    }
    EXPECT_EQ(Reported(QStringLiteral("DataToCombo : ")), QString());
}

TEST_F(RsFillersTest, DataToJobTypeTabCaptionsOneTabPerRow)
{
    struct Case {
        QString text;
        int tabsBefore;
        bool result;
        QStringList captions;
    };
    // The number of tabs is made equal to the number of data rows: three tabs and two rows leave
    // two, and none become two. A failing reply leaves all three tabs as they were, so the tabs
    // are changed only after the whole reply was read. A row without a second field keeps the
    // caption of an existing tab and gives a new tab an empty one.
    const QList<Case> cases = {
        {RS("sJobType,sName\n001,Room\n002,Laundry\n"), 3, true, {"Room", "Laundry"}},
        {RS("sJobType,sName\n001,Room\n002,Laundry\n"), 0, true, {"Room", "Laundry"}},
        {RS("sJobType\n001\n002\n"), 1, true, {"T0", ""}},                     // one field: no caption
        {RS("sJobType\n001,Room\n"), 1, true, {"Room"}},                       // the row's own second field
        {RS("sJobType,sName\n001,Room\n002\n"), 3, false, {"T0", "T1", "T2"}}, // short row
        {RS("sJobType,sName"), 3, false, {"T0", "T1", "T2"}},                  // no Chr(4)
        {RS("sJobType,sName\n003,Food & Beverage\n"), 1, true, {"Food && Beverage"}}, // "&" shown as "&"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(Shown(c.text)));
        QTabWidget tab;
        for (int i = 0; i < c.tabsBefore; ++i)
            tab.addTab(new QWidget, QStringLiteral("T%1").arg(i));
        // Hides the second tab beforehand, so that the check after the call proves that captioning
        // a tab also makes it visible again.
        if (c.tabsBefore > 1)
            tab.setTabVisible(1, false);
        clsRSFormat rs;
        EXPECT_EQ(RsFillers::DataToJobTypeTab(rs, c.text, &tab), c.result);
        QStringList captions;
        for (int i = 0; i < tab.count(); ++i)
            captions << tab.tabText(i);
        EXPECT_EQ(captions, c.captions);
        if (c.result && c.captions.size() > 1 && c.captions[1] != QString())
            EXPECT_TRUE(tab.isTabVisible(1));
    }
    EXPECT_EQ(Reported(QStringLiteral("DataToJobTypeTab : ")), QStringLiteral("9-Subscript out of range"));
}

// One data row removes the second tab, but QTabWidget does not delete the page of a removed tab.
// The page stays a child inside the widget, so a list view on it can still be found by name and
// filled.
TEST_F(RsFillersTest, DataToJobTypeTabKeepsRemovedPages)
{
    QTabWidget tab;
    QWidget* page = new QWidget;
    auto* inner = new QTreeWidget(page);
    inner->setObjectName(QStringLiteral("ListView2"));
    tab.addTab(new QWidget, QStringLiteral("a"));
    tab.addTab(page, QStringLiteral("b"));
    clsRSFormat rs;
    EXPECT_TRUE(RsFillers::DataToJobTypeTab(rs, RS("c,n\n001,Room\n"), &tab));
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.findChild<QTreeWidget*>(QStringLiteral("ListView2")), inner);
}

} // namespace test_rsfillers
