// The left pane: its controls, and the start and end of a device detection.
#include "window/client/left_pane.h"

#include <future>
#include <iterator>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/catalog_category.h"
#include "data/ids.h"
#include "data/list_columns.h"
#include "data/load_picture_info.h"
#include "data/menu_item_data.h"
#include "data/navigation_tree_ctrl_data.h"
#include "data/picture_icon_view_data.h"
#include "data/selection_combo_box_data.h"
#include "thread/do_detect_device.h"
#include "thread/do_load_camera_roll_picture.h"
#include "thread/do_load_photo_picture.h"
#include "thread/hand_off.h"
#include "util/image_util.h"
#include "util/plist_reader.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/content_list_fill.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(LeftPane, RkSkinnedPanel)
    EVT_BUTTON(ids::kRefreshButton,          LeftPane::OnRefreshButtonClicked)
    EVT_THREAD(ids::kDetectionFinished,      LeftPane::OnDetectDeviceCompleted)
    EVT_COMBOBOX(ids::kDeviceChooser,        LeftPane::OnSelectionComboBoxSelected)
    EVT_TREE_SEL_CHANGED(ids::kNavigationTree,     LeftPane::OnNavigationTreeCtrlChanged)
    EVT_TREE_ITEM_RIGHT_CLICK(ids::kNavigationTree, LeftPane::OnNavigationTreeCtrlRightClick)
    EVT_THREAD(ids::kDetectionWarning,       LeftPane::OnDetectDeviceWarning)
    EVT_THREAD(ids::kNextCameraRollPicture,  LeftPane::OnGetLoadCameraRollPictureInfo)
    EVT_THREAD(ids::kCameraRollThumbnail,    LeftPane::OnUpdateCameraRollIconView)
    EVT_THREAD(ids::kNextPhotoPicture,       LeftPane::OnGetLoadPhotoPictureInfo)
    EVT_THREAD(ids::kPhotoThumbnail,         LeftPane::OnUpdatePhotoIconView)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

void SetStatus(const wxString& text) {
    StatusBar* status = wxGetApp().status_bar_;
    if (status && status->status_text_) status->RkSetStatusText(text);
}

// Unlocks what RkDetectDevice locked.
void ReleaseControls() {
    TrovelApp& app = wxGetApp();
    if (app.refresh_button_) app.refresh_button_->Enable();
    if (app.tool_bar_) {
        app.tool_bar_->RkEnableAllButton();
        app.tool_bar_->RkEnableAllMenuItem(true);
        app.tool_bar_->RkEnableSearchEntry();
    }
}

}  // namespace

LeftPane::LeftPane(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                   const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER,
                     wxASCII_STR(wxPanelNameStr)),
      background_(background) {
    RkSetBackgroundBitmap(background_.get());
    TrovelApp& app = wxGetApp();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* chooser_row = new wxBoxSizer(wxHORIZONTAL);
    app.selection_combo_box_ =
        new wxComboBox(this, ids::kDeviceChooser, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       0, nullptr, wxCB_READONLY | wxCB_SORT);
    chooser_row->Add(app.selection_combo_box_, 1, wxEXPAND | wxLEFT, 2);
    app.refresh_button_ =
        new wxButton(this, ids::kRefreshButton, "Refresh", wxDefaultPosition, wxSize(65, 25), 0);
    chooser_row->Add(app.refresh_button_, 0, wxEXPAND | wxLEFT, 5);
    sizer->Add(chooser_row, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);

    app.navigation_tree_ctrl_ =
        new wxTreeCtrl(this, ids::kNavigationTree, wxDefaultPosition, wxDefaultSize,
                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    sizer->Add(app.navigation_tree_ctrl_, 1, wxEXPAND | wxLEFT, 2);
    app.navigation_tree_ctrl_->Bind(wxEVT_RIGHT_DOWN, &LeftPane::OnNavigationTreeRightDown, this);
    sizer->AddSpacer(5);
    SetSizer(sizer);
    CreateNavigationImageList();
}

LeftPane::~LeftPane() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

void LeftPane::RkDetectDevice() {
    if (!AppData::RkBeginDetection()) return;  // the frame is closing
    TrovelApp& app = wxGetApp();
    if (app.refresh_button_) app.refresh_button_->Disable();
    if (app.tool_bar_) {
        app.tool_bar_->RkDisableAllButton();
        app.tool_bar_->RkEnableAllMenuItem(false);
        app.tool_bar_->RkDisableSearchEntry();
    }
    if (app.right_pane_) app.right_pane_->RkShowView(RightPaneNoDeviceView);
    SetStatus("Detecting ...");
    // Both hold records that share the devices the detection is about to release.
    if (app.navigation_tree_ctrl_) app.navigation_tree_ctrl_->DeleteAllItems();
    if (app.selection_combo_box_ && !app.selection_combo_box_->IsListEmpty())
        app.selection_combo_box_->Clear();
    // The content list and its saved copy refer to items of those devices' lists.
    ClearPublicList();

    auto* thread = new DoDetectDevice();
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
        // A detached thread that never ran must be deleted by its creator.
        delete thread;
        ReleaseControls();
        SetStatus(wxEmptyString);
        AppData::RkEndDetection(app.main_frame_);
    }
}

