#pragma once
// Where the keyboard is, made plain on a job-entry window: a thick frame drawn around the
// control that has the keyboard (over the window's controls, never taking a click), which
// follows the keyboard from control to control and goes while the keyboard is in another
// window. The entry road's boxes (quantity, other details, runner) are green while the keyboard
// is in them, and lose the green as it leaves, whichever way it leaves (Enter, Tab, a click).
#include <QList>
#include <QPointer>
#include <QWidget>

namespace JobEntry {

class KeyboardMark : public QWidget {
    Q_OBJECT
public:
    // On the window, for the road's boxes. The mark is the window's child named "olvKeyboardMark".
    KeyboardMark(QWidget* window, const QList<QWidget*>& roadBoxes);

    // The frame's colour and width.
    static QColor Colour();
    static int Width();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    // Over the control that has the keyboard now, or hidden.
    void Follow();

    QWidget* window_;
    QList<QPointer<QWidget>> road_;
    QPointer<QWidget> marked_;
};

} // namespace JobEntry
