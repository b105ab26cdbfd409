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

// The folders of the source tree that hold no statement run against the shared databases: tests,
// benchmarks, schema and demo scripts, documents, build trees. The stand-ins are scanned: the
// server stand-in writes the shared tables as the real server does (its schedule runner).
const QStringList kNotScanned = {QStringLiteral("tests"),   QStringLiteral("bench"), QStringLiteral("db"),
                                 QStringLiteral("scripts"), QStringLiteral("docs"),  QStringLiteral("cmake"),
                                 QStringLiteral("demo-run")};

// The road functions a "checked", "guarded" or "keyed" site's runner must call.
const QRegularExpression
    kCheckedCall(QStringLiteral("\\b(SaveUnlessChanged|SaveRowsUnlessChanged|DeleteListedUnlessChanged|"
                                "ExecTransactionIfUnchanged|SaveUnlessDuplicate|AddUnlessKeyStored)\\s*\\("));
const QRegularExpression kGuardedCall(QStringLiteral("\\b(GuardedBatch|JobAsSeenGuard)\\s*\\("));
const QRegularExpression kKeyedCall(QStringLiteral("\\bAddUnlessKeyStored\\s*\\("));

const QRegularExpression& RoadCall(const QString& road)
{
    return road == QLatin1String("checked")   ? kCheckedCall
           : road == QLatin1String("guarded") ? kGuardedCall
                                              : kKeyedCall;
}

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

const QStringList kRoads = {QStringLiteral("checked"), QStringLiteral("guarded"), QStringLiteral("keyed"),
                            QStringLiteral("new-row"), QStringLiteral("exempt"),  QStringLiteral("pending")};

// One definition of a source file: the name StartsDefinition finds and its lines up to the next
// definition, comment lines left out.
struct Definition {
    QString name;
    QString body;
};

QList<Definition> Definitions(const QString& text)
{
    QList<Definition> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (StartsDefinition(line))
            out << Definition{DefinitionName(line), QString()};
        const QString t = line.trimmed();
        if (out.isEmpty() || t.startsWith(QLatin1String("//")) || t.startsWith(QLatin1Char('*')))
            continue;
        out.last().body += line + QLatin1Char('\n');
    }
    return out;
}

QString LastPart(const QString& name) { return name.section(QStringLiteral("::"), -1); }

bool Calls(const QString& body, const QString& function)
{
    return QRegularExpression(QStringLiteral("(?<![\\w~])") + QRegularExpression::escape(LastPart(function)) +
                              QStringLiteral("\\s*\\("))
        .match(body)
        .hasMatch();
}

