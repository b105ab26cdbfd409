// cMDISplit: the splitter bar of a docked pane, and its geometry.
#include "foundation/widgets/cmdisplit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSplitter>
#include <QWidget>

namespace SplitGeometry {

// An alignment other than top or bottom, AlignNone included, is measured as a width.
qint32 SizeAcross(const Rect& r, qint32 align)
{
    if (align == AlignTop || align == AlignBottom)
        return r.bottom - r.top;
    return r.right - r.left;
}

Rect Strip(const Rect& client, qint32 align, qint32 splitSize)
{
    // Only the edge facing away from the inner edge moves. A left pane's client of 0 to 200 with a
    // split size of 4 gives a strip from 196 to 200.
    Rect s = client;
    switch (align) {
    case AlignTop: s.top = s.bottom - splitSize; break;
    case AlignBottom: s.bottom = s.top + splitSize; break;
    case AlignLeft: s.left = s.right - splitSize; break;
    case AlignRight: s.right = s.left + splitSize; break;
    default: return Rect{};
    }
    return s;
}

qint32 HitTest(const Rect& client, QPoint point, qint32 align, qint32 splitSize)
{
    const Rect s = Strip(client, align, splitSize);
    // The right and bottom edges are outside, so the empty strip of an unaligned pane can never be
    // hit.
    const bool inside =
        point.x() >= s.left && point.x() < s.right && point.y() >= s.top && point.y() < s.bottom;
    if (!inside)
        return HtNone;
    // The code names the edge of the pane under the point: a top pane is sized by its bottom edge,
    // a left pane by its right one.
    switch (align) {
    case AlignTop: return HtBottom;
    case AlignBottom: return HtTop;
    case AlignLeft: return HtRight;
    case AlignRight: return HtLeft;
    default: return HtNone;
    }
}

namespace {

// The limit that applies to a size, if any.
std::optional<qint32> LimitFor(qint32 size, const Limits& limits)
{
    // Both limits are themselves allowed sizes and give no value. The minimum is tested first, so
    // it wins for a size below it even if the maximum is smaller still.
    if (size < limits.minSize)
        return limits.minSize;
    if (size > limits.maxSize)
        return limits.maxSize;
    return std::nullopt;
}

} // namespace

Rect ClampSizing(Rect r, const Rect& w, const std::optional<Rect>& c, qint32 align, const Limits& limits)
{
    if (align < AlignTop || align > AlignRight)
        return r;
    // The outer edge stays put and the inner edge is moved to meet the limit. A left pane proposed
    // as 0 to 10 with a minimum of 16 becomes 0 to 16.
    if (const auto limit = LimitFor(SizeAcross(r, align), limits)) {
        switch (align) {
        case AlignTop: r.bottom = r.top + *limit; break;
        case AlignBottom: r.top = r.bottom - *limit; break;
        case AlignLeft: r.right = r.left + *limit; break;
        case AlignRight: r.left = r.right - *limit; break;
        }
    }
    if (c) {
        // c and w must describe the same moment, since their sum is the space the pane and the
        // rest share. With c 100 wide, w 200 and r 298, the room left is 2, under a split size of
        // 4, so the right edge goes back to 200. The sum is taken in 64 bits to keep large sizes
        // from overflowing.
        const qint64 room = qint64(SizeAcross(*c, align)) + SizeAcross(w, align) - SizeAcross(r, align);
        if (room < limits.splitSize) {
            switch (align) {
            case AlignTop: r.bottom = w.bottom; break;
            case AlignBottom: r.top = w.top; break;
            case AlignLeft: r.right = w.right; break;
            case AlignRight: r.left = w.left; break;
            }
        }
    }
    return r;
}

Bar StartBar(const Rect& w, QPoint cursor, qint32 align, qint32 splitSize)
{
    Bar b;
    // The strip lies inside the pane, along its inner edge: a left pane from 0 to 200 with a split
    // size of 4 starts with a bar from 196 to 200.
    b.bar = w;
    switch (align) {
    case AlignTop: b.bar.top = w.bottom - splitSize; break;
    case AlignBottom: b.bar.bottom = w.top + splitSize; break;
    case AlignLeft: b.bar.left = w.right - splitSize; break;
    case AlignRight: b.bar.right = w.left + splitSize; break;
    }
    b.last = cursor;
    return b;
}

bool MoveBar(Bar& bar, QPoint p, const Rect& w, const std::optional<Rect>& c, qint32 align,
             const Limits& limits)
{
    Rect r = bar.bar;
    const bool vertical = align == AlignTop || align == AlignBottom;
    const bool horizontal = align == AlignLeft || align == AlignRight;
    // Both edges shift by the same distance, so the bar keeps its thickness. Movement along the
    // bar is ignored.
    if (vertical) {
        r.top += p.y() - bar.last.y();
        r.bottom += p.y() - bar.last.y();
    } else if (horizontal) {
        r.left += p.x() - bar.last.x();
        r.right += p.x() - bar.last.x();
    }
    bool clamped = false;
    const qint32 s = limits.splitSize;
    switch (align) {
    case AlignTop:
        // The pane's future size runs from its fixed outer edge to the far edge of the bar. With
        // w.top at 0 and a minimum of 16, a bar moved to 6 to 10 would give a size of 10, so it is
        // set to 12 to 16.
        if (const auto limit = LimitFor(r.bottom - w.top, limits)) {
            r.bottom = w.top + *limit;
            r.top = r.bottom - s;
            clamped = true;
        }
        // The room is the client's height plus what the pane gives up. If it is too small, the bar
        // returns to where it was before this move, which also overrides the limit applied above.
        if (c && (c->bottom - c->top) + (w.bottom - r.bottom) < s) {
            r.top = bar.bar.top;
            r.bottom = bar.bar.bottom;
            clamped = true;
        }
        break;
    // Mirrored for a bottom pane: its outer edge is w.bottom, so the size is measured from the
    // bar's top.
    case AlignBottom:
        if (const auto limit = LimitFor(w.bottom - r.top, limits)) {
            r.top = w.bottom - *limit;
            r.bottom = r.top + s;
            clamped = true;
        }
        if (c && (c->bottom - c->top) + (r.top - w.top) < s) {
            r.top = bar.bar.top;
            r.bottom = bar.bar.bottom;
            clamped = true;
        }
        break;
    case AlignLeft:
        if (const auto limit = LimitFor(r.right - w.left, limits)) {
            r.right = w.left + *limit;
            r.left = r.right - s;
            clamped = true;
        }
        if (c && (c->right - c->left) + (w.right - r.right) < s) {
            r.left = bar.bar.left;
            r.right = bar.bar.right;
            clamped = true;
        }
        break;
    case AlignRight:
        if (const auto limit = LimitFor(w.right - r.left, limits)) {
            r.left = w.right - *limit;
            r.right = r.left + s;
            clamped = true;
        }
        if (c && (c->right - c->left) + (r.left - w.left) < s) {
            r.left = bar.bar.left;
            r.right = bar.bar.right;
            clamped = true;
        }
        break;
    default: break;
    }
    bar.bar = r;
    if (!clamped)
        bar.last = p;
    return clamped;
}

Rect EndBar(Rect w, const Rect& bar, qint32 align)
{
    // The bar counts as part of the pane: a left pane with its bar at 146 to 150 ends at 150. A
    // bar that never moved gives back the size the pane had.
    switch (align) {
    case AlignTop: w.bottom = bar.bottom; break;
    case AlignBottom: w.top = bar.top; break;
    case AlignLeft: w.right = bar.right; break;
    case AlignRight: w.left = bar.left; break;
    }
    return w;
}

} // namespace SplitGeometry

