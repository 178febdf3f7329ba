// The simulated service's device list and the opening of devices.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hv_device.h"
#include "sandbox.h"
#include "sim_device_builder.h"

namespace {

namespace fs = std::filesystem;

// Builds device folders in the sandbox and checks what the simulated service reports for them,
// calling its function table directly. The first group covers the list: a scan of the root at each
// call, or an override file in its place. The second opens devices, first with ids that must not
// lead out of the root, then through a fixture that follows Init's result codes and shows that the
// getters depend on a successful Init. Lists and information trees belong to the caller, who frees
// them.
void MakeDevice(const fs::path& root, const std::string& id) {
    simdev::Root(root).AddDevice(id, simdev::TypicalInfo("Pod " + id, "Pod"));
}

void WriteControls(const fs::path& device, const simdev::Controls& controls) {
    simdev::Device(device).WriteControls(controls);
}

// A null or non-array list gives no ids, and an entry that is not a string gives "". The text is a
// copy allocated by the library, hence the free for each item.
std::vector<std::string> Ids(plist_t list) {
    std::vector<std::string> ids;
    if (!list || plist_get_node_type(list) != PLIST_ARRAY) return ids;
    for (uint32_t i = 0; i < plist_array_get_size(list); ++i) {
        char* text = nullptr;
        plist_get_string_val(plist_array_get_item(list, i), &text);
        ids.push_back(text ? text : "");
        free(text);
    }
    return ids;
}

// Null counts as a failure here, so tests of an empty result also show that there was a list.
std::vector<std::string> DeviceIds() {
    plist_t list = CreatePodDeviceService()->GetDeviceList();
    EXPECT_NE(list, nullptr);
    std::vector<std::string> ids = Ids(list);
    plist_free(list);
    return ids;
}

fs::path Root() {
    return trovel::test::Sandbox::Current().DeviceRoot();
}

TEST(HvDeviceList, MissingOrUnsetRootGivesAnEmptyList) {
    EXPECT_TRUE(DeviceIds().empty());  // the root folder does not exist yet
    // Copied into a string before the variable is unset, since the pointer from getenv may not
    // survive that. The value is put back for later tests.
    std::string saved = std::getenv("HV_DEVICE_SIM_ROOT");
    unsetenv("HV_DEVICE_SIM_ROOT");
    EXPECT_TRUE(DeviceIds().empty());
    setenv("HV_DEVICE_SIM_ROOT", saved.c_str(), 1);
}

TEST(HvDeviceList, SubFoldersWithInformationSortedBytewise) {
    MakeDevice(Root(), "b-pod");
    MakeDevice(Root(), "B-pod");
    MakeDevice(Root(), "a-pod");
    MakeDevice(Root(), "\xc3\xa9-pod");
    fs::create_directories(Root() / "no-info");
    simdev::WriteFileBytes(Root() / "stray-file", "x");
    // Plain byte order: B is 0x42, a is 0x61, b is 0x62 and é starts with 0xC3. The folder without
    // information and the stray file are left out.
    EXPECT_EQ(DeviceIds(), (std::vector<std::string>{"B-pod", "a-pod", "b-pod", "\xc3\xa9-pod"}));
}

TEST(HvDeviceList, RootIsReadAtEveryCall) {
    MakeDevice(Root(), "one");
    EXPECT_EQ(DeviceIds().size(), 1u);
    MakeDevice(Root(), "two");
    EXPECT_EQ(DeviceIds().size(), 2u);
    fs::remove_all(Root() / "one");
    EXPECT_EQ(DeviceIds(), (std::vector<std::string>{"two"}));
}

TEST(HvDeviceList, OverrideFileIsReturnedAsItStands) {
    MakeDevice(Root(), "real");
    // Unsorted, repeated, empty and unsafe entries must all come through, and "real" must not be
    // added from the folder scan.
    std::vector<std::string> ids = {"k", "j", "i",         "h",   "g", "f",  "e",   "d",  "c",
                                    "b", "a", "../escape", "a/b", "",  "..", "dup", "dup"};
    simdev::Root(Root()).WriteDeviceList(ids, simdev::Format::Binary);
    EXPECT_EQ(DeviceIds(), ids);
}

TEST(HvDeviceList, OverrideOfAnotherShapeOrNotParsing) {
    simdev::Root(Root()).WriteDeviceList(simdev::Value::String("not an array").Build().get());
    plist_t list = CreatePodDeviceService()->GetDeviceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(plist_get_node_type(list), PLIST_STRING);
    plist_free(list);

    simdev::WriteFileBytes(Root() / "device-list.plist", "<plist><array><string>x</stri");
    // A file that does not parse gives null, not an empty array.
    EXPECT_EQ(CreatePodDeviceService()->GetDeviceList(), nullptr);
}

TEST(HvDeviceList, UnsafeIdsNeverNameAFolder) {
    // A device folder one level up must not be reachable through an id.
    fs::path outside = Root().parent_path() / "outside";
    // The target is a complete device and its database folder exists, so a result of 3 below can
    // only be due to the id.
    MakeDevice(Root().parent_path(), "outside");
    fs::create_directories(Root());
    fs::create_directories(outside / "database");
    HvPodDeviceService* service = CreatePodDeviceService();
    for (const char* id : {"../outside", "..", ".", "", "a/b", "a\\b", "x\ny"}) {
        HvPodDevice* device = service->CreateDevice(id);
        ASSERT_NE(device, nullptr) << id;
        EXPECT_EQ(device->Init(device, (outside / "database").c_str()), 3) << id;
        EXPECT_EQ(device->GetInfo(device), nullptr) << id;
        service->FreeDevice(device);
    }
}

// Opens a device named "pod" but leaves Init to the tests, since several of them look at the state
// before it.
class HvDeviceInit : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDevice(Root(), "pod");
        folder_ = Root() / "pod";
        database_ = trovel::test::Sandbox::Current().FreshDir("database");
        device_ = CreatePodDeviceService()->CreateDevice("pod");
    }
    void TearDown() override { CreatePodDeviceService()->FreeDevice(device_); }

    int Init() { return device_->Init(device_, database_.c_str()); }

    fs::path folder_;
    fs::path database_;
    HvPodDevice* device_ = nullptr;
};

