// Export throughput of the device library against cp of the same files on the same disk:
// one 1 GiB file, and 2,000 files of 500 KiB. Runs alternate (export, cp, export, ...) and
// the last line prints the median throughput ratio (cp time / export time; 1.0 = as fast as cp).
//
//   export_bench [--case big|many|all] [--runs N] [--dir DIR] [--keep]
//   export_bench --prepare DIR              writes the device and its files only
//   export_bench --export DIR big|many OUT  one export into OUT (for outside timers)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/device.h"
#include "device/device_service.h"
#include "sim_device_builder.h"

// Times exports through the device library side by side with a plain cp process reading the same
// source files. Prepare lays out a simulated device on disk, then RunCase times Export and Copy in
// turn through Seconds and reduces the figures with Median. Both sides write into the same output
// folder, so Settle has to empty it between them. A failed copy ends the program inside Seconds,
// so it leaves no time in the results. environ is declared here because Copy passes it on to the
// child process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kBigBytes = uint64_t{1} << 30;
constexpr int kManyFiles = 2000;
constexpr uint64_t kManyBytes = 500 * 1024;
constexpr const char* kDeviceId = "bench";

fs::path MediaOf(const fs::path& dir) {
    return dir / "root" / kDeviceId / "media";
}

// Prepare and Export both build their paths from this name, so a change here keeps the two in
// step. 7 gives f0007.bin, and the highest index, 1999, still fits the four digits.
std::string ManyName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d.bin", i);
    return name;
}

// Random bytes (nothing sparse or compressible), written in 1 MiB blocks.
void WriteFile(const fs::path& file, uint64_t size, std::mt19937_64* random) {
    std::vector<uint64_t> block(128 * 1024);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror(file.c_str());
        std::exit(1);
    }
    // The whole block is refilled on every pass and only the last write is cut short. 1 GiB takes
    // 1024 full blocks, while a 500 KiB file is one write of 512000 bytes out of a 1048576 byte
    // block.
    for (uint64_t done = 0; done < size;) {
        for (uint64_t& word : block) word = (*random)();
        size_t n =
            static_cast<size_t>(std::min<uint64_t>(size - done, block.size() * sizeof(uint64_t)));
        if (std::fwrite(block.data(), 1, n, out) != n) {
            std::perror(file.c_str());
            std::exit(1);
        }
        done += n;
    }
    std::fclose(out);
}

void Prepare(const fs::path& dir, bool big, bool many) {
    simdev::Root root(dir / "root");
    root.AddDevice(kDeviceId, simdev::TypicalInfo("Bench", "Pod"));
    fs::create_directories(dir / "db");
    std::mt19937_64 random(42);
    // fopen creates no folders, so the media folder must already exist from the device set-up
    // above.
    if (big) WriteFile(MediaOf(dir) / "big.bin", kBigBytes, &random);
    if (many) {
        fs::create_directories(MediaOf(dir) / "many");
        for (int i = 0; i < kManyFiles; ++i)
            WriteFile(MediaOf(dir) / "many" / ManyName(i), kManyBytes, &random);
    }
}

int Progress(uint64_t, uint64_t, uint8_t, void*) {
    return 0;
}

// One export of the case into out (made fresh); false when a copy fails.
bool Export(const fs::path& dir, bool big, const fs::path& out) {
    // Set before the service is created, so a lookup of the root during its construction already
    // sees this folder. The last argument replaces an inherited value.
    setenv("HV_DEVICE_SIM_ROOT", (dir / "root").c_str(), 1);
    DeviceService service;
    Device* device = service.CreateDevice(kDeviceId);
    // The service and the device are made anew on each call, so opening the device is part of the
    // measured time. A failure here skips both branches below and goes straight to FreeDevice.
    bool ok = device && device->Init((dir / "db").c_str()) == 0;
    fs::create_directories(out);
    if (ok && big) {
        ok = device->ExportFile("/big.bin", (out / "big.bin").c_str(), Progress) == 0;
    } else if (ok) {
        fs::create_directories(out / "many");
        for (int i = 0; ok && i < kManyFiles; ++i) {
            std::string name = ManyName(i);
            ok = device->ExportFile(("/many/" + name).c_str(), (out / "many" / name).c_str(),
                                    Progress) == 0;
        }
    }
    service.FreeDevice(device);
    return ok;
}