using namespace SplitGeometry;

cMDISplit::cMDISplit(QObject* parent) : QObject(parent) {}

cMDISplit::~cMDISplit() { Detach(); }

void cMDISplit::SetFullDrag(bool bState)
{
    if (bState == fullDrag_)
        return;
    // With no pane there is nothing to rewire; the mode is read when one is attached.
    if (!box_) {
        fullDrag_ = bState;
        return;
    }
    // The hooks differ by mode, so the old ones go before the flag changes and the new ones are
    // made after it. A bar drag under way is dropped without resizing the pane.
    Unhook();
    fullDrag_ = bState;
    HookUp();
}

void cMDISplit::Attach(QWidget* picThis)
{
    // Detaching comes first, so a null widget, or one outside any splitter, leaves the object with
    // no pane.
    Detach();
    if (!picThis)
        return;
    // The pane is the splitter's child that holds the widget.
    QWidget* child = picThis;
    // The climb is needed because indexOf knows only the splitter's direct children.
    while (child->parentWidget() && !qobject_cast<QSplitter*>(child->parentWidget()))
        child = child->parentWidget();
    auto* splitter = qobject_cast<QSplitter*>(child->parentWidget());
    if (!splitter)
        return;
    box_ = child;
    splitter_ = splitter;
    const int index = splitter->indexOf(child);
    const int last = splitter->count() - 1;
    // The first place is tested before the last, so a lone pane counts as left or top; HandleIndex
    // then finds no handle for it.
    if (splitter->orientation() == Qt::Horizontal)
        align_ = index == 0 ? AlignLeft : index == last ? AlignRight : AlignNone;
    else
        align_ = index == 0 ? AlignTop : index == last ? AlignBottom : AlignNone;
    HookUp();
}

