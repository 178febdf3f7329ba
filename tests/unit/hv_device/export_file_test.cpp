// Copies off a simulated device: chunked progress, stops, unplugs, containment
// of device paths, and the rule that a target is either complete or untouched.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "device/device.h"
#include "device/device_service.h"
#include "hv_device.h"
#include "sandbox.h"
#include "sim_device_builder.h"

namespace {

namespace fs = std::filesystem;
using Sandbox = trovel::test::Sandbox;

// Takes effect through SmallChunks(), which must run before the export; without that call the copy
// uses its default of 1 MiB.
constexpr uint64_t kChunk = 4096;

struct Progress {
    uint64_t total, done;
    int finished;
    bool operator==(const Progress&) const = default;
};

// The callback has no user pointer: each thread records into its own log.
thread_local std::vector<Progress> t_calls;
thread_local int t_stop_at = -1;  // index of the call that returns -1
thread_local std::thread::id t_caller;
thread_local bool t_other_thread = false;

// Logs the call first and compares afterwards, so the stopping call is itself in the log. With
// t_stop_at 2, the third call makes the size 3, 3 - 1 equals 2 and the copy is told to stop with
// -1.
int Record(uint64_t total, uint64_t done, uint8_t finished, void* user) {
    EXPECT_EQ(user, nullptr);
    if (std::this_thread::get_id() != t_caller) t_other_thread = true;
    t_calls.push_back({total, done, finished});
    return static_cast<int>(t_calls.size()) - 1 == t_stop_at ? -1 : 0;
}

// Run this on the thread that will export, before each recorded export: all four variables are
// thread-local, and leftover calls would both spoil the sequence and shift the index that
// t_stop_at is compared with.
void ResetLog(int stop_at = -1) {
    t_calls.clear();
    t_stop_at = stop_at;
    t_caller = std::this_thread::get_id();
    t_other_thread = false;
}

// A file that can't be opened reads as an empty string, because the iterator is at its end at
// once. An empty result therefore doesn't show that the file exists; the listing checks do that.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the names comparable with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Two views of one device: device_folder_ edits its files and faults on disk, while device_ is the
// library's handle that does the copying. A test prepares the first, exports through the second
// into out_, then inspects out_.
class HvExport : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<simdev::Root>(Sandbox::Current().DeviceRoot());
        device_folder_ = std::make_unique<simdev::Device>(
            root_->AddDevice("pod", simdev::TypicalInfo("Pod", "Pod")));
        out_ = Sandbox::Current().FreshDir("out");
        device_ = service_.CreateDevice("pod");
        ASSERT_NE(device_, nullptr);
        ASSERT_EQ(device_->Init(Sandbox::Current().FreshDir("db").c_str()), 0);
    }
    void TearDown() override { service_.FreeDevice(device_); }

    // Overrides whatever chunk size the caller passed and keeps its other controls, so a test
    // names just the fault or delay it wants. A later call without arguments writes the defaults
    // for those again.
    void SmallChunks(simdev::Controls controls = {}) {
        controls.chunk_bytes = kChunk;
        device_folder_->WriteControls(controls);
    }

    int Export(const std::string& src, const fs::path& dst, ExportFileCallback cb = Record) {
        return device_->ExportFile(src.c_str(), dst.c_str(), cb);
    }

    DeviceService service_;
    std::unique_ptr<simdev::Root> root_;
    std::unique_ptr<simdev::Device> device_folder_;
    fs::path out_;
    Device* device_ = nullptr;
};

// The calls a copy of `size` bytes in `chunk` steps must make.
std::vector<Progress> Expected(uint64_t size, uint64_t chunk) {
    std::vector<Progress> calls;
    // The strict comparison keeps a last full chunk from being reported twice. For 12288 bytes in
    // steps of 4096 it yields 4096 and 8192, and the line below adds 12288 as finished; for 4097
    // bytes it yields 4096 and then 4097 finished.
    for (uint64_t done = chunk; done < size; done += chunk) calls.push_back({size, done, 0});
    // An empty file skips the loop and still gets one call, {0, 0, 1}.
    calls.push_back({size, size, 1});
    return calls;
}

