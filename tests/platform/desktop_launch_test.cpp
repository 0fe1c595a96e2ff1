// The real runner of the desktop's programs: a program it started is waited
// for on a thread of its own, and started all the same when no thread can be.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "desktop_launch.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace {

// Polls for up to 10 s.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The state letter of /proc/<pid>/stat ('Z' for an ended program no one
// has waited for); 0 when there is no such process.
char ProcessState(pid_t pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

// Without a thread to wait on, the program still starts (the launch is not
// an error), and a later start reaps it once it has ended.
TEST(DesktopLaunch, AProgramStartedWithNoThreadToWaitOnIsReapedByALaterStart) {
  ScratchFolder folder;
  bool failing = true;
  const std::unique_ptr<IProcessRunner> runner =
      NewSpawnRunner([&failing](std::function<void()> run) {
        if (failing)
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(run));
      });
  const std::string pidFile = folder.Path("pid");
  ASSERT_TRUE(runner->Start({"sh", "-c", "echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", "sh",
                             pidFile}));
  ASSERT_TRUE(Eventually([&] { return !ReadWholeFile(pidFile).empty(); }));
  const pid_t pid = static_cast<pid_t>(std::stol(ReadWholeFile(pidFile)));
  ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'Z'; })) << ProcessState(pid);

  failing = false;
  ASSERT_TRUE(runner->Start({"true"}));
  EXPECT_EQ(ProcessState(pid), 0);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
