// The content view: builds its sub-views, keeps the check-box rules of its
// lists, offers the check and export pop-up menus and refills the content list
// when a filter value is chosen.
#include "window/client/device_content_view.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <wx/listbase.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include "app/trovel_app.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "data/list_columns.h"
#include "data/public_list_view_copy.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/tool/tool_bar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(DeviceContentView, RkSkinnedPanel)
    EVT_DATAVIEW_COLUMN_HEADER_CLICK(ids::kPublicList,     DeviceContentView::OnPublicColumnHeaderClicked)
    EVT_DATAVIEW_ITEM_VALUE_CHANGED(ids::kPublicList,      DeviceContentView::OnPublicValueChanged)
    EVT_DATAVIEW_COLUMN_HEADER_CLICK(ids::kCameraRollList, DeviceContentView::OnPictureColumnHeaderClicked)
    EVT_DATAVIEW_SELECTION_CHANGED(ids::kCameraRollList,   DeviceContentView::OnPictureSelectionChanged)
    EVT_DATAVIEW_ITEM_VALUE_CHANGED(ids::kCameraRollList,  DeviceContentView::OnPictureValueChanged)
    EVT_DATAVIEW_COLUMN_HEADER_CLICK(ids::kPhotoList,      DeviceContentView::OnPictureColumnHeaderClicked)
    EVT_DATAVIEW_SELECTION_CHANGED(ids::kPhotoList,        DeviceContentView::OnPictureSelectionChanged)
    EVT_DATAVIEW_ITEM_VALUE_CHANGED(ids::kPhotoList,       DeviceContentView::OnPictureValueChanged)
    EVT_LIST_ITEM_SELECTED(ids::kCameraRollIconView,       DeviceContentView::OnPictureIconItemSelected)
    EVT_LIST_ITEM_DESELECTED(ids::kCameraRollIconView,     DeviceContentView::OnPictureIconItemDeselected)
    EVT_LIST_ITEM_RIGHT_CLICK(ids::kCameraRollIconView,    DeviceContentView::OnPictureIconItemRightClick)
    EVT_LIST_ITEM_SELECTED(ids::kPhotoIconView,            DeviceContentView::OnPictureIconItemSelected)
    EVT_LIST_ITEM_DESELECTED(ids::kPhotoIconView,          DeviceContentView::OnPictureIconItemDeselected)
    EVT_LIST_ITEM_RIGHT_CLICK(ids::kPhotoIconView,         DeviceContentView::OnPictureIconItemRightClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The sash ratio in single precision, as the layout has always used it.
constexpr float kSashRatio = 0.4f;

// The widest texts that the Time and Size cells typically hold.
constexpr const char* kWidestDuration = "100:59:59";
constexpr const char* kWidestDate = "2013-05-02 18:20:00";  // books and pictures
constexpr const char* kWidestSize = "999.99MB";
// Room for a cell's own padding around its text: GTK's default theme takes 8 pixels, and
// other themes may take more.
constexpr int kCellPadding = 16;

// `width` as a minimum, widened so that each of `texts` fits in the list's own font (the
// widths were chosen for narrower fonts than GTK's, which cut "46.92KB" to "46.92KE").
int FittingWidth(wxWindow* list, int width, std::initializer_list<const char*> texts) {
    for (const char* text : texts)
        width = std::max(width, list->GetTextExtent(text).x + kCellPadding);
    return width;
}

void SetCellAlignment(wxDataViewColumn* column, int align) {
    if (column != nullptr && column->GetRenderer() != nullptr)
        column->GetRenderer()->SetAlignment(align | wxALIGN_CENTER_VERTICAL);
}

// The status hint follows every check or selection change.
void StatusHintForPublicList(RkDataViewListCtrl* list) {
    if (ToolBar* tool_bar = wxGetApp().tool_bar_; tool_bar != nullptr && list != nullptr)
        tool_bar->RkSetStatusHintWhenPublicCheck(list);
}

void StatusHintForPictureList(RkDataViewListCtrl* list) {
    if (ToolBar* tool_bar = wxGetApp().tool_bar_; tool_bar != nullptr && list != nullptr)
        tool_bar->RkSetStatusHintWhenPictureCheck(list);
}

void StatusHintForIconView(RkIconView* view) {
    if (ToolBar* tool_bar = wxGetApp().tool_bar_; tool_bar != nullptr && view != nullptr)
        tool_bar->RkSetStatusHintWhenPictureCheck(view);
}

// The hint the value-changed handler of `list` would ask for.
void StatusHintForList(RkDataViewListCtrl* list) {
    if (list == nullptr) return;
    if (list->GetId() == ids::kPublicList)
        StatusHintForPublicList(list);
    else if (list->GetId() == ids::kCameraRollList || list->GetId() == ids::kPhotoList)
        StatusHintForPictureList(list);
}

}  // namespace

