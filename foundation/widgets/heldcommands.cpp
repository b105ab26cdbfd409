#include "foundation/widgets/heldcommands.h"

#include "foundation/stationworker.h"
#include "foundation/widgets/heldplaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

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

// A text into a digest, ended (so that "ab", "c" and "a", "bc" differ).
void Add(QCryptographicHash& h, const QString& text)
{
    h.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    h.addData(QByteArrayView("\0", 1));
}

// A label as the window shows it: one it filled (from a read), not a status line's words.
bool ShownLabel(const QLabel* label, const QWidget* window)
{
    for (const QWidget* w = label->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QStatusBar*>(w))
            return false;
    return label->isVisibleTo(window);
}

// What a window shows, weighed as a digest: every list (its rows' texts and ticks, the row chosen
// and the rows marked), every box and its choice, every tick box and option, the page of its tab
// boxes, and every label it filled. A list is weighed again only once its rows or choice moved
// (its model's and selection's signals), so a long list costs nothing while it stays as it is.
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
        QByteArray digest;
        bool moved = true;
    };

    QByteArray Digest()
    {
        QCryptographicHash h(QCryptographicHash::Sha1);
        const auto add = [&h](const QString& text) { Add(h, text); };
        const auto number = [&add](qint64 n) { add(QString::number(n)); };
        for (QAbstractItemView* view : window_->findChildren<QAbstractItemView*>())
            h.addData(ListDigest(view));
        for (QLineEdit* box : window_->findChildren<QLineEdit*>())
            add(box->text());
        for (QTextEdit* box : window_->findChildren<QTextEdit*>())
            add(box->toPlainText());
        for (QPlainTextEdit* box : window_->findChildren<QPlainTextEdit*>())
            add(box->toPlainText());
        for (QComboBox* box : window_->findChildren<QComboBox*>())
            add(box->currentText());
        for (QDateTimeEdit* box : window_->findChildren<QDateTimeEdit*>())
            add(box->dateTime().toString(Qt::ISODateWithMs));
        for (QAbstractButton* tick : window_->findChildren<QAbstractButton*>())
            if (tick->isCheckable())
                number(tick->isChecked() ? 1 : 0);
        for (QTabWidget* tabs : window_->findChildren<QTabWidget*>())
            number(tabs->currentIndex());
        for (QStackedWidget* pages : window_->findChildren<QStackedWidget*>())
            number(pages->currentIndex());
        for (QLabel* label : window_->findChildren<QLabel*>())
            add(ShownLabel(label, window_) ? label->text() : QString());
        return h.result();
    }

    // A list's digest, weighed again once it moved (or shows another model).
    QByteArray ListDigest(QAbstractItemView* view)
    {
        List& list = lists_[view];
        if (list.model != view->model() || list.chosen != view->selectionModel()) {
            list.model = view->model();
            list.chosen = view->selectionModel();
            list.moved = true;
            Follow(view, list);
        }
        if (!list.moved)
            return list.digest;
        list.moved = false;
        QCryptographicHash h(QCryptographicHash::Sha1);
        const auto add = [&h](const QVariant& v) { Add(h, v.toString()); };
        if (QAbstractItemModel* model = list.model) {
            std::vector<QModelIndex> parents{QModelIndex()};
            while (!parents.empty()) {
                const QModelIndex parent = parents.back();
                parents.pop_back();
                const int rows = model->rowCount(parent);
                const int columns = model->columnCount(parent);
                add(rows);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c) {
                        const QModelIndex at = model->index(r, c, parent);
                        add(at.data(Qt::DisplayRole));
                        add(at.data(Qt::CheckStateRole));
                        if (c == 0 && model->hasChildren(at))
                            parents.push_back(at);
                    }
            }
            // The row chosen and the rows marked, each by where it stands (whichever field of it).
            const auto rowAt = [](QModelIndex at) {
                QString path;
                for (; at.isValid(); at = at.parent())
                    path += QString::number(at.row()) + QLatin1Char('/');
                return path;
            };
            add(rowAt(view->currentIndex()));
            QStringList marked;
            if (QItemSelectionModel* chosen = list.chosen)
                for (const QModelIndex& at : chosen->selectedIndexes())
                    marked << rowAt(at);
            marked.sort();
            marked.removeDuplicates();
            add(marked.join(u' '));
        }
        list.digest = h.result();
        return list.digest;
    }

    // A list's moves from now on: its rows, their fields, the row chosen and the rows marked.
    void Follow(QAbstractItemView* view, List& list)
    {
        const auto moved = [this, view] { lists_[view].moved = true; };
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
            on(model, &QAbstractItemModel::layoutChanged);
            on(model, &QAbstractItemModel::dataChanged);
        }
        if (QItemSelectionModel* chosen = list.chosen) {
            on(chosen, &QItemSelectionModel::currentChanged);
            on(chosen, &QItemSelectionModel::selectionChanged);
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