void LeftPane::OnRefreshButtonClicked(wxCommandEvent&) {
    RkDetectDevice();
}

void LeftPane::OnDetectDeviceCompleted(wxThreadEvent&) {
    if (AppData::IsClosing()) return;  // the frame is about to be destroyed
    TrovelApp& app = wxGetApp();
    wxComboBox* chooser = app.selection_combo_box_;
    {
        wxMutexLocker lock(AppData::current_device_list_lock_);
        const CurrentDeviceList& list = AppData::current_device_list_;
        if (list.count > 0 && chooser) {
            for (int i = 0; i < list.count; ++i) {
                const DeviceContext& slot = list.devices[i];
                if (!slot.connected) continue;
                auto* data = new SelectionComboBoxData;
                data->device_context = slot;
                data->device_index = i;
                // A name's line breaks would make the chooser's rows grow.
                chooser->Append(RkStringHelper::MakeSingleLine(slot.name), data);
            }
        }
    }
    if (chooser && !chooser->IsListEmpty()) {
        chooser->SetSelection(0);
        // Exactly what the user choosing the first entry would send.
        wxCommandEvent chosen(wxEVT_COMBOBOX, ids::kDeviceChooser);
        chosen.SetEventObject(chooser);
        chosen.SetInt(0);
        chosen.SetString(chooser->GetString(0));
        ProcessWindowEvent(chosen);
    }
    SetStatus(wxEmptyString);
    ReleaseControls();
}

void LeftPane::OnDetectDeviceWarning(wxThreadEvent& event) {
    // No warnings for a frame that is closing: it may be destroyed under the box.
    if (AppData::IsClosing()) return;
    pending_warnings_.push_back(event.GetString());
    // A warning that arrives while one is on screen (the box runs its own event loop)
    // waits its turn here instead of opening a second box on top.
    if (showing_warning_) return;
    showing_warning_ = true;
    while (!pending_warnings_.empty()) {
        if (AppData::IsClosing()) break;
        const wxString text = pending_warnings_.front();
        pending_warnings_.pop_front();
        wxMessageBox(text, "Warn!", wxOK | wxCENTRE, nullptr);
    }
    pending_warnings_.clear();
    showing_warning_ = false;
}

void LeftPane::OnSelectionComboBoxSelected(wxCommandEvent& event) {
    AppData::RkNextPictureGenerations();
    auto* chooser = wxGetApp().selection_combo_box_;
    const int entry = event.GetInt();
    if (!chooser || entry < 0 || entry >= static_cast<int>(chooser->GetCount())) return;
    auto* data = static_cast<SelectionComboBoxData*>(chooser->GetClientObject(entry));
    if (!data) return;
    {
        wxMutexLocker lock(AppData::current_device_list_lock_);
        AppData::current_device_list_.selected = data->device_index;
    }
    ShowDevice(*data);
}

