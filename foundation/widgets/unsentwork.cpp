#include "foundation/widgets/unsentwork.h"

#include "foundation/captions.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sits on the watched window and sees its close events before the window does.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget* window, std::function<bool()> holds)
        : QObject(window), window_(window), holds_(std::move(holds))
    {
        setObjectName(QStringLiteral("olvUnsentWork"));
        window->installEventFilter(this);
    }

    bool Holds() const { return holds_ && holds_(); }
    void SetHolds(std::function<bool()> holds) { holds_ = std::move(holds); }
    // The next close goes without a question.
    void PassNextClose() { pass_ = true; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::Close)
            return false;
        if (pass_) {
            pass_ = false;
            return false;
        }
        if (asking_) { // a second close while the question is up waits for its answer
            event->ignore();
            return true;
        }
        if (!Holds())
            return false;
        asking_ = true;
        QPointer<QObject> alive(this);
        const bool yes = Module_Common::AskYesNo(UnsentWork::CloseQuestion(window_), window_) ==
                         Module_Common::BoxYes;
        if (!alive)
            return true;
        asking_ = false;
        if (yes)
            return false;
        event->ignore(); // the window stays, with what was typed
        return true;
    }

private:
    QWidget* window_;
    std::function<bool()> holds_;
    bool pass_ = false;
    bool asking_ = false;
};

CloseGuard* GuardOf(const QWidget* window)
{
    return window ? window->findChild<CloseGuard*>(QStringLiteral("olvUnsentWork"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QString Title(const QWidget* window)
{
    const QString title = window->windowTitle().trimmed();
    return title.isEmpty() ? window->objectName() : title;
}

} // namespace

namespace UnsentWork {

void Watch(QWidget* window, std::function<bool()> holds)
{
    if (!window)
        return;
    if (CloseGuard* guard = GuardOf(window))
        guard->SetHolds(std::move(holds));
    else
        new CloseGuard(window, std::move(holds));
}

bool Holds(const QWidget* window)
{
    const CloseGuard* guard = GuardOf(window);
    return guard && guard->Holds();
}

QString CloseQuestion(const QWidget* window)
{
    return Module_Main::CaptionText(1751, QStringLiteral("What was typed in \"%1\" has not been sent or saved."))
               .arg(Title(window)) +
           QLatin1Char('\n') + Module_Main::CaptionText(1752, QStringLiteral("Close the window and discard it?")) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(1753, QStringLiteral("(No keeps the window open with what was typed.)"));
}

bool MayDiscard(QWidget* window, const QString& question)
{
    return !Holds(window) || Module_Common::AskYesNo(question, window) == Module_Common::BoxYes;
}

bool CloseSent(QWidget* window)
{
    if (!window)
        return false;
    if (CloseGuard* guard = GuardOf(window))
        guard->PassNextClose();
    return window->close();
}

bool MayEndProgram(QWidget* parent)
{
    QList<CloseGuard*> holding;
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        CloseGuard* guard = GuardOf(w);
        if (guard && w->isVisible() && guard->Holds()) {
            holding << guard;
            titles << QLatin1Char('"') + Title(w) + QLatin1Char('"');
        }
    }
    if (holding.isEmpty())
        return true;
    const QString question =
        Module_Main::CaptionText(1754, QStringLiteral("What was typed in %1 has not been sent or saved."))
            .arg(titles.join(QStringLiteral(", "))) +
        QLatin1Char('\n') + Module_Main::CaptionText(1755, QStringLiteral("Exit the program and discard it?")) +
        QLatin1Char('\n') +
        Module_Main::CaptionText(1756, QStringLiteral("(No keeps the program running with those windows open.)"));
    if (Module_Common::AskYesNo(question, parent) != Module_Common::BoxYes)
        return false;
    for (CloseGuard* guard : std::as_const(holding))
        guard->PassNextClose();
    return true;
}

} // namespace UnsentWork
