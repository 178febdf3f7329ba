// The rounded outline: drawn white on black off screen, then every non-black pixel kept.
#include "rk_round_rect_shape.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

wxRect RkSquareBottomStrip(const wxSize& size, double radius) {
    // For a height of 100 and a radius of 8 the strip starts at y = 92 and is 8 high.
    return wxRect(0, static_cast<int>(size.GetHeight() - radius), size.GetWidth(),
                  static_cast<int>(radius));
}

wxRegion RkRoundRectRegion(const wxSize& size, bool round_bottom, double radius) {
    // A bitmap needs a positive width and height.
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return wxRegion();

    wxBitmap mask(size);
    {
        // The inner scope ends the DC, which releases the mask before the region reads its pixels.
        wxMemoryDC dc(mask);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 0, size.GetWidth(), size.GetHeight(), radius);
        if (!round_bottom) dc.DrawRectangle(RkSquareBottomStrip(size, radius));
    }
    return wxRegion(mask, *wxBLACK, 0);
}