// --- Navigation tree and content lists -------------------------------------------------

namespace {

// The device images come first in the navigation image list, one per device type
// (DeviceInfoView::GetDeviceType), then one image per category in table order.
const char* const kDeviceImages[] = {
    "image/client/navigation/ipad.png",
    "image/client/navigation/iphone.png",
    "image/client/navigation/ipod.png",
    "image/client/navigation/unknow.png",
};
constexpr int kUnknownDeviceImage = 3;

// Every navigation image, in image-list order.
std::vector<const char*> NavigationImages() {
    std::vector<const char*> entries(std::begin(kDeviceImages), std::end(kDeviceImages));
    for (const CatalogCategory& category : kCatalogCategories) entries.push_back(category.image);
    return entries;
}

// The image of a CatalogType in the navigation image list; a book catalog and a playlist
// share the image of their category.
int CategoryImage(int type) {
    const CatalogCategory* category = FindCategory(type);
    return category ? static_cast<int>(std::size(kDeviceImages)) + CategoryPosition(*category)
                    : kUnknownDeviceImage;
}

// The size of every navigation image, which the list rows' type icons share.
const wxSize kNavigationImageSize(16, 16);

// The type icon of a CatalogType's list rows: its category's image.
wxBitmap CategoryIcon(int type) {
    const CatalogCategory* category = FindCategory(type);
    return category ? ImageUtil::FitToSize(
                          ImageUtil::GetBitmapResource(category->image, wxBITMAP_TYPE_PNG),
                          kNavigationImageSize)
                    : wxNullBitmap;
}

// A tree row is one line: a line break in a device's name would make every row as tall,
// for good.
wxString CountLabel(const wxString& word, uint64_t count) {
    return wxString::Format("%s (%llu)", RkStringHelper::MakeSingleLine(word),
                            static_cast<unsigned long long>(count));
}

// The pop-up command of a node of `type`, or the empty text when it has none.
wxString PopupLabel(int type) {
    const CatalogCategory* category = FindCategory(type);
    if (category == nullptr) return wxString();
    return category->type == type ? ExportAllLabel(*category)
                                  : wxString(category->group_export_label);
}

}  // namespace

void LeftPane::CreateNavigationImageList() {
    auto* images = new wxImageList(kNavigationImageSize.x, kNavigationImageSize.y, true);
    for (const char* entry : NavigationImages()) {
        wxBitmap bitmap = ImageUtil::GetBitmapResource(entry, wxBITMAP_TYPE_PNG);
        // A missing theme entry keeps its place, so later indices stay right.
        if (!bitmap.IsOk()) bitmap = wxBitmap(kNavigationImageSize);
        images->Add(ImageUtil::FitToSize(bitmap, images->GetSize()));
    }
    if (wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_)
        tree->AssignImageList(images);
    else
        delete images;
}

void LeftPane::ClearPictureViews() {
    TrovelApp& app = wxGetApp();
    if (app.camera_roll_list_view_) app.camera_roll_list_view_->DeleteAllItems();
    if (app.photo_list_view_) app.photo_list_view_->DeleteAllItems();
    if (app.camera_roll_icon_view_) content_fill::ClearIconView(app.camera_roll_icon_view_);
    if (app.photo_icon_view_) content_fill::ClearIconView(app.photo_icon_view_);
}

