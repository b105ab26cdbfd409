// The census of held commands: every window the main window's menus open (the program's own table
// of menu items and openers, WindowMenus), on every page it has (each page of its tab boxes and of
// its stacked pages), each of its command buttons given as a person gives it (its access key when
// its caption has one, else a click) during each kind of wait the window has: the read it makes as
// it opens, a read again (one of its own commands that reads), and a save (one that writes), each
// held by another station's lock. Meanwhile that other station changes the stored rows (every text
// of every table that is no key and holds no figure), so that what the window shows once the wait
// is over differs from what it showed as the command was given: the command is then not done, and
// one line names it. A window that shows nothing a wait could change and still has a command fails,
// unless the program marks that command as acting on nothing shown. On both database roads; the
// menu table is walked in parts, each a test of its own.
#include "everywindow.h"
#include "lockholder.h"
#include "roaddb.h"
#include "whileitwaits.h"

#include "foundation/textutil.h"
#include "foundation/widgets/heldcommands.h"
#include "foundation/widgets/waitnotice.h"
#include "mainwindow/windowmenus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace e2e_heldcommandcensus {

using Roads::Road;
using Module_Common::StationWorkKind;
using EveryWindow::kNotWindows;

// The menu table is walked in parts (every kParts-th item), each a test of its own.
struct Part {
    const char* name;
    int index;
};
constexpr int kParts = 4;
const Part kPartList[kParts] = {{"part1", 0}, {"part2", 1}, {"part3", 2}, {"part4", 3}};

// A page of a window: a tab box's or a stack's page, by the container's name and the page's index
// (no name: the pages the window opens on).
struct Page {
    QString box;
    int index = -1;
    QString Name() const { return box.isEmpty() ? QStringLiteral("its first page") : box + QLatin1Char('#') + QString::number(index); }
};

// Every page of the window: the one it opens on, then each other page of its tab boxes and stacks.
QList<Page> Pages(QWidget* window)
{
    QList<Page> pages{Page{}};
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisible() && !tabs->objectName().isEmpty())
            for (int i = 0; i < tabs->count(); ++i)
                if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                    pages << Page{tabs->objectName(), i};
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>())
        if (stack->isVisible() && !stack->objectName().isEmpty() && !qobject_cast<QTabWidget*>(stack->parentWidget()))
            for (int i = 0; i < stack->count(); ++i)
                if (i != stack->currentIndex())
                    pages << Page{stack->objectName(), i};
    return pages;
}

// Shows the page, as a person switches to it; false when the window has no such page.
bool ShowPage(QWidget* window, const Page& page)
{
    if (page.box.isEmpty())
        return true;
    if (auto* tabs = window->findChild<QTabWidget*>(page.box))
        tabs->setCurrentIndex(page.index);
    else if (auto* stack = window->findChild<QStackedWidget*>(page.box))
        stack->setCurrentIndex(page.index);
    else
        return false;
    QApplication::processEvents();
    return true;
}

// The name a command is found by: its button's, or the action a tool button runs.
QString CommandName(QAbstractButton* button)
{
    if (!button->objectName().isEmpty() && !button->objectName().startsWith(QLatin1String("qt_")))
        return button->objectName();
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction())
        return tool->defaultAction()->objectName();
    return QString();
}
QAbstractButton* FindCommand(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (CommandName(button) == name)
            return button;
    return nullptr;
}
bool Usable(const QAbstractButton* button) { return button && button->isVisible() && button->isEnabled(); }

// The command buttons the window shows now (a tick box or an option is no command).
QStringList Commands(QWidget* window)
{
    QStringList names;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString name = CommandName(button);
        if (Usable(button) && !button->isCheckable() && !button->text().trimmed().isEmpty() && !name.isEmpty() &&
            !names.contains(name))
            names << name;
    }
    return names;
}

