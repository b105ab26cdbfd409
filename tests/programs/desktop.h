#pragma once
// A desktop of the test's own, to drive the real programs as a person at a keyboard does: a
// virtual screen (Xvfb, 1366x768, on a display number it chooses itself), a window manager on
// it (openbox), and xdotool for the keyboard and the mouse. Keys and clicks go through the X
// server to whatever window has the focus or lies under the pointer, as a person's do; no
// event is ever sent to a window of the test's choosing. Windows are found by their titles.
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace Desktop {

// How long a window, a row or a page may take to come, or the window manager to do what it was
// asked (the machine may be busy with the rest of the suite; every wait ends as soon as what it
// waits for is there).
constexpr int kWaitMs = 30000;

// Runs until the condition holds (true) or the time is up (false), looking every 100 ms (a
// look may start xdotool or import) with the events of the test program running meanwhile.
bool Poll(const std::function<bool()>& condition, int ms);

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    enum class Outcome { Started, NoXServer, Failed };
    // Starts Xvfb and openbox, their output in folder; why says what went wrong. NoXServer: no
    // X server can be started on this machine; Failed: the server runs, the desktop does not.
    Outcome Start(const QString& folder, QString* why);
    void Stop();
    bool Running() const { return !name_.isEmpty(); }

    // The environment of a program shown on this screen: DISPLAY, and the xcb platform of Qt
    // whatever the test's own is.
    QProcessEnvironment
    Environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // Runs xdotool with the arguments; its output in out. False when it failed or took longer.
    bool Xdo(const QStringList& args, QString* out = nullptr, int ms = 10000) const;

    // The ids of the mapped windows whose title matches the pattern (a regular expression);
    // with a process id, only the windows of that process.
    QStringList Windows(const QString& titlePattern = QStringLiteral(".")) const;
    QStringList Windows(const QString& titlePattern, qint64 pid) const;
    QString Title(const QString& window) const;
    // The id of the process that shows the window (0 when it does not say).
    qint64 Pid(const QString& window) const;
    QString ActiveWindow() const;
    // Activates the window (raises it and gives it the focus) and waits until it is active.
    bool Activate(const QString& window) const;
    QSize Size(const QString& window) const;
    // Whether the window is the top one at its middle: what a person sees there.
    bool OnTop(const QString& window) const;
    // The point of the screen at the window's middle (the pointer goes there).
    QPoint Middle(const QString& window) const;

    // Keys to the window that has the focus: text typed, or key names ("Return", "ctrl+v").
    void Type(const QString& text) const;
    void Key(const QStringList& keys) const;
    void Key(const QString& key) const { Key(QStringList{key}); }
    // A click of the mouse at a point of the screen, or at an offset from a window's corner.
    void Click(QPoint screen, int button = 1) const;
    void ClickIn(const QString& window, QPoint offset, int button = 1) const;
    // A click on the close button of the window manager's frame around the window (its title
    // bar's right end); false when the frame cannot be found.
    bool ClickCloseButton(const QString& window) const;
    // The text on the desktop's clipboard (what a message box's Ctrl+C copied, say).
    QString Clipboard() const;

    QImage Screen() const;
    bool SaveScreen(const QString& file) const;

private:
    bool Run(const QString& program, const QStringList& args, QString* out, int ms = 10000) const;
    QString PointAtMiddle(const QString& window, QSize* size) const;

    QString name_; // ":N" once started
    QString folder_;
    QProcess xvfb_;
    QProcess wm_;
};

// Where a control of a Designer form with fixed geometry lies from the corner of one of its
// ancestors (both by name), as the form's file places them: the control's rectangle moved by
// that offset; an invalid rectangle when the file does not place both.
QRect FormPlace(const QString& uiFile, const QString& control, const QString& ancestor);

// The first pixel of the colour, row by row from the top; (-1, -1) when there is none.
QPoint FindColour(const QImage& image, QRgb colour);
// The first line, from the top, that holds at least minCount pixels of the colour (a list's
// highlighted row, its cells parted by grid lines, say), each of its red, green and blue at
// most `tolerance` off; -1 when there is none.
int FindBand(const QImage& image, QRgb colour, int minCount, int tolerance = 0);
// How many pixels of the area have the colour (a row's text colour, say).
int CountColour(const QImage& image, const QRect& area, QRgb colour);

} // namespace Desktop
