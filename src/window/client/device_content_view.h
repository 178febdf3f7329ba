// The right-hand view of a category's content: the filtered content list and
// the camera-roll and photo thumbnails and lists, one shown at a time.
#pragma once

#include <memory>
#include <vector>

#include <wx/dataview.h>

#include "window/base/rk_skinned_panel.h"

class PublicListViewCopy;
class RkDataViewListCtrl;
class wxListEvent;
class RkIconView;

class wxMenu;

/// The check and export pop-up of the content views, bound to the tool bar; the caller deletes it.
wxMenu* CreateCheckMenu();

/// The sub-views of the content view, in the order it creates them.
enum ContentSubView {
    ContentPublicView = 0,
    ContentCameraRollIconView = 1,
    ContentCameraRollListView = 2,
    ContentPhotoIconView = 3,
    ContentPhotoListView = 4,
};

/// Shows the content of the chosen category; the left pane fills its lists.
class DeviceContentView : public RkSkinnedPanel {
public:
    /// Builds the five sub-views, all hidden, and registers them. Owns `background` (may be null).
    DeviceContentView(wxBitmap* background, wxWindow* parent, int id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~DeviceContentView() override;

    /// Shows one ContentSubView and hides the others; any other value hides all five.
    void RkShowView(int view);
    /// Whether sub-view `view` (0 to 4) is shown in the view's sizer.
    bool RkIsShown(int view) const;
    /// Sets the check box of `column` in every row of `list`.
    void RkCheckAll(RkDataViewListCtrl* list, int column, bool value);
    /// Inverts the check box of `column` in every row of `list`.
    void RkInverseChecked(RkDataViewListCtrl* list, int column);
    /// Selects (or, for false, deselects) every item of an icon view.
    void RkSelectAll(RkIconView* view, bool value);
    /// Inverts the selection of every item of an icon view.
    void RkInverseSelected(RkIconView* view);
    /// Whether the mouse pointer lies inside `item`'s rectangle in `column`.
    bool RkHitTest(RkDataViewListCtrl* list, wxDataViewItem& item, wxDataViewColumn* column);

    /// Turns on the selection handlers of the content list and the filter lists.
    void BindFilterSelectionChangedEvent();
    /// Turns them off while the left pane clears and refills those lists.
    void UnBindFilterSelectionChangedEvent();
    /// Appends the rows of `copy` whose genre (301), artist (302) or album (303) is `value`
    /// in any letter case, or every row for "(All)".
    void FillPublicListViewAfterFilter(RkDataViewListCtrl* list, PublicListViewCopy& copy,
                                       const wxString& value, int id);

private:
    wxWindow* CreatePublicView();
    wxWindow* CreateCameraRollIconView();
    wxWindow* CreateCameraRollListView();
    wxWindow* CreatePhotoIconView();
    wxWindow* CreatePhotoListView();
    RkDataViewListCtrl* CreatePictureList(int id);
    RkIconView* CreateIconView(int id);

    // Content list (304)
    void OnPublicColumnHeaderClicked(wxDataViewEvent& event);
    void OnPublicValueChanged(wxDataViewEvent& event);
    void OnPublicSelectionChanged(wxDataViewEvent& event);
    void OnPublicRightDown(wxMouseEvent& event);
    // Filter lists (301 to 303)
    void OnFilterSelectionChanged(wxDataViewEvent& event);
    // Picture lists (306, 308)
    void OnPictureColumnHeaderClicked(wxDataViewEvent& event);
    void OnPictureSelectionChanged(wxDataViewEvent& event);
    void OnPictureValueChanged(wxDataViewEvent& event);
    void OnPictureRightDown(wxMouseEvent& event);
    // Content and picture lists: a right press that the toolkit reports as a context menu
    // or as a header right click
    void OnListContextMenu(wxDataViewEvent& event);
    // Icon views (305, 307)
    void OnPictureIconItemSelected(wxListEvent& event);
    void OnPictureIconItemDeselected(wxListEvent& event);
    void OnPictureIconItemRightClick(wxListEvent& event);
    void IconHint(RkIconView* view);

    void CheckOnSelection(RkDataViewListCtrl* list);
    void NoteRuleCheck(RkDataViewListCtrl* list, int row);
    void UndoRightPressSelection(RkDataViewListCtrl* list);
    void BeginBulkCheck();
    void EndBulkCheck(RkDataViewListCtrl* list, int column, bool changed);
    void EndBulkSelect(RkIconView* view, bool changed);
    void PopupCheckMenu(wxWindow* window, const wxPoint& position);

    wxDECLARE_EVENT_TABLE();

    wxWindow* sub_views_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<wxBitmap> background_;
    // Last state set by a header click on the check column: one for the content list,
    // one shared by both picture lists. Not reset by a refill.
    bool public_header_clear_ = false;
    bool picture_header_clear_ = false;
    // Set while many check boxes or icon selections change at once; the change handlers
    // then ask for no hint, and the hint is asked once at the end.
    bool bulk_check_ = false;
    // Rows that the selection rule checked during the input event being handled: a right
    // press selects the row under it before it is reported, and then takes them back.
    RkDataViewListCtrl* rule_checked_list_ = nullptr;
    std::vector<int> rule_checked_rows_;
    // An icon view's hint waits for the end of a batch of selection changes.
    bool icon_hint_pending_ = false;
    RkIconView* icon_hint_view_ = nullptr;
};
