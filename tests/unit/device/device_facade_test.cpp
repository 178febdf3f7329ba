// The facade reaches the library by entry position: a fake table records which
// word was called with what, and the real library is called word by word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "device/device.h"
#include "device/device_service.h"
#include "hv_device.h"

namespace {

// Checks DeviceService and Device from two sides. The first tests fill zeroed tables with fake
// functions that note their entry number and arguments in g_call and return marker values, so a
// wrong position, a lost argument or a changed result shows up. The last test reads the real
// library's tables word by word, without the struct's member names, and then runs the facade over
// them. Service entries are numbered from 100 in the record to keep them apart from the device's
// own words.
struct Call {
    int entry = -1;
    HvPodDevice* object = nullptr;
    std::string a, b;
    uint32_t n1 = 0, n2 = 0;
    HvExportFileCallback cb = nullptr;
};
// Holds the last call only. Resetting it to Call{} sets entry to -1, which then means that nothing
// was called.
Call g_call;

// Overwrites every field, so arguments of an earlier call cannot pass for those of this one.
void Record(int entry, HvPodDevice* object = nullptr, std::string a = {}, std::string b = {},
            uint32_t n1 = 0, uint32_t n2 = 0, HvExportFileCallback cb = nullptr) {
    g_call.entry = entry;
    g_call.object = object;
    g_call.a = std::move(a);
    g_call.b = std::move(b);
    g_call.n1 = n1;
    g_call.n2 = n2;
    g_call.cb = cb;
}
HvPodDevice g_fake_device;
// A marker that is compared but must never be followed or freed, since no list lies behind it.
plist_t const kListToken = reinterpret_cast<plist_t>(0x1234);

// The position is a template argument because the table signature has no room for it. Each
// instance is a separate function that knows its own number.
template <int N>
plist_t List(HvPodDevice* object, uint32_t n1, uint32_t n2) {
    Record(N, object, "", "", n1, n2, nullptr);
    return kListToken;
}
// For the two entries that take no range, 5 and 19.
template <int N>
plist_t ListAlone(HvPodDevice* object) {
    Record(N, object);
    return kListToken;
}
// Returns 42, where the two exports give 43 and 44, so a result from the wrong entry is noticed.
int Init(HvPodDevice* object, const char* folder) {
    Record(4, object, folder);
    return 42;
}
int ExportFile(HvPodDevice* object, const char* src, const char* dst, HvExportFileCallback cb) {
    Record(6, object, src, dst, 0, 0, cb);
    return 43;
}
int ExportDirectory(HvPodDevice* object, const char* src, const char* dst) {
    Record(8, object, src, dst);
    return 44;
}
plist_t ServiceList() {
    Record(100);
    return kListToken;
}
HvPodDevice* ServiceCreate(const char* id) {
    Record(101, nullptr, id);
    return std::string(id) == "none" ? nullptr : &g_fake_device;
}
void ServiceFree(HvPodDevice* object) {
    Record(102, object);
}

// Puts a function into word n of a table, the way the library's callers see it.
template <typename Table, typename Fn>
void SetWord(Table* table, int n, Fn* fn) {
    // Copies the pointer by byte offset, so the test does not depend on member names or types.
    // With 8-byte pointers, word 4 starts at byte 32.
    void* word = reinterpret_cast<void*>(fn);
    std::memcpy(reinterpret_cast<char*>(table) + n * sizeof(void*), &word, sizeof word);
}

// The reverse of SetWord. Fn is the bare function type, as in Word<plist_t()>, and must match the
// entry's true signature, because the cast checks nothing.
template <typename Fn, typename Table>
Fn* Word(Table* table, int n) {
    void* word = nullptr;
    std::memcpy(&word, reinterpret_cast<char*>(table) + n * sizeof(void*), sizeof word);
    return reinterpret_cast<Fn*>(word);
}

int Progress(uint64_t, uint64_t, uint8_t, void*) {
    return 0;
}

TEST(DeviceFacade, EveryOperationCallsItsEntryByPosition) {
    // Zeroed, so words that are not set below are null.
    HvPodDeviceService service{};
    SetWord(&service, 0, &ServiceList);
    SetWord(&service, 1, &ServiceCreate);
    SetWord(&service, 2, &ServiceFree);
    g_fake_device = HvPodDevice{};
    SetWord(&g_fake_device, 4, &Init);
    SetWord(&g_fake_device, 5, &ListAlone<5>);
    SetWord(&g_fake_device, 6, &ExportFile);
    SetWord(&g_fake_device, 8, &ExportDirectory);
    for (int n : {11, 12, 13, 14, 15, 16, 17, 18, 20, 21}) {
        // Indexed by n - 11. The nullptr at index 8 stands for entry 19, which has another
        // signature and is set separately; without it, entry 20 would get the function for 21.
        static plist_t (*const lists[])(HvPodDevice*, uint32_t, uint32_t) = {
            List<11>, List<12>, List<13>, List<14>, List<15>, List<16>,
            List<17>, List<18>, nullptr,  List<20>, List<21>};
        SetWord(&g_fake_device, n, lists[n - 11]);
    }
    SetWord(&g_fake_device, 19, &ListAlone<19>);

    DeviceService facade(&service);
    EXPECT_EQ(facade.GetDeviceList(), kListToken);
    EXPECT_EQ(g_call.entry, 100);
    // A null device from the library must come back as null, not as a wrapper around nothing.
    EXPECT_EQ(facade.CreateDevice("none"), nullptr);
    Device* device = facade.CreateDevice("pod-\xc3\xa9");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(g_call.entry, 101);
    EXPECT_EQ(g_call.a, "pod-\xc3\xa9");  // UTF-8 passes unchanged

    EXPECT_EQ(device->Init("/db/\xe2\x82\xac"), 42);
    EXPECT_EQ(g_call.entry, 4);
    EXPECT_EQ(g_call.object, &g_fake_device);
    EXPECT_EQ(g_call.a, "/db/\xe2\x82\xac");
    EXPECT_EQ(device->GetInfo(), kListToken);
    EXPECT_EQ(g_call.entry, 5);
    EXPECT_EQ(device->ExportFile("DCIM\\a.jpg", "/t/a.jpg", Progress), 43);
    EXPECT_EQ(g_call.entry, 6);
    EXPECT_EQ(g_call.a, "DCIM\\a.jpg");
    EXPECT_EQ(g_call.b, "/t/a.jpg");
    EXPECT_EQ(g_call.cb, &Progress);
    EXPECT_EQ(device->ExportDirectory("/b.epub", "/t/b"), 44);
    EXPECT_EQ(g_call.entry, 8);
    EXPECT_EQ(g_call.b, "/t/b");

    struct Getter {
        plist_t (Device::*get)(uint32_t, uint32_t);
        int entry;
    };
    const Getter getters[] = {
        {&Device::GetMusicList, 11},      {&Device::GetPlaylistList, 12},
        {&Device::GetMovieList, 13},      {&Device::GetPodcastList, 14},
        {&Device::GetTVShowList, 15},     {&Device::GetAudiobookList, 16},
        {&Device::GetVoiceMemoList, 17},  {&Device::GetRingtoneList, 18},
        {&Device::GetPhotoList, 19},      {&Device::GetBookList, 20},
        {&Device::GetCameraRollList, 21},
    };
    for (const Getter& getter : getters) {
        // Without the reset, a getter that called nothing could pass on the record of the one
        // before.
        g_call = Call{};
        EXPECT_EQ((device->*getter.get)(7, 9), kListToken);
        EXPECT_EQ(g_call.entry, getter.entry);
        EXPECT_EQ(g_call.object, &g_fake_device);
        // The photo getter accepts a range like the others, but its entry has no parameters for
        // it, so the record keeps zeros.
        if (getter.entry != 19) {
            EXPECT_EQ(g_call.n1, 7u);
            EXPECT_EQ(g_call.n2, 9u);
        }
    }

    facade.FreeDevice(device);
    EXPECT_EQ(g_call.entry, 102);
    EXPECT_EQ(g_call.object, &g_fake_device);
    g_call = Call{};
    facade.FreeDevice(nullptr);
    // Freeing null must stop in the facade and not reach the library's free entry.
    EXPECT_EQ(g_call.entry, -1);
}

TEST(DeviceFacade, NoTableOrNoEntryCallsNothing) {
    DeviceService none(nullptr);
    EXPECT_EQ(none.GetDeviceList(), nullptr);
    EXPECT_EQ(none.CreateDevice("pod"), nullptr);
    none.FreeDevice(nullptr);

    HvPodDeviceService service{};
    // Only the create entry is set, which gives a real wrapper around a device whose own words are
    // all null.
    SetWord(&service, 1, &ServiceCreate);
    g_fake_device = HvPodDevice{};
    DeviceService facade(&service);
    EXPECT_EQ(facade.GetDeviceList(), nullptr);
    Device* device = facade.CreateDevice("pod");
    ASSERT_NE(device, nullptr);
    // With no entry to call, the operations that return a number give 1 and the lists give null.
    EXPECT_EQ(device->Init("/db"), 1);
    EXPECT_EQ(device->ExportFile("a", "b", nullptr), 1);
    EXPECT_EQ(device->GetMusicList(0, 0), nullptr);
    EXPECT_EQ(device->GetPhotoList(0, 0), nullptr);
    facade.FreeDevice(device);  // entry 2 is missing: only the wrapper goes
}

TEST(DeviceFacade, TheLibraryAnswersAtEveryPosition) {
    HvPodDeviceService* service = CreatePodDeviceService();
    ASSERT_NE(service, nullptr);
    plist_t list = Word<plist_t()>(service, 0)();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(plist_get_node_type(list), PLIST_ARRAY);
    plist_free(list);
    // Creating a device for an unknown id still succeeds; the absence is first reported by the
    // calls on it, as 3.
    HvPodDevice* device = Word<HvPodDevice*(const char*)>(service, 1)("absent");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Word<int(HvPodDevice*, const char*)>(device, 4)(device, "/"), 3);
    EXPECT_EQ(Word<plist_t(HvPodDevice*)>(device, 5)(device), nullptr);
    EXPECT_EQ(Word<int(HvPodDevice*, const char*, const char*, HvExportFileCallback)>(device, 6)(
                  device, "a", "b", nullptr),
              3);
    EXPECT_EQ(Word<int(HvPodDevice*, const char*, const char*)>(device, 8)(device, "a", "b"), 3);
    // No Init has succeeded on this device, so all the getters give null. Entry 19 is called apart
    // because it takes the device alone.
    for (int n = 11; n <= 21; ++n) {
        if (n == 19)
            EXPECT_EQ(Word<plist_t(HvPodDevice*)>(device, n)(device), nullptr);
        else
            EXPECT_EQ((Word<plist_t(HvPodDevice*, uint32_t, uint32_t)>(device, n)(device, 0, 0)),
                      nullptr);
    }
    Word<void(HvPodDevice*)>(service, 2)(device);

    // The facade over the real table: an absent device reports "no device".
    DeviceService facade;
    // The same 3 must come through the wrapper unchanged, and not be mixed up with the facade's
    // own 1 for a missing entry.
    Device* wrapped = facade.CreateDevice("absent");
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->Init("/"), 3);
    facade.FreeDevice(wrapped);
}

}  // namespace
