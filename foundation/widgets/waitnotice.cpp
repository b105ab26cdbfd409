#include "foundation/widgets/waitnotice.h"

#include "foundation/captions.h"
#include "foundation/widgets/heldplaces.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>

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

std::function<void()> ShowWaitNotice(int seconds, Module_Common::StationWorkKind kind)
{
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (!over && QApplication::focusWidget())
        over = QApplication::focusWidget()->window();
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
    note->move(area.center() - note->rect().center());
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
