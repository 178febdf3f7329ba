// The left side of the client area: the device chooser with its Refresh button above the
// navigation tree; also the target of the detection and thumbnail thread events.
#pragma once

#include <deque>

#include "window/base/rk_skinned_panel.h"

class wxBitmap;
class wxThreadEvent;

/// Registers the chooser (selection_combo_box_), the Refresh button (refresh_button_) and
/// the tree (navigation_tree_ctrl_) as it creates them.
class LeftPane : public RkSkinnedPanel {
public:
    /// Owns `background` (may be null).
    LeftPane(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
             const wxSize& size);
    ~LeftPane() override;

    /// Locks the controls, shows the getting-started view and starts a detection thread.
    /// Does nothing while the main frame is closing.
    void RkDetectDevice();

    // Device chooser and Refresh button.
    /// A device was chosen; the event's integer is the chooser entry.
    void OnSelectionComboBoxSelected(wxCommandEvent& event);
    /// Refresh (202): starts a new detection.
    void OnRefreshButtonClicked(wxCommandEvent& event);

    // Detection thread events.
    /// Detection finished (204): fills the chooser and selects its first entry.
    void OnDetectDeviceCompleted(wxThreadEvent& event);
    /// A device could not be opened (209): shows the event's text, one message at a time.
    void OnDetectDeviceWarning(wxThreadEvent& event);

private:
    wxDECLARE_EVENT_TABLE();

    wxBitmap* background_ = nullptr;
    // Warnings wait here while one is on screen, so that message boxes never nest.
    std::deque<wxString> pending_warnings_;
    bool showing_warning_ = false;
};