void LeftPane::ShowDevice(const SelectionComboBoxData& data) {
    TrovelApp& app = wxGetApp();
    wxTreeCtrl* tree = app.navigation_tree_ctrl_;
    if (!tree) return;
    const DeviceContext& device = data.device_context;

    // Nothing of the previous device may stay in the picture views, even when this
    // device has no such list.
    ClearPictureViews();

    tree->DeleteAllItems();
    const int device_image = DeviceInfoView::GetDeviceType(device.info);
    const wxTreeItemId root =
        tree->AddRoot(RkStringHelper::MakeSingleLine(device.name), device_image, device_image,
                      new NavigationTreeCtrlData(0, kCatalogDevice, device.info));

    auto add = [&](const wxTreeItemId& parent, const wxString& label, uint64_t count, int type,
                   plist_t node) {
        const int image = CategoryImage(type);
        return tree->AppendItem(
            parent, CountLabel(label, count), image, image,
            new NavigationTreeCtrlData(static_cast<uint32_t>(count), type, node));
    };
    for (const CatalogCategory& category : kCatalogCategories) {
        plist_t list = device.*category.list;
        if (!list) continue;
        if (category.group_type == kCatalogDevice) {
            add(root, category.label, PlistReader::Uint(list, "number"), category.type, list);
        } else {
            // Entries that are not dictionaries are no catalogs or playlists.
            const std::vector<plist_t> groups = PlistReader::ArrayDicts(list);
            const wxTreeItemId parent =
                add(root, category.label, groups.size(), category.type, list);
            for (plist_t group : groups)
                add(parent, PlistReader::Text(group, category.group_name_key),
                    PlistReader::Uint(group, "number"), category.group_type, group);
        }
        if (category.type == kCatalogCameraRoll) {
            if (app.camera_roll_list_view_)
                FillWithCameraRollList(app.camera_roll_list_view_, list);
            if (app.camera_roll_icon_view_) FillWithPictureList(app.camera_roll_icon_view_, list);
            StartCameraRollPictureLoader();
        } else if (category.type == kCatalogPhoto) {
            if (app.photo_list_view_) FillWithPhotoList(app.photo_list_view_, list);
            if (app.photo_icon_view_) FillWithPictureList(app.photo_icon_view_, list);
            StartPhotoPictureLoader();
        }
    }

    tree->ExpandAll();
    tree->SelectItem(root);

    SetStatus(wxEmptyString);
    if (app.device_info_view_) app.device_info_view_->UpdateDeviceInfo(device.info);
    if (app.right_pane_) app.right_pane_->RkShowView(RightPaneDeviceInfoView);
}

void LeftPane::StartCameraRollPictureLoader() {
    StartPictureLoader(new DoLoadCameraRollPicture(this, wxGetApp().main_frame_),
                       PictureLoader::CameraRoll());
}

void LeftPane::StartPhotoPictureLoader() {
    StartPictureLoader(new DoLoadPhotoPicture(this, wxGetApp().main_frame_),
                       PictureLoader::Photo());
}

void LeftPane::StartPictureLoader(PictureLoader* loader, const PictureLoader::Kind& kind) {
    // Counted before it runs, so that a close of the frame waits for its end.
    if (!AppData::RkBeginWorker()) {
        delete loader;
        return;
    }
    {
        wxMutexLocker lock(kind.count_lock);
        loader->generation = kind.count;
    }
    if (loader->Create() != wxTHREAD_NO_ERROR || loader->Run() != wxTHREAD_NO_ERROR) {
        // A detached thread that never ran must be deleted by its creator; the view
        // keeps its placeholders.
        delete loader;
        AppData::RkEndWorker(wxGetApp().main_frame_);
    }
}

// --- Thumbnails ---------------------------------------------------------------------

void LeftPane::OnGetLoadCameraRollPictureInfo(wxThreadEvent& event) {
    AnswerPictureRequest(PictureLoader::CameraRoll(), wxGetApp().camera_roll_icon_view_,
                         ContentCameraRollIconView, event);
}

void LeftPane::OnUpdateCameraRollIconView(wxThreadEvent& event) {
    TakeThumbnail(PictureLoader::CameraRoll(), wxGetApp().camera_roll_icon_view_, event);
}

