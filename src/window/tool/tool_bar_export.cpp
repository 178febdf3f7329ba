// The GUI side of an export run: gathering the items, the folder question, the progress
// dialog, the answers to the worker's hand-offs and the end of the run.
#include <functional>

#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/catalog_category.h"
#include "data/export_catalog_info.h"
#include "data/export_result.h"
#include "data/file_exist_data.h"
#include "data/ids.h"
#include "data/menu_item_data.h"
#include "data/option_data.h"
#include "data/public_list_view_data.h"
#include "thread/do_export_device_file.h"
#include "thread/hand_off.h"
#include "util/app_util.h"
#include "util/file_placement.h"
#include "util/rk_string_helper.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_view.h"
#include "window/client/device_content_view.h"
#include "window/client/right_pane.h"
#include "window/dialog/file_exist_dialog.h"
#include "window/tool/export_list_builder.h"
#include "window/tool/tool_bar.h"

namespace {

// The generic progress dialog starts a modal loop of its own when it reaches its maximum,
// so a run keeps it below.
constexpr int kProgressMaximum = 10000;

/// The progress dialog's value for the worker's 0 to 10000.
int ShownProgress(int value) {
    if (value == kProgressMaximum) return kProgressMaximum - 1;
    return value >= 0 && value < kProgressMaximum ? value : 0;
}

/// The progress dialog's item text, found by the text it was created with.
wxStaticText* ItemLabel(wxProgressDialog* dialog, const wxString& initial) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            if (label->GetLabel() == initial) return label;
    return nullptr;
}

