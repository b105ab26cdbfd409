/*
 * Builds a tree of keyed nodes from the rows of several queries and shows it through a Qt item
 * model. Nodes lie in one flat list and refer to each other by position, with a key lookup beside
 * it. A builder clears the tree, adds the root and the levels, then the jobs, then reminders and
 * follow-ups; this order is needed because a row finds its parent among the nodes already there.
 * Queries go out through the given sender and progress through optional callbacks. The finished
 * tree is handed to the model with SetTree, whose indexes carry the node positions.
 */
#include "joblookup/resulttree.h"

#include "foundation/widgets/listutil.h"

#include <QApplication>
#include <QStyle>

// ---- ResultTree -----------------------------------------------------------------------------

void ResultTree::Clear()
{
    // The three go together: the top list and the key lookup hold positions in nodes_ and mean
    // nothing once it is emptied.
    nodes_.clear();
    top_.clear();
    byKey_.clear();
}

void ResultTree::Reserve(int nodes)
{
    nodes_.reserve(size_t(nodes));
    byKey_.reserve(nodes);
}

// The checked way in: the parent must exist and the key must be new, otherwise the tree stays as
// it was and the reason goes to error when one is given. An empty parentKey puts the node at the
// top.
bool ResultTree::Add(const QString& parentKey, const QString& key, const QString& text, const QString& image,
                     QString* error)
{
    int parent = -1;
    if (!parentKey.isEmpty()) {
        parent = Find(parentKey);
        if (parent < 0) {
            if (error)
                *error = QStringLiteral("no node keyed \"") + parentKey + QStringLiteral("\" for \"") + key +
                         QStringLiteral("\"");
            return false;
        }
    }
    if (Contains(key)) {
        if (error)
            *error = QStringLiteral("the key \"") + key + QStringLiteral("\" is already in the tree");
        return false;
    }
    AddUnder(parent, key, text, image);
    return true;
}

// Checks nothing: parent must be a position in the tree or negative for the top, and the caller
// answers for the key being new. The position returned stays good until Clear, as nodes are
// appended and never moved or removed one by one.
int ResultTree::AddUnder(int parent, const QString& key, const QString& text, const QString& image)
{
    const int index = int(nodes_.size());
    Node node;
    node.key = key;
    node.text = text;
    node.image = image;
    node.parent = parent;
    // This reference may point into an element of nodes_, so it has to be finished with before the
    // push_back below, which can move the whole list in memory.
    std::vector<int>& siblings = parent < 0 ? top_ : nodes_[size_t(parent)].children;
    // The place among its siblings is stored because the model needs it to make an index for a
    // parent without searching.
    node.row = int(siblings.size());
    siblings.push_back(index);
    nodes_.push_back(std::move(node));
    byKey_.insert(key, index);
    return index;
}

QStringList ResultTree::ChildKeys(const QString& key) const
{
    QStringList out;
    // An empty key asks for the top nodes, while an unknown key gives an empty list; both have
    // position -1, so the key itself is tested next.
    const int at = key.isEmpty() ? -1 : Find(key);
    if (!key.isEmpty() && at < 0)
        return out;
    for (int c : at < 0 ? top_ : nodes_[size_t(at)].children)
        out << nodes_[size_t(c)].key;
    return out;
}

QStringList ResultTree::Outline() const
{
    QStringList out;
    // A named std::function, since the lambda has to call itself. Each level indents by two
    // blanks, so a job under a level under the root starts after four.
    std::function<void(int, int)> walk = [&](int i, int depth) {
        out << QString(depth * 2, QLatin1Char(' ')) + At(i).key + QLatin1Char('|') + At(i).text;
        for (int c : At(i).children)
            walk(c, depth + 1);
    };
    for (int t : top_)
        walk(t, 0);
    return out;
}

// ---- the builders ---------------------------------------------------------------------------