TEST_F(HvExport, ProgressSequenceAndBytesForEverySizeAgainstTheChunk) {
    SmallChunks();
    for (uint64_t size :
         {uint64_t{0}, uint64_t{1}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk, 5 * kChunk + 17}) {
        SCOPED_TRACE(size);
        const std::string name = std::string("f").append(std::to_string(size)).append(".bin");
        device_folder_->AddMediaOfSize("/Music/" + name, size);
        ResetLog();
        ASSERT_EQ(Export("/Music/" + name, out_ / name), 0);
        EXPECT_EQ(t_calls, Expected(size, kChunk));
        EXPECT_FALSE(t_other_thread);
        EXPECT_EQ(ReadAll(out_ / name), simdev::PatternBytes(0, size));
    }
    EXPECT_EQ(Listing(out_).size(), 7u);  // no temporary file stays
}

TEST_F(HvExport, DefaultChunkIsOneMebibyteAndTheCallbackMayBeNull) {
    const uint64_t size = 2 * 1024 * 1024 + 512 * 1024;
    device_folder_->AddMediaOfSize("big.bin", size);
    ResetLog();
    ASSERT_EQ(Export("big.bin", out_ / "big.bin"), 0);
    EXPECT_EQ(t_calls, Expected(size, 1024 * 1024));
    ASSERT_EQ(Export("big.bin", out_ / "again.bin", nullptr), 0);
    EXPECT_EQ(ReadAll(out_ / "again.bin"), simdev::PatternBytes(0, size));
}

TEST_F(HvExport, ReplacesAnExistingTarget) {
    device_folder_->AddMedia("a.m4a", "new");
    // The old content is longer than the new one, so writing over it without cutting it would
    // leave "new content" and fail the comparison.
    simdev::WriteFileBytes(out_ / "a.m4a", "old content");
    ASSERT_EQ(Export("a.m4a", out_ / "a.m4a"), 0);
    EXPECT_EQ(ReadAll(out_ / "a.m4a"), "new");
}

// The order must match kNames in FailureName, which is indexed by the enumerator's value.
enum class Failure { StopAtFirst, StopInMiddle, Unplug, UnplugByRemoval };

class HvExportFailure : public HvExport,
                        public ::testing::WithParamInterface<std::tuple<Failure, bool>> {};

TEST_P(HvExportFailure, LeavesTheTargetAsItWasAndNoTemporaryFile) {
    const auto [failure, existing] = GetParam();
    const uint64_t size = 6 * kChunk;
    device_folder_->AddMediaOfSize("v.mov", size);
    simdev::Controls controls;
    // 8292 bytes: two chunks are complete and reported, and the device fails 100 bytes into the
    // third, which gets no call.
    if (failure == Failure::Unplug) controls.fail_after_bytes = 2 * kChunk + 100;
    SmallChunks(controls);
    if (existing) simdev::WriteFileBytes(out_ / "v.mov", "keep me");

    int stop_at = failure == Failure::StopAtFirst ? 0 : failure == Failure::StopInMiddle ? 2 : -1;
    ResetLog(stop_at);
    int result;
    if (failure == Failure::UnplugByRemoval) {
        // The device folder disappears while the copy runs.
        static fs::path s_device;
        // The callback is a plain function pointer, so the lambda can't capture and reaches the
        // path through a static. The path is assigned apart from the declaration, because a
        // static's initializer would run once and not again for the second run with this failure.
        s_device = device_folder_->Dir();
        result = Export("v.mov", out_ / "v.mov", [](uint64_t, uint64_t done, uint8_t, void*) {
            // Acts after 8192 of 24576 bytes. On a POSIX system a file that is already open stays
            // readable after its removal, so reads alone needn't fail here; the result must still
            // be 3.
            if (done == 2 * kChunk) fs::remove_all(s_device);
            return 0;
        });
    } else {
        result = Export("v.mov", out_ / "v.mov");
    }

    switch (failure) {
    case Failure::StopAtFirst:
        EXPECT_EQ(result, -1);
        EXPECT_EQ(t_calls, (std::vector<Progress>{{size, kChunk, 0}}));
        break;
    case Failure::StopInMiddle:
        EXPECT_EQ(result, -1);
        EXPECT_EQ(t_calls, (std::vector<Progress>{
                               {size, kChunk, 0}, {size, 2 * kChunk, 0}, {size, 3 * kChunk, 0}}));
        break;
    case Failure::Unplug:
        EXPECT_EQ(result, 3);
        EXPECT_EQ(t_calls, (std::vector<Progress>{{size, kChunk, 0}, {size, 2 * kChunk, 0}}));
        break;
    case Failure::UnplugByRemoval: EXPECT_EQ(result, 3); break;
    }
    if (existing) {
        // Comparing the complete listing catches a leftover temporary file under any name.
        EXPECT_EQ(Listing(out_), std::vector<std::string>{"v.mov"});
        EXPECT_EQ(ReadAll(out_ / "v.mov"), "keep me");
    } else {
        EXPECT_TRUE(Listing(out_).empty());
    }
}

