// Where a file system refuses unnamed files or kernel copies, the copy goes through a
// named temporary file or read/write: no temporary file stays behind, and the target
// is complete or untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sandbox.h"
#include "sim_copy.h"
#include "sim_device_builder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Has to be set to 0 before a copy with StopAtSecond, which counts on from whatever is there.
int g_calls = 0;
int StopAtSecond(uint64_t, uint64_t, uint8_t, void*) {
    return ++g_calls == 2 ? -1 : 0;
}

TEST(HvNamedTemporary, DoneStoppedAndUnpluggedCopies) {
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("named");
    const fs::path source = dir / "src.bin";
    simdev::WriteFileBytes(source, simdev::PatternBytes(0, 10000));
    const fs::path out = trovel::test::Sandbox::Current().FreshDir("out");
    // Makes a fresh budget for each scenario, with settings in common: 1000-byte chunks and no
    // unnamed temporary, which leads the copy to the named one.
    auto budget = [&] {
        hv_sim::CopyBudget b;
        b.chunk_bytes = 1000;
        b.device_folder = dir.string();
        b.unnamed_temporary = false;
        return b;
    };

    hv_sim::CopyBudget done = budget();
    ASSERT_EQ(hv_sim::CopyFileAtomically(source, (out / "new").string(), nullptr, &done), 0);
    EXPECT_EQ(ReadAll(out / "new"), simdev::PatternBytes(0, 10000));

    simdev::WriteFileBytes(out / "old", "old");
    hv_sim::CopyBudget stopped = budget();
    g_calls = 0;
    // The second call comes after 2000 of 10000 bytes, so the copy is stopped with part of the
    // data already handled.
    EXPECT_EQ(hv_sim::CopyFileAtomically(source, (out / "old").string(), StopAtSecond, &stopped),
              -1);
    EXPECT_EQ(g_calls, 2);
    hv_sim::CopyBudget unplugged = budget();
    unplugged.fail_after = true;
    // Four chunks are complete and the fifth breaks off halfway. The same budget serves the next
    // two copies, one over an existing target and one to a new name.
    unplugged.fail_after_bytes = 4500;
    EXPECT_EQ(hv_sim::CopyFileAtomically(source, (out / "old").string(), nullptr, &unplugged), 3);
    EXPECT_EQ(hv_sim::CopyFileAtomically(source, (out / "gone").string(), nullptr, &unplugged), 3);
    EXPECT_EQ(ReadAll(out / "old"), "old");

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Neither "gone" nor any temporary name may be listed; they would show here if a failed copy
    // didn't clean up.
    EXPECT_EQ(names, (std::vector<std::string>{"new", "old"}));
}

TEST(HvNamedTemporary, ReadWriteCopyGivesTheSameBytes) {
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("rw");
    const uint64_t size = 3 * 1024 * 1024 + 12345;  // more than one chunk and one buffer
    simdev::WriteFileBytes(dir / "src.bin", simdev::PatternBytes(0, size));
    // Kernel copies are off in both rounds, so read/write is tried with each kind of temporary
    // file. The byte comparison covers the seams between chunks and buffers.
    for (bool unnamed : {true, false}) {
        hv_sim::CopyBudget budget;
        budget.device_folder = dir.string();
        budget.kernel_copy = false;
        budget.unnamed_temporary = unnamed;
        const fs::path target = dir / (unnamed ? "unnamed.bin" : "named.bin");
        ASSERT_EQ(hv_sim::CopyFileAtomically((dir / "src.bin").string(), target.string(), nullptr,
                                             &budget),
                  0);
        EXPECT_EQ(ReadAll(target), simdev::PatternBytes(0, size));
    }
}

TEST(HvCopyTree, UnreadableSourceIsGoneOnlyWhenTheDeviceFolderIs) {
    const fs::path device = trovel::test::Sandbox::Current().FreshDir("device");
    const fs::path out = trovel::test::Sandbox::Current().FreshDir("out");
    hv_sim::CopyBudget budget;
    budget.device_folder = device.string();
    // The "media" folder is never made, so the source can't be read throughout. What changes is
    // the device folder: while it exists the result is 1, and once it is removed the same call
    // gives 3.
    const std::string missing = (device / "media" / "Books").string();
    EXPECT_EQ(hv_sim::CopyTree(missing, (out / "present").string(), &budget), 1);
    EXPECT_EQ(hv_sim::CopyFileAtomically(missing, (out / "file").string(), nullptr, &budget), 1);
    fs::remove_all(device);
    EXPECT_EQ(hv_sim::CopyTree(missing, (out / "gone").string(), &budget), 3);
    EXPECT_EQ(hv_sim::CopyFileAtomically(missing, (out / "file").string(), nullptr, &budget), 3);
    EXPECT_TRUE(fs::is_empty(out));  // what the failed copies made is gone again
}

}  // namespace