bool Copy(const fs::path& dir, bool big, const fs::path& out) {
    fs::create_directories(out);
    std::string source = (MediaOf(dir) / (big ? "big.bin" : "many")).string();
    // The trailing slash makes cp place the source inside the existing folder, giving out/big.bin
    // or out/many, the same layout that Export writes.
    std::string target = out.string() + "/";
    std::vector<char*> argv = {const_cast<char*>("cp"), const_cast<char*>("-r"), source.data(),
                               target.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal counts as a failure too, since its exit status would mean nothing.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Needs at least one value. The vector is taken by copy, so sorting leaves the caller's run order
// alone. 0.9, 1.1, 1.0 gives 1.0; with a fourth value of 1.3 it gives (1.0 + 1.1) / 2 = 1.05.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Removes the output and lets the disk settle, so a run doesn't pay for the previous one's
// writeback.
void Settle(const fs::path& out) {
    fs::remove_all(out);
    sync();
}

template <typename Fn>
double Seconds(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    if (!fn()) {
        std::fprintf(stderr, "copy failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunCase(const fs::path& dir, bool big, int runs) {
    const char* label = big ? "one 1 GiB file" : "2000 files of 500 KiB";
    fs::path out = dir / "out";
    Settle(out);
    Seconds([&] { return Export(dir, big, out); });  // warm-up: page cache and first-touch costs
    Settle(out);
    std::vector<double> ratios, exports, copies;
    for (int run = 0; run < runs; ++run) {
        double e = Seconds([&] { return Export(dir, big, out); });
        Settle(out);
        double c = Seconds([&] { return Copy(dir, big, out); });
        Settle(out);
        exports.push_back(e);
        copies.push_back(c);
        // Each export is paired with the cp that follows it, so slow drift of the disk affects
        // both halves alike. cp 2.0 s against export 2.5 s gives 0.8.
        ratios.push_back(c / e);
        std::printf("%s run %d: export %.3f s, cp %.3f s, ratio %.3f\n", label, run + 1, e, c,
                    c / e);
    }
    double mib = (big ? kBigBytes : kManyFiles * kManyBytes) / (1024.0 * 1024.0);
    std::printf("%s: export %.0f MiB/s, cp %.0f MiB/s (medians)\n", label, mib / Median(exports),
                mib / Median(copies));
    // The median of the per-run ratios, which can differ from the ratio of the medians: exports of
    // 1, 2, 3 s with cp times of 3, 1, 2 s give 0.667 here, though both medians are 2 s.
    double ratio = Median(ratios);
    std::printf("%s: export/cp throughput ratio (median of %d): %.3f\n", label, runs, ratio);
    return ratio;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--prepare") {
        Prepare(args[1], true, true);
        return 0;
    }
    if (args.size() == 4 && args[0] == "--export")
        return Export(args[1], args[2] == "big", args[3]) ? 0 : 1;

    std::string which = "all";
    int runs = 5;
    fs::path dir;
    bool keep = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--case" && i + 1 < args.size())
            which = args[++i];
        else if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::max(1, std::atoi(args[++i].c_str()));
        else if (args[i] == "--dir" && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == "--keep")
            keep = true;
        else {
            std::fprintf(
                stderr,
                "usage: export_bench [--case big|many|all] [--runs N] [--dir DIR] [--keep]\n");
            return 2;
        }
    }
    bool made_dir = dir.empty();
    if (made_dir) {
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "export-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
    }
    bool big = which == "big" || which == "all";
    bool many = which == "many" || which == "all";
    std::printf("preparing files under %s\n", dir.c_str());
    Prepare(dir, big, many);
    std::vector<double> ratios;
    if (big) ratios.push_back(RunCase(dir, true, runs));
    if (many) ratios.push_back(RunCase(dir, false, runs));
    if (!keep) {
        // Only what this program wrote: a given folder may hold other things.
        for (const char* part : {"root", "db", "out"}) fs::remove_all(dir / part);
        if (made_dir) fs::remove(dir);
    }
    std::printf("export/cp throughput ratio (worst case median): %.3f\n",
                *std::min_element(ratios.begin(), ratios.end()));
    return 0;
}
