// The job detail and history panel's values per window, and the history tree's keys.
#include "joblookup/jobdetailrules.h"

#include "testsupport.h"

namespace DR = JobDetailRules;
using DR::Variant;

namespace {

// A record-set text from rows of cells (row 0: the field names).
clsRSFormat Table(const QList<QStringList>& rows)
{
    QString text;
    // Character 5 stands between cells and character 4 closes each row, the last one included.
    // Cells must therefore contain neither.
    for (const QStringList& row : rows)
        text += row.join(QChar(5)) + QChar(4);
    clsRSFormat rs;
    rs.InterprateString(text);
    return rs;
}

// Fills a job record by column position; the columns not set stay empty. The four arguments are
// the values the tests vary: columns 20, 14, 15 and 32. The width must match the header made by
// Names(34), and moving a column here breaks the expected texts below.
QStringList JobRow(const QString& dept, const QString& settledBy, const QString& settledDate, const QString& settler)
{
    QStringList row(34);
    row[2] = QStringLiteral("2026-12-13 09:05:00");
    row[3] = QStringLiteral("60-3101");
    row[4] = QStringLiteral("7");
    row[5] = QStringLiteral("1101");
    row[6] = QStringLiteral("51101");
    row[7] = QStringLiteral("G20000");
    row[8] = QStringLiteral("001");
    row[9] = QStringLiteral("John Smith");
    // The assignee's name and, in the next column, the pager. Some windows show the first and some
    // the second, so the two must differ for the test to tell them apart.
    row[11] = QStringLiteral("Aisha Rahman");
    row[12] = QStringLiteral("3101");
    row[13] = QStringLiteral("John Smith-2xExtra Towels");
    row[14] = settledBy;
    row[15] = settledDate;
    row[20] = dept;
    row[21] = QStringLiteral("1001");
    row[32] = settler;
    return row;
}

// Placeholder headings f0, f1 and so on. They fill row 0 so that the data starts in the row after
// it.
QStringList Names(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("f%1").arg(i);
    return names;
}

} // namespace

