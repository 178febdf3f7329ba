// The accepted-rectangle rule and the border drag table.
#include "window/base/rk_frame_geometry.h"

// Stateless integer arithmetic for a border drag: RkBorderAnchor picks the point that stays fixed,
// RkBorderDragRect spans a rectangle from it to the pointer, and RkAcceptsRect decides whether the
// result is allowed.
bool RkIsBorderPosition(int position) {
    return position >= kRkBorderTopLeft && position <= kRkBorderBottomRight;
}

// Each dimension falls back on its own: (-1, 300) becomes (120, 300).
wxSize RkEffectiveMinSize(const wxSize& min_size) {
    return wxSize(min_size.GetWidth() > 0 ? min_size.GetWidth() : kRkFrameFloorWidth,
                  min_size.GetHeight() > 0 ? min_size.GetHeight() : kRkFrameFloorHeight);
}

bool RkAcceptsPosition(const wxPoint& pos, const wxSize& screen) {
    return pos.x >= 0 && pos.x < screen.GetWidth() && pos.y >= 0 && pos.y < screen.GetHeight();
}

// Only the top-left corner must be on the screen, so a frame may hang over the right or bottom
// edge.
bool RkAcceptsRect(const wxRect& rect, const wxSize& screen, const wxSize& min_size) {
    const wxSize least = RkEffectiveMinSize(min_size);
    return RkAcceptsPosition(rect.GetPosition(), screen) && rect.width >= least.GetWidth() &&
           rect.width <= screen.GetWidth() && rect.height >= least.GetHeight() &&
           rect.height <= screen.GetHeight();
}

wxPoint RkBorderAnchor(int position, const wxRect& frame) {
    const int left = frame.x;
    const int top = frame.y;
    // One past the last column, unlike wxRect::GetRight(), so that anchor minus pointer is the
    // exact width: x 100 and width 300 give 400.
    const int right = frame.x + frame.width;
    const int bottom = frame.y + frame.height;
    switch (position) {
    case kRkBorderTopLeft:
    case kRkBorderTop:
    case kRkBorderLeft: return wxPoint(right, bottom);
    case kRkBorderTopRight: return wxPoint(left, bottom);
    case kRkBorderBottomLeft: return wxPoint(right, top);
    case kRkBorderRight:
    case kRkBorderBottom:
    case kRkBorderBottomRight: return wxPoint(left, top);
    default: return wxPoint(0, 0);
    }
}

wxRect RkBorderDragRect(int position, const wxPoint& pointer, const wxSize& size,
                        const wxPoint& anchor) {
    const int px = pointer.x, py = pointer.y;
    const int ax = anchor.x, ay = anchor.y;
    const int w = size.GetWidth(), h = size.GetHeight();
    // A pointer dragged past the anchor gives a negative side, which RkAcceptsRect refuses because
    // the effective minimum is positive.
    switch (position) {
    case kRkBorderTopLeft: return wxRect(px, py, ax - px, ay - py);
    // Frame (100, 100, 300, 200) has anchor (400, 300); pointer y 80 gives (100, 80, 300, 220).
    case kRkBorderTop: return wxRect(ax - w, py, w, ay - py);
    case kRkBorderTopRight: return wxRect(ax, py, px - ax, ay - py);
    case kRkBorderLeft: return wxRect(px, ay - h, ax - px, h);
    case kRkBorderRight: return wxRect(ax, ay, px - ax, h);
    case kRkBorderBottomLeft: return wxRect(px, ay, ax - px, py - ay);
    case kRkBorderBottom: return wxRect(ax, ay, w, py - ay);
    case kRkBorderBottomRight: return wxRect(ax, ay, px - ax, py - ay);
    default: return wxRect();
    }
}
