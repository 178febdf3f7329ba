// The file-manager launcher: one argument, no shell, no wait, no zombie.
#include <errno.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox.h"
#include "util/app_util.h"
#include "util/rk_app_path.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for xdg-open or gio: writes its arguments NUL-separated, then waits
// until the test releases it, so the test can see that the caller did not wait.
void WriteFakeOpener(const fs::path& file, const fs::path& work) {
    // The arguments go to args.tmp first and are then renamed, so a waiting test can't read a
    // half-written list. Tools are called by full path because one test leaves nothing but the
    // fake's folder on PATH. The loop gives up after 400 rounds of 0.05 s, about 20 seconds, so a
    // failed test doesn't leave the script running for good.
    std::ofstream(file) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << work.string()
                        << "/args.tmp'\n"
                        << "/usr/bin/mv '" << work.string() << "/args.tmp' '" << work.string()
                        << "/args'\n"
                        << "i=0\n"
                        << "while [ ! -e '" << work.string() << "/release' ] && [ $i -lt 400 ]; do"
                        << " /usr/bin/sleep 0.05; i=$((i+1)); done\n"
                        << "/usr/bin/touch '" << work.string() << "/finished'\n";
    // A freshly written file is not executable; without this the launcher could not start the
    // script.
    fs::permissions(file, fs::perms::owner_all);
}

// Polls for at most 400 times 25 ms, about 10 seconds, and returns false if the file has not
// appeared by then.
bool WaitForFile(const fs::path& file) {
    for (int i = 0; i < 400; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// A NUL ends each argument instead of standing between two, so the last one leaves no extra empty
// entry, and an argument that is itself empty is still kept.
std::vector<std::string> ReadArgs(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

// Swaps PATH for one scope. The destructor puts it back even when a failed ASSERT leaves the test
// early, so later tests find the usual tools again.
class PathOverride {
public:
    explicit PathOverride(const std::string& value) : saved_(std::getenv("PATH")) {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", saved_.c_str(), 1); }

private:
    // Holds a copy, because the pointer from getenv need not survive the setenv in the
    // constructor.
    std::string saved_;
};

// A folder name that would do harm if it ever reached a shell.
const char* const kNastyFolder = "/tmp/a b/it's \"here\" $(touch pwned) ; `x` \\ back Ω";

// Call it straight after the launch, with the work folder that was given to the fake opener. The
// steps depend on their order: "finished" can only be absent for certain before "release" exists,
// and the arguments are read before the script is let go.
void ExpectLaunched(const fs::path& work, const std::vector<std::string>& expected) {
    // The opener is still waiting for its release: OpenFolder did not wait for it.
    EXPECT_FALSE(fs::exists(work / "finished"));
    ASSERT_TRUE(WaitForFile(work / "args"));
    EXPECT_EQ(ReadArgs(work / "args"), expected);
    EXPECT_FALSE(fs::exists(work / "pwned"));
    // Creating the empty file is the whole signal; the script only tests that it exists.
    std::ofstream(work / "release").close();
    ASSERT_TRUE(WaitForFile(work / "finished"));
    // The launcher leaves no child of ours behind to be reaped.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means there is no child at all. A child still running would have made waitpid return
    // 0, and one already ended would have given its process id.
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace

TEST(AppUtil, InstallDirectoryIsTheProgramFolder) {
    EXPECT_EQ(AppUtil::getAppRunDirectory(), RkAppPath::GetExecutionDir());
    EXPECT_EQ(AppUtil::getInstallDirectory(), RkAppPath::GetExecutionDir());
    RkAppPath::SetExecutionDirForTesting("/x/y");
    // The new folder shows on the next call, so the install directory is not remembered from the
    // call before.
    EXPECT_EQ(AppUtil::getInstallDirectory(), "/x/y");
    RkAppPath::SetExecutionDirForTesting("");
}

TEST(AppUtil, OpenFolderStartsXdgOpenWithOneArgument) {
    const auto& sandbox = trovel::test::Sandbox::Current();
    const fs::path bin = sandbox.FreshDir("bin");
    const fs::path work = sandbox.FreshDir("work");
    WriteFakeOpener(bin / "xdg-open", work);
    // This fake reports into a folder of its own. If gio were started instead of xdg-open, no
    // "args" would appear in work and the test would fail.
    WriteFakeOpener(bin / "gio", sandbox.FreshDir("unused"));
    // The fake's folder comes first, so it is found ahead of an xdg-open installed on the machine.
    PathOverride path(bin.string() + ":" + std::getenv("PATH"));
    ::chdir(work.c_str());  // a shell would have created "pwned" here

    AppUtil::OpenFolder(wxString::FromUTF8(kNastyFolder));
    ExpectLaunched(work, {kNastyFolder});
}

TEST(AppUtil, OpenFolderFallsBackToGioOpen) {
    const auto& sandbox = trovel::test::Sandbox::Current();
    const fs::path bin = sandbox.FreshDir("bin");
    const fs::path work = sandbox.FreshDir("work");
    WriteFakeOpener(bin / "gio", work);
    PathOverride path(bin.string());  // no xdg-open anywhere on PATH
    ::chdir(work.c_str());

    AppUtil::OpenFolder(wxString::FromUTF8(kNastyFolder));
    // gio needs its subcommand, so "open" comes ahead of the folder, which still arrives as one
    // argument.
    ExpectLaunched(work, {"open", kNastyFolder});
}

TEST(AppUtil, OpenFolderWithoutAnyOpenerDoesNothing) {
    const fs::path empty = trovel::test::Sandbox::Current().FreshDir("empty-bin");
    PathOverride path(empty.string());
    AppUtil::OpenFolder("/tmp");
    // An attempt that finds no program must not leave a child behind either.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(AppUtil, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"http://example.org/help", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://-oProxyCommand=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {" http://example.org", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AppUtil::IsWebAddress(c.address), c.web) << c.address;
}

TEST(AppUtil, OpenWebPageLaunchesOnlyWebAddresses) {
    const auto& sandbox = trovel::test::Sandbox::Current();
    const fs::path bin = sandbox.FreshDir("bin");
    const fs::path work = sandbox.FreshDir("work");
    WriteFakeOpener(bin / "xdg-open", work);
    PathOverride path(bin.string() + ":" + std::getenv("PATH"));

    EXPECT_FALSE(AppUtil::OpenWebPage("file:///etc/passwd"));
    EXPECT_FALSE(AppUtil::OpenWebPage(""));
    // Nothing has been started up to here, so the arguments checked at the end belong to the
    // accepted page.
    EXPECT_FALSE(fs::exists(work / "args"));

    // The blank, the ampersand and the quotes must reach the opener unchanged, within a single
    // argument.
    const char* const page = "https://example.org/support?q=a b&c='d'";
    EXPECT_TRUE(AppUtil::OpenWebPage(page));
    ExpectLaunched(work, {page});
}