/// "Export Checked", a separator and the three check commands, bound to the tool bar's
/// handlers; the bindings go with the menu.
wxMenu* CreateCheckMenu() {
    auto* menu = new wxMenu;
    menu->Append(ids::kExportChecked, "Export Checked", "");
    menu->AppendSeparator();
    menu->Append(ids::kCheckAll, "Check All", "");
    menu->Append(ids::kInverseChecked, "Inverse Checked", "");
    menu->Append(ids::kClearChecked, "Clear Checked", "");
    if (ToolBar* tool_bar = wxGetApp().tool_bar_) {
        menu->Bind(wxEVT_MENU, &ToolBar::OnMenuExportChecked, tool_bar, ids::kExportChecked);
        menu->Bind(wxEVT_MENU, &ToolBar::OnMenuCheckAll, tool_bar, ids::kCheckAll);
        menu->Bind(wxEVT_MENU, &ToolBar::OnMenuInverseChecked, tool_bar, ids::kInverseChecked);
        menu->Bind(wxEVT_MENU, &ToolBar::OnMenuClearChecked, tool_bar, ids::kClearChecked);
    }
    return menu;
}

namespace {

RkDataViewListCtrl* CreateFilterList(wxWindow* parent, int id, const wxString& header) {
    auto* list = new RkDataViewListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                                        wxDV_ROW_LINES | wxDV_SINGLE);
    wxDataViewColumn* column = list->AppendTextColumn(header, wxDATAVIEW_CELL_INERT, 150,
                                                      wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    SetCellAlignment(column, wxALIGN_LEFT);
    return list;
}

}  // namespace

