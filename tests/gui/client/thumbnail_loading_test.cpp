// Thumbnails in the main frame: the demo device's pictures replace their placeholders,
// the pane hands out the pictures on screen first, outdated requests and thumbnails are
// dropped, and closing the frame while thumbnails load ends every loader.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/treectrl.h>

#include "app/shell_fixture.h"
#include "data/load_picture_info.h"
#include "data/picture_icon_view_data.h"
#include "thread/hand_off.h"
#include "thread/picture_loader.h"
#include "util/rk_app_path.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/device_content_view.h"
#include "window/client/right_pane.h"

using namespace trovel::test;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// The cast is unchecked: the item must be in range and must carry a picture record.
PictureIconViewData* Record(RkIconView* view, long item) {
    return reinterpret_cast<PictureIconViewData*>(view->GetItemData(item));
}

// The loaded flag means handled, not successful: it is also set when a loader reports that it got
// no thumbnail. An empty view gives true at once, so callers check the item count first.
bool AllHandled(RkIconView* view) {
    for (long i = 0; i < view->GetItemCount(); ++i)
        if (!Record(view, i)->loaded) return false;
    return true;
}

// Takes the counter's lock for the read and returns a snapshot. The number goes out of date as
// soon as the generations advance, so tests read it after EndLoaders.
int CameraRollGeneration() {
    wxMutexLocker lock(AppData::load_camera_roll_picture_count_lock_);
    return AppData::load_camera_roll_picture_count_;
}

class ThumbnailTest : public ShellTest {
protected:
    // Shows the frame at a known size, detects and waits for the first device's views.
    void StartShown() {
        // The size is set before the frame is shown, as the number of items per row and the rows
        // on screen follow from it.
        TrovelFrame* frame = CreateFrame();
        frame->SetSize(1000, 700);
        frame->Show();
        ASSERT_TRUE(DetectAndWait());
        ASSERT_FALSE(ChooserEntries().empty());
    }

    // Selects the first node whose label starts with the prefix, searching depth first with a
    // parent before its children. Order matters for short prefixes: "Cam" also begins "Camera
    // Roll", so choosing the device that way relies on its node being met first.
    static void ChooseNode(const std::string& prefix) {
        wxTreeCtrl* tree = wxGetApp().navigation_tree_ctrl_;
        // A std::function rather than auto, because the lambda calls itself by name.
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& item) {
            if (std::string(tree->GetItemText(item).utf8_str()).rfind(prefix, 0) == 0) return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                if (wxTreeItemId found = find(child); found.IsOk()) return found;
            return wxTreeItemId();
        };
        const wxTreeItemId node = find(tree->GetRootItem());
        ASSERT_TRUE(node.IsOk()) << prefix;
        tree->SelectItem(node);
    }

    // Asks the pane which camera-roll picture comes next, as a loader of the current
    // generation would.
    static LoadPictureInfo Ask(int generation = CameraRollGeneration()) {
        // The index starts at -7, which no item can have, so a request the pane left untouched can
        // be told from one answered with item 0. The default generation is read anew on each call.
        LoadPictureInfo info;
        info.generation = generation;
        info.index = -7;
        auto ticket = std::make_shared<HandOffTicket>();
        // The payload points at a local variable. That works because the handler is called
        // directly and has answered before this function returns.
        ticket->payload = &info;
        HandOffEvent event(wxThreadEvent(wxEVT_THREAD, ids::kNextCameraRollPicture), ticket);
        wxGetApp().left_pane_->OnGetLoadCameraRollPictureInfo(event);
        EXPECT_TRUE(ticket->answered);
        return info;
    }

    // Hands the pane a camera-roll thumbnail, as a loader would.
    static void Hand(LoadPictureInfo& info) {
        // The ticket must be answered even when the thumbnail is dropped, so this is checked for
        // outdated and out-of-range items as well.
        auto ticket = std::make_shared<HandOffTicket>();
        ticket->payload = &info;
        HandOffEvent event(wxThreadEvent(wxEVT_THREAD, ids::kCameraRollThumbnail), ticket);
        wxGetApp().left_pane_->OnUpdateCameraRollIconView(event);
        EXPECT_TRUE(ticket->answered);
    }

    // Ends the loaders of the device choice, so that the test alone asks the pane.
    static void EndLoaders() {
        // Advancing the generations makes the running loaders outdated; the wait then lasts until
        // no worker is left. Flags reset before this point could still be changed by a loader.
        AppData::RkNextPictureGenerations();
        ASSERT_TRUE(WaitFor([] { return LiveWorkers() == 0; }));
    }
};

}  // namespace

