#pragma once
// The report engine: report files of our own format, read from the report folders, run against
// the call-center database and laid out into pages that the viewer previews and prints and
// that PdfExport writes to a PDF file.
//
// A report file (".rpt") is a JSON document a person can read and edit:
//   name          the report's name, printed at the top of every page
//   orientation   "portrait" (default) or "landscape"
//   sql           the main query; "{selection}" stands for the translated record selection
//                 formula (or a condition that is always true), "{@name}" for a formula field
//   formulas      formula fields: name -> SQL expression ({@status} of the job reports)
//   derived       values computed per row: {"name", "fn": day|hour|month|minutes|number|map|
//                 concat, "from", "to", "map", "parts"}
//   layout        "list" (default), "form", "crosstab" or "summary"
//   columns       list and summary columns: {"field", "title", "width", "align", "format",
//                 "fn" (summary: count|sum|avg|min|max), "when" (summary: count rows whose
//                 field equals a value)}
//   groups        list groups, outermost first: {"by", "header", "footer", "totals"}
//   totals        grand totals under a list: {"fn", "field", "label"}
//   form          form fields: {"label", "field", "wide"}
//   crosstab      {"rows", "rowTitle", "columns", "columnValues", "fn", "field", "totals"}
//   chart         {"type": "pie"|"bar", "category", "fn", "field", "title"}
//   subreports    {"name", "sql", "columns", "link": {"formula", "field"}, "title"}
//   pictures      {"section", "objects": ["Picture1", ...]}
// Templates ("header", "footer", "label") name row values as {field} and aggregates as
// {count}, {sum:field}, {avg:field}.
#include "formula.h"
#include "foundation/database.h"
#include "reportpages.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Reports {

// How far a report's read and layout have come, and the request to stop them; shared between
// the thread that reads and lays out and the window that shows the progress (every member may
// be read and written from any thread).
struct LoadState {
    enum Stage { Waiting, Connecting, Reading, LayingOut, Done };
    std::atomic<int> stage{Waiting};
    std::atomic<qint64> rowsRead{0};     // rows of the report and its sub-reports read so far
    std::atomic<qint64> rowsToLayOut{0}; // the report's rows, once read
    std::atomic<qint64> rowsLaidOut{0};
    std::atomic<bool> cancel{false}; // set to stop: the read or layout ends at its next check
    bool Cancelled() const { return cancel.load(std::memory_order_relaxed); }

    // The statement in flight: the reading thread arms how to stop it before it runs and disarms
    // it (an empty function) before the statement ends. Interrupt stops it from any thread (it
    // may wait on the database's driver: a window's thread calls it from a thread of its own).
    // The embedded database forgets an interrupt given before its statement starts, so a cancel
    // that comes between the arming and the start would miss the statement: Interrupt gives it
    // again every few tens of milliseconds until the reading thread disarms it. (On the ODBC road
    // the statement itself keeps a stop that comes before it starts.)
    void SetInterrupt(std::function<void()> interrupt);
    void Interrupt();
    std::atomic<int> interruptsGiven{0}; // how often Interrupt told a statement to stop

    // Runs in the reading thread after the interrupt is armed and the cancel last looked at,
    // just before the statement starts, and once the first row was read (tests cancel there);
    // none when empty.
    std::function<void()> beforeStatement;
    std::function<void()> whileFetching;

private:
    std::mutex interruptLock_;
    std::condition_variable disarmed_;
    std::function<void()> interrupt_;
};

// A named section of a report whose Format event a window may watch; while the event runs the
// window sets pictures on the section's picture objects by name.
class ReportSection {
public:
    explicit ReportSection(const QString& name, const QStringList& objects) : name_(name), objects_(objects)
    {
    }
    QString Name() const { return name_; }
    QStringList ObjectNames() const { return objects_; }
    // The Format event: runs each time the engine formats the section.
    std::function<void(ReportSection&)> OnFormat;
    // Sets the picture of a picture object (false when the section has no such object).
    bool SetFormattedPicture(const QString& object, const QImage& picture);
    QImage Picture(const QString& object) const { return pictures_.value(object); }
    void ClearPictures() { pictures_.clear(); }

private:
    QString name_;
    QStringList objects_;
    QHash<QString, QImage> pictures_;
};

class ReportDocument;

// The engine's application object: it holds the connection the reports read through. It takes
// the workstation's database road and login when it is made (in the window's thread), so a
// thread of its own that logs on reads no setting the window's thread may be changing.
class ReportApplication {
public:
    ReportApplication();
    ~ReportApplication();
    ReportApplication(const ReportApplication&) = delete;
    ReportApplication& operator=(const ReportApplication&) = delete;

