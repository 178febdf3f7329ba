// A stand-in for the system's open command, for tests of commands that show a folder
// or a page: the real one would start a file manager or browser.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui_test.h"
#include "sandbox.h"

namespace trovel::test {

/// Puts a stand-in `xdg-open` first in PATH; it writes the arguments it was given,
/// NUL-separated, to a record file (renamed into place, so a read never sees half).
class FakeOpener {
public:
    FakeOpener() {
        const std::filesystem::path bin = Sandbox::Current().FreshDir("fake-bin");
        record_ = Sandbox::Current().FreshDir("fake-record") / "args";
        const std::filesystem::path script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "out='" << record_.string() << "'\n"
                              << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\n"
                              << "mv \"$out.tmp\" \"$out\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }

    /// Waits for the next call and returns its arguments.
    std::vector<std::string> NextCall() {
        std::vector<std::string> args;
        if (!WaitFor([&] { return std::filesystem::exists(record_); })) return args;
        std::ifstream in(record_, std::ios::binary);
        std::string arg;
        while (std::getline(in, arg, '\0')) args.push_back(arg);
        in.close();
        std::filesystem::remove(record_);
        return args;
    }

    /// Runs the event loop for `duration`; true when no call came meanwhile.
    bool NoCallFor(std::chrono::milliseconds duration) {
        Pump(duration);
        return !std::filesystem::exists(record_);
    }

private:
    std::filesystem::path record_;
    std::string old_path_;
};

}  // namespace trovel::test
