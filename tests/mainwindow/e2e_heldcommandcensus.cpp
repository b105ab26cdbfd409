// The census of held commands: every window the main window's menus open (the program's own table
// of menu items and openers, WindowMenus) and every window one of those opens by a command of its
// own (found by giving each command with no wait, and so on from the windows found, each window
// class once), and the main window's lists (the pop-up letters of the failed-SMS list, shown
// beside every folder's list, given beside each), on every page it has (each page of its tab boxes and of
// its stacked pages), each of its commands given as a person gives it (a button by its access key
// when its caption has one, else a click; an action of the window by its keys; on each list's row
// Enter, the Delete key, and each letter of the pop-up menu the Menu key opens there; Enter to a
// dialog's default button) during each kind of wait the window has: the read it makes as it opens,
// a read again (one of its own commands that reads; the main window's Refresh), and a save (one
// that writes), each held by another station's lock. Meanwhile that other station changes the
// stored rows (every text of every table that is no key and holds no figure), so that what the
// window shows once the wait is over differs from what it showed as the command was given (read
// by the census itself, from every control's properties and every list's roles, whatever the kind):
// the command is then not done, and one line names it. A window with a command (one not marked as
// acting on nothing shown) and no wait that changes what it shows fails, unless its form marks the
// window as showing nothing a wait changes; a window so marked fails once a wait is found that
// changes what it shows. Beside each wait of another window that holds the main window's input, one
// of the main window's list commands in turn (Enter and each pop-up letter on the job list's row,
// the Delete key on the scheduled jobs' row), given there as the person turns to the main window,
// while the refresh loop reads its lists again within the wait: not done, and told, once they show
// the other station's change. On both database roads; the menu table is walked in parts
// (CensusParts), each a test of its own.
#include "censusparts.h"
#include "everywindow.h"
#include "lockholder.h"
#include "pgtestdb.h"
#include "roaddb.h"
#include "roadhelpers.h"
#include "whileitwaits.h"

#include "foundation/database.h"
#include "foundation/textutil.h"
#include "foundation/widgets/heldcommands.h"
#include "foundation/widgets/waitnotice.h"
#include "mainwindow/windowmenus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaProperty>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <optional>

namespace e2e_heldcommandcensus {

using Roads::Road;
using Module_Common::StationWorkKind;
using EveryWindow::kNotWindows;

using CensusParts::Part;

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

// The nodes of a tree on show, top to bottom as drawn (a node under a closed one is not drawn).
QModelIndexList Nodes(const QTreeView* tree)
{
    QModelIndexList nodes;
    for (QModelIndex at = tree->model()->index(0, 0); at.isValid(); at = tree->indexBelow(at))
        nodes << at;
    return nodes;
}

// The main window's pages: each node of its trees on show (a folder's node shows its list).
QList<Page> FolderPages(QWidget* window)
{
    QList<Page> pages;
    for (QTreeView* tree : window->findChildren<QTreeView*>())
        if (tree->isVisible() && tree->model() && !tree->objectName().isEmpty())
            for (int i = 0; i < Nodes(tree).size(); ++i)
                pages << Page{tree->objectName(), i};
    return pages;
}

// Shows the page, as a person switches to it (a tree's node clicked); false when the window has
// no such page.
bool ShowPage(QWidget* window, const Page& page)
{
    if (page.box.isEmpty())
        return true;
    if (auto* tabs = window->findChild<QTabWidget*>(page.box)) {
        tabs->setCurrentIndex(page.index);
    } else if (auto* stack = window->findChild<QStackedWidget*>(page.box)) {
        stack->setCurrentIndex(page.index);
    } else if (auto* tree = window->findChild<QTreeView*>(page.box)) {
        const QModelIndexList nodes = Nodes(tree);
        if (page.index >= nodes.size())
            return false;
        tree->scrollTo(nodes.at(page.index));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(nodes.at(page.index)).center());
    } else {
        return false;
    }
    QApplication::processEvents();
    return true;
}

// The name a button is found by: its own, or the action a tool button runs.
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
bool Usable(const QWidget* control) { return control && control->isVisible() && control->isEnabled(); }

// A caption as the person reads it: without its access key.
QString Bare(const QString& caption)
{
    return QString(caption).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}
// The command as the person is told it: its caption, or the tip of a button that shows a picture.
QString Caption(const QAbstractButton* button)
{
    const QString caption = Bare(button->text());
    return caption.isEmpty() ? button->toolTip().trimmed() : caption;
}

// The commands given by keys, named by what they are given to: an action of the window by its
// keys ("keys:" and the action's name), Enter on a list's row ("row:" and the list's name), the
// Delete key there ("del:" and the list's name), a letter of the pop-up menu the Menu key opens on
// the row ("menu:", the list's name, "/" and the letter), Enter to a dialog's default button
// ("default:" and the button's name). A button's name stands alone.
const QString kKeys = QStringLiteral("keys:");
const QString kRow = QStringLiteral("row:");
const QString kErase = QStringLiteral("del:");
const QString kPopup = QStringLiteral("menu:");
const QString kDefault = QStringLiteral("default:");
const QStringList kGivenToAList = {kRow, kErase, kPopup};
// A command given to one of the main window's lists beside another window's wait ("main:" and its
// number among those the census gives so, HeldCommandCensus::beside_).
const QString kBeside = QStringLiteral("main:");

// An action of the window that has keys and is in reach: enabled, and on a widget shown (a menu
// of the main window's is no action of the window's).
bool KeysInReach(const QAction* action)
{
    if (!action->isEnabled() || action->shortcut().isEmpty() || action->objectName().isEmpty() || action->menu())
        return false;
    for (QObject* on : action->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(on); widget && widget->isVisible() && !qobject_cast<QMenu*>(widget))
            return true;
    return false;
}
// A list whose row Enter is given on: shown, with rows (a list box's drop-down and a header are none).
bool ListWithRows(const QAbstractItemView* view)
{
    return Usable(view) && view->model() && view->model()->rowCount() > 0 && !view->objectName().isEmpty() &&
           !qobject_cast<QComboBox*>(view->parentWidget()) && !qobject_cast<const QHeaderView*>(view);
}
QPushButton* DefaultButton(QWidget* window)
{
    if (!qobject_cast<QDialog*>(window))
        return nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault() && Usable(button) && !button->objectName().isEmpty())
            return button;
    return nullptr;
}

bool GivenToAList(const QString& command)
{
    return std::any_of(kGivenToAList.begin(), kGivenToAList.end(), [&](const QString& k) { return command.startsWith(k); });
}
bool IsButton(const QString& command)
{
    return !command.startsWith(kKeys) && !GivenToAList(command) && !command.startsWith(kDefault) &&
           !command.startsWith(kBeside);
}
// The list a list's command is given to, by its name; a pop-up's letter after it.
QString ListNamed(const QString& command)
{
    return command.section(QLatin1Char(':'), 1).section(QLatin1Char('/'), 0, 0);
}
QString PopupLetter(const QString& command) { return command.section(QLatin1Char('/'), 1); }