TEST_F(ThumbnailTest, TheDemoDevicesPicturesReplaceTheirPlaceholders) {
    simdev::WriteDemoRoot(Sandbox::Current().DeviceRoot());
    StartShown();
    TrovelApp& app = wxGetApp();
    ChooseNode("Camera Roll");
    // Both views must fill, although only the camera roll was chosen in the tree.
    for (RkIconView* view : {app.camera_roll_icon_view_, app.photo_icon_view_}) {
        SCOPED_TRACE(view->GetId());
        ASSERT_GT(view->GetItemCount(), 0);
        ASSERT_TRUE(WaitFor([&] { return AllHandled(view); }, 20s));
        // Own bytes tell a real thumbnail from a placeholder, which counts as 0. The upper limit
        // checks that no image takes more memory than the list allows for one.
        RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
        for (long i = 0; i < view->GetItemCount(); ++i) {
            SCOPED_TRACE(std::string(Record(view, i)->path.utf8_str()));
            // Every demo picture is a .JPG or .png that decodes.
            EXPECT_GT(images->GetOwnBytes(Record(view, i)->image_index), 0u);
            EXPECT_LE(images->GetOwnBytes(Record(view, i)->image_index),
                      RkIconImageList::kMaxBytesPerImage);
        }
    }
    // The folder is walked only after the workers have ended, since a running loader could still
    // add or remove a copy during the walk.
    EXPECT_TRUE(WaitFor([] { return LiveWorkers() == 0; }));
    // No copy stays in the work folder.
    const fs::path work(std::string(RkAppPath::GetTemporaryDir().utf8_str()));
    // Each entry is judged by the folder it lies in, so empty camera-roll and photo folders may
    // stay but nothing directly inside them.
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
        const std::string folder = entry.path().parent_path().filename().string();
        EXPECT_NE(folder, "camera-roll") << entry.path();
        EXPECT_NE(folder, "photo") << entry.path();
    }
}

// The pane hands out the first unhandled picture at or after the first item of the top
// row while the thumbnails are on screen, and from the first item otherwise.
TEST_F(ThumbnailTest, PicturesOnScreenComeFirst) {
    std::vector<simdev::Item> pictures(200);
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i].path = "DCIM/IMG_" + std::to_string(1000 + i) + ".JPG";
    AddDevice("cam", "Cam").WriteList(simdev::ListKind::CameraRoll, pictures);
    StartShown();
    EndLoaders();
    TrovelApp& app = wxGetApp();
    RkIconView* view = app.camera_roll_icon_view_;
    auto set_loaded = [&](long from, long to, bool loaded) {
        for (long i = from; i < to; ++i) Record(view, i)->loaded = loaded;
    };
    // Loaders may have handled some pictures before they were ended, so every record goes back to
    // unhandled.
    set_loaded(0, 200, false);
    Pump(100ms);

    // The height of one row including its spacing, in pixels; the scroll positions below are built
    // from it.
    const int cell = view->GetItemSpacing().y;
    const int step = 20;  // the view's vertical scroll step
    ChooseNode("Camera Roll");
    Pump(100ms);
    // Read after the view is on screen and events have been pumped, so that it matches the final
    // layout. At least three are needed because one case handles two items of a row and expects
    // the third.
    const long per_row = view->RkGetItemsPerRow();
    ASSERT_GE(per_row, 3);
    struct Case {
        const char* what;
        bool shown;
        int scroll_y;  // pixels
        std::function<void()> prepare;
        long row;  // the expected item is this row's first item plus `offset`; -1: none left
        long offset;
    };
    // The cases run in order and share the loaded flags, which are never cleared in between. With
    // 5 items per row, the fifth case marks 15 and 16 and expects 17; the next marks 15 to 199, so
    // the search starts over and finds 0; the last marks the rest. Asking alone marks nothing, or
    // the first cases could not get the same items again.
    const std::vector<Case> cases = {
        {"hidden, scrolled", false, 3 * cell, [] {}, 0, 0},
        {"shown at the top", true, 0, [] {}, 0, 0},
        {"row 3 just below the top edge", true, 3 * cell, [] {}, 3, 0},
        {"row 3 partly above the top edge", true, 3 * cell + 2 * step, [] {}, 3, 0},
        {"the top row's first items handled", true, 3 * cell + 2 * step,
         [&] { set_loaded(3 * per_row, 3 * per_row + 2, true); }, 3, 2},
        {"everything from the top row on handled", true, 3 * cell,
         [&] { set_loaded(3 * per_row, 200, true); }, 0, 0},
        {"everything handled", true, 0, [&] { set_loaded(0, 200, true); }, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseNode(c.shown ? "Camera Roll" : "Cam");
        ASSERT_EQ(app.right_pane_->RkIsShown(RightPaneCameraRollIconView), c.shown);
        Pump(100ms);
        // Scroll takes whole steps, so the division rounds down. With a cell of 130 pixels, 3 *
        // cell is 390, or 19 steps: the view stops at 380 and row 3 begins 10 pixels below the
        // edge. Two more steps put the edge inside row 3. The hidden case scrolls too, which shows
        // that the position counts only while the view is shown.
        view->Scroll(0, c.scroll_y / step);
        c.prepare();
        const LoadPictureInfo info = Ask();
        if (c.row < 0) {
            EXPECT_TRUE(info.all_loaded);
            continue;
        }
        EXPECT_FALSE(info.all_loaded);
        EXPECT_FALSE(info.no_item);
        const long expected = c.row * per_row + c.offset;
        EXPECT_EQ(info.index, expected);
        // Index and path must belong to the same item, since the thumbnail is later handed back by
        // index.
        EXPECT_EQ(info.path, Record(view, expected)->path);
    }
}

