// The program itself: started as a user starts it, it comes up and stays up without a
// failed assertion; an unknown option ends it before any window.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox.h"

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

// The exit status once the process ends within `timeout`, or -1 while it still runs.
int WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ExecutableTest, StartsAndStaysUpWithoutAnAssertion) {
    const std::string log = (Sandbox::Current().FreshDir("run") / "out.log").string();
    const pid_t pid = Start({}, log);
    ASSERT_GT(pid, 0);
    // Past the splash: the frame has been shown and the first detection has ended.
    EXPECT_EQ(WaitExit(pid, std::chrono::milliseconds(4500)), -1) << ReadAll(log);
    kill(pid, SIGTERM);
    WaitExit(pid, std::chrono::seconds(5));
    EXPECT_EQ(ReadAll(log).find("failed"), std::string::npos) << ReadAll(log);
}

TEST(ExecutableTest, UnknownOptionEndsTheProgramBeforeAnyWindow) {
    const std::string log = (Sandbox::Current().FreshDir("run") / "out.log").string();
    const pid_t pid = Start({"--no-such-option"}, log);
    ASSERT_GT(pid, 0);
    const int status = WaitExit(pid, std::chrono::seconds(10));
    if (status == -1) kill(pid, SIGKILL);
    EXPECT_GT(status, 0) << ReadAll(log);
}