void cMDISplit::Detach()
{
    // Also when the pane and its splitter are gone: the hooks are let go all the same.
    if (!box_ && !splitter_ && !hooked_)
        return;
    // The hooks are let go while the pane and splitter are still recorded; after that the pointers
    // can be cleared.
    Unhook();
    box_ = nullptr;
    splitter_ = nullptr;
    align_ = AlignNone;
}

QSplitter* cMDISplit::LiveSplitter() const
{
    // qobject_cast asks the object's own type: past ~QSplitter it is a plain QWidget.
    return qobject_cast<QSplitter*>(splitter_.data());
}

void cMDISplit::HookUp()
{
    if (!LiveSplitter() || hooked_)
        return;
    // The split size reaches the splitter only here, so a SetSplitSize made while a pane is hooked
    // changes the handle's width at the next hooking.
    splitter_->setHandleWidth(limits_.splitSize);
    splitter_->setOpaqueResize(fullDrag_);
    lastSizes_ = splitter_->sizes();
    // Handle 0 is the one QSplitter keeps hidden, and -1 means none, so only a positive index can
    // be dragged.
    if (const int h = HandleIndex(); h > 0) {
        handle_ = splitter_->handle(h);
        handle_->installEventFilter(this);
    }
    if (fullDrag_) {
        moved_ = connect(splitter_, &QSplitter::splitterMoved, this, &cMDISplit::OnSplitterMoved);
    } else {
        // The window is watched for activation changes, which end a drag. The band is a child of
        // the splitter so that the bar's coordinates can be used for it directly.
        frame_ = splitter_->window();
        if (frame_)
            frame_->installEventFilter(this);
        band_ = new QRubberBand(QRubberBand::Line, splitter_);
    }
    hooked_ = true;
}

void cMDISplit::Unhook()
{
    if (!hooked_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    if (frame_)
        frame_->removeEventFilter(this);
    handle_ = nullptr;
    frame_ = nullptr;
    // In bar mode the connection was never made, and disconnecting it does nothing. The band's
    // pointer is null if the splitter has already deleted it, which delete accepts.
    disconnect(moved_);
    delete band_;
    band_ = nullptr;
    dragging_ = false;
    hooked_ = false;
}

int cMDISplit::BoxIndex() const { return splitter_ && box_ ? splitter_->indexOf(box_) : -1; }

int cMDISplit::HandleIndex() const
{
    // Handle i lies before widget i.
    const int index = BoxIndex();
    // A first pane's inner handle precedes its neighbour: pane 0 uses handle 1. A last pane uses
    // the handle with its own index.
    if (align_ == AlignLeft || align_ == AlignTop)
        return index + 1 < splitter_->count() ? index + 1 : -1;
    if (align_ == AlignRight || align_ == AlignBottom)
        return index;
    return -1;
}

Rect cMDISplit::BoxRect(const QList<int>& sizes) const
{
    const int index = BoxIndex();
    const int hw = splitter_->handleWidth();
    int offset = 0;
    // Each pane before this one adds its size and one handle. Sizes 200 and 300 with a handle of 4
    // put pane 1 at 204 to 504.
    for (int i = 0; i < index && i < sizes.size(); ++i)
        offset += sizes[i] + hw;
    const int size = sizes.value(index);
    if (splitter_->orientation() == Qt::Horizontal)
        return Rect{offset, 0, offset + size, splitter_->height()};
    return Rect{0, offset, splitter_->width(), offset + size};
}

Rect cMDISplit::ClientRect(const QList<int>& sizes) const
{
    const int index = BoxIndex();
    const int hw = splitter_->handleWidth();
    int rest = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i != index)
            rest += sizes[i];
    }
    // n panes have n - 1 handles, and the one beside this pane is left out. For the first of panes
    // 100, 300 and 200 with handles of 4, the rest is 500 + 4 = 504. Only this size matters to the
    // limits, so the rectangle simply starts at 0.
    rest += hw * qMax(0, int(sizes.size()) - 2); // the handles between the other panes
    if (splitter_->orientation() == Qt::Horizontal)
        return Rect{0, 0, rest, splitter_->height()};
    return Rect{0, 0, splitter_->width(), rest};
}

