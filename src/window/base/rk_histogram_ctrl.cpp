// The capacity bar. The parts are composed off screen (the last part first, under
// everything), and the composition then fills the rounded outline, so the bar's ends are
// rounded whatever the parts are. Ratios come from device figures: the
// geometry never trusts them to be finite, positive or to add up to 1.
#include "window/base/rk_histogram_ctrl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "window/base/rk_tiled_piece.h"

// Every report names the class, the method and the failed condition.
#define RK_HISTOGRAM_ASSERT(method, cond, text) \
    wxASSERT_MSG(cond, "RkHistogramCtrl::" method "():" text " failed")

namespace {

// Painted where a part has no usable pattern (a theme image that did not load), so that
// its share still shows.
const wxColour kNeutralFill(160, 160, 160);

void FillPart(wxDC& dc, const wxBitmap* pattern, const RkHistogramSpan& span, int height) {
    if (span.width <= 0) return;
    if (pattern != nullptr && pattern->IsOk())
        dc.SetBrush(wxBrush(*pattern));
    else
        dc.SetBrush(wxBrush(kNeutralFill));
    dc.DrawRectangle(span.x, 0, span.width, height);
}

}  // namespace

RkHistogramPart::RkHistogramPart(wxBitmap* bitmap, double ratio) : bitmap(bitmap), ratio(ratio) {}

RkHistogramPart::~RkHistogramPart() {
    delete bitmap;
}

wxIMPLEMENT_DYNAMIC_CLASS(RkHistogramCtrl, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(RkHistogramCtrl, wxControl)
    EVT_PAINT(RkHistogramCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(RkHistogramCtrl::OnEraseBackground)
    EVT_SIZE(RkHistogramCtrl::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

RkHistogramCtrl::RkHistogramCtrl() = default;

RkHistogramCtrl::RkHistogramCtrl(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                                 const wxSize& size, double radius)
    : background(background), radius(radius) {
    Create(parent, id, pos, size);
}

RkHistogramCtrl::~RkHistogramCtrl() {
    delete background;
    background = nullptr;
    for (RkHistogramPart* part : parts) delete part;
    parts.clear();
}

bool RkHistogramCtrl::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
    return wxControl::Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator,
                             wxASCII_STR(wxControlNameStr));
}

void RkHistogramCtrl::RkAppendHistogramPart(wxBitmap* bitmap, double ratio) {
    parts.push_back(new RkHistogramPart(bitmap, ratio));
}

std::vector<RkHistogramSpan> RkHistogramCtrl::RkComputePartSpans(const std::vector<double>& ratios,
                                                                 int width) {
    std::vector<RkHistogramSpan> spans(ratios.size());
    if (ratios.empty()) return spans;
    width = std::max(width, 0);
    int x = 0;
    for (size_t i = 0; i + 1 < ratios.size(); ++i) {
        const double ratio = ratios[i];
        int part = 0;
        // Below 1 the product stays below the width, so the conversion is always defined.
        if (std::isfinite(ratio) && ratio > 0) part = ratio >= 1 ? width : int(ratio * width);
        part = std::min(part, width - x);
        spans[i] = {x, part};
        x += part;
    }
    spans.back() = {0, width};
    return spans;
}

void RkHistogramCtrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetSize();
    // An empty bitmap asserts in the toolkit; there is nothing to show anyway.
    if (parts.empty() || size.x <= 0 || size.y <= 0) return;

    std::vector<double> ratios;
    ratios.reserve(parts.size());
    for (const RkHistogramPart* part : parts) ratios.push_back(part->ratio);
    const std::vector<RkHistogramSpan> spans = RkComputePartSpans(ratios, size.x);

    wxBitmap composed(size);
    {
        wxMemoryDC memory(composed);
        memory.SetPen(*wxTRANSPARENT_PEN);
        FillPart(memory, parts.back()->bitmap, spans.back(), size.y);
        for (size_t i = 0; i + 1 < parts.size(); ++i)
            FillPart(memory, parts[i]->bitmap, spans[i], size.y);
        memory.SelectObject(wxNullBitmap);
    }

    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc == nullptr) {
        dc.SetPen(*wxLIGHT_GREY_PEN);
        dc.SetBrush(wxBrush(composed));
        dc.DrawRoundedRectangle(0, 0, size.x, size.y, radius);
        return;
    }
    // A one-pixel pen shifts the whole shape, fill pattern included, by half a pixel, which
    // would blur every edge between parts: fill without a pen, then draw the outline alone.
    wxGraphicsPath inside = gc->CreatePath();
    inside.AddRoundedRectangle(0, 0, size.x, size.y, radius);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(composed));
    gc->FillPath(inside);
    wxGraphicsPath edge = gc->CreatePath();
    edge.AddRoundedRectangle(0, 0, size.x - 1, size.y - 1, radius);
    gc->SetPen(*wxLIGHT_GREY_PEN);
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->StrokePath(edge);
}

void RkHistogramCtrl::OnEraseBackground(wxEraseEvent& event) {
    if (background == nullptr || !background->IsOk() || GetParent() == nullptr) {
        event.Skip();
        return;
    }
    const wxRect rect(GetPosition(), GetSize());
    if (rect.IsEmpty()) return;  // nothing to paint
    const wxSize area = GetParent()->GetClientSize();
    RK_HISTOGRAM_ASSERT("OnEraseBackground", (rect.x < area.x) && (rect.x >= 0),
                        "(rect.x < width) && (rect.x >= 0)");
    RK_HISTOGRAM_ASSERT("OnEraseBackground", (rect.y < area.y) && (rect.y >= 0),
                        "(rect.y < height) && (rect.y >= 0)");
    RkEraseWithParentTile(event, *this, *background);
}

void RkHistogramCtrl::OnSize(wxSizeEvent& event) {
    Refresh();
    Update();
    event.Skip();
}
