// The icon view: cell n sits in row n / per-row and column n % per-row, so positions,
// hit tests and the rows to paint come from arithmetic, whatever the item count.
#include "window/base/rk_icon_view.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "window/base/rk_icon_image_list.h"

namespace {

// Cell contents without an image list.
constexpr int kDefaultImageSide = 32;
// Scroll steps in pixels (a wheel notch scrolls a few steps).
constexpr int kScrollStepX = 10;
// Scroll() takes positions in these units, so EnsureVisible and OnSize divide their pixel offsets
// by it.
constexpr int kScrollStepY = 20;

}  // namespace

RkIconView::RkIconView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxScrolledCanvas(parent, id, pos, size, style | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, name) {
    // wxAutoBufferedPaintDC in OnPaint requires this style, and RkDrawItems clears the background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    SetScrollRate(kScrollStepX, kScrollStepY);
    Bind(wxEVT_PAINT, &RkIconView::OnPaint, this);
    Bind(wxEVT_SIZE, &RkIconView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &RkIconView::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click, not as a left down, so it goes
    // to the same handler; otherwise a fast second Ctrl click would not toggle.
    Bind(wxEVT_LEFT_DCLICK, &RkIconView::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &RkIconView::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &RkIconView::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &RkIconView::OnFocusChanged, this);
    Bind(wxEVT_KILL_FOCUS, &RkIconView::OnFocusChanged, this);
}

// Defined here, where RkIconImageList is complete, because the unique_ptr in the header sees only
// a forward declaration and could not delete it there.
RkIconView::~RkIconView() = default;

void RkIconView::AssignImageList(RkIconImageList* images, int which) {
    // Another list kind returns before the pointer is taken, so its ownership stays with the
    // caller.
    wxCHECK_RET(which == wxIMAGE_LIST_NORMAL,
                "RkIconView::AssignImageList():which == wxIMAGE_LIST_NORMAL failed");
    // Deletes the previous list. Items keep their image numbers, which from now on index the new
    // list, and the new image size changes every cell, hence the layout.
    images_.reset(images);
    UpdateLayout();
}

RkIconImageList* RkIconView::GetImageList(int which) const {
    return which == wxIMAGE_LIST_NORMAL ? images_.get() : nullptr;
}

long RkIconView::InsertItem(long index, int image_index) {
    const long count = GetItemCount();
    if (index < 0 || index > count) index = count;
    Item item;
    item.image = image_index;
    items_.insert(items_.begin() + index, item);
    // Keeps the current item and the anchor on the items they named: with current_ 5, an insertion
    // at 2 makes it 6 and one at 6 leaves it. The value -1 is below every valid index and stays.
    // The new item is unselected, so selected_count_ still holds.
    if (current_ >= index) ++current_;
    if (anchor_ >= index) ++anchor_;
    // A fill inserts thousands of items in a row: the scroll range follows once, later.
    ScheduleLayout();
    return index;
}

wxUIntPtr RkIconView::GetItemData(long item) const {
    return item >= 0 && item < GetItemCount() ? items_[item].data : 0;
}

bool RkIconView::SetItemPtrData(long item, wxUIntPtr data) {
    if (item < 0 || item >= GetItemCount()) return false;
    items_[item].data = data;
    return true;
}

int RkIconView::GetItemImage(long item) const {
    return item >= 0 && item < GetItemCount() ? items_[item].image : -1;
}

bool RkIconView::DeleteAllItems() {
    items_.clear();
    selected_count_ = 0;
    current_ = -1;
    anchor_ = -1;
    Scroll(0, 0);
    // Lays out at once instead of scheduling; this also clears layout_pending_, so a call still
    // queued from earlier insertions finds nothing to do.
    UpdateLayout();
    return true;
}

void RkIconView::Select(long item, bool on) {
    if (item >= 0 && item < GetItemCount()) SetSelected(item, on);
}

bool RkIconView::IsSelected(long item) const {
    return item >= 0 && item < GetItemCount() && items_[item].selected;
}

long RkIconView::GetNextSelected(long item) const {
    // Spares the scan over all items when nothing is selected. Otherwise the search is linear, and
    // an `item` of -1 or less starts at 0.
    if (selected_count_ == 0) return -1;
    const long count = GetItemCount();
    for (long i = std::max(item + 1, 0L); i < count; ++i)
        if (items_[i].selected) return i;
    return -1;
}

void RkIconView::Focus(long item) {
    // -1 is allowed and means no current item. Neither the selection nor the anchor changes, and
    // no event is sent.
    if (item < -1 || item >= GetItemCount()) return;
    const long old = current_;
    current_ = item;
    RefreshItem(old);
    RefreshItem(current_);
}

void RkIconView::EnsureVisible(long item) {
    if (item < 0 || item >= GetItemCount()) return;
    // Scroll() is limited to the virtual size, so after a run of insertions the pending layout
    // must be applied first or a new item could lie beyond the range.
    if (layout_pending_) UpdateLayout();
    const wxRect cell = CellRect(item);
    const wxSize client = GetClientSize();
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    int top = origin.y;
    if (cell.GetTop() < top)
        top = cell.GetTop();
    else if (cell.GetBottom() >= top + client.y)
        top = cell.GetBottom() + 1 - client.y;
    if (top == origin.y) return;
    // Round so that the whole cell is in view, not one scroll step short of it.
    const int step = (top < origin.y ? top : top + kScrollStepY - 1) / kScrollStepY;
    Scroll(-1, std::max(step, 0));
}

long RkIconView::HitTest(const wxPoint& point, int& flags, long* sub_item) const {
    if (sub_item) *sub_item = -1;
    flags = wxLIST_HITTEST_NOWHERE;
    const wxPoint at = CalcUnscrolledPosition(point);
    const wxSize spacing = GetItemSpacing();
    // Must precede the divisions: integer division truncates toward zero, so x = -5 would
    // otherwise count as column 0.
    if (at.x < 0 || at.y < 0) return -1;
    const long column = at.x / spacing.x;
    const long per_row = RkGetItemsPerRow();
    // The strip to the right of the last full column belongs to no item; without this test it
    // would map to the first item of the next row.
    if (column >= per_row) return -1;
    const long item = (at.y / spacing.y) * per_row + column;
    if (item >= GetItemCount()) return -1;
    wxRect frame;
    GetItemRect(item, frame, wxLIST_RECT_ICON);
    // With 32-pixel images and 9 per row, the point (149, 60) in an unscrolled view gives column
    // 2, row 1, item 11, whose frame spans x 110 to 149, so it hits; x = 150 is in the same cell
    // but misses. GetItemRect answers in client coordinates, hence the comparison with `point` and
    // not `at`.
    frame.Inflate(kFrameWidth);
    if (!frame.Contains(point)) return -1;
    flags = wxLIST_HITTEST_ONITEMICON;
    return item;
}

bool RkIconView::GetItemRect(long item, wxRect& rect, int code) const {
    if (item < 0 || item >= GetItemCount()) return false;
    wxRect cell = CellRect(item);
    cell.SetPosition(CalcScrolledPosition(cell.GetPosition()));
    if (code == wxLIST_RECT_ICON) {
        cell.Deflate(kCellMargin);
    } else if (code == wxLIST_RECT_LABEL) {
        // No labels: an empty rectangle under the image.
        cell = wxRect(cell.x + kCellMargin, cell.GetBottom() + 1 - kCellMargin,
                      cell.width - 2 * kCellMargin, 0);
    }
    rect = cell;
    return true;
}

wxSize RkIconView::GetItemSpacing() const {
    const wxSize image =
        images_ ? images_->GetSize() : wxSize(kDefaultImageSide, kDefaultImageSide);
    return image + wxSize(2 * kCellMargin, 2 * kCellMargin);
}

void RkIconView::RefreshItem(long item) {
    wxRect rect;
    if (GetItemRect(item, rect)) RefreshRect(rect, false);
}

int RkIconView::RkGetItemsPerRow() const {
    // At least one, even when the window is narrower than a cell, because callers divide by this
    // value.
    return std::max(1, GetClientSize().x / GetItemSpacing().x);
}

void RkIconView::UpdateLayout() {
    layout_pending_ = false;
    const wxSize spacing = GetItemSpacing();
    const int per_row = RkGetItemsPerRow();
    // Rounds up so that a partly filled last row counts: 20 items at 9 per row give (20 + 8) / 9 =
    // 3 rows.
    const long rows = (GetItemCount() + per_row - 1) / per_row;
    laid_out_per_row_ = per_row;
    // No wider than the rows, so that no horizontal scroll bar shows while a cell fits.
    SetVirtualSize(per_row * spacing.x, static_cast<int>(rows * spacing.y));
    if (images_) {
        // The 2 covers rows cut off at the top and bottom. A client height of 400 with 52-pixel
        // cells gives 7 + 2 = 9 rows, and at 9 per row a cache of 2 * 9 * 9 = 162 images.
        const int visible_rows = GetClientSize().y / spacing.y + 2;
        images_->SetCacheSize(static_cast<size_t>(std::max(64, 2 * per_row * visible_rows)));
    }
    Refresh(false);
}

void RkIconView::ScheduleLayout() {
    if (layout_pending_) return;
    layout_pending_ = true;
    // Runs from the event loop after the current handler. An UpdateLayout in between resets the
    // flag, which turns this call into a no-op.
    CallAfter([this] {
        if (layout_pending_) UpdateLayout();
    });
}

wxRect RkIconView::CellRect(long item) const {
    const wxSize spacing = GetItemSpacing();
    const long per_row = RkGetItemsPerRow();
    return wxRect(static_cast<int>(item % per_row) * spacing.x,
                  static_cast<int>(item / per_row) * spacing.y, spacing.x, spacing.y);
}

// The single place where a selection flag changes, so that selected_count_, the repaint and the
// event stay in step. The caller must pass a valid index. The event comes last: its handlers see
// the new state, and `entry` may dangle once they have changed the items.
bool RkIconView::SetSelected(long item, bool on) {
    Item& entry = items_[item];
    if (entry.selected == on) return false;
    entry.selected = on;
    selected_count_ += on ? 1 : -1;
    RefreshItem(item);
    SendListEvent(on ? wxEVT_LIST_ITEM_SELECTED : wxEVT_LIST_ITEM_DESELECTED, item);
    return true;
}

// Handlers of the events may change the items: every step checks the index again.
void RkIconView::SelectOnly(long item) {
    // Lets listeners see RkInBatch() as true during each event sent below. The old selection is
    // cleared before `item` is selected, and an item that is already selected sends no event. With
    // -1 everything is deselected, and the loop ends as soon as the count reaches 0.
    Batch batch(this);
    for (long i = 0; selected_count_ > 0 && i < GetItemCount(); ++i)
        if (i != item && items_[i].selected) SetSelected(i, false);
    if (item >= 0 && item < GetItemCount()) SetSelected(item, true);
}

void RkIconView::SelectRange(long from, long to) {
    // The anchor may lie after the clicked item: anchor 7 and item 3 select 3 to 7.
    if (from > to) std::swap(from, to);
    Batch batch(this);
    for (long i = 0; selected_count_ > 0 && i < GetItemCount(); ++i)
        if ((i < from || i > to) && items_[i].selected) SetSelected(i, false);
    for (long i = from; i <= to && i < GetItemCount(); ++i) SetSelected(i, true);
}

void RkIconView::MoveCurrent(long item, bool extend) {
    const long count = GetItemCount();
    if (count == 0) return;
    item = std::clamp(item, 0L, count - 1);
    // Extending leaves the anchor in place, so repeated Shift moves grow or shrink one range from
    // the same start. Without an anchor the move acts as a plain one and sets it.
    if (extend && anchor_ >= 0) {
        SelectRange(anchor_, item);
    } else {
        SelectOnly(item);
        anchor_ = item;
    }
    Focus(item);
    EnsureVisible(item);
}

void RkIconView::SendListEvent(wxEventType type, long item, const wxPoint& point) {
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = item;
    event.m_item.m_itemId = item;
    event.m_item.m_data = GetItemData(item);
    event.m_pointDrag = point;
    // Handlers run before this returns, so callers must not rely on item references or old counts
    // afterwards.
    GetEventHandler()->ProcessEvent(event);
}

void RkIconView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    RkDrawItems(dc, GetUpdateRegion().GetBox());
}

