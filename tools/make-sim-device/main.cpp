// make-sim-device: writes simulated device roots (the demo, large devices, malformed devices).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "sim_device_builder.h"

namespace {

// Turns the command line into one call of the device writers. Arguments are read left to right
// into a mode, a folder, the options for a large device and a list of case names, so options may
// come before or after the mode they belong to. Only when parsing has succeeded does the work
// start, with exceptions from the writers caught in one place. The exit status is 0 for success or
// help, 1 when writing failed and 2 for a wrong command line.
constexpr const char* kUsage =
    "Usage:\n"
    "  make-sim-device --demo DIR\n"
    "      the bundled demo root: two devices, every category filled with real small files\n"
    "  make-sim-device --large DIR [--items N] [--albums N] [--artists N] [--genres N]\n"
    "                  [--with-media] [--xml] [--id ID]\n"
    "      one device with N items (default 10000) in every category; lists only unless\n"
    "      --with-media; binary lists unless --xml\n"
    "  make-sim-device --malformed DIR [--case NAME]...\n"
    "      one device per malformed case (all cases unless named): ";

// The usage text ends in the middle of a line, and the case names are appended to it from
// MalformedCases, so the help follows that list.
void PrintUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    const auto cases = simdev::MalformedCases();
    for (size_t i = 0; i < cases.size(); ++i)
        std::fprintf(to, "%s%s", i ? ", " : "", cases[i].c_str());
    std::fputs("\n", to);
}

// Accepts a whole decimal number up to 10,000,000 and leaves out unchanged on failure. Empty text
// fails because end equals text, "12x" because *end is "x", and "-1" because strtoul wraps it to a
// huge value.
bool ParseCount(const char* text, uint32_t& out) {
    char* end = nullptr;
    // strtoul reports overflow through errno and does not clear it on success, so an old value
    // must be removed first.
    errno = 0;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (errno || !end || *end || end == text || v > 10'000'000) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, dir;
    simdev::LargeOptions large;
    std::vector<std::string> cases;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. At the end of the line it returns null and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto count = [&](uint32_t& out) {
            const char* v = value();
            if (!v || !ParseCount(v, out)) {
                std::fprintf(stderr, "make-sim-device: %s needs a count\n", arg.c_str());
                std::exit(2);
            }
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--demo" || arg == "--large" || arg == "--malformed") {
            const char* v = value();
            // A second mode is refused, since there is one folder and one mode to hold it.
            if (!v || !mode.empty()) {
                PrintUsage(stderr);
                return 2;
            }
            // Drops the two dashes: "--large" becomes "large", the word compared below.
            mode = arg.substr(2);
            dir = v;
        } else if (arg == "--items") {
            count(large.items);
        } else if (arg == "--albums") {
            count(large.albums);
        } else if (arg == "--artists") {
            count(large.artists);
        } else if (arg == "--genres") {
            count(large.genres);
        } else if (arg == "--with-media") {
            large.with_media = true;
        } else if (arg == "--xml") {
            large.format = simdev::Format::Xml;
        } else if (arg == "--id" && i + 1 < argc) {
            // The id is checked later, when the device is added; one that is not a plain folder
            // name throws and ends with status 1. A trailing "--id" without a value does not match
            // this branch and is reported as unknown.
            large.id = argv[++i];
        } else if (arg == "--case" && i + 1 < argc) {
            cases.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "make-sim-device: unknown option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    if (mode.empty() || dir.empty()) {
        PrintUsage(stderr);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    try {
        if (mode == "demo") {
            simdev::WriteDemoRoot(dir);
        } else if (mode == "large") {
            simdev::WriteLargeRoot(dir, large);
        } else {
            // Naming no case means all of them. Each gets its own device under the shared root,
            // such as "malformed-empty", so the cases do not overwrite each other.
            if (cases.empty()) cases = simdev::MalformedCases();
            const simdev::Root root(dir);
            for (const auto& c : cases) simdev::WriteMalformedDevice(root, "malformed-" + c, c);
        }
    } catch (const std::exception& e) {
        // An unknown case name also arrives here, as an exception from WriteMalformedDevice;
        // devices written before it stay on disk.
        std::fprintf(stderr, "make-sim-device: %s\n", e.what());
        return 1;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("Wrote %s root %s in %lld ms\n", mode.c_str(), dir.c_str(),
                static_cast<long long>(ms.count()));
    return 0;
}
