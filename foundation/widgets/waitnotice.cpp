#include "foundation/widgets/waitnotice.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace EditorWidgets {

QString WaitNoticeText(int seconds)
{
    return QStringLiteral("Waiting for another station to finish saving (at most %1 seconds)...\n"
                          "What you type meanwhile arrives once it ends.")
        .arg(seconds);
}

std::function<void()> ShowWaitNotice(int seconds)
{
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (!over && QApplication::focusWidget())
        over = QApplication::focusWidget()->window();
    auto* note = new QLabel(WaitNoticeText(seconds), nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    note->setObjectName(QLatin1String(WaitNoticeName));
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setMargin(12);
    note->setFrameStyle(QFrame::Box | QFrame::Plain);
    note->setAutoFillBackground(true);
    note->adjustSize();
    const QRect area = over ? over->frameGeometry()
                            : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                             : QRect(0, 0, 800, 600));
    note->move(area.center() - note->rect().center());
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