void cMDISplit::ApplyBoxSize(qint32 size)
{
    QList<int> sizes = splitter_->sizes();
    const int index = BoxIndex();
    const int neighbour = (align_ == AlignLeft || align_ == AlignTop) ? index + 1 : index - 1;
    if (index < 0 || neighbour < 0 || neighbour >= sizes.size())
        return;
    // The neighbour across the inner edge pays for the change, so other panes are asked to keep
    // their sizes. Sizes 200 and 300 with a new size of 250 become 250 and 250.
    const int change = size - sizes[index];
    sizes[index] = size;
    sizes[neighbour] = qMax(0, sizes[neighbour] - change);
    splitter_->setSizes(sizes);
    // Read back, because the splitter may settle on sizes other than those asked for.
    lastSizes_ = splitter_->sizes();
}

void cMDISplit::OnSplitterMoved()
{
    // clamping_ keeps a move reported during the correction below from starting another one.
    if (!LiveSplitter() || !box_ || clamping_)
        return;
    const QList<int> now = splitter_->sizes();
    // The splitter has already moved, so its present sizes are the proposal, and lastSizes_ holds
    // the last accepted ones to fall back on.
    const Rect r = BoxRect(now);
    const Rect w = BoxRect(lastSizes_);
    const Rect clamped = ClampSizing(r, w, ClientRect(lastSizes_), align_, limits_);
    if (SizeAcross(clamped, align_) != SizeAcross(r, align_)) {
        clamping_ = true;
        ApplyBoxSize(SizeAcross(clamped, align_));
        clamping_ = false;
    }
    lastSizes_ = splitter_->sizes();
}

bool cMDISplit::eventFilter(QObject* watched, QEvent* event)
{
    // Events keep coming while the window, the splitter or the handle is being destroyed:
    // nothing here may then call the splitter.
    if (!handle_ || !box_ || !LiveSplitter())
        return false;
    const bool onHandle = watched == handle_;
    if (onHandle && event->type() == QEvent::MouseButtonPress) {
        // A drag starts from the sizes the window has now (code may have changed them).
        lastSizes_ = splitter_->sizes();
    }
    if (fullDrag_)
        return false;
    if (!onHandle) {
        // The button's release may not arrive once the window changes activation, so the drag ends
        // here. The pane takes the size at the bar's present place; the drag is not cancelled.
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            EndDrag();
        return false;
    }
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    // Mapped to the splitter because the pane's rectangle and the bar are in its coordinates, not
    // the handle's.
    const QPoint p = splitter_->mapFromGlobal(mouse->globalPosition().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the left button starts a drag, but a press of any button is consumed, so the
        // handle's own dragging does not run beside the bar.
        if (mouse->button() == Qt::LeftButton)
            StartDrag(p);
        return true;
    case QEvent::MouseMove: MoveDrag(p); return true;
    case QEvent::MouseButtonRelease: EndDrag(); return true;
    default: return false;
    }
}

namespace {
// A QRect built from two points includes both corners, hence the - 1: edges 196 and 200 give a
// width of 4.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
} // namespace

void cMDISplit::StartDrag(QPoint p)
{
    if (dragging_ || align_ == AlignNone)
        return;
    dragging_ = true;
    // These sizes are the fixed reference for the whole drag: the bar's moves are measured against
    // them, and the pane is resized only at the end.
    lastSizes_ = splitter_->sizes();
    bar_ = StartBar(BoxRect(lastSizes_), p, align_, limits_.splitSize);
    if (band_) {
        band_->setGeometry(ToQRect(bar_.bar));
        band_->show();
    }
}

void cMDISplit::MoveDrag(QPoint p)
{
    if (!dragging_)
        return;
    MoveBar(bar_, p, BoxRect(lastSizes_), ClientRect(lastSizes_), align_, limits_);
    if (band_)
        band_->setGeometry(ToQRect(bar_.bar));
}

void cMDISplit::EndDrag()
{
    if (!dragging_)
        return;
    // Cleared before the sizes change, so that an event arriving meanwhile cannot end the same
    // drag twice.
    dragging_ = false;
    if (band_)
        band_->hide();
    const Rect w = EndBar(BoxRect(lastSizes_), bar_.bar, align_);
    ApplyBoxSize(SizeAcross(w, align_));
}