// What the named command is given to: its button, action or list.
QObject* CommandOf(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    if (name.startsWith(kKeys))
        return window->findChild<QAction*>(name.mid(kKeys.size()));
    if (GivenToAList(name))
        return window->findChild<QAbstractItemView*>(ListNamed(name));
    if (name.startsWith(kDefault))
        return window->findChild<QPushButton*>(name.mid(kDefault.size()));
    return FindCommand(window, name);
}

// Clicks the list's first row, as a person chooses the row a command acts on; false when none of
// its fields is on show.
bool ChooseFirstRowOf(QAbstractItemView* view)
{
    // (Its first field a person can see: a list's first columns may be hidden or narrowed to
    // nothing, the row's key kept there.)
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QRect row = view->visualRect(view->model()->index(0, column));
        if (row.width() <= 2 || row.height() <= 2 || !view->viewport()->rect().contains(row.center()))
            continue;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        return true;
    }
    return false;
}
// Clicks the first row of the window's first list that has rows, as a person chooses the row an
// editor's Update or Delete acts on.
void ChooseFirstRow(QWidget* window)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0 ||
            qobject_cast<QComboBox*>(view->parentWidget()) || qobject_cast<QHeaderView*>(view))
            continue;
        if (ChooseFirstRowOf(view))
            return;
    }
}

// The lists with rows the window shows, by name.
QString ListsOnShow(QWidget* window)
{
    QStringList names;
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (ListWithRows(view))
            names << view->objectName();
    names.sort();
    return QLatin1Char('@') + names.join(QLatin1Char(','));
}

// Whether the window shows rows in a list.
bool ShowsRows(QWidget* window)
{
    const QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
    return std::any_of(views.begin(), views.end(), [](const QAbstractItemView* view) { return ListWithRows(view); });
}

// The letters of the pop-up menu the Menu key opens on the list's row (none: it opens none), each
// of an item that acts by itself on what the window shows: the pop-up opened with no wait on, read,
// and closed.
QStringList PopupLetters(QAbstractItemView* view)
{
    QStringList letters;
    bool read = false;
    const auto readPopup = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || read)
            return;
        read = true;
        for (const QAction* item : menu->actions()) {
            const QString key = QKeySequence::mnemonic(item->text()).toString();
            if (!item->isSeparator() && item->isEnabled() && item->isVisible() && !item->menu() && !key.isEmpty() &&
                !item->property(HeldCommands::kActsOnNothingShown).toBool() && !letters.contains(key.right(1)))
                letters << key.right(1);
        }
        menu->close();
    };
    QTimer watch; // (a pop-up may run a loop of its own)
    QObject::connect(&watch, &QTimer::timeout, readPopup);
    watch.start(5);
    if (!view->currentIndex().isValid())
        ChooseFirstRowOf(view);
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Menu);
    QApplication::processEvents();
    readPopup();
    return letters;
}

// The commands the window has now: its buttons (a tick box or an option is no command), its
// actions' keys, Enter, the Delete key and the pop-up's letters on each list's row, Enter to its
// default button. Of the main window, the commands of its lists alone (its menus' and tool bar's
// open the windows the census walks).
QStringList Commands(QWidget* window, bool listsAlone)
{
    QStringList names;
    const auto add = [&names](const QString& name) {
        if (!names.contains(name))
            names << name;
    };
    if (!listsAlone) {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString name = CommandName(button);
            if (Usable(button) && !button->isCheckable() && !Caption(button).isEmpty() && !name.isEmpty())
                add(name);
        }
        for (QAction* action : window->findChildren<QAction*>())
            if (KeysInReach(action))
                add(kKeys + action->objectName());
    }
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (ListWithRows(view)) {
            add(kRow + view->objectName());
            add(kErase + view->objectName());
            for (const QString& letter : PopupLetters(view))
                add(kPopup + view->objectName() + QLatin1Char('/') + letter);
        }
    if (QPushButton* button = DefaultButton(window); button && !listsAlone)
        add(kDefault + button->objectName());
    return names;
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

// What starts a wait of the window, as a person starts it: one of its commands, one of its
// options chosen (a read again of what the option shows), or a box typed into (a look-up of what
// was typed), then Enter pressed in it (a search of what was typed): a box with nothing in it takes
// the first stored value of the column it is named after (its name without its lower-case kind,
// e.g. txtRoomNo the stored RoomNo), else of the column a list box of the window names by its
// choice (a search type "JobID": the stored JobID).
struct Starter {
    enum How { Command, Option, Box, Entered, Keys } how = Command;
    QString name;
    QString typed;
    QString Name() const
    {
        return how == Command ? name
             : how == Keys    ? kKeys + name
             : how == Option  ? QStringLiteral("option ") + name
             : how == Box     ? QStringLiteral("%1 typed \"%2\"").arg(name, typed)
                              : QStringLiteral("%1 typed \"%2\", then Enter").arg(name, typed);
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
        QString value = column.size() > 1 ? stored(column) : QString();
        static const QRegularExpression name(QStringLiteral("^[A-Za-z]\\w+$"));
        for (QComboBox* choice : window->findChildren<QComboBox*>())
            if (value.isEmpty() && choice->isVisible() && name.match(choice->currentText()).hasMatch())
                value = stored(choice->currentText());
        if (!value.isEmpty() && (box->maxLength() <= 0 || value.size() <= box->maxLength())) {
            starters << Starter{Starter::Box, box->objectName(), value};
            starters << Starter{Starter::Entered, box->objectName(), value};
        }
    }
    return starters;
}

// The piece of a page's work (see Census) a way of starting a wait is: 0 is the commands given
// during the page's read at open, then one for each way.
int PieceOf(const Starter& starter) { return 1 + int(starter.how); }

// Starts the wait as a person does (nothing: the window has no such starter, or it cannot be used).
std::function<void()> StartOf(QWidget* window, const Starter& starter)
{
    if (starter.how == Starter::Option) {
        auto* option = window->findChild<QRadioButton*>(starter.name);
        if (!Usable(option) || option->isChecked())
            return {};
        return [option] { QTest::mouseClick(option, Qt::LeftButton); };
    }
    if (starter.how == Starter::Box || starter.how == Starter::Entered) {
        auto* box = window->findChild<QLineEdit*>(starter.name);
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            return {};
        return [box, typed = starter.typed, enter = starter.how == Starter::Entered] {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
        };
    }
    if (starter.how == Starter::Keys) {
        auto* action = window->findChild<QAction*>(starter.name);
        if (!action || !action->isEnabled())
            return {};
        return [window, keys = action->shortcut()] {
            QWidget* to = QApplication::focusWidget();
            QTest::keySequence(to && to->window() == window ? to : window, keys);
        };
    }
    // (A command that starts the wait is clicked, as the person clicks Update: what is given during
    // the wait is given by its keys.)
    QAbstractButton* button = FindCommand(window, starter.name);
    if (!Usable(button))
        return {};
    return [button] { QTest::mouseClick(button, Qt::LeftButton); };
}

