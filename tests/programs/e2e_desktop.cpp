// Desktop::Display: Xvfb, openbox and xdotool (desktop.h).
#include "desktop.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>

#include <cstdlib>

namespace Desktop {
namespace {

// Start gives this limit to four waits in turn (Xvfb's process, its display number, openbox's
// process, openbox's first answer), so a slow start can take about a minute before it fails.
constexpr int kServerStartMs = 15000;

// Asks first and kills only after 3 s, because an X server that ends by itself removes its lock
// file and socket. The result says whether the process is gone.
bool StopProcess(QProcess& p)
{
    // waitForFinished gives false for a process that is not running, so without this test one
    // already stopped would be reported as still there.
    if (p.state() == QProcess::NotRunning)
        return true;
    p.terminate();
    if (p.waitForFinished(3000))
        return true;
    p.kill();
    return p.waitForFinished(3000);
}

// "KEY=value" lines of xdotool's --shell output.
int ShellValue(const QString& out, const QString& key)
{
    // With MultilineOption, ^ and $ hold at each line: in "X=683", "Y=384", "WINDOW=52" on lines
    // of their own, the key "Y" gives 384. The key goes into the pattern unescaped, so it must be
    // plain letters.
    const QRegularExpression re(QStringLiteral("^%1=(-?\\d+)$").arg(key),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(out);
    // -1 stands for a missing key; a coordinate that really is -1 looks the same to the caller.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A log that cannot be opened gives an empty text, so the message built from it just ends after
// its colon.
QString Tail(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll()).right(600).trimmed();
}

} // namespace

bool Poll(const std::function<bool()>& condition, int ms) { return TestSupport::WaitFor(condition, ms, 100); }

// Stop may have been called already: a second call finds both processes not running and changes
// nothing.
Display::~Display() { Stop(); }

// The order is fixed: the server, its display number, then the window manager, which needs that
// number. NoXServer is returned while the server itself is missing or fails, Failed once only the
// window manager is at fault. *why is written on failure alone and must not be null.
Display::Outcome Display::Start(const QString& folder, QString* why)
{
    folder_ = folder;
    QDir().mkpath(folder);
    // The server writes the number of the display it took on its standard output.
    xvfb_.setStandardErrorFile(folder + QStringLiteral("/xvfb.log"));
    // With -displayfd the server picks a free display itself, so runs side by side do not fight
    // over a number. -noreset keeps it from resetting when its last client leaves, as could happen
    // between two short xdotool runs.
    xvfb_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!xvfb_.waitForStarted(kServerStartMs)) {
        *why = QStringLiteral("Xvfb cannot be run (") + xvfb_.errorString() +
               QStringLiteral("); scripts/setup.sh installs it");
        return Outcome::NoXServer;
    }
    QByteArray number;
    QDeadlineTimer deadline(kServerStartMs);
    // The number may arrive in pieces; only the line break shows that it is whole, or "1" could be
    // taken for "12". The loop also ends when the server exits or the time is up.
    while (!number.contains('\n') && !deadline.hasExpired() && xvfb_.state() == QProcess::Running) {
        xvfb_.waitForReadyRead(200);
        number += xvfb_.readAllStandardOutput();
    }
    bool ok = false;
    // "99" and its line break give 99 and the name ":99". Empty output fails the conversion, so a
    // server that exited or stayed silent ends in the branch below.
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        *why = QStringLiteral("Xvfb did not start a display: ") + Tail(folder + QStringLiteral("/xvfb.log"));
        StopProcess(xvfb_);
        return Outcome::NoXServer;
    }
    // Must be set before Environment() is called below, which copies it into DISPLAY.
    name_ = QStringLiteral(":%1").arg(display);