TEST_F(ThumbnailTest, OutdatedRequestsAndThumbnailsAreDroppedAndHandledItemsMarked) {
    std::vector<simdev::Item> pictures(4);
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i].path = "DCIM/IMG_" + std::to_string(i) + ".JPG";
    AddDevice("cam", "Cam").WriteList(simdev::ListKind::CameraRoll, pictures);
    StartShown();
    EndLoaders();
    RkIconView* view = wxGetApp().camera_roll_icon_view_;
    // Clears what the loaders did before they ended; the checks below need every item to start as
    // unhandled.
    for (long i = 0; i < 4; ++i) Record(view, i)->loaded = false;
    RkIconImageList* images = view->GetImageList(wxIMAGE_LIST_NORMAL);
    // Must come after EndLoaders, which advances the generation.
    const int now = CameraRollGeneration();

    // A request of an old generation is answered with nothing.
    const LoadPictureInfo old_request = Ask(now - 1);
    // An outdated request must not read as all loaded either: that answer is kept for the case
    // where no picture is left.
    EXPECT_FALSE(old_request.all_loaded);
    EXPECT_EQ(old_request.index, -7);
    EXPECT_TRUE(old_request.path.empty());

    wxImage red(100, 100);
    red.SetRGB(wxRect(0, 0, 100, 100), 255, 0, 0);
    struct Case {
        const char* what;
        int generation;
        int index;
        bool ok;
        bool handled;
        bool replaced;
    };
    // Each case uses an item of its own, so no result hides another. A failed thumbnail still
    // marks item 2 as handled, while its placeholder stays. Index 4 is one past the last of the
    // four items.
    const Case cases[] = {
        {"a thumbnail", now, 1, true, true, true},
        {"no thumbnail", now, 2, false, true, false},
        {"an old generation's thumbnail", now - 1, 3, true, false, false},
        {"an item that is gone", now, 4, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadPictureInfo info;
        info.generation = c.generation;
        info.index = c.index;
        info.loaded_ok = c.ok;
        if (c.ok) info.thumbnail = red;
        Hand(info);
        // There is no record to look at for the missing item; that case only checks that the pane
        // answers the ticket.
        if (c.index >= view->GetItemCount()) continue;
        const PictureIconViewData* record = Record(view, c.index);
        EXPECT_EQ(record->loaded, c.handled);
        EXPECT_EQ(images->GetOwnBytes(record->image_index) > 0, c.replaced);
    }
    // Item 0 was never handed in, so a change here would mean that a thumbnail landed on the wrong
    // item.
    EXPECT_FALSE(Record(view, 0)->loaded);
    EXPECT_EQ(images->GetOwnBytes(Record(view, 0)->image_index), 0u);
}

TEST_F(ThumbnailTest, ClosingTheFrameWhileThumbnailsLoadEndsEveryLoader) {
    // Small chunks with a delay keep the copies slow: a 64 KiB picture is 64 chunks of 1024 bytes,
    // and there are 50 pictures in each list.
    simdev::Device device = AddDevice("slow", "Slow", {.chunk_bytes = 1024, .chunk_delay_ms = 50});
    std::vector<simdev::Item> pictures(50);
    for (size_t i = 0; i < pictures.size(); ++i) {
        pictures[i].path = "DCIM/IMG_" + std::to_string(i) + ".JPG";
        device.AddMediaOfSize(*pictures[i].path, 64 * 1024);  // a second per copy
    }
    device.WriteList(simdev::ListKind::CameraRoll, pictures);
    device.WriteList(simdev::ListKind::Photos, pictures);
    StartShown();
    // One loader for the camera roll and one for the photos; both must be running before the
    // close, or the test would prove nothing.
    ASSERT_TRUE(WaitFor([] { return LiveWorkers() == 2; }));
    Pump(200ms);  // well into the first copies
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CloseAndWait());
    // The limit is far below the time all the copies would need, so it holds only if closing cuts
    // the loaders short instead of waiting for their remaining pictures.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(LiveWorkers(), 0);
}