DeviceContentView::DeviceContentView(wxBitmap* background, wxWindow* parent, int id,
                                     const wxPoint& pos, const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      background_(background) {
    RkSetBackgroundBitmap(background_.get());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    auto add = [&](int index, wxWindow* window) {
        sub_views_[index] = window;
        sizer->Add(window, 1, wxEXPAND, 0);
        sizer->Hide(window);
    };
    add(ContentPublicView, CreatePublicView());
    add(ContentCameraRollIconView, CreateCameraRollIconView());
    add(ContentCameraRollListView, CreateCameraRollListView());
    add(ContentPhotoIconView, CreatePhotoIconView());
    add(ContentPhotoListView, CreatePhotoListView());
    BindFilterSelectionChangedEvent();
}

DeviceContentView::~DeviceContentView() {
    // Icon views do not own their items' records; the children are still alive here.
    for (int view : {ContentCameraRollIconView, ContentPhotoIconView})
        if (auto* icons = dynamic_cast<RkIconView*>(sub_views_[view]))
            content_fill::ClearIconView(icons);
    // The registry must not keep pointers to the windows that go with this view.
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

wxWindow* DeviceContentView::CreatePublicView() {
    TrovelApp& app = wxGetApp();
    auto* splitter =
        new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "splitter");
    app.public_view_ = splitter;

    auto* filter_panel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    app.filter_panel_ = filter_panel;
    auto* grid = new wxGridSizer(3, 0, 0);
    filter_panel->SetSizer(grid);
    app.genres_filter_list_view_ = CreateFilterList(filter_panel, ids::kGenresFilterList, "Genres");
    app.artists_filter_list_view_ =
        CreateFilterList(filter_panel, ids::kArtistsFilterList, "Artists");
    app.albums_filter_list_view_ = CreateFilterList(filter_panel, ids::kAlbumsFilterList, "Albums");
    grid->Add(app.genres_filter_list_view_, 1, wxEXPAND, 0);
    grid->Add(app.artists_filter_list_view_, 1, wxEXPAND, 0);
    grid->Add(app.albums_filter_list_view_, 1, wxEXPAND, 0);

    auto* list = new RkDataViewListCtrl(splitter, ids::kPublicList, wxDefaultPosition,
                                        wxDefaultSize, wxDV_ROW_LINES | wxDV_MULTIPLE);
    app.public_list_view_ = list;
    const int flags = wxDATAVIEW_COL_RESIZABLE;
    SetCellAlignment(
        list->AppendToggleColumn("", wxDATAVIEW_CELL_ACTIVATABLE, 40, wxALIGN_CENTER, flags),
        wxALIGN_CENTER);
    SetCellAlignment(
        list->AppendBitmapColumn("Type", wxDATAVIEW_CELL_INERT, 50, wxALIGN_CENTER, flags),
        wxALIGN_CENTER);
    SetCellAlignment(
        list->AppendTextColumn("Title", wxDATAVIEW_CELL_INERT, 150, wxALIGN_CENTER, flags),
        wxALIGN_LEFT);
    SetCellAlignment(list->AppendTextColumn("Time", wxDATAVIEW_CELL_INERT,
                                            FittingWidth(list, 60, {kWidestDuration, kWidestDate}),
                                            wxALIGN_CENTER, flags),
                     wxALIGN_CENTER);
    SetCellAlignment(
        list->AppendTextColumn("Size", wxDATAVIEW_CELL_INERT, FittingWidth(list, 55, {kWidestSize}),
                               wxALIGN_CENTER, flags),
        wxALIGN_CENTER);
    SetCellAlignment(
        list->AppendTextColumn("Genres", wxDATAVIEW_CELL_INERT, 80, wxALIGN_CENTER, flags),
        wxALIGN_LEFT);
    SetCellAlignment(
        list->AppendTextColumn("Artists", wxDATAVIEW_CELL_INERT, 100, wxALIGN_CENTER, flags),
        wxALIGN_LEFT);
    SetCellAlignment(
        list->AppendTextColumn("Albums", wxDATAVIEW_CELL_INERT, 150, wxALIGN_CENTER, flags),
        wxALIGN_LEFT);
    list->Bind(wxEVT_RIGHT_DOWN, &DeviceContentView::OnPublicRightDown, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &DeviceContentView::OnListContextMenu, this);
    list->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_RIGHT_CLICK, &DeviceContentView::OnListContextMenu,
               this);

    if (!splitter->IsSplit()) {
        splitter->SplitHorizontally(filter_panel, list, 0);
        splitter->SetSashGravity(kSashRatio);
        splitter->SetMinimumPaneSize(1);
    }
    splitter->SetMinSize(wxSize(0, 0));
    return splitter;
}

RkIconView* DeviceContentView::CreateIconView(int id) {
    // Icons in rows that fill the width, several selectable at once, no labels.
    auto* view = new RkIconView(this, id, wxDefaultPosition, wxDefaultSize, 0, "listCtrl");
    view->AssignImageList(new RkIconImageList(100, 100), wxIMAGE_LIST_NORMAL);
    return view;
}

RkDataViewListCtrl* DeviceContentView::CreatePictureList(int id) {
    auto* list = new RkDataViewListCtrl(this, id, wxDefaultPosition, wxDefaultSize,
                                        wxDV_ROW_LINES | wxDV_MULTIPLE);
    const int flags = wxDATAVIEW_COL_RESIZABLE;
    SetCellAlignment(
        list->AppendToggleColumn("", wxDATAVIEW_CELL_ACTIVATABLE, 40, wxALIGN_CENTER, flags),
        wxALIGN_CENTER);
    SetCellAlignment(
        list->AppendBitmapColumn("Type", wxDATAVIEW_CELL_INERT, 50, wxALIGN_CENTER, flags),
        wxALIGN_CENTER);
    list->AppendTextColumn("Title", wxDATAVIEW_CELL_INERT, 80, wxALIGN_CENTER, flags);
    list->AppendTextColumn("Time", wxDATAVIEW_CELL_INERT, FittingWidth(list, 150, {kWidestDate}),
                           wxALIGN_CENTER, flags);
    list->AppendTextColumn("Size", wxDATAVIEW_CELL_INERT, FittingWidth(list, 80, {kWidestSize}),
                           wxALIGN_CENTER, flags);
    list->Bind(wxEVT_RIGHT_DOWN, &DeviceContentView::OnPictureRightDown, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &DeviceContentView::OnListContextMenu, this);
    list->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_RIGHT_CLICK, &DeviceContentView::OnListContextMenu,
               this);
    return list;
}