    // The window manager, with a settings folder of its own; it is ready once it answers for
    // the desktops (the window manager's part of the window-manager protocol xdotool uses).
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/wm-config"));
    wm_.setProcessEnvironment(env);
    // Error output goes into openbox.log too, where the failure message below reads its reason.
    wm_.setProcessChannelMode(QProcess::MergedChannels);
    wm_.setStandardOutputFile(folder + QStringLiteral("/openbox.log"));
    wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!wm_.waitForStarted(kServerStartMs)) {
        *why = QStringLiteral("openbox cannot be run (") + wm_.errorString() +
               QStringLiteral("); scripts/setup.sh installs it");
        Stop();
        return Outcome::Failed;
    }
    QDeadlineTimer wmDeadline(kServerStartMs);
    // waitForStarted shows only that the process exists, not that it manages the display yet. Each
    // try is a new xdotool process, hence the short sleep between tries.
    while (!Xdo({QStringLiteral("get_desktop")}, nullptr, 3000)) {
        if (wmDeadline.hasExpired() || wm_.state() != QProcess::Running) {
            *why = QStringLiteral("openbox did not take the display ") + name_ + QStringLiteral(": ") +
                   Tail(folder + QStringLiteral("/openbox.log"));
            Stop();
            return Outcome::Failed;
        }
        QThread::msleep(50);
    }
    return Outcome::Started;
}

// The window manager ends first, while its display still exists; the other way round it would lose
// its connection and end with an error.
void Display::Stop()
{
    StopProcess(wm_);
    StopProcess(xvfb_);
    name_.clear();
}

// base is a copy, so the caller's environment stays as it was. DISPLAY replaces an inherited one,
// which keeps the programs off the user's own desktop, and xcb makes Qt programs use X11 whatever
// platform the caller's environment names.
QProcessEnvironment Display::Environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), name_);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return base;
}

bool Display::Xdo(const QStringList& args, QString* out, int ms) const
{
    return Run(QStringLiteral("xdotool"), args, out, ms);
}

// True only for a normal exit with code 0. The limit counts for the start and for the end
// separately. *out is left alone when the program does not start or finish in time, but is filled
// even when it ends with an error code.
bool Display::Run(const QString& program, const QStringList& args, QString* out, int ms) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    if (!p.waitForStarted(ms))
        return false;
    if (!p.waitForFinished(ms)) {
        p.kill();
        // Waits for the killed program to go, since QProcess complains when it is destroyed with
        // its process still running.
        p.waitForFinished(1000);
        return false;
    }
    // Trimming takes off the final line break, so a window id can be compared as a string.
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The pattern is a regular expression, and the ids come back as decimal strings, one per line. A
// failed search and one that finds nothing both give an empty list.
QStringList Display::Windows(const QString& titlePattern) const
{
    QString out;
    if (!Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
              titlePattern},
             &out))
        return {};
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// xdotool knows a window's process by the id the program itself set on the window; a window
// without one is not found here.
QStringList Display::Windows(const QString& titlePattern, qint64 pid) const
{
    // --all: the process and the title both, not either.
    QString out;
    const QStringList args{QStringLiteral("search"),
                           QStringLiteral("--all"),
                           QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"),
                           QString::number(pid),
                           QStringLiteral("--name"),
                           titlePattern};
    if (!Xdo(args, &out))
        return {};
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Display::Title(const QString& window) const
{
    QString out;
    Xdo({QStringLiteral("getwindowname"), window}, &out);
    return out;
}

// 0 means that the process is not known. DesktopSession::WaitForWindowOf takes a 0 as a search
// over the windows of any program.
qint64 Display::Pid(const QString& window) const
{
    QString out;
    if (!Xdo({QStringLiteral("getwindowpid"), window}, &out))
        return 0;
    return out.toLongLong();
}

QString Display::ActiveWindow() const
{
    QString out;
    Xdo({QStringLiteral("getactivewindow")}, &out);
    return out;
}

// window must be a decimal id as xdotool prints it: the check compares strings, so the same id in
// hexadecimal would never match.
bool Display::Activate(const QString& window) const
{
    // Asked of the window manager once, then its outcome waited for: on a machine whose every
    // core is busy the manager may take longer than xdotool's own wait (--sync) gave it.
    return Xdo({QStringLiteral("windowactivate"), window}) &&
           Poll([&] { return ActiveWindow() == window; }, kWaitMs);
}

// A failed call gives an invalid size and a missing line gives -1; PointAtMiddle catches both with
// isEmpty().
QSize Display::Size(const QString& window) const
{
    QString out;
    if (!Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &out))
        return {};
    return {ShellValue(out, QStringLiteral("WIDTH")), ShellValue(out, QStringLiteral("HEIGHT"))};
}

