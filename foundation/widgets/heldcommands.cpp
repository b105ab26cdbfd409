#include "foundation/widgets/heldcommands.h"

#include "foundation/widgets/heldplaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QStackedWidget>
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

// A button as the person is told it: by its caption.
QString ButtonNamed(const QAbstractButton* button) { return Bare(button->text()); }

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

// The handle of a watch: its connections, dropped with it.
struct Watch {
    std::vector<QMetaObject::Connection> connections;
    ~Watch()
    {
        for (const QMetaObject::Connection& c : connections)
            QObject::disconnect(c);
    }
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
        return button ? ButtonNamed(button) : QString();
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
        if (const QAbstractButton* button = ButtonOf(to))
            named = ButtonNamed(button);
        else if (const auto* action = qobject_cast<const QAction*>(to))
            named = Bare(action->text());
        return named.isEmpty() ? keys : named + QStringLiteral(" (") + keys + QLatin1Char(')');
    }
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(event);
        const QAbstractButton* button = ButtonOf(to);
        const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
        if (!enter && !(k.key() == Qt::Key_Space && button))
            return {};
        const QString keys = HeldPlaces::KeyName(event);
        return button ? ButtonNamed(button) + QStringLiteral(" (") + keys + QLatin1Char(')') : keys;
    }
    default:
        return {};
    }
}

std::shared_ptr<void> WatchShown(QObject* window, std::function<void()> changed)
{
    auto watch = std::make_shared<Watch>();
    if (!window || !window->isWidgetType())
        return watch;
    auto& c = watch->connections;
    const auto on = [&c, &changed](auto* sender, auto signal) {
        c.push_back(QObject::connect(sender, signal, sender, [changed] { changed(); }));
    };
    auto* w = static_cast<QWidget*>(window);
    for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
        if (QAbstractItemModel* model = view->model()) {
            on(model, &QAbstractItemModel::modelReset);
            on(model, &QAbstractItemModel::rowsInserted);
            on(model, &QAbstractItemModel::rowsRemoved);
            on(model, &QAbstractItemModel::rowsMoved);
            on(model, &QAbstractItemModel::layoutChanged);
            on(model, &QAbstractItemModel::dataChanged);
        }
        if (QItemSelectionModel* chosen = view->selectionModel())
            on(chosen, &QItemSelectionModel::currentChanged);
    }
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        on(box, &QLineEdit::textChanged);
    for (QTextEdit* box : w->findChildren<QTextEdit*>())
        on(box, &QTextEdit::textChanged);
    for (QPlainTextEdit* box : w->findChildren<QPlainTextEdit*>())
        on(box, &QPlainTextEdit::textChanged);
    for (QComboBox* box : w->findChildren<QComboBox*>()) {
        on(box, &QComboBox::currentIndexChanged);
        on(box, &QComboBox::editTextChanged);
    }
    for (QDateTimeEdit* box : w->findChildren<QDateTimeEdit*>())
        on(box, &QDateTimeEdit::dateTimeChanged);
    for (QAbstractButton* tick : w->findChildren<QAbstractButton*>())
        if (tick->isCheckable())
            on(tick, &QAbstractButton::toggled);
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        on(tabs, &QTabWidget::currentChanged);
    for (QStackedWidget* pages : w->findChildren<QStackedWidget*>())
        on(pages, &QStackedWidget::currentChanged);
    return watch;
}

} // namespace HeldCommands