/// Keeps the dialog at its present size for the whole run. The generic progress dialog
/// re-fits itself to a longer message, which would move Cancel while the user aims at it;
/// the item text gets the dialog's whole width instead and is cut to fit it.
void HoldProgressDialogSize(wxProgressDialog* dialog, wxStaticText* label) {
    const wxSize size = dialog->GetSize();
    dialog->SetSizeHints(size, size);
    if (label == nullptr) return;
    const int margin = label->GetPosition().x;
    label->SetWindowStyleFlag(label->GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
    const wxSize text(dialog->GetClientSize().GetWidth() - 2 * margin,
                      label->GetSize().GetHeight());
    label->SetMinSize(text);
    label->SetMaxSize(text);
    label->SetSize(text);
    dialog->Layout();
}

/// The item text of a dialog whose size is held, or null.
wxStaticText* HeldItemLabel(wxProgressDialog* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            if (label->HasFlag(wxST_NO_AUTORESIZE)) return label;
    return nullptr;
}

/// The selected device's slot, or null when none was detected.
DeviceContext* SelectedDevice() {
    CurrentDeviceList& list = AppData::current_device_list_;
    if (list.selected < 0 || list.selected >= list.count) return nullptr;
    return &list.devices[list.selected];
}

/// Ends the running progress dialog's modal loop and forgets it.
void EndProgressDialog() {
    TrovelApp& app = wxGetApp();
    wxProgressDialog* dialog = app.progress_dialog_;
    app.progress_dialog_ = nullptr;
    if (dialog != nullptr && dialog->IsModal()) dialog->EndModal(0);
}

/// Replaces the folder chooser in tests (the toolkit's chooser reports its path only
/// after a real answer).
std::function<wxString(const wxString&)> g_choose_folder;

/// Asks for the run's folder, proposing `proposed`; empty when the user cancels.
wxString ChooseFolder(const wxString& proposed) {
    wxDirDialog chooser(wxGetApp().main_frame_, "Select export folder", proposed, 0);
    chooser.Centre(wxBOTH);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

/// Starts a run of `info` when it holds an item; deletes it otherwise.
void StartOrDiscard(ToolBar* tool_bar, ExportCatalogInfo* info) {
    if (info->items.IsEmpty()) {
        delete info;
        return;
    }
    tool_bar->RkExportDeviceFileByCatalog(info);
}

}  // namespace

namespace {

/// The run of what the shown content sub-view has checked or selected, or with
/// `fall_back` all of it when nothing is; null when no sub-view is shown.
ExportCatalogInfo* GatherFromSubView(bool fall_back) {
    TrovelApp& app = wxGetApp();
    DeviceContentView* view = app.device_content_view_;
    if (view == nullptr) return nullptr;
    if (view->RkIsShown(ContentPublicView)) {
        RkDataViewListCtrl* list = app.public_list_view_;
        int type = 0;
        if (list != nullptr && list->GetItemCount() > 0)
            if (auto* data = dynamic_cast<PublicListViewData*>(list->GetRowData(0)))
                type = data->catalog_type;
        auto* info = new ExportCatalogInfo(type);
        ExportListBuilder::GetExportListFromPublicCheckedItem(info->items, list);
        if (fall_back && info->items.IsEmpty())
            ExportListBuilder::GetExportListFromPublicItem(info->items, list);
        return info;
    }
    // The picture sub-views in the order they are looked at; the thumbnails' selection
    // stands for the check boxes.
    const struct {
        int sub_view;
        CatalogType type;
        RkIconView* TrovelApp::*icons;
        RkDataViewListCtrl* TrovelApp::*list;
    } kPictureViews[] = {
        {ContentCameraRollIconView, kCatalogCameraRoll, &TrovelApp::camera_roll_icon_view_,
         nullptr},
        {ContentCameraRollListView, kCatalogCameraRoll, nullptr,
         &TrovelApp::camera_roll_list_view_},
        {ContentPhotoIconView, kCatalogPhoto, &TrovelApp::photo_icon_view_, nullptr},
        {ContentPhotoListView, kCatalogPhoto, nullptr, &TrovelApp::photo_list_view_},
    };
    for (const auto& picture : kPictureViews) {
        if (!view->RkIsShown(picture.sub_view)) continue;
        auto* info = new ExportCatalogInfo(picture.type);
        if (picture.icons != nullptr) {
            RkIconView* icons = app.*picture.icons;
            ExportListBuilder::GetExportListFromPictureSelectedItem(info->items, icons);
            if (fall_back && info->items.IsEmpty())
                ExportListBuilder::GetExportListFromPictureItem(info->items, icons);
        } else {
            RkDataViewListCtrl* list = app.*picture.list;
            ExportListBuilder::GetExportListFromPictureCheckedItem(info->items, list);
            if (fall_back && info->items.IsEmpty())
                ExportListBuilder::GetExportListFromPictureItem(info->items, list);
        }
        return info;
    }
    return nullptr;
}

}  // namespace

void ToolBar::OnExportButtonClicked(wxCommandEvent&) {
    TrovelApp& app = wxGetApp();
    ExportCatalogInfo* info = nullptr;
    if (app.right_pane_ != nullptr && app.right_pane_->RkIsShown(RightPaneDeviceContentView)) {
        info = GatherFromSubView(true);
    } else {
        // Nothing chosen to look at: the selected device's whole music.
        info = new ExportCatalogInfo(kCatalogMusic);
        if (const DeviceContext* device = SelectedDevice())
            ExportListBuilder::GetExportList(info->items, device->music_list);
    }
    if (info != nullptr) StartOrDiscard(this, info);
}

void ToolBar::OnMenuExportChecked(wxCommandEvent&) {
    TrovelApp& app = wxGetApp();
    if (app.right_pane_ == nullptr || !app.right_pane_->RkIsShown(RightPaneDeviceContentView))
        return;
    if (ExportCatalogInfo* info = GatherFromSubView(false)) StartOrDiscard(this, info);
}

void ToolBar::OnMenuExportCatalog(wxCommandEvent& event) {
    const int type = event.GetId() - ids::kExportCatalogBase;
    const CatalogCategory* category = FindCategory(type);
    if (category == nullptr || event.GetId() < ids::kExportCatalogFirst ||
        event.GetId() > ids::kExportCatalogLast)
        return;

    auto* info = new ExportCatalogInfo(type);
    if (type == category->group_type) {
        // One book catalog or playlist: the node its pop-up menu was opened on.
        const auto* data = dynamic_cast<MenuItemData*>(event.GetEventUserData());
        plist_t node = data ? data->list_node : nullptr;
        if (type == kCatalogSubBook)
            ExportListBuilder::GetSubBookExportList(info->items, node);
        else
            ExportListBuilder::GetSubPlaylistExportList(info->items, node);
    } else if (const DeviceContext* device = SelectedDevice()) {
        plist_t list = device->*(category->list);
        switch (type) {
        case kCatalogBook: ExportListBuilder::GetBookExportList(info->items, list); break;
        case kCatalogPlaylist: ExportListBuilder::GetPlaylistExportList(info->items, list); break;
        case kCatalogCameraRoll:
        case kCatalogPhoto: ExportListBuilder::GetPictureExportList(info->items, list); break;
        default: ExportListBuilder::GetExportList(info->items, list); break;
        }
    }
    StartOrDiscard(this, info);
}

void ToolBar::RkExportDeviceFileByCatalog(ExportCatalogInfo* info) {
    wxCHECK_RET(info != nullptr, "ToolBar::RkExportDeviceFileByCatalog():info != NULL failed");
    TrovelApp& app = wxGetApp();
    const wxString* configured = ExportFolderOf(OptionData::data_, info->catalog_type);
    wxString folder = configured ? *configured : wxString();

    // An empty or relative folder would land somewhere unforeseen: ask instead.
    if (OptionData::data_.select_folder || folder.empty() || !wxIsAbsolutePath(folder)) {
        const wxString proposed = wxIsAbsolutePath(folder) ? folder : wxString();
        folder = g_choose_folder ? g_choose_folder(proposed) : ChooseFolder(proposed);
        if (folder.empty() || !wxIsAbsolutePath(folder)) {
            delete info;
            return;
        }
    }
    if (const int error = FilePlacement::MakeFolders(folder)) {
        wxMessageBox(wxString::Format("The export folder \"%s\" could not be made: %s", folder,
                                      wxSysErrorMsgStr(static_cast<unsigned long>(error))),
                     wxEmptyString, wxOK | wxICON_ERROR, app.main_frame_);
        delete info;
        return;
    }

    const wxString message = wxString(' ', 80) + "/n";
    auto* dialog = new wxProgressDialog("Export", message, kProgressMaximum, app.main_frame_,
                                        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH);
    dialog->Bind(wxEVT_CLOSE_WINDOW, &ToolBar::OnProgressDialogClose, this);
    // Cancel stops at once, not only at the next progress update.
    dialog->Bind(wxEVT_BUTTON, &ToolBar::OnProgressDialogCancel, this, wxID_CANCEL);
    dialog->SetSize(500, dialog->GetSize().GetHeight());
    HoldProgressDialogSize(dialog, ItemLabel(dialog, message));
    dialog->Centre(wxBOTH);
    dialog->Show();
    app.progress_dialog_ = dialog;

    OptionData::data_.apply_all_rule = AskMe;
    AppData::stop_export_device_file_ = false;
    info->folder = folder;

    auto* worker = new DoExportDeviceFile(info, this);
    if (worker->Run() != wxTHREAD_NO_ERROR) {
        delete worker;
        app.progress_dialog_ = nullptr;
        dialog->Destroy();
        return;
    }
    // The loop ends with the worker's 149 or 152, which may not have come yet.
    if (app.progress_dialog_ == dialog) dialog->ShowModal();
    dialog->Destroy();
}

void ToolBar::SetFolderChooserForTesting(std::function<wxString(const wxString&)> chooser) {
    g_choose_folder = std::move(chooser);
}

void ToolBar::OnProgressDialogClose(wxCloseEvent&) {
    // Not passed on: the dialog stays until the worker has stopped (152). The flag is
    // atomic, so this never waits for the worker, whatever it is copying.
    AppData::stop_export_device_file_ = true;
}

void ToolBar::OnProgressDialogCancel(wxCommandEvent& event) {
    AppData::stop_export_device_file_ = true;
    event.Skip();  // the dialog shows the request as it always does
}

void ToolBar::OnUpdateCurrentExportFile(wxThreadEvent& event) {
    {
        HandOffReply reply(AppData::update_current_export_file_lock_,
                           AppData::update_current_export_file_cond_, event);
        if (!reply.IsPending()) return;
    }
    // The worker goes on copying while the dialog repaints; Cancel, seen by the update,
    // reaches it through the atomic flag.
    wxProgressDialog* dialog = wxGetApp().progress_dialog_;
    if (AppData::stop_export_device_file_ || dialog == nullptr) return;
    // A title shows as it is, on one line: the label would read "&" as a mnemonic and
    // break the line at a line feed.
    wxString text = RkStringHelper::MakeSingleLine(event.GetString());
    wxStaticText* label = HeldItemLabel(dialog);
    if (label == nullptr) {
        if (!dialog->Update(dialog->GetValue(), wxControl::EscapeMnemonics(text)))
            AppData::stop_export_device_file_ = true;
        return;
    }
    // Wide letters can still overrun the dialog's fixed width: cut at the end. Measured
    // first, as most texts fit and the cutting takes longer than the copy of a small file.
    const int width = label->GetSize().GetWidth();
    if (label->GetTextExtent(text).GetWidth() > width) {
        wxClientDC dc(label);
        dc.SetFont(label->GetFont());
        text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE);
    }
    // Set in the label itself: the dialog's own update repaints at once, and the worker's
    // next hand-off, the end of a small file, would wait for the paint. Painted with the
    // window's next frame instead, together with that file's progress.
    label->SetLabel(wxControl::EscapeMnemonics(text));
    if (dialog->WasCancelled()) AppData::stop_export_device_file_ = true;
}

