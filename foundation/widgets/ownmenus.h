#pragma once
// The menus Qt's own widgets open with a loop of their own (QMenu::exec), made again to stand
// without one: while one is open, what another window waits for (a job sent to the call-center
// server) goes on and ends, and the entry chosen is done then. Each is the menu Qt shows, its
// entries enabled as there, and each entry does what Qt's does:
//
// - a date, time or number box's (the right button's, the Menu key's): the line's editing
//   entries, Select All of the value, Step up and Step down;
// - a scroll bar's (the right button's): Scroll here, the two ends, a page and a step each way;
// - a tool button's that opens as it is pressed (the month's in a date box's calendar): the
//   button's own menu, below the button;
// - a widget's whose menu is its actions (a file box's column headers).
//
// (A text box's own menu, a tool bar's and a label's stand without a loop in Qt already. The file
// box's own list and places menus, run by its private slots, still run one.)

namespace OwnMenus {

// On the application, once (the program's own set-up does it as it starts).
void Install();

} // namespace OwnMenus