// The pointer over the window's middle; xdotool's report of where it is and what is under it.
QString Display::PointAtMiddle(const QString& window, QSize* size) const
{
    *size = Size(window);
    // Move and query are one xdotool run, so the report belongs to this move. The position counts
    // from the window's corner: 800x600 gives 400, 300. An empty result means failure.
    QString out;
    if (size->isEmpty() || !Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(size->width() / 2), QString::number(size->height() / 2),
                                 QStringLiteral("getmouselocation"), QStringLiteral("--shell")},
                                &out))
        return QString();
    return out;
}

// Moves the real pointer each time it is called, also when polled. The result is in screen
// coordinates, or {-1, -1} on failure.
QPoint Display::Middle(const QString& window) const
{
    QSize size;
    const QString out = PointAtMiddle(window, &size);
    if (out.isEmpty())
        return {-1, -1};
    return {ShellValue(out, QStringLiteral("X")), ShellValue(out, QStringLiteral("Y"))};
}

bool Display::OnTop(const QString& window) const
{
    // The window under the pointer at the window's middle is the top one there. The window
    // manager's frame around a window answers for it (a frame is a little larger).
    QSize size;
    const QString out = PointAtMiddle(window, &size);
    if (out.isEmpty())
        return false;
    const int under = ShellValue(out, QStringLiteral("WINDOW"));
    if (QString::number(under) == window)
        return true;
    // With no window in the report, under is -1, its size is invalid and the differences come out
    // negative, so the answer is false.
    const QSize frame = Size(QString::number(under));
    const int dw = frame.width() - size.width();
    const int dh = frame.height() - size.height();
    // The frame is recognised by size alone. A 400x300 window in a 402x326 frame gives 2 and 26,
    // which passes; the bare 1366x768 screen gives 966 and 468, which does not.
    return dw >= 0 && dw <= 16 && dh >= 0 && dh <= 48;
}

// The keys go to whichever window has the keyboard, so activate the right one first. "--" lets the
// text begin with a dash. At 40 ms a character, the 30 s suffice for about 750 characters.
void Display::Type(const QString& text) const
{
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text},
        nullptr, 30000);
}

// Presses the keys in order within one xdotool run; an entry may be a combination such as
// "ctrl+a". Failure is not reported.
void Display::Key(const QStringList& keys) const
{
    Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
}

void Display::Click(QPoint screen, int button) const
{
    // xdotool's --sync waits for the pointer to move: where it is already, it would wait for good.
    QString at;
    // A failed query counts as "not there" and leads to the branch that moves the pointer.
    const bool there = Xdo({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &at) &&
                       ShellValue(at, QStringLiteral("X")) == screen.x() &&
                       ShellValue(at, QStringLiteral("Y")) == screen.y();
    if (there)
        Xdo({QStringLiteral("click"), QString::number(button)});
    else
        Xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screen.x()),
             QString::number(screen.y()), QStringLiteral("click"), QString::number(button)});
}

// The offset counts from the window's upper left corner. Without --sync, this needs no check of
// where the pointer is already.
void Display::ClickIn(const QString& window, QPoint offset, int button) const
{
    Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(offset.x()),
         QString::number(offset.y()), QStringLiteral("click"), QString::number(button)});
}

bool Display::ClickCloseButton(const QString& window) const
{
    // The window's place on the screen (xwininfo's: xdotool counts the frame's title bar twice),
    // and how far the window manager's frame reaches out of it (left, right, top, bottom); the
    // close button is the title bar's last, at its right end.
    QString info;
    QString frame;
    if (!Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &info) ||
        !Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}, &frame))
        return false;
    // Reads one "name: number" line of xwininfo. A missing line gives -1, which the check below
    // refuses, as it does a window that begins left of or above the screen.
    const auto value = [&info](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(frame);
    const int x = value("Absolute upper-left X");
    const int y = value("Absolute upper-left Y");
    const int width = value("Width");
    if (!extents.hasMatch() || x < 0 || y < 0 || width <= 0)
        return false;
    const int right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt();
    // Takes the button to be as wide as the title bar is high, and aims at its middle. With x 100,
    // y 120, width 400, right 1 and top 24 the click goes to 487, 108. The result true means that
    // the click was tried, not that the window closed.
    Click({x + width + right - top / 2 - 2, y - top / 2});
    return true;
}

