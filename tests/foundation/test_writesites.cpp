// Every statement that writes a table of the shared databases takes a checked road: the shared
// editor check (SaveUnlessChanged, SaveRowsUnlessChanged, DeleteListedUnlessChanged over
// ExecTransactionIfUnchanged), the guarded job batch (GuardedBatch, JobAsSeenGuard), an insert of
// a new row that replaces none, or a road named exempt with its reason. The sources are scanned
// for UPDATE, DELETE and INSERT statements (each site: file, enclosing function, verb and table)
// and compared with the committed list, writesites.txt next to this file: a write site not in the
// list, or a line of the list that names no site any more, fails with what to do.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// One statement of the sources that writes a table.
struct Site {
    QString file;     // relative to the source folder, "/" separated
    QString function; // the enclosing definition
    QString write;    // "update tbX", "delete tbX", "insert tbX" ("*" for a table composed at run time)
    int line = 0;
    QString Key() const { return file + QStringLiteral(" | ") + function + QStringLiteral(" | ") + write; }
};

// One line of the list.
struct Entry {
    QString key; // file | function | write
    QString road;
    QString note; // how it takes the road ("by <file>"), or the reason
    int line = 0;
};

// The folders of the source tree that hold no statement a station runs: tests, benchmarks,
// stand-ins of the servers, schema and demo scripts, documents, build trees.
const QStringList kNotScanned = {QStringLiteral("tests"),   QStringLiteral("bench"), QStringLiteral("standins"),
                                 QStringLiteral("db"),      QStringLiteral("scripts"), QStringLiteral("docs"),
                                 QStringLiteral("cmake"),   QStringLiteral("demo-run")};

// The road functions a "checked" or "guarded" site's runner must call.
const QRegularExpression kCheckedCall(
    QStringLiteral("\\b(SaveUnlessChanged|SaveRowsUnlessChanged|DeleteListedUnlessChanged|"
                   "ExecTransactionIfUnchanged)\\s*\\("));
const QRegularExpression kGuardedCall(QStringLiteral("\\b(GuardedBatch|JobAsSeenGuard)\\s*\\("));

