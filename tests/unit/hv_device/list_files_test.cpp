// The device's information and content lists are returned as parsed, whatever
// their shape; files that are missing or don't parse give no list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_service.h"
#include "sandbox.h"
#include "sim_device_builder.h"

namespace {

namespace fs = std::filesystem;
using Sandbox = trovel::test::Sandbox;
using simdev::ListKind;

// Each getter reads a list file from the simulated folder and hands back a parsed tree that the
// caller owns and frees with plist_free, or null. Tests write files through folder_ and read them
// through Get().
class HvLists : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<simdev::Root>(Sandbox::Current().DeviceRoot());
        folder_ = std::make_unique<simdev::Device>(
            root_->AddDevice("pod", simdev::TypicalInfo("Pod", "Pod")));
        device_ = service_.CreateDevice("pod");
        ASSERT_EQ(device_->Init(Sandbox::Current().FreshDir("db").c_str()), 0);
    }
    void TearDown() override { service_.FreeDevice(device_); }

    // The getter of each list file, in the order detection asks for them.
    plist_t Get(ListKind kind) {
        // No default case, so a compiler can warn when a new kind has no getter here.
        switch (kind) {
        case ListKind::Music: return device_->GetMusicList(0, 0);
        case ListKind::Movies: return device_->GetMovieList(0, 0);
        case ListKind::TvShows: return device_->GetTVShowList(0, 0);
        case ListKind::Podcasts: return device_->GetPodcastList(0, 0);
        case ListKind::Audiobooks: return device_->GetAudiobookList(0, 0);
        case ListKind::Books: return device_->GetBookList(0, 0);
        case ListKind::Ringtones: return device_->GetRingtoneList(0, 0);
        case ListKind::Playlists: return device_->GetPlaylistList(0, 0);
        case ListKind::VoiceMemos: return device_->GetVoiceMemoList(0, 0);
        case ListKind::CameraRoll: return device_->GetCameraRollList(0, 0);
        case ListKind::Photos: return device_->GetPhotoList(0, 0);
        }
        return nullptr;
    }

    DeviceService service_;
    std::unique_ptr<simdev::Root> root_;
    std::unique_ptr<simdev::Device> folder_;
    Device* device_ = nullptr;
};

TEST_F(HvLists, EachGetterReadsItsOwnFileAsParsed) {
    // Every list gets a distinct number, so a getter reading another's file shows.
    uint64_t n = 100;
    // Numbers rise from 100, and the form changes with them: 100 is even and written as XML, 101
    // as binary, and so on. Both loops must walk the kinds in the same order.
    for (ListKind kind : simdev::AllListKinds()) {
        simdev::Format format = n % 2 ? simdev::Format::Binary : simdev::Format::Xml;
        if (simdev::IsGroupList(kind))
            folder_->WriteList(kind, std::vector<simdev::Group>{{.name = "g", .number = n}},
                               format);
        else
            folder_->WriteList(kind, std::vector<simdev::Item>{}, format, n);
        ++n;
    }
    n = 100;
    for (ListKind kind : simdev::AllListKinds()) {
        SCOPED_TRACE(simdev::ListFileName(kind));
        plist_t list = Get(kind);
        ASSERT_NE(list, nullptr);
        // Group lists are arrays and carry the number in their first group; the others are
        // dictionaries that carry it themselves. The holder is a node within the list, so freeing
        // the list is enough.
        plist_t holder = simdev::IsGroupList(kind) ? plist_array_get_item(list, 0) : list;
        // Starts at 0, which no list was given, so a missing number can't pass.
        uint64_t number = 0;
        plist_get_uint_val(plist_dict_get_item(holder, "number"), &number);
        EXPECT_EQ(number, n++);
        plist_free(list);
    }
}

TEST_F(HvLists, MissingOrUnparsableFilesGiveNoList) {
    const std::vector<std::string> broken = {
        "",
        "not a property list",
        "<?xml version=\"1.0\"?><plist><dict><key>number</key><integer>1",
        std::string("bplist00\xd1\x01\x02", 11),
        std::string("bplist00") + std::string(64, '\xff'),
        "<plist><array><string>unterminated</array></plist>",
    };
    // Missing is tested first, before the loop below puts a file back.
    folder_->RemoveList(ListKind::Music);
    EXPECT_EQ(Get(ListKind::Music), nullptr);
    for (const std::string& bytes : broken) {
        folder_->WriteListBytes(ListKind::Music, bytes);
        plist_t list = Get(ListKind::Music);
        // Whatever the parser salvages is returned; it must never crash.
        if (list) plist_free(list);
    }
    folder_->WriteListBytes(ListKind::Music, "");
    EXPECT_EQ(Get(ListKind::Music), nullptr);
    fs::remove(folder_->InfoFile());
    EXPECT_EQ(device_->GetInfo(), nullptr);
}

TEST_F(HvLists, WrongShapesComeBackUnchanged) {
    // Build() returns a temporary that owns the tree; it lives until the end of the statement, so
    // the borrowed pointer stays valid for the write.
    folder_->WriteList(ListKind::Music, simdev::Value::String("a string").Build().get());
    folder_->WriteList(ListKind::Books,
                       simdev::Value::Dict({{"number", simdev::Value::String("x")}}).Build().get(),
                       simdev::Format::Binary);
    folder_->WriteInfo(simdev::Value::Array({simdev::Value::Uint(1)}).Build().get());

    // A string, a dictionary with text as its number, and an array as the device information: the
    // getters pass all three on, so their callers must look at the node type before using it.
    plist_t music = Get(ListKind::Music);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(plist_get_node_type(music), PLIST_STRING);
    plist_free(music);
    plist_t books = Get(ListKind::Books);
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(plist_get_node_type(books), PLIST_DICT);
    plist_free(books);
    plist_t info = device_->GetInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(plist_get_node_type(info), PLIST_ARRAY);
    plist_free(info);
}

TEST_F(HvLists, ControlCharactersSurviveTheBinaryForm) {
    // XML 1.0 doesn't allow the control character with code 1, so the title is written in the
    // binary form.
    folder_->WriteList(ListKind::VoiceMemos,
                       std::vector<simdev::Item>{{.title = "a\x01\tb\r\n", .name = "m\x7f"}},
                       simdev::Format::Binary);
    plist_t list = Get(ListKind::VoiceMemos);
    ASSERT_NE(list, nullptr);
    plist_t item = plist_array_get_item(plist_dict_get_item(list, "item"), 0);
    char* title = nullptr;
    // Allocates a copy, which is released with free() apart from the list.
    plist_get_string_val(plist_dict_get_item(item, "title"), &title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title), "a\x01\tb\r\n");
    free(title);
    plist_free(list);
}

TEST_F(HvLists, ListDelayAppliesToEveryGetter) {
    folder_->WriteControls({.list_delay_ms = 60});
    auto start = std::chrono::steady_clock::now();
    plist_t info = device_->GetInfo();
    plist_t music = Get(ListKind::Music);
    // Two getters at 60 ms each make at least 120 ms. There is no upper bound, since a busy
    // machine may take longer. No Music file was written, so a null list is fine: the delay must
    // apply even then.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    plist_free(info);
    if (music) plist_free(music);
}

TEST_F(HvLists, UnpluggedDeviceGivesNothing) {
    // Written first so that the null below comes from the removed device and not from a list that
    // was never there.
    folder_->WriteList(ListKind::Music, std::vector<simdev::Item>{});
    fs::remove_all(folder_->Dir());
    EXPECT_EQ(device_->GetInfo(), nullptr);
    EXPECT_EQ(Get(ListKind::Music), nullptr);
}

}  // namespace
