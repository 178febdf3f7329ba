// Shared state: the row copy's ownership, shallow device slots, work-folder names of
// device ids, and the close gate that waits for detection and thumbnail loaders.
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/init.h>

#include "data/app_data.h"
#include "data/device_context.h"
#include "data/ids.h"
#include "data/public_list_view_copy.h"

namespace {

// Restores the detection and close state that a test changed.
// Queued events need an application object: a console one suffices.
class CloseGateTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(wxInitialize()); }
    static void TearDownTestSuite() { wxUninitialize(); }
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        AppData::detecting_device = AppData::kDetectionIdle;
        AppData::live_detections_ = 0;
        AppData::live_workers_ = 0;
    }
};

// Counts the 700 events that reach it.
class CloseTarget : public wxEvtHandler {
public:
    CloseTarget() {
        Bind(wxEVT_THREAD, [this](wxThreadEvent& e) {
            if (e.GetId() == ids::kSafeClose) ++closes;
        });
    }
    int Deliver() {
        ProcessPendingEvents();
        return closes;
    }
    int closes = 0;
};

}  // namespace

TEST(AppDataTest, ClearingTheRowCopyDeletesEverySavedRow) {
    ASSERT_TRUE(AppData::Init());
    PublicListViewCopy& copy = AppData::public_list_view_copy_;
    auto first = std::make_shared<PublicListViewSource>();
    auto second = std::make_shared<PublicListViewSource>();
    std::weak_ptr<PublicListViewSource> watched[] = {first, second};
    int items[3];
    copy.Append(first, &items[0], 0, false);
    copy.Append(first, &items[1], 0, true);
    copy.Append(second, &items[2], 4, false);
    first.reset();
    second.reset();
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy.Item(2).item, &items[2]);
    EXPECT_EQ(copy.Item(2).group, 4u);
    EXPECT_TRUE(copy.Item(1).checked);
    EXPECT_EQ(copy.SourceOf(copy.Item(1)), watched[0].lock());
    EXPECT_EQ(copy.SourceOf(copy.Item(2)), watched[1].lock());
    // The saved rows keep their sources alive, and clearing lets go of them.
    EXPECT_FALSE(watched[0].expired());
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(watched[0].expired());
    EXPECT_TRUE(watched[1].expired());
}

TEST(DeviceContextTest, CopyIsShallowAndOutlivesNothing) {
    DeviceContext slot;
    slot.connected = true;
    slot.device_id = "dev-1";
    slot.name = "Pad";
    slot.info = plist_new_dict();
    plist_dict_set_item(slot.info, "DeviceName", plist_new_string("Pad"));
    slot.music_list = plist_new_dict();
    {
        DeviceContext copy(slot);
        EXPECT_EQ(copy.info, slot.info);
        EXPECT_EQ(copy.music_list, slot.music_list);
        EXPECT_EQ(copy.name, "Pad");
        copy.name = "changed";
    }
    // The copy is gone; the slot's lists are untouched and its texts its own.
    EXPECT_EQ(slot.name, "Pad");
    EXPECT_EQ(plist_dict_get_size(slot.info), 1u);
    plist_free(slot.info);
    plist_free(slot.music_list);
}

