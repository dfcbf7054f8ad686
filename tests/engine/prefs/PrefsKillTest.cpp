// Kills a writer process at random moments and checks the file always holds one whole save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "PrefsTestDir.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kIntKeys = 8;

std::string Text(int n) {
  return std::string(static_cast<size_t>(n % 97) * 13, static_cast<char>('a' + n % 26)) + "#" +
         std::to_string(n);
}

// Everything one save writes is derived from the counter n. Sizes vary and keys come and go so
// saves touch a changing set of pages, overflow pages included.
void WriteState(PrefStore& s, int n) {
  s.SetInt("counter", n);
  for (int i = 0; i < kIntKeys; ++i) s.SetInt("k" + std::to_string(i), n * 31 + i);
  s.SetFloat("half", static_cast<float>(n) * 0.5f);
  s.SetString("text", Text(n));
  if (n % 2) {
    s.SetInt("odd", n);
  } else {
    s.DeleteKey("odd");
  }
  if (n % 5 == 0) {
    s.SetString("blob", std::string(static_cast<size_t>(5000 + n % 3000), static_cast<char>('A' + n % 26)));
  } else {
    s.DeleteKey("blob");
  }
}

// Empty when the store holds exactly the state WriteState(n) left (n == 0: nothing saved yet).
std::string Mismatch(const PrefStore& s, int n) {
  if (n == 0) {
    for (const char* k : {"k0", "half", "text", "odd", "blob"}) {
      if (s.HasKey(k)) return std::string("no counter but key ") + k;
    }
    return {};
  }
  for (int i = 0; i < kIntKeys; ++i) {
    if (s.GetInt("k" + std::to_string(i), -1) != n * 31 + i) return "k" + std::to_string(i);
  }
  if (s.GetFloat("half", -1.0f) != static_cast<float>(n) * 0.5f) return "half";
  if (s.GetString("text") != Text(n)) return "text";
  if (s.HasKey("odd") != (n % 2 == 1) || (n % 2 == 1 && s.GetInt("odd") != n)) return "odd";
  const std::string blob = s.GetString("blob", "-");
  if (n % 5 == 0 ? blob != std::string(static_cast<size_t>(5000 + n % 3000), static_cast<char>('A' + n % 26))
                 : blob != "-") {
    return "blob";
  }
  return {};
}

// The child: continues from what is on disk, saves forever, and reports each counter after its
// Save returned. Never returns.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
  PrefStore store;
  store.Open(file);
  int n = store.GetInt("counter");
  // Tell the parent the store is open, so its random delay measures saving, not start-up: under a
  // loaded machine a fork and open alone can outlast the whole delay.
  const int ready = -1;
  if (write(reportFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) _exit(4);
  for (int round = 0; round < 1000000; ++round) {
    WriteState(store, ++n);
    if (!store.Save()) _exit(3);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
  _exit(0);
}

// The kill moments come from a fixed seed (SKYHOOK_KILL_SEED picks another) and from the writer's
// own progress, not from the clock alone: each writer is let finish 0, 1 or 2 saves, then killed
// at a random moment within about one more save (timed on this machine), so the kills fall before,
// inside and after a commit however fast or loaded the machine is.
TEST(PrefsKillTest, EveryKillLeavesTheLastOrPreviousSave) {
  constexpr int kKills = 250;
  PrefsTestDir dir;
  const fs::path file = dir.path / "prefs.db";
  const char* seedText = std::getenv("SKYHOOK_KILL_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 26u;
  SCOPED_TRACE("seed " + std::to_string(seed) + " (SKYHOOK_KILL_SEED=" + std::to_string(seed) + " replays it)");
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> savesFirst(0, 2);
  std::uniform_real_distribution<double> within(0.0, 1.5);
  using Clock = std::chrono::steady_clock;
  double saveUs = 2000;  // one save's time on this machine, learnt as the writers report

  int committed = 0;   // counter on disk after the previous kill
  int unreported = 0;  // kills that landed after a commit but before the child reported it
  int inside = 0;      // kills while the writer was between two reports
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(file, fds[1]);
    }
    close(fds[1]);
    int first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
        << "writer never started";
    ASSERT_EQ(first, -1);
    int reported = committed;
    const int wait = savesFirst(rng);
    auto mark = Clock::now();
    for (int i = 0; i < wait; ++i) {
      int value = 0;
      ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "writer stopped";
      reported = value;
      const auto now = Clock::now();
      saveUs = 0.8 * saveUs + 0.2 * std::chrono::duration<double, std::micro>(now - mark).count();
      mark = now;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(within(rng) * saveUs)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);

    const int waited = reported;
    int value = 0;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
    close(fds[0]);
    if (reported == waited) ++inside;

    LogCapture log;
    PrefStore check;
    ASSERT_TRUE(check.Open(file)) << "after kill " << kill << ": " << log.Text();
    ASSERT_EQ(log.Errors(), 0) << log.Text();
    const int n = check.GetInt("counter");
    ASSERT_TRUE(n == reported || n == reported + 1)
        << "after kill " << kill << ": disk has " << n << ", writer reported " << reported;
    ASSERT_EQ(Mismatch(check, n), "") << "after kill " << kill << " at counter " << n;
    if (n == reported + 1) ++unreported;
    committed = n;
  }
  std::cout << "[ figures  ] " << kKills << " kills, " << committed << " saves committed, " << inside
            << " kills inside a save, " << unreported << " between commit and report, one save about "
            << static_cast<long>(saveUs) << " us\n";
}

}  // namespace
}  // namespace engine
