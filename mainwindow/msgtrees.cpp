// The folder and contact trees: the rules (MsgTrees) and the main window's tree commands.
#include "mainwindow/msgtrees.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/heldchoice.h"
#include "foundation/readresult.h"
#include "foundation/recordset.h"
#include "foundation/userview.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace MsgTrees {

namespace {

// The language setting is added to the text's number: if Language held 1000, text 26 would be read
// as number 1026.
QString LangText(qint32 number, const QString& defaultText)
{
    bool ok = true;
    const QString text =
        Module_Main::LoadLangString(number + Globals::Workstation.Language, defaultText, &ok);
    // The failure is cleared because the default text stands in for it; left in place, it could be
    // taken for the error of a later step.
    if (!ok) {
        Module_Common::ClearError();
        return defaultText;
    }
    return text.trimmed();
}

} // namespace

// A parent must stand before its children, because RefreshTvwMsgList looks it up among the nodes
// made so far and puts a node whose parent it can't find at the top level. The last entry also
// matters: the tree is scrolled to it and its ancestors are expanded.
QList<Folder> Folders()
{
    return {
        {QStringLiteral("VuviVedari"), QString(), LangText(26, QStringLiteral("VuviVedari")),
         QStringLiteral("VuviVedari")},
        {QStringLiteral("LocalFolder"), QStringLiteral("VuviVedari"), QStringLiteral("Local Folder"),
         QStringLiteral("Folder")},
        {QStringLiteral("Job"), QStringLiteral("LocalFolder"), LangText(28, QStringLiteral("Job")),
         QStringLiteral("Job")},
        {QStringLiteral("FollowUp"), QStringLiteral("LocalFolder"), QStringLiteral("Updated"),
         QStringLiteral("FollowUp")},
        {QStringLiteral("Reminder"), QStringLiteral("LocalFolder"), QStringLiteral("Escalated"),
         QStringLiteral("Reminder")},
        {QStringLiteral("ScheduledJob"), QStringLiteral("LocalFolder"), QStringLiteral("ScheduledJob"),
         QStringLiteral("Folder")},
    };
}

// tvwMsgList_NodeClick takes the highlight off these keys. A folder given a list there must be
// added here too, or it would stay highlighted after another one is chosen.
QStringList ListFolders()
{
    return {QStringLiteral("Job"), QStringLiteral("FollowUp"), QStringLiteral("Reminder"),
            QStringLiteral("ScheduledJob")};
}

QString DepartmentsStatement()
{
    return QStringLiteral("select distinct sDepartment from tbPagingGroup order by sDepartment");
}

QString PeopleStatement()
{
    // The last three characters are compared: "12345Grp" has length 8, so the substring starts at
    // 6 and gives "Grp". A row whose sPagerNo is Null is left out as well, since the comparison is
    // then unknown.
    return QStringLiteral(
        "select * from tbPagingGroup where (SUBSTRING(sPagerNo, LEN(sPagerNo) - 2, 3) <> 'Grp') "
        "order by sDepartment,sPagingName");
}

// Seconds are dropped before subtracting, so 10:00:59 to 10:05:00 counts as 5 although little more
// than four minutes passed. The result is negative when the second moment is in an earlier minute.
qint64 MinuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    auto minutes = [](const QDateTime& t) {
        // Counting from the Julian day carries the count over midnight: 23:59 to 00:01 the next
        // day is 1441 - 1439 = 2.
        return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
    };
    // A moment that was never set gives 0, so a caller testing for elapsed minutes needs another
    // test for "not loaded yet".
    if (!from.isValid() || !to.isValid())
        return 0;
    return minutes(to) - minutes(from);
}

bool IsOnline(const QString& status) { return status.trimmed() == QLatin1String("Online"); }

QList<Department> ContactTree(const QStringList& departments, Module_Common::Recordset* people)
{
    // Place 0 is reserved for them from the start, which is why the lookup below can return 0 for
    // a blank name.
    QList<Department> tree{Department{}}; // the people without a department
    QHash<QString, int> index;            // the department's name, folded, -> its place
    // Finds or adds a department and returns its position, not a reference, because a later append
    // may move the list's elements. The first spelling met is the one shown: "Sales" followed by
    // "SALES " gives one department, "Sales".
    auto place = [&](const QString& raw) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            return 0;
        const QString folded = name.toCaseFolded();
        auto it = index.constFind(folded);
        if (it != index.cend())
            return *it;
        tree.append(Department{name, {}});
        index.insert(folded, int(tree.size() - 1));
        return int(tree.size() - 1);
    };
    // The departments go in first, so they keep the query's order and one without people still
    // gets an entry. A department met only in the people's rows is appended after them.
    for (const QString& d : departments)
        place(d);
    if (people) {
        // Reads from the current record onward without rewinding, and leaves the recordset at its
        // end.
        for (; !people->IsEOF(); people->MoveNext()) {
            Person p;
            p.key = QStringLiteral("EMP:") + people->Text(QStringLiteral("sCallingNo")).trimmed();
            p.text = people->Text(QStringLiteral("sPagingName")).trimmed() + QLatin1Char(':') +
                     people->Text(QStringLiteral("sLastSeen")).trimmed();
            p.online = IsOnline(people->Text(QStringLiteral("sStatus")));
            // The place is worked out before the list is indexed, so an append made inside it
            // cannot leave a stale reference here.
            tree[place(people->Text(QStringLiteral("sDepartment")))].people.append(p);
        }
    }
    // Must wait until the people are read: removing the first entry shifts the others down by one,
    // and the positions kept in the index no longer fit.
    if (tree.first().people.isEmpty())
        tree.removeFirst();
    return tree;
}

} // namespace MsgTrees

