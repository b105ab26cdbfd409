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
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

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
                                "ExecTransactionIfUnchanged|SaveUnlessDuplicate|AddUnlessKeyStored|"
                                "UpdateUnlessKeyStored)\\s*\\("));
const QRegularExpression kGuardedCall(QStringLiteral("\\b(GuardedBatch|JobAsSeenGuard)\\s*\\("));
const QRegularExpression kKeyedCall(QStringLiteral("\\bAddUnlessKeyStored\\s*\\("));

const QRegularExpression& RoadCall(const QString& road)
{
    return road == QLatin1String("checked")   ? kCheckedCall
           : road == QLatin1String("guarded") ? kGuardedCall
                                              : kKeyedCall;
}

// A source file as the scanner reads it: its code with every comment blanked out (string and
// character literals kept, lines where they were), and its string literals in order.
struct Literal {
    qsizetype start = 0; // the opening quote (or the R of a raw literal)
    qsizetype end = 0;   // just after the closing quote
    QString content;     // between the quotes (a raw literal: between its parentheses)
};
struct Source {
    QString code;
    QList<Literal> literals;
};

// One pass over the text as the compiler reads it: // and /* */ comments (not inside a literal),
// "..." literals with their escapes, R"delim(...)delim" raw literals, '...' character literals
// (a ' after a digit separates digits).
Source Lex(const QString& text)
{
    Source out;
    out.code = text;
    QString& code = out.code;
    const qsizetype n = text.size();
    const auto blank = [&code](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (code.at(k) != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype e = text.indexOf(QLatin1Char('\n'), i);
            e = e < 0 ? n : e;
            blank(i, e);
            i = e;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            e = e < 0 ? n : e + 2;
            blank(i, e);
            i = e;
        } else if (c == QLatin1Char('"') && i > 0 && text.at(i - 1) == QLatin1Char('R')) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i);
            const QString close = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
            qsizetype e = open < 0 ? -1 : text.indexOf(close, open);
            e = e < 0 ? n : e;
            out.literals << Literal{i - 1, std::min(n, e + close.size()), text.mid(open + 1, e - open - 1)};
            i = std::min(n, e + close.size());
        } else if (c == QLatin1Char('"') ||
                   (c == QLatin1Char('\'') && !(i > 0 && text.at(i - 1).isDigit()))) {
            qsizetype e = i + 1;
            while (e < n && text.at(e) != c && text.at(e) != QLatin1Char('\n'))
                e += text.at(e) == QLatin1Char('\\') ? 2 : 1;
            e = std::min(n, e);
            if (c == QLatin1Char('"'))
                out.literals << Literal{i, std::min(n, e + 1), text.mid(i + 1, e - i - 1)};
            i = e + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// What stands for a value spliced between two literals of one text (a table name composed at run
// time, a value).
const QChar kSpliced(0x1);

// How the code between two literals joins them into one text: "" (apart: two texts), the literals
// one after the other ("a" "b", QStringLiteral("a") + QStringLiteral("b")), or with a value
// spliced between them (QStringLiteral("a") + table + QStringLiteral("b")). A comma, a ? or :, a
// << or a statement's end at the level of the literals keeps them apart.
std::optional<QString> Joint(QStringView between)
{
    static const QRegularExpression wrappers(QStringLiteral(
        "\\b(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString|u8|u|U|L)\\b"));
    int depth = 0;
    int lowest = 0;
    bool plus = false;
    for (qsizetype k = 0; k < between.size(); ++k) {
        const QChar c = between.at(k);
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return std::nullopt;
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            lowest = std::min(lowest, --depth);
            continue;
        }
        if (depth > lowest)
            continue;
        const QChar next = k + 1 < between.size() ? between.at(k + 1) : QChar();
        if (c == QLatin1Char(',') || c == QLatin1Char('?') ||
            (c == QLatin1Char('<') && next == QLatin1Char('<')) ||
            (c == QLatin1Char(':') && next != QLatin1Char(':') &&
             (k == 0 || between.at(k - 1) != QLatin1Char(':'))))
            return std::nullopt;
        if (c == QLatin1Char('+') && next != QLatin1Char('='))
            plus = true;
    }
    QString rest = between.toString();
    rest.remove(wrappers);
    for (const QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('+')})
        rest.remove(c);
    if (rest.trimmed().isEmpty())
        return QString();
    if (!plus)
        return std::nullopt;
    return QString(kSpliced);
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
    if (line.isEmpty() ||
        !(line.at(0).isLetter() || line.at(0) == QLatin1Char('_') || line.at(0) == QLatin1Char('~')))
        return false;
    if (line.startsWith(QLatin1String("namespace")) || line.startsWith(QLatin1String("using ")))
        return false;
    return !DefinitionName(line).isEmpty();
}

