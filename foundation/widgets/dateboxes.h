#pragma once
// The date and time boxes every window of the program uses in place of a bare QDateEdit,
// QTimeEdit or QDateTimeEdit (forms name them in their .ui files as promoted widgets).
//
// A click in a box selects the section under it (day, month, year, hour, minute...), as the
// Windows date picker does, so that the digits typed next replace that section: a bare Qt box
// leaves only a cursor there, and the digits typed at a cursor make the section too long and
// are refused, so only the arrow keys would change the value. A selection the operator made
// (a drag, a double-click) is kept.
//
// Tab and Shift+Tab leave the box for the next or the previous control, as in every other box
// (a bare Qt box takes them to its next or previous part, so a time typed after a Tab went into
// the year); the parts are reached by typing (a full part moves on to the next), the separators
// ("/", ":"), the arrow keys and a click. Their menu (the right button's, the Menu key's) is Qt's
// own, standing without a loop of its own (foundation/widgets/ownmenus.h). Everything else is Qt's
// own behaviour.
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>

namespace DateBoxes {

// Gives the box the click behaviour above (the boxes below do it themselves).
void SelectSectionOnClick(QDateTimeEdit* box);

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

class TimeBox : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

class DateTimeBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

} // namespace DateBoxes