namespace {

// The contact tree's name in the box of a read that failed.
QString ContactListWhat() { return Module_Main::CaptionText(1387, QStringLiteral("The contact list")); }

// The icons of the trees' image list, by key: small drawn symbols.
QIcon TreeIcon(const QString& key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto person = [&](const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(3, 8.5, 10, 6.5), 3, 3);
    };
    if (key == QLatin1String("User")) {
        person(QColor(40, 150, 60));
    } else if (key == QLatin1String("Offline")) {
        person(QColor(150, 150, 150));
    } else if (key == QLatin1String("UserGroup") || key == QLatin1String("ContactList")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 170));
        p.drawEllipse(QRectF(2, 2, 5, 5));
        p.drawEllipse(QRectF(9, 2, 5, 5));
        p.drawRoundedRect(QRectF(1, 8, 14, 6), 3, 3);
    } else {
        // Folders: the folder shape, tinted by kind.
        QColor c(230, 190, 80);
        // A key without a branch here, such as "Folder", keeps the yellow set above.
        if (key == QLatin1String("Job"))
            c = QColor(90, 140, 210);
        else if (key == QLatin1String("FollowUp"))
            c = QColor(80, 170, 90);
        else if (key == QLatin1String("Reminder"))
            c = QColor(210, 80, 70);
        else if (key == QLatin1String("VuviVedari"))
            c = QColor(120, 120, 130);
        p.setPen(c.darker(140));
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
    }
    return QIcon(pm);
}

void Highlight(QTreeWidgetItem* node, bool on)
{
    QFont f = node->font(0);
    f.setBold(on);
    node->setFont(0, f);
    node->setForeground(0, on ? QColor(0, 0, 255) : QColor(0, 0, 0));
}

// Returns the first node in tree order with exactly this key, or null when there is none, which
// callers have to test.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

} // namespace

bool frmMain::RefreshTvwMsgList()
{
    // Clearing deletes the nodes, so pointers to them must not be kept across a refresh. The new
    // nodes carry no highlight until tvwMsgList_NodeClick sets one.
    tvwMsgList->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    QTreeWidgetItem* last = nullptr;
    for (const MsgTrees::Folder& f : MsgTrees::Folders()) {
        // An unknown key, including the empty parent of the root folder, gives null and so a
        // top-level node.
        QTreeWidgetItem* parent = nodes.value(f.parent);
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwMsgList);
        node->setText(0, f.text);
        node->setData(0, Qt::UserRole, f.key);
        node->setIcon(0, TreeIcon(f.image));
        nodes.insert(f.key, node);
        last = node;
    }
    if (last)
        tvwMsgList->scrollToItem(last); // expands its parents
    for (QTreeWidgetItem* p = last ? last->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
    // The refresh can run more than once, and each further connect would handle one click once
    // more. The mark is kept on the widget because Qt::UniqueConnection does not work with a
    // lambda.
    if (!tvwMsgList->property("NodeClickConnected").toBool()) {
        tvwMsgList->setProperty("NodeClickConnected", true);
        connect(tvwMsgList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
            tvwMsgList_NodeClick(node->data(0, Qt::UserRole).toString());
        });
    }
    return true;
}

