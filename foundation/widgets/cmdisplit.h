#pragma once
// cMDISplit: lets the operator resize a docked pane by dragging its inner edge, the pane's
// size across the split held between MinSize and MaxSize while the rest of the window keeps
// at least SplitSize pixels. The pane is a child of a QSplitter (directly, or through the
// splitter's child that holds it); its alignment comes from its place in the splitter: first
// of a horizontal splitter = left, last = right, first of a vertical one = top, last =
// bottom; a pane in the middle is not aligned and nothing limits it.
//
// Live mode (FullDrag true, the default): the pane resizes while the edge is dragged, each
// proposed size clamped. Bar mode: a bar follows the mouse (clamped as it moves) and the pane
// takes its size once, when the button is released. Only a drag is held to the limits; a size
// set by code is not.
//
// The geometry is plain functions (SplitGeometry) over rectangles in any one coordinate
// system, so the rules are checked without windows.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSplitter>

#include <climits>
#include <optional>

class QRubberBand;

namespace SplitGeometry {

// Alignment of a pane.
enum Align : qint32 { AlignNone = 0, AlignTop = 1, AlignBottom = 2, AlignLeft = 3, AlignRight = 4 };
// Hit-test codes of the strip.
enum HitCode : qint32 { HtNone = 0, HtLeft = 10, HtRight = 11, HtTop = 12, HtBottom = 15 };

// A rectangle whose right and bottom edges lie outside it (left <= x < right).
struct Rect {
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The size across the split: the height for top and bottom, the width for left and right.
qint32 SizeAcross(const Rect& r, qint32 align);
// The strip of SplitSize pixels along the inner edge of a client rectangle (empty for no
// alignment) and the hit-test code of a point in client coordinates.
Rect Strip(const Rect& client, qint32 align, qint32 splitSize);
qint32 HitTest(const Rect& client, QPoint point, qint32 align, qint32 splitSize);

struct Limits {
    qint32 splitSize = 4;
    qint32 minSize = 16;
    qint32 maxSize = INT_MAX;
};

// Live sizing: the proposed rectangle r of the pane clamped to the limits; with a client
// area c (the rest of the window), a change that would leave it less than splitSize keeps
// the pane's present inner edge (w, its present rectangle).
Rect ClampSizing(Rect r, const Rect& w, const std::optional<Rect>& c, qint32 align, const Limits& limits);

// Bar mode.
struct Bar {
    Rect bar;    // where the bar is
    QPoint last; // the point the next move is measured from
};
// The bar at the start of a drag: the pane's rectangle reduced to its inner strip.
Bar StartBar(const Rect& w, QPoint cursor, qint32 align, qint32 splitSize);
// Moves the bar to follow the cursor p; true when a limit applied (the last point then stays
// where it was, so the bar leaves the limit only once the cursor comes back past it).
bool MoveBar(Bar& bar, QPoint p, const Rect& w, const std::optional<Rect>& c, qint32 align,
             const Limits& limits);
// The pane's rectangle at the end of a drag: its inner edge moved to the bar's outer edge.
Rect EndBar(Rect w, const Rect& bar, qint32 align);

} // namespace SplitGeometry

class cMDISplit : public QObject {
    Q_OBJECT
public:
    explicit cMDISplit(QObject* parent = nullptr);
    ~cMDISplit() override;

    bool FullDrag() const { return fullDrag_; }
    void SetFullDrag(bool bState);
    qint32 SplitSize() const { return limits_.splitSize; }
    void SetSplitSize(qint32 lSize) { limits_.splitSize = lSize; }
    qint32 MinSize() const { return limits_.minSize; }
    void SetMinSize(qint32 lMinSize) { limits_.minSize = lMinSize; }
    qint32 MaxSize() const { return limits_.maxSize; }
    void SetMaxSize(qint32 lMaxSize) { limits_.maxSize = lMaxSize; }

    // Detaches any pane, then takes this one (a widget inside a QSplitter).
    void Attach(QWidget* picThis);
    void Detach();

    QWidget* Box() const { return box_; }
    QSplitter* Splitter() const { return splitter_; }
    qint32 Alignment() const { return align_; }
    bool Dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The splitter while it is one: nullptr once it is gone or being destroyed (its QWidget
    // part still sends events to the filter after the QSplitter part has been destroyed).
    QSplitter* LiveSplitter() const;
    void HookUp();
    void Unhook();
    void OnSplitterMoved();
    int BoxIndex() const;
    int HandleIndex() const; // the handle on the pane's inner edge
    // The pane's rectangle and the rest of the splitter (its client area), in splitter
    // coordinates, from a list of sizes.
    SplitGeometry::Rect BoxRect(const QList<int>& sizes) const;
    SplitGeometry::Rect ClientRect(const QList<int>& sizes) const;
    void ApplyBoxSize(qint32 size);
    void StartDrag(QPoint p);
    void MoveDrag(QPoint p);
    void EndDrag();

    QPointer<QWidget> box_;
    QPointer<QSplitter> splitter_;
    qint32 align_ = SplitGeometry::AlignNone;
    SplitGeometry::Limits limits_;
    bool fullDrag_ = true;
    bool hooked_ = false;
    QList<int> lastSizes_;
    bool clamping_ = false;
    // Bar mode.
    bool dragging_ = false;
    SplitGeometry::Bar bar_;
    QPointer<QRubberBand> band_; // a child of the splitter, which may go first
    // What the filter watches, kept so that neither the filter nor Unhook asks the splitter.
    QPointer<QWidget> handle_;
    QPointer<QWidget> frame_;
    QMetaObject::Connection moved_;
};