// What the window shows a person, read without knowing its kinds of controls or of rows: every
// control on show in it, each property its own class declares (all but what every control has, its
// place, size and state), as it stands; every cell of each of its lists, with every role Qt has
// below the program's own (what a list draws and what it tells: a tip, a screen reader's words),
// its headers' the same, its hidden rows and fields, the row chosen and the rows marked. A picture
// weighs by its pixels. Left out: the status line (it tells how the work goes, not what a command
// acts on), and what the person's own handling of a control moves (a button held down, the caret,
// a marked text, the undo steps, a scroll bar).
void PutValue(QDataStream& out, const QVariant& value)
{
    static QHash<qint64, QByteArray> pictures; // a picture's pixels, by the picture's own key
    const auto picture = [](const QPixmap& p) {
        if (p.isNull())
            return QByteArray();
        if (auto known = pictures.constFind(p.cacheKey()); known != pictures.cend())
            return *known;
        const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
        QByteArray bytes;
        for (int y = 0; y < image.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) + QByteArray::number(image.width());
        return pictures.insert(p.cacheKey(), bytes).value();
    };
    const int type = value.isValid() ? value.typeId() : QMetaType::UnknownType;
    out << type;
    switch (type) {
    case QMetaType::UnknownType: return;
    case QMetaType::QIcon: {
        const QIcon icon = value.value<QIcon>();
        out << (icon.isNull() ? QByteArray() : picture(icon.pixmap(QSize(16, 16))));
        return;
    }
    case QMetaType::QPixmap: out << picture(value.value<QPixmap>()); return;
    case QMetaType::QImage: out << picture(QPixmap::fromImage(value.value<QImage>())); return;
    default: break;
    }
    if (value.metaType().hasRegisteredDataStreamOperators())
        out << value;
    else
        out << value.toString();
}

bool InStatusLine(const QWidget* w, const QWidget* window)
{
    for (; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QStatusBar*>(w))
            return true;
    return false;
}

void PutCells(QDataStream& out, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    const int columns = model->columnCount();
    out << columns;
    for (int c = 0; c < columns; ++c)
        for (int role = 0; role < Qt::UserRole; ++role)
            PutValue(out, model->headerData(c, Qt::Horizontal, role));
    std::vector<QModelIndex> parents{QModelIndex()};
    while (!parents.empty()) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        const int rows = model->rowCount(parent);
        const int across = model->columnCount(parent);
        out << rows << across;
        for (int r = 0; r < rows; ++r) {
            const auto* tree = qobject_cast<const QTreeView*>(view);
            const auto* table = qobject_cast<const QTableView*>(view);
            const auto* list = qobject_cast<const QListView*>(view);
            out << ((tree && tree->isRowHidden(r, parent)) || (table && table->isRowHidden(r)) ||
                    (list && list->isRowHidden(r)));
            for (int c = 0; c < across; ++c) {
                const QModelIndex at = model->index(r, c, parent);
                for (int role = 0; role < Qt::UserRole; ++role)
                    PutValue(out, at.data(role));
                if (c == 0 && model->hasChildren(at))
                    parents.push_back(at);
            }
        }
    }
    for (const QHeaderView* header : view->findChildren<QHeaderView*>())
        for (int c = 0; c < header->count(); ++c)
            out << header->isSectionHidden(c);
    if (const QItemSelectionModel* chosen = view->selectionModel()) {
        const QModelIndex current = view->currentIndex();
        out << current.row() << current.column() << current.parent().row();
        QModelIndexList marked = chosen->selectedIndexes();
        std::sort(marked.begin(), marked.end());
        for (const QModelIndex& at : std::as_const(marked))
            out << at.row() << at.column() << at.parent().row();
    }
}

QByteArray Shown(QWidget* window)
{
    QByteArray shown;
    if (!window)
        return shown;
    QDataStream out(&shown, QIODevice::WriteOnly);
    static const QSet<QByteArray> handling = {"down", "cursorPosition", "selectedText", "hasSelectedText", "modified",
                                              "undoAvailable", "redoAvailable", "sliderDown", "sliderPosition"};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : std::as_const(widgets)) {
        if (!w->isVisibleTo(window) || InStatusLine(w, window) || qobject_cast<QScrollBar*>(w) ||
            (w->isWindow() && w != window))
            continue;
        out << QByteArray(w->metaObject()->className()) << w->objectName();
        const QMetaObject* meta = w->metaObject();
        for (int p = QWidget::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (!property.isReadable() || handling.contains(QByteArray(property.name())))
                continue;
            out << QByteArray(property.name());
            PutValue(out, property.read(w));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model() && !qobject_cast<QHeaderView*>(w))
            PutCells(out, view);
    }
    return shown;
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

// The main window, up all along, in place of a menu item: the census visits its lists.
const QString kMainWindow = QStringLiteral("the main window");

// How a window is reached: a menu item's opener, then on each window on the way (of its class, on
// one of its pages, its first row chosen) the command that opens the next.
struct Route {
    struct Step {
        QByteArray windowClass;
        Page page;
        QString command;
    };
    QString item;
    QList<Step> steps;
    QByteArray windowClass; // the window reached
    QString Where() const
    {
        QString where = item;
        for (const Step& step : steps)
            where += QStringLiteral(" > %1 %2").arg(QString::fromLatin1(step.windowClass), step.command);
        return where + QLatin1Char(' ') + QString::fromLatin1(windowClass);
    }
    bool OnTheWay(const QWidget* w) const
    {
        return std::any_of(steps.begin(), steps.end(), [w](const Step& s) { return w->inherits(s.windowClass); });
    }
};

// Closes every window or box of its own that comes up over the window while it lives (a command
// done though it was not to be, or one that opened a picker), and names it; the windows on the
// route to it are left as they are.
// A pop-up menu a command held during the wait opened as it was delivered is closed once the letter
// given to it was told (or done: the pop-up closed itself), or once that is long overdue.
class Closer {
public:
    Closer(const QPointer<QWidget>& window, const Route& route, QStringList& opened)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &window, &route, &opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                if (popup_ != popup) {
                    popup_ = popup;
                    told_ = MsgBoxSeam::ShownTexts().size();
                    overdue_.start();
                } else if (MsgBoxSeam::ShownTexts().size() > told_ || overdue_.hasExpired(TestSupport::Scaled(20000))) {
                    popup->close();
                }
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == window || (!window && modal->inherits(route.windowClass)) || route.OnTheWay(modal))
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
    QPointer<QWidget> popup_;
    qsizetype told_ = 0;
    QElapsedTimer overdue_;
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
    // A command given to the main window beside another window's wait: the main window showed
    // other than it showed as the command was given once it had read its lists again, before the
    // wait was over.
    bool changedInTheWait = false;
    // What the main window says of a command on its list's row once the row chosen has left the
    // list (the command then acts on none).
    QString rowLeft;
};