int frmMain::ReadableTreePaneWidth() const
{
    // Each entry as the tree's delegate lays it out, indented by its depth.
    QStyleOptionViewItem option;
    option.initFrom(tvwMsgList);
    option.widget = tvwMsgList;
    option.font = tvwMsgList->font();
    option.fontMetrics = QFontMetrics(option.font);
    const int iconSide = tvwMsgList->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tvwMsgList);
    // An invalid icon size means that none was set on the tree, so the style's small icon size is
    // used.
    option.decorationSize =
        tvwMsgList->iconSize().isValid() ? tvwMsgList->iconSize() : QSize(iconSide, iconSide);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int widest = 0;
    // The iterator also visits nodes under collapsed parents, so the width still suffices once
    // they are expanded.
    for (QTreeWidgetItemIterator it(tvwMsgList); *it; ++it) {
        // With a decorated root even top-level entries are indented one step. "Job" has two
        // ancestors, so its depth is then 3, and an indentation of 20 would put 60 pixels before
        // the entry.
        int depth = tvwMsgList->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        const QModelIndex index = tvwMsgList->indexFromItem(*it);
        const int entry = tvwMsgList->itemDelegateForIndex(index)->sizeHint(option, index).width();
        widest = qMax(widest, depth * tvwMsgList->indentation() + entry);
    }
    // The frames and margins between the pane's edge and the tree's entries: the pane's and the
    // tab page's margins, the tab widget's frame as its style gives it, the tree's own frame.
    auto sideMargins = [](const QWidget* w) {
        const QMargins m = w->layout() ? w->layout()->contentsMargins() : QMargins();
        return m.left() + m.right();
    };
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(TabLeft);
    frame.lineWidth = TabLeft->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, TabLeft);
    frame.shape = QTabBar::RoundedSouth;
    // Asking for the size around empty contents leaves just what the frame itself adds. The qMax
    // below keeps a negative answer from narrowing the pane.
    const int tabFrame =
        TabLeft->style()->sizeFromContents(QStyle::CT_TabWidget, &frame, QSize(0, 0), TabLeft).width();
    return widest + 2 * tvwMsgList->frameWidth() + sideMargins(PicLeft) + qMax(0, tabFrame) +
           sideMargins(PicMsgList);
}