namespace ResultTrees {

namespace {

namespace R = QueryRules;

void Say(const Progress& p, const QString& text)
{
    if (p.text)
        p.text(text);
}

void Count(const Progress& p, const QString& text, qint32 i, qint32 last)
{
    // Reports the first row, the last one and each multiple of countEvery: with last 250 and
    // countEvery 100 these are 0, 100, 200 and 250. The test for a positive countEvery keeps the
    // remainder from dividing by zero.
    if (p.count && (i == 0 || i == last || (p.countEvery > 0 && i % p.countEvery == 0)))
        p.count(text, i);
}

void StepDone(const Progress& p)
{
    if (p.stepDone)
        p.stepDone();
}

// The levels of a tree by the key their value compares with.
using Levels = QHash<QString, int>;

// Jobs under their levels. False (why in *error) when a job's level is not in the tree.
bool AddJobs(ResultTree& tree, const clsRSFormat& rs, const Levels& levels, int levelField, bool levelIsDate,
             const QString& title, const Progress& p, QString* error)
{
    // NumRow gives the index of the last row, not a count: one row gives 0, and the callers treat
    // a negative value as no rows. Hence the loop runs up to and including it.
    const qint32 last = rs.NumRow();
    for (qint32 i = 0; i <= last; ++i) {
        const QString stored = rs.GetData(i, levelField);
        const QString value = levelIsDate ? R::DayText(stored) : stored;
        const int level = levels.value(R::ValueKey(value), -1);
        const QString key = QStringLiteral("JOB:") + rs.GetData(i, 0);
        // Levels and jobs of a grouping come from separate queries, so a job stored between the
        // two can carry a value that has no level. The build then stops; nodes added so far remain
        // in the tree.
        if (level < 0) {
            *error = QStringLiteral("no node keyed \"LVL:") + value + QStringLiteral("\" for \"") + key +
                     QStringLiteral("\"");
            return false;
        }
        // A job number that comes twice keeps its first node and the later row is passed over,
        // unlike a repeated reminder or follow-up, which is an error.
        if (!tree.Contains(key))
            tree.AddUnder(level, key,
                          QStringLiteral("Job Id : ") + rs.GetData(i, 0) + QStringLiteral(" - ") +
                              rs.GetData(i, 7),
                          QStringLiteral("Job"));
        Count(p, title, i, last);
    }
    return true;
}

// Reminders or follow-ups under their jobs.
bool AddHistory(ResultTree& tree, const clsRSFormat& rs, const QString& prefix, const QString& image,
                const QString& title, const Progress& p, QString* error)
{
    const qint32 last = rs.NumRow();
    for (qint32 i = 0; i <= last; ++i) {
        const QString jobKey = QStringLiteral("JOB:") + rs.GetData(i, 1);
        // The prefix keeps the two kinds apart: reminder 5 and follow-up 5 become RMD:5 and FLW:5.
        const QString key = prefix + rs.GetData(i, 0);
        // Field 1 names the job. It must already have been added by AddJobs, so the history
        // statements may not reach further than the job statement.
        const int job = tree.Find(jobKey);
        if (job < 0) {
            *error = QStringLiteral("no node keyed \"") + jobKey + QStringLiteral("\" for \"") + key +
                     QStringLiteral("\"");
            return false;
        }
        if (tree.Contains(key)) {
            *error = QStringLiteral("the key \"") + key + QStringLiteral("\" is already in the tree");
            return false;
        }
        tree.AddUnder(job, key, R::DayText(rs.GetData(i, 2)) + QStringLiteral(" - ") + rs.GetData(i, 4),
                      image);
        Count(p, title, i, last);
    }
    return true;
}

// The reminder and follow-up steps every build ends with.
bool AddHistorySteps(ResultTree& tree, const Sender& send, const QString& reminderSql,
                     const QString& followUpSql, const Progress& p, QString* error)
{
    const QString reminderTitle = QStringLiteral("Query Reminder List by Date Added");
    Say(p, reminderTitle);
    {
        clsRSFormat rs;
        // A failed or empty query is no error here: the step is skipped and the build goes on.
        // Only rows that do not fit the tree end it.
        if (send(reminderTitle, reminderSql, rs) && rs.NumRow() >= 0 &&
            !AddHistory(tree, rs, QStringLiteral("RMD:"), QStringLiteral("Reminder"), reminderTitle, p,
                        error))
            return false;
    }
    StepDone(p);
    const QString followUpTitle = QStringLiteral("Query FollowUp List by Date Added");
    Say(p, followUpTitle);
    {
        // A fresh row set in its own block, so the reminders' rows are released before the
        // follow-ups are fetched.
        clsRSFormat rs;
        if (send(followUpTitle, followUpSql, rs) && rs.NumRow() >= 0 &&
            !AddHistory(tree, rs, QStringLiteral("FLW:"), QStringLiteral("FollowUp"), followUpTitle, p,
                        error))
            return false;
    }
    StepDone(p);
    return true;
}

} // namespace

// The single level is known beforehand, so no level query is sent. StepDone comes four times on a
// full run: level, jobs, reminders, follow-ups.
Outcome BuildRoomTree(ResultTree& tree, const Sender& send, const QueryRules::RoomStatements& sql,
                      const QString& room, const QString& rootCaption, const Progress& p)
{
    Outcome out;
    tree.Clear();
    const int root = tree.AddUnder(-1, QStringLiteral("Result"), rootCaption, QStringLiteral("ContactList"));
    Say(p, QStringLiteral("Query Room No"));
    Levels levels;
    // Filed under the compared form of the room, while the caption keeps the text as given. A job
    // stored with other case or trailing blanks still lands here.
    levels.insert(R::ValueKey(room),
                  tree.AddUnder(root, QStringLiteral("LVL:") + room, room, QStringLiteral("RoomNo")));
    if (p.count)
        p.count(QStringLiteral("Query Room No"), 0);
    StepDone(p);

    const QString jobTitle = QStringLiteral("Query Job List by Room No");
    Say(p, jobTitle);
    {
        clsRSFormat rs;
        if (send(jobTitle, sql.jobs, rs) && rs.NumRow() >= 0) {
            // A guess at the size, counting three nodes for a job: 100 jobs give 99 * 3 + 8 = 305.
            // It merely saves regrowing, and a larger tree still fits.
            tree.Reserve(int(rs.NumRow()) * 3 + 8);
            if (!AddJobs(tree, rs, levels, 3, false, jobTitle, p, &out.error))
                return out;
        }
    }
    StepDone(p);
    if (!AddHistorySteps(tree, send, sql.reminders, sql.followUps, p, &out.error))
        return out;
    Say(p, QStringLiteral("Ready."));
    // Set at the very end, so a return on the way leaves the outcome without success.
    out.ok = true;
    return out;
}

// Unlike the room tree it asks for its levels first. StepDone comes five times on a full run,
// since the root counts as a step of its own.
Outcome BuildGroupTree(ResultTree& tree, const Sender& send, QueryRules::Grouping grouping,
                       const QueryRules::GroupStatements& sql, const QString& rootCaption, const Progress& p)
{
    Outcome out;
    const R::GroupLayout layout = R::LayoutOf(grouping);
    tree.Clear();
    const int root = tree.AddUnder(-1, QStringLiteral("Result"), rootCaption, QStringLiteral("ContactList"));
    StepDone(p);
    Say(p, layout.levelTitle);
    Levels levels;
    {
        clsRSFormat rs;
        // Without levels nothing can be placed, so the build ends with the root alone. No error
        // text is set: the caller gets neither success nor a reason.
        if (!send(layout.levelTitle, sql.levels, rs) || rs.NumRow() < 0)
            return out;
        const qint32 last = rs.NumRow();
        for (qint32 i = 0; i <= last; ++i) {
            const QString value = layout.levelIsDate ? R::DayText(rs.GetData(i, 0)) : rs.GetData(i, 0);
            const QString valueKey = R::ValueKey(value);
            // Values that compare equal share one level, captioned with the spelling that came
            // first: "abc" followed by "ABC" gives the single level "abc".
            if (!levels.contains(valueKey))
                levels.insert(valueKey,
                              tree.AddUnder(root, QStringLiteral("LVL:") + value, value, layout.levelImage));
            Count(p, layout.levelTitle, i, last);
        }
    }
    StepDone(p);
    Say(p, layout.jobTitle);
    {
        clsRSFormat rs;
        if (send(layout.jobTitle, sql.jobs, rs) && rs.NumRow() >= 0 &&
            !AddJobs(tree, rs, levels, layout.levelField, layout.levelIsDate, layout.jobTitle, p, &out.error))
            return out;
    }
    StepDone(p);
    if (!AddHistorySteps(tree, send, sql.reminders, sql.followUps, p, &out.error))
        return out;
    Say(p, QStringLiteral("Ready."));
    out.ok = true;
    return out;
}

} // namespace ResultTrees

