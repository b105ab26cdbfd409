// The report engine: report files, reading the rows, and the application object.
#include "reportengine.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/odbcstatement.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <cmath>

namespace Reports {

// Only the object names given when the section was built take a picture. An unknown name returns
// false and changes nothing; a second picture for the same object replaces the first.
bool ReportSection::SetFormattedPicture(const QString& object, const QImage& picture)
{
    if (!objects_.contains(object))
        return false;
    pictures_.insert(object, picture);
    return true;
}

// ---- the application object ------------------------------------------------------------------

ReportApplication::ReportApplication()
    : login_(Module_Common::MainConnectionLogin())
{
    // The counter is shared by all the application objects and atomic, so each gets a connection
    // name of its own (olv_report_1, olv_report_2 ...) even when they are made on different
    // threads. Two objects under one name would close each other's connection.
    static std::atomic<int> counter{0};
    connectionName_ = QStringLiteral("olv_report_%1").arg(++counter);
}

ReportApplication::~ReportApplication() { Module_Common::RemoveConnection(connectionName_); }

bool ReportApplication::LogOnServer()
{
    if (LoggedOn())
        return true;
    // A connection that was opened once and has since closed can still be registered under this
    // name, so it is removed before a new one is opened in its place.
    Module_Common::RemoveConnection(connectionName_);
    return Module_Common::OpenConnection(connectionName_, login_);
}

void ReportApplication::LogOff() { Module_Common::RemoveConnection(connectionName_); }

bool ReportApplication::LoggedOn() const
{
    // The false argument keeps QSqlDatabase::database from opening a closed connection, which
    // would turn this question into a logon. The contains check comes first so that an
    // unregistered name is not asked for.
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

// Hands out the connection as it is, without opening it: before LogOnServer has succeeded the
// result is not an open database.
QSqlDatabase ReportApplication::Connection() const { return QSqlDatabase::database(connectionName_, false); }

// Returns null with errText set when the file cannot be read or one of its sub-reports has no
// query. The query of the report itself is checked in ReadReportFile, those of the sub-reports in
// FromJson.
std::unique_ptr<ReportDocument> ReportApplication::OpenReport(const QString& path, QString& errText)
{
    QJsonObject definition;
    if (!ReadReportFile(path, definition, errText))
        return nullptr;
    return ReportDocument::FromJson(definition, path, errText);
}

bool ReadReportFile(const QString& path, QJsonObject& definition, QString& errText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errText = QStringLiteral("The report file %1 could not be opened.").arg(path);
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file holding valid JSON that is an array and not an object is refused here too; the
    // parser's own message and offset are then those of a parse without error.
    if (doc.isNull() || !doc.isObject()) {
        errText = QStringLiteral("The report file %1 is not a report: %2 at offset %3.")
                      .arg(path, parseError.errorString())
                      .arg(parseError.offset);
        return false;
    }
    definition = doc.object();
    if (!definition.value(QStringLiteral("sql")).isString()) {
        errText = QStringLiteral("The report file %1 has no query.").arg(path);
        return false;
    }
    return true;
}

// ---- the load's state -------------------------------------------------------------------------

void LoadState::SetInterrupt(std::function<void()> interrupt)
{
    {
        // The lock is held only for the exchange and let go before the notify, so that an
        // Interrupt woken by it can take the lock at once. While Interrupt is inside a call of the
        // old function, this waits for that call to end.
        const std::lock_guard<std::mutex> lock(interruptLock_);
        interrupt_ = std::move(interrupt);
    }
    disarmed_.notify_all();
}

// Gives the armed interrupt again and again until the reading thread disarms it, since one given
// just before the statement starts may have no effect. It returns at once when nothing is armed. A
// statement that ends 50 ms after the first call gets about three, at 0, 20 and 40 ms.
void LoadState::Interrupt()
{
    std::unique_lock<std::mutex> lock(interruptLock_);
    while (interrupt_) {
        // Called with the lock held, so the statement it refers to cannot be destroyed meanwhile:
        // its owner must first get through SetInterrupt. For the same reason the interrupt must
        // not call SetInterrupt itself, which would lock the mutex twice.
        interrupt_();
        interruptsGiven.fetch_add(1);
        // The wait lets go of the lock, which is the moment when SetInterrupt can disarm. It ends
        // early once the interrupt is empty; after 20 ms with one still armed, the loop gives it
        // again.
        if (disarmed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !interrupt_; }))
            break;
    }
}