void RkIconView::RkDrawItems(wxDC& dc, const wxRect& area) {
    // Shifts the origin by the scroll position, so the drawing below uses the unscrolled
    // coordinates of CellRect; `area` is converted to match.
    DoPrepareDC(dc);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const long count = GetItemCount();
    if (count == 0) return;

    const wxSize spacing = GetItemSpacing();
    const long per_row = RkGetItemsPerRow();
    wxRect update = area;
    update.SetPosition(CalcUnscrolledPosition(update.GetPosition()));
    const long first_row = std::max(0, update.GetTop() / spacing.y);
    const long last_row = std::max(0, update.GetBottom() / spacing.y);
    const long first_column = std::max(0, update.GetLeft() / spacing.x);
    const long last_column =
        std::min(per_row - 1, static_cast<long>(update.GetRight() / spacing.x));

    const wxBrush highlight(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    const bool focused = HasFocus();
    for (long row = first_row; row <= last_row; ++row) {
        for (long column = first_column; column <= last_column; ++column) {
            const long item = row * per_row + column;
            // Items are visited in ascending order, so the first index past the end finishes the
            // painting.
            if (item >= count) return;
            const wxRect image = CellRect(item).Deflate(kCellMargin);
            if (items_[item].selected) {
                dc.SetBrush(highlight);
                dc.SetPen(*wxTRANSPARENT_PEN);
                // Drawn before the image, so it shows as a border of kFrameWidth pixels. This and
                // the focus outline, one pixel wider, stay inside kCellMargin, so repainting one
                // cell covers both.
                dc.DrawRectangle(wxRect(image).Inflate(kFrameWidth));
            }
            if (images_) images_->Draw(items_[item].image, dc, image.x, image.y);
            if (focused && item == current_) {
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_DOT));
                dc.DrawRectangle(wxRect(image).Inflate(kFrameWidth + 1));
            }
        }
    }
}