std::string FailureName(const ::testing::TestParamInfo<std::tuple<Failure, bool>>& info) {
    static const char* const kNames[] = {"StopAtFirst", "StopInMiddle", "Unplug",
                                         "UnplugByRemoval"};
    return std::string(kNames[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "_ExistingTarget" : "_NewTarget");
}

INSTANTIATE_TEST_SUITE_P(
    All, HvExportFailure,
    ::testing::Combine(::testing::Values(Failure::StopAtFirst, Failure::StopInMiddle,
                                         Failure::Unplug, Failure::UnplugByRemoval),
                       ::testing::Bool()),
    FailureName);

TEST_F(HvExport, OtherFailuresGiveOneAndTouchNothing) {
    device_folder_->AddMedia("a.m4a", "x");
    device_folder_->AddMedia("folder/b.m4a", "y");
    // Emptied here so that the check at the end proves the callback ran for none of these
    // failures, not even with a finished call.
    ResetLog();
    EXPECT_EQ(Export("missing.m4a", out_ / "t"), 1);
    EXPECT_EQ(Export("folder", out_ / "t"), 1);             // a folder is not a file
    EXPECT_EQ(Export("a.m4a", out_ / "missing" / "t"), 1);  // no parent folders are made
    EXPECT_EQ(Export("a.m4a", ""), 1);
    EXPECT_EQ(Export("", out_ / "t"), 1);  // the media folder itself
    EXPECT_EQ(device_->ExportFile(nullptr, (out_ / "t").c_str(), Record), 1);
    EXPECT_EQ(device_->ExportFile("a.m4a", nullptr, Record), 1);
    fs::create_directory(out_ / "dir");
    EXPECT_EQ(Export("a.m4a", out_ / "dir"), 1);  // a folder is not replaced
    EXPECT_TRUE(t_calls.empty());
    EXPECT_EQ(Listing(out_), std::vector<std::string>{"dir"});
    EXPECT_TRUE(fs::is_empty(out_ / "dir"));
}

TEST_F(HvExport, DevicePathsStayInsideTheMedia) {
    const fs::path media = device_folder_->MediaDir();
    // Real files are planted outside the media so that an escape such as "../secret" or
    // "dir-out/x" would find something to copy and return 0. Without them a refusal couldn't be
    // told from a missing file, as both give 1.
    simdev::WriteFileBytes(media.parent_path() / "secret", "device private");
    simdev::WriteFileBytes(Sandbox::Current().Root() / "x", "outside");
    device_folder_->AddMedia("a/inside.m4a", "in");
    fs::create_symlink(Sandbox::Current().Root() / "x", media / "link-out");
    fs::create_directory_symlink(Sandbox::Current().Root(), media / "dir-out");
    fs::create_symlink(media / "a" / "inside.m4a", media / "link-in");

    for (const char* path : {"../x", "..\\x", "/a/../../x", "a\\..\\..\\secret", "../secret", "/..",
                             "link-out", "dir-out/x", "a/../inside.m4a"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Export(path, out_ / "t"), 1);
        EXPECT_EQ(device_->ExportDirectory(path, (out_ / "d").c_str()), 1);
        EXPECT_TRUE(fs::is_empty(out_));
    }
    // Both separators and an optional leading "/"; a link that stays inside is followed.
    for (const char* path : {"a/inside.m4a", "/a/inside.m4a", "a\\inside.m4a", "\\a\\inside.m4a",
                             "//a/./inside.m4a", "link-in"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(Export(path, out_ / "t"), 0);
        EXPECT_EQ(ReadAll(out_ / "t"), "in");
    }
}

TEST_F(HvExport, MediaFolderThatIsASymlinkIsRefusedForFilesAndFolders) {
    const fs::path elsewhere = Sandbox::Current().FreshDir("elsewhere");
    simdev::WriteFileBytes(elsewhere / "a.m4a", "x");
    fs::create_directories(elsewhere / "Books" / "b.epub");
    simdev::WriteFileBytes(elsewhere / "Books" / "b.epub" / "mimetype", "y");
    const fs::path media = device_folder_->MediaDir();
    // The real folder has to go first, since creating a link fails where something already exists.
    // The linked folder holds both sources, so the refusals below come from the link and not from
    // missing files.
    fs::remove_all(media);
    fs::create_directory_symlink(elsewhere, media);

    EXPECT_EQ(Export("a.m4a", out_ / "a"), 1);
    EXPECT_EQ(device_->ExportDirectory("Books/b.epub", (out_ / "b").c_str()), 1);
    EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(HvExport, NonAsciiPathsUnderTheCLocale) {
    // Copied into a string because the next setlocale call may overwrite the buffer it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const std::string device_path = "DCIM\\M\xc3\xbasica\\\xe6\x97\xa5\xe6\x9c\xac.m4a";
    device_folder_->AddMedia("/DCIM/M\xc3\xbasica/\xe6\x97\xa5\xe6\x9c\xac.m4a", "tune");
    // The literal is split because a hex escape takes in all hex digits that follow, and the "c"
    // of "cher" is one.
    device_folder_->AddMedia(
        "/B\xc3\xbc"
        "cher/\xc3\xa9t\xc3\xa9.epub/OEBPS/c.xhtml",
        "page");
    const fs::path folder = out_ / "\xe5\x87\xba\xe5\x8a\x9b";
    fs::create_directory(folder);
    // Non-fatal checks from here on: a fatal one would leave the function before the locale, which
    // is shared by the whole process, is restored.
    EXPECT_EQ(Export(device_path, folder / "\xc3\xa9 \xe2\x82\xac.m4a"), 0);
    EXPECT_EQ(ReadAll(folder / "\xc3\xa9 \xe2\x82\xac.m4a"), "tune");
    EXPECT_EQ(device_->ExportDirectory("/B\xc3\xbc"
                                       "cher/\xc3\xa9t\xc3\xa9.epub",
                                       (folder / "\xc3\xa9t\xc3\xa9").c_str()),
              0);
    EXPECT_EQ(ReadAll(folder / "\xc3\xa9t\xc3\xa9" / "OEBPS" / "c.xhtml"), "page");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(HvExport, TwoThreadsCopyFromOneDevice) {
    const uint64_t size = 40 * kChunk + 3;
    // The pause in each chunk stretches the copies so that they overlap.
    SmallChunks({.chunk_delay_ms = 1});
    device_folder_->AddMediaOfSize("one.bin", size);
    device_folder_->AddMediaOfSize("two.bin", size);
    int results[2] = {-2, -2};
    std::vector<Progress> calls[2];
    bool other_thread[2] = {true, true};
    auto copy = [&](int i, const char* name) {
        // Inside the thread, because the log is thread-local; it ends with the thread, so the
        // results are copied out below. Each thread writes its own array elements, and the joins
        // come before the reads, so no lock is needed.
        ResetLog();
        results[i] = Export(name, out_ / name);
        calls[i] = t_calls;
        other_thread[i] = t_other_thread;
    };
    std::thread first(copy, 0, "one.bin");
    std::thread second(copy, 1, "two.bin");
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i], 0);
        EXPECT_EQ(calls[i], Expected(size, kChunk));
        EXPECT_FALSE(other_thread[i]);
    }
    EXPECT_EQ(ReadAll(out_ / "one.bin"), simdev::PatternBytes(0, size));
    EXPECT_EQ(ReadAll(out_ / "two.bin"), simdev::PatternBytes(0, size));
}

TEST_F(HvExport, DirectoryCopiesFilesAndFoldersOnly) {
    device_folder_->AddMedia("Books/b.epub/mimetype", "application/epub+zip");
    device_folder_->AddMedia("Books/b.epub/OEBPS/text/c1.xhtml", "one");
    device_folder_->AddMedia("Books/b.epub/OEBPS/empty.css", "");
    // An empty folder must be copied as well, while the link below must not: its absence shows in
    // the listing of OEBPS.
    fs::create_directories(device_folder_->MediaDir() / "Books/b.epub/META-INF");
    fs::create_symlink("/etc/passwd", device_folder_->MediaDir() / "Books/b.epub/OEBPS/link");

    const fs::path target = out_ / "b";
    ASSERT_EQ(device_->ExportDirectory("Books\\b.epub", target.c_str()), 0);
    EXPECT_EQ(Listing(target), (std::vector<std::string>{"META-INF", "OEBPS", "mimetype"}));
    EXPECT_EQ(Listing(target / "OEBPS"), (std::vector<std::string>{"empty.css", "text"}));
    EXPECT_EQ(ReadAll(target / "OEBPS/text/c1.xhtml"), "one");
    EXPECT_EQ(ReadAll(target / "mimetype"), "application/epub+zip");

    // Into an existing folder: its other content stays.
    fs::create_directory(out_ / "c");
    simdev::WriteFileBytes(out_ / "c" / "mine", "mine");
    ASSERT_EQ(device_->ExportDirectory("/Books/b.epub/OEBPS", (out_ / "c").c_str()), 0);
    EXPECT_EQ(Listing(out_ / "c"), (std::vector<std::string>{"empty.css", "mine", "text"}));

    // Only one level is made.
    EXPECT_EQ(device_->ExportDirectory("Books/b.epub", (out_ / "x" / "y").c_str()), 1);
    EXPECT_FALSE(fs::exists(out_ / "x"));
    EXPECT_EQ(device_->ExportDirectory("Books/b.epub/mimetype", (out_ / "m").c_str()), 1);
    EXPECT_FALSE(fs::exists(out_ / "m"));
}

TEST_F(HvExport, FailedDirectoryCopyRemovesWhatItMade) {
    for (int i = 0; i < 4; ++i)
        device_folder_->AddMediaOfSize("Books/b.epub/OEBPS/c" + std::to_string(i) + ".xhtml",
                                       kChunk);
    // 8193 bytes, though no file has more than 4096: the limit runs across the whole tree. Two
    // files are copied completely before the third fails, so the cleanup has finished files to
    // remove as well.
    SmallChunks({.fail_after_bytes = 2 * kChunk + 1});

    EXPECT_EQ(device_->ExportDirectory("Books/b.epub", (out_ / "new").c_str()), 3);
    EXPECT_FALSE(fs::exists(out_ / "new"));

    fs::create_directory(out_ / "old");
    // In a folder that existed before, the cleanup must tell its own files from the user's.
    simdev::WriteFileBytes(out_ / "old" / "mine", "mine");
    EXPECT_EQ(device_->ExportDirectory("Books/b.epub", (out_ / "old").c_str()), 3);
    EXPECT_EQ(Listing(out_ / "old"), std::vector<std::string>{"mine"});

    // A target inside the device's own folder being copied would never end.
    SmallChunks();
    EXPECT_EQ(
        device_->ExportDirectory("Books", (device_folder_->MediaDir() / "Books" / "copy").c_str()),
        1);
    EXPECT_FALSE(fs::exists(device_folder_->MediaDir() / "Books" / "copy"));
}

TEST_F(HvExport, GoneDeviceGivesThree) {
    device_folder_->AddMedia("a.m4a", "x");
    // The file existed until now. For a present device a missing path gives 1; with the whole
    // device gone the result is 3.
    fs::remove_all(device_folder_->Dir());
    EXPECT_EQ(Export("a.m4a", out_ / "a"), 3);
    EXPECT_EQ(device_->ExportDirectory("/", (out_ / "d").c_str()), 3);
    EXPECT_TRUE(fs::is_empty(out_));
}

}  // namespace