// The command as the person is told it: its caption without its access key.
QString Caption(const QAbstractButton* button)
{
    return QString(button->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}

// Gives the command as a person does: its access key when its caption has one and its window is
// the active one (the keys of a window that is not in front reach it no more than a person's
// would), else a click.
void Give(QAbstractButton* button)
{
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (key.isEmpty() || !button->window()->isActiveWindow()) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QWidget* to = QApplication::focusWidget();
    if (!to || to->window() != button->window())
        to = button->window();
    QTest::keySequence(to, key);
}

// Clicks the first row of the window's first list that has rows, as a person chooses the row an
// editor's Update or Delete acts on.
void ChooseFirstRow(QWidget* window)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0 ||
            qobject_cast<QComboBox*>(view->parentWidget()) || qobject_cast<QHeaderView*>(view))
            continue;
        // (Its first field a person can see: a list's first columns may be hidden or narrowed to
        // nothing, the row's key kept there.)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QRect row = view->visualRect(view->model()->index(0, column));
            if (row.width() <= 2 || row.height() <= 2 || !view->viewport()->rect().contains(row.center()))
                continue;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            return;
        }
    }
}

// What starts a wait of the window, as a person starts it: one of its commands, one of its
// options chosen (a read again of what the option shows), or a box typed into (a look-up of what
// was typed): a box with nothing in it takes the first stored value of the column it is named
// after (its name without its lower-case kind, e.g. txtRoomNo the stored RoomNo).
struct Starter {
    enum How { Command, Option, Box } how = Command;
    QString name;
    QString typed;
    QString Name() const
    {
        return how == Command ? name
             : how == Option  ? QStringLiteral("option ") + name
                              : QStringLiteral("%1 typed \"%2\"").arg(name, typed);
    }
};

// The options and boxes of the page that may start a wait (`stored`: the first stored value of a
// column by its name, "" when no table has it).
QList<Starter> OptionsAndBoxes(QWidget* window, const std::function<QString(const QString&)>& stored)
{
    QList<Starter> starters;
    for (QRadioButton* option : window->findChildren<QRadioButton*>())
        if (option->isVisible() && option->isEnabled() && !option->isChecked() && !option->objectName().isEmpty())
            starters << Starter{Starter::Option, option->objectName(), QString()};
    static const QRegularExpression kind(QStringLiteral("^[a-z]+"));
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || !box->text().isEmpty() ||
            box->objectName().isEmpty() || qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        const QString column = QString(box->objectName()).remove(kind);
        const QString value = column.size() > 1 ? stored(column) : QString();
        if (!value.isEmpty() && (box->maxLength() <= 0 || value.size() <= box->maxLength()))
            starters << Starter{Starter::Box, box->objectName(), value};
    }
    return starters;
}

// Starts the wait as a person does (nothing: the window has no such starter, or it cannot be used).
std::function<void()> StartOf(QWidget* window, const Starter& starter)
{
    if (starter.how == Starter::Option) {
        auto* option = window->findChild<QRadioButton*>(starter.name);
        if (!Usable(option) || option->isChecked())
            return {};
        return [option] { QTest::mouseClick(option, Qt::LeftButton); };
    }
    if (starter.how == Starter::Box) {
        auto* box = window->findChild<QLineEdit*>(starter.name);
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            return {};
        return [box, typed = starter.typed] {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
        };
    }
    // (A command that starts the wait is clicked, as the person clicks Update: what is given during
    // the wait is given by its keys.)
    QAbstractButton* button = FindCommand(window, starter.name);
    if (!Usable(button))
        return {};
    return [button] { QTest::mouseClick(button, Qt::LeftButton); };
}

// Everything the window shows that a read can change: the rows of its lists (every field and tick,
// a tree's rows under rows too), the text of its boxes, the choice of its list boxes, its ticks
// and options.
void AddRows(const QAbstractItemModel* model, const QModelIndex& parent, QStringList& out)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QStringList fields;
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex field = model->index(row, column, parent);
            fields << field.data(Qt::DisplayRole).toString() + field.data(Qt::CheckStateRole).toString();
        }
        out << fields.join(QLatin1Char('|'));
        AddRows(model, model->index(row, 0, parent), out);
    }
}
QString Shown(QWidget* window)
{
    QStringList out;
    if (!window)
        return out.join(QLatin1Char('\n'));
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && !qobject_cast<QComboBox*>(view->parentWidget()))
            AddRows(view->model(), QModelIndex(), out);
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->isVisible())
            out << box->text();
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        if (box->isVisible())
            out << box->toPlainText();
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        if (box->isVisible())
            out << box->toPlainText();
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisible())
            out << box->currentText();
    for (QAbstractButton* tick : window->findChildren<QAbstractButton*>())
        if (tick->isVisible() && tick->isCheckable())
            out << (tick->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    return out.join(QLatin1Char('\n'));
}