    // Opens the connection of the database road the workstation used when this object was made
    // (the ODBC data source in SQL Server mode, the embedded file otherwise) in the calling
    // thread, where it must be used and closed. False with the current error set.
    bool LogOnServer();
    bool LoggedOn() const;
    // Closes and drops the connection (the thread that opened it calls this).
    void LogOff();
    QSqlDatabase Connection() const;
    // Opens a report file; null with errText when it is missing or not a report.
    std::unique_ptr<ReportDocument> OpenReport(const QString& path, QString& errText);

private:
    QString connectionName_;
    Module_Common::ConnectionLogin login_;
};

// One row of data: the query's columns and the derived values, by lower-case name.
using ReportRow = QHash<QString, QVariant>;

class ReportDocument {
public:
    // An empty report: nothing to read, one empty page.
    ReportDocument();
    ~ReportDocument();
    static std::unique_ptr<ReportDocument> FromJson(const QJsonObject& definition, const QString& path,
                                                    QString& errText);

    QString Path() const { return path_; }
    QString Name() const { return name_; }
    bool IsEmpty() const { return definition_.isEmpty(); }

    void SetRecordSelectionFormula(const QString& formula) { formula_ = formula; }
    QString RecordSelectionFormula() const { return formula_; }
    void SetReportTitle(const QString& title) { title_ = title; }
    QString ReportTitle() const { return title_; }
    void DiscardSavedData()
    {
        data_.clear();
        read_ = false;
    }

    // A sub-report by name (null when the report has none of that name).
    ReportDocument* OpenSubreport(const QString& name);
    // A section by name (null when the report has none of that name).
    ReportSection* Section(const QString& name);

    // Reads the report's rows through db (and each sub-report's). False with errText when the
    // formula cannot be translated or a query fails.
    bool Read(QSqlDatabase db, QString& errText);
    const QVector<ReportRow>& Rows() const { return data_; }
    // A linked sub-report's rows for each row of its parent (after the parent's Read).
    const QVector<QVector<ReportRow>>& LinkedRows() const { return linked_; }
    // The record selection as the statement's condition, for tests and the benchmark.
    bool SelectionCondition(SqlDialect::Target target, SqlCondition& out, QString& errText) const;
    FormulaScope Scope() const;

    // Lays the read rows out into pages (runs the watched sections' Format events). A cancelled
    // load (SetLoadState) ends early with the pages laid out so far.
    ReportPages Layout();

    // The progress and the stop request that Read and Layout follow (every few hundred rows,
    // after each sub-report), the sub-reports' too; null for none. A cancelled Read fails with
    // CancelledText().
    void SetLoadState(LoadState* state);
    static QString CancelledText();

private:
    friend class ReportApplication;
    bool RunQuery(QSqlDatabase& db, const QString& formula, QVector<ReportRow>& rows, QString& errText) const;
    // The report's statement with the formula as its selection, and the values to bind.
    bool ComposeSql(SqlDialect::Target target, const QString& formula, QString& sql, QVariantList& values,
                    QString& errText) const;
    bool Execute(QSqlDatabase& db, const QString& sql, const QVariantList& values, QVector<ReportRow>& rows,
                 QString& errText) const;
    // The statement's column names (lower case) and rows, on the ODBC road and through Qt's query.
    bool ReadOdbc(QSqlDatabase& db, const QString& text, const QVariantList& values, QStringList& names,
                  QVector<QVariantList>& fetched, QString& errText) const;
    bool ReadQuery(QSqlDatabase& db, const QString& text, const QVariantList& values, QStringList& names,
                   QVector<QVariantList>& fetched, QString& errText) const;
    template <typename Next, typename Value>
    bool FetchAll(Next next, Value value, qsizetype count, QVector<QVariantList>& fetched, QString& errText) const;
    // Reads a linked sub-report ({column} = {field}) for every row in one statement.
    bool ReadLinkedOnce(QSqlDatabase& db, ReportDocument& sub, const QString& column, const QString& field,
                        QString& errText) const;
    // Counts read rows; false once the load was cancelled.
    bool Tick(qint64 rows = 0) const;
    bool Cancelled() const { return state_ && state_->Cancelled(); }

    QJsonObject definition_;
    QString path_;
    QString name_;
    QString formula_;
    QString title_;
    bool read_ = false;
    QVector<ReportRow> data_;
    std::vector<std::unique_ptr<ReportDocument>> subreports_;
    std::vector<std::unique_ptr<ReportSection>> sections_;
    // A linked sub-report's rows for each row of its parent (its link formula names the
    // parent row's values as {field}).
    QVector<QVector<ReportRow>> linked_;
    LoadState* state_ = nullptr;
};

// A row value as a moment: a date-time value as it is, an ISO text ("yyyy-mm-dd[ hh:mm:ss]",
// as the embedded database keeps dates) read without time zone; invalid for anything else.
QDateTime ReportMoment(const QVariant& value);

// Reads a report file's definition (JSON); false with errText.
bool ReadReportFile(const QString& path, QJsonObject& definition, QString& errText);

} // namespace Reports