// ---- the report object ------------------------------------------------------------------------

ReportDocument::ReportDocument() = default;
ReportDocument::~ReportDocument() = default;

// Builds the report and, by calling itself, its sub-reports to any depth. One sub-report without a
// query makes the whole report fail, so a caller never gets a report with some of them left out.
std::unique_ptr<ReportDocument> ReportDocument::FromJson(const QJsonObject& definition, const QString& path,
                                                         QString& errText)
{
    auto doc = std::make_unique<ReportDocument>();
    doc->definition_ = definition;
    doc->path_ = path;
    doc->name_ = definition.value(QStringLiteral("name")).toString();
    for (const QJsonValue& v : definition.value(QStringLiteral("subreports")).toArray()) {
        const QJsonObject sub = v.toObject();
        if (!sub.value(QStringLiteral("sql")).isString()) {
            errText = QStringLiteral("A sub-report of %1 has no query.").arg(path);
            return nullptr;
        }
        auto child = FromJson(sub, path, errText);
        if (!child)
            return nullptr;
        doc->subreports_.push_back(std::move(child));
    }
    const QJsonObject pictures = definition.value(QStringLiteral("pictures")).toObject();
    if (!pictures.isEmpty()) {
        QStringList objects;
        for (const QJsonValue& o : pictures.value(QStringLiteral("objects")).toArray())
            objects << o.toString();
        // The file describes at most one section with pictures, so sections_ holds one entry or
        // none, and Section returns null for any other name.
        doc->sections_.push_back(
            std::make_unique<ReportSection>(pictures.value(QStringLiteral("section")).toString(), objects));
    }
    return doc;
}

ReportDocument* ReportDocument::OpenSubreport(const QString& name)
{
    for (auto& sub : subreports_)
        if (sub->name_ == name)
            return sub.get();
    return nullptr;
}

