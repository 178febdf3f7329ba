// Per-process test sandbox.
#include "sandbox.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace trovel::test {
namespace fs = std::filesystem;

namespace {

// Not owning: set as the constructor finishes and cleared first in the destructor.
const Sandbox* g_current = nullptr;

void SetEnv(const char* name, const fs::path& value) {
    ::setenv(name, value.c_str(), 1);
}

}  // namespace

// Gives every test its own device root as it starts.
class Sandbox::PerTestDeviceRoot : public testing::EmptyTestEventListener {
public:
    explicit PerTestDeviceRoot(Sandbox* sandbox) : sandbox_(sandbox) {}
    void OnTestStart(const testing::TestInfo&) override {
        // The listener outlives the sandbox, so the pointers are compared before sandbox_ is used;
        // once g_current is null, nothing is dereferenced.
        if (g_current == sandbox_) sandbox_->NextDeviceRoot();
    }

private:
    Sandbox* sandbox_;
};

Sandbox::Sandbox() {
    std::string tmpl = (fs::temp_directory_path() / "trovel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and `tmpl` then holds the
    // real folder name.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create the test sandbox");
    root_ = tmpl;

    fs::create_directories(Documents());
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "cache");
    fs::create_directories(root_ / "state");
    fs::create_directories(root_ / "runtime");
    // The XDG rules want the runtime folder open to its owner alone, so permissions left by the
    // umask are replaced, not added to.
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    SetEnv("HOME", Home());
    SetEnv("XDG_CONFIG_HOME", root_ / "config");
    SetEnv("XDG_DATA_HOME", root_ / "data");
    SetEnv("XDG_CACHE_HOME", root_ / "cache");
    SetEnv("XDG_STATE_HOME", root_ / "state");
    SetEnv("XDG_RUNTIME_DIR", root_ / "runtime");
    // Code that runs before the first test needs a device root too. This one is devices/1, so the
    // first test to start gets devices/2.
    NextDeviceRoot();
    // Both GLib and the toolkit read the documents folder from user-dirs.dirs.
    std::ofstream(root_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";

    g_current = this;
    // The listeners own it; it does nothing once this sandbox is gone.
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestDeviceRoot(this));
}

Sandbox::~Sandbox() {
    g_current = nullptr;
    if (std::getenv("TROVEL_KEEP_SANDBOX")) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);  // remove_all never follows symlinks
}

const Sandbox& Sandbox::Current() {
    if (!g_current) throw std::logic_error("no test sandbox");
    return *g_current;
}

void Sandbox::NextDeviceRoot() {
    device_root_ = root_ / "devices" / std::to_string(++device_roots_);
    SetEnv("HV_DEVICE_SIM_ROOT", device_root_);
}

fs::path Sandbox::FreshDir(const std::string& stem) const {
    // One counter serves all stems, so "cfg" then "prog" give cfg-1 and prog-2. Being atomic, it
    // keeps names unique across threads.
    static std::atomic<int> counter{0};
    fs::path dir = root_ / "fresh" / (stem + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    return dir;
}

}  // namespace trovel::test
