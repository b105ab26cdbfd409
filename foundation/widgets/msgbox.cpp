#include "foundation/widgets/msgbox.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/heldcommands.h"
#include "foundation/widgets/heldplaces.h"
#include "foundation/widgets/ownmenus.h"
#include "foundation/widgets/waitnotice.h"
#include "foundation/widgets/sharedwindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace MsgBoxSeam {
namespace {
bool g_enabled = false;
QQueue<qint16> g_answers;
QList<Shown> g_shown;
QStringList g_closed;
std::function<void(const Shown&)> g_recorded;
} // namespace

void Enable(bool on) { g_enabled = on; }
bool Enabled() { return g_enabled; }
void QueueAnswer(qint16 answer) { g_answers.enqueue(answer); }
QList<Shown> ShownBoxes() { return g_shown; }
QStringList ShownTexts()
{
    QStringList out;
    for (const Shown& s : g_shown)
        out << s.text;
    return out;
}
QStringList ClosedTexts() { return g_closed; }
void Clear()
{
    g_answers.clear();
    g_shown.clear();
    g_closed.clear();
}
void SetRecordedHook(std::function<void(const Shown&)> hook) { g_recorded = std::move(hook); }

} // namespace MsgBoxSeam

namespace Module_Common {
namespace {

bool HasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool StaysOnTop(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A shown window of the program that the operator can see: not minimised, and at least
// partly on a screen (a window moved far off every screen is out of sight too).
bool OnScreen(const QWidget* window)
{
    if (!window->isVisible() || window->isMinimized())
        return false;
    const QRect frame = window->frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(frame))
            return true;
    return false;
}

// A top-level window of the program that stays on top and is on screen (not `except`).
QWidget* OnTopWindowOnScreen(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == except || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (StaysOnTop(w) && OnScreen(w))
            return w;
    }
    return nullptr;
}

// Every modal dialog of the program, as it is shown: one without a parent opens over the
// window the operator is at, and any stays on top while a window that stays on top is on
// screen. The message boxes are set up that way before they are shown; this covers the
// other modal dialogs (pickers, file choosers, printer dialogs).
class ModalGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            Prepare(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void Prepare(QWidget* dialog)
    {
        if (!dialog->isWindow() || !dialog->isModal() || dialog->windowType() == Qt::Popup)
            return;
        QWindow* handle = dialog->windowHandle();
        if (!handle)
            return;
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (!owner && !handle->transientParent()) {
            owner = Module_Common::BoxOwner(nullptr);
            if (owner == dialog)
                owner = nullptr;
            if (owner && owner->windowHandle())
                handle->setTransientParent(owner->windowHandle());
        }
        if (StaysOnTop(dialog) || !Module_Common::BoxMustStayOnTop(owner, dialog))
            return;
        // The window is made but not yet on screen: its flags still reach the window system.
        const Qt::WindowFlags flags = dialog->windowFlags() | Qt::WindowStaysOnTopHint;
        dialog->overrideWindowFlags(flags);
        handle->setFlags(flags);
    }
};

quint64 g_boxesShown = 0;

// A box; with `answered`, a question the caller does not wait for: the answer goes to
// `answered` (unless `context` has gone by then), from the event loop.
qint16 Show(MsgBoxSeam::Kind kind, const QString& prompt, QWidget* parent, QObject* context = nullptr,
            const std::function<void(qint16)>& answered = {})
{
    using MsgBoxSeam::Kind;
    ++g_boxesShown;
    QWidget* owner = BoxOwner(parent);
    const bool onTop = BoxMustStayOnTop(owner);
    if (MsgBoxSeam::g_enabled || !HasWidgets()) {
        MsgBoxSeam::g_shown.append({kind, prompt, owner, onTop});
        if (MsgBoxSeam::g_recorded)
            MsgBoxSeam::g_recorded(MsgBoxSeam::g_shown.constLast());
        const qint16 answer = !MsgBoxSeam::g_answers.isEmpty() ? MsgBoxSeam::g_answers.dequeue()
                              : kind == Kind::YesNo                ? BoxYes
                                                                   : BoxOK;
        if (answered && HeldInput::Holding())
            QTimer::singleShot(0, context, [answered, answer] { answered(answer); });
        else if (answered)
            answered(answer);
        return answer;
    }
    // A box that only tells, asked for while a wait is on (a window waits for the server's answer,
    // the station's worker for the database), runs no loop of its own: the caller goes on at once
    // and the box stands until the person dismisses it. Its loop would hold the wait's end behind
    // it, and with it what the program owes the server once a save is answered (the new-job notice
    // of a job saved while Exit's box stands). Such a box belongs to no window (the one it names may
    // close meanwhile): it stands in front of its owner, modal for the program as every box is.
    // A question whose caller goes on without its answer stands the same way while a wait is on;
    // with none on, it is asked as every question is, and answered before the caller goes on.
    const bool standsAlone = HeldInput::Holding() && (answered || kind != Kind::YesNo);
    // A box over a window is that window's child dialog, so it opens in front of it. It lives
    // on the heap: its owner may go while the box waits (its child goes with it).
    QPointer<QMessageBox> box = new QMessageBox(standsAlone ? nullptr : owner);
    if (onTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->setWindowTitle(ProductName());
    box->setText(prompt);
    switch (kind) {
    case Kind::Error: box->setIcon(QMessageBox::Critical); break;
    case Kind::Info: box->setIcon(QMessageBox::Information); break;
    case Kind::YesNo:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Every question's Yes throws something away or replaces it (typed work, a data source,
        // an assignment, files): No is the default, so a stray Enter, like Esc, keeps what there is.
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        break;
    case Kind::Plain: box->setIcon(QMessageBox::NoIcon); break;
    }
    if (kind != Kind::YesNo) {
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok); // Enter answers it, also where it does not wait
    }
    // The buttons speak the chosen language, as the text above them does (a question that names
    // its No button names the button the box shows); Y and N answer in every language.
    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->setText(Module_Main::WithAccessKey(Module_Main::CaptionText(1990, QStringLiteral("Yes")), u'Y'));
    if (QAbstractButton* no = box->button(QMessageBox::No))
        no->setText(Module_Main::WithAccessKey(Module_Main::CaptionText(1991, QStringLiteral("No")), u'N'));
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->setText(Module_Main::CaptionText(63, QStringLiteral("OK")));
    // Ctrl+C copies what the box says, as the boxes of the program's first platform do: its title,
    // its text and its buttons, between dashed lines.
    auto* copy = new QShortcut(QKeySequence::Copy, box);
    QObject::connect(copy, &QShortcut::activated, box, [b = box.data()] {
        const QString line = QStringLiteral("---------------------------\n");
        QStringList buttons;
        for (QAbstractButton* button : b->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        QGuiApplication::clipboard()->setText(line + b->windowTitle() + QLatin1Char('\n') + line + b->text() +
                                              QLatin1Char('\n') + line + buttons.join(QStringLiteral("   ")) +
                                              QLatin1Char('\n') + line);
    });
    if (standsAlone) {
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        if (owner && owner->windowHandle()) {
            box->winId();
            box->windowHandle()->setTransientParent(owner->windowHandle());
        }
        if (answered)
            QObject::connect(box, &QMessageBox::finished, context, [answered](int result) {
                answered(result == QMessageBox::Yes ? BoxYes : BoxNo);
            });
        box->show();
        return BoxOK;
    }
    const QPointer<QObject> alive(context);
    const int answer = box->exec();
    delete box.data();
    if (kind != Kind::YesNo)
        return BoxOK;
    const qint16 yesNo = answer == QMessageBox::Yes ? BoxYes : BoxNo;
    if (answered && alive)
        answered(yesNo);
    return yesNo;
}

} // namespace

void CloseBoxes(const QString& prompt)
{
    if (MsgBoxSeam::g_enabled || !HasWidgets()) {
        MsgBoxSeam::g_closed.append(prompt);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == prompt)
            box->done(QMessageBox::Ok);
}

quint64 BoxesShown() { return g_boxesShown; }

QWidget* BoxOwner(QWidget* caller)
{
    if (caller)
        return caller->window();
    if (!HasWidgets())
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->windowType() != Qt::Popup)
        return active;
    if (QWidget* onTop = OnTopWindowOnScreen(nullptr))
        return onTop;
    if (Globals::MainForm && Globals::MainForm->isVisible())
        return Globals::MainForm->window();
    return nullptr;
}