// Run trims the text, so blanks and line breaks at its ends are lost. Empty also stands for a
// failed xclip.
QString Display::Clipboard() const
{
    QString out;
    if (!Run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
             &out))
        return {};
    return out;
}

QImage Display::Screen() const
{
    // Not done through Run, which decodes the output as text and trims it and would spoil the
    // pixels. A failed import ends as a null image.
    QProcess p;
    p.setProcessEnvironment(Environment());
    // Raw pixels (PPM): a compressed picture costs import and the test more processor time than
    // reading the pixels does, and the lists' tests take many.
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("ppm:-")});
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QImage::fromData(p.readAllStandardOutput(), "PPM");
}

// QImage picks the picture format from the file name's ending.
bool Display::SaveScreen(const QString& file) const
{
    const QImage screen = Screen();
    return !screen.isNull() && screen.save(file);
}

// Works out a control's rectangle, relative to the ancestor's corner, from the form's XML without
// loading the form. Null when the file cannot be read or either widget has no geometry there, as
// is usual for widgets placed by a layout.
QRect FormPlace(const QString& uiFile, const QString& control, const QString& ancestor)
{
    QFile file(uiFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Each open widget: its name and its corner on the form (the sum of its ancestors' corners).
    struct Open {
        QString name;
        QPoint corner;
    };
    // A stack: a widget is pushed at its start tag and popped at its end tag, so the last entry is
    // the one being read.
    QList<Open> open;
    QHash<QString, QRect> placed;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
            // Starts from the parent's corner, so a widget without geometry still hands the right
            // corner down to its children.
            open.append({xml.attributes().value(QLatin1String("name")).toString(),
                         open.isEmpty() ? QPoint() : open.last().corner});
        } else if (xml.isEndElement() && xml.name() == QLatin1String("widget") && !open.isEmpty()) {
            open.removeLast();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("property") && !open.isEmpty() &&
                   xml.attributes().value(QLatin1String("name")) == QLatin1String("geometry")) {
            // <rect><x/><y/><width/><height/></rect>, of the widget opened last.
            QHash<QString, int> v;
            // Reads on to the property's end tag. The rect element is stepped into, not read as
            // text, because readElementText fails on an element with children.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("property")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() != QLatin1String("rect")) {
                    const QString key = xml.name().toString();
                    v.insert(key, xml.readElementText().toInt());
                }
            }
            Open& w = open.last();
            const QPoint parent = open.size() > 1 ? open[open.size() - 2].corner : QPoint();
            // A group at 10, 20 on a form at 0, 0 with a button at 5, 8 puts the button at 15, 28;
            // relative to the group, the last line gives 5, 8 again.
            w.corner = parent + QPoint(v.value(QStringLiteral("x")), v.value(QStringLiteral("y")));
            placed.insert(w.name, QRect(w.corner, QSize(v.value(QStringLiteral("width")),
                                                        v.value(QStringLiteral("height")))));
        }
    }
    if (!placed.contains(control) || !placed.contains(ancestor))
        return {};
    return placed.value(control).translated(-placed.value(ancestor).topLeft());
}

// Gives the topmost row with at least minCount pixels near the colour, which need not be side by
// side, or -1. The tolerance holds for each channel: 100 with 10 accepts 90 to 110.
int FindBand(const QImage& image, QRgb colour, int minCount, int tolerance)
{
    // In this format each pixel is one 32-bit QRgb, which the cast of the scan line below relies
    // on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto near = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(colour)) <= tolerance &&
               std::abs(qGreen(c) - qGreen(colour)) <= tolerance &&
               std::abs(qBlue(c) - qBlue(colour)) <= tolerance;
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int count = 0;
        for (int x = 0; x < rgb.width(); ++x)
            if (near(line[x]) && ++count >= minCount)
                return y;
    }
    return -1;
}

int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Clipping keeps the scan inside the image. QRect's bottom and right are the last row and
    // column within it, hence the <= in the loops; an area wholly outside counts 0.
    const QRect inside = area.intersected(rgb.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (line[x] & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    }
    return count;
}

// Takes the first exact match from the top, and from the left within a row. The mask leaves out
// the alpha byte, so a colour given without one matches too.
QPoint FindColour(const QImage& image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xffffff) == (colour & 0xffffff))
                return {x, y};
    }
    return {-1, -1};
}

} // namespace Desktop