// The writes a text of the sources begins or holds: "update tbX" ...; "*" for the table when the
// table's name is spliced in at run time (a value between two literals, a %1 of QString::arg).
QStringList WritesIn(const QString& text)
{
    static const QString table = QStringLiteral("(?:\\[?dbo\\]?\\.)?\\[?([#\\w]+|%\\w+|\\x{1})\\]?");
    static const QList<QPair<QString, QRegularExpression>> forms = {
        {QStringLiteral("update"),
         QRegularExpression(QStringLiteral("\\bupdate\\s+") + table + QStringLiteral("\\s*(?:set\\b|\\x{1})"),
                            QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("update"), QRegularExpression(QStringLiteral("\\bupdate\\s+(\\x{1})"),
                                                      QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"), QRegularExpression(QStringLiteral("\\bdelete\\s+from\\s+") + table,
                                                      QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"), QRegularExpression(QStringLiteral("\\bdelete\\s+(?!from\\b)") + table +
                                                          QStringLiteral("\\s+where\\b"),
                                                      QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("insert"),
         QRegularExpression(QStringLiteral("\\b(?:insert(?:\\s+or\\s+replace)?|replace)\\s+into\\s+") + table,
                            QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("delete"), QRegularExpression(QStringLiteral("\\btruncate\\s+table\\s+") + table,
                                                      QRegularExpression::CaseInsensitiveOption)},
    };
    // A verb at the very end of the text: the rest is composed at run time.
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
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            const QString write =
                verb + QLatin1Char(' ') +
                (name.startsWith(QLatin1Char('%')) || name == QString(kSpliced) ? QStringLiteral("*") : name);
            if (!out.contains(write))
                out << write;
        }
    }
    for (const auto& [verb, re] : composed)
        if (re.match(text).hasMatch() && !out.contains(verb + QStringLiteral(" *")))
            out << verb + QStringLiteral(" *");
    return out;
}

// The definition each line of a code is in (its name, "(file)" before the first one).
QStringList FunctionOfLines(const QString& code)
{
    QStringList out;
    QString function = QStringLiteral("(file)");
    for (const QString& line : code.split(QLatin1Char('\n'))) {
        if (StartsDefinition(line))
            function = DefinitionName(line);
        out << function;
    }
    return out;
}

// The write sites of one source file's text (file: its name in the sites): the literals joined
// into the texts the code composes of them, each text's writes at the line its verb is on.
QList<Site> ScanText(const QString& file, const QString& text)
{
    const Source source = Lex(text);
    const QStringList functions = FunctionOfLines(source.code);
    const auto lineOf = [&source](qsizetype at) {
        return int(QStringView(source.code).left(at).count(QLatin1Char('\n')));
    };
    QList<Site> out;
    const auto add = [&](const QString& composed, const QList<QPair<qsizetype, qsizetype>>& parts) {
        for (const QString& write : WritesIn(composed)) {
            // The literal the verb begins in.
            static const QRegularExpression verb(
                QStringLiteral("\\b(?:update|delete|insert|replace|truncate)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            qsizetype at = 0;
            for (auto it = verb.globalMatch(composed); it.hasNext();) {
                const auto m = it.next();
                if (write.startsWith(m.captured(0).toLower().left(6)) ||
                    (write.startsWith(QLatin1String("insert")) &&
                     m.captured(0).compare(QLatin1String("replace"), Qt::CaseInsensitive) == 0) ||
                    (write.startsWith(QLatin1String("delete")) &&
                     m.captured(0).compare(QLatin1String("truncate"), Qt::CaseInsensitive) == 0)) {
                    at = m.capturedStart();
                    break;
                }
            }
            qsizetype literalStart = parts.first().second;
            for (const auto& [offset, start] : parts)
                if (offset <= at)
                    literalStart = start;
            const int line = lineOf(literalStart);
            Site s{file, functions.value(line), write, line + 1};
            const bool known =
                std::any_of(out.cbegin(), out.cend(), [&](const Site& o) { return o.Key() == s.Key(); });
            if (!known)
                out << s;
        }
    };
    QString composed;
    QList<QPair<qsizetype, qsizetype>> parts; // where each literal begins in the text, and in the file
    for (qsizetype k = 0; k < source.literals.size(); ++k) {
        const Literal& l = source.literals.at(k);
        if (k > 0) {
            const Literal& before = source.literals.at(k - 1);
            const std::optional<QString> joint =
                Joint(QStringView(source.code).mid(before.end, l.start - before.end));
            if (!joint) {
                add(composed, parts);
                composed.clear();
                parts.clear();
            } else {
                composed += *joint;
            }
        }
        parts << qMakePair(composed.size(), l.start);
        composed += l.content;
    }
    if (!parts.isEmpty())
        add(composed, parts);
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

// The scanned sources, by their names relative to the source folder.
QStringList SourceFiles()
{
    QStringList out;
    const QDir root(SourceDir());
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kNotScanned.contains(folder) || folder.startsWith(QLatin1String("build")) ||
            folder.startsWith(QLatin1Char('.')))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << root.relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

QString ReadSource(const QString& relative) { return ReadText(QDir(SourceDir()).filePath(relative)); }

QList<Site> ScanSources()
{
    QList<Site> out;
    for (const QString& file : SourceFiles())
        out << ScanText(file, ReadSource(file));
    return out;
}

const QStringList kRoads = {QStringLiteral("checked"), QStringLiteral("guarded"), QStringLiteral("keyed"),
                            QStringLiteral("new-row"), QStringLiteral("exempt"),  QStringLiteral("pending")};

// One definition of a source file: the name StartsDefinition finds and its lines up to the next
// definition, its comments blanked out.
struct Definition {
    QString name;
    QString body;
};

QList<Definition> Definitions(const QString& text)
{
    QList<Definition> out;
    for (const QString& line : Lex(text).code.split(QLatin1Char('\n'))) {
        if (StartsDefinition(line))
            out << Definition{DefinitionName(line), QString()};
        if (!out.isEmpty())
            out.last().body += line + QLatin1Char('\n');
    }
    return out;
}

QString LastPart(const QString& name) { return name.section(QStringLiteral("::"), -1); }

// The calls of a function (not of a member of that name: a statement builder is a free function).
QRegularExpression CallOf(const QString& function)
{
    return QRegularExpression(QStringLiteral("(?<![\\w~.>])") +
                              QRegularExpression::escape(LastPart(function)) + QStringLiteral("\\s*\\("));
}

bool Calls(const QString& body, const QString& function) { return CallOf(function).match(body).hasMatch(); }

// Where the arguments of each call a pattern finds end (just after its closing parenthesis).
QList<QPair<qsizetype, qsizetype>> CallSpans(const QString& body, const QRegularExpression& call)
{
    QList<QPair<qsizetype, qsizetype>> out;
    for (auto it = call.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        int depth = 0;
        qsizetype k = m.capturedEnd() - 1; // the opening parenthesis
        for (; k < body.size(); ++k) {
            if (body.at(k) == QLatin1Char('('))
                ++depth;
            else if (body.at(k) == QLatin1Char(')') && --depth == 0)
                break;
        }
        out << qMakePair(m.capturedStart(), k + 1);
    }
    return out;
}

// The runners that run a statement as it is given, on no checked road.
const QRegularExpression
    kBareRunner(QStringLiteral("\\b(ExecTransaction|ExecQuery|ExecQuerySMS|ExecOnSharedConnection|"
                               "ExecWriteReading|ExecStatement|ExecCounted|"
                               "RunOnConnectionOfItsOwn|SendQueryWithoutRSCmd|SendQueryAndWait)\\s*\\("));

// The bare runner a function body runs the site's function beside (""): a call of a bare runner in a
// body where a call of the function stands outside the arguments of every call of the road (the
// statement reaches the bare runner, or may: a value built beside the road's call).
QString BareBeside(const QString& body, const QString& function, const QRegularExpression& road)
{
    const QRegularExpressionMatch bare = kBareRunner.match(body);
    if (!bare.hasMatch())
        return QString();
    const QList<QPair<qsizetype, qsizetype>> roads = CallSpans(body, road);
    for (auto it = CallOf(function).globalMatch(body); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        const bool inRoad = std::any_of(roads.cbegin(), roads.cend(), [at](const auto& span) {
            return at > span.first && at < span.second;
        });
        if (!inRoad)
            return bare.captured(1);
    }
    return QString();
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
    // The road's call, or a call of a runner function named.
    QStringList roadNames{call.pattern()};
    for (const QString& r : runnerFunctions)
        roadNames << CallOf(r.section(QLatin1Char('@'), 0, 0)).pattern();
    const QRegularExpression roadCall(QStringLiteral("(?:") + roadNames.join(QStringLiteral(")|(?:")) +
                                      QLatin1Char(')'));
    const auto takesRoad = [&](const QString& body) { return roadCall.match(body).hasMatch(); };
    // A function that runs the statement takes the road, and runs no bare runner beside it.
    const auto check = [&](const Definition& d) {
        if (!takesRoad(d.body)) {
            problems << at + QStringLiteral("%1: %2 runs %3 without the %4 road")
                                 .arg(runner, d.name, LastPart(function), road);
        } else if (const QString bare = BareBeside(d.body, function, roadCall); !bare.isEmpty()) {
            problems << at + QStringLiteral(
                                 "%1: %2 runs %3 beside a bare %4: a function that runs the statement "
                                 "runs it on the %5 road alone")
                                 .arg(runner, d.name, LastPart(function), bare, road);
        }
    };
    // The site's own function in the runner, when it runs its statement there.
    for (const Definition& d : defs)
        if (d.name == function && takesRoad(d.body)) {
            if (const QString bare = kBareRunner.match(d.body).captured(1); !bare.isEmpty())
                problems << at + QStringLiteral(
                                     "%1: %2 runs its statement beside a bare %3: a function that runs "
                                     "the statement runs it on the %4 road alone")
                                     .arg(runner, d.name, bare, road);
            return problems;
        }
    bool used = false;
    for (const Definition& d : defs) {
        if (LastPart(d.name) == LastPart(function) || !Calls(d.body, function))
            continue;
        used = true;
        check(d);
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

// The files a checked, guarded or keyed line names as the runners of its site ("by <file> ..., <file> ...").
QStringList RunnerFiles(const Entry& e)
{
    QStringList out;
    if (!e.note.startsWith(QLatin1String("by ")))
        return out;
    for (const QString& item : e.note.mid(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << item.trimmed().section(QLatin1Char(' '), 0, 0);
    return out;
}

// The functions that run a checked, guarded or keyed site's statement from a file its line does not
// name (files: every source scanned). A file that runs the site's function includes its header (or is
// its own file, where only another site's function may compose it).
QStringList UnnamedRunners(const QList<Entry>& entries, const QStringList& files,
                           const std::function<QString(const QString&)>& readFile)
{
    static const QRegularExpression include(QStringLiteral("#\\s*include\\s*\"([^\"]+)\""));
    QHash<QString, QString> code;
    QHash<QString, QSet<QString>> includes;
    for (const QString& f : files) {
        const QString text = readFile(f);
        code.insert(f, Lex(text).code);
        QSet<QString>& in = includes[f];
        for (auto it = include.globalMatch(text); it.hasNext();)
            in.insert(it.next().captured(1));
    }
    QSet<QString> sitesOfFile; // "file | function" of every listed site
    for (const Entry& e : entries)
        sitesOfFile.insert(e.key.section(QStringLiteral(" | "), 0, 1));
    QStringList problems;
    QSet<QString> told;
    for (const Entry& e : entries) {
        if (e.road != QLatin1String("checked") && e.road != QLatin1String("guarded") &&
            e.road != QLatin1String("keyed"))
            continue;
        const QString file = e.key.section(QStringLiteral(" | "), 0, 0);
        const QString function = e.key.section(QStringLiteral(" | "), 1, 1);
        const QString header = file.left(file.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".h");
        const QStringList runners = RunnerFiles(e);
        // A site whose own function takes the road (a batch it guards itself) may be run from anywhere.
        const QList<Definition> own = Definitions(code.contains(file) ? code.value(file) : readFile(file));
        const bool selfGuarded = std::any_of(own.cbegin(), own.cend(), [&](const Definition& d) {
            return d.name == function && RoadCall(e.road).match(d.body).hasMatch();
        });
        if (selfGuarded)
            continue;
        for (const QString& f : files) {
            if (f == header || runners.contains(f) || (f != file && !includes.value(f).contains(header)) ||
                !Calls(code.value(f), function))
                continue;
            for (const Definition& d : Definitions(code.value(f))) {
                if (LastPart(d.name) == LastPart(function) || !Calls(d.body, function))
                    continue;
                if (f == file && sitesOfFile.contains(file + QStringLiteral(" | ") + d.name))
                    continue; // one listed site's statement built of another's
                const QString problem =
                    f == file
                        ? QStringLiteral("%1: %2 builds %3 (writesites.txt:%4) and is no site of the list: "
                                         "a statement of the %5 road is built in a listed site only")
                              .arg(f, d.name, LastPart(function))
                              .arg(e.line)
                              .arg(e.road)
                        : QStringLiteral("%1: %2 runs %3, and writesites.txt:%4 does not name %1 as a runner "
                                         "of it: run it on the %5 road and add \"%1\" to the line's \"by\"")
                              .arg(f, d.name, LastPart(function))
                              .arg(e.line)
                              .arg(e.road);
                if (!told.contains(problem))
                    problems << problem;
                told.insert(problem);
            }
        }
    }
    return problems;
}

// What is wrong between the sites found and the list (nothing: empty). readFile gives a source
// file's text by its relative name, for the check that a checked or guarded site's runner calls
// its road; files are the sources scanned, for the check that no other file runs its statement.
QStringList Problems(const QList<Site>& sites, const QList<Entry>& entries, const QStringList& files,
                     const std::function<QString(const QString&)>& readFile)
{
    QStringList problems = UnnamedRunners(entries, files, readFile);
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

} // namespace

// The scanner: the forms of a write it finds, by the definition it is in, and the texts it leaves:
// a verb split over two literals, a table given as %1 or spliced in, a line of code that begins
// with "*" are found; a comment is no write.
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
        "    QStringList out{QStringLiteral(\"Delete tbB where a = 1\"), QStringLiteral(\"delete from "
        "[dbo].[tbC] where\")};\n"
        "    out << QStringLiteral(\"Insert into \") + table + QStringLiteral(\" (a) values (1)\");\n"
        "    return out;\n"
        "}\n"
        "void Labels()\n"
        "{\n"
        "    Report(\"frmX - Delete tbD : \", \"frmX - Update\", \"Update again later\", \"INSERT\");\n"
        "    Run(\"TRUNCATE TABLE tbE\", \"insert or replace into tbF (a) values (1)\");\n"
        "}\n"
        "/* update tbCommented set a = 1\n"
        " * delete from tbCommented */\n"
        "void Out(QString* sql, const QString& t, bool q)\n"
        "{\n"
        "    *sql = QStringLiteral(\"update tbG set a = '*/'\");\n"
        "    *sql = QStringLiteral(\"update %1 set a = 1\").arg(t);\n"
        "    *sql = QStringLiteral(\"delete \") +\n"
        "           QStringLiteral(\"from tbH where a = \") + t;\n"
        "    *sql = \"insert \" \"into tbI (a) values (1)\";\n"
        "    *sql = (q ? QStringLiteral(\"Failed to update \") : QStringLiteral(\"Saved \")) + t + "
        "QStringLiteral(\" rows\");\n"
        "    const QChar quote = '\"';\n"
        "    *sql = QStringLiteral(\"select 1\");\n"
        "}\n");
    QStringList found;
    for (const Site& s : ScanText(QStringLiteral("x.cpp"), text))
        found << s.function + QLatin1Char(':') + s.write + QLatin1Char('@') + QString::number(s.line);
    EXPECT_EQ(found, (QStringList{"Change:update tbA@6", "Module::Remove:delete tbB@10",
                                  "Module::Remove:delete tbC@10", "Module::Remove:insert *@11",
                                  "Labels:delete tbE@17", "Labels:insert tbF@17", "Out:update tbG@23",
                                  "Out:update *@24", "Out:delete tbH@25", "Out:insert tbI@27"}));
}

// The comparison: an unlisted site fails and says what to do; a stale line, an unknown road, an
// exempt site without its reason, a checked site whose runner calls no road or runs a bare runner
// beside it, and a file the line does not name that runs the site's statement fail too.
TEST(WriteSites, AnUnlistedSiteOrAFalseLineFails)
{
    const QList<Site> sites = {{"a/x.cpp", "Change", "update tbA", 6}, {"a/x.cpp", "Remove", "delete tbB", 9}};
    const auto files = [](const QString& name) {
        if (name == QLatin1String("a/w.cpp"))
            return QStringLiteral(
                "#include \"a/x.h\"\nvoid W::cmdUpdate_Click()\n{\n    SaveUnlessChanged(this, "
                "label, guards, {Change(id)}, what);\n}\n");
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
        // The function calls the road, and a bare runner beside it.
        if (name == QLatin1String("a/beside.cpp"))
            return QStringLiteral("void W::cmdUpdate_Click()\n{\n    SaveUnlessChanged(this, label, guards, "
                                  "{Other(id)}, what);\n"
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
        // A file the line does not name runs the statement; a member of that name is another's.
        if (name == QLatin1String("a/y.cpp"))
            return QStringLiteral(
                "#include \"a/x.h\"\nvoid Y::Fix()\n{\n    ExecTransaction({X::Change(id)}, err);\n"
                "    rs.Change(1);\n}\n");
        if (name == QLatin1String("a/z.cpp"))
            return QStringLiteral("void Z::Fix()\n{\n    rs->Change(1);\n}\n");
        return QString();
    };
    const QStringList scanned{"a/x.cpp", "a/x.h", "a/w.cpp", "a/z.cpp"};
    QStringList problems;
    const QList<Entry> good = ParseList(QStringLiteral("# comment\n"
                                                       "a/x.cpp | Change | update tbA | checked | by a/w.cpp\n"
                                                       "a/x.cpp | Remove | delete tbB | exempt | the station's own rows\n"),
                                        problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(Problems(sites, good, scanned, files), QStringList{});
    const QList<Entry> byRunner =
        ParseList(QStringLiteral("a/x.cpp | Change | update tbA | checked | by a/run.cpp W::Run\n"
                                 "a/x.cpp | Remove | delete tbB | exempt | why\n"),
                  problems);
    EXPECT_EQ(Problems(sites, byRunner, {"a/x.cpp", "a/run.cpp"}, files), QStringList{});

    const QStringList unlisted = Problems(sites, good.mid(0, 1), scanned, files);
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
        {"a/x.cpp | Change | update tbA | checked | by a/beside.cpp\n",
         "a/beside.cpp: W::cmdUpdate_Click runs Change beside a bare ExecTransaction"},
        {"a/x.cpp | Change | update tbA | checked | by a/run.cpp\n",
         "a/run.cpp: W::cmdUpdate_Click runs Change without the checked road"},
        {"a/x.cpp | Change | update tbA | checked | by a/run.cpp W::Gone\n",
         "a/run.cpp has no function W::Gone"},
        {"a/x.cpp | Change | update tbA | checked | by a/other.cpp\n", "a/other.cpp does not use Change"},
        {"a/x.cpp | Change | update tbA | checked | by a/w.cpp\n",
         "a/y.cpp: Y::Fix runs Change, and writesites.txt:1 does not name a/y.cpp as a runner of it"},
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
        p << Problems(sites, entries, scanned + QStringList{"a/y.cpp"}, files);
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
    problems << Problems(sites, entries, SourceFiles(), &ReadSource);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The census on a copy of a source changed in one place: a checked call made plain, a bare runner
// added beside a checked call, a listed statement run bare from a file the list does not name, a
// write whose table is given as %1, whose verb is split over two literals, or on a line that begins
// with "*", and the courtesy call's mark sent without its guard. Each fails, naming the place.
TEST(WriteSites, ACopyOfASourceChangedInOnePlaceFails)
{
    const QString list = ReadText(SourceDir() + QStringLiteral("/tests/foundation/writesites.txt"));
    QStringList parsed;
    const QList<Entry> entries = ParseList(list, parsed);
    const QStringList sources = SourceFiles();
    const QList<Site> sites = ScanSources();
    const QString added = QStringLiteral("[added]");
    const struct {
        const char* name;
        const char* file;
        const char* function; // the definition changed (the text added after it, for a new one)
        const char* from;     // the text there that changes ("[added]": inserted before its end)
        const char* to;
        const char* told;
    } cases[] = {
        {"CheckedCallMadePlain", "routingconfig/frmschedulejob.cpp", "void frmScheduleJob::cmdUpdate_Click()",
         "Module_Common::UpdateUnlessKeyStored(", "Module_Common::ExecTransaction(",
         "routingconfig/frmschedulejob.cpp: frmScheduleJob::cmdUpdate_Click runs Update without the checked "
         "road"},
        {"KeyedCallMadePlain", "messaging/frmdmcodeinput.cpp", "bool frmDMCodeInput::cmdAdd_Click()",
         "Module_Common::AddUnlessKeyStored(", "Module_Common::ExecTransaction(",
         "messaging/frmdmcodeinput.cpp calls no keyed road"},
        {"GuardedCallMadePlain", "serverlink/jobstatements.cpp", "QString BuildCourtesyBatch(",
         "GuardedBatch(", "QString(",
         "serverlink/jobstatements.cpp: BuildCourtesyBatch runs BuildCourtesyUpdate without the guarded "
         "road"},
        {"BareRunnerBesideACheckedCall", "routingconfig/frmdivert.cpp", "void frmDivert::cmdUpdate_Click()",
         "[added]", "    QString bare;\n    Module_Common::ExecTransaction({RS::DivertDelete(id)}, bare);\n",
         "routingconfig/frmdivert.cpp: frmDivert::cmdUpdate_Click runs DivertDelete beside a bare "
         "ExecTransaction"},
        {"ListedStatementRunFromAFileNotNamed", "routingconfig/frmescalation.cpp",
         "void frmEscalation::cmdUpdate_Click()", "[added]",
         "    QString bare;\n    Module_Common::ExecTransaction({RS::JobUpdate(QStringLiteral(\"1001\"), "
         "QString(), QString())}, bare);\n",
         "routingconfig/frmescalation.cpp: frmEscalation::cmdUpdate_Click runs JobUpdate, and "
         "writesites.txt:"},
        {"TableGivenAsAnArgument", "routingconfig/routingstatements.cpp", "QStringList ExpiryRewrite(",
         "[added]", "    (void)QStringLiteral(\"update %1 set JobDetail = ''\").arg(code);\n",
         "routingconfig/routingstatements.cpp | ExpiryRewrite | update * | checked | by"},
        {"VerbSplitOverTwoLiterals", "routingconfig/routingstatements.cpp", "QStringList ExpiryRewrite(",
         "[added]",
         "    (void)(QStringLiteral(\"update \") + QStringLiteral(\"tbJobExpireByJob set nExpireTimer = "
         "0\"));\n",
         "routingconfig/routingstatements.cpp | ExpiryRewrite | update tbJobExpireByJob | checked | by"},
        {"LineBeginningWithAStar", "routingconfig/frmeditjob.cpp", "void frmEditJob::ClearBoxes()", "[added]",
         "    QString statement;\n    QString* sql = &statement;\n"
         "    *sql = QStringLiteral(\"delete from tbJobExpireByJob where nExpireLevel > 6\");\n",
         "routingconfig/frmeditjob.cpp | frmEditJob::ClearBoxes | delete tbJobExpireByJob | checked | by"},
        {"CourtesyMarkWithoutItsGuard", "joblookup/frmcourtesy.cpp", "bool frmCourtesy::MarkOnly(",
         "JobStatements::GuardedBatch(", "JobStatements::AsBatch(",
         "joblookup/frmcourtesy.cpp calls no guarded road"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QLatin1String(c.file);
        QString text = ReadSource(file);
        const qsizetype at = text.indexOf(QLatin1String(c.function));
        ASSERT_GE(at, 0) << "the function is in the source";
        const qsizetype end = text.indexOf(QLatin1String("\n}\n"), at);
        ASSERT_GT(end, at);
        if (QLatin1String(c.from) == added) {
            text.insert(end + 1, QLatin1String(c.to));
        } else {
            const qsizetype change = text.indexOf(QLatin1String(c.from), at);
            ASSERT_TRUE(change > at && change < end) << "the function holds the text that changes";
            text.replace(change, qstrlen(c.from), QLatin1String(c.to));
        }
        const auto files = [&](const QString& name) { return name == file ? text : ReadSource(name); };
        QList<Site> copy;
        for (const Site& s : sites)
            if (s.file != file)
                copy << s;
        copy << ScanText(file, text);
        const QString problems = Problems(copy, entries, sources, files).join(u'\n');
        EXPECT_TRUE(problems.contains(QLatin1String(c.told))) << problems.toStdString();
    }
}
