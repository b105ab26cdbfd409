#include "foundation/widgets/unsentwork.h"

#include "foundation/captions.h"
#include "foundation/stationworker.h"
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
    void SetSettle(std::function<QString()> settle) { settle_ = std::move(settle); }
    // What became of work sent without an answer, found out before a question: the words the
    // question gives it ("" = none).
    QString Settle() const { return settle_ ? settle_() : QString(); }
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
        asking_ = true;
        QPointer<QObject> alive(this);
        const QString note = Settle();
        if (!alive)
            return true;
        if (!Holds()) {
            asking_ = false;
            return false;
        }
        // During a wait (another window's save waits for the server) the question runs no loop of
        // its own, which that wait's end would wait behind: the window stays for now, and closes
        // once Yes is answered.
        if (Module_Common::HeldInput::Holding()) {
            event->ignore();
            Module_Common::AskYesNoThen(UnsentWork::CloseQuestion(window_, note), window_, this,
                                        [this](qint16 answer) {
                                            asking_ = false;
                                            if (answer != Module_Common::BoxYes)
                                                return; // the window stays, with what was typed
                                            PassNextClose();
                                            const QPointer<CloseGuard> self(this);
                                            if (!window_->close() && self)
                                                pass_ = false;
                                        });
            return true;
        }
        const bool yes = Module_Common::AskYesNo(UnsentWork::CloseQuestion(window_, note), window_) ==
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
    std::function<QString()> settle_;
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

void SettleBeforeAsking(QWidget* window, std::function<QString()> settle)
{
    if (CloseGuard* guard = GuardOf(window))
        guard->SetSettle(std::move(settle));
}

bool Holds(const QWidget* window)
{
    const CloseGuard* guard = GuardOf(window);
    return guard && guard->Holds();
}

QString CloseQuestion(const QWidget* window, const QString& note)
{
    return (note.isEmpty()
                ? Module_Main::CaptionText(1751, QStringLiteral("What was typed in \"%1\" has not been sent or saved."))
                      .arg(Title(window))
                : note) +
           QLatin1Char('\n') + Module_Main::CaptionText(1752, QStringLiteral("Close the window and discard it?")) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(1753, QStringLiteral("(No keeps the window open with what was typed.)"));
}

void MayDiscardThen(QWidget* window, const QString& question, const std::function<void(bool yes)>& then)
{
    if (!Holds(window)) {
        then(true);
        return;
    }
    Module_Common::AskYesNoThen(question, window, window,
                                [then](qint16 answer) { then(answer == Module_Common::BoxYes); });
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
    QList<QPointer<CloseGuard>> holding;
    QStringList titles;
    QStringList notes;
    for (const QPointer<QWidget> w : QApplication::topLevelWidgets()) {
        QPointer<CloseGuard> guard = GuardOf(w);
        if (!guard || !w->isVisible())
            continue;
        // Work sent without an answer is looked for first: what was found stored is told and
        // no longer held; the question gives what was not, in its own words.
        const QString note = guard->Settle();
        if (!guard || !w || !guard->Holds())
            continue;
        holding << guard;
        if (note.isEmpty())
            titles << QLatin1Char('"') + Title(w) + QLatin1Char('"');
        else
            notes << note;
    }
    if (holding.isEmpty())
        return true;
    QStringList lines = notes;
    if (!titles.isEmpty())
        lines.prepend(Module_Main::CaptionText(1754, QStringLiteral("What was typed in %1 has not been sent or saved."))
                          .arg(titles.join(QStringLiteral(", "))));
    const QString question =
        lines.join(QLatin1Char('\n')) +
        QLatin1Char('\n') + Module_Main::CaptionText(1755, QStringLiteral("Exit the program and discard it?")) +
        QLatin1Char('\n') +
        Module_Main::CaptionText(1756, QStringLiteral("(No keeps the program running with those windows open.)"));
    if (Module_Common::AskYesNo(question, parent) != Module_Common::BoxYes)
        return false;
    for (const QPointer<CloseGuard>& guard : std::as_const(holding))
        if (guard)
            guard->PassNextClose();
    return true;
}

} // namespace UnsentWork
