// The program itself: started as a user starts it, it comes up, opens the device it finds
// and stays up without a failed assertion; an unknown option ends it before any window.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox.h"
#include "sim_device_builder.h"
#include "util/rk_app_path.h"

extern char** environ;

using trovel::test::Sandbox;

namespace {

// Starts the program with its output in `log`.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv;
    std::string program = TROVEL_PROGRAM_DIR "/trovel";
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// How the program ended, as far as `timeout` lets us see.
struct Ending {
    bool running = true;  // still running at the deadline
    bool exited = false;  // ended through exit with `code`; else killed by `signal`
    int code = 0;
    int signal = 0;
};

Ending WaitEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Ending ending;
            ending.running = false;
            ending.exited = WIFEXITED(status);
            ending.code = ending.exited ? WEXITSTATUS(status) : 0;
            ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return ending;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return Ending();
}

// The lines in the program's own assertion format, "file:line: func():cond failed" with
// an optional ": message"; warnings of other libraries that say "failed" do not count.
std::vector<std::string> AssertionLines(const std::string& log) {
    static const std::regex kAssertion(R"(^\S+:\d+: \S*\(\):.* failed(: .*)?$)");
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, kAssertion)) lines.push_back(line);
    return lines;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ExecutableTest, AssertionLinesAreTellable) {
    const std::string log =
        "src/a.cpp:12: Do():x != NULL failed\n"
        "src/b.cpp:7: Other():n >= 1 failed: too small\n"
        "(trovel:4711): dconf-WARNING **: 12:00:00.000: failed to commit changes to dconf\n"
        "Gtk-Message: 12:00:00.000: Failed to load module \"canberra-gtk-module\"\n";
    EXPECT_EQ(AssertionLines(log),
              (std::vector<std::string>{"src/a.cpp:12: Do():x != NULL failed",
                                        "src/b.cpp:7: Other():n >= 1 failed: too small"}));
}

TEST(ExecutableTest, StartsFindsTheDeviceAndStaysUpWithoutAnAssertion) {
    simdev::Root(Sandbox::Current().DeviceRoot())
        .AddDevice("smoke", simdev::TypicalInfo("Smoke Pad", "iPad"));
    const std::string log = (Sandbox::Current().FreshDir("run") / "out.log").string();
    const pid_t pid = Start({}, log);
    ASSERT_GT(pid, 0);
    // Past the splash (3 s) and the showing of the frame, still running.
    const Ending early = WaitEnd(pid, std::chrono::milliseconds(4500));
    EXPECT_TRUE(early.running) << ReadAll(log);
    // Detection opened the device: its work folder holds the database folder it made.
    const std::filesystem::path database =
        std::filesystem::path(std::string(RkAppPath::GetTemporaryDir().utf8_str())) / "smoke" /
        "database";
    EXPECT_TRUE(std::filesystem::is_directory(database)) << database;
    if (early.running) {
        kill(pid, SIGTERM);
        if (WaitEnd(pid, std::chrono::seconds(5)).running) {
            kill(pid, SIGKILL);
            WaitEnd(pid, std::chrono::seconds(5));
        }
    }
    EXPECT_TRUE(AssertionLines(ReadAll(log)).empty()) << ReadAll(log);
}

TEST(ExecutableTest, UnknownOptionEndsTheProgramBeforeAnyWindow) {
    const std::string log = (Sandbox::Current().FreshDir("run") / "out.log").string();
    const pid_t pid = Start({"--no-such-option"}, log);
    ASSERT_GT(pid, 0);
    const Ending ending = WaitEnd(pid, std::chrono::seconds(10));
    if (ending.running) {
        kill(pid, SIGKILL);
        WaitEnd(pid, std::chrono::seconds(5));
    }
    // A normal exit with the toolkit's failed-start status, not a crash.
    EXPECT_TRUE(ending.exited) << "signal " << ending.signal << "\n" << ReadAll(log);
    EXPECT_EQ(ending.code, 255) << ReadAll(log);
    EXPECT_NE(ReadAll(log).find("no-such-option"), std::string::npos) << ReadAll(log);
}
