// The arithmetic of moving and resizing a frameless frame: which rectangles it accepts and
// where a border drag takes it. Plain functions, so they are tested without a display.
#pragma once

#include <wx/gdicmn.h>

/// Which edge or corner of its frame a border is; the values are the border's position codes.
enum RkBorderPosition : int {
    kRkBorderTopLeft = 0,
    kRkBorderTop = 1,
    kRkBorderTopRight = 2,
    kRkBorderLeft = 3,
    kRkBorderRight = 4,
    kRkBorderBottomLeft = 5,
    kRkBorderBottom = 6,
    kRkBorderBottomRight = 7,
};

/// Whether `position` is one of the eight codes.
bool RkIsBorderPosition(int position);

/// The smallest frame a person can still grab: room for a border on each side, a title
/// bar's icon, title and buttons, and the rounded corners. It stands in for every dimension
/// of the minimum size that a frame does not set.
inline constexpr int kRkFrameFloorWidth = 120;
inline constexpr int kRkFrameFloorHeight = 40;

/// The minimum that the rules below apply: each dimension of `min_size` that is not positive
/// (the toolkit's -1 for "none", or 0) is replaced by the floor.
wxSize RkEffectiveMinSize(const wxSize& min_size);

/// Whether a frame may move its top-left corner to `pos` on a screen of `screen`: the point
/// must lie on the screen.
bool RkAcceptsPosition(const wxPoint& pos, const wxSize& screen);

/// Whether a frame with minimum `min_size` may take `rect`: its top-left corner on the
/// screen, and each side between the effective minimum and the screen's.
bool RkAcceptsRect(const wxRect& rect, const wxSize& screen, const wxSize& min_size);

/// The frame's edge or corner opposite the border at `position`, in the coordinates of
/// `frame`, which stays put while the border is dragged. (0, 0) for an unknown code.
wxPoint RkBorderAnchor(int position, const wxRect& frame);

/// Where dragging the border at `position` to `pointer` takes a frame of `size` whose
/// opposite side or corner is `anchor`. An edge keeps the frame's other dimension. An
/// unknown code gives an empty rectangle, which no frame accepts.
wxRect RkBorderDragRect(int position, const wxPoint& pointer, const wxSize& size,
                        const wxPoint& anchor);