void ToolBar::OnUpdateProgressStep(wxThreadEvent& event) {
    {
        HandOffReply reply(AppData::update_current_progress_step_lock_,
                           AppData::update_current_progress_step_cond_, event);
        if (!reply.IsPending()) return;
    }
    wxProgressDialog* dialog = wxGetApp().progress_dialog_;
    if (AppData::stop_export_device_file_ || dialog == nullptr) return;
    if (!dialog->Update(ShownProgress(event.GetInt()), wxEmptyString))
        AppData::stop_export_device_file_ = true;
}

void ToolBar::OnShowFileExistDialog(wxThreadEvent& event) {
    HandOffReply reply(AppData::show_file_exist_dialog_lock_, AppData::show_file_exist_dialog_cond_,
                       event);
    auto* data = reply.Payload<FileExistData>();
    if (data == nullptr || AppData::stop_export_device_file_) return;
    FileExistDialog dialog(wxGetApp().main_frame_, ids::kFileExistDialog, "File exist",
                           wxDefaultPosition, wxSize(500, 170));
    dialog.Centre(wxBOTH);
    wxString question = RkStringHelper::MakeMultiLinesText(
        "This file or directory \"" + data->path + "\" already exists.", 70);
    dialog.RkSetMessage(question);
    const int answer = dialog.ShowModal();
    data->answer = answer == wxID_CANCEL ? int(Skip) : answer;
}

