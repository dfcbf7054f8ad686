#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "PhysicsTestUtil.h"
#include "RagdollScene.h"

using namespace engine;
using namespace skyhook_test;

namespace {

constexpr const char* kHashFileVar = "SKYHOOK_RAGDOLL_HASH_FILE";

std::vector<uint64_t> RunRagdoll(int steps) {
  PhysicsWorld w;
  Ragdoll r = BuildRagdoll({0, 5});
  r.mover->path = ZigZagPath({0, 5});
  std::vector<Rigidbody2D*> all = r.bodies;
  // The anchor is not among the ragdoll's bodies, so it is added to be hashed too.
  all.push_back(r.anchor);
  std::vector<uint64_t> hashes;
  for (int i = 0; i < steps; ++i) {
    w.Step();
    hashes.push_back(HashBodies(all));
  }
  return hashes;
}

// The fresh-process step: when the test below runs this program again with the variable set, the
// run writes its hashes to the named file and the program ends before any test runs, so the step
// is part of that test and not a test of its own.
class FreshProcessHashes : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* file = std::getenv(kHashFileVar);
    if (!file) return;
    std::ofstream out(file);
    for (uint64_t h : RunRagdoll(300)) out << h << "\n";
    out.close();
    std::exit(out ? 0 : 5);
  }
};
[[maybe_unused]] ::testing::Environment* const kFreshProcessHashes =
    ::testing::AddGlobalTestEnvironment(new FreshProcessHashes);

}  // namespace

// Two runs here and one in a fresh process (this program run again) give the same hash per step.
TEST(PhysicsRagdoll, SameHashesInThisProcessAndAFreshOne) {
  const int steps = 300;
  std::vector<uint64_t> first = RunRagdoll(steps);
  std::vector<uint64_t> second = RunRagdoll(steps);
  ASSERT_EQ(first, second);
  EXPECT_NE(first[10], first[200]) << "the ragdoll moves";

  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::string file = ::testing::TempDir() + "ragdoll_hashes_" + std::to_string(getpid()) + ".txt";
  std::string cmd = std::string(kHashFileVar) + "='" + file + "' '" + self +
                    "' --gtest_filter=PhysicsRagdoll.SameHashesInThisProcessAndAFreshOne > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(file);
  std::vector<uint64_t> fresh;
  for (uint64_t h; in >> h;) fresh.push_back(h);
  std::remove(file.c_str());
  EXPECT_EQ(fresh.size(), static_cast<size_t>(steps)) << "the fresh process wrote every step";
  EXPECT_EQ(fresh, first);
}
