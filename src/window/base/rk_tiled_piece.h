// Painting a window's piece of its parent's tiled background, shared by the owner-drawn
// controls of the kit.
#pragma once

#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;
class wxEraseEvent;
class wxWindow;

/// Draws `tile` on `dc` as if it tiled the parent from the parent's top-left corner,
/// clipped to the piece of `size` at `origin` (the window's place in its parent).
/// An invalid tile or an empty piece draws nothing.
void RkDrawTiledPiece(wxDC& dc, const wxBitmap& tile, const wxPoint& origin, const wxSize& size);

/// Erases `window` with its piece of its parent's tiled background, on the event's device
/// context (or a client one); only the part that lies inside the parent is painted.
void RkEraseWithParentTile(wxEraseEvent& event, wxWindow& window, const wxBitmap& tile);