ReportSection* ReportDocument::Section(const QString& name)
{
    for (auto& s : sections_)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

// Collects what a selection formula may refer to. The tables are found by the word after each FROM
// or JOIN: "FROM calls c JOIN sites s" gives calls and sites, not the aliases. A parenthesis after
// FROM does not match, but the FROM inside it does. Formula names are kept in lower case.
FormulaScope ReportDocument::Scope() const
{
    FormulaScope scope;
    static const QRegularExpression tables(QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = tables.globalMatch(definition_.value(QStringLiteral("sql")).toString()); it.hasNext();) {
        const QString t = it.next().captured(1);
        if (!scope.tables.contains(t, Qt::CaseInsensitive))
            scope.tables << t;
    }
    const QJsonObject formulas = definition_.value(QStringLiteral("formulas")).toObject();
    for (auto it = formulas.begin(); it != formulas.end(); ++it)
        scope.formulas.insert(it.key().toLower(), it.value().toString());
    return scope;
}

bool ReportDocument::SelectionCondition(SqlDialect::Target target, SqlCondition& out, QString& errText) const
{
    return TranslateFormula(formula_, Scope(), target, out, errText);
}

namespace {

// Reads exactly n characters, so the caller must have checked the length. Anything but 0 to 9
// gives -1, which QDate refuses as a month or day and QTime as an hour, minute or second.
int Digits(const QChar* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

// Every moment is marked UTC whatever the station's time zone, so that the difference of two of
// them is plain clock time: in local time, a span across a daylight saving change would come out
// an hour off. Types other than a date, a date with time or a text give an invalid moment.
QDateTime ReportMoment(const QVariant& v)
{
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime)
        return v.toDateTime();
    if (type == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    if (type != QMetaType::QString)
        return {};
    // "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-ddThh:mm:ss", read by hand: a report
    // reads tens of thousands of them.
    const QString s = v.toString();
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return {};
    const QChar* p = s.constData();
    const QDate day(Digits(p, 4), Digits(p + 5, 2), Digits(p + 8, 2));
    if (!day.isValid())
        return {};
    QTime time(0, 0);
    // Text after the 19th character, such as a fraction of a second, is not looked at.
    if (s.size() >= 19 && (s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T')) &&
        s[13] == QLatin1Char(':') && s[16] == QLatin1Char(':')) {
        time = QTime(Digits(p + 11, 2), Digits(p + 14, 2), Digits(p + 17, 2));
        if (!time.isValid())
            return {};
    }
    return QDateTime(day, time, Qt::UTC);
}

namespace {

// The derived values of one row.
void Derive(const QJsonArray& derived, ReportRow& row)
{
    // The derived values are worked out in the order of the file and each is put into the row at
    // once, so a later one can take an earlier one as its source. One named like a column replaces
    // that column's value.
    for (const QJsonValue& v : derived) {
        const QJsonObject d = v.toObject();
        const QString name = d.value(QStringLiteral("name")).toString().toLower();
        const QString fn = d.value(QStringLiteral("fn")).toString();
        const QVariant from = row.value(d.value(QStringLiteral("from")).toString().toLower());
        QVariant value;
        if (fn == QLatin1String("day")) {
            const QDateTime m = ReportMoment(from);
            // The C locale gives English day and month names on every station, whatever its
            // regional settings. A moment that cannot be read gives an empty text.
            value =
                m.isValid() ? QLocale::c().toString(m.date(), QStringLiteral("ddd dd/MMM/yyyy")) : QString();
        } else if (fn == QLatin1String("hour")) {
            const QDateTime m = ReportMoment(from);
            value = m.isValid() ? QStringLiteral("%1:00").arg(m.time().hour(), 2, 10, QLatin1Char('0'))
                                : QString();
        } else if (fn == QLatin1String("month")) {
            const QDateTime m = ReportMoment(from);
            value = m.isValid() ? QLocale::c().monthName(m.date().month(), QLocale::ShortFormat) : QString();
        } else if (fn == QLatin1String("minutes")) {
            const QDateTime a = ReportMoment(from);
            const QDateTime b = ReportMoment(row.value(d.value(QStringLiteral("to")).toString().toLower()));
            // From 10:00:00 to 10:01:30 is 90 seconds, so 1.5; an end before the start gives a
            // negative number. With either moment missing the value stays a null QVariant, which
            // is not the same as 0 minutes.
            if (a.isValid() && b.isValid())
                value = double(a.secsTo(b)) / 60.0;
        } else if (fn == QLatin1String("number")) {
            bool ok = false;
            const double n = from.toString().trimmed().toDouble(&ok);
            value = ok ? n : 0.0;
        } else if (fn == QLatin1String("map")) {
            const QJsonObject map = d.value(QStringLiteral("map")).toObject();
            const QString key = from.toString().trimmed();
            // A key that is not in the map gives the "otherwise" text, or the key itself when the
            // file names none.
            value = map.contains(key) ? map.value(key).toString()
                                      : d.value(QStringLiteral("otherwise")).toString(key);
        } else if (fn == QLatin1String("concat")) {
            QStringList parts;
            for (const QJsonValue& p : d.value(QStringLiteral("parts")).toArray()) {
                const QString t = row.value(p.toString().toLower()).toString().trimmed();
                // Empty parts are left out together with their separator: "A", "" and "B" give "A
                // - B".
                if (!t.isEmpty())
                    parts << t;
            }
            value = parts.join(d.value(QStringLiteral("separator")).toString(QStringLiteral(" - ")));
        }
        row.insert(name, value);
    }
}

} // namespace

bool ReportDocument::ComposeSql(SqlDialect::Target target, const QString& formula, QString& sql,
                                QVariantList& values, QString& errText) const
{
    const FormulaScope scope = Scope();
    SqlCondition condition;
    if (!TranslateFormula(formula, scope, target, condition, errText))
        return false;
    sql = definition_.value(QStringLiteral("sql")).toString();
    // The named formulas go in before the selection. The brackets keep each one whole inside a
    // larger expression: "a + b" put into "{@x} * 2" gives "(a + b) * 2".
    for (auto it = scope.formulas.begin(); it != scope.formulas.end(); ++it)
        sql.replace(QStringLiteral("{@") + it.key() + QLatin1Char('}'),
                    QLatin1Char('(') + it.value() + QLatin1Char(')'), Qt::CaseInsensitive);
    // With no condition the placeholder becomes "1 = 1", so that a statement such as "WHERE
    // {selection} AND ..." stays valid and takes all rows. The brackets keep an OR within the
    // condition from mixing with what stands around it.
    sql.replace(QStringLiteral("{selection}"), condition.sql.isEmpty()
                                                   ? QStringLiteral("1 = 1")
                                                   : QLatin1Char('(') + condition.sql + QLatin1Char(')'));
    values = condition.values;
    return true;
}

// The loop shared by both roads: next steps to a row and value gives one column of it. A cancel is
// looked for before the first row, after every 256 rows and at the end.
template <typename Next, typename Value>
bool ReportDocument::FetchAll(Next next, Value value, qsizetype count, QVector<QVariantList>& fetched,
                              QString& errText) const
{
    if (!Tick()) {
        errText = CancelledText();
        return false;
    }
    while (next()) {
        QVariantList v;
        v.reserve(count);
        for (int i = 0; i < count; ++i)
            v.append(value(i));
        fetched.append(std::move(v));
        if ((fetched.size() & 0xff) == 0 && !Tick(0x100)) {
            errText = CancelledText();
            return false;
        }
    }
    // Counts the rows since the last full 256: for 600 rows the loop has reported 256 twice and
    // this adds 88. It also catches a cancel that came during the last rows.
    if (!Tick(fetched.size() & 0xff)) {
        errText = CancelledText();
        return false;
    }
    return true;
}

namespace {

// Disarms the load's interrupt when the statement ends (a cancel in progress is waited for).
struct InFlight {
    LoadState* state;
    void Disarm()
    {
        if (state)
            state->SetInterrupt({});
        // Once cleared, a second Disarm (the destructor's after an explicit one) does nothing, so
        // it cannot remove an interrupt that was armed since.
        state = nullptr;
    }
    ~InFlight() { Disarm(); }
};

} // namespace

bool ReportDocument::ReadOdbc(QSqlDatabase& db, const QString& text, const QVariantList& values, QStringList& names,
                              QVector<QVariantList>& fetched, QString& errText) const
{
    // A cancel stops the statement itself, in the database, not only at the next row: the
    // thread is let go at once and its connection closed, however long the database would take.
    // The statement runs through our own ODBC statement, whose cancel reaches only its
    // execution (a cancel beside another call on the statement would change it under this
    // thread) and is kept when it comes before; while the rows are fetched a cancel ends the
    // read at the next row.
    Module_Common::StoppableOdbcStatement statement(db);
    // Declared after the statement and so destroyed before it on every return: the interrupt holds
    // a reference to the statement and must be disarmed while that still exists.
    InFlight inFlight{state_};
    if (state_)
        state_->SetInterrupt([&statement] { statement.Stop(); });
    // A cancel that came before the interrupt was armed found nothing to stop, so it is looked for
    // here before any work is given to the database.
    if (Cancelled()) {
        errText = CancelledText();
        return false;
    }
    if (!statement.Prepare(text, values)) {
        errText = statement.LastError().text().trimmed();
        return false;
    }
    if (state_ && state_->beforeStatement)
        state_->beforeStatement();
    if (state_)
        statement.afterFirstRow = state_->whileFetching;
    const auto outcome = statement.Execute();
    if (outcome != Module_Common::StoppableOdbcStatement::Outcome::Executed || Cancelled()) {
        // A statement stopped by a cancel may end with an error of its own; the database's text is
        // shown only when it failed and nobody cancelled.
        errText = outcome == Module_Common::StoppableOdbcStatement::Outcome::Failed && !Cancelled()
                      ? statement.LastError().text().trimmed()
                      : CancelledText();
        return false;
    }
    for (const QString& name : statement.Names())
        names << name.toLower();
    if (!FetchAll([&statement] { return statement.Next(); }, [&statement](int i) { return statement.Value(i); },
                  names.size(), fetched, errText))
        return false;
    // A stopped statement can end the rows just as the last row does, so without this check a part
    // of the rows could pass for the whole report.
    if (statement.Stopped() || Cancelled()) {
        errText = CancelledText();
        return false;
    }
    if (statement.LastError().isValid()) { // the read broke off
        errText = statement.LastError().text().trimmed();
        return false;
    }
    return true;
}

bool ReportDocument::ReadQuery(QSqlDatabase& db, const QString& text, const QVariantList& values, QStringList& names,
                               QVector<QVariantList>& fetched, QString& errText) const
{
    QSqlQuery query(db);
    // The rows are stepped through once, from first to last, so Qt need not keep those already
    // passed.
    query.setForwardOnly(true);
    if (!query.prepare(text)) {
        errText = query.lastError().text().trimmed();
        return false;
    }
    // The embedded database's interrupt may come at any time while the connection is open, so
    // it stays armed while the rows are stepped through.
    InFlight inFlight{state_};
    // Armed before the cancel check below: a cancel before this point is seen by the check, one
    // after it by the interrupt. In the other order one could fall between the two.
    if (state_)
        state_->SetInterrupt(Module_Common::StatementInterrupt(query));
    if (Cancelled()) {
        errText = CancelledText();
        return false;
    }
    // The values are bound by position, so their order must be that of the placeholders in the
    // text.
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (state_ && state_->beforeStatement)
        state_->beforeStatement();
    if (!query.exec() || Cancelled()) {
        errText = Cancelled() ? CancelledText() : query.lastError().text().trimmed();
        return false;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    // The values first, the statement then finished: on the embedded database a read holds the
    // file's read lock, which a save of the program's windows waits for, until it ends.
    bool first = true;
    const auto next = [&] {
        if (!query.next())
            return false;
        if (first && state_ && state_->whileFetching)
            state_->whileFetching();
        first = false;
        return true;
    };
    if (!FetchAll(next, [&query](int i) { return query.value(i); }, names.size(), fetched, errText))
        return false;
    // next() returns false both at the end of the rows and on an error; only lastError tells them
    // apart.
    if (query.lastError().isValid()) { // the read broke off
        errText = query.lastError().text().trimmed();
        return false;
    }
    query.finish();
    return true;
}

// Translates the statement to the connection's dialect, reads all raw values by the road the
// connection needs, and only then builds the rows by name. On false, rows may be partly filled, so
// callers must go by the result.
bool ReportDocument::Execute(QSqlDatabase& db, const QString& sql, const QVariantList& values,
                             QVector<ReportRow>& rows, QString& errText) const
{
    const QString text = SqlDialect::Translate(sql, Module_Common::DialectOf(db), Module_Common::KeyMeaningOf(db).blanks);
    QStringList names;
    QVector<QVariantList> fetched;
    rows.clear();
    const bool read = Module_Common::OdbcConnectionHandle(db)
                          ? ReadOdbc(db, text, values, names, fetched, errText)
                          : ReadQuery(db, text, values, names, fetched, errText);
    if (!read)
        return false;
    const QJsonArray derived = definition_.value(QStringLiteral("derived")).toArray();
    rows.reserve(fetched.size());
    for (qsizetype r = 0; r < fetched.size(); ++r) {
        ReportRow row;
        row.reserve(names.size() + derived.size());
        // When two columns have the same name, as in a join selecting an id from both tables, the
        // first one is kept.
        for (int i = 0; i < names.size(); ++i)
            if (!row.contains(names[i]))
                row.insert(names[i], fetched[r][i]);
        // Frees the raw values as soon as their row is built, so that a large report is not held
        // twice in memory.
        fetched[r].clear();
        Derive(derived, row);
        rows.append(row);
        // Asks Cancelled and not Tick, since FetchAll has already counted these rows.
        if ((r & 0xff) == 0 && Cancelled()) {
            errText = CancelledText();
            return false;
        }
    }
    return true;
}

// Takes the formula as an argument and leaves formula_ and data_ alone, so that Read can run a
// linked sub-report once for each parent row with a different formula.
bool ReportDocument::RunQuery(QSqlDatabase& db, const QString& formula, QVector<ReportRow>& rows,
                              QString& errText) const
{
    QString sql;
    QVariantList values;
    if (!ComposeSql(Module_Common::DialectOf(db), formula, sql, values, errText))
        return false;
    return Execute(db, sql, values, rows, errText);
}

// Adds the rows to the load's count and returns false once the load is cancelled. Without a load
// state nothing is counted and the read goes on. The relaxed order is enough for a plain count
// that guards no other data.
bool ReportDocument::Tick(qint64 rows) const
{
    if (!state_)
        return true;
    if (rows)
        state_->rowsRead.fetch_add(rows, std::memory_order_relaxed);
    return !state_->Cancelled();
}

// The report and its sub-reports at every depth share one state, so a cancel stops whichever of
// them is reading and the rows of all go into one count. The state must outlive any read that uses
// it.
void ReportDocument::SetLoadState(LoadState* state)
{
    state_ = state;
    for (auto& sub : subreports_)
        sub->SetLoadState(state);
}

QString ReportDocument::CancelledText() { return QStringLiteral("The report was cancelled."); }

namespace {

// A link of the form "{table.column} = {field}": the sub-report's column and the parent's field.
bool SimpleLink(const QString& pattern, QString& column, QString& field)
{
    // "{calls.job} = {id}" gives the column calls.job and the field id. The pattern must be the
    // whole link: one with an "and", another operator or a constant does not match and is read row
    // by row.
    static const QRegularExpression simple(
        QStringLiteral("^\\s*\\{(\\w+\\.\\w+)\\}\\s*=\\s*\\{(\\w+)\\}\\s*$"));
    const auto m = simple.match(pattern);
    if (!m.hasMatch())
        return false;
    column = m.captured(1);
    field = m.captured(2);
    return true;
}

// A link value as the database compares it: numbers by value, texts without case (the tables
// compare texts without case on both roads).
QString LinkKey(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // The two sides of a link may come as different types: 12 as an integer and 12.0 as a double
    // both give "12", and "AbC" and "ABC" both give "abc". Without this, rows the database matched
    // would find no parent row here.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        return d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    default: return v.toString().toLower();
    }
}

} // namespace

// With the link "{calls.job} = {id}", "SELECT dur FROM calls WHERE {selection}" becomes "SELECT
// calls.job AS olv_link, dur FROM calls WHERE calls.job IN (SELECT olv_parent.id FROM (the
// parent's statement) olv_parent)". The bound values are the parent's, as its condition is inside.
bool ReportDocument::ReadLinkedOnce(QSqlDatabase& db, ReportDocument& sub, const QString& column,
                                    const QString& field, QString& errText) const
{
    // The sub-report's rows of every parent row in one statement: the sub-report's column in
    // the parent's own selection (its statement as a derived table, its order left out), each
    // row carrying its link value, then handed to the parent rows by that value.
    const SqlDialect::Target target = Module_Common::DialectOf(db);
    QString parentSql;
    QVariantList values;
    if (!ComposeSql(target, formula_, parentSql, values, errText))
        return false;
    static const QRegularExpression trailingOrder(QStringLiteral("\\s+ORDER\\s+BY\\s+[\\w.,\\s]+$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // Some databases, SQL Server among them, refuse an ORDER BY inside a derived table. Only one
    // at the very end made of plain column names is removed.
    parentSql.remove(trailingOrder);
    QString sql = sub.definition_.value(QStringLiteral("sql")).toString();
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\s+)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    // The parent's statement and its values go in once, so there must be exactly one place for
    // them.
    if (!m.hasMatch() || sql.count(QStringLiteral("{selection}")) != 1) {
        errText = QStringLiteral("The sub-report %1 cannot be read in one statement.").arg(sub.name_);
        return false;
    }
    // The match takes in a DISTINCT, so the link column goes in after it and the statement stays
    // valid.
    sql.insert(m.capturedEnd(), column + QStringLiteral(" AS olv_link, "));
    sql.replace(QStringLiteral("{selection}"), column + QStringLiteral(" IN (SELECT olv_parent.") + field +
                                                   QStringLiteral(" FROM (") + parentSql +
                                                   QStringLiteral(") olv_parent)"));
    QVector<ReportRow> rows;
    if (!sub.Execute(db, sql, values, rows, errText))
        return false;
    QHash<QString, QVector<ReportRow>> byKey;
    for (ReportRow& row : rows) {
        // take removes the link value from the row, so the report does not see a column its own
        // statement never named.
        const QString key = LinkKey(row.take(QStringLiteral("olv_link")));
        byKey[key].append(row);
    }
    const QString parentField = field.toLower();
    sub.linked_.reserve(data_.size());
    for (const ReportRow& row : std::as_const(data_)) {
        const QVariant v = row.value(parentField);
        // linked_ gets one entry for each parent row, in the order of data_, empty ones included,
        // as the two are matched by index. A null matches nothing in SQL; it is tested apart
        // because its key equals that of an empty text.
        sub.linked_.append(v.isNull() ? QVector<ReportRow>() : byKey.value(LinkKey(v)));
    }
    return true;
}

bool ReportDocument::Read(QSqlDatabase db, QString& errText)
{
    data_.clear();
    // Stays false until the report and all its sub-reports are read, so a read that fails halfway
    // does not count as read.
    read_ = false;
    if (IsEmpty())
        return true;
    if (!RunQuery(db, formula_, data_, errText))
        return false;
    for (auto& sub : subreports_) {
        const QJsonObject link = sub->definition_.value(QStringLiteral("link")).toObject();
        if (link.isEmpty()) {
            // A sub-report of its own: read once with its own formula.
            if (!sub->Read(db, errText))
                return false;
            continue;
        }
        // A linked sub-report: its formula names the parent row's values. A link of one column
        // to one field is read in one statement for all the rows; any other, row by row.
        sub->linked_.clear();
        const QString pattern = link.value(QStringLiteral("formula")).toString();
        QString column;
        QString field;
        if (SimpleLink(pattern, column, field)) {
            // Without parent rows there is nothing to link to, so no statement is run and the
            // sub-report counts as read with no rows.
            if (!data_.isEmpty() && !ReadLinkedOnce(db, *sub, column, field, errText))
                return false;
            sub->read_ = true;
            continue;
        }
        sub->linked_.reserve(data_.size());
        // Matches only a name without a dot, the parent's fields: in "{calls.site} = {site}" the
        // first stays for the formula translation and only {site} is replaced.
        static const QRegularExpression value(QStringLiteral("\\{(\\w+)\\}"));
        for (const ReportRow& row : std::as_const(data_)) {
            if (!Tick()) {
                errText = CancelledText();
                return false;
            }
            QString formula;
            qsizetype last = 0;
            for (auto it = value.globalMatch(pattern); it.hasNext();) {
                const auto m = it.next();
                formula += pattern.mid(last, m.capturedStart() - last);
                const QVariant v = row.value(m.captured(1).toLower());
                bool isNumber = false;
                v.toString().toLongLong(&isNumber);
                // A whole number goes in bare and any other value as FormulaText writes it: with
                // site 4, "{calls.site} = {site}" becomes "{calls.site} = 4".
                formula += isNumber ? v.toString() : FormulaText(v.toString());
                last = m.capturedEnd();
            }
            formula += pattern.mid(last);
            QVector<ReportRow> rows;
            if (!sub->RunQuery(db, formula, rows, errText))
                return false;
            // Added even when there are no rows, so that entry i of linked_ stays that of parent
            // row i.
            sub->linked_.append(rows);
        }
        sub->read_ = true;
    }
    read_ = true;
    return true;
}

} // namespace Reports