TEST(DeviceContextTest, OnlyPlainIdsBecomeFolderNames) {
    struct Case {
        const char* id;
        bool safe;
    };
    const Case cases[] = {
        {"0123abcd", true}, {"Ünïcode pad", true}, {".hidden", true},  {"a\\b", true},
        {"", false},        {".", false},          {"..", false},      {"../x", false},
        {"a/b", false},     {"/abs", false},       {"options", false}, {"tab\there", false},
    };
    std::set<wxString> hashed;
    for (const Case& c : cases) {
        const wxString id = wxString::FromUTF8(c.id);
        const wxString name = DeviceWorkFolderName(id);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsSafeDeviceFolderName(id), c.safe);
        if (c.safe) {
            EXPECT_EQ(name, id);
        } else {
            EXPECT_TRUE(name.StartsWith("device-"));
            EXPECT_TRUE(IsSafeDeviceFolderName(name));
            EXPECT_EQ(name, DeviceWorkFolderName(id));  // stable
            hashed.insert(name);
        }
    }
    EXPECT_EQ(hashed.size(), 8u);  // distinct ids, distinct folders

    // Ids that are not valid UTF-8 have no text; their bytes still give each its own folder.
    const std::string invalid[] = {
        "\xFF"
        "a",
        "\xFE"
        "b",
        "\xE4"};
    std::set<wxString> raw_names;
    for (const std::string& id : invalid) {
        const wxString name = DeviceWorkFolderName(id);
        EXPECT_TRUE(name.StartsWith("device-")) << name;
        EXPECT_TRUE(IsSafeDeviceFolderName(name)) << name;
        EXPECT_EQ(name, DeviceWorkFolderName(id));
        raw_names.insert(name);
    }
    EXPECT_EQ(raw_names.size(), 3u);
    EXPECT_EQ(raw_names.count(DeviceWorkFolderName(wxString())), 0u);
    // Valid ids name the same folder from their bytes as from their text.
    for (const Case& c : cases)
        EXPECT_EQ(DeviceWorkFolderName(std::string(c.id)),
                  DeviceWorkFolderName(wxString::FromUTF8(c.id)))
            << c.id;

    const wxString too_long(wxUniChar('x'), 256);
    EXPECT_FALSE(IsSafeDeviceFolderName(too_long));
    EXPECT_TRUE(IsSafeDeviceFolderName(wxString(wxUniChar('x'), 255)));
}

TEST_F(CloseGateTest, CloseWithoutWorkersProceedsAndStopsNewWork) {
    EXPECT_FALSE(AppData::IsClosing());
    EXPECT_TRUE(AppData::RkRequestClose());
    EXPECT_EQ(AppData::detecting_device, AppData::kDetectionClosing);
    EXPECT_TRUE(AppData::IsClosing());
    // Nothing starts on a closing frame, and a second close does not destroy twice.
    EXPECT_FALSE(AppData::RkBeginDetection());
    EXPECT_FALSE(AppData::RkBeginWorker());
    EXPECT_FALSE(AppData::RkRequestClose());
}

TEST_F(CloseGateTest, CloseDuringDetectionWaitsForItsEnd) {
    CloseTarget frame;
    ASSERT_TRUE(AppData::RkBeginDetection());
    EXPECT_EQ(AppData::detecting_device, AppData::kDetectionRunning);
    EXPECT_FALSE(AppData::IsClosing());
    EXPECT_FALSE(AppData::RkRequestClose());
    EXPECT_FALSE(AppData::RkRequestClose());
    EXPECT_TRUE(AppData::IsClosing());
    EXPECT_EQ(frame.Deliver(), 0);
    AppData::RkEndDetection(&frame);
    EXPECT_EQ(frame.Deliver(), 1);
    EXPECT_TRUE(AppData::IsClosing());
}

TEST_F(CloseGateTest, DeferredCloseWaitsForTheLastLoaderToo) {
    CloseTarget frame;
    ASSERT_TRUE(AppData::RkBeginDetection());
    ASSERT_TRUE(AppData::RkBeginWorker());
    ASSERT_TRUE(AppData::RkBeginWorker());
    EXPECT_FALSE(AppData::RkRequestClose());
    AppData::RkEndDetection(&frame);
    AppData::RkEndWorker(&frame);
    EXPECT_EQ(frame.Deliver(), 0);
    AppData::RkEndWorker(&frame);
    EXPECT_EQ(frame.Deliver(), 1);
}

TEST_F(CloseGateTest, DetectionEndsIdleOnlyWhenNoOtherDetectionRuns) {
    CloseTarget frame;
    // A Refresh that starts a new detection while the previous thread is still ending.
    ASSERT_TRUE(AppData::RkBeginDetection());
    ASSERT_TRUE(AppData::RkBeginDetection());
    AppData::RkEndDetection(&frame);
    EXPECT_EQ(AppData::detecting_device, AppData::kDetectionRunning);
    // The frame must still wait for the second detection.
    EXPECT_FALSE(AppData::RkRequestClose());
    AppData::RkEndDetection(&frame);
    EXPECT_EQ(frame.Deliver(), 1);
}

TEST_F(CloseGateTest, DetectionEndWithoutCloseReturnsToIdle) {
    CloseTarget frame;
    ASSERT_TRUE(AppData::RkBeginDetection());
    AppData::RkEndDetection(&frame);
    EXPECT_EQ(AppData::detecting_device, AppData::kDetectionIdle);
    EXPECT_EQ(frame.Deliver(), 0);
    EXPECT_TRUE(AppData::RkRequestClose());
}