bool frmMain::RefreshTvwContactList()
{
    // Override cursors stack, so each way out of this method must restore exactly once.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Both reads first: a tree is never drawn from a read that failed. It keeps what it showed,
    // the failure is told once until a read succeeds, and the next refresh reads again.
    Module_Common::ReadResult departmentsRead = Module_Common::ReadRows(MsgTrees::DepartmentsStatement());
    // A failed first read is carried over as the people's result. The second statement is then not
    // run, and the one failure text below serves both reads.
    Module_Common::ReadResult peopleRead = departmentsRead.Failed()
                                               ? Module_Common::ReadResult::Failure(departmentsRead.Outcome())
                                               : Module_Common::ReadRows(MsgTrees::PeopleStatement());
    departmentsRead.Told(ContactListWhat()); // told with the people's read, below
    Module_Common::Recordset* departmentRows = departmentsRead.Rows();
    Module_Common::Recordset* people = peopleRead.Rows();
    if (!departmentRows || !people) {
        QGuiApplication::restoreOverrideCursor();
        const QString text = peopleRead.FailureText(
            ContactListWhat(),
            Module_Main::CaptionText(1388, QStringLiteral("It shows the contacts as last read; it is read again at "
                                                          "every refresh while it is open.")));
        peopleRead.Told(ContactListWhat());
        // After the refresh's own steps: a box held open inside a reload would hold the reload too.
        if (!std::exchange(contactsTold_, true))
            QTimer::singleShot(0, this, [this, text] { Module_Common::ShowErrorBox(text, this); });
        return false;
    }
    // Arms the message again, so a failure after this success is told anew.
    contactsTold_ = false;
    QStringList departments;
    for (; departmentRows->IsOpen() && !departmentRows->IsEOF(); departmentRows->MoveNext())
        departments << departmentRows->Text(0);
    // Null is passed when there are no people rows; the tree then has the departments alone. It is
    // worked out in full before the old nodes are cleared.
    const QList<MsgTrees::Department> tree =
        MsgTrees::ContactTree(departments, people->IsOpen() && !people->IsEOF() ? people : nullptr);

    tvwContactList->clear();
    auto* root = new QTreeWidgetItem(tvwContactList);
    root->setText(0, QStringLiteral("Call Center"));
    root->setData(0, Qt::UserRole, QStringLiteral("VuviVedari"));
    root->setIcon(0, TreeIcon(QStringLiteral("ContactList")));

    // Drawn once here and shared by the nodes, instead of being painted again for each person.
    const QIcon group = TreeIcon(QStringLiteral("UserGroup"));
    const QIcon online = TreeIcon(QStringLiteral("User"));
    const QIcon offline = TreeIcon(QStringLiteral("Offline"));
    for (const MsgTrees::Department& d : tree) {
        // People without a department stay directly under the root, since the entry with the empty
        // name gets no node of its own.
        QTreeWidgetItem* parent = root;
        if (!d.name.isEmpty()) {
            parent = new QTreeWidgetItem(root);
            parent->setText(0, d.name);
            // A department's key is its bare name, while a person's starts with "EMP:"; the prefix
            // is what tells the two kinds of node apart.
            parent->setData(0, Qt::UserRole, d.name);
            parent->setIcon(0, group);
        }
        for (const MsgTrees::Person& p : d.people) {
            auto* node = new QTreeWidgetItem(parent);
            node->setText(0, p.text);
            node->setData(0, Qt::UserRole, p.key);
            node->setIcon(0, p.online ? online : offline);
        }
    }
    // The nodes are new after each refresh, so a department the operator had collapsed opens
    // again.
    tvwContactList->expandAll();
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void frmMain::tvwMsgList_NodeClick(const QString& key)
{
    for (const QString& folder : MsgTrees::ListFolders())
        if (QTreeWidgetItem* node = FindNode(tvwMsgList, folder))
            Highlight(node, false);
    const UserView::DateRange range = UserView::ViewDateRange();
    // The lists are being reloaded (or a window holds them): the folder is shown after that, the
    // one the tree has current then (a click makes its folder current, as the arrows do).
    if (folderChoice_->WaitIfBusy())
        return;
    // From here to the end there must be no early return: the busy flag and the wait cursor are
    // undone only by the last two lines.
    Globals::Session.RefreshBusy = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    QAction* reply = nullptr;
    // The button is found by its "Key" property. It stays null when the toolbar has no such
    // action, hence the tests before each use.
    for (QAction* a : Toolbar1->actions())
        if (a->property("Key").toString() == QLatin1String("Reply"))
            reply = a;
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    // The folder's list takes the place of the one on show, and the keyboard with it when that one
    // had it (F6 typed while a reload held the folder's choice went to the list then on show).
    auto show = [this](QWidget* grid) {
        const QList<QWidget*> lists{grdJob, grdFollowUp, grdReminder, grdScheduledJob};
        // Read before anything is hidden, because Qt moves the focus away from a widget that is
        // being hidden.
        QWidget* const focused = QApplication::focusWidget();
        const bool listHadKeyboard = focused != grid && lists.contains(focused);
        // Shown before it is given the focus, as a hidden widget cannot take the keyboard at once,
        // and before the old list is hidden, so the focus passes straight from one to the other.
        grid->setVisible(true);
        if (listHadKeyboard)
            grid->setFocus(Qt::OtherFocusReason);
        for (QWidget* g : lists)
            if (g != grid)
                g->setVisible(false);
    };
    bool switched = true;
    if (key == QLatin1String("Job")) {
        show(grdJob);
        // Unlike the other lists, which load at each click, this one is reused while it is recent.
        // A last load at 10:00:59 is due again at 10:05:00. The row count covers the first
        // showing, when an unset load time counts as 0 minutes.
        const bool due = MsgTrees::MinuteBoundaries(LastJobLoad, Clock::Now()) >= 5;
        if (due || grdJob->rowCount() == 0)
            LoadJobMaster(active, range.start, range.end);
        if (reply) {
            // Checked after the possible load, so that it reflects the rows now in the grid. With
            // a selection but no right to reply, the button is left as it was.
            const bool selected = grdJob->selectionModel() && grdJob->selectionModel()->hasSelection();
            if (!selected)
                reply->setEnabled(false);
            else if (Globals::User.ReplyAllowed)
                reply->setEnabled(true);
        }
        ShowCounts(grdJob, MainWindowRules::GetMsgStatText(JobCounter, true));
    } else if (key == QLatin1String("FollowUp")) {
        show(grdFollowUp);
        if (reply)
            reply->setEnabled(false);
        LoadFollowUp(active, range.start, range.end);
        ShowCounts(grdFollowUp, MainWindowRules::GetMsgStatText(FollowUpCounter, false));
    } else if (key == QLatin1String("Reminder")) {
        show(grdReminder);
        if (reply)
            reply->setEnabled(false);
        LoadReminder(active, range.start, range.end);
        ShowCounts(grdReminder, MainWindowRules::GetMsgStatText(ReminderCounter, false));
    } else if (key == QLatin1String("ScheduledJob")) {
        show(grdScheduledJob);
        if (reply)
            reply->setEnabled(false);
        // Takes no date range, unlike the loads of the other three lists.
        LoadScheduleJob(active);
        ShowCounts(grdScheduledJob, MainWindowRules::GetMsgStatText(ScheduledJobCounter, false));
    } else {
        // The two grouping folders have no list of their own, so the list on show stays and the
        // clicked node is not highlighted.
        switched = false;
    }
    if (switched)
        if (QTreeWidgetItem* node = FindNode(tvwMsgList, key))
            Highlight(node, true);
    Globals::Session.RefreshBusy = false;
    QGuiApplication::restoreOverrideCursor();
}

void frmMain::TabLeft_Click(int tab)
{
    // The second tab is the contact list.
    if (tab == 1) {
        // The flag is set before the refresh, so it already says "on show" while the contacts are
        // read. Tabs count from 0, and each click on the second one reads the contacts again.
        ContactListHidden = false;
        RefreshTvwContactList();
    } else {
        ContactListHidden = true;
    }
}