bool BoxMustStayOnTop(const QWidget* owner, const QWidget* except)
{
    if (StaysOnTop(owner))
        return true;
    return HasWidgets() && OnTopWindowOnScreen(except) != nullptr;
}

QString ProductName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Olvarin") : name;
}

qint16 ShowErrorBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Error, prompt, parent);
}
qint16 ShowInfoBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Info, prompt, parent);
}
qint16 AskYesNo(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::YesNo, prompt, parent);
}
qint16 ShowPlainBox(const QString& prompt, QWidget* parent)
{
    return Show(MsgBoxSeam::Kind::Plain, prompt, parent);
}
void AskYesNoThen(const QString& prompt, QWidget* parent, QObject* context,
                  const std::function<void(qint16 answer)>& answered)
{
    Show(MsgBoxSeam::Kind::YesNo, prompt, parent, context ? context : qApp, answered);
}

void OpenDialogThen(QDialog* dialog, QObject* context, const std::function<void(int result)>& done)
{
    const QPointer<QObject> alive(context ? context : qApp);
    if (HeldInput::Holding()) {
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, alive, done](int result) {
            if (alive)
                done(result);
            dialog->deleteLater();
        });
        dialog->open();
        return;
    }
    const QPointer<QDialog> held(dialog);
    const int result = dialog->exec();
    if (alive && held)
        done(result);
    delete held.data();
}

} // namespace Module_Common

