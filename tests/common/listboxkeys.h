#pragma once
// A person's text at a list box in the save and search tests: the box's text selected whole,
// then the new text typed key by key or pasted from the clipboard (Ctrl+V), at the focused box.
#include "keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

namespace ListBoxKeys {

enum class By { Keys, Paste };

// One box of a case table: the text put into it, how, and what the box shows then (box null:
// the box is left as it is).
struct Typed {
    const char* box;
    const char* text;
    By by;
    const char* shown;
};

inline void Put(QWidget* box, const QString& text, By by)
{
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    if (by == By::Keys) {
        Keyboard::Type(text);
        return;
    }
    QApplication::clipboard()->setText(text);
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
}

} // namespace ListBoxKeys
