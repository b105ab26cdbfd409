#pragma once
// The query window's result tree as plain data, the builders that fill it from the server's
// replies, and the model the window's tree view shows it through.
//
// Shape: the root "Result"; under it one level node per group ("LVL:" + the value: the room or
// location searched for, a date, an extension ...); under a level its jobs ("JOB:" + the job
// number); under a job its reminders ("RMD:" + JobReminderIdx) and then its follow-ups ("FLW:" +
// FollowUpIdx), each group in the order of the reply (ascending date added).
//
// A job hangs under the level whose value it stores, compared without regard to case or to
// trailing blanks (the database compares so too, so a job it found always has its level). A
// job that the reply lists twice hangs once. A reminder or follow-up whose job is not in the
// tree, or a job whose level is not, stops the build with an error (the nodes so far stay).
#include "joblookup/queryrules.h"

#include "foundation/clsrsformat.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QString>

#include <functional>
#include <vector>

class ResultTree {
public:
    struct Node {
        QString key;
        QString text;
        QString image;
        int parent = -1;
        int row = 0; // its place among its parent's children
        std::vector<int> children;
    };

    void Clear();
    void Reserve(int nodes);
    // Adds a node under the node keyed parentKey ("" for a top-level node). False, with why in
    // *error, when the parent is not in the tree or the key already is.
    bool Add(const QString& parentKey, const QString& key, const QString& text, const QString& image,
             QString* error = nullptr);
    // The same under a parent found by its index.
    int AddUnder(int parent, const QString& key, const QString& text, const QString& image);

    int Find(const QString& key) const { return byKey_.value(key, -1); }
    bool Contains(const QString& key) const { return byKey_.contains(key); }
    int Count() const { return int(nodes_.size()); }
    const Node& At(int i) const { return nodes_[size_t(i)]; }
    const std::vector<int>& TopLevel() const { return top_; }
    // The keys of the children of the node keyed key ("" for the top level), in order.
    QStringList ChildKeys(const QString& key) const;
    // The tree as indented lines "key|text" (two blanks per level), for tests and logs.
    QStringList Outline() const;

private:
    std::vector<Node> nodes_;
    std::vector<int> top_;
    QHash<QString, int> byKey_;
};

namespace ResultTrees {

// Sends one statement with its title to the call-center server; true when it answered with a
// table (which rs then holds).
using Sender = std::function<bool(const QString& title, const QString& sql, clsRSFormat& rs)>;

// Where a build reports its progress: the text of the status panel, and the text with a count.
// stepDone is told after each step (the window shows the tree as it grows).
struct Progress {
    std::function<void(const QString&)> text;
    std::function<void(const QString&, qint32)> count;
    std::function<void()> stepDone;
    // Rows are counted every this many rows (and at the first and last row of a step).
    int countEvery = 250;
};

struct Outcome {
    bool ok = false;
    QString error; // why the build stopped ("" when it ran to its end or found no level)
};

// The tree of one room or location: root, the level node of the text searched for, the jobs
// of the statements, their reminders and follow-ups. A step whose query fails or brings no row
// adds nothing and the next step runs.
Outcome BuildRoomTree(ResultTree& tree, const Sender& send, const QueryRules::RoomStatements& sql,
                      const QString& room, const QString& rootCaption, const Progress& progress = {});

// The tree of a grouping: root, one level per row of the level statement, the jobs under their
// level, their reminders and follow-ups. Not ok, without an error, when the level query fails or
// brings no row (the tree then holds the root alone).
Outcome BuildGroupTree(ResultTree& tree, const Sender& send, QueryRules::Grouping grouping,
                       const QueryRules::GroupStatements& sql, const QString& rootCaption,
                       const Progress& progress = {});

} // namespace ResultTrees

// The result tree for a tree view: one column, the node's text, its picture and its key. The key
// is also the row's key as the program's lists give it (Module_Common::ItemKeyRole), so a click
// held during a search lands on its node by key; the picture's role lies past the lists' roles.
class ResultTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 16;

    explicit ResultTreeModel(QObject* parent = nullptr);

    // Shows the tree (the model keeps its own copy).
    void SetTree(const ResultTree& tree);
    void SetTree(ResultTree&& tree);
    const ResultTree& Tree() const { return tree_; }
    QModelIndex IndexOfKey(const QString& key) const;
    // The picture of an image key of the window's image list.
    static QIcon ImageFor(const QString& image);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ResultTree tree_;
};
