// Tool bar commands on the content list: search over the saved rows at every keystroke.
#include <cstdint>
#include <memory>

#include <wx/srchctrl.h>

#include "app/trovel_app.h"
#include "data/app_data.h"
#include "data/list_columns.h"
#include "data/public_list_view_copy.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/content_list_fill.h"
#include "window/client/right_pane.h"
#include "window/tool/search_keys.h"
#include "window/tool/tool_bar.h"

namespace {

// The folded keys of the saved rows, made at the first search after the copy changed and
// kept for the keystrokes that follow.
const SearchKeys& KeysOf(const PublicListViewCopy& copy) {
    struct Cache {
        const PublicListViewCopy* copy = nullptr;
        std::uint64_t generation = 0;
        SearchKeys keys;
    };
    static Cache cache;
    if (cache.copy != &copy || cache.generation != copy.Generation()) {
        cache.keys.Clear();
        cache.keys.Reserve(copy.GetCount());
        content_fill::ForEachCopyRow(
            copy, {kContentTitle, kContentGenre, kContentArtist, kContentAlbum},
            [&](size_t, const std::string_view* texts) {
                cache.keys.AppendRow({texts[0], texts[1], texts[2], texts[3]});
            });
        cache.copy = &copy;
        cache.generation = copy.Generation();
    }
    return cache.keys;
}

}  // namespace

void ToolBar::FillPublicListViewAfterSearch(RkDataViewListCtrl* list, PublicListViewCopy& copy,
                                            const wxString& text) {
    wxCHECK_RET(list != nullptr, "ToolBar::FillPublicListViewAfterSearch():list != NULL failed");
    const std::string folded = SearchKeys::Fold(text.utf8_str().data());
    content_fill::AppendCopyRows(list, copy, KeysOf(copy).Match(folded));
}

void ToolBar::OnSearchEntrySearch(wxCommandEvent&) {
    TrovelApp& app = wxGetApp();
    // Only the content list is searched, never the picture views.
    if (app.right_pane_ == nullptr || app.device_content_view_ == nullptr ||
        !app.right_pane_->RkIsShown(RightPanePublicView))
        return;
    RkDataViewListCtrl* list = app.public_list_view_;
    if (list == nullptr || search_ctrl_ == nullptr) return;
    {
        RkDataViewListCtrl::Batch batch(list);
        list->DeleteAllItems();
        FillPublicListViewAfterSearch(list, AppData::public_list_view_copy_,
                                      search_ctrl_->GetValue());
    }
    // The rows on screen are new: a hint about the old ones would be wrong.
    RkSetStatusHintWhenPublicCheck(list);
}

void ToolBar::OnSearchEntryCancel(wxCommandEvent&) {
    // The change of the text runs the search again, which shows every saved row.
    if (search_ctrl_ != nullptr) search_ctrl_->SetValue(wxEmptyString);
}
