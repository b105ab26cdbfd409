#pragma once
// Window and list routines shared by the windows.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QComboBox;
class QListWidget;
class QProgressBar;
class QWidget;

namespace Module_Common {

// Keeps the window above the other windows without activating it. A failure (no window) is
// reported with the label "SetWindowAlwaysONTop : " (no window, no box) and gives False.
bool SetWindowAlwaysONTop(QWidget* window);

// Takes the close button away from the window and ignores a close asked by the window system
// (title-bar button, Alt+F4); a close asked by the program (close(), unloading) still runs.
// A window manager may keep a close button whatever the window asks (openbox does): with
// `instead`, a close the window system asks runs that (the window's own leaving command) from the
// event loop, so that the button does what it shows. A failure (no window) is reported with the
// label "DisableWinclose : " and gives False.
bool DisableWinclose(QWidget* window, std::function<void()> instead = nullptr);
// True when DisableWinclose has been applied to the window.
bool IsWincloseDisabled(const QWidget* window);

// A form whose layout fixes its size takes the size of what it holds now: the frames' own
// layouts, told of their new contents at a later pass of the event loop, are settled first.
// For a form that fills its controls as it shows, so that it never shows at its old size.
void SettleFixedSize(QWidget* window);

// Selects every entry whose text equals `text`, in turn, so the last equal one ends
// selected; with no equal entry a text that is not "" is added at the end and selected.
void SelectOrAddListItem(QListWidget* list, const QString& text);
void SelectOrAddListItem(QComboBox* list, const QString& text);
// Dispatches on the kind of list (QListWidget or QComboBox); other widgets are left alone.
void SelectOrAddListItem(QWidget* list, const QString& text);

// Every text box of the window gets "", every combo box no selection, every date picker
// today's date; other controls are untouched. A failure is reported with the label
// "Clear Form (" + window name + ") : " (no window, no box) and ends the pass.
void ClearForm(QWidget* window);

// A progress bar that moves while its window waits is drawn with plain rectangle fills, all on
// the window's thread. The desktop style draws a bar, busy or not, with smoothed shapes, and Qt
// hands every long fill of that kind to its global thread pool in pieces and waits for them: on
// a busy machine each frame of the bar then waited for other threads to get a processor, and a
// hundred milliseconds whenever the machine stopped one of theirs. The bar keeps its size, range
// and text; only its look is plainer.
void DrawWithPlainFills(QProgressBar* bar);

// A window that comes up by itself over the others (the notice window) keeps clear of what the
// operator works in: the controls marked here (a window's code box, item list, requester), and
// every message box or modal dialog on screen.
void KeepClearOfNotices(const QList<QWidget*>& controls);
// The screen areas (global coordinates) such a window keeps clear of, other than its own.
QList<QRect> AreasKeptClear(const QWidget* except);
// Where a window of `size` goes inside `area`: at `preferred` when it covers none of `keepClear`
// there; else at the spot that covers the least of them (by area), nearest `preferred` among equal
// ones.
QPoint SpotKeepingClear(const QRect& area, const QSize& size, const QPoint& preferred, const QList<QRect>& keepClear);

} // namespace Module_Common