TEST_F(HvDeviceInit, Results) {
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(device_->Init(device_, (database_ / "missing").c_str()), 1);
    EXPECT_EQ(device_->Init(device_, nullptr), 1);
    WriteControls(folder_, {.init_result = 4});
    EXPECT_EQ(Init(), 4);
    WriteControls(folder_, {.init_result = 7});
    // The database folder is missing here as well, which alone would give 1, so 7 shows that the
    // forced result comes first.
    EXPECT_EQ(device_->Init(device_, (database_ / "missing").c_str()), 7);
    // The device object was created while its folder existed; Init looks again and reports 3.
    fs::remove_all(folder_);
    EXPECT_EQ(Init(), 3);
}

TEST_F(HvDeviceInit, DelayComesBeforeTheForcedResult) {
    WriteControls(folder_, {.init_result = 4, .init_delay_ms = 150});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Init(), 4);
    // Only a lower bound, because a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(HvDeviceInit, GettersGiveNothingBeforeASuccessfulInit) {
    // An empty list still counts as a list, so null from the getter below means that Init has not
    // succeeded.
    simdev::Device(folder_).WriteList(simdev::ListKind::Music, std::vector<simdev::Item>{});
    EXPECT_EQ(device_->GetInfo(device_), nullptr);
    EXPECT_EQ(device_->GetMusicList(device_, 0, 0), nullptr);
    // A failed Init must not open the getters either.
    EXPECT_EQ(device_->Init(device_, "/nonexistent-database"), 1);
    EXPECT_EQ(device_->GetInfo(device_), nullptr);
    ASSERT_EQ(Init(), 0);
    plist_t info = device_->GetInfo(device_);
    plist_t again = device_->GetInfo(device_);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info, again);  // a new tree per call
    plist_free(info);
    plist_free(again);
    plist_t music = device_->GetMusicList(device_, 0, 0);
    EXPECT_NE(music, nullptr);
    plist_free(music);
}

}  // namespace