void ToolBar::OnExportComplete(wxThreadEvent& event) {
    HandOffReply reply(AppData::export_complete_lock_, AppData::export_complete_cond_, event);
    if (!reply.IsPending()) return;
    EndProgressDialog();
    const ExportResult* result = reply.Payload<ExportResult>();
    const wxString folder = event.GetString();
    wxWindow* parent = wxGetApp().main_frame_;
    int answer = wxNO;
    if (result != nullptr && result->failed > 0) {
        // A failure is never reported as success, whatever the options say.
        const int total = result->exported + result->skipped + result->failed;
        answer = wxMessageBox(
            wxString::Format("%d of %d files could not be exported.\n%s\n\nWould you like to "
                             "open the export folder now?",
                             result->failed, total, result->first_failure),
            wxEmptyString, wxYES_NO | wxICON_WARNING, parent);
    } else if (OptionData::data_.show_finished) {
        answer = wxMessageBox("Export finished! Would you like to open the export folder now?",
                              wxEmptyString, wxYES_NO, parent);
    }
    if (answer == wxYES) AppUtil::OpenFolder(folder);
}

void ToolBar::OnExportStop(wxThreadEvent& event) {
    HandOffReply reply(AppData::export_stop_lock_, AppData::export_stop_cond_, event);
    if (!reply.IsPending()) return;
    EndProgressDialog();
}
