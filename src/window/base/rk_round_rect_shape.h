// The rounded outline shared by the kit's frameless windows (the fixed dialog and the
// resizable frame): a rounded rectangle whose bottom corners may stay square.
#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

/// The strip painted over the bottom corners to square them: (0, h - radius, w, radius),
/// both values truncated toward zero.
wxRect RkSquareBottomStrip(const wxSize& size, double radius);

/// The outline of a window of `size`: every pixel of the rounded rectangle (0, 0, w, h)
/// with corner `radius`, plus the bottom strip unless `round_bottom`. Empty for an empty size.
wxRegion RkRoundRectRegion(const wxSize& size, bool round_bottom, double radius);
