// The GUI tests' common steps, through the registry and the controls' own events.
#include "gui_kit.h"

#include <functional>

#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/treectrl.h>

#include "data/ids.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/client/left_pane.h"

namespace trovel::test {

// The path comes from the title alone, so two tracks with the same title share one path whatever
// their artist or album: "One" always gives "/iTunes_Control/Music/One.m4a".
simdev::Item Track(const std::string& title, const std::string& genre, const std::string& artist,
                   const std::string& album, uint64_t size) {
    simdev::Item item;
    item.title = title;
    item.genre = genre;
    item.artist = artist;
    item.album = album;
    item.path = "/iTunes_Control/Music/" + title + ".m4a";
    item.time_ms = 245000;
    item.size = size;
    return item;
}

simdev::Item Picture(const std::string& path, uint64_t size) {
    simdev::Item item;
    item.path = path;
    item.time_text = "2021-05-06 07:08:09";
    item.size = size;
    return item;
}

void ChooseDevice(int entry) {
    wxComboBox* chooser = wxGetApp().selection_combo_box_;
    // A null chooser records a fatal failure and leaves this function only; the calling test runs
    // on unless it checks for that.
    ASSERT_NE(chooser, nullptr);
    // SetSelection sends no event, so the handlers run only because of the one built below.
    chooser->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, ids::kDeviceChooser);
    event.SetEventObject(chooser);
    event.SetInt(entry);
    wxGetApp().left_pane_->ProcessWindowEvent(event);
}

wxTreeItemId FindNode(const std::string& label) {
    wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_;
    wxTreeItemId found;
    if (tree == nullptr || !tree->GetRootItem().IsOk()) return found;
    const wxString wanted = wxString::FromUTF8(label);
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        // A match is stored before the children are looked at, and the loop below stops once one
        // is found. So a parent wins over its own descendants, and a later node with the same
        // label cannot replace an earlier one.
        if (tree->GetItemText(item) == wanted) found = item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk() && !found;
             child = tree->GetNextChild(item, cookie))
            walk(child);
    };
    walk(tree->GetRootItem());
    return found;
}

testing::AssertionResult ChooseNode(const std::string& label) {
    const wxTreeItemId node = FindNode(label);
    if (!node.IsOk()) return testing::AssertionFailure() << "no node \"" << label << "\"";
    // SelectItem makes the tree send its own selection events, so none is built by hand as in
    // ChooseDevice.
    wxGetApp().navigation_tree_ctrl_->SelectItem(node);
    return testing::AssertionSuccess();
}

void SelectRows(RkDataViewListCtrl* list, std::initializer_list<int> rows) {
    list->UnselectAll();
    for (int row : rows) list->SelectRow(row);
    // Rows {2} carry the item of row 2, while {1, 3} and {} carry an empty item.
    const wxDataViewItem item =
        rows.size() == 1 ? list->RowToItem(*rows.begin()) : wxDataViewItem();
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, list, item);
    list->GetEventHandler()->ProcessEvent(event);
}

void ClickHeader(RkDataViewListCtrl* list, int column) {
    wxDataViewEvent event(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, list, list->GetColumn(column),
                          wxDataViewItem());
    // Handlers can ask the event for the column's pointer or for its index, so it carries both.
    event.SetColumn(column);
    list->GetEventHandler()->ProcessEvent(event);
}

}  // namespace trovel::test
