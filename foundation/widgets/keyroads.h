#pragma once
// The keyboard roads of the mouse roads, the conventions of a desktop program:
//
//  - In a list or a tree, Enter (or the keypad's Enter) on the current row does what a
//    double-click on it does; the Menu key and Shift+F10 do what a right click on the current
//    row does (the row's pop-up menu); moving the current row with the keys (arrows, Page Up/Down,
//    Home, End, typing a row's first letters) does what a click on the new row does.
//  - Esc closes a window that the person can close: through its own Close or Exit command when
//    it has one (a button or menu item), else as Alt+F4 does, with the same questions the window
//    asks before it goes. Dialogs keep their own Esc (Cancel); the
//    main window of the program (Exit ends the program) and a window whose close is taken away
//    are not closed by Esc; a key that a box of the window uses itself (an open list of a combo
//    box, a box that takes Esc) stays with that box.
//  - An Alt chord that is no access key of the window (no button, label, tab or menu answers
//    it) types nothing: the bell rings and no box takes its letter. In an open menu the letter
//    still chooses the item. Ctrl+Alt (AltGr on some keyboards) types its character as before.
//  - Enter on a command button that has the keyboard presses it, as Space does, in every
//    window (a dialog's buttons were pressed by Enter already: the dialog keeps its rule).
#include "foundation/widgets/formcaptions.h"

#include <QList>
#include <QObject>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace KeyRoads {

// Gives the view the list keys above. A view handled already is left as it is.
void GiveListKeys(QAbstractItemView* view);
// The same for every list and tree of the window (the lists inside combo boxes left out).
void GiveListKeys(QWidget* window);

// An editor's command keys: each command button's access key marked in its caption (the same key
// in every language, Module_Main::MarkAccessKeys), and the list keys above on the window's lists,
// so that the row chosen with the arrows is the row its Update and Delete act on.
void GiveCommandKeys(QWidget* window, const QList<Module_Main::NamedAccessKey>& commands);

// The panes of a window (a tree, a list ...): F6 gives the keyboard to the next pane, Shift+F6 to
// the one before, round and round, as the panes of a desktop program's window go. panes() gives
// them in their order when the key is pressed: each the area of the pane (where the keyboard may
// be inside it) and the widget that takes the keyboard there; a hidden pane is passed over. From
// outside every pane, F6 goes to the first and Shift+F6 to the last.
struct Pane {
    QWidget* area;
    QWidget* target;
};
void GivePaneKeys(QWidget* window, std::function<QList<Pane>()> panes);

// The program's own keys as above (Esc, Alt chords, Enter on a button), on every window of the
// application while one lives. The main window is Globals::MainForm.
class ProgramKeys : public QObject {
public:
    explicit ProgramKeys(QObject* parent = nullptr);
    ~ProgramKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
// The program's keys from now on, for the program's run (once; a second call does nothing).
void InstallProgramKeys();
// True once InstallProgramKeys has run.
bool ProgramKeysInstalled();

} // namespace KeyRoads