// What is wrong with one runner file of a checked, guarded or keyed site (nothing: empty): the
// site's own function calls the road, or every function of the runner that runs the site's
// function calls the road itself or through one of the runner functions the note names (each of
// which calls the road).
QStringList RunnerProblems(const QString& at, const QString& runner, const QString& text,
                           const QString& function, const QString& road, const QStringList& runnerFunctions,
                           const std::function<QString(const QString&)>& readFile)
{
    const QRegularExpression& call = RoadCall(road);
    if (text.isEmpty())
        return {at + QStringLiteral("the runner %1 cannot be read").arg(runner)};
    const QList<Definition> defs = Definitions(text);
    if (!call.match(text).hasMatch())
        return {at + QStringLiteral("%1 calls no %2 road").arg(runner, road)};
    QStringList problems;
    // "Name" is defined in the runner file, "Name@file" in that file.
    for (const QString& named : runnerFunctions) {
        const QString r = named.section(QLatin1Char('@'), 0, 0);
        const QString in = named.contains(QLatin1Char('@')) ? named.section(QLatin1Char('@'), 1) : runner;
        const QList<Definition> there = in == runner ? defs : Definitions(readFile(in));
        const auto it = std::find_if(there.cbegin(), there.cend(), [&](const Definition& d) { return d.name == r; });
        if (it == there.cend())
            problems << at + QStringLiteral("%1 has no function %2").arg(in, r);
        else if (!call.match(it->body).hasMatch())
            problems << at + QStringLiteral("%1: %2 calls no %3 road").arg(in, r, road);
    }
    const auto takesRoad = [&](const QString& body) {
        return call.match(body).hasMatch() || std::any_of(runnerFunctions.cbegin(), runnerFunctions.cend(),
                                                          [&](const QString& r) { return Calls(body, r.section(QLatin1Char('@'), 0, 0)); });
    };
    // The site's own function in the runner, when it runs its statement there.
    for (const Definition& d : defs)
        if (d.name == function && takesRoad(d.body))
            return problems;
    bool used = false;
    for (const Definition& d : defs) {
        if (LastPart(d.name) == LastPart(function) || !Calls(d.body, function))
            continue;
        used = true;
        if (!takesRoad(d.body))
            problems << at + QStringLiteral("%1: %2 runs %3 without the %4 road")
                                 .arg(runner, d.name, LastPart(function), road);
    }
    if (!used)
        problems << at + QStringLiteral("%1 does not use %2").arg(runner, LastPart(function));
    return problems;
}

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
        if (e.road == QLatin1String("checked") || e.road == QLatin1String("guarded") ||
            e.road == QLatin1String("keyed")) {
            // "by <file> [<runner function> ...][, <file> ...]": in each file every function that
            // runs the site's function takes the road (itself or through a runner function named).
            const QString function = e.key.section(QStringLiteral(" | "), 1, 1);
            QString by = e.note;
            if (!by.startsWith(QLatin1String("by "))) {
                problems << at + QStringLiteral("a %1 site names its runner: \"by <file>\"").arg(e.road);
                continue;
            }
            for (const QString& item : by.mid(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                QStringList words = item.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const QString runner = words.takeFirst();
                // Words that are no function name (a reason after the file) are left out.
                static const QRegularExpression name(QStringLiteral("^[A-Za-z_][\\w:]*(@[\\w./]+)?$"));
                QStringList runnerFunctions;
                for (const QString& w : std::as_const(words))
                    if (name.match(w).hasMatch())
                        runnerFunctions << w;
                problems << RunnerProblems(at, runner, readFile(runner), function, e.road, runnerFunctions, readFile);
            }
        } else if (e.note.isEmpty()) {
            problems << at + QStringLiteral("a %1 site says why").arg(e.road);
        }
    }
    QSet<QString> found;
    for (const Site& s : sites) {
        found.insert(s.Key());
        if (!listed.contains(s.Key()))
            problems
                << QStringLiteral(
                       "%1:%2: a statement that writes a shared table (%3) is in no road. Run it through the "
                       "shared editor check (SaveUnlessChanged / SaveRowsUnlessChanged / "
                       "DeleteListedUnlessChanged) or the guarded job batch (GuardedBatch), then add the "
                       "line "
                       "\"%4 | checked | by <the file that runs it>\" to tests/foundation/writesites.txt "
                       "(an Add of a row that has a key, through AddUnlessKeyStored: \"| keyed | by <the "
                       "file "
                       "that runs it>\"; an insert of a new row without a key: \"| new-row | <what it "
                       "adds>\"; "
                       "a write that needs no check: \"| exempt | <why>\").")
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
            return QStringLiteral("void W::cmdUpdate_Click()\n{\n    SaveUnlessChanged(this, label, guards, "
                                  "{Change(id)}, what);\n}\n");
        if (name == QLatin1String("a/bare.cpp"))
            return QStringLiteral(
                "void W::cmdUpdate_Click()\n{\n    ExecTransaction({Change(id)}, err);\n}\n");
        // The file calls the road, but not where the statement runs.
        if (name == QLatin1String("a/split.cpp"))
            return QStringLiteral(
                "void W::cmdDelete_Click()\n{\n    SaveUnlessChanged(this, label, guards, {Other(id)}, "
                "what);\n}\n"
                "void W::cmdUpdate_Click()\n{\n    // SaveUnlessChanged( in a comment is no call\n"
                "    ExecTransaction({Change(id)}, err);\n}\n");
        // Through a runner function of the window, which calls the road.
        if (name == QLatin1String("a/run.cpp"))
            return QStringLiteral(
                "bool W::Run(const QStringList& s)\n{\n    return ExecTransactionIfUnchanged(g, s, err);\n}\n"
                "void W::cmdUpdate_Click()\n{\n    Run({Change(id)});\n}\n");
        // Its name as a part of another name is no use of it.
        if (name == QLatin1String("a/other.cpp"))
            return QStringLiteral("void W::cmdUpdate_Click()\n{\n    SaveUnlessChanged(this, label, guards, "
                                  "{MyChange(id)}, what);\n}\n");
        return QString();
    };
    QStringList problems;
    const QList<Entry> good = ParseList(QStringLiteral("# comment\n"
                                                       "a/x.cpp | Change | update tbA | checked | by a/w.cpp\n"
                                                       "a/x.cpp | Remove | delete tbB | exempt | the station's own rows\n"),
                                        problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(Problems(sites, good, files), QStringList{});
    const QList<Entry> byRunner =
        ParseList(QStringLiteral("a/x.cpp | Change | update tbA | checked | by a/run.cpp W::Run\n"
                                 "a/x.cpp | Remove | delete tbB | exempt | why\n"),
                  problems);
    EXPECT_EQ(Problems(sites, byRunner, files), QStringList{});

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
        {"a/x.cpp | Change | update tbA | checked | by a/split.cpp\n",
         "a/split.cpp: W::cmdUpdate_Click runs Change without the checked road"},
        {"a/x.cpp | Change | update tbA | checked | by a/run.cpp\n",
         "a/run.cpp: W::cmdUpdate_Click runs Change without the checked road"},
        {"a/x.cpp | Change | update tbA | checked | by a/run.cpp W::Gone\n",
         "a/run.cpp has no function W::Gone"},
        {"a/x.cpp | Change | update tbA | checked | by a/other.cpp\n", "a/other.cpp does not use Change"},
        {"a/x.cpp | Change | update tbA | keyed | by a/w.cpp\n", "a/w.cpp calls no keyed road"},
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

// The census on a copy of a source with one checked call made plain: the function that now runs
// its statement bare is named, though the file still calls the road elsewhere.
TEST(WriteSites, ACopyOfASourceWithOneCheckedCallMadePlainFails)
{
    const QString list = ReadText(SourceDir() + QStringLiteral("/tests/foundation/writesites.txt"));
    QStringList parsed;
    const QList<Entry> entries = ParseList(list, parsed);
    const QList<Site> sites = ScanSources();
    const struct {
        const char* file;
        const char* function; // the definition whose call is made plain
        const char* road;     // the call there
        const char* plain;    // what it becomes
        const char* told;
    } cases[] = {
        {"routingconfig/frmschedulejob.cpp", "void frmScheduleJob::cmdUpdate_Click()",
         "Module_Common::SaveUnlessChanged(", "Module_Common::ExecTransaction(",
         "routingconfig/frmschedulejob.cpp: frmScheduleJob::cmdUpdate_Click runs Update without the checked "
         "road"},
        {"messaging/frmdmcodeinput.cpp", "bool frmDMCodeInput::cmdAdd_Click()",
         "Module_Common::AddUnlessKeyStored(", "Module_Common::ExecTransaction(",
         "messaging/frmdmcodeinput.cpp calls no keyed road"},
        {"serverlink/jobstatements.cpp", "QString BuildCourtesyBatch(", "GuardedBatch(", "QString(",
         "serverlink/jobstatements.cpp: BuildCourtesyBatch runs BuildCourtesyUpdate without the guarded "
         "road"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString text = ReadSource(QLatin1String(c.file));
        const qsizetype at = text.indexOf(QLatin1String(c.function));
        ASSERT_GE(at, 0) << "the function is in the source";
        const qsizetype call = text.indexOf(QLatin1String(c.road), at);
        const qsizetype next = text.indexOf(QLatin1String("\n}\n"), at);
        ASSERT_TRUE(call > at && call < next) << "the function calls its road";
        text.replace(call, qstrlen(c.road), QLatin1String(c.plain));
        const auto files = [&](const QString& name) {
            return name == QLatin1String(c.file) ? text : ReadSource(name);
        };
        const QString problems = Problems(sites, entries, files).join(u'\n');
        EXPECT_TRUE(problems.contains(QLatin1String(c.told))) << problems.toStdString();
    }
}