void RkIconView::OnSize(wxSizeEvent& event) {
    // Keep the first item in view at the top while the rows re-wrap.
    long top = -1;
    if (laid_out_per_row_ > 0 && !items_.empty()) {
        const int origin_y = CalcUnscrolledPosition(wxPoint(0, 0)).y;
        top = static_cast<long>(origin_y / GetItemSpacing().y) * laid_out_per_row_;
    }
    // Must be read before UpdateLayout overwrites laid_out_per_row_. Example with 52-pixel cells:
    // origin 520 at 10 per row puts item 100 on top; at 8 per row it falls in row 12, at 624
    // pixels, and the view scrolls to step 31.
    const bool rewrapped = laid_out_per_row_ != RkGetItemsPerRow();
    UpdateLayout();
    if (rewrapped && top > 0 && top < GetItemCount()) {
        const long row = top / laid_out_per_row_;
        Scroll(-1, static_cast<int>(row * GetItemSpacing().y / kScrollStepY));
    }
    event.Skip();
}

void RkIconView::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    int flags = 0;
    const long hit = HitTest(event.GetPosition(), flags);
    if (hit < 0) {
        // A click beside the icons clears the selection, unless it extends it.
        if (!event.ControlDown() && !event.ShiftDown()) SelectOnly(-1);
    } else if (event.ControlDown()) {
        // Toggles this item alone and makes it the start of a later Shift range.
        SetSelected(hit, !IsSelected(hit));
        anchor_ = hit;
        Focus(hit);
    } else if (event.ShiftDown() && anchor_ >= 0) {
        SelectRange(anchor_, hit);
        Focus(hit);
    } else {
        SelectOnly(hit);
        anchor_ = hit;
        Focus(hit);
    }
    event.Skip();
}

