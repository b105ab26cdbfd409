#pragma once
// The station's workers: threads that run the station's statements off the window's thread, each
// on a connection it keeps to one database (a lane). A database's works start in the order given,
// each on a free lane of that database; a window's works run one after the other in its order, and
// a change of many statements runs on one lane, one connection, one transaction. A work that has
// gone on longer than a moment (it waits on another station's lock, or reads much) does not hold
// the works behind it: while every lane of the database is taken by such works, another lane is
// opened, up to a few (more for works a thread waits for, a save the person asked for). The SMS
// gateway's works run on lanes of their own, so neither database waits for the other.
//
// A lane's connection is opened by its first work and kept: it is opened again when the login
// changes (another data source, user or lock wait), when the database stopped answering (an
// outage: the work that found it is told so and the next work opens a new one), and after
// CloseStationConnection; a statement the database refused keeps it. A lane other than its
// database's first closes its connection once unused for a minute. A work never finds a
// transaction another work left open: one left open is rolled back.
//
// Module_Common::RunOnConnectionOfItsOwn waits for a work on these workers; a window that reads
// without waiting (a list, a settling window at open) posts its read with PostToStationWorker
// and shows the rows when the answer comes.
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <memory>

class QEvent;
class QObject;
class QTimer;

namespace Module_Common {

// What a work left behind on the worker, for the thread that waits for it.
struct StationOutcome {
    bool opened = false;   // the connection was there: the work ran
    bool ok = false;       // the work's result
    bool outage = false;   // the work failed and the database did not answer afterwards
    QString errText;       // the work's failure text (see RunOnConnectionOfItsOwn for what it becomes)
    bool hasError = false; // the current error the work left
    ErrorInfo error;
    QString openError;     // when not opened: the database's own words
};

using StationWork = std::function<bool(QSqlDatabase& db, QString& errText)>;

// Runs work on the worker and waits for it; kind says whether it reads or changes (the words of the
// wait notice). On the program's main thread the wait runs the event loop (painting, timers and the
// server link go on); the person's keys, clicks, and closes of windows are held and delivered in
// order once the work has ended (see HeldInput), and after a moment the wait notice shows. On any
// other thread the caller blocks. It returns once the work has ended, also when the application
// quits the event loop meanwhile (the work may use what lives in the caller's frame); a work the
// program's end took back before it started is not run (not opened).
StationOutcome RunOnStationWorker(const ConnectionLogin& login, const StationWork& work,
                                  StationWorkKind kind = StationWorkKind::Changes);
// The same with the lane's connection closed first and opened afresh for the work (ReConnectDB,
// and the reconnect after a read that found the database gone, database_shared.cpp).
StationOutcome RunOnStationWorkerReopened(const ConnectionLogin& login, const StationWork& work,
                                          StationWorkKind kind = StationWorkKind::Changes);
// The same in the worker's turn on a connection opened for the work and closed after it; the kept
// connection stays open for the works after it (a database opened for each use, the SMS gateway's).
StationOutcome RunOnStationWorkerOwnConnection(const ConnectionLogin& login, const StationWork& work,
                                               StationWorkKind kind = StationWorkKind::Changes);

// Runs work on the calling thread with a connection of its own, opened for it and closed after it
// (a thread that is not the main thread and must not wait for the worker's queue).
StationOutcome RunOnFreshConnection(const ConnectionLogin& login, const StationWork& work);

// Queues work on the worker and returns at once; done runs on the main thread once the work has
// ended, unless context is gone by then (done is then dropped, the work still runs). The works
// posted for one context (its window) run in the order given.
void PostToStationWorker(const ConnectionLogin& login, StationWork work, QObject* context,
                         std::function<void(const StationOutcome&)> done);

// Reads go through ReadRows and PostReadToStationWorker (readresult.h): their rows come with their
// outcome.

// Once the main window is up (SetMainWindowUp), the shared procedures on the call-center database
// (ExecRS, ExecQuery, ConnectDB, ReConnectDB; database.h) called on the main thread run on this
// worker instead, with the same results and reports: ConnectDB and ReConnectDB open the worker's
// connection (afresh for ReConnectDB) and leave the shared one alone; a failed statement of ExecRS
// is reported; when the database no longer answers, the worker's connection is opened afresh and
// "ExecRS Reconnected" logged (a statement the database refused keeps the connection, which still
// answers); a connection that cannot be opened is reported under "ConnectDB" and gives errText =
// CannotOpenText(the server's words). Before that, and on any other thread, they use the shared
// connection.
// After ExecRS failed: whether the database answered once it had failed (a statement refused, not
// an outage).
bool AnsweredAfterFailedRead();
// After ExecRS returned false with errText: whether it read and found no rows (not a failure).
bool ReadFoundNoRows(const QString& errText);
// The dialect of the call-center database behind the main connection (opened when needed).
SqlDialect::Target MainDialect();

// Closes the workers' connections once the works queued before it have ended, and waits for that
// (tests that move the database aside); the works queued after it wait for it.
void CloseStationConnection();
// The program's end (the database layer's end, database.h): the works not started are not run
// (RunOnStationWorker's callers get "not opened"), the running ones are waited for up to waitMs,
// the connections are closed and the threads end. Nothing runs on the workers afterwards.
void EndStationWorkers(int waitMs);

// Works queued or running on the worker now.
int StationWorksPending();
// Runs done on the main thread once every work queued before it has ended and its answer has been
// given (unless context is gone by then); it opens no connection.
void AfterStationWorks(QObject* context, std::function<void()> done);

// The words of a failure that is not the database's refusal of the statement, in the chosen
// language; a box that gives them says first what was not saved or read:
// - the database server could not be reached during the work (a change: the window keeps what was
//   typed; a read: the window shows what it showed before);
QString OutageText(StationWorkKind kind = StationWorkKind::Changes);
// - the worker's connection could not be opened, with the database server's own words (e.g. too
//   many connections) as one clause.
QString CannotOpenText(const QString& serverWords);
bool IsOutageText(const QString& description);
bool IsCannotOpenText(const QString& description);
// A server's words as one clause of a sentence: one line (no tab nor line break), no stop, question
// mark or colon at its end.
QString ServerWordsAsClause(QString words);
// What the box of a failed change the person asked for adds to its own words: for a failure that
// is not the database's refusal of a statement (a wait for another station's lock given up, the
// database server not reached, the connection not opened) those words on a line of their own, which
// say why and what to do; "" for a refusal (its words go to the log line).
QString ReasonLineUnlessRefused(const QString& errText);

// Input held while the main thread waits for the worker: the person's keys, shortcuts, clicks and
// wheel turns are taken from the queue, and delivered in order once the last wait has ended and the
// window's reaction to its end is over (from the event loop); a window closed meanwhile (the window
// manager's close) is closed at its turn, through its own close, which may ask first. Each held
// input carries what it was given to, and is delivered only there, only while that still holds;
// otherwise it is dropped and the person told what it was:
// - keys belong to the window they were given to: they go to what has the keyboard in it then (an
//   open menu of it first), as they would had the window been slow to take them, so a lookup that
//   moves the focus on takes the keys typed during it with it; keys typed into a window that has
//   closed reach no other window, and one line says what was typed and not put in (keys typed into
//   a password box go nowhere else, and their text is never told);
// - keys given after a request for a pop-up menu (the Menu key, the right button) belong to the
//   pop-up it opens: they reach it while it is up, also when it runs its own loop; once it has
//   closed, or when none opened, they reach nothing else and are told the same way (as meant for
//   no pop-up when none opened; not at all when the window said in a box why it opened none);
// - a click, or a request for a pop-up menu, acts on what stood under the pointer when it was given
//   (the row of a list by its key, the button): it lands where that stands now; when that is gone,
//   or can no longer be used, it is not delivered, nor is the input given after it (which was meant
//   for what it chose), and the person is told (HeldInputRoads::place);
// - a command (a click on a button, a shortcut, Enter; HeldInputRoads::command) is done only while
//   what its window shows is what it showed when the command was given: when the window changed
//   meanwhile (ShownChanged, and whatever HeldInputRoads::watchShown sees change), it is not done
//   and one line names it and says why.
// A box that came up since the input was given is answered first (what was given before the person
// saw it never answers it); a box that comes up during the wait (something the wait lets run asks)
// takes the person's input at once; input given before all that was held is delivered waits
// behind it.
class HeldInput {
public:
    // A wait of the whole program; with a window, a wait of that window only (a window that sends
    // and closes, or clears what it sent, once it has sent): the keys typed into it and the window
    // manager's close of it are held; its clicks and shortcuts reach it at once (it refuses them
    // while it sends), and the other windows take all of theirs.
    explicit HeldInput(QObject* window = nullptr);
    ~HeldInput(); // the last wait's end delivers what was held
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    // Whether a wait is on now.
    static bool Holding();
    // Runs done from the event loop once no wait is on and what was held meanwhile is delivered
    // (a reaction's box after its last read), unless context is gone by then.
    static void AfterWaits(QObject* context, std::function<void()> done);
    // Whether input is still held: a wait is on, or what was held is still to be delivered (a
    // command given meanwhile by another road, the end of the desktop session, waits for that).
    static bool Pending();
    // When the input the windows took last was given, as a moment that only grows: held input
    // carries the moment it was given, not the one it is delivered at. A command compares it with
    // the moment its window last changed what it shows (0: no input yet).
    static quint64 LastGiven();
    // What the window of `shown` shows changed now (a list filled again, a box filled from a stored
    // row or by a look-up, a row chosen by the program, what a command came to told). A change the
    // reaction to held input makes as it is delivered is that input's own, of the moment it was
    // given, unless a wait came between (what the wait's end brings is the program's).
    static void ShownChanged(QObject* shown);
    // Whether the window of `shown` shows what it showed at the moment `given` (no change since).
    static bool ShownAsAt(QObject* shown, quint64 given);
    // Work started now and answered later (on the station's worker or a thread of its own) is
    // answered as of now: Origin() is the held input whose reaction runs now (0: none, the
    // program's own), and AsOf runs the answer as of it. What the answer of work a held input's
    // reaction started changes is that input's own; what the answer of the program's own work
    // changes is the program's, of the moment it comes, also when it comes while held input is
    // delivered.
    static quint64 Origin();
    static void AsOf(quint64 origin, const std::function<void()>& answer);
    // The window whose wait a wait begun here belongs to: the window of the innermost wait when
    // that is a window's, begun at this depth of the event loop (the window's own command, which
    // waits on; not another window's command that its wait let through); null otherwise (a wait
    // of the whole program).
    static QObject* WindowWaitingHere();

private:
    QPointer<QObject> window_; // a window's wait: the window, which may go during the wait
    bool ofAWindow_ = false;
};

// A wait of the main thread that keeps the event loop running, on the held-input road: the
// person's input is held as above (of the whole program, or of `window` only), and once the wait
// has gone on for a moment the wait notice (SetWaitNoticeHook) shows with the longest wait and
// its kind (none for seconds 0). On another thread it holds nothing and shows nothing. Over() ends the notice and, when the caller's loop ran, takes what the window system
// passed on while it ended, still held, against what the windows show before the caller changes
// them; the input is delivered once the last wait has ended.
class HeldWait {
public:
    HeldWait(int seconds, StationWorkKind kind, QObject* window = nullptr);
    ~HeldWait();
    HeldWait(const HeldWait&) = delete;
    HeldWait& operator=(const HeldWait&) = delete;
    void Over(bool loopRan);

private:
    std::optional<HeldInput> held_; // none on another thread than the main one
    std::unique_ptr<QTimer> notice_;
    std::function<void()> hideNotice_;
};

// Where a held click or pop-up request was given: what stood under the pointer then
// (made by HeldInputRoads::place as the input is held), found again as it is delivered.
class HeldPlace {
public:
    virtual ~HeldPlace() = default;
    // The input to deliver in place of the one given, and what to give it to (*to, set on
    // success): given at the point where what it was given on stands now. Null when that is gone,
    // or no longer shown or usable: the input is not delivered.
    virtual std::unique_ptr<QEvent> Now(const QEvent& given, QObject** to) = 0;
    // What it was given on, as the person is told when it is not delivered (the row "...", the
    // button "...").
    virtual QString What() const = 0;
};

// How a held input takes part in a request for a pop-up menu: it starts one (the Menu key, the right
// button's press), it goes on with the one just given (the right button's release), or either (a
// pop-up request event, which the window system sends after the key or the press that asked it).
enum class PopupGesture { None, Starts, Continues, Either };

// What held input needs of the windows (installed by the widgets library; without it, each key
// goes to what it was given to, no box is known, and clicks land where they were given): the
// widget that has the keyboard (an open menu first), the box (modal window) that input reaches now,
// every box that is up, whether an object is in a window (or is one), whether it is on the screen,
// the place of a click, pop-up request or wheel turn as it is held (null: it lands where it was
// given; one that was given to a greyed control is never delivered), the text a held key typed, whether a
// box hides what is typed into it (a password: keys typed there go nowhere else, and their text is
// never told), how the person is told, over the window of an object, that held input was not
// delivered; the window that input given to an object belongs to (a pop-up menu is a window of its
// own), its title as the person reads it, the pop-up menu open now, how an input takes part in a
// request for a pop-up menu, and the name of a key that types nothing ("" for a modifier alone).
// A watch of what a window shows (HeldInputRoads::watchShown), for as long as it lives. What may
// have changed (a list filled again, a box or a label filled) is weighed when Settle is called: it
// calls changed when what the window shows now differs from what it showed at the last Settle (a
// list refilled with the very rows it showed, the same row chosen again, is no change).
class ShownWatch {
public:
    virtual ~ShownWatch() = default;
    virtual void Settle() = 0;
};

struct HeldInputRoads {
    std::function<QObject*()> keyboard;
    std::function<QObject*()> box;
    std::function<QList<QObject*>()> boxesUp;
    std::function<bool(QObject* object, QObject* window)> inWindow;
    std::function<bool(QObject* object)> shown;
    std::function<std::unique_ptr<HeldPlace>(QObject* to, const QEvent& event)> place;
    std::function<QString(const QEvent& key)> typed;
    std::function<bool(QObject* object)> secret;
    std::function<void(QObject* over, const QString& text)> tell;
    std::function<QObject*(QObject* object)> windowOf;
    std::function<QString(QObject* window)> title;
    std::function<QObject*()> popup;
    std::function<PopupGesture(const QEvent& event)> popupGesture;
    std::function<QString(const QEvent& key)> keyName;
    // Whether input given to an object is a command, by name as the person is told it ("" for
    // none); and a watch of what a window shows (ShownWatch).
    std::function<QString(QObject* to, const QEvent& event)> command;
    std::function<std::shared_ptr<ShownWatch>(QObject* window, std::function<void()> changed)> watchShown;
    // How many boxes the program has shown so far (a window that opened a box instead of its
    // pop-up menu has said why).
    std::function<quint64()> boxesShown;
};
void SetHeldInputRoads(HeldInputRoads roads);

} // namespace Module_Common
