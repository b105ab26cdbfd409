#pragma once
// The reads of one step of a window (its opening, a choice that fills lists, a command that reads
// before it acts), each through ReadRows: a list is filled only from a read that succeeded, so a
// list whose read failed keeps the rows it showed, never an empty list for a failure; the step's
// failures are told in one box over the window once the step is over.
//
//   Module_Common::WindowReads reads(this, tr("The lists show the rows as last read: press Search to read them again."));
//   reads.Read(PropertiesSql(), tr("the properties"), [this](Module_Common::Recordset& rs) {
//       ui->cboProperty->clear();
//       for (; !rs.IsEOF(); rs.MoveNext())
//           ui->cboProperty->addItem(rs.Text(0));
//   });
//   listsUnread_ = reads.Failed(); // the next command reads them again
#include "foundation/readresult.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace Module_Common {

class WindowReads {
public:
    // kept: what the window shows meanwhile and which command reads again ("": the road's words).
    explicit WindowReads(QWidget* window, QString kept = {});
    // Tells the step's failures in one box, unless they were told.
    ~WindowReads();
    WindowReads(const WindowReads&) = delete;
    WindowReads& operator=(const WindowReads&) = delete;

    // Reads sql: when it succeeded, fill gets its rows (closed when the statement gave none) and
    // the result is true; when it failed, false and what (what the read would have given: "the
    // properties") waits for the box. After a read that gave up waiting for another station's lock
    // or found the database unreachable, the step's later reads are not tried (each would wait as
    // long again): each is told as not read.
    bool Read(const QString& sql, const QString& what, const std::function<void(Recordset& rows)>& fill = {});
    bool Failed() const { return !unread_.isEmpty(); }
    // What could not be read, in the order asked.
    const QStringList& Unread() const { return unread_; }
    // Why the first read that failed did ("" when none did).
    QString Why() const;
    // The box's text: what could not be read, why, what the window keeps and what to do.
    QString FailureText() const;
    // The window told the failures its own way (a status line, a box of its own).
    void Told() { told_ = true; }
    // Tells the failures now, in one box over the window (modal); nothing when none failed.
    void Tell();

private:
    QPointer<QWidget> window_;
    QString kept_;
    QStringList unread_;
    std::optional<StationOutcome> first_;
    bool givenUp_ = false;
    bool told_ = false;
};

// The reads of a window that failed and were told: each is kept by its name with what makes it
// again, and made again before the window's next command (or its next reload), so a command never
// acts on a list that could not be read and the list catches up without the window being opened
// again. Only what failed is made again: a list read fine keeps its rows and the choice in it.
class ReadsLeft {
public:
    // The read named `name` failed (and was told): `again` makes it again before the next command
    // (command true) or the window's next reload (false), telling its own failure; true when it then
    // succeeded (the read is then no longer left).
    void Failed(const QString& name, std::function<bool(bool command)> again);
    // The read named `name` succeeded: nothing of it is left to make again.
    void Succeeded(const QString& name);
    // Whether the read named `name` is left to make again; whether any is.
    bool Left(const QString& name) const;
    bool Any() const { return !reads_.isEmpty(); }
    // Makes every read left again, in the order they failed; true when none is left (a read that
    // fails again stays, and the command does nothing).
    bool ReadAgain(bool command);

private:
    QList<QPair<QString, std::function<bool(bool command)>>> reads_;
};

// What a window whose read failed keeps, in the chosen language: "The list shows the rows as last
// read." and the same of several lists.
QString ListKeptText();
QString ListsKeptText();

} // namespace Module_Common
