// Tool bar commands on what the content view shows: the view buttons, the check
// commands, and the status hints with their counters.
#include <wx/splitter.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"
#include "data/app_data.h"
#include "data/list_columns.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_data.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/client/device_content_view.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/status_hint.h"
#include "window/tool/tool_bar.h"

namespace {

// RunCheckCommand passes kContentCheck for the content list and for the picture lists alike, and
// the template below reads that column from picture lists. Should the two column numbers ever
// drift apart, the build stops here instead of the commands toggling a wrong column.
static_assert(int{kContentCheck} == int{kPictureCheck}, "one check column for every list");

// Checked rows of a list whose records are of type Record.
template <typename Record>
void CountCheckedRows(RkDataViewListCtrl* list, int& count, std::uint64_t& size) {
    // Zeroed before the null test, so a missing list yields 0 and 0 instead of leaving the
    // caller's old values.
    count = 0;
    size = 0;
    if (list == nullptr) return;
    const int rows = list->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (!list->GetToggleValue(row, kContentCheck)) continue;
        ++count;
        // A checked row without a record of the expected type still counts but adds no size: three
        // checked rows, of which two have records of 100 and 200, give a count of 3 and a size of
        // 300.
        if (auto* record = dynamic_cast<Record*>(list->GetRowData(row))) size += record->size;
    }
}

// Shared last step of the three hint methods; without a status bar it does nothing.
void SetStatusHint(int count, std::uint64_t size) {
    StatusBar* status_bar = wxGetApp().status_bar_;
    if (status_bar == nullptr) return;
    // A new label lays the window out again: a keystroke that leaves the hint as it was
    // (nothing checked) should not pay for that.
    const wxString text = status_hint::Text(count, size);
    if (status_bar->status_text_->GetLabelText() != text) status_bar->RkSetStatusText(text);
}

// The single-precision 0.4 of the filter pane's sash, as the content view lays it out.
constexpr float kSashRatio = 0.4f;

// The sub-view the commands act on: the first shown in the order 0, 2, 1, 4, 3 (lists
// before thumbnails); -1 while the content view is not shown.
int TargetSubView() {
    // The null tests come first so that neither pointer is used unset. Callers rely on this: a
    // result of 0 or more means device_content_view_ exists, so they use it without testing again.
    TrovelApp& app = wxGetApp();
    if (app.right_pane_ == nullptr || app.device_content_view_ == nullptr ||
        !app.right_pane_->RkIsShown(RightPaneDeviceContentView))
        return -1;
    for (int view : {ContentPublicView, ContentCameraRollListView, ContentCameraRollIconView,
                     ContentPhotoListView, ContentPhotoIconView})
        if (app.device_content_view_->RkIsShown(view)) return view;
    // Also reached when the content view is shown but none of its five sub-views is.
    return -1;
}

// Null for a thumbnail sub-view, which sends RunCheckCommand on to IconViewOf.
RkDataViewListCtrl* ListOf(int sub_view) {
    TrovelApp& app = wxGetApp();
    switch (sub_view) {
    case ContentPublicView: return app.public_list_view_;
    case ContentCameraRollListView: return app.camera_roll_list_view_;
    case ContentPhotoListView: return app.photo_list_view_;
    default: return nullptr;
    }
}

// Counterpart of ListOf: no sub-view is answered by both, so a command acts on one control at
// most.
RkIconView* IconViewOf(int sub_view) {
    TrovelApp& app = wxGetApp();
    switch (sub_view) {
    case ContentCameraRollIconView: return app.camera_roll_icon_view_;
    case ContentPhotoIconView: return app.photo_icon_view_;
    default: return nullptr;
    }
}

// kCheckAll and kClear run through the same call and differ only in the flag passed; kInverse has
// calls of its own.
enum class CheckCommand { kCheckAll, kInverse, kClear };

// Every change raises the list's or the icon view's own notification, which the content
// view answers with one hint for the whole command.
void RunCheckCommand(CheckCommand command) {
    const int target = TargetSubView();
    if (target < 0) return;
    DeviceContentView* view = wxGetApp().device_content_view_;
    if (RkDataViewListCtrl* list = ListOf(target)) {
        if (command == CheckCommand::kInverse)
            view->RkInverseChecked(list, kContentCheck);
        else
            view->RkCheckAll(list, kContentCheck, command == CheckCommand::kCheckAll);
    } else if (RkIconView* icons = IconViewOf(target)) {
        // Thumbnails have no check column, so their selection takes the place of the checks.
        if (command == CheckCommand::kInverse)
            view->RkInverseSelected(icons);
        else
            view->RkSelectAll(icons, command == CheckCommand::kCheckAll);
    }
}

}  // namespace

void ToolBar::OnMenuCheckAll(wxCommandEvent&) {
    RunCheckCommand(CheckCommand::kCheckAll);
}

void ToolBar::OnMenuInverseChecked(wxCommandEvent&) {
    RunCheckCommand(CheckCommand::kInverse);
}

