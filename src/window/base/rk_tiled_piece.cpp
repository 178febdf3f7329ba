// Tiling a piece of the parent's background.
#include "window/base/rk_tiled_piece.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

void RkDrawTiledPiece(wxDC& dc, const wxBitmap& tile, const wxPoint& origin, const wxSize& size) {
    if (!tile.IsOk()) return;
    const int tw = tile.GetWidth();
    const int th = tile.GetHeight();
    if (tw <= 0 || th <= 0 || size.x <= 0 || size.y <= 0) return;
    wxDCClipper clip(dc, wxRect(wxPoint(0, 0), size));
    for (int y = -(origin.y % th); y < size.y; y += th) {
        for (int x = -(origin.x % tw); x < size.x; x += tw) {
            dc.DrawBitmap(tile, x, y, false);
        }
    }
}