namespace {

// The core's error reporter and file routines show their boxes through these presenters (and the
// access layer its wait notice). They
// are installed while the program's static objects are built; the library's link line names
// the marker below, so this file is linked into every program that links the widgets library.
const bool g_presentersInstalled = [] {
    Module_Common::SetErrorBoxHook([](const QString& text) { Module_Common::ShowErrorBox(text); });
    Module_Common::SetInfoBoxHook([](const QString& text) { Module_Common::ShowInfoBox(text); });
    // And the note a window shows while its change waits for another station.
    Module_Common::SetWaitNoticeHook(&EditorWidgets::ShowWaitNotice);
    // A read that failed and that its window did not tell: the road's box, over the window that
    // asked, or over the window the person is at once the reader is done (one box for one text
    // while it waits to be shown).
    Module_Common::SetReadFailedBoxHook([](QObject* window, const QString& text, bool now) {
        QWidget* over = window && window->isWidgetType() ? static_cast<QWidget*>(window)->window() : nullptr;
        if (now) {
            Module_Common::ShowErrorBox(text, over);
            return;
        }
        static QSet<QString> waiting;
        if (!QCoreApplication::instance() || waiting.contains(text))
            return;
        waiting.insert(text);
        QPointer<QWidget> to(over);
        QTimer::singleShot(0, QCoreApplication::instance(), [text, to] {
            waiting.remove(text);
            Module_Common::ShowErrorBox(text, to);
        });
    });
    // Keys held while a window waited for the database go where the keyboard is in the window they
    // were given to once it is over (an open menu's first, as the window system routes them), those
    // given after a pop-up request to its pop-up; a box that came up meanwhile is answered first; a
    // click lands on what it was given on, or is told.
    Module_Common::SetHeldInputRoads(
        {[]() -> QObject* {
             if (QWidget* grabber = QWidget::keyboardGrabber())
                 return grabber;
             if (QWidget* popup = QApplication::activePopupWidget())
                 return popup->focusWidget() ? popup->focusWidget() : popup;
             QWidget* focus = QApplication::focusWidget();
             // A box up takes the keyboard as soon as it shows (the window system may hand it over
             // a moment later): the windows behind it take no keys.
             if (QWidget* box = QApplication::activeModalWidget(); box && (!focus || focus->window() != box))
                 return box->focusWidget() ? box->focusWidget() : box;
             return focus && focus->isVisible() ? focus : nullptr;
         },
         []() -> QObject* { return QApplication::activeModalWidget(); },
         [] {
             QList<QObject*> up;
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->isModal() && w->isVisible())
                     up << w;
             return up;
         },
         [](QObject* object, QObject* window) {
             // A widget by its window (a menu by the window it drops from); an action or a
             // shortcut by the widgets it is on.
             const auto windowOf = [](QObject* o) -> QObject* {
                 for (; o; o = o->parent())
                     if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
                         static_cast<QWidget*>(o)->windowType() != Qt::Popup)
                         return o;
                 return nullptr;
             };
             if (auto* action = qobject_cast<QAction*>(object)) {
                 const QList<QObject*> on = action->associatedObjects();
                 return std::any_of(on.begin(), on.end(), [&](QObject* o) { return windowOf(o) == window; });
             }
             return object && windowOf(object) == window;
         },
         [](QObject* object) { return object && object->isWidgetType() && static_cast<QWidget*>(object)->isVisible(); },
         &HeldPlaces::Of, &HeldPlaces::Typed, &HeldPlaces::Secret,
         [](QObject* over, const QString& text) {
             QWidget* window = over && over->isWidgetType() ? static_cast<QWidget*>(over)->window() : nullptr;
             Module_Common::ShowErrorBox(text, window && window->isVisible() ? window : nullptr);
         },
         &HeldPlaces::WindowOf, &HeldPlaces::Title, []() -> QObject* { return QApplication::activePopupWidget(); },
         &HeldPlaces::Gesture, &HeldPlaces::KeyName, &HeldCommands::Command, &HeldCommands::WatchShown,
         [] { return Module_Common::BoxesShown(); }});
    return true;
}();