void ToolBar::OnMenuClearChecked(wxCommandEvent&) {
    RunCheckCommand(CheckCommand::kClear);
}

// For the content list this removes the filter pane; for thumbnails it switches to the matching
// list. A picture list that is already showing falls to the default and stays.
void ToolBar::OnListViewButtonClicked(wxCommandEvent&) {
    TrovelApp& app = wxGetApp();
    switch (TargetSubView()) {
    case ContentPublicView:
        // The pane to remove must be named: by default Unsplit drops the second pane, which here
        // is the list itself.
        if (app.public_view_ != nullptr && app.public_view_->IsSplit())
            app.public_view_->Unsplit(app.filter_panel_);
        break;
    case ContentCameraRollIconView:
        app.device_content_view_->RkShowView(ContentCameraRollListView);
        // List and thumbnails are counted separately, one by checks and the other by selection, so
        // the hint is worked out anew for the view that has just appeared.
        RkSetStatusHintWhenPictureCheck(app.camera_roll_list_view_);
        break;
    case ContentPhotoIconView:
        app.device_content_view_->RkShowView(ContentPhotoListView);
        RkSetStatusHintWhenPictureCheck(app.photo_list_view_);
        break;
    default: break;
    }
}

// Reverse of the List View button: splits the filter pane in above the content list, or turns a
// picture list into its thumbnails.
void ToolBar::OnFilterViewButtonClicked(wxCommandEvent&) {
    TrovelApp& app = wxGetApp();
    switch (TargetSubView()) {
    case ContentPublicView:
        // A splitter that is already split is left alone, which keeps a sash position the user has
        // dragged.
        if (wxSplitterWindow* splitter = app.public_view_;
            splitter != nullptr && !splitter->IsSplit() && app.filter_panel_ != nullptr &&
            app.public_list_view_ != nullptr) {
            const int height = splitter->GetSize().GetHeight();
            // The filter panel goes on top, and a positive position is the height of that top
            // pane: a splitter 601 pixels high gives 240.4, cut to 240.
            splitter->SplitHorizontally(app.filter_panel_, app.public_list_view_,
                                        static_cast<int>(static_cast<float>(height) * kSashRatio));
            // Keeps the proportion on resizing: of 100 pixels of added height, the filter pane
            // receives 40.
            splitter->SetSashGravity(kSashRatio);
            // With a minimum of 0, dragging the sash to the edge would remove a pane; 1 keeps
            // both.
            splitter->SetMinimumPaneSize(1);
        }
        break;
    case ContentCameraRollListView:
        app.device_content_view_->RkShowView(ContentCameraRollIconView);
        RkSetStatusHintWhenPictureCheck(app.camera_roll_icon_view_);
        break;
    case ContentPhotoListView:
        app.device_content_view_->RkShowView(ContentPhotoIconView);
        RkSetStatusHintWhenPictureCheck(app.photo_icon_view_);
        break;
    default: break;
    }
}

void ToolBar::GetPublicCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                               std::uint64_t& size) {
    // Unlike the picture counters, this one hands over the saved copy of the rows along with the
    // list, so the count does not rest on the control alone.
    content_fill::CountCheckedRows(list, &AppData::public_list_view_copy_, count, size);
}

void ToolBar::GetPictureCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                                std::uint64_t& size) {
    CountCheckedRows<PictureListViewData>(list, count, size);
}

void ToolBar::GetPictureCheckedItemCountAndSize(RkIconView* view, int& count, std::uint64_t& size) {
    count = 0;
    size = 0;
    if (view == nullptr) return;
    // Walks the selection only, not every item; -1 marks its end.
    for (long item = view->GetFirstSelected(); item != -1; item = view->GetNextSelected(item)) {
        ++count;
        // Item data is a plain integer holding a pointer, so no runtime type check is possible as
        // with list rows. Whatever fills the view must store a PictureIconViewData pointer or 0;
        // an item with 0 counts without adding size.
        if (auto* record = reinterpret_cast<PictureIconViewData*>(view->GetItemData(item)))
            size += record->size;
    }
}

// Counts afresh on each call instead of keeping a running total, so it can be called after any
// change; a null list gives the hint for nothing checked.
void ToolBar::RkSetStatusHintWhenPublicCheck(RkDataViewListCtrl* list) {
    int count = 0;
    std::uint64_t size = 0;
    GetPublicCheckedItemCountAndSize(list, count, size);
    SetStatusHint(count, size);
}

void ToolBar::RkSetStatusHintWhenPictureCheck(RkDataViewListCtrl* list) {
    int count = 0;
    std::uint64_t size = 0;
    GetPictureCheckedItemCountAndSize(list, count, size);
    SetStatusHint(count, size);
}

// The pointer's type picks this overload, and through it the counter that reads the selection
// instead of the check column.
void ToolBar::RkSetStatusHintWhenPictureCheck(RkIconView* view) {
    int count = 0;
    std::uint64_t size = 0;
    GetPictureCheckedItemCountAndSize(view, count, size);
    SetStatusHint(count, size);
}