// The name of the definition a line at column 0 starts: the identifier before its first "("
// ("Class::Name" kept), or before "=" for a constant initialised by a call.
QString DefinitionName(const QString& line)
{
    static const QRegularExpression name(QStringLiteral("([A-Za-z_~][\\w:~]*)\\s*$"));
    const qsizetype paren = line.indexOf(QLatin1Char('('));
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    qsizetype end = paren;
    if (equals >= 0 && (paren < 0 || equals < paren))
        end = equals;
    if (end < 0)
        return QString();
    const auto m = name.match(line.left(end));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool StartsDefinition(const QString& line)
{
    if (line.isEmpty() || line.at(0).isSpace())
        return false;
    const QChar c = line.at(0);
    if (c == QLatin1Char('}') || c == QLatin1Char('#') || c == QLatin1Char('/') || c == QLatin1Char('{'))
        return false;
    if (line.startsWith(QLatin1String("namespace")) || line.startsWith(QLatin1String("using ")))
        return false;
    return !DefinitionName(line).isEmpty();
}

// The writes a string literal's text begins or holds: "update tbX" ...; "*" for the table when
// the literal ends where the table's name would be spliced in.
QStringList WritesIn(const QString& text)
{
    static const QString table = QStringLiteral("(?:\\[?dbo\\]?\\.)?\\[?([#\\w]+)\\]?");
    static const QList<QPair<QString, QRegularExpression>> forms = {
        {QStringLiteral("update"),
         QRegularExpression(QStringLiteral("\\bupdate\\s+") + table + QStringLiteral("\\s+set\\b"),
                            QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"),
         QRegularExpression(QStringLiteral("\\bdelete\\s+from\\s+") + table, QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"),
         QRegularExpression(QStringLiteral("\\bdelete\\s+(?!from\\b)") + table + QStringLiteral("\\s+where\\b"),
                            QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("insert"),
         QRegularExpression(QStringLiteral("\\b(?:insert(?:\\s+or\\s+replace)?|replace)\\s+into\\s+") + table,
                            QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"),
         QRegularExpression(QStringLiteral("\\btruncate\\s+table\\s+") + table, QRegularExpression::CaseInsensitiveOption)},
    };
    static const QList<QPair<QString, QRegularExpression>> composed = {
        {QStringLiteral("update"), QRegularExpression(QStringLiteral("\\bupdate\\s+$"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"),
         QRegularExpression(QStringLiteral("\\bdelete\\s+from\\s*$"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("insert"),
         QRegularExpression(QStringLiteral("\\binsert\\s+into\\s*$"), QRegularExpression::CaseInsensitiveOption)},
    };
    QStringList out;
    for (const auto& [verb, re] : forms) {
        auto it = re.globalMatch(text);
        while (it.hasNext())
            out << verb + QLatin1Char(' ') + it.next().captured(1);
    }
    for (const auto& [verb, re] : composed)
        if (re.match(text).hasMatch())
            out << verb + QStringLiteral(" *");
    return out;
}

// The write sites of one source file's text (file: its name in the sites).
QList<Site> ScanText(const QString& file, const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QList<Site> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString function = QStringLiteral("(file)");
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (StartsDefinition(line))
            function = DefinitionName(line);
        if (line.trimmed().startsWith(QLatin1String("//")) || line.trimmed().startsWith(QLatin1String("*")))
            continue;
        auto it = literal.globalMatch(line);
        while (it.hasNext()) {
            const QString content = it.next().captured(1);
            for (const QString& write : WritesIn(content)) {
                Site s{file, function, write, i + 1};
                const bool known = std::any_of(out.cbegin(), out.cend(),
                                               [&](const Site& o) { return o.Key() == s.Key(); });
                if (!known)
                    out << s;
            }
        }
    }
    return out;
}

QString SourceDir() { return QStringLiteral(OLV_SOURCE_DIR); }

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QList<Site> ScanSources()
{
    QList<Site> out;
    const QDir root(SourceDir());
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kNotScanned.contains(folder) || folder.startsWith(QLatin1String("build")) ||
            folder.startsWith(QLatin1Char('.')))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out << ScanText(root.relativeFilePath(path), ReadText(path));
        }
    }
    return out;
}

const QStringList kRoads = {QStringLiteral("checked"), QStringLiteral("guarded"), QStringLiteral("new-row"),
                            QStringLiteral("exempt"), QStringLiteral("pending")};

// The list's lines: "file | function | write | road | note"; "#" begins a comment line.
QList<Entry> ParseList(const QString& text, QStringList& problems)
{
    QList<Entry> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList f = line.split(QLatin1Char('|'));
        for (QString& x : f)
            x = x.trimmed();
        if (f.size() != 5) {
            problems << QStringLiteral("writesites.txt:%1: five fields separated by \"|\" expected: %2").arg(i + 1).arg(line);
            continue;
        }
        out << Entry{f.at(0) + QStringLiteral(" | ") + f.at(1) + QStringLiteral(" | ") + f.at(2), f.at(3), f.at(4), i + 1};
    }
    return out;
}

// What is wrong between the sites found and the list (nothing: empty). readFile gives a source
// file's text by its relative name, for the check that a checked or guarded site's runner calls
// its road.
QStringList Problems(const QList<Site>& sites, const QList<Entry>& entries,
                     const std::function<QString(const QString&)>& readFile)
{
    QStringList problems;
    QSet<QString> listed;
    for (const Entry& e : entries) {
        const QString at = QStringLiteral("writesites.txt:%1: ").arg(e.line);
        if (listed.contains(e.key))
            problems << at + QStringLiteral("listed twice: ") + e.key;
        listed.insert(e.key);
        if (!kRoads.contains(e.road)) {
            problems << at + QStringLiteral("the road \"%1\" is none of %2").arg(e.road, kRoads.join(QStringLiteral(", ")));
            continue;
        }
        if (e.road == QLatin1String("checked") || e.road == QLatin1String("guarded")) {
            // "by <file>[, <file>...]": each runner calls its road and names the builder.
            const QString function = e.key.section(QStringLiteral(" | "), 1, 1).section(QStringLiteral("::"), -1);
            QString by = e.note;
            if (!by.startsWith(QLatin1String("by "))) {
                problems << at + QStringLiteral("a %1 site names its runner: \"by <file>\"").arg(e.road);
                continue;
            }
            for (const QString& file : by.mid(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString runner = file.trimmed().section(QLatin1Char(' '), 0, 0);
                const QString text = readFile(runner);
                const QRegularExpression& road = e.road == QLatin1String("checked") ? kCheckedCall : kGuardedCall;
                if (text.isEmpty())
                    problems << at + QStringLiteral("the runner %1 cannot be read").arg(runner);
                else if (!road.match(text).hasMatch())
                    problems << at + QStringLiteral("%1 calls no %2 road").arg(runner, e.road);
                else if (!text.contains(function))
                    problems << at + QStringLiteral("%1 does not use %2").arg(runner, function);
            }
        } else if (e.note.isEmpty()) {
            problems << at + QStringLiteral("a %1 site says why").arg(e.road);
        }
    }
    QSet<QString> found;
    for (const Site& s : sites) {
        found.insert(s.Key());
        if (!listed.contains(s.Key()))
            problems << QStringLiteral(
                            "%1:%2: a statement that writes a shared table (%3) is in no road. Run it through the "
                            "shared editor check (SaveUnlessChanged / SaveRowsUnlessChanged / "
                            "DeleteListedUnlessChanged) or the guarded job batch (GuardedBatch), then add the line "
                            "\"%4 | checked | by <the file that runs it>\" to tests/foundation/writesites.txt "
                            "(an insert of a new row: \"| new-row | <what it adds>\"; a write that needs no check: "
                            "\"| exempt | <why>\").")
                            .arg(s.file)
                            .arg(s.line)
                            .arg(s.write, s.Key());
    }
    for (const Entry& e : entries)
        if (!found.contains(e.key))
            problems << QStringLiteral("writesites.txt:%1: no such write site any more (%2): remove or correct the line.")
                            .arg(e.line)
                            .arg(e.key);
    return problems;
}

QString ReadSource(const QString& relative) { return ReadText(QDir(SourceDir()).filePath(relative)); }

} // namespace

// The scanner: the forms of a write it finds, by the definition it is in, and the texts it leaves.
TEST(WriteSites, ScannerFindsEachFormOfAWriteInItsFunction)
{
    const QString text = QStringLiteral(
        "namespace X {\n"
        "const QString kSelect = QStringLiteral(\"select a from tbA\");\n"
        "QString Change(const QString& id)\n"
        "{\n"
        "    // \"update tbCommented set a = 1\" is a comment\n"
        "    return QStringLiteral(\"Update tbA Set a = \") + id;\n"
        "}\n"
        "QStringList Module::Remove(const QStringList& ids)\n"
        "{\n"
        "    QStringList out{QStringLiteral(\"Delete tbB where a = 1\"), QStringLiteral(\"delete from [dbo].[tbC] where\")};\n"
        "    out << QStringLiteral(\"Insert into \") + table + QStringLiteral(\" (a) values (1)\");\n"
        "    return out;\n"
        "}\n"
        "void Labels()\n"
        "{\n"
        "    Report(\"frmX - Delete tbD : \", \"frmX - Update\", \"Update again later\", \"INSERT\");\n"
        "    Run(\"TRUNCATE TABLE tbE\", \"insert or replace into tbF (a) values (1)\");\n"
        "}\n");
    QStringList found;
    for (const Site& s : ScanText(QStringLiteral("x.cpp"), text))
        found << s.function + QLatin1Char(':') + s.write + QLatin1Char('@') + QString::number(s.line);
    EXPECT_EQ(found, (QStringList{"Change:update tbA@6", "Module::Remove:delete tbB@10", "Module::Remove:delete tbC@10",
                                  "Module::Remove:insert *@11", "Labels:delete tbE@17", "Labels:insert tbF@17"}));
}

// The comparison: an unlisted site fails and says what to do; a stale line, an unknown road, an
// exempt site without its reason and a checked site whose runner calls no road fail too.
TEST(WriteSites, AnUnlistedSiteOrAFalseLineFails)
{
    const QList<Site> sites = {{"a/x.cpp", "Change", "update tbA", 6}, {"a/x.cpp", "Remove", "delete tbB", 9}};
    const auto files = [](const QString& name) {
        if (name == QLatin1String("a/w.cpp"))
            return QStringLiteral("SaveUnlessChanged(this, label, guards, {Change(id)}, what);");
        if (name == QLatin1String("a/bare.cpp"))
            return QStringLiteral("ExecTransaction({Change(id)}, err);");
        return QString();
    };
    QStringList problems;
    const QList<Entry> good = ParseList(QStringLiteral("# comment\n"
                                                       "a/x.cpp | Change | update tbA | checked | by a/w.cpp\n"
                                                       "a/x.cpp | Remove | delete tbB | exempt | the station's own rows\n"),
                                        problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(Problems(sites, good, files), QStringList{});

    const QStringList unlisted = Problems(sites, good.mid(0, 1), files);
    ASSERT_EQ(unlisted.size(), 1);
    EXPECT_TRUE(unlisted.first().startsWith(QStringLiteral("a/x.cpp:9: a statement that writes a shared table "
                                                           "(delete tbB) is in no road.")))
        << unlisted.first().toStdString();
    EXPECT_TRUE(unlisted.first().contains(QStringLiteral("a/x.cpp | Remove | delete tbB | checked | by")));

    const struct {
        const char* list;
        const char* told;
    } bad[] = {
        {"a/x.cpp | Change | update tbA | checked | by a/bare.cpp\n", "a/bare.cpp calls no checked road"},
        {"a/x.cpp | Change | update tbA | bare | \n", "the road \"bare\" is none of"},
        {"a/x.cpp | Change | update tbA | exempt | \n", "a exempt site says why"},
        {"a/x.cpp | Gone | update tbA | new-row | a new row\n", "no such write site any more"},
        {"a/x.cpp | Change | update tbA\n", "five fields"},
    };
    for (const auto& b : bad) {
        QStringList p;
        const QList<Entry> entries = ParseList(QLatin1String(b.list) +
                                                   QStringLiteral("a/x.cpp | Remove | delete tbB | exempt | why\n"),
                                               p);
        p << Problems(sites, entries, files);
        EXPECT_TRUE(p.join(u'\n').contains(QLatin1String(b.told))) << b.list << p.join(u'\n').toStdString();
    }
}

// The sources as they are against the committed list.
TEST(WriteSites, EveryWriteOfASharedTableTakesAListedRoad)
{
    const QString list = ReadText(SourceDir() + QStringLiteral("/tests/foundation/writesites.txt"));
    ASSERT_FALSE(list.isEmpty()) << "tests/foundation/writesites.txt cannot be read";
    QStringList problems;
    const QList<Entry> entries = ParseList(list, problems);
    const QList<Site> sites = ScanSources();
    ASSERT_GT(sites.size(), 50); // the scan reached the sources
    problems << Problems(sites, entries, &ReadSource);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
