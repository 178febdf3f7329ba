// Tool bar commands on what the content view shows: the status hints and their counters.
#include <wx/listctrl.h>

#include "app/trovel_app.h"
#include "data/list_columns.h"
#include "data/picture_icon_view_data.h"
#include "data/picture_list_view_data.h"
#include "data/public_list_view_data.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/status_bar.h"
#include "window/tool/status_hint.h"
#include "window/tool/tool_bar.h"

namespace {

static_assert(int{kContentCheck} == int{kPictureCheck}, "one check column for every list");

// Checked rows of a list whose records are of type Record.
template <typename Record>
void CountCheckedRows(RkDataViewListCtrl* list, int& count, std::uint64_t& size) {
    count = 0;
    size = 0;
    if (list == nullptr) return;
    const int rows = list->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (!list->GetToggleValue(row, kContentCheck)) continue;
        ++count;
        if (auto* record = dynamic_cast<Record*>(list->GetRowData(row))) size += record->size;
    }
}

void SetStatusHint(int count, std::uint64_t size) {
    if (StatusBar* status_bar = wxGetApp().status_bar_)
        status_bar->RkSetStatusText(status_hint::Text(count, size));
}

}  // namespace

void ToolBar::GetPublicCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                               std::uint64_t& size) {
    CountCheckedRows<PublicListViewData>(list, count, size);
}

void ToolBar::GetPictureCheckedItemCountAndSize(RkDataViewListCtrl* list, int& count,
                                                std::uint64_t& size) {
    CountCheckedRows<PictureListViewData>(list, count, size);
}

void ToolBar::GetPictureCheckedItemCountAndSize(wxListView* view, int& count, std::uint64_t& size) {
    count = 0;
    size = 0;
    if (view == nullptr) return;
    for (long item = view->GetFirstSelected(); item != -1; item = view->GetNextSelected(item)) {
        ++count;
        if (auto* record = reinterpret_cast<PictureIconViewData*>(view->GetItemData(item)))
            size += record->size;
    }
}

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

void ToolBar::RkSetStatusHintWhenPictureCheck(wxListView* view) {
    int count = 0;
    std::uint64_t size = 0;
    GetPictureCheckedItemCountAndSize(view, count, size);
    SetStatusHint(count, size);
}