// ---- ResultTreeModel ------------------------------------------------------------------------

ResultTreeModel::ResultTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void ResultTreeModel::SetTree(const ResultTree& tree)
{
    // Indexes given out before hold positions in the old tree. The reset makes views drop them, so
    // the tree may be replaced only between these two calls.
    beginResetModel();
    tree_ = tree;
    endResetModel();
}

// Takes the nodes over without copying them; the caller's tree should be cleared or filled anew
// before it is used again.
void ResultTreeModel::SetTree(ResultTree&& tree)
{
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

QModelIndex ResultTreeModel::IndexOfKey(const QString& key) const
{
    const int i = tree_.Find(key);
    // The invalid index for an unknown key is also what Qt takes for the invisible root, so
    // callers should test it before use.
    return i < 0 ? QModelIndex() : createIndex(tree_.At(i).row, 0, quintptr(i));
}

QIcon ResultTreeModel::ImageFor(const QString& image)
{
    // Kept for the life of the program and filled on first use, so an icon comes from the style in
    // force at that time and a later style change does not alter it.
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(image);
    if (it != cache.constEnd())
        return *it;
    QStyle* style = QApplication::style();
    // Stays in force for an image name that none of the tests below knows.
    QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
    if (image == QLatin1String("ContactList"))
        pixmap = QStyle::SP_FileDialogContentsView;
    else if (image == QLatin1String("RoomNo") || image == QLatin1String("Folder"))
        pixmap = QStyle::SP_DirIcon;
    else if (image == QLatin1String("Date"))
        pixmap = QStyle::SP_FileDialogInfoView;
    else if (image == QLatin1String("ExtNo"))
        pixmap = QStyle::SP_DriveNetIcon;
    else if (image == QLatin1String("Guest") || image == QLatin1String("User"))
        pixmap = QStyle::SP_DirHomeIcon;
    else if (image == QLatin1String("UserGroup"))
        pixmap = QStyle::SP_DriveHDIcon;
    else if (image == QLatin1String("Job"))
        pixmap = QStyle::SP_FileDialogDetailedView;
    else if (image == QLatin1String("FollowUp"))
        pixmap = QStyle::SP_DialogYesButton;
    else if (image == QLatin1String("Reminder"))
        pixmap = QStyle::SP_MessageBoxWarning;
    const QIcon icon = style ? style->standardIcon(pixmap) : QIcon();
    cache.insert(image, icon);
    return icon;
}

QModelIndex ResultTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& rows =
        parent.isValid() ? tree_.At(int(parent.internalId())).children : tree_.TopLevel();
    if (size_t(row) >= rows.size())
        return {};
    // The node's position travels as the internal id; parent, rowCount and data find the node
    // again from it alone.
    return createIndex(row, 0, quintptr(rows[size_t(row)]));
}

QModelIndex ResultTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // A top node has a negative parent and so answers with the invalid index. For others the index
    // needs the parent's own row, not the child's.
    const int p = tree_.At(int(child.internalId())).parent;
    if (p < 0)
        return {};
    return createIndex(tree_.At(p).row, 0, quintptr(p));
}

int ResultTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? tree_.At(int(parent.internalId())).children.size()
                                : tree_.TopLevel().size());
}

int ResultTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ResultTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ResultTree::Node& node = tree_.At(int(index.internalId()));
    switch (role) {
    case Qt::DisplayRole: return node.text;
    case Qt::DecorationRole: return ImageFor(node.image);
    // The key is given under two roles with the same value, so code that knows the common item
    // role can read it without knowing this model.
    case KeyRole:
    case Module_Common::ItemKeyRole: return node.key;
    case ImageRole: return node.image;
    default: return {};
    }
}
