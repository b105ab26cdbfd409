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

// What a window whose read failed keeps, in the chosen language: "The list shows the rows as last
// read." and the same of several lists.
QString ListKeptText();
QString ListsKeptText();

} // namespace Module_Common