class HeldCommandCensus : public EveryWindow::RunningProgram,
                          public ::testing::WithParamInterface<std::tuple<Road, Part>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }

    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // the SMS gateway's data source, before any ODBC use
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
        // The other station lets go once the command is given; a wait that holds nothing of the
        // person's (a read a window makes behind its back) waits the lock out, a few times the
        // quarter of a second after which a held wait is noted.
        Globals::Workstation.LockWaitSeconds = TestSupport::TestLockWaitSeconds(2);
    }
    void TearDown() override
    {
        Module_Common::SetWaitNoticeHook(&EditorWidgets::ShowWaitNotice);
        RunningProgram::TearDown();
        sms_.reset();
    }
    // The SMS gateway with its failed messages: the main window's failed-SMS list, shown beside
    // each folder's list, has rows and its pop-up menu.
    void MakeMoreData() override
    {
        sms_ = std::make_unique<MainWindowTest::SmsGateway>(TheRoad());
        const QString why = sms_->Make();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // Opens the route's window and acts on it as Visit does; the windows on the way are closed
    // after. `beforeLast` runs as the window is opened (its opener run, or the command that opens
    // it given).
    bool VisitRoute(const Route& route, const std::function<void(QWidget*)>& act, const std::function<void()>& beforeLast = {})
    {
        if (route.item == kMainWindow) {
            // (Up all along: acted on as it stands once its reads are over, in front, as the window
            // manager gives it the keyboard back once the other windows closed.)
            Worked();
            main_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
            act(main_);
            QApplication::processEvents();
            return true;
        }
        onTheWay_.clear();
        const EveryWindow::Opening opening{"", route.windowClass.constData(), [&] { OpenRoute(route, route.steps.size(), beforeLast); }};
        const bool visited = Visit(opening, act);
        for (auto w = onTheWay_.rbegin(); w != onTheWay_.rend(); ++w)
            if (*w) {
                if (auto* dialog = qobject_cast<QDialog*>(w->data()); dialog && dialog->isModal())
                    dialog->reject();
                else
                    delete w->data();
            }
        onTheWay_.clear();
        QApplication::processEvents();
        return visited;
    }
    // Opens the window of the route's first `steps` steps: the menu item, then on each window on
    // the way its command given once it has settled. A modal window on the way is closed once its
    // command is done (the window it opened is acted on as that command runs); a modeless one stays
    // until VisitRoute closes it.
    void OpenRoute(const Route& route, qsizetype steps, const std::function<void()>& beforeLast)
    {
        if (steps == 0) {
            if (beforeLast && route.steps.isEmpty())
                beforeLast();
            WindowMenus::Table::Of(main_)->Open(route.item);
            return;
        }
        const Route::Step& step = route.steps.at(steps - 1);
        const bool last = steps == route.steps.size();
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        // (The command is given once no wait is on: given inside a wait's loop, the window it
        // opens would live inside that wait, and everything given to it would be held.)
        struct State {
            QPointer<QWidget> window;
            bool posted = false;
            bool given = false;
        };
        const auto state = std::make_shared<State>();
        QTimer find;
        QObject::connect(&find, &QTimer::timeout, [&, state] {
            if (!state->window) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits(step.windowClass) && !before.contains(w))
                        state->window = w;
                if (!state->window)
                    return;
                onTheWay_ << state->window;
                Worked();
                ShowPage(state->window, step.page);
                ChooseFirstRow(state->window);
                return;
            }
            if (state->posted || state->given || Module_Common::HeldInput::Pending())
                return;
            state->posted = true;
            QTimer::singleShot(0, state->window, [this, state, command = step.command, beforeLast = last ? beforeLast : std::function<void()>()] {
                state->posted = false;
                if (Module_Common::HeldInput::Pending() || state->given)
                    return;
                state->given = true;
                if (beforeLast)
                    beforeLast();
                const QPointer<QWidget> on(state->window);
                // (Clicked by the program: the way to the window is not what is looked at, and a
                // click the person gave during a wait of the main window would be held.)
                if (QAbstractButton* button = FindCommand(on, command); Usable(button))
                    button->click();
                if (auto* dialog = qobject_cast<QDialog*>(on.data()); dialog && dialog->isModal())
                    dialog->reject();
            });
        });
        find.start(10);
        OpenRoute(route, steps - 1, {});
        TestSupport::WaitFor([state] { return state->given; }, TestSupport::Scaled(30000));
        find.stop();
    }

    // The windows the window's commands open, given with no wait on the page, its first row chosen:
    // the class of each (a window of the program's own), by the command that opens it.
    QList<std::pair<QString, QByteArray>> Opens(const Route& route, const Page& page, const QStringList& commands)
    {
        QList<std::pair<QString, QByteArray>> opens;
        for (const QString& command : commands) {
            if (!IsButton(command))
                continue; // (what keys do, a button does)
            QStringList classes;
            VisitRoute(route, [&](QWidget* w) {
                if (!ShowPage(w, page))
                    return;
                ChooseFirstRow(w);
                QSet<QWidget*> before;
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->isVisible())
                        before.insert(t);
                const auto ours = [&before](QWidget* t) {
                    return t && t->isVisible() && !before.contains(t) && !qobject_cast<QMenu*>(t) &&
                           t->metaObject()->className()[0] != 'Q' &&
                           t->objectName() != QLatin1String(EditorWidgets::WaitNoticeName);
                };
                // (A dialog of Qt's own, the printer's or a file's, is closed and is no window.)
                QTimer modal;
                QObject::connect(&modal, &QTimer::timeout, [&] {
                    QWidget* m = QApplication::activeModalWidget();
                    if (!m || m == w || before.contains(m))
                        return;
                    if (ours(m))
                        classes << QString::fromLatin1(m->metaObject()->className());
                    if (auto* dialog = qobject_cast<QDialog*>(m))
                        dialog->reject();
                    else
                        m->close();
                });
                modal.start(10);
                QAbstractButton* button = FindCommand(w, command);
                if (!Usable(button))
                    return;
                QTest::mouseClick(button, Qt::LeftButton);
                Worked();
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (ours(t) && t != w) {
                        classes << QString::fromLatin1(t->metaObject()->className());
                        const QPointer<QWidget> gone(t);
                        t->close();
                        if (gone && !qobject_cast<QDialog*>(t))
                            delete gone.data();
                    }
            });
            for (const QString& c : std::as_const(classes))
                opens.append({command, c.toLatin1()});
        }
        return opens;
    }

    // Whether the window is the main window reading its lists again (its job list read off the
    // window's thread, then the others).
    bool Reloading(const QWidget* window) const { return window && window == main_ && main_->ReloadActive(); }

    // What the program gave the station's worker is over.
    void Worked()
    {
        bool worked = false;
        Module_Common::AfterStationWorks(main_, [&worked] { worked = true; });
        EXPECT_TRUE(TestSupport::WaitFor([&worked] { return worked; }, TestSupport::Scaled(60000)));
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
    void Settle(QWidget* window, Held& held, const QByteArray& atGiving)
    {
        EXPECT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }, TestSupport::Scaled(60000)));
        if (window)
            Worked();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return !Reloading(window); }, TestSupport::Scaled(60000)));
        // (A window that closed, or is closing, is no window whose content changed: a command held
        // for a window that closes is told as such, by a census of its own.)
        held.changed = window && window->isVisible() && Shown(window) != atGiving;
        held.told = MsgBoxSeam::ShownTexts();
    }

    // A wait the program gave up before the other station let go is not the wait looked at: on a
    // busy machine the person's command (and the other station's letting go after it) can come
    // later than the census's short lock wait, and the window then tells the lock and shows what it
    // showed. A try in which a statement gave up and that would fail the census (a command not told
    // as not done; a wait alone that changed nothing) is made again once, with a lock wait ten times
    // as long, and judged by that: a command wrongly done is done again then, unless the command
    // found no wait to be given in then. (A read that waits the lock out behind the window's back,
    // as the main window's job list does, gives up in every try: a try that passes stands.)
    Held OverTheLock(const std::function<Held()>& once, const QString& command)
    {
        const int failedBefore = Module_Common::StatementsFailed();
        Held held = once();
        const bool fails = command.isEmpty() ? !held.changed
                                             : held.waited && held.usable &&
                                                   (command.startsWith(kBeside) ? held.changedInTheWait : held.changed) &&
                                                   !ToldNotDone(held);
        if (!noted_ || !fails || Module_Common::StatementsFailed() == failedBefore)
            return held;
        const int lockWait = Globals::Workstation.LockWaitSeconds;
        Globals::Workstation.LockWaitSeconds = lockWait * 10;
        ++madeAgain_;
        const Held again = once();
        Globals::Workstation.LockWaitSeconds = lockWait;
        // A try made again in which the person never acted during a wait tells nothing of the
        // command (a read behind the window's back took the longer lock wait first and the wait
        // the command is given in never came, as with the main window's job list on the embedded
        // road): the first try stands.
        if (!command.isEmpty() && !again.waited) {
            ++notRetried_;
            return held;
        }
        return again;
    }

    // The command given (none: the wait alone) during the wait of `waiting` (a command of the window
    // that waits), on the page.
    Held DuringCommand(const Route& route, const Page& page, const Starter& waiting, const QString& command)
    {
        return OverTheLock([&] { return DuringCommandOnce(route, page, waiting, command); }, command);
    }
    Held DuringCommandOnce(const Route& route, const Page& page, const Starter& waiting, const QString& command)
    {
        Held held;
        const bool beside = command.startsWith(kBeside);
        if (beside)
            ReadyBeside(command);
        VisitRoute(route, [&](QWidget* w) {
            QPointer<QWidget> window(w);
            const Closer closer(window, route, held.opened);
            if (!ShowPage(w, page))
                return;
            ChooseFirstRow(w);
            // (A list's command acts on its row chosen.)
            if (auto* view = qobject_cast<QAbstractItemView*>(CommandOf(w, command));
                view && GivenToAList(command) && ListWithRows(view) && !view->currentIndex().isValid())
                ChooseFirstRowOf(view);
            Settle(window, held, QByteArray());
            const std::function<void()> start = StartOf(w, waiting);
            if (!start)
                return;
            held.opened.clear();
            MsgBoxSeam::Clear();
            QByteArray atGiving;
            const auto other = OtherStation();
            // (A save or a read the window hands to the station's worker waits there, the window
            // up: its note tells the wait all the same.)
            Roads::WhileItWaits person(*other, [this] { return noted_.has_value(); }, [&] {
                held.kind = *noted_;
                if (beside) {
                    GiveBeside(command, held, atGiving, [&other] { other->Release(); });
                    return;
                }
                atGiving = Shown(window);
                GiveNamed(window, command, held);
            });
            start();
            bool worked = false; // what the command gave the station's worker is over
            Module_Common::AfterStationWorks(main_, [&worked] { worked = true; });
            EXPECT_TRUE(TestSupport::WaitFor([&] { return person.Acted() || (worked && !Reloading(window)); },
                                             TestSupport::Scaled(60000)));
            if (!person.Acted())
                other->Release();
            other->Join();
            held.waited = person.Acted();
            Settle(beside ? main_ : window.data(), held, atGiving);
        });
        if (beside)
            LeaveMainAsFound();
        return held;
    }

    // The command given (none: the wait alone) during the read the window makes as it opens.
    // (On a route through other windows, the other station takes its hold as the command that opens
    // the window is given.)
    Held DuringOpening(const Route& route, const Page& page, const QString& command)
    {
        return OverTheLock([&] { return DuringOpeningOnce(route, page, command); }, command);
    }
    Held DuringOpeningOnce(const Route& route, const Page& page, const QString& command)
    {
        Held held;
        const bool beside = command.startsWith(kBeside);
        if (beside)
            ReadyBeside(command);
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        QByteArray atGiving;
        QPointer<QWidget> window;
        const Closer closer(window, route, held.opened);
        MsgBoxSeam::Clear();
        std::unique_ptr<Roads::LockHolder> other;
        const auto release = [&other] {
            if (other)
                other->Release();
        };
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            if (!other)
                return;
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(route.windowClass) && !before.contains(w) &&
                    w->objectName() != QLatin1String(EditorWidgets::WaitNoticeName))
                    shown = w;
            if (WaitNoted() && shown && ShowPage(shown, page)) {
                window = shown;
                held.waited = true;
                held.kind = *noted_;
                person.stop();
                if (beside) {
                    GiveBeside(command, held, atGiving, release);
                } else {
                    atGiving = Shown(window);
                    GiveNamed(window, command, held);
                }
            } else if (!(shown && !Module_Common::HeldInput::Holding()) && !WaitNoted()) {
                return; // the window is not up yet, or its wait is still to be noted
            }
            // A wait before the window is up, or a window up with none: no command can be given
            // during its read.
            person.stop();
            release();
        });
        person.start(5);
        VisitRoute(route, [&](QWidget* w) {
            person.stop();
            release();
            if (other)
                other->Join();
            QWidget* judged = held.waited ? (beside ? main_ : window.data()) : w;
            Settle(judged, held, held.waited ? atGiving : Shown(judged));
        }, [&] { other = OtherStation(); });
        person.stop();
        release();
        if (other)
            other->Join();
        if (beside)
            LeaveMainAsFound();
        return held;
    }

    // The main window's page and list row a command given beside another window's wait acts on,
    // shown and chosen before that window opens, and the main window settled.
    void ReadyBeside(const QString& command)
    {
        const auto& [page, given] = beside_.value(command.mid(kBeside.size()).toInt());
        ShowPage(main_, page);
        SettleMain();
        if (auto* view = qobject_cast<QAbstractItemView*>(CommandOf(main_, given));
            view && ListWithRows(view) && !view->currentIndex().isValid())
            ChooseFirstRowOf(view);
        SettleMain();
    }
    // The main window as the census found it once a command was given beside a wait: on the folder
    // it showed, no row of the lists beside chosen (a menu item that acts on the chosen job, the
    // follow-up, would then open on it).
    void LeaveMainAsFound()
    {
        ShowPage(main_, mainFolder_);
        SettleMain();
        for (const auto& [page, given] : std::as_const(beside_))
            if (auto* view = qobject_cast<QAbstractItemView*>(CommandOf(main_, given)); view && view->selectionModel())
                view->selectionModel()->clear();
        SettleMain();
    }
    // The main window once the station's worker and its reads are over (a folder's choice made while
    // they ran waits for them).
    void SettleMain()
    {
        Worked();
        EXPECT_TRUE(TestSupport::WaitFor([this] { return !Reloading(main_) && !Globals::Session.RefreshBusy; },
                                         TestSupport::Scaled(60000)));
    }
    // The folder the main window shows (its tree's node chosen).
    Page FolderShown() const
    {
        for (QTreeView* tree : main_->findChildren<QTreeView*>())
            if (tree->isVisible() && tree->model() && !tree->objectName().isEmpty())
                if (const qsizetype at = Nodes(tree).indexOf(tree->currentIndex().siblingAtColumn(0)); at >= 0)
                    return Page{tree->objectName(), int(at)};
        return Page{};
    }

    // The main window's list command given during another window's wait, as a person turns to the
    // main window and gives it there; then the refresh loop's turn comes, the other station lets go
    // (letGo), and the wait goes on until the main window has read its lists again: what it shows
    // changes during the wait, whichever of the reads ends first. Not given (not usable) when a
    // modal window keeps the person from the main window, or the wait does not hold the main
    // window's input (a key that changes nothing, given to its list first, reaches the list).
    void GiveBeside(const QString& command, Held& held, QByteArray& atGiving, const std::function<void()>& letGo)
    {
        const QString given = beside_.value(command.mid(kBeside.size()).toInt()).second;
        auto* view = qobject_cast<QAbstractItemView*>(CommandOf(main_, given));
        if (!view || QApplication::activeModalWidget())
            return;
        main_->activateWindow();
        if (!QTest::qWaitForWindowActive(main_))
            return;
        struct Arrives : QObject {
            bool arrived = false;
            bool eventFilter(QObject*, QEvent* event) override
            {
                arrived = arrived || event->type() == QEvent::KeyRelease;
                return false;
            }
        } probe;
        view->installEventFilter(&probe);
        QTest::keyRelease(view, Qt::Key_Shift);
        view->removeEventFilter(&probe);
        if (probe.arrived)
            return;
        atGiving = Shown(main_);
        held.rowLeft = view == main_->grdJob ? frmMain::ChosenJobLeftText(main_->SelectedJobID)
                                             : frmMain::ChosenRowLeftText(view->objectName());
        GiveNamed(main_, given, held);
        main_->RefreshGrd(); // (as the refresh loop, or another window, asks for it)
        letGo();
        EXPECT_TRUE(TestSupport::WaitFor([this] { return !Reloading(main_); }, TestSupport::Scaled(60000)));
        held.changedInTheWait = Shown(main_) != atGiving;
    }

    // Gives the named command, when there is one, to the window: a button as Give gives it, keys
    // to the control that has the window's focus (the window's keys reach it only while it is the
    // active one), Enter on a list to the list, Enter to the default button from a box of the
    // window, as a person presses it while typing.
    static void GiveNamed(QWidget* window, const QString& command, Held& held)
    {
        if (command.isEmpty())
            return;
        QObject* to = CommandOf(window, command);
        if (auto* button = qobject_cast<QAbstractButton*>(to); button && !command.startsWith(kDefault)) {
            held.usable = Usable(button);
            if (!held.usable)
                return;
            held.caption = Caption(button);
            ::e2e_heldcommandcensus::Give(button);
            return;
        }
        const auto focused = [window] {
            QWidget* f = QApplication::focusWidget();
            return f && f->window() == window ? f : window;
        };
        static const QString kEnter = QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText);
        if (auto* action = qobject_cast<QAction*>(to)) {
            held.usable = KeysInReach(action) && window->isActiveWindow();
            if (!held.usable)
                return;
            held.caption = Bare(action->text());
            if (held.caption.isEmpty())
                held.caption = action->shortcut().toString(QKeySequence::NativeText);
            QTest::keySequence(focused(), action->shortcut());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(to)) {
            held.usable = ListWithRows(view) && view->currentIndex().isValid();
            if (!held.usable)
                return;
            view->setFocus(Qt::TabFocusReason);
            if (command.startsWith(kRow)) {
                held.caption = kEnter;
                QTest::keyClick(view, Qt::Key_Return);
            } else if (command.startsWith(kErase)) {
                held.caption = QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText);
                QTest::keyClick(view, Qt::Key_Delete);
            } else {
                // (The Menu key, then the item's letter as typed: both held, the letter the pop-up's.)
                const QString letter = PopupLetter(command);
                held.caption = letter;
                QTest::keyClick(view, Qt::Key_Menu);
                QTest::keyClick(view, letter.toLower().at(0).toLatin1());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(to)) {
            held.usable = Usable(button) && button->isDefault();
            if (!held.usable)
                return;
            held.caption = kEnter;
            QWidget* from = window;
            for (QLineEdit* box : window->findChildren<QLineEdit*>())
                if (Usable(box) && !qobject_cast<QComboBox*>(box->parentWidget()) && from == window)
                    from = box;
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, Qt::Key_Return);
        }
    }

    // A command given during a wait that changed its window was not done, and was told: it opened
    // no window beyond those the wait opens with no command given (a picker its starter opens).
    // (A command on a list's row whose chosen row left the list as it was read again is done on
    // none, and the main window says so.)
    static bool ToldNotDone(const Held& held)
    {
        return std::any_of(held.told.begin(), held.told.end(), [&](const QString& t) {
            return (t.contains(QLatin1Char('"') + held.caption) && t.contains(QStringLiteral("was not done"))) ||
                   (!held.rowLeft.isEmpty() && t.contains(held.rowLeft));
        });
    }
    static void ExpectNotDone(const Held& held, const QStringList& waitOpens)
    {
        EXPECT_EQ(held.opened, waitOpens) << "the command was done and opened these";
        EXPECT_TRUE(ToldNotDone(held)) << "the command \"" << held.caption.toStdString()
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

    // What the census came to: the windows, the commands checked, the windows opened by another
    // window's command, the windows marked as showing nothing a wait changes, and those whose
    // waits change what they show while every command is greyed.
    struct Tally {
        QStringList windows, checked, opened, marked, greyed, beside;
    };

    // The census of the route's window (none when its class was visited already); the routes to
    // the windows its commands open that were not visited yet.
    QList<Route> Census(Route route, QSet<QByteArray>& visited, Tally& tally)
    {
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
        bool marked = false;   // the window says it shows nothing a wait changes
        QStringList unmarked;  // commands not marked as acting on nothing shown
        const bool mainWindow = route.item == kMainWindow;
        const bool opened = VisitRoute(route, [&](QWidget* w) {
            if (qobject_cast<QMenu*>(w))
                return;
            className = QString::fromLatin1(w->metaObject()->className());
            if (visited.contains(className.toLatin1()))
                return;
            marked = w->property(HeldCommands::kShowsNothingAWaitChanges).toBool();
            QStringList seen;
            for (const Page& page : mainWindow ? FolderPages(w) : Pages(w)) {
                if (!ShowPage(w, page))
                    continue;
                showsAnything = showsAnything || ShowsRows(w);
                QStringList commands;
                // (A pop-up's letters on a list the main window shows beside every folder's own,
                // the failed messages, are given beside each: one folder's read again holds the
                // person's input, another's runs behind the window's back.)
                const QString beside = mainWindow ? ListsOnShow(w) : QString();
                for (const QString& command : Commands(w, mainWindow))
                    if (const QString key = command.startsWith(kPopup) ? command + beside : command; !seen.contains(key)) {
                        seen << key;
                        commands << command;
                        QObject* control = CommandOf(w, command);
                        if (GivenToAList(command) || !control->property(HeldCommands::kActsOnNothingShown).toBool())
                            unmarked << command;
                    }
                // (The main window's wait is its read again of its lists: its Refresh by its keys, as
                // the refresh loop gives it. It reads the job list off the window's thread, then the
                // list on show on it, holding input. A folder's node clicked again reads that list
                // too, but marks its folder again meanwhile: no wait of the other station's alone.)
                // (The main window's pages with no command of their own are left out, so that
                // those with one are dealt over the shares in turn.)
                if (mainWindow && commands.isEmpty())
                    continue;
                pages.append({page, commands,
                              mainWindow ? QList<Starter>{Starter{Starter::Keys, QStringLiteral("mnuFileRefresh"), QString()}}
                                         : OptionsAndBoxes(w, [this](const QString& c) { return Stored(c); })});
            }
        });
        if (!opened || className.isEmpty() || visited.contains(className.toLatin1()))
            return {};
        route.windowClass = className.toLatin1();
        visited.insert(route.windowClass);
        const QString where = route.Where();
        tally.windows << where;
        if (!route.steps.isEmpty())
            tally.opened << where;
        if (marked)
            tally.marked << where;
        qsizetype rows = tally.checked.size(); // (then: the commands checked in this window)
        int given = 0; // (the commands given during its waits in this share)
        // The read the window makes as it opens, when a command can be given during it and it
        // changes what the window shows.
        const Held atOpen = mainWindow ? Held{} : DuringOpening(route, Page{}, QString());
        bool changedByAWait = atOpen.waited && atOpen.changed;
        QList<Route> next;
        QSet<QString> besideKinds; // the kinds of wait a main window's command was given beside
        int pageIndex = -1;
        for (const auto& [page, commands, others] : std::as_const(pages)) {
            // A page's work comes in pieces that share nothing: the commands given during its read
            // at open, and for each way of starting a wait (a command, an option, a box typed into,
            // then Enter) the waits so started and the commands given during them. The pieces of
            // the window the menu item opens are shared out (the k-th piece of page p to share
            // (p + k) % kShares); a window another window's command opens is walked whole, in the
            // share that finds it.
            ++pageIndex;
            const auto ours = [&](int piece) {
                return !route.steps.isEmpty() || (pageIndex + piece) % CensusParts::kShares == share_;
            };
            // (Another share's piece is looked at by the first share alone, and only while no wait of
            // the window was found that changes what it shows: the window's verdict below.)
            const auto looked = [&](int piece) { return ours(piece) || (share_ == 0 && !changedByAWait); };
            if (commands.isEmpty())
                continue;
            // The waits of this page that change what it shows: its read at open, a read again,
            // a save, each as a command, an option or a box starts it; each command of the page is
            // then given during each.
            struct Wait {
                QString kind;
                std::optional<Starter> waiting; // none: the opening
                int piece;
                QStringList opens; // the windows it opens itself
            };
            QList<Wait> waits;
            if (atOpen.waited && atOpen.changed)
                waits.append({QStringLiteral("the read at open"), std::nullopt, 0, atOpen.opened});
            QList<Starter> starters;
            for (const QString& command : commands)
                if (IsButton(command))
                    starters << Starter{Starter::Command, command, QString()};
            starters << others;
            QSet<std::pair<int, bool>> found; // how it starts, whether it reads
            QStringList saves;                 // the commands that save
            // (Every save is a wait of its own: an Add refused as stored already may leave the
            // window as it was, where an Update or a Delete shows the row the other station changed.)
            for (const Starter& starter : std::as_const(starters)) {
                if (!looked(PieceOf(starter)))
                    continue;
                const Held probe = DuringCommand(route, page, starter, QString());
                if (probe.waited && probe.kind == StationWorkKind::Changes && starter.how == Starter::Command)
                    saves << starter.name;
                if (!probe.waited || !probe.changed)
                    continue;
                const bool reads = probe.kind == StationWorkKind::Reads;
                if (reads && found.contains({starter.how, reads}))
                    continue;
                found.insert({starter.how, reads});
                waits.append({reads ? QStringLiteral("a reload") : QStringLiteral("a save"), starter, PieceOf(starter),
                              probe.opened});
            }
            changedByAWait = changedByAWait || !waits.isEmpty();
            for (const auto& [kind, waiting, piece, opens] : std::as_const(waits)) {
                if (!ours(piece))
                    continue;
                for (const QString& command : commands) {
                    ++given;
                    const QString what = QStringLiteral("%1 on %2: %3 during %4%5")
                                             .arg(where, page.Name(), command, kind,
                                                  waiting ? QStringLiteral(" (") + waiting->Name() + QLatin1Char(')') : QString());
                    SCOPED_TRACE(what.toStdString());
                    const Held held = waiting ? DuringCommand(route, page, *waiting, command)
                                              : DuringOpening(route, page, command);
                    if (!held.waited || !held.usable || !held.changed)
                        continue; // (a command greyed during the wait does nothing, and tells nothing)
                    ExpectNotDone(held, opens);
                    tally.checked << what;
                }
                // Beside the window's first wait of each kind, one of the main window's list commands,
                // in turn (the census gives each during each kind of wait over the windows it walks):
                // not done once the main window shows other than it showed, else done, when the wait
                // holds the main window.
                if (mainWindow || beside_.isEmpty() || besideKinds.contains(kind))
                    continue;
                besideKinds << kind;
                const int next = besideNext_++ % int(beside_.size());
                const QString command = kBeside + QString::number(next);
                const QString what = QStringLiteral("%1 on %2: the main window's %3 during %4%5")
                                         .arg(where, page.Name(), beside_.at(next).second, kind,
                                              waiting ? QStringLiteral(" (") + waiting->Name() + QLatin1Char(')') : QString());
                SCOPED_TRACE(what.toStdString());
                const Held held = waiting ? DuringCommand(route, page, *waiting, command) : DuringOpening(route, page, command);
                if (!held.waited || !held.usable)
                    continue;
                // (What the window's own work changes in the main window once the wait is over, a
                // save's reload of the job list, comes before the command or after it: no verdict
                // on a command given on what did not change during the wait, and changed after.)
                if (held.changedInTheWait)
                    ExpectNotDone(held, opens);
                else if (!held.changed)
                    EXPECT_FALSE(ToldNotDone(held)) << "told as not done, though the main window shows what it showed";
                else
                    continue;
                tally.beside << what;
            }
            if (!ours(PieceOf(Starter{Starter::Command})))
                continue; // (the windows its commands open: found with its saves, in their share)
            // The windows its other commands open (a save opens none), each then reached through
            // this one. (Last: such a command, given with no wait, may change the stored rows.)
            QStringList rest;
            for (const QString& command : commands)
                if (IsButton(command) && !saves.contains(command))
                    rest << command;
            for (const auto& [command, windowClass] : Opens(route, page, rest))
                if (!visited.contains(windowClass) &&
                    std::none_of(next.begin(), next.end(), [&](const Route& r) { return r.windowClass == windowClass; })) {
                    Route to{route.item, route.steps, windowClass};
                    to.steps.append({route.windowClass, page, command});
                    next << to;
                }
        }
        rows = tally.checked.size() - rows;
        // (Every command of this share greyed during its waits: none can be given then.)
        if (changedByAWait && rows == 0 && given > 0)
            tally.greyed << where;
        // A window with a command and no wait that changes what it shows says why itself; a window
        // that says so has no such wait.
        // (Said by the first share of a window the menu item opens, which looked at its every page.)
        const bool wholeWindow = !route.steps.isEmpty() || share_ == 0;
        EXPECT_TRUE(changedByAWait || unmarked.isEmpty() || marked || !wholeWindow)
            << where.toStdString() << " has commands (" << unmarked.join(QStringLiteral(", ")).toStdString()
            << ") and no row in the census: no wait of it was found that changes what it shows"
            << (showsAnything ? "" : " (it shows nothing a wait could change)") << ", and its form does not mark it as "
            << HeldCommands::kShowsNothingAWaitChanges;
        EXPECT_FALSE(marked && changedByAWait)
            << where.toStdString() << " is marked as " << HeldCommands::kShowsNothingAWaitChanges
            << ", yet a wait of it changes what it shows";
        return next;
    }

    // The share of the pieces of the windows the menu items open this test walks
    // (CensusParts::kShares).
    int share_ = 0;
    // The main window's list commands given beside other windows' waits, each with the page it is
    // given on, and the next to give.
    QList<std::pair<Page, QString>> beside_;
    int besideNext_ = 0;
    Page mainFolder_; // the folder the main window showed as the census began
    QStringList change_;
    QList<QPointer<QWidget>> onTheWay_; // the windows on the way to the one a route reaches
    std::optional<StationWorkKind> noted_;
    int madeAgain_ = 0; // the tries made again over a lock wait given up
    int notRetried_ = 0; // of those, the ones whose command was never given during a wait
    QHash<QString, QString> stored_;
    std::unique_ptr<MainWindowTest::SmsGateway> sms_;
};

