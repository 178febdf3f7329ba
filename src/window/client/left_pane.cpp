// The left pane: its controls, and the start and end of a device detection.
#include "window/client/left_pane.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/ids.h"
#include "data/selection_combo_box_data.h"
#include "thread/do_detect_device.h"
#include "window/client/right_pane.h"
#include "window/client/status_bar.h"
#include "window/tool/tool_bar.h"

wxBEGIN_EVENT_TABLE(LeftPane, RkSkinnedPanel)
    EVT_BUTTON(ids::kRefreshButton,          LeftPane::OnRefreshButtonClicked)
    EVT_THREAD(ids::kDetectionFinished,      LeftPane::OnDetectDeviceCompleted)
    EVT_COMBOBOX(ids::kDeviceChooser,        LeftPane::OnSelectionComboBoxSelected)
    EVT_THREAD(ids::kDetectionWarning,       LeftPane::OnDetectDeviceWarning)
wxEND_EVENT_TABLE()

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
    RkSetBackgroundBitmap(background_);
    TrovelApp& app = wxGetApp();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* chooser_row = new wxBoxSizer(wxHORIZONTAL);
    app.selection_combo_box_ =
        new wxComboBox(this, ids::kDeviceChooser, wxEmptyString, wxDefaultPosition,
                       wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_SORT);
    chooser_row->Add(app.selection_combo_box_, 1, wxEXPAND | wxLEFT, 2);
    app.refresh_button_ =
        new wxButton(this, ids::kRefreshButton, "Refresh", wxDefaultPosition, wxSize(65, 25), 0);
    chooser_row->Add(app.refresh_button_, 0, wxEXPAND | wxLEFT, 5);
    sizer->Add(chooser_row, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);

    app.navigation_tree_ctrl_ =
        new wxTreeCtrl(this, ids::kNavigationTree, wxDefaultPosition, wxDefaultSize,
                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    sizer->Add(app.navigation_tree_ctrl_, 1, wxEXPAND | wxLEFT, 2);
    sizer->AddSpacer(5);
    SetSizer(sizer);
}

LeftPane::~LeftPane() {
    if (wxTheApp) {
        TrovelApp& app = wxGetApp();
        if (app.left_pane_ == this) app.left_pane_ = nullptr;
        if (app.selection_combo_box_ && app.selection_combo_box_->GetParent() == this)
            app.selection_combo_box_ = nullptr;
        if (app.refresh_button_ && app.refresh_button_->GetParent() == this)
            app.refresh_button_ = nullptr;
        if (app.navigation_tree_ctrl_ && app.navigation_tree_ctrl_->GetParent() == this)
            app.navigation_tree_ctrl_ = nullptr;
    }
    delete background_;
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
    {
        wxMutexLocker lock(AppData::detecting_device_lock_);
        if (AppData::detecting_device == 2) return;  // the frame is about to be destroyed
    }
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
                chooser->Append(slot.name, data);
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
    {
        // No warnings for a frame that is closing: it may be destroyed under the box.
        wxMutexLocker lock(AppData::detecting_device_lock_);
        if (AppData::detecting_device == 2) return;
    }
    pending_warnings_.push_back(event.GetString());
    // A warning that arrives while one is on screen (the box runs its own event loop)
    // waits its turn here instead of opening a second box on top.
    if (showing_warning_) return;
    showing_warning_ = true;
    while (!pending_warnings_.empty()) {
        {
            wxMutexLocker lock(AppData::detecting_device_lock_);
            if (AppData::detecting_device == 2) break;
        }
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
    wxMutexLocker lock(AppData::current_device_list_lock_);
    AppData::current_device_list_.selected = data->device_index;
}
