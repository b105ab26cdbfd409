#include "mainwindow/statuspanel.h"

#include <QPainter>

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void StatusPanel::SetPreferredWidth(int width)
{
    preferredWidth_ = width;
    updateGeometry();
}

void StatusPanel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QSize StatusPanel::sizeHint() const
{
    return QSize(qMax(preferredWidth_, fontMetrics().horizontalAdvance(text_) + 12),
                 fontMetrics().height() + 6);
}

// A narrow window shrinks its panels side by side (their text cut short with "...") instead of
// laying one over the next.
QSize StatusPanel::minimumSizeHint() const { return QSize(40, fontMetrics().height() + 6); }

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect().adjusted(4, 0, -4, 0);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text_, Qt::ElideRight, area.width()));
}
