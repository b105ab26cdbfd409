#pragma once
// A person's keyboard in the widget tests: keys go to the widget that has the focus, the road a
// real key takes through the window system, never straight to an inner child (an editable combo
// box's line edit, which the combo feeds by calling it directly, past any event filter on it).
//
//   Keyboard::Focus(box);            // gives the box the focus (its window is activated first)
//   Keyboard::Type("1001");          // typed into whatever has the focus now
//   Keyboard::Key(Qt::Key_Return);
//   Keyboard::TypeInto(box, "1001"); // both
//   Keyboard::Press({{"ab"}, {nullptr, Qt::Key_A, Qt::ControlModifier}}); // a case table's keys
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace Keyboard {

// The widget keys reach now; a failure when nothing has the focus.
inline QWidget* Focused()
{
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr) << "no widget has the keyboard focus";
    return w;
}

// Activates the box's window and gives the box the focus as a click or Tab would. A combo box's
// line edit hands the focus to its combo (its focus proxy), as it does for a person.
inline bool Focus(QWidget* box)
{
    if (!box)
        return false;
    QWidget* window = box->window();
    if (!window->isVisible())
        window->show();
    // Windows shown a moment ago take their activation at the next turn of the event loop: let
    // them, so that none of them takes the focus from the box afterwards.
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        window->raise();
        // Not qWaitForWindowActive: a dialog counts as active there while its parent window
        // is, and the keys would still go to the parent's focused widget.
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10000))
            ADD_FAILURE() << "the window " << window->objectName().toStdString() << " did not become active";
    }
    QWidget* wanted = box;
    while (wanted->focusProxy())
        wanted = wanted->focusProxy();
    QWidget* focused = nullptr;
    bool ok = false;
    // A window shown a moment ago may take its activation after a turn of the event loop: tried
    // again until it has (on a busy machine that may take many turns), for ten seconds at most.
    QDeadlineTimer deadline(10000);
    for (int attempt = 0; !ok && (attempt == 0 || !deadline.hasExpired()); ++attempt) {
        if (attempt > 0) {
            window->activateWindow();
            QTest::qWait(20);
        }
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        focused = QApplication::focusWidget();
        ok = focused == wanted || focused == box || (focused && box->isAncestorOf(focused)) ||
             (focused && focused->focusProxy() == box);
    }
    EXPECT_TRUE(ok) << "the focus is on "
                    << (focused ? focused->objectName().toStdString() : std::string("nothing")) << ", not on "
                    << box->objectName().toStdString() << (box->isVisible() ? "" : " (hidden)")
                    << (box->isEnabled() ? "" : " (disabled)")
                    << (QApplication::activeWindow() == window ? "" : " (its window is not active)");
    return ok;
}

inline void Type(const QString& text, int delayMs = -1)
{
    // A person's first key comes after the event loop has run (what a window does as a box takes
    // the focus, such as selecting its text, has happened by then).
    QCoreApplication::processEvents();
    if (QWidget* w = Focused())
        QTest::keyClicks(w, text, Qt::NoModifier, delayMs);
}

inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* w = Focused())
        QTest::keyClick(w, key, modifiers);
}

inline void Enter() { Key(Qt::Key_Return); }

// One step of a case table's typing: the characters of text, or else one key with its modifiers.
struct Stroke {
    const char* text = nullptr;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// The steps in order, at whatever has the focus.
inline void Press(const std::vector<Stroke>& strokes)
{
    for (const Stroke& s : strokes) {
        if (s.text)
            Type(QString::fromUtf8(s.text));
        else
            Key(s.key, s.modifiers);
    }
}

inline void TypeInto(QWidget* box, const QString& text)
{
    if (Focus(box))
        Type(text);
}

inline void KeyInto(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (Focus(box))
        Key(key, modifiers);
}

// Clears a line edit or an editable combo box as a person does: select all, then Delete.
inline void SelectAllAndDelete(QWidget* box)
{
    if (!Focus(box))
        return;
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
}

// Replaces the text of a line edit or an editable combo box as a person does: select all, then
// type over it (an empty text: select all, then Backspace). A type-ahead combo sees each key.
inline void Retype(QWidget* box, const QString& text)
{
    if (text.isEmpty()) {
        SelectAllAndDelete(box);
        return;
    }
    if (!Focus(box))
        return;
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

// An input method at the focused box: a composition it shows there (the pinyin typed before a
// character is chosen, its caret at its end), and a text it commits (which ends the composition).
inline void Compose(const QString& preedit)
{
    QInputMethodEvent compose(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
    if (QWidget* w = Focused())
        QCoreApplication::sendEvent(w, &compose);
}

inline void Commit(const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    if (QWidget* w = Focused())
        QCoreApplication::sendEvent(w, &commit);
}

// Whether a box shows a composition. A single-line box keeps it out of reach, so what it paints is
// set beside what it paints once a composition is ended for certain (which ends one it showed);
// its caret must not blink meanwhile (QApplication::setCursorFlashTime(0)).
inline bool ShowsAComposition(QWidget* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return !plain->textCursor().block().layout()->preeditAreaText().isEmpty();
    const QImage shown = box->grab().toImage();
    QInputMethodEvent end;
    QCoreApplication::sendEvent(box, &end);
    return box->grab().toImage() != shown;
}

} // namespace Keyboard