TEST_P(HeldCommandCensus, EveryCommandOfEveryPageIsNotDoneOnceAnotherStationChangedWhatTheWaitShows)
{
    WindowMenus::Table* table = WindowMenus::Table::Of(main_);
    ASSERT_NE(table, nullptr);
    const Part& part = std::get<1>(GetParam());
    Tally tally;
    QSet<QByteArray> visited; // each window class once
    QStringList items;
    for (const QString& name : table->Items())
        if (table->HasOpener(name) && !kNotWindows.contains(name))
            items << name;
    items.sort();
    items << kMainWindow; // (its lists)
    // The main window's commands given beside other windows' waits: Enter and each letter of the
    // pop-up on the job list's row, the Delete key on the scheduled jobs' row.
    VisitRoute(Route{kMainWindow, {}, QByteArrayLiteral("QWidget")}, [this](QWidget* w) {
        mainFolder_ = FolderShown();
        // (Each list's page is the folder whose click shows it where it was hidden: the folders in
        // turn, twice over, as a folder's node that is no list's shows what was on show.)
        const QList<Page> folders = FolderPages(w);
        for (qsizetype turn = 0; turn < 2 * folders.size(); ++turn) {
            const Page& page = folders.at(turn % folders.size());
            QSet<QString> hidden;
            for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>())
                if (!view->isVisible())
                    hidden << view->objectName();
            if (!ShowPage(w, page))
                continue;
            SettleMain();
            for (const QString& command : Commands(w, true)) {
                const QString list = ListNamed(command);
                const bool ours = (list == QLatin1String("grdJob") && (command.startsWith(kRow) || command.startsWith(kPopup))) ||
                                  (list == QLatin1String("grdScheduledJob") && command.startsWith(kErase));
                if (ours && hidden.contains(list) &&
                    std::none_of(beside_.begin(), beside_.end(), [&](const auto& b) { return b.second == command; }))
                    beside_.append({page, command});
            }
        }
    });
    ASSERT_FALSE(beside_.isEmpty());
    LeaveMainAsFound();
    // Each item's windows once for each share, the items' first shares first: the n-th to part
    // n % kParts.
    for (int share = 0; share < CensusParts::kShares; ++share)
        for (qsizetype item = 0; item < items.size(); ++item) {
            if (!part.Takes(int(share * items.size() + item)))
                continue;
            const QString& name = items.at(item);
            // The window the item opens, then the windows its commands open, and so on.
            share_ = share;
            visited.clear(); // (each window class once in a share)
            QList<Route> routes{Route{name, {}, QByteArrayLiteral("QWidget")}};
            while (!routes.isEmpty())
                routes << Census(routes.takeFirst(), visited, tally);
        }
    EXPECT_FALSE(tally.windows.isEmpty());
    RecordProperty("commands checked", static_cast<int>(tally.checked.size()));
    RecordProperty("main window's commands given beside other windows' waits", tally.beside.join(QStringLiteral("; ")).toStdString());
    RecordProperty("checked", tally.checked.join(QStringLiteral("; ")).toStdString());
    RecordProperty("windows", tally.windows.join(QStringLiteral(", ")).toStdString());
    RecordProperty("opened by a window's command", tally.opened.join(QStringLiteral(", ")).toStdString());
    RecordProperty("marked as showing nothing a wait changes", tally.marked.join(QStringLiteral(", ")).toStdString());
    RecordProperty("every command greyed during its waits", tally.greyed.join(QStringLiteral(", ")).toStdString());
    RecordProperty("made again over a lock wait given up", madeAgain_);
    RecordProperty("made again with no wait to give the command in (the first try stands)", notRetried_);
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCommandCensus, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(CensusParts::All())),
                         Roads::NameWithCase<Part>);

} // namespace e2e_heldcommandcensus