void LeftPane::OnGetLoadPhotoPictureInfo(wxThreadEvent& event) {
    AnswerPictureRequest(PictureLoader::Photo(), wxGetApp().photo_icon_view_, ContentPhotoIconView,
                         event);
}

void LeftPane::OnUpdatePhotoIconView(wxThreadEvent& event) {
    TakeThumbnail(PictureLoader::Photo(), wxGetApp().photo_icon_view_, event);
}

namespace {

PictureIconViewData* IconRecord(RkIconView* view, long item) {
    return reinterpret_cast<PictureIconViewData*>(view->GetItemData(item));
}

bool IsCurrentGeneration(const PictureLoader::Kind& kind, int generation) {
    wxMutexLocker lock(kind.count_lock);
    return kind.count == generation;
}

}  // namespace

void LeftPane::AnswerPictureRequest(const PictureLoader::Kind& kind, RkIconView* view, int sub_view,
                                    wxThreadEvent& event) {
    HandOffReply reply(kind.begin_lock, kind.begin_cond, event);
    auto* info = reply.Payload<LoadPictureInfo>();
    // An outdated loader is answered nothing: it ends at its own check.
    if (info == nullptr || !IsCurrentGeneration(kind, info->generation)) return;
    TrovelApp& app = wxGetApp();
    if (view == nullptr || app.right_pane_ == nullptr || app.device_content_view_ == nullptr ||
        IsAllPictureShow(view)) {
        info->all_loaded = true;
        return;
    }
    info->all_loaded = false;
    long item = -1;
    if (app.right_pane_->RkIsShown(RightPaneDeviceContentView) &&
        app.device_content_view_->RkIsShown(sub_view)) {
        // The pictures on screen first: from the top row's first item on.
        const wxSize spacing = view->GetItemSpacing();
        int flags = 0;
        item = view->HitTest(wxPoint(spacing.x - 67, 5), flags);
        if (item < 0) item = view->HitTest(wxPoint(spacing.x - 67, spacing.y - 85), flags);
        item = GetFirstInvisibleItem(view, item);
    }
    if (item < 0) item = GetFirstInvisibleItem(view, 0);
    info->no_item = item < 0;
    if (item < 0) return;
    info->index = static_cast<int>(item);
    info->path = IconRecord(view, item)->path;
}

void LeftPane::TakeThumbnail(const PictureLoader::Kind& kind, RkIconView* view,
                             wxThreadEvent& event) {
    HandOffReply reply(kind.end_lock, kind.end_cond, event);
    auto* info = reply.Payload<LoadPictureInfo>();
    // An outdated thumbnail belongs to views that have been refilled since: dropped.
    if (info == nullptr || !IsCurrentGeneration(kind, info->generation) || view == nullptr) return;
    if (info->index < 0 || info->index >= view->GetItemCount()) return;
    PictureIconViewData* record = IconRecord(view, info->index);
    if (record == nullptr) return;
    // Handled, with or without a thumbnail: it is not asked for again.
    record->loaded = true;
    RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
    // The list keeps its own compressed copy; nothing here keeps the worker's image.
    if (info->loaded_ok && images != nullptr &&
        images->Replace(record->image_index, info->thumbnail))
        view->RefreshItem(info->index);
}

long LeftPane::GetFirstInvisibleItem(RkIconView* view, long start) {
    const long count = view->GetItemCount();
    if (start < 0 || start >= count) return -1;
    for (long item = start; item < count; ++item) {
        const PictureIconViewData* record = IconRecord(view, item);
        // An item without a record has nothing to load.
        if (record != nullptr && !record->loaded) return item;
    }
    return -1;
}

bool LeftPane::IsAllPictureShow(RkIconView* view) {
    return GetFirstInvisibleItem(view, 0) == -1;
}