// Another station's change of the stored rows: in every table, every text that is no key and
// holds no figure (names, descriptions, messages) gains a "*", or loses the one it gained, so that
// each change differs from the rows before it and the texts keep their lengths' bounds.
QStringList OtherStationsChange(Road road, const QString& dbFile)
{
    const Roads::RoadDb db(road, dbFile);
    QList<QStringList> columns; // table, column, longest text ("0": no bound)
    if (road == Road::Odbc) {
        columns = db.Table(QStringLiteral(
            "SELECT c.table_name, c.column_name, COALESCE(c.character_maximum_length, 0) "
            "FROM information_schema.columns c JOIN pg_tables t ON t.schemaname = c.table_schema AND "
            "t.tablename = c.table_name WHERE c.table_schema = 'dbo' AND (c.data_type IN ('character varying', "
            "'text') OR c.udt_name = 'citext') AND NOT EXISTS (SELECT 1 FROM information_schema.key_column_usage k JOIN "
            "information_schema.table_constraints r ON r.constraint_name = k.constraint_name AND "
            "r.table_schema = k.table_schema WHERE r.constraint_type IN ('PRIMARY KEY', 'UNIQUE') AND "
            "k.table_schema = c.table_schema AND k.table_name = c.table_name AND k.column_name = c.column_name) "
            "ORDER BY 1, 2"));
    } else {
        for (const QString& table : db.Rows(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1")))
            for (const QStringList& column : db.Table(
                     QStringLiteral("SELECT name, upper(type) FROM pragma_table_info('%1') WHERE pk = 0").arg(table))) {
                const QString type = column.value(1);
                if (!type.contains(QLatin1String("CHAR")) && !type.contains(QLatin1String("TEXT")) &&
                    !type.contains(QLatin1String("CLOB")))
                    continue;
                static const QRegularExpression bound(QStringLiteral("\\((\\d+)\\)"));
                const auto match = bound.match(type);
                columns << QStringList{table, column.value(0), match.hasMatch() ? match.captured(1) : QStringLiteral("0")};
            }
    }
    QStringList statements;
    QString table;
    QStringList sets;
    auto flush = [&] {
        if (!sets.isEmpty())
            statements << QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
        sets.clear();
    };
    for (const QStringList& column : std::as_const(columns)) {
        const QString name = road == Road::Odbc ? QStringLiteral("dbo.\"%1\"").arg(column.value(0))
                                                : QStringLiteral("\"%1\"").arg(column.value(0));
        if (name != table)
            flush();
        table = name;
        const QString c = QStringLiteral("\"%1\"").arg(column.value(1));
        const QString noFigure = road == Road::Odbc ? c + QStringLiteral(" !~ '[0-9]'")
                                                    : c + QStringLiteral(" NOT GLOB '*[0-9]*'");
        const int longest = column.value(2).toInt();
        const QString room = longest > 0 ? QStringLiteral(" AND (%1 LIKE '%*' OR length(%1) < %2)").arg(c).arg(longest)
                                         : QString();
        sets << QStringLiteral("%1 = CASE WHEN length(%1) > 1 AND %2%3 THEN (CASE WHEN %1 LIKE '%*' THEN "
                               "substr(%1, 1, length(%1) - 1) ELSE %1 || '*' END) ELSE %1 END")
                    .arg(c, noFigure, room);
    }
    flush();
    return statements;
}

// Closes every window or box of its own that comes up over the window while it lives (a command
// done though it was not to be, or one that opened a picker), and names it.
class Closer {
public:
    Closer(const QPointer<QWidget>& window, const char* windowClass, QStringList& opened)
    {
        QObject::connect(&timer_, &QTimer::timeout, [&window, windowClass, &opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == window || (!window && modal->inherits(windowClass)))
                return;
            opened << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// What one wait came to.
struct Held {
    bool waited = false;        // a wait of the program held the command (the person acted during it)
    StationWorkKind kind = StationWorkKind::Reads;
    bool usable = false;        // the command could be given during the wait
    bool changed = false;       // the window shows other than it showed as the command was given
    QString caption;            // the command as the person is told it
    QStringList opened;         // the windows of its own the command opened though it was not to be done
    QStringList told;           // the boxes shown meanwhile
};

class HeldCommandCensus : public EveryWindow::RunningProgram,
                          public ::testing::WithParamInterface<std::tuple<Road, Part>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }

    void SetUp() override
    {
        RunningProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        change_ = OtherStationsChange(TheRoad(), DbFile());
        ASSERT_FALSE(change_.isEmpty());
        // The kind of each wait, as its note says it.
        Module_Common::SetWaitNoticeHook([this](int seconds, StationWorkKind kind) {
            noted_ = kind;
            return EditorWidgets::ShowWaitNotice(seconds, kind);
        });
        Globals::Workstation.LockWaitSeconds = 10; // the other station lets go once the command is given
    }
    void TearDown() override
    {
        Module_Common::SetWaitNoticeHook(&EditorWidgets::ShowWaitNotice);
        RunningProgram::TearDown();
    }

    // Another station holds every table and changes the stored rows inside its hold.
    std::unique_ptr<Roads::LockHolder> OtherStation()
    {
        noted_.reset();
        return Roads::HoldEveryTable(TheRoad(), DbFile(), 30000, [this](const Roads::LockHolder::Runner& run) {
            for (const QString& statement : std::as_const(change_))
                EXPECT_TRUE(run(statement, nullptr)) << statement.toStdString();
        });
    }
    bool WaitNoted() const { return Module_Common::HeldInput::Holding() && noted_.has_value(); }

    // Once the wait is over and what was held is delivered: what the window shows, and what the
    // command did. A window or box of its own that came up meanwhile is closed, and named.
    void Settle(QWidget* window, Held& held, const QString& atGiving)
    {
        EXPECT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }, TestSupport::Scaled(60000)));
        bool settled = !window;
        if (window)
            Module_Common::AfterStationWorks(main_, [&settled] { settled = true; });
        EXPECT_TRUE(TestSupport::WaitFor([&settled] { return settled; }, TestSupport::Scaled(60000)));
        // (A window that closed, or is closing, is no window whose content changed: a command held
        // for a window that closes is told as such, by a census of its own.)
        held.changed = window && window->isVisible() && Shown(window) != atGiving;
        held.told = MsgBoxSeam::ShownTexts();
    }

    // The command given (none: the wait alone) during the wait of `waiting` (a command of the window
    // that waits), on the page.
    Held DuringCommand(const EveryWindow::Opening& opening, const Page& page, const Starter& waiting,
                       const QString& command)
    {
        Held held;
        Visit(opening, [&](QWidget* w) {
            QPointer<QWidget> window(w);
            const Closer closer(window, opening.window, held.opened);
            if (!ShowPage(w, page))
                return;
            ChooseFirstRow(w);
            Settle(window, held, QString());
            const std::function<void()> start = StartOf(w, waiting);
            if (!start)
                return;
            held.opened.clear();
            MsgBoxSeam::Clear();
            QString atGiving;
            const auto other = OtherStation();
            // (A save or a read the window hands to the station's worker waits there, the window
            // up: its note tells the wait all the same.)
            Roads::WhileItWaits person(*other, [this] { return noted_.has_value(); }, [&] {
                held.kind = *noted_;
                atGiving = Shown(window);
                GiveNamed(window, command, held);
            });
            start();
            bool worked = false; // what the command gave the station's worker is over
            Module_Common::AfterStationWorks(main_, [&worked] { worked = true; });
            EXPECT_TRUE(TestSupport::WaitFor([&] { return person.Acted() || worked; }, TestSupport::Scaled(60000)));
            if (!person.Acted())
                other->Release();
            other->Join();
            held.waited = person.Acted();
            Settle(window, held, atGiving);
        });
        return held;
    }

    // The command given (none: the wait alone) during the read the window makes as it opens.
    Held DuringOpening(const EveryWindow::Opening& opening, const Page& page, const QString& command)
    {
        Held held;
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        QString atGiving;
        QPointer<QWidget> window;
        const Closer closer(window, opening.window, held.opened);
        MsgBoxSeam::Clear();
        auto other = OtherStation();
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(opening.window) && !before.contains(w) &&
                    w->objectName() != QLatin1String(EditorWidgets::WaitNoticeName))
                    shown = w;
            if (WaitNoted() && shown && ShowPage(shown, page)) {
                window = shown;
                held.waited = true;
                held.kind = *noted_;
                atGiving = Shown(window);
                GiveNamed(window, command, held);
            } else if (!(shown && !Module_Common::HeldInput::Holding()) && !WaitNoted()) {
                return; // the window is not up yet, or its wait is still to be noted
            }
            // A wait before the window is up, or a window up with none: no command can be given
            // during its read.
            person.stop();
            other->Release();
        });
        person.start(5);
        Visit(opening, [&](QWidget* w) {
            person.stop();
            other->Release();
            other->Join();
            Settle(held.waited ? window.data() : w, held, held.waited ? atGiving : Shown(w));
        });
        person.stop();
        other->Release();
        other->Join();
        return held;
    }

    // Gives the named command, when there is one, to the window.
    static void GiveNamed(QWidget* window, const QString& command, Held& held)
    {
        if (command.isEmpty())
            return;
        QAbstractButton* button = FindCommand(window, command);
        held.usable = Usable(button);
        if (!held.usable)
            return;
        held.caption = Caption(button);
        ::e2e_heldcommandcensus::Give(button);
    }

    // A command given during a wait that changed its window was not done, and was told.
    static void ExpectNotDone(const Held& held)
    {
        EXPECT_EQ(held.opened, QStringList()) << "the command was done and opened these";
        EXPECT_TRUE(std::any_of(held.told.begin(), held.told.end(), [&](const QString& t) {
            return t.contains(QLatin1Char('"') + held.caption) && t.contains(QStringLiteral("was not done"));
        })) << "the command \"" << held.caption.toStdString()
            << "\" was not told as not done: " << held.told.join(u'\n').toStdString();
    }

    // The first stored value of a column, by its name in any table ("": no table has it).
    QString Stored(const QString& column)
    {
        if (auto known = stored_.constFind(column.toLower()); known != stored_.cend())
            return *known;
        const Roads::RoadDb db(TheRoad(), DbFile());
        QList<QStringList> places; // table, column as it is spelt there
        if (TheRoad() == Road::Odbc) {
            places = db.Table(QStringLiteral("SELECT '\"' || table_name || '\"', column_name FROM information_schema.columns "
                                             "WHERE table_schema = 'dbo' AND lower(column_name) = %1 ORDER BY 1")
                                  .arg(Module_Common::SqlText(column.toLower())));
        } else {
            for (const QString& table : db.Rows(QStringLiteral(
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1")))
                for (const QString& name : db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE "
                                                                  "lower(name) = %2").arg(table, Module_Common::SqlText(column.toLower()))))
                    places << QStringList{QStringLiteral("\"%1\"").arg(table), name};
        }
        QString value;
        for (const QStringList& place : std::as_const(places)) {
            const QString table = TheRoad() == Road::Odbc ? QStringLiteral("dbo.") + place.value(0) : place.value(0);
            for (const QString& v : db.Rows(QStringLiteral("SELECT \"%1\" FROM %2 WHERE \"%1\" IS NOT NULL LIMIT 20")
                                                .arg(place.value(1), table)))
                if (value.isEmpty() && !v.trimmed().isEmpty())
                    value = v.trimmed();
            if (!value.isEmpty())
                break;
        }
        stored_.insert(column.toLower(), value);
        return value;
    }

    QStringList change_;
    std::optional<StationWorkKind> noted_;
    QHash<QString, QString> stored_;
};

