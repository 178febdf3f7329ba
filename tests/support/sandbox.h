// A private home for one test process: HOME, the XDG folders and the simulated
// device root all point into a fresh temporary folder, so no test touches the real home.
// Each test gets a device root of its own, so the devices one test makes never show in
// another, whether the process runs one test or many.
#pragma once

#include <filesystem>
#include <string>

namespace trovel::test {

class Sandbox {
public:
    /// Creates the folder and points the environment at it; call before any library reads it.
    Sandbox();
    /// Removes the folder (without following symlinks) unless TROVEL_KEEP_SANDBOX is set.
    ~Sandbox();

    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// The process's sandbox; valid while the Sandbox made by main() lives.
    static const Sandbox& Current();

    const std::filesystem::path& Root() const { return root_; }
    /// $HOME inside the sandbox.
    std::filesystem::path Home() const { return root_ / "home"; }
    /// The documents folder the toolkit and GLib report.
    std::filesystem::path Documents() const { return Home() / "Documents"; }
    /// Where HV_DEVICE_SIM_ROOT points for the running test (not created).
    const std::filesystem::path& DeviceRoot() const { return device_root_; }
    /// A new empty folder under the sandbox, unique within the process.
    std::filesystem::path FreshDir(const std::string& stem) const;

private:
    class PerTestDeviceRoot;
    /// Points DeviceRoot() and HV_DEVICE_SIM_ROOT at a new folder.
    void NextDeviceRoot();

    std::filesystem::path root_;
    std::filesystem::path device_root_;
    int device_roots_ = 0;
};

}  // namespace trovel::test