void RkIconView::OnRightDown(wxMouseEvent& event) {
    int flags = 0;
    const long hit = HitTest(event.GetPosition(), flags);
    // The selection stands for the check boxes, so a right press leaves it alone.
    if (hit >= 0) SendListEvent(wxEVT_LIST_ITEM_RIGHT_CLICK, hit, event.GetPosition());
    event.Skip();
}

void RkIconView::OnKeyDown(wxKeyEvent& event) {
    const long count = GetItemCount();
    if (count == 0) {
        event.Skip();
        return;
    }
    const long per_row = RkGetItemsPerRow();
    const long page = per_row * std::max(1, GetClientSize().y / GetItemSpacing().y);
    // Without a current item the keys count from item 0, so Right goes to item 1.
    const long from = current_ >= 0 ? current_ : 0;
    long to;
    switch (event.GetKeyCode()) {
    case WXK_LEFT: to = from - 1; break;
    case WXK_RIGHT: to = from + 1; break;
    case WXK_UP: to = from - per_row; break;
    case WXK_DOWN: to = from + per_row; break;
    case WXK_PAGEUP: to = from - page; break;
    case WXK_PAGEDOWN: to = from + page; break;
    case WXK_HOME: to = 0; break;
    case WXK_END: to = count - 1; break;
    // Keys not handled here pass on to the default processing.
    default: event.Skip(); return;
    }
    // Up stays put in the first row; down from the row above a short last row goes to
    // its last item.
    if (to < 0) to = event.GetKeyCode() == WXK_UP ? from : 0;
    // With 20 items at 9 per row, Down from 12 aims at 21 and lands on 19, while Down from 18,
    // already in the last row, stays there. Page Down and Right stop at the last item.
    if (to >= count)
        to = event.GetKeyCode() == WXK_DOWN && from / per_row == (count - 1) / per_row ? from
                                                                                       : count - 1;
    MoveCurrent(to, event.ShiftDown());
}

void RkIconView::OnFocusChanged(wxFocusEvent& event) {
    // The dotted outline is drawn only while the view has the focus, so gaining or losing it
    // repaints the current item.
    RefreshItem(current_);
    event.Skip();
}