TEST_P(HeldCommandCensus, EveryCommandOfEveryPageIsNotDoneOnceAnotherStationChangedWhatTheWaitShows)
{
    WindowMenus::Table* table = WindowMenus::Table::Of(main_);
    ASSERT_NE(table, nullptr);
    const int part = std::get<1>(GetParam()).index;
    QStringList windows, checked, noWaitOfItsOwn;
    int item = -1;
    QStringList items = table->Items();
    items.sort();
    for (const QString& name : std::as_const(items)) {
        if (!table->HasOpener(name) || kNotWindows.contains(name) || ++item % kParts != part)
            continue;
        const EveryWindow::Opening opening{"", "QWidget", [table, name] { table->Open(name); }};
        // The window once, to learn its pages, their commands, and whether it shows anything a
        // read could change.
        QString className;
        struct PageStarts {
            Page page;
            QStringList commands;
            QList<Starter> others; // its options and boxes
        };
        QList<PageStarts> pages;
        bool showsAnything = false;
        QStringList unmarked; // commands not marked as acting on nothing shown
        const bool opened = Visit(opening, [&](QWidget* w) {
            if (qobject_cast<QMenu*>(w))
                return;
            className = QString::fromLatin1(w->metaObject()->className());
            QStringList seen;
            for (const Page& page : Pages(w)) {
                if (!ShowPage(w, page))
                    continue;
                showsAnything = showsAnything || !Shown(w).isEmpty();
                QStringList commands;
                for (const QString& command : Commands(w))
                    if (!seen.contains(command)) {
                        seen << command;
                        commands << command;
                        if (!FindCommand(w, command)->property(HeldCommands::kActsOnNothingShown).toBool())
                            unmarked << command;
                    }
                pages.append({page, commands, OptionsAndBoxes(w, [this](const QString& c) { return Stored(c); })});
            }
        });
        if (!opened || className.isEmpty())
            continue;
        const QString where = name + QLatin1Char(' ') + className;
        const QByteArray windowClass = className.toLatin1();
        const EveryWindow::Opening itsWindow{"", windowClass.constData(), opening.open};
        windows << where;
        // A window that shows nothing a wait could change has commands that act on nothing shown,
        // and the program says so of each.
        EXPECT_TRUE(showsAnything || unmarked.isEmpty())
            << where.toStdString() << " shows nothing a wait could change, yet its commands "
            << unmarked.join(QStringLiteral(", ")).toStdString() << " are not marked as acting on nothing shown";
        // The read the window makes as it opens, when a command can be given during it and it
        // changes what the window shows.
        const Held atOpen = DuringOpening(itsWindow, Page{}, QString());
        bool changedByAWait = atOpen.waited && atOpen.changed;
        for (const auto& [page, commands, others] : std::as_const(pages)) {
            if (commands.isEmpty())
                continue;
            // The waits of this page that change what it shows: its read at open, a read again,
            // a save, each as a command, an option or a box starts it; each command of the page is
            // then given during each.
            QList<std::pair<QString, std::optional<Starter>>> waits; // kind, what starts it (none: the opening)
            if (atOpen.waited && atOpen.changed)
                waits.append({QStringLiteral("the read at open"), std::nullopt});
            QList<Starter> starters;
            for (const QString& command : commands)
                starters << Starter{Starter::Command, command, QString()};
            starters << others;
            QSet<std::pair<int, bool>> found; // how it starts, whether it reads
            // (Every save is a wait of its own: an Add refused as stored already may leave the
            // window as it was, where an Update or a Delete shows the row the other station changed.)
            for (const Starter& starter : std::as_const(starters)) {
                const Held probe = DuringCommand(itsWindow, page, starter, QString());
                if (!probe.waited || !probe.changed)
                    continue;
                const bool reads = probe.kind == StationWorkKind::Reads;
                if (reads && found.contains({starter.how, reads}))
                    continue;
                found.insert({starter.how, reads});
                waits.append({reads ? QStringLiteral("a reload") : QStringLiteral("a save"), starter});
            }
            changedByAWait = changedByAWait || !waits.isEmpty();
            for (const auto& [kind, waiting] : std::as_const(waits))
                for (const QString& command : commands) {
                    const QString what = QStringLiteral("%1 on %2: %3 during %4%5")
                                             .arg(where, page.Name(), command, kind,
                                                  waiting ? QStringLiteral(" (") + waiting->Name() + QLatin1Char(')') : QString());
                    SCOPED_TRACE(what.toStdString());
                    const Held held = waiting ? DuringCommand(itsWindow, page, *waiting, command)
                                              : DuringOpening(itsWindow, page, command);
                    if (!held.waited || !held.usable || !held.changed)
                        continue; // (a button greyed during the wait does nothing, and tells nothing)
                    ExpectNotDone(held);
                    checked << what;
                }
        }
        if (!changedByAWait && showsAnything)
            noWaitOfItsOwn << where;
    }
    EXPECT_FALSE(windows.isEmpty());
    RecordProperty("commands checked", static_cast<int>(checked.size()));
    RecordProperty("checked", checked.join(QStringLiteral("; ")).toStdString());
    RecordProperty("windows", windows.join(QStringLiteral(", ")).toStdString());
    RecordProperty("no wait of its own that changes what it shows", noWaitOfItsOwn.join(QStringLiteral(", ")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCommandCensus, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kPartList)),
                         Roads::NameWithCase<Part>);

} // namespace e2e_heldcommandcensus