// A window that is going hears no signal of its widgets any more. Its own destructor has run and
// the base's takes its widgets down: it hides them, and a box that loses the keyboard then acts as
// on any focus change (an editable combo box chooses the entry its text names), which would run
// the window's handlers on what is left of it. Each widget the going reaches (hidden, or losing
// the keyboard) is silenced before it acts. The window's kind is known once it is shown (or
// activated); it is going when it answers as one of its bases only.
class WindowsGoing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (widget->isWindow())
                Know(widget);
            break;
        case QEvent::Hide:
        case QEvent::FocusAboutToChange:
        case QEvent::FocusOut:
            // The widget the window's going reaches, and those it lies in: their signals stop
            // (the window's list of its widgets is not walked: it may be taking them down).
            if (QWidget* window = widget->window(); Going(window))
                for (QObject* part = widget; part && part != window; part = part->parent())
                    part->blockSignals(true);
            break;
        default: break;
        }
        return false;
    }

private:
    static constexpr const char* kKind = "olvWindowKind";
    static const QMetaObject* Known(const QWidget* window)
    {
        return reinterpret_cast<const QMetaObject*>(window->property(kKind).value<quintptr>());
    }
    static void Know(QWidget* window)
    {
        const QMetaObject* kind = window->metaObject();
        const QMetaObject* known = Known(window);
        if (known == kind || (known && !kind->inherits(known)))
            return;
        window->setProperty(kKind, QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
    }
    static bool Going(const QWidget* window)
    {
        const QMetaObject* known = window ? Known(window) : nullptr;
        return known && known != window->metaObject() && known->inherits(window->metaObject());
    }
};

// The guards of the modal dialogs and of the windows that go, and Qt's menus made again to run no
// loop of their own, on the application as soon as there is one.
void InstallModalGuard()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new Module_Common::ModalGuard(app));
    app->installEventFilter(new WindowsGoing(app));
    OwnMenus::Install();
}
Q_COREAPP_STARTUP_FUNCTION(InstallModalGuard)

} // namespace

extern "C" {
// Named by foundation_widgets' link line (see foundation/widgets/CMakeLists.txt).
extern const int olv_foundation_widgets_presenters;
const int olv_foundation_widgets_presenters = 1;
}
