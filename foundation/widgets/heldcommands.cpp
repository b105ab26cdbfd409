#include "foundation/widgets/heldcommands.h"

#include "foundation/stationworker.h"
#include "foundation/widgets/heldplaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace HeldCommands {

namespace {

// A caption as the person reads it, its access-key mark taken out.
QString Bare(const QString& caption)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&"));
    return QString(caption).remove(accessKey).trimmed();
}

// A button as the person is told it: by its caption, or by its tip (or the name it gives the
// screen reader) when it shows a picture only.
QString ButtonNamed(const QAbstractButton* button)
{
    QString named = Bare(button->text());
    if (named.isEmpty())
        named = button->toolTip().trimmed();
    if (named.isEmpty())
        named = button->accessibleName().trimmed();
    return named;
}

QAbstractButton* ButtonOf(QObject* o)
{
    for (; o && o->isWidgetType(); o = o->parent()) {
        if (auto* button = qobject_cast<QAbstractButton*>(o))
            return button;
        if (static_cast<QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

// A command control or action marked in its form as acting on nothing its window shows (Exit, an
// About box's OK): no wait can change what it was given on.
bool ActsOnNothingShown(const QObject* control)
{
    return control->property(kActsOnNothingShown).toBool();
}

// The list a key was given to (its own, or the list whose rows it is in).
const QAbstractItemView* ListOf(const QObject* o)
{
    for (; o && o->isWidgetType(); o = o->parent()) {
        if (const auto* view = qobject_cast<const QAbstractItemView*>(o))
            return view;
        if (static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

// The item of an open menu a letter runs: the enabled item whose access key it is (one that opens a
// submenu acts on nothing by itself).
const QAction* MenuItemOf(const QMenu* menu, const QKeyEvent& key)
{
    const QString typed = key.text().toUpper();
    if (typed.size() != 1 || !typed.at(0).isLetterOrNumber() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return nullptr;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isEnabled() || !item->isVisible())
            continue;
        const QString mnemonic = QKeySequence::mnemonic(item->text()).toString();
        if (!mnemonic.isEmpty() && mnemonic.right(1).toUpper() == typed)
            return item->menu() ? nullptr : item;
    }
    return nullptr;
}

// A digest that takes each part with its length first, so that no two different runs of parts
// weigh the same ("ab", "c" against "a", "bc"; a text against a text and an empty one).
class Weigh {
public:
    void Bytes(QByteArrayView bytes)
    {
        Number(bytes.size());
        h_.addData(bytes);
    }
    void Number(qint64 n) { h_.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n)); }
    void Text(const QString& text) { Bytes(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)); }
    QByteArray Result() const { return h_.result(); }

private:
    QCryptographicHash h_{QCryptographicHash::Sha1};
};

// A weight worked out once per picture (by the picture's own key): the few pictures a window
// shows are weighed once, however often it is weighed.
template <typename Work>
QByteArray Remembered(QHash<qint64, QByteArray>& known, qint64 key, Work work)
{
    auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    if (known.size() > 4096)
        known.clear();
    return known.insert(key, work()).value();
}

// A picture by what it shows (its pixels): the same picture read again (a new pixmap of the same
// file) weighs the same.
QByteArray PictureWeight(const QPixmap& picture)
{
    static QHash<qint64, QByteArray> known;
    if (picture.isNull())
        return {};
    return Remembered(known, picture.cacheKey(), [&picture] {
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        Weigh w;
        w.Number(image.width());
        w.Number(image.height());
        for (int y = 0; y < image.height(); ++y)
            w.Bytes(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
        return w.Result();
    });
}

QByteArray IconWeight(const QIcon& icon)
{
    static QHash<qint64, QByteArray> known;
    if (icon.isNull())
        return {};
    return Remembered(known, icon.cacheKey(), [&icon] { return PictureWeight(icon.pixmap(QSize(16, 16))); });
}

// A value a list shows, by its kind and what it shows (no picture weighs as none given).
void AddValue(Weigh& w, const QVariant& v)
{
    int type = v.isValid() ? v.typeId() : QMetaType::UnknownType;
    if ((type == QMetaType::QIcon && v.value<QIcon>().isNull()) ||
        (type == QMetaType::QPixmap && v.value<QPixmap>().isNull()) ||
        (type == QMetaType::QImage && v.value<QImage>().isNull()))
        type = QMetaType::UnknownType;
    w.Number(type);
    switch (type) {
    case QMetaType::UnknownType: break;
    case QMetaType::QIcon: w.Bytes(IconWeight(v.value<QIcon>())); break;
    case QMetaType::QPixmap: w.Bytes(PictureWeight(v.value<QPixmap>())); break;
    case QMetaType::QImage: w.Bytes(PictureWeight(QPixmap::fromImage(v.value<QImage>()))); break;
    case QMetaType::QColor: {
        const QColor c = v.value<QColor>();
        w.Number(c.isValid() ? qint64(c.rgba64()) : -1);
        break;
    }
    case QMetaType::QBrush: {
        const QBrush b = v.value<QBrush>();
        w.Number(b.style());
        w.Number(qint64(b.color().rgba64()));
        break;
    }
    case QMetaType::QFont: w.Text(v.value<QFont>().toString()); break;
    default:
        // (A flag, an alignment, reads as a number only.)
        w.Text(v.toString());
        w.Number(v.toLongLong());
        break;
    }
}

// The roles a list shows of each of its cells.
constexpr int kShownRoles[] = {Qt::DisplayRole,    Qt::DecorationRole, Qt::CheckStateRole,  Qt::ForegroundRole,
                               Qt::BackgroundRole, Qt::FontRole,       Qt::TextAlignmentRole};
bool ShownRole(int role) { return std::find(std::begin(kShownRoles), std::end(kShownRoles), role) != std::end(kShownRoles); }

// A list small enough is read whole when it moved (a few milliseconds); a longer one is known by
// its model's own changes, which it tells only for what it changed.
constexpr qint64 kReadWhole = 2500; // cells

// A label as the window shows it: one it filled (from a read), not a status line's words.
bool ShownLabel(const QLabel* label, const QWidget* window)
{
    for (const QWidget* w = label->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QStatusBar*>(w))
            return false;
    return label->isVisibleTo(window);
}

// Where an index stands, from the top (row by row of its parents).
std::vector<int> PlaceOf(QModelIndex at)
{
    std::vector<int> rows;
    for (; at.isValid(); at = at.parent())
        rows.insert(rows.begin(), at.row());
    return rows;
}
void AddPlace(Weigh& w, const std::vector<int>& place)
{
    w.Number(qint64(place.size()));
    for (int r : place)
        w.Number(r);
}

// What a window shows, weighed as a digest: every list (every role its cells show, its header, its
// hidden rows, the row chosen and the rows marked), every box and its choice, every tick box, option
// and checkable group, the page of its tab boxes, and every label it filled (its text or picture).
// A list is weighed again only once its rows or choice moved (its model's and selection's signals):
// a short one by reading it, a long one by the count of its model's changes (the model tells only
// what changed: a list filled again with the very rows it showed tells nothing), so weighing costs
// the same at any length and reads no row the list would not draw.
class ShownDigest final : public Module_Common::ShownWatch {
public:
    ShownDigest(QWidget* window, std::function<void()> changed) : window_(window), changed_(std::move(changed))
    {
        if (window_)
            seen_ = Digest();
    }
    ~ShownDigest() override
    {
        for (const QMetaObject::Connection& c : connections_)
            QObject::disconnect(c);
    }
    void Settle() override
    {
        if (!window_)
            return;
        QByteArray now = Digest();
        if (now == seen_)
            return;
        seen_ = std::move(now);
        changed_();
    }

private:
    struct List {
        QPointer<QAbstractItemModel> model;
        QPointer<QItemSelectionModel> chosen;
        QByteArray rows;   // the rows' weight
        QByteArray choice; // the row chosen and the rows marked
        quint64 changes = 0; // the model's changes so far
        bool moved = true;
        bool choiceMoved = true;
    };

    QByteArray Digest()
    {
        Weigh w;
        // (A list's headers are weighed with it: their texts, the fields and rows they hide.)
        QList<QAbstractItemView*> views = window_->findChildren<QAbstractItemView*>();
        views.removeIf([](QAbstractItemView* view) { return qobject_cast<QHeaderView*>(view) != nullptr; });
        w.Number(views.size());
        for (QAbstractItemView* view : views) {
            const List& list = Weighed(view);
            w.Bytes(list.rows);
            w.Bytes(list.choice);
            AddHiddenRows(w, view);
        }
        const auto each = [&w](const auto& boxes, const auto& add) {
            w.Number(boxes.size());
            for (auto* box : boxes)
                add(box);
        };
        each(window_->findChildren<QLineEdit*>(), [&w](QLineEdit* box) { w.Text(box->text()); });
        each(window_->findChildren<QTextEdit*>(), [&w](QTextEdit* box) { w.Text(box->toPlainText()); });
        each(window_->findChildren<QPlainTextEdit*>(), [&w](QPlainTextEdit* box) { w.Text(box->toPlainText()); });
        each(window_->findChildren<QComboBox*>(), [&w](QComboBox* box) { w.Text(box->currentText()); });
        each(window_->findChildren<QDateTimeEdit*>(),
             [&w](QDateTimeEdit* box) { w.Text(box->dateTime().toString(Qt::ISODateWithMs)); });
        each(window_->findChildren<QAbstractButton*>(),
             [&w](QAbstractButton* tick) { w.Number(tick->isCheckable() ? (tick->isChecked() ? 1 : 0) : 2); });
        each(window_->findChildren<QGroupBox*>(),
             [&w](QGroupBox* group) { w.Number(group->isCheckable() ? (group->isChecked() ? 1 : 0) : 2); });
        each(window_->findChildren<QTabWidget*>(), [&w](QTabWidget* tabs) { w.Number(tabs->currentIndex()); });
        each(window_->findChildren<QStackedWidget*>(), [&w](QStackedWidget* pages) { w.Number(pages->currentIndex()); });
        each(window_->findChildren<QLabel*>(), [this, &w](QLabel* label) {
            const bool shown = ShownLabel(label, window_);
            w.Text(shown ? label->text() : QString());
            w.Bytes(shown ? PictureWeight(label->pixmap()) : QByteArray());
        });
        return w.Result();
    }

    // The rows a list hides. A table's are its row header's hidden sections, counted by the header;
    // another list's, asked of each row it has at the top (a tree's inner rows with its read).
    static void AddHiddenRows(Weigh& w, QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // The fields it hides as well: its header's hidden sections.
        const auto hiddenSections = [&w](const QHeaderView* header) {
            w.Number(header ? header->hiddenSectionCount() : 0);
            if (header && header->hiddenSectionCount() > 0)
                for (int r = 0; r < header->count(); ++r)
                    if (header->isSectionHidden(r))
                        w.Number(r);
        };
        if (auto* table = qobject_cast<QTableView*>(view)) {
            hiddenSections(table->horizontalHeader());
            hiddenSections(table->verticalHeader());
            return;
        }
        if (auto* tree = qobject_cast<QTreeView*>(view))
            hiddenSections(tree->header());
        else if (!qobject_cast<QListView*>(view))
            return;
        const QModelIndex root = view->rootIndex();
        const int rows = model->rowCount(root);
        for (int r = 0; r < rows; ++r)
            if (Hidden(view, r, root))
                w.Number(r);
        w.Number(-1);
    }
    static bool Hidden(QAbstractItemView* view, int row, const QModelIndex& parent)
    {
        if (auto* tree = qobject_cast<QTreeView*>(view))
            return tree->isRowHidden(row, parent);
        if (auto* list = qobject_cast<QListView*>(view))
            return list->isRowHidden(row);
        return false;
    }

    // A list as weighed now, weighed again once it moved (or shows another model).
    const List& Weighed(QAbstractItemView* view)
    {
        List& list = lists_[view];
        if (list.model != view->model() || list.chosen != view->selectionModel()) {
            list.model = view->model();
            list.chosen = view->selectionModel();
            list.moved = list.choiceMoved = true;
            Follow(view, list);
        }
        if (list.moved) {
            list.moved = false;
            list.choiceMoved = true; // the rows marked stand elsewhere once rows came or went
            list.rows = RowsWeight(view, list);
        }
        if (list.choiceMoved) {
            list.choiceMoved = false;
            list.choice = ChoiceWeight(view, list);
        }
        return list;
    }

    static QByteArray RowsWeight(QAbstractItemView* view, const List& list)
    {
        Weigh w;
        QAbstractItemModel* model = list.model;
        if (!model)
            return w.Result();
        const int columns = model->columnCount();
        w.Number(columns);
        for (int c = 0; c < columns; ++c) {
            AddValue(w, model->headerData(c, Qt::Horizontal, Qt::DisplayRole));
            AddValue(w, model->headerData(c, Qt::Horizontal, Qt::DecorationRole));
        }
        const qint64 rows = model->rowCount();
        if (rows * qMax(columns, 1) > kReadWhole) {
            // A long list: by its model's changes.
            w.Number(-1);
            w.Number(qint64(list.changes));
            w.Number(rows);
            return w.Result();
        }
        std::vector<QModelIndex> parents{QModelIndex()};
        while (!parents.empty()) {
            const QModelIndex parent = parents.back();
            parents.pop_back();
            const int count = model->rowCount(parent);
            const int across = model->columnCount(parent);
            w.Number(count);
            w.Number(across);
            for (int r = 0; r < count; ++r) {
                w.Number(parent.isValid() && Hidden(view, r, parent) ? 1 : 0);
                for (int c = 0; c < across; ++c) {
                    const QModelIndex at = model->index(r, c, parent);
                    for (int role : kShownRoles)
                        AddValue(w, at.data(role));
                    if (c == 0 && model->hasChildren(at))
                        parents.push_back(at);
                }
            }
        }
        return w.Result();
    }

    // The row chosen and the rows marked, each by where it stands (whichever field of it); the
    // rows marked as runs, joined where they meet, so that one marking weighs one way.
    static QByteArray ChoiceWeight(QAbstractItemView* view, const List& list)
    {
        Weigh w;
        AddPlace(w, PlaceOf(view->currentIndex()));
        QItemSelectionModel* chosen = list.chosen;
        if (!chosen)
            return w.Result();
        std::vector<std::pair<std::vector<int>, std::pair<int, int>>> placed;
        for (const QItemSelectionRange& range : chosen->selection())
            if (range.isValid())
                placed.push_back({PlaceOf(range.parent()), {range.top(), range.bottom()}});
        std::sort(placed.begin(), placed.end());
        std::vector<std::pair<std::vector<int>, std::pair<int, int>>> joined;
        for (auto& p : placed) {
            if (!joined.empty() && joined.back().first == p.first && p.second.first <= joined.back().second.second + 1)
                joined.back().second.second = std::max(joined.back().second.second, p.second.second);
            else
                joined.push_back(std::move(p));
        }
        w.Number(qint64(joined.size()));
        for (const auto& [parent, run] : joined) {
            AddPlace(w, parent);
            w.Number(run.first);
            w.Number(run.second);
        }
        return w.Result();
    }

    // A list's moves from now on: its rows, their fields, its header, the row chosen and the rows
    // marked. A change of a role no list shows moves nothing.
    void Follow(QAbstractItemView* view, List& list)
    {
        QPointer<QAbstractItemView> at(view);
        const auto moved = [this, at] {
            if (!at)
                return;
            List& l = lists_[at.data()];
            l.moved = true;
            ++l.changes;
        };
        const auto on = [this, &moved](auto* sender, auto signal) {
            connections_.push_back(QObject::connect(sender, signal, sender, moved));
        };
        if (QAbstractItemModel* model = list.model) {
            on(model, &QAbstractItemModel::modelReset);
            on(model, &QAbstractItemModel::rowsInserted);
            on(model, &QAbstractItemModel::rowsRemoved);
            on(model, &QAbstractItemModel::rowsMoved);
            on(model, &QAbstractItemModel::columnsInserted);
            on(model, &QAbstractItemModel::columnsRemoved);
            on(model, &QAbstractItemModel::columnsMoved);
            on(model, &QAbstractItemModel::layoutChanged);
            on(model, &QAbstractItemModel::headerDataChanged);
            connections_.push_back(QObject::connect(
                model, &QAbstractItemModel::dataChanged, model,
                [moved](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    if (roles.isEmpty() || std::any_of(roles.begin(), roles.end(), ShownRole))
                        moved();
                }));
        }
        if (QItemSelectionModel* chosen = list.chosen) {
            const auto choiceMoved = [this, at] {
                if (at)
                    lists_[at.data()].choiceMoved = true;
            };
            connections_.push_back(QObject::connect(chosen, &QItemSelectionModel::currentChanged, chosen, choiceMoved));
            connections_.push_back(
                QObject::connect(chosen, &QItemSelectionModel::selectionChanged, chosen, choiceMoved));
        }
    }

    QPointer<QWidget> window_;
    std::function<void()> changed_;
    QByteArray seen_;
    QHash<QAbstractItemView*, List> lists_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace

QString Command(QObject* to, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (static_cast<const QMouseEvent&>(event).button() != Qt::LeftButton)
            return {};
        const QAbstractButton* button = ButtonOf(to);
        return button && !ActsOnNothingShown(button) ? ButtonNamed(button) : QString();
    }
    case QEvent::Shortcut: {
        // A menu's letter that opens its menu acts on nothing by itself (what is chosen from the
        // menu is what acts); a letter of the bar that runs its command is that command.
        if (const auto* bar = qobject_cast<const QMenuBar*>(to)) {
            const QKeySequence pressed = static_cast<const QShortcutEvent&>(event).key();
            for (const QAction* action : bar->actions())
                if (action->menu() && QKeySequence::mnemonic(action->text()) == pressed)
                    return {};
        }
        const QString keys = HeldPlaces::KeyName(event);
        QString named;
        if (const QAbstractButton* button = ButtonOf(to)) {
            if (ActsOnNothingShown(button))
                return {};
            named = ButtonNamed(button);
        } else if (const auto* action = qobject_cast<const QAction*>(to)) {
            if (ActsOnNothingShown(action))
                return {};
            named = Bare(action->text());
        }
        return named.isEmpty() ? keys : named + QStringLiteral(" (") + keys + QLatin1Char(')');
    }
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(event);
        const QString keys = HeldPlaces::KeyName(event);
        // A menu's letter runs its item, as the item's own keys do.
        if (auto* menu = qobject_cast<QMenu*>(to)) {
            const QAction* item = MenuItemOf(menu, k);
            if (!item)
                return {};
            return ActsOnNothingShown(item) ? QString() : Bare(item->text()) + QStringLiteral(" (") + keys + QLatin1Char(')');
        }
        const QAbstractButton* button = ButtonOf(to);
        const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
        // The Delete key in a list erases (or takes out) the row chosen there.
        const bool erase = k.key() == Qt::Key_Delete && ListOf(to);
        if (!enter && !erase && !(k.key() == Qt::Key_Space && button))
            return {};
        if (button && ActsOnNothingShown(button))
            return {};
        return button ? ButtonNamed(button) + QStringLiteral(" (") + keys + QLatin1Char(')') : keys;
    }
    default:
        return {};
    }
}

std::shared_ptr<Module_Common::ShownWatch> WatchShown(QObject* window, std::function<void()> changed)
{
    return std::make_shared<ShownDigest>(window && window->isWidgetType() ? static_cast<QWidget*>(window) : nullptr,
                                         std::move(changed));
}

} // namespace HeldCommands
