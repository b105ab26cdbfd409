#pragma once
// The type-ahead of the follow-up dialog's runner box and the re-assignment form's directory
// box: every typed character (and Backspace) forms a prefix of the text before the caret, and
// the first entry that begins with it (letter case ignored) is chosen, its untyped rest
// selected; a prefix no entry begins with changes nothing. Delete is swallowed. Enter is the
// window's (onEnter); the key then goes on to the box unless onEnter returns true. The keys are
// taken on the box itself, which holds the keyboard focus; every other key (arrows, Home, End,
// Tab, Escape) is left to the box.
#include <QObject>

#include <functional>

class QComboBox;

class ComboTypeAhead : public QObject {
    Q_OBJECT
public:
    explicit ComboTypeAhead(QComboBox* box);

    // Enter in the box; return true to swallow the key.
    std::function<bool()> onEnter;

    // The first entry (in list order) that begins with the prefix, letter case ignored; -1 for none.
    static int FindPrefix(const QComboBox* box, const QString& prefix);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
};