wxWindow* DeviceContentView::CreateCameraRollIconView() {
    RkIconView* view = CreateIconView(ids::kCameraRollIconView);
    wxGetApp().camera_roll_icon_view_ = view;
    return view;
}

wxWindow* DeviceContentView::CreateCameraRollListView() {
    RkDataViewListCtrl* list = CreatePictureList(ids::kCameraRollList);
    wxGetApp().camera_roll_list_view_ = list;
    return list;
}

wxWindow* DeviceContentView::CreatePhotoIconView() {
    RkIconView* view = CreateIconView(ids::kPhotoIconView);
    wxGetApp().photo_icon_view_ = view;
    return view;
}

wxWindow* DeviceContentView::CreatePhotoListView() {
    RkDataViewListCtrl* list = CreatePictureList(ids::kPhotoList);
    wxGetApp().photo_list_view_ = list;
    return list;
}

void DeviceContentView::RkShowView(int view) {
    wxSizer* sizer = GetSizer();
    for (wxWindow* sub_view : sub_views_) sizer->Hide(sub_view);
    if (view < 0 || view > 4) return;
    sizer->Show(sub_views_[view]);
    sizer->Layout();
    if (view == ContentPublicView) {
        auto* splitter = static_cast<wxSplitterWindow*>(sub_views_[ContentPublicView]);
        const int height = splitter->GetSize().GetHeight();
        splitter->SetSashPosition(static_cast<int>(static_cast<float>(height) * kSashRatio), true);
    }
}

bool DeviceContentView::RkIsShown(int view) const {
    if (view < 0 || view > 4) return false;
    return GetSizer()->IsShown(sub_views_[view]);
}

void DeviceContentView::RkCheckAll(RkDataViewListCtrl* list, int column, bool value) {
    wxCHECK_RET(list != nullptr, "DeviceContentView::RkCheckAll():list != NULL failed");
    // The list sets every box at once and raises no event per row: one hint for all.
    BeginBulkCheck();
    list->SetAllToggleValues(value, column);
    EndBulkCheck(list, column, list->GetItemCount() > 0);
}

void DeviceContentView::RkInverseChecked(RkDataViewListCtrl* list, int column) {
    wxCHECK_RET(list != nullptr, "DeviceContentView::RkInverseChecked():list != NULL failed");
    BeginBulkCheck();
    list->InvertAllToggleValues(column);
    EndBulkCheck(list, column, list->GetItemCount() > 0);
}

void DeviceContentView::RkSelectAll(RkIconView* view, bool value) {
    wxCHECK_RET(view != nullptr, "DeviceContentView::RkSelectAll():view != NULL failed");
    const int count = view->GetItemCount();
    BeginBulkCheck();
    for (int item = 0; item < count; ++item) view->Select(item, value);
    EndBulkSelect(view, count > 0);
}

void DeviceContentView::RkInverseSelected(RkIconView* view) {
    wxCHECK_RET(view != nullptr, "DeviceContentView::RkInverseSelected():view != NULL failed");
    const int count = view->GetItemCount();
    BeginBulkCheck();
    for (int item = 0; item < count; ++item) view->Select(item, !view->IsSelected(item));
    EndBulkSelect(view, count > 0);
}

// Every changed box or icon selection raises an event, and the hint walks every row: while
// many boxes change at once the handlers let the events pass and the hint is asked once.
void DeviceContentView::BeginBulkCheck() {
    bulk_check_ = true;
}

void DeviceContentView::EndBulkCheck(RkDataViewListCtrl* list, int column, bool changed) {
    bulk_check_ = false;
    if (changed && column == kCheckColumn) StatusHintForList(list);
}

void DeviceContentView::EndBulkSelect(RkIconView* view, bool changed) {
    bulk_check_ = false;
    if (changed) StatusHintForIconView(view);
}

