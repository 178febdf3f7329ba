// Tiling a piece of the parent's background.
#include "window/base/rk_tiled_piece.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/window.h>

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

void RkEraseWithParentTile(wxEraseEvent& event, wxWindow& window, const wxBitmap& tile) {
    const wxWindow* parent = window.GetParent();
    if (parent == nullptr) return;
    const wxSize area = parent->GetClientSize();
    const wxRect rect(window.GetPosition(), window.GetSize());
    // Outside the parent there is no piece to cut out; a window sticking out beyond it
    // gets only the parent's part of the tile.
    if (rect.IsEmpty() || rect.x < 0 || rect.y < 0 || rect.x >= area.x || rect.y >= area.y) return;
    std::unique_ptr<wxClientDC> own_dc;
    wxDC* dc = event.GetDC();
    if (dc == nullptr) {
        own_dc = std::make_unique<wxClientDC>(&window);
        dc = own_dc.get();
    }
    const wxSize piece(std::min(rect.width, area.x - rect.x),
                       std::min(rect.height, area.y - rect.y));
    RkDrawTiledPiece(*dc, tile, rect.GetTopLeft(), piece);
}
