// The report engine: report files, reading the rows, and the application object.
#include "reportengine.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"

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

namespace Reports {

bool ReportSection::SetFormattedPicture(const QString& object, const QImage& picture)
{
    if (!objects_.contains(object))
        return false;
    pictures_.insert(object, picture);
    return true;
}

// ---- the application object ------------------------------------------------------------------

ReportApplication::ReportApplication()
{
    static std::atomic<int> counter{0};
    connectionName_ = QStringLiteral("olv_report_%1").arg(++counter);
}

ReportApplication::~ReportApplication() { Module_Common::RemoveConnection(connectionName_); }

bool ReportApplication::LogOnServer()
{
    if (LoggedOn())
        return true;
    Module_Common::RemoveConnection(connectionName_);
    const bool odbc = Globals::Workstation.SQLServer;
    return Module_Common::OpenConnection(
        connectionName_, odbc, odbc ? QStringLiteral("VuviVedari") : Globals::Workstation.DataSource);
}

bool ReportApplication::LoggedOn() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase ReportApplication::Connection() const { return QSqlDatabase::database(connectionName_, false); }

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

// ---- the report object ------------------------------------------------------------------------

ReportDocument::ReportDocument() = default;
ReportDocument::~ReportDocument() = default;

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
    for (const QJsonValue& v : derived) {
        const QJsonObject d = v.toObject();
        const QString name = d.value(QStringLiteral("name")).toString().toLower();
        const QString fn = d.value(QStringLiteral("fn")).toString();
        const QVariant from = row.value(d.value(QStringLiteral("from")).toString().toLower());
        QVariant value;
        if (fn == QLatin1String("day")) {
            const QDateTime m = ReportMoment(from);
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
            if (a.isValid() && b.isValid())
                value = double(a.secsTo(b)) / 60.0;
        } else if (fn == QLatin1String("number")) {
            bool ok = false;
            const double n = from.toString().trimmed().toDouble(&ok);
            value = ok ? n : 0.0;
        } else if (fn == QLatin1String("map")) {
            const QJsonObject map = d.value(QStringLiteral("map")).toObject();
            const QString key = from.toString().trimmed();
            value = map.contains(key) ? map.value(key).toString()
                                      : d.value(QStringLiteral("otherwise")).toString(key);
        } else if (fn == QLatin1String("concat")) {
            QStringList parts;
            for (const QJsonValue& p : d.value(QStringLiteral("parts")).toArray()) {
                const QString t = row.value(p.toString().toLower()).toString().trimmed();
                if (!t.isEmpty())
                    parts << t;
            }
            value = parts.join(d.value(QStringLiteral("separator")).toString(QStringLiteral(" - ")));
        }
        row.insert(name, value);
    }
}

} // namespace

bool ReportDocument::RunQuery(QSqlDatabase& db, const QString& formula, QVector<ReportRow>& rows,
                              QString& errText) const
{
    const SqlDialect::Target target = Module_Common::DialectOf(db);
    const FormulaScope scope = Scope();
    SqlCondition condition;
    if (!TranslateFormula(formula, scope, target, condition, errText))
        return false;
    QString sql = definition_.value(QStringLiteral("sql")).toString();
    for (auto it = scope.formulas.begin(); it != scope.formulas.end(); ++it)
        sql.replace(QStringLiteral("{@") + it.key() + QLatin1Char('}'),
                    QLatin1Char('(') + it.value() + QLatin1Char(')'), Qt::CaseInsensitive);
    sql.replace(QStringLiteral("{selection}"), condition.sql.isEmpty()
                                                   ? QStringLiteral("1 = 1")
                                                   : QLatin1Char('(') + condition.sql + QLatin1Char(')'));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(SqlDialect::Translate(sql, target))) {
        errText = query.lastError().text().trimmed();
        return false;
    }
    for (const QVariant& v : condition.values)
        query.addBindValue(v);
    if (!query.exec()) {
        errText = query.lastError().text().trimmed();
        return false;
    }
    const QJsonArray derived = definition_.value(QStringLiteral("derived")).toArray();
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    rows.clear();
    while (query.next()) {
        ReportRow row;
        row.reserve(names.size() + derived.size());
        for (int i = 0; i < names.size(); ++i)
            if (!row.contains(names[i]))
                row.insert(names[i], query.value(i));
        Derive(derived, row);
        rows.append(row);
    }
    return true;
}

bool ReportDocument::Read(QSqlDatabase db, QString& errText)
{
    data_.clear();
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
        // A linked sub-report: read for each row, its formula naming the row's values.
        sub->linked_.clear();
        sub->linked_.reserve(data_.size());
        static const QRegularExpression value(QStringLiteral("\\{(\\w+)\\}"));
        const QString pattern = link.value(QStringLiteral("formula")).toString();
        for (const ReportRow& row : std::as_const(data_)) {
            QString formula;
            qsizetype last = 0;
            for (auto it = value.globalMatch(pattern); it.hasNext();) {
                const auto m = it.next();
                formula += pattern.mid(last, m.capturedStart() - last);
                const QVariant v = row.value(m.captured(1).toLower());
                bool isNumber = false;
                v.toString().toLongLong(&isNumber);
                formula += isNumber ? v.toString() : FormulaText(v.toString());
                last = m.capturedEnd();
            }
            formula += pattern.mid(last);
            QVector<ReportRow> rows;
            if (!sub->RunQuery(db, formula, rows, errText))
                return false;
            sub->linked_.append(rows);
        }
        sub->read_ = true;
    }
    read_ = true;
    return true;
}

} // namespace Reports