bool DeviceContentView::RkHitTest(RkDataViewListCtrl* list, wxDataViewItem& item,
                                  wxDataViewColumn* column) {
    wxCHECK_MSG(list != nullptr, false, "DeviceContentView::RkHitTest():list != NULL failed");
    const wxPoint mouse = list->GetMainWindow()->ScreenToClient(wxGetMousePosition());
    return list->GetItemRect(item, column).Contains(mouse);
}

void DeviceContentView::BindFilterSelectionChangedEvent() {
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnPublicSelectionChanged, this,
         ids::kPublicList);
    for (int id : {ids::kGenresFilterList, ids::kArtistsFilterList, ids::kAlbumsFilterList})
        Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnFilterSelectionChanged, this,
             id);
}

void DeviceContentView::UnBindFilterSelectionChangedEvent() {
    Unbind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnPublicSelectionChanged, this,
           ids::kPublicList);
    for (int id : {ids::kGenresFilterList, ids::kArtistsFilterList, ids::kAlbumsFilterList})
        Unbind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnFilterSelectionChanged, this,
               id);
}

void DeviceContentView::FillPublicListViewAfterFilter(RkDataViewListCtrl* list,
                                                      PublicListViewCopy& copy,
                                                      const wxString& value, int id) {
    wxCHECK_RET(list != nullptr,
                "DeviceContentView::FillPublicListViewAfterFilter():list != NULL failed");
    content_fill::AppendCopyRows(list, copy, content_fill::FilterCopy(copy, value, id));
}

// --- check rules -----------------------------------------------------------

void DeviceContentView::OnPublicColumnHeaderClicked(wxDataViewEvent& event) {
    if (event.GetColumn() != kCheckColumn) return;
    public_header_clear_ = !public_header_clear_;
    RkCheckAll(wxGetApp().public_list_view_, kCheckColumn, public_header_clear_);
}

void DeviceContentView::OnPictureColumnHeaderClicked(wxDataViewEvent& event) {
    if (event.GetColumn() != kCheckColumn) return;
    auto* list = wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl);
    if (list == nullptr) return;
    picture_header_clear_ = !picture_header_clear_;
    RkCheckAll(list, kCheckColumn, picture_header_clear_);
}

void DeviceContentView::OnPublicValueChanged(wxDataViewEvent& event) {
    if (bulk_check_ || event.GetColumn() != kCheckColumn) return;
    StatusHintForPublicList(wxGetApp().public_list_view_);
}

void DeviceContentView::OnPictureValueChanged(wxDataViewEvent& event) {
    if (bulk_check_ || event.GetColumn() != kCheckColumn) return;
    StatusHintForPictureList(wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl));
}

void DeviceContentView::CheckOnSelection(RkDataViewListCtrl* list) {
    if (list == nullptr) return;
    wxDataViewItemArray selected;
    list->GetSelections(selected);
    if (selected.size() == 1) {
        wxDataViewColumn* column = list->GetColumn(kCheckColumn);
        // A click on the check box toggles it by itself; anywhere else on the row checks it.
        if (!RkHitTest(list, selected[0], column)) {
            const int row = list->ItemToRow(selected[0]);
            NoteRuleCheck(list, row);
            list->SetToggleValue(true, row, kCheckColumn);
        }
    } else if (!selected.empty()) {
        // A selection may span the whole list (select all): one hint for all of it.
        BeginBulkCheck();
        for (const wxDataViewItem& item : selected) {
            const int row = list->ItemToRow(item);
            NoteRuleCheck(list, row);
            list->SetToggleValue(true, row, kCheckColumn);
        }
        EndBulkCheck(list, kCheckColumn, true);
    }
}

void DeviceContentView::NoteRuleCheck(RkDataViewListCtrl* list, int row) {
    if (list->GetToggleValue(row, kCheckColumn)) return;
    if (rule_checked_list_ == nullptr) {
        // The note lasts until the toolkit has finished the input event.
        CallAfter([this] {
            rule_checked_list_ = nullptr;
            rule_checked_rows_.clear();
        });
    } else if (rule_checked_list_ != list) {
        rule_checked_rows_.clear();
    }
    rule_checked_list_ = list;
    rule_checked_rows_.push_back(row);
}

