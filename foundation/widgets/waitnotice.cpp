#include "foundation/widgets/waitnotice.h"

#include "foundation/captions.h"
#include "foundation/widgets/heldplaces.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace EditorWidgets {

QString WaitNoticeText(int seconds, Module_Common::StationWorkKind kind)
{
    using Module_Common::StationWorkKind;
    QString head;
    switch (kind) {
    case StationWorkKind::Prepares:
        head = Module_Main::CaptionText(1975, QStringLiteral("Preparing the database for this version of the program: "
                                                             "making its key indexes, once..."));
        break;
    case StationWorkKind::ServerAnswer:
        head = Module_Main::CaptionText(2220, QStringLiteral("Waiting for the call-center server's answer (at most %1 "
                                                             "seconds)..."))
                   .arg(seconds);
        break;
    case StationWorkKind::Reads:
        head = Module_Main::CaptionText(1245, QStringLiteral("Reading: waiting for another station to finish saving "
                                                             "(at most %1 seconds)..."))
                   .arg(seconds);
        break;
    case StationWorkKind::Changes:
        head = Module_Main::CaptionText(1246, QStringLiteral("Saving: waiting for another station to finish saving "
                                                             "(at most %1 seconds)..."))
                   .arg(seconds);
        break;
    }
    return head + QLatin1Char('\n') +
           Module_Main::CaptionText(1247, QStringLiteral("What you type meanwhile arrives once it ends."));
}

namespace {

// The boxes up now (a question, an error, what Exit says): the note never stands over one.
QList<QWidget*> BoxesUp()
{
    QList<QWidget*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            boxes << w;
    return boxes;
}

// The window a box stands in front of (its owner, or the window it was made for).
QWidget* BehindTheBox(QWidget* box)
{
    if (box->parentWidget())
        return box->parentWidget()->window();
    if (QWindow* handle = box->windowHandle(); handle && handle->transientParent())
        return QWidget::find(handle->transientParent()->winId());
    return nullptr;
}

// The note's place: centred on the area, then moved off every box up (below it, else above it,
// within the screen), so that a box's words and buttons stay in sight.
void Place(QWidget* note, const QRect& area)
{
    QRect at = note->rect();
    at.moveCenter(area.center());
    const QScreen* screen = QApplication::screenAt(area.center());
    if (!screen)
        screen = QApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (QWidget* box : BoxesUp()) {
            const QRect covered = box->frameGeometry().adjusted(-4, -4, 4, 4);
            if (!covered.intersects(at))
                continue;
            QRect below = at, above = at;
            below.moveTop(covered.bottom() + 1);
            above.moveBottom(covered.top() - 1);
            at = below.bottom() <= room.bottom() || above.top() < room.top() ? below : above;
            moved = true;
        }
        if (!moved)
            break;
    }
    note->move(at.topLeft());
}

// Moves the note off a box that comes up while it stands.
class OffTheBoxes : public QObject {
public:
    OffTheBoxes(QWidget* note, const QRect& area) : QObject(note), note_(note), area_(area)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            qobject_cast<QMessageBox*>(watched))
            Place(note_, area_);
        return false;
    }

private:
    QWidget* note_;
    QRect area_;
};

} // namespace

std::function<void()> ShowWaitNotice(int seconds, Module_Common::StationWorkKind kind)
{
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (!over && QApplication::focusWidget())
        over = QApplication::focusWidget()->window();
    // A box's note stands over the window behind it, and beside the box.
    if (over && qobject_cast<QMessageBox*>(over))
        over = BehindTheBox(over);
    // The note takes no click: one given where it stands is meant for what it covers (a row of
    // the list under it), and reaches that through it.
    auto* note = new QLabel(WaitNoticeText(seconds, kind), nullptr,
                            Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    note->setObjectName(QLatin1String(WaitNoticeName));
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setMargin(12);
    note->setFrameStyle(QFrame::Box | QFrame::Plain);
    note->setAutoFillBackground(true);
    note->adjustSize();
    const QRect area = over ? over->frameGeometry()
                            : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                             : QRect(0, 0, 800, 600));
    Place(note, area);
    new OffTheBoxes(note, area);
    // Where the window system still gives it a click, the held input takes that click for the window
    // under it (HeldPlaces::Of).
    note->setProperty(HeldPlaces::kShownOver, QVariant::fromValue(static_cast<QObject*>(over)));
    note->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<QLabel> shown(note);
    return [shown] {
        QApplication::restoreOverrideCursor();
        if (shown)
            shown->close();
    };
}

} // namespace EditorWidgets