void LeftPane::OnNavigationTreeCtrlChanged(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    SetStatus(wxEmptyString);
    TrovelApp& app = wxGetApp();
    wxTreeCtrl* tree = app.navigation_tree_ctrl_;
    auto* data = tree ? dynamic_cast<NavigationTreeCtrlData*>(tree->GetItemData(item)) : nullptr;
    if (!data) return;
    const int type = data->catalog_type;
    plist_t node = data->list_node;
    if (type < kCatalogDevice || type > kCatalogPhoto) return;

    if (type == kCatalogDevice) {
        if (app.device_info_view_) app.device_info_view_->UpdateDeviceInfo(node);
        if (app.right_pane_) app.right_pane_->RkShowView(RightPaneDeviceInfoView);
    } else if (type == kCatalogCameraRoll) {
        if (app.right_pane_) app.right_pane_->RkShowView(RightPaneCameraRollIconView);
        if (app.tool_bar_ && app.camera_roll_icon_view_)
            app.tool_bar_->RkSetStatusHintWhenPictureCheck(app.camera_roll_icon_view_);
    } else if (type == kCatalogPhoto) {
        if (app.right_pane_) app.right_pane_->RkShowView(RightPanePhotoIconView);
        if (app.tool_bar_ && app.photo_icon_view_)
            app.tool_bar_->RkSetStatusHintWhenPictureCheck(app.photo_icon_view_);
    } else {
        FillPublicList(type, node);
        if (app.right_pane_) app.right_pane_->RkShowView(RightPanePublicView);
    }
}

void LeftPane::FillPublicList(int type, plist_t node) {
    TrovelApp& app = wxGetApp();
    RkDataViewListCtrl* list = app.public_list_view_;
    if (!list) return;
    if (app.device_content_view_) app.device_content_view_->UnBindFilterSelectionChangedEvent();
    RkDataViewListCtrl* filters[] = {app.genres_filter_list_view_, app.artists_filter_list_view_,
                                     app.albums_filter_list_view_};
    std::vector<int> columns;
    for (RkDataViewListCtrl* filter : filters)
        if (filter) columns.push_back(FilterColumnOf(filter->GetId()));
    std::future<std::vector<std::vector<wxString>>> values;
    {
        RkDataViewListCtrl::Batch batch(list);
        list->DeleteAllItems();
        FillContentList(list, node, type);
        AppData::public_list_view_copy_.Clear();
        SaveToPublicListViewCopy(list, AppData::public_list_view_copy_);
        // The three filter lists come from one pass over the saved rows, which are the
        // list's, made while the toolkit takes in the new rows at the end of the batch.
        values = content_fill::FilterValueListsAsync(AppData::public_list_view_copy_,
                                                     std::move(columns));
    }
    std::vector<std::vector<wxString>> lists = values.get();
    size_t next = 0;
    for (RkDataViewListCtrl* filter : filters) {
        if (!filter) continue;
        RkDataViewListCtrl::Batch batch(filter);
        filter->DeleteAllItems();
        content_fill::AppendFilterRows(filter, std::move(lists[next++]));
    }
    if (app.device_content_view_) app.device_content_view_->BindFilterSelectionChangedEvent();
}

void LeftPane::ClearPublicList() {
    TrovelApp& app = wxGetApp();
    if (app.device_content_view_) app.device_content_view_->UnBindFilterSelectionChangedEvent();
    for (RkDataViewListCtrl* list : {app.public_list_view_, app.genres_filter_list_view_,
                                     app.artists_filter_list_view_, app.albums_filter_list_view_})
        if (list) list->DeleteAllItems();
    AppData::public_list_view_copy_.Clear();
    if (app.device_content_view_) app.device_content_view_->BindFilterSelectionChangedEvent();
}

// GTK's tree selects the node under a right press before it reports the right click, and
// the selection would refill the content list only to open a menu. The press stops here
// and the node under the pointer gets its right click without being selected.
void LeftPane::OnNavigationTreeRightDown(wxMouseEvent& event) {
    wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_;
    int flags = 0;
    const wxTreeItemId item = tree ? tree->HitTest(event.GetPosition(), flags) : wxTreeItemId();
    if (!item.IsOk()) return;
    wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, item);
    click.SetPoint(event.GetPosition());
    tree->GetEventHandler()->ProcessEvent(click);
}

