#pragma once
// One panel of the main window's status bar: a sunken frame that shows one line of text.
// (Not a label: the window's language pass re-captions labels, never the status panels.)
#include <QFrame>
#include <QString>

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    // The width the panel takes when the window has room (wider when its text needs it).
    void SetPreferredWidth(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int preferredWidth_ = 80;
};
