#pragma once
// What the main window's menu items and toolbar buttons open: one table, item name -> opener.
//
// Every item of the menu bar (and every toolbar button, through the item whose command it
// shares) is bound to the table by its control name. The rule:
//  - an item with an opener is enabled as designed, or once the user's rights grant it;
//  - an item without an opener is disabled whatever the rights say, and stays disabled when
//    anything else tries to enable it, so the operator never meets an entry that does nothing.
//
// The rows live in Rows() (windowmenus.cpp). A window that comes later is wired with one line
// there, e.g.
//     {"mnuEditJob", [] { RoutingMenus::OpenEditJob(); }},
// and the item then follows its design state and the rights like every other.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class frmMain;

namespace WindowMenus {

using Opener = std::function<void()>;

struct Row {
    QString item; // the control name of the menu item ("mnuFileQuery"), or a toolbar key's item
    Opener open;  // empty: the item's window does not exist (the item stays disabled)
};

// The toolbar buttons run the command of a menu item ("New" -> "mnuFileNewJob", "Print" ->
// "mnuFilePrint", "Query" -> "mnuFileQuery", "Help" -> "mnuHelpContent"); the Reply button
// has an item of its own, "Toolbar1.Reply". "" for the separators and Refresh (the main
// window's own button).
QString ItemOfToolbarKey(const QString& key);

// The rows of this program for a main window: its own commands, the foundation's dialogs,
// job entry, the log clean-up, the printer set-up and the help file.
QList<Row> Rows(frmMain* main);

// The table of one main window (a child of it, found with Of()).
class Table : public QObject {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);

    // Sets the openers of the rows given (an empty opener removes one); items not named keep
    // what they have. Every bound item then takes its state again.
    void SetRows(const QList<Row>& rows);
    void SetOpener(const QString& item, Opener open);
    bool HasOpener(const QString& item) const;
    // Runs the item's opener; false when it has none.
    bool Open(const QString& item) const;

    // Binds a control to an item: its enabled state follows the rule above, taken from the
    // control's state now (its design state). trigger: the control's click runs the opener.
    void Bind(QAction* action, const QString& item, bool trigger);
    // The rights grant an item: enabled when it has an opener, otherwise left disabled.
    void Grant(const QString& item);
    bool Granted(const QString& item) const { return granted_.contains(item); }

    QStringList Items() const { return bound_.keys(); }
    QList<QAction*> Actions(const QString& item) const;

    static Table* Of(const QObject* window);

private:
    void Apply(const QString& item);

    QHash<QString, Opener> openers_;
    QHash<QString, QList<QPointer<QAction>>> bound_;
    QHash<QString, bool> design_; // enabled as designed
    QHash<QString, bool> granted_;
};

} // namespace WindowMenus
