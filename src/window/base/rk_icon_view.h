// A view of image items in rows that fill its width, for tens of thousands of items:
// the positions are arithmetic, the rows re-wrap when the width changes, and only what
// is on screen is painted.
#pragma once

#include <memory>
#include <vector>

#include <wx/listbase.h>
#include <wx/scrolwin.h>

class RkIconImageList;
class wxDC;

/// The members of wxListView in icon mode (auto-arrange, multiple selection, no labels)
/// that the picture views use. Emits wxEVT_LIST_ITEM_SELECTED and _DESELECTED for every
/// item whose selection changes, and wxEVT_LIST_ITEM_RIGHT_CLICK for a right press on an
/// item, each with the view's id and the item's index.
class RkIconView : public wxScrolledCanvas {
public:
    /// While one lives, the view changes many selections at once (a click that clears a
    /// large selection, a command on every item); listeners of the selection events may
    /// recount once afterwards instead of at every event.
    class Batch {
    public:
        explicit Batch(RkIconView* view) : view_(view) { ++view_->batch_depth_; }
        ~Batch() { --view_->batch_depth_; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RkIconView* view_;
    };

    /// Space between an image and the edge of its cell.
    static constexpr int kCellMargin = 10;
    /// Width of the selection frame around an image; the frame counts as the item for hits.
    static constexpr int kFrameWidth = 4;

    RkIconView(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0,
               const wxString& name = "listCtrl");
    ~RkIconView() override;

    /// Takes `images` as the normal image list (`which` is wxIMAGE_LIST_NORMAL); it sets the
    /// size of every cell.
    void AssignImageList(RkIconImageList* images, int which);
    /// The normal image list, or null.
    RkIconImageList* GetImageList(int which) const;

    /// Inserts an item showing image `image_index` at `index` (at the end when beyond it);
    /// returns its index.
    long InsertItem(long index, int image_index);
    /// Number of items.
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    /// The item's pointer data (0 for a bad index).
    wxUIntPtr GetItemData(long item) const;
    /// Sets the item's pointer data; the view never owns it.
    bool SetItemPtrData(long item, wxUIntPtr data);
    /// The image the item shows, or -1.
    int GetItemImage(long item) const;
    /// Removes every item, without events; the images stay.
    bool DeleteAllItems();

    /// Selects or deselects `item`; an actual change emits its event.
    void Select(long item, bool on = true);
    /// Whether `item` is selected.
    bool IsSelected(long item) const;
    /// The first selected item, or -1.
    long GetFirstSelected() const { return GetNextSelected(-1); }
    /// The first selected item after `item`, or -1.
    long GetNextSelected(long item) const;
    /// How many items are selected.
    int GetSelectedItemCount() const { return selected_count_; }
    /// Makes `item` the current item, the one the keyboard moves from.
    void Focus(long item);
    /// The current item, or -1.
    long GetFocusedItem() const { return current_; }
    /// Scrolls so that `item` is wholly in view.
    void EnsureVisible(long item);

    /// The item whose image (with its selection frame) lies under `point` (client
    /// coordinates), or -1; `flags` gets wxLIST_HITTEST_ONITEMICON or _NOWHERE.
    long HitTest(const wxPoint& point, int& flags, long* sub_item = nullptr) const;
    /// The item's cell (wxLIST_RECT_BOUNDS) or image (wxLIST_RECT_ICON) in client
    /// coordinates; false for a bad index.
    bool GetItemRect(long item, wxRect& rect, int code = wxLIST_RECT_BOUNDS) const;
    /// Width and height of a cell: the distance between neighbouring items.
    wxSize GetItemSpacing() const;
    /// Repaints one item.
    void RefreshItem(long item);

    /// Whether a Batch is alive.
    bool RkInBatch() const { return batch_depth_ > 0; }
    /// Items in one row at the present width.
    int RkGetItemsPerRow() const;
    /// Draws what a paint of `area` (client coordinates) shows into `dc`: the background
    /// and the items that meet the area.
    void RkDrawItems(wxDC& dc, const wxRect& area);

private:
    struct Item {
        wxUIntPtr data = 0;
        int image = -1;
        bool selected = false;
    };

    // Rows, scroll range and decoded-image cache follow the item count and the width.
    void UpdateLayout();
    void ScheduleLayout();
    wxRect CellRect(long item) const;  // in unscrolled coordinates
    bool SetSelected(long item, bool on);
    void SelectOnly(long item);
    void SelectRange(long from, long to);
    void MoveCurrent(long item, bool extend);
    void SendListEvent(wxEventType type, long item, const wxPoint& point = wxDefaultPosition);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChanged(wxFocusEvent& event);

    std::unique_ptr<RkIconImageList> images_;
    std::vector<Item> items_;
    int selected_count_ = 0;
    long current_ = -1;  // the focused item
    long anchor_ = -1;   // where a Shift range starts
    int laid_out_per_row_ = 0;
    bool layout_pending_ = false;
    int batch_depth_ = 0;
};
