// The left side of the client area: the device chooser with its Refresh button above the
// navigation tree; also the target of the detection and thumbnail thread events.
#pragma once

#include <deque>
#include <memory>

#include <plist/plist.h>
#include <wx/string.h>

#include "thread/picture_loader.h"
#include "window/base/rk_skinned_panel.h"

class wxBitmap;
class RkIconView;
class wxMenu;
class wxThreadEvent;
class wxTreeEvent;
class PublicListViewCopy;
class RkDataViewListCtrl;
class SelectionComboBoxData;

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

    // Thumbnail loader thread events: each answers the loader waiting for it.
    /// Which camera-roll picture next (205): visible ones first.
    void OnGetLoadCameraRollPictureInfo(wxThreadEvent& event);
    /// A camera-roll thumbnail is ready (206): it replaces its item's placeholder.
    void OnUpdateCameraRollIconView(wxThreadEvent& event);
    /// Which photo next (207).
    void OnGetLoadPhotoPictureInfo(wxThreadEvent& event);
    /// A photo thumbnail is ready (208).
    void OnUpdatePhotoIconView(wxThreadEvent& event);
    /// The first item at or after `start` whose thumbnail is not handled yet; -1 when there
    /// is none or `start` is outside the items.
    long GetFirstInvisibleItem(RkIconView* view, long start);
    /// Whether every item's thumbnail is handled (also for a view without items).
    bool IsAllPictureShow(RkIconView* view);

    // Navigation tree.
    /// A node was chosen: the device information, the refilled content list or thumbnails.
    void OnNavigationTreeCtrlChanged(wxTreeEvent& event);
    /// A node was right-clicked: its export command in a pop-up menu.
    void OnNavigationTreeCtrlRightClick(wxTreeEvent& event);
    /// The export pop-up of a node of CatalogType `type` (1 to 13; empty otherwise), bound
    /// to the tool bar; the caller deletes it.
    wxMenu* CreateNavigationPopupMenu(int type, void* node);

    // Content list filling: each appends rows for the items of `node`; callers clear first.
    void FillWithMusicList(RkDataViewListCtrl* list, void* node);
    void FillWithMovieList(RkDataViewListCtrl* list, void* node);
    void FillWithTVShowList(RkDataViewListCtrl* list, void* node);
    void FillWithPodcastList(RkDataViewListCtrl* list, void* node);
    void FillWithAudiobookList(RkDataViewListCtrl* list, void* node);
    /// Every catalog of the book array, catalog after catalog.
    void FillWithBookList(RkDataViewListCtrl* list, void* node);
    /// One book catalog.
    void FillWithSubBookList(RkDataViewListCtrl* list, void* node);
    void FillWithRingtoneList(RkDataViewListCtrl* list, void* node);
    /// Every playlist of the playlist array, playlist after playlist.
    void FillWithPlaylistList(RkDataViewListCtrl* list, void* node);
    /// One playlist.
    void FillWithSubPlaylistList(RkDataViewListCtrl* list, void* node);
    void FillWithVoiceMemoList(RkDataViewListCtrl* list, void* node);
    /// Camera-roll rows of a picture list.
    void FillWithCameraRollList(RkDataViewListCtrl* list, void* node);
    /// Photo rows of a picture list.
    void FillWithPhotoList(RkDataViewListCtrl* list, void* node);
    /// One placeholder thumbnail, with its own image and record, per picture.
    void FillWithPictureList(RkIconView* view, void* node);
    /// Whether some row's text in `column` equals `value` exactly.
    bool HasItemInListView(wxString value, RkDataViewListCtrl* list, int column);
    /// "(All)" and the distinct values of `column` of `source`, in order of first appearance.
    void FillFilterListView(RkDataViewListCtrl* filter, RkDataViewListCtrl* source, int column);
    /// Appends one saved row per row of `list` to `copy`.
    void SaveToPublicListViewCopy(RkDataViewListCtrl* list, PublicListViewCopy& copy);

private:
    void CreateNavigationImageList();
    void OnNavigationTreeRightDown(wxMouseEvent& event);
    void ShowDevice(const SelectionComboBoxData& data);
    void ClearPictureViews();
    void FillPublicList(int type, plist_t node);
    // Empties the content list, its filter lists and the saved copy.
    void ClearPublicList();
    // Appends the content rows of `node`, a node of CatalogType `type` (1 to 11).
    void FillContentList(RkDataViewListCtrl* list, plist_t node, int type);
    // Starts the thumbnail loader of the camera roll or the photos for the views just filled.
    void StartCameraRollPictureLoader();
    void StartPhotoPictureLoader();
    void StartPictureLoader(PictureLoader* loader, const PictureLoader::Kind& kind);
    // The handlers of both kinds: `view` shows the kind's thumbnails as sub-view `sub_view`.
    void AnswerPictureRequest(const PictureLoader::Kind& kind, RkIconView* view, int sub_view,
                              wxThreadEvent& event);
    void TakeThumbnail(const PictureLoader::Kind& kind, RkIconView* view, wxThreadEvent& event);

    wxDECLARE_EVENT_TABLE();

    std::unique_ptr<wxBitmap> background_;
    // Warnings wait here while one is on screen, so that message boxes never nest.
    std::deque<wxString> pending_warnings_;
    bool showing_warning_ = false;
};
