#pragma once
// The lists a window reads from the call-center database to offer its choices (the sites, the
// service groups, the job types ...), each read through ReadRows (readresult.h) so that a read
// that failed is never taken for a list with nothing in it:
// - a list whose read failed keeps what it showed (an empty list, or the rows as last read), and
//   the window says so in a box over itself, once it is on the screen;
// - the window's next command (Preview, Refresh, Search) reads such a list again before it does
//   anything: still failing, it is told again and the command does nothing; read now, the list
//   shows it and the person is told to look at the choices before giving the command again, since
//   the choices the command would take were never on the screen.
// Lists that are all as read let the command go on at once.
#include "foundation/readresult.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace Reports {

class ListReads {
public:
    // rows: the list's rows as read (open on the first row, or closed when there are none).
    using Fill = std::function<void(Module_Common::Recordset& rows)>;

    // How a list's statement is read the program's own way (the reporting program).
    using Reader = std::function<Module_Common::ReadResult(const QString& sql)>;

    // The lists read by reader: ReadRows (the station's road), or the program's own (the reporting
    // program).
    explicit ListReads(QWidget* window, Reader reader = Module_Common::ReadRows)
        : window_(window), reader_(std::move(reader))
    {
    }

    // A list of the window: what it is in the person's words ("The sites"), its statement, and how
    // the window fills it from the rows read.
    void Add(const QString& what, const QString& sql, Fill fill);
    // Reads every list in order (as the window opens, or as it reloads them): each list read is
    // filled. The first that fails ends them (each after it would wait as long for the same lock):
    // one box over the window, from the event loop (the window is on the screen by then), names it
    // and every list after it, none of them read, and what the window keeps. True when every list
    // was read.
    bool ReadAll();
    // The same on the station's worker, as the other windows read as they open: it returns at once
    // (the window shows and answers meanwhile), and done(every list read) comes once the reads are
    // over, unless the window has gone.
    void ReadAllOnWorker(std::function<void(bool all)> done = {});
    // For the window's command: true when every list is as read. Otherwise the lists not read are
    // read again, in order, and the command must not go on (false): the first that fails ends them
    // and one box names it and every list not read after it, now; lists all read now are filled and
    // the person is told to look at them and give the command again.
    bool ReadBeforeCommand();
    // Reads the list of that name now (a reload the person asked for): filled when read, else told
    // now over the window, the list as it was. True when read.
    bool ReadNow(const QString& what);
    // Whether the list of that name was read by its last read.
    bool Read(const QString& what) const;

    // The name of the job types' list, as the windows that offer them call it.
    static QString JobTypesText();
    // What the box says the window keeps, and what the window says once lists are read at a command.
    static QString KeptText();
    static QString ReadNowText(const QStringList& lists);

private:
    struct List {
        QString what;
        QString sql;
        Fill fill;
        bool read = false;
    };
    // Reads one list: filled when read; otherwise the failed read, told by nobody yet.
    std::optional<Module_Common::ReadResult> ReadOne(List& list);
    // Fills the list from a read that succeeded (marks it read); false, leaving it, for a failed one.
    bool Take(List& list, Module_Common::ReadResult& read);
    // The box's text of the failed read of lists_[from]: it and every list not read after it, the
    // read told as not reading them.
    QString NotReadText(Module_Common::ReadResult& read, qsizetype from) const;

    QPointer<QWidget> window_;
    Reader reader_;
    QList<List> lists_;
};

// Tells a failed read over the window once the event loop runs (a window still being built is on
// the screen by then; a box shown inside a load would hold it): the road's box with what could not
// be read, why, what the window keeps and what to do.
void TellWhenShown(QWidget* window, Module_Common::ReadResult& read, const QString& what, const QString& kept);

} // namespace Reports