// A code without a text, such as 8, is shown as it is, and so is a date that cannot be read.
// Midnight is the edge of the 12-hour form: 00:05:07 becomes 12:05:07 AM. A fraction of a second
// is dropped.
TEST(JobDetailRules, StatusTextsAndDates)
{
    const struct {
        const char *code, *text;
    } cases[] = {{"0", "Completed"}, {"1", "Opened"}, {"2", "Pending"}, {"3", "Cancelled"},
                 {"4", "Extended"},  {"7", "Time-out"}, {"8", "8"},       {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DR::StatusText(QLatin1String(c.code)), QLatin1String(c.text)) << c.code;
    EXPECT_EQ(DR::DateText(QStringLiteral("2026-12-13 00:05:07")), QStringLiteral("13/12/2026 12:05:07 AM"));
    EXPECT_EQ(DR::DateText(QStringLiteral("2026-12-13 14:05:07.000")), QStringLiteral("13/12/2026 02:05:07 PM"));
    EXPECT_EQ(DR::DateText(QStringLiteral("soon")), QStringLiteral("soon"));
    EXPECT_EQ(DR::DateText(QString()), QString());
    // The calling number is put into the SQL as text, so its apostrophe must be doubled.
    EXPECT_EQ(DR::AdderPagerSql(QStringLiteral("60-31'01")),
              QStringLiteral("Select sPagerNo from tbPagingGroup where upper(ltrim(rtrim(sCallingNo))) = upper(N'60-31''01') "
                             "and RIGHT (sPagerNo,3) <> 'Grp'"));
}

// One record is shown in four ways. The job view and the query turn codes into names; the courtesy
// and assign windows keep the raw pager, status and settler, and they alone fill the item code.
TEST(JobDetailRules, EachWindowShowsItsOwnValues)
{
    const clsRSFormat settled = Table({Names(34), JobRow(QStringLiteral("Call Centre"), QStringLiteral("60-5101"),
                                                         QStringLiteral("2026-12-13 10:00:00"),
                                                         QStringLiteral("Kavitha Nair"))});
    const struct {
        Variant variant;
        const char* pager;
        // The adder has its own rule. The job view prefers the pager and falls back to the calling
        // number 60-3101, both after the department. The query shows the calling number alone even
        // when a pager is given. The settler's separator also differs by one space between these
        // two windows, and the comparison is exact.
        const char *addedBy, *assignTo, *status, *settledBy, *itemCode;
    } cases[] = {
        {Variant::JobView, "3101", "Call Centre - 3101", "Aisha Rahman", "Time-out", "60-5101 - Kavitha Nair", ""},
        {Variant::JobView, "", "Call Centre - 60-3101", "Aisha Rahman", "Time-out", "60-5101 - Kavitha Nair", ""},
        {Variant::Query, "3101", "60-3101", "Aisha Rahman", "Time-out", "60-5101 -Kavitha Nair", ""},
        {Variant::Courtesy, "", "Call Centre - 60-3101", "3101", "7", "60-5101", "1001"},
        {Variant::Assign, "", "Call Centre - 60-3101", "3101", "7", "60-5101", "1001"},
    };
    for (const auto& c : cases) {
        const DR::Detail d = DR::DetailOf(settled, c.variant, QLatin1String(c.pager), QStringLiteral("Housekeeping"));
        EXPECT_EQ(d.addedBy, QLatin1String(c.addedBy)) << int(c.variant);
        EXPECT_EQ(d.assignTo, QLatin1String(c.assignTo)) << int(c.variant);
        EXPECT_EQ(d.status, QLatin1String(c.status)) << int(c.variant);
        EXPECT_EQ(d.settledBy, QLatin1String(c.settledBy)) << int(c.variant);
        EXPECT_EQ(d.itemCode, QLatin1String(c.itemCode)) << int(c.variant);
        // From here on the values do not depend on the window. The requester joins columns 7 and
        // 9, and the job type joins column 8 with the name passed in.
        EXPECT_EQ(d.addedDate, QStringLiteral("13/12/2026 09:05:00 AM"));
        EXPECT_EQ(d.requestedBy, QStringLiteral("G20000 - John Smith"));
        EXPECT_EQ(d.jobType, QStringLiteral("001 - Housekeeping"));
        EXPECT_EQ(d.dateSettled, QStringLiteral("13/12/2026 10:00:00 AM"));
        EXPECT_EQ(d.description, QStringLiteral("John Smith-2xExtra Towels"));
    }
    // Nobody settled it, nobody's department.
    const clsRSFormat open = Table({Names(34), JobRow(QString(), QString(), QStringLiteral("  "), QString())});
    const DR::Detail view = DR::DetailOf(open, Variant::JobView, QStringLiteral("3101"), QString());
    // A pager was passed but is not shown: without a department, the job view gives the plain
    // calling number.
    EXPECT_EQ(view.addedBy, QStringLiteral("60-3101"));
    // The separator stays even when both the settler and the name are empty, in each window's own
    // spacing.
    EXPECT_EQ(view.settledBy, QStringLiteral(" - "));
    EXPECT_EQ(view.dateSettled, QString());
    EXPECT_EQ(view.jobType, QStringLiteral("001 - "));
    EXPECT_EQ(DR::DetailOf(open, Variant::Query, QString(), QString()).settledBy, QStringLiteral(" -"));
}

// Reminder keys follow the window. The job view adds the row to the index, 57+0, 57+1, 57+2 and
// 58+3, giving 57, 58, 59 and 61. The courtesy form uses the index alone, so the repeats of 57 get
// #2 and #3.
TEST(JobDetailRules, HistoryKeysAreUniqueWhateverTheRows)
{
    const clsRSFormat followUps =
        Table({Names(6), {QStringLiteral("5"), QStringLiteral("10007"), QStringLiteral("op"),
                          QStringLiteral("2026-12-13 09:00:00"), QStringLiteral("1"), QStringLiteral("Checked")}});
    // Reminder 57 three times (its pager has several directory rows), then 58: the job view's
    // keys (index + row) stay apart here, the courtesy form's (index alone) would repeat.
    const clsRSFormat reminders = Table({Names(7),
                                         {QStringLiteral("57"), QStringLiteral("[System]"), QStringLiteral("2026-12-13 09:10:00"),
                                          QStringLiteral("1"), QStringLiteral("escalated"), QStringLiteral("3105"),
                                          QStringLiteral("60-3105")},
                                         {QStringLiteral("57"), QStringLiteral("[System]"), QStringLiteral("2026-12-13 09:10:00"),
                                          QStringLiteral("1"), QStringLiteral("escalated"), QStringLiteral("3105"),
                                          QStringLiteral("61-3105")},
                                         {QStringLiteral("57"), QStringLiteral("[System]"), QStringLiteral("2026-12-13 09:20:00"),
                                          QStringLiteral("2"), QStringLiteral("again"), QStringLiteral("9901"),
                                          QStringLiteral("60-9901")},
                                         {QStringLiteral("58"), QStringLiteral("[System]"), QStringLiteral("2026-12-13 09:30:00"),
                                          QStringLiteral("2"), QStringLiteral("more"), QStringLiteral("9901"),
                                          QStringLiteral("60-9901")}});
    for (Variant v : {Variant::JobView, Variant::Courtesy}) {
        // One set goes through both calls and starts with the root's key, so follow-ups and
        // reminders are kept apart from the root and from each other.
        QSet<QString> used{DR::RootKey()};
        const QList<DR::Node> f = DR::FollowUpNodes(followUps, used);
        const QList<DR::Node> r = DR::ReminderNodes(reminders, v, used);
        // The sizes are asserted because the checks below index up to r[3].
        ASSERT_EQ(f.size(), 1);
        ASSERT_EQ(r.size(), 4);
        // Gathered again from the nodes themselves, so the result does not rest on what the calls
        // put into the used set. Root, one follow-up and four reminders make six.
        QSet<QString> keys{DR::RootKey()};
        for (const DR::Node& n : f + r)
            keys.insert(n.key);
        EXPECT_EQ(keys.size(), 6) << int(v);
        EXPECT_EQ(f[0].key, QStringLiteral("FLW:5"));
        // A follow-up shows its date and remark; its key takes the record's first column.
        EXPECT_EQ(f[0].text, QStringLiteral("13/12/2026 09:00:00 AM - Checked"));
        if (v == Variant::JobView) {
            EXPECT_EQ(r[0].key, QStringLiteral("RMD:57"));
            EXPECT_EQ(r[1].key, QStringLiteral("RMD:58"));
            EXPECT_EQ(r[2].key, QStringLiteral("RMD:59"));
            EXPECT_EQ(r[3].key, QStringLiteral("RMD:61"));
            // The job view names the remark and whom it notified, pager and calling number. The
            // courtesy form below shows only the date and the pager.
            EXPECT_EQ(r[0].text, QStringLiteral("13/12/2026 09:10:00 AM - escalated ** Notified : 3105-60-3105"));
        } else {
            EXPECT_EQ(r[0].key, QStringLiteral("RMD:57"));
            EXPECT_EQ(r[1].key, QStringLiteral("RMD:57#2"));
            EXPECT_EQ(r[2].key, QStringLiteral("RMD:57#3"));
            EXPECT_EQ(r[3].key, QStringLiteral("RMD:58"));
            EXPECT_EQ(r[0].text, QStringLiteral("13/12/2026 09:10:00 AM - 3105"));
        }
    }
    // A key the legacy rule repeats: 10 in row 1 and 11 in row 0 both make 11.
    const clsRSFormat clash = Table({Names(7),
                                     {QStringLiteral("11"), QString(), QString(), QString(), QString(), QString(), QString()},
                                     {QStringLiteral("10"), QString(), QString(), QString(), QString(), QString(), QString()}});
    // The first reminder to claim a key keeps it plain, and the next one gets a suffix that starts
    // at #2. Starting from an empty set shows that the clash arises among the reminders alone.
    QSet<QString> used;
    const QList<DR::Node> r = DR::ReminderNodes(clash, Variant::JobView, used);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].key, QStringLiteral("RMD:11"));
    EXPECT_EQ(r[1].key, QStringLiteral("RMD:11#2"));
}