void LeftPane::OnNavigationTreeCtrlRightClick(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_;
    auto* data = tree ? dynamic_cast<NavigationTreeCtrlData*>(tree->GetItemData(item)) : nullptr;
    if (!data || data->catalog_type == kCatalogDevice) return;
    std::unique_ptr<wxMenu> menu(CreateNavigationPopupMenu(data->catalog_type, data->list_node));
    // Returns once the menu has closed and its command, if any, has been handled.
    tree->PopupMenu(menu.get());
}

wxMenu* LeftPane::CreateNavigationPopupMenu(int type, void* node) {
    auto* menu = new wxMenu;
    const wxString label = PopupLabel(type);
    if (label.empty()) return menu;
    const int id = ExportCommandId(type);
    menu->Append(id, label, wxEmptyString);
    if (ToolBar* tool_bar = wxGetApp().tool_bar_) {
        // One book catalog or playlist travels with the binding, which owns it and
        // deletes it with the menu.
        wxObject* user_data = FindCategory(type)->type != type
                                  ? new MenuItemData(static_cast<plist_t>(node))
                                  : nullptr;
        menu->Bind(wxEVT_MENU, &ToolBar::OnMenuExportCatalog, tool_bar, id, id, user_data);
    }
    return menu;
}

void LeftPane::FillContentList(RkDataViewListCtrl* list, plist_t node, int type) {
    content_fill::AppendContentItems(list, node, type, CategoryIcon(type));
}

void LeftPane::FillWithMusicList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogMusic);
}

void LeftPane::FillWithMovieList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogMovie);
}

void LeftPane::FillWithTVShowList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogTVShow);
}

void LeftPane::FillWithPodcastList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogPodcast);
}

void LeftPane::FillWithAudiobookList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogAudiobook);
}

void LeftPane::FillWithBookList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogBook);
}

void LeftPane::FillWithSubBookList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogSubBook);
}

void LeftPane::FillWithRingtoneList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogRingtone);
}

void LeftPane::FillWithPlaylistList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogPlaylist);
}

void LeftPane::FillWithSubPlaylistList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogSubPlaylist);
}

void LeftPane::FillWithVoiceMemoList(RkDataViewListCtrl* list, void* node) {
    FillContentList(list, static_cast<plist_t>(node), kCatalogVoiceMemo);
}

void LeftPane::FillWithCameraRollList(RkDataViewListCtrl* list, void* node) {
    content_fill::AppendPictureRows(list, CategoryIcon(kCatalogCameraRoll),
                                    content_fill::PictureRows(node));
}

void LeftPane::FillWithPhotoList(RkDataViewListCtrl* list, void* node) {
    content_fill::AppendPictureRows(list, CategoryIcon(kCatalogPhoto),
                                    content_fill::PictureRows(node));
}

void LeftPane::FillWithPictureList(RkIconView* view, void* node) {
    content_fill::FillIconView(
        view, node,
        ImageUtil::GetBitmapResource("image/client/picture-view/unload_picture.png",
                                     wxBITMAP_TYPE_PNG));
}

bool LeftPane::HasItemInListView(wxString value, RkDataViewListCtrl* list, int column) {
    const int count = list->GetItemCount();
    for (int row = 0; row < count; ++row)
        if (list->GetTextValue(row, column) == value) return true;
    return false;
}

void LeftPane::FillFilterListView(RkDataViewListCtrl* filter, RkDataViewListCtrl* source,
                                  int column) {
    content_fill::FillFilterList(filter, source, column);
}

void LeftPane::SaveToPublicListViewCopy(RkDataViewListCtrl* list, PublicListViewCopy& copy) {
    content_fill::SaveRows(list, copy);
}
