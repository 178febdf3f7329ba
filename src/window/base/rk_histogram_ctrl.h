// The capacity bar: a borderless row of parts side by side, each tiled with its own
// pattern over its share of the width, inside a rounded rectangle with a light-grey edge.
// The last part is painted under everything and shows wherever the others leave room.
#pragma once

#include <vector>

#include <wx/control.h>

class wxBitmap;

/// One part of the bar: its fill pattern and its share of the bar's width.
class RkHistogramPart {
public:
    /// Takes ownership of `bitmap` (may be null).
    RkHistogramPart(wxBitmap* bitmap, double ratio);
    virtual ~RkHistogramPart();

    RkHistogramPart(const RkHistogramPart&) = delete;
    RkHistogramPart& operator=(const RkHistogramPart&) = delete;

    /// The fill pattern, tiled over the part's area; owned.
    wxBitmap* bitmap = nullptr;
    /// The share of the width, 0 to 1; not used for the last part.
    double ratio = 0;
};

/// Columns x to x + width - 1 of the bar.
struct RkHistogramSpan {
    int x = 0;
    int width = 0;

    bool operator==(const RkHistogramSpan&) const = default;
};

/// Horizontal bar chart of parts with pattern bitmaps.
class RkHistogramCtrl : public wxControl {
public:
    /// For creation by class name only: no background, radius 0, no parts, not created.
    RkHistogramCtrl();
    /// Takes ownership of `background` (the tile of the parent's background; may be null).
    RkHistogramCtrl(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                    const wxSize& size, double radius);
    ~RkHistogramCtrl() override;

    /// Creates the control borderless.
    bool Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

    /// Appends a part; the control owns it, and through it `bitmap`. Does not repaint.
    void RkAppendHistogramPart(wxBitmap* bitmap, double ratio);

    /// Where each of the parts with these ratios is painted on a bar `width` pixels wide.
    /// The last part covers the whole bar and is painted first; each other part, in order,
    /// starts where the one before it ended and is ratio x width wide, truncated. A ratio
    /// that is not a positive finite number gives an empty part; widths are clamped so that
    /// no part reaches beyond the bar.
    static std::vector<RkHistogramSpan> RkComputePartSpans(const std::vector<double>& ratios,
                                                           int width);

    /// The parts, left to right; the owner may rewrite their ratios and then repaint.
    std::vector<RkHistogramPart*> parts;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

    wxBitmap* background = nullptr;  // owned
    double radius = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkHistogramCtrl);
    wxDECLARE_EVENT_TABLE();
};