void DeviceContentView::UndoRightPressSelection(RkDataViewListCtrl* list) {
    if (rule_checked_list_ == list && !rule_checked_rows_.empty()) {
        BeginBulkCheck();
        for (int row : rule_checked_rows_) list->SetToggleValue(false, row, kCheckColumn);
        EndBulkCheck(list, kCheckColumn, true);
        rule_checked_rows_.clear();
    }
    list->RkRestoreSettledSelection();
}

void DeviceContentView::OnPublicSelectionChanged(wxDataViewEvent& event) {
    CheckOnSelection(wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl));
}

void DeviceContentView::OnPictureSelectionChanged(wxDataViewEvent& event) {
    CheckOnSelection(wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl));
}

void DeviceContentView::OnPictureIconItemSelected(wxListEvent& event) {
    if (bulk_check_) return;
    IconHint(dynamic_cast<RkIconView*>(event.GetEventObject()));
}

void DeviceContentView::OnPictureIconItemDeselected(wxListEvent& event) {
    if (bulk_check_) return;
    IconHint(dynamic_cast<RkIconView*>(event.GetEventObject()));
}

// A click that clears a large selection changes thousands of icons with one event each,
// and the hint walks the whole selection: inside such a batch it is asked once, when the
// batch is over.
void DeviceContentView::IconHint(RkIconView* view) {
    if (view == nullptr) return;
    if (!view->RkInBatch()) {
        StatusHintForIconView(view);
        return;
    }
    icon_hint_view_ = view;
    if (icon_hint_pending_) return;
    icon_hint_pending_ = true;
    CallAfter([this] {
        icon_hint_pending_ = false;
        StatusHintForIconView(icon_hint_view_);
    });
}

// --- pop-up menus ----------------------------------------------------------

void DeviceContentView::PopupCheckMenu(wxWindow* window, const wxPoint& position) {
    std::unique_ptr<wxMenu> menu(CreateCheckMenu());
    window->PopupMenu(menu.get(), position);
}

void DeviceContentView::OnPublicRightDown(wxMouseEvent& event) {
    PopupCheckMenu(static_cast<wxWindow*>(event.GetEventObject()), event.GetPosition());
}

void DeviceContentView::OnPictureRightDown(wxMouseEvent& event) {
    PopupCheckMenu(static_cast<wxWindow*>(event.GetEventObject()), event.GetPosition());
}

// GTK's tree view turns a right-button press on its rows or on its empty area into a
// context-menu event, and one on a column header into a header right click, and the
// right-button handlers above never see those presses; they still get presses elsewhere
// on the control. Handled here, the press goes no further, so one press opens one menu.
// A header click carries no position: the menu then opens at the pointer.
//
// A right press on a row that is not selected selects it first, and the selection rule
// checks it: the press takes back both, so that it opens the menu and changes nothing else.
void DeviceContentView::OnListContextMenu(wxDataViewEvent& event) {
    auto* list = wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl);
    if (list == nullptr) return;
    if (event.GetEventType() == wxEVT_DATAVIEW_ITEM_CONTEXT_MENU) UndoRightPressSelection(list);
    PopupCheckMenu(list, event.GetPosition());
}

void DeviceContentView::OnPictureIconItemRightClick(wxListEvent& event) {
    auto* view = dynamic_cast<RkIconView*>(event.GetEventObject());
    if (view == nullptr) return;
    PopupCheckMenu(view, view->ScreenToClient(wxGetMousePosition()));
}

// --- filters ---------------------------------------------------------------

void DeviceContentView::OnFilterSelectionChanged(wxDataViewEvent& event) {
    auto* filter = wxDynamicCast(event.GetEventObject(), RkDataViewListCtrl);
    if (filter == nullptr) return;
    wxDataViewItemArray selected;
    filter->GetSelections(selected);
    if (selected.empty()) return;
    const wxString value = filter->GetTextValue(filter->ItemToRow(selected[0]), kFilterValueColumn);
    RkDataViewListCtrl* list = wxGetApp().public_list_view_;
    if (list == nullptr) return;
    {
        RkDataViewListCtrl::Batch batch(list);
        list->DeleteAllItems();
        FillPublicListViewAfterFilter(list, AppData::public_list_view_copy_, value, event.GetId());
    }
    // The rows on screen are new: a hint about the old ones would be wrong.
    StatusHintForPublicList(list);
}
