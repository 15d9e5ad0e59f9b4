#include "editor/base/FileLock.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bilvor {
namespace {

using namespace std::chrono_literals;

// Polls until the condition holds or the time is up.
template <class TCondition> bool WaitFor(TCondition condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The editor, ended by a signal as a session's end or Ctrl+C ends it, quits without questions and
// leaves no lock behind, so that the next start opens the statement without asking.
TEST(EditorSignal, EndedBySignalTheEditorRemovesItsLock) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        TTempFolder folder;
        const std::string path = folder.Path("bilans.spfg4");
        std::filesystem::copy_file(BILVOR_EDITOR_DIR "/empty4.spfg4", path);
        const std::string lockPath = TFileLock::LockPathOf(path);
        const std::string config = folder.Path("config");
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::execl(BILVOR_EDITOR, BILVOR_EDITOR, "open", "4", path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        const bool locked = WaitFor([&] { return std::filesystem::exists(lockPath); }, 60s);
        EXPECT_TRUE(locked) << "the editor opened the statement";
        // The lock is written before the window's event loop runs; a signal must be handled there too.
        std::this_thread::sleep_for(1s);
        ::kill(child, number);
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30s);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "ended through its event loop, not by the signal";
        EXPECT_FALSE(std::filesystem::exists(lockPath));
        EXPECT_TRUE(std::filesystem::exists(path)) << "the statement stays";
    }
}

} // namespace
} // namespace bilvor
