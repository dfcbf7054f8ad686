// The shared helpers: ranged numbers, enumerations, plane geometry, file writing and byte records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "game/presentation/Extensions.h"
#include "game/presentation/Ranged.h"
#include "game/presentation/Utility.h"

namespace utiltest {

// The values run from 0 to 3 without gaps, so 9 in a later check lies outside the list.
enum class Fruit { Apple, Banana, Cherry, Date };

struct Score {
  int points = 0;
  std::string player;
  std::vector<float> times;
};
SKYHOOK_RECORD(Score, points, player, times)

struct Secret {
  int code = 0;
};
SKYHOOK_RECORD(Secret, code)

struct Unlisted {
  int x = 0;
};
// This type gets the same record macro as the other two but is never passed to RegisterRecordType,
// which lets the last checks of the record test tell describing a type from registering it.
SKYHOOK_RECORD(Unlisted, x)

}  // namespace utiltest

namespace {

using namespace utiltest;
using engine::Vec2;
using engine::Vec3;
using game::Utility;
using game::Ranged::rint;
namespace fs = std::filesystem;

// Each test that reads Fruit's descriptions or draws from it calls this first, so the tests don't
// depend on the order they run in, and a repeated call has to be harmless. Only Banana carries a
// separate description; for Cherry the name itself is expected back as the description.
void DescribeFruit() {
  game::Extensions::DescribeEnum<Fruit>({{Fruit::Apple, "Apple"},
                                         {Fruit::Banana, "Banana", "A yellow banana"},
                                         {Fruit::Cherry, "Cherry"},
                                         {Fruit::Date, "Date"}});
}

TEST(Ranged, ClampingAndReadings) {
  struct Case {
    const char* name;
    rint r;
    int stored, value;
    bool isMin, isMax;
    float percent;
  };
  // Assigning the field directly skips the clamp that SetValue applies: the field keeps 12, while
  // Value() still reads 10. The wrote12 variable below makes the same write through SetValue and
  // stores 10.
  rint raw12(0, 10);
  raw12.value = 12;
  rint wrote12(0, 10);
  wrote12.SetValue(12);
  // Percent is the clamped value divided by Max, not the position between Min and Max: rint(5, 10)
  // stores 0, reads as 5 and gives 5/10 = 0.5 although it sits at its minimum. With Max 0 that
  // division is impossible, so the last two rows pin the answer to 1 at the top and 0 below it.
  const Case cases[] = {
      {"built above the top", rint(15, 0, 10), 10, 10, false, true, 1.0f},
      {"built below the bottom", rint(-3, 0, 10), 0, 0, true, false, 0.0f},
      {"built from bounds only", rint(5, 10), 0, 5, true, false, 0.5f},
      {"Value written above the top", wrote12, 10, 10, false, true, 1.0f},
      {"raw value above the top", raw12, 12, 10, false, true, 1.0f},
      {"in the middle", rint(4, 0, 8), 4, 4, false, false, 0.5f},
      {"Max 0, at the top", rint(0, -5, 0), 0, 0, false, true, 1.0f},
      {"Max 0, below the top", rint(-2, -5, 0), -2, -2, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.r.value, c.stored);
    EXPECT_EQ(c.r.Value(), c.value);
    EXPECT_EQ(c.r.IsMin(), c.isMin);
    EXPECT_EQ(c.r.IsMax(), c.isMax);
    EXPECT_FLOAT_EQ(c.r.Percent(), c.percent);
  }
}

TEST(Ranged, RandomValueCoversBothEndsWithoutOverflow) {
  engine::Random::Seed(7);
  struct Case {
    int min, max;
  };
  // The two outer ranges touch the limits of int, where computing max + 1 or max - min carelessly
  // would overflow. With three possible values, 300 draws miss one with a chance of about 3 *
  // (2/3)^300, so demanding the exact set doesn't make the test flaky.
  for (Case c : {Case{1, 3}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 2}}) {
    std::set<int> seen;
    rint r(c.min, c.max);
    for (int i = 0; i < 300; ++i) seen.insert(r.RandomValue());
    EXPECT_EQ(seen, (std::set<int>{c.min, c.min + 1, c.min + 2})) << c.min << ".." << c.max;
  }
  // This range holds 2^32 values, a width that doesn't fit in an int, so the draw needs wider or
  // unsigned arithmetic. The results are ignored because any int is valid.
  rint all(INT_MIN, INT_MAX);
  for (int i = 0; i < 100; ++i) (void)all.RandomValue();  // no overflow (UBSan)
  EXPECT_EQ(rint(5, 5).RandomValue(), 5);
  game::Ranged::rfloat f(-1.0f, 1.0f);
  for (int i = 0; i < 100; ++i) {
    const float v = f.RandomValue();
    EXPECT_TRUE(v >= -1.0f && v <= 1.0f);
  }
}

TEST(Extensions, ShuffleAndDescriptions) {
  DescribeFruit();
  std::vector<int> one{42};
  game::Extensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{42});
  std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
  game::Extensions::Shuffle(many);
  // Only the contents are compared, because a correct shuffle may return the original order.
  EXPECT_TRUE(
      std::is_permutation(many.begin(), many.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
  EXPECT_EQ(game::Extensions::ToDescription(Fruit::Banana), "A yellow banana");
  EXPECT_EQ(game::Extensions::ToDescription(Fruit::Cherry), "Cherry");
  // A value without an entry is described by its number.
  EXPECT_EQ(game::Extensions::ToDescription(static_cast<Fruit>(9)), "9");
  EXPECT_EQ(Utility::GetEnumLength<Fruit>(), 4);
}

TEST(Utility, GetRandomEnumBoundsAndExclusions) {
  DescribeFruit();
  engine::Random::Seed(3);
  const std::vector<Fruit> exceptAB{Fruit::Apple, Fruit::Banana};
  const std::vector<Fruit> exceptAll{Fruit::Apple, Fruit::Banana, Fruit::Cherry, Fruit::Date};
  // A null except pointer means that nothing is excluded. The want set lists every value that must
  // turn up, and error tells whether the draws must log at least one error.
  struct Case {
    const char* name;
    int from, to;
    const std::vector<Fruit>* except;
    std::set<Fruit> want;
    bool error;
  };
  // The range is half open and -1 stands for the end of the list: 1 to 3 yields indexes 1 and 2,
  // Banana and Cherry. When no candidate is left, the draw logs an error and falls back to the
  // first value, Apple, even if Apple is itself excluded.
  const Case cases[] = {
      {"whole list", 0, -1, nullptr, {Fruit::Apple, Fruit::Banana, Fruit::Cherry, Fruit::Date}, false},
      {"upper bound excluded", 1, 3, nullptr, {Fruit::Banana, Fruit::Cherry}, false},
      {"exclusions", 0, -1, &exceptAB, {Fruit::Cherry, Fruit::Date}, false},
      {"upper past the end is cut", 2, 99, nullptr, {Fruit::Cherry, Fruit::Date}, false},
      {"everything excluded", 0, -1, &exceptAll, {Fruit::Apple}, true},
      {"from at the upper bound", 4, -1, nullptr, {Fruit::Apple}, true},
      {"from above the upper bound", 3, 2, nullptr, {Fruit::Apple}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    std::set<Fruit> seen;
    // With at most four candidates, 200 draws find them all with near certainty. The error check
    // below asks for more than zero because every draw of a failing row may log.
    for (int i = 0; i < 200; ++i) seen.insert(Utility::GetRandomEnum<Fruit>(c.from, c.to, c.except));
    EXPECT_EQ(seen, c.want);
    EXPECT_EQ(log.Errors() > 0, c.error) << log.Text();
  }
}

TEST(Utility, AnglesAndForceVectors) {
  struct Case {
    Vec2 from, to;
    float angle;
  };
  // Angles are in degrees, 0 along +y and growing counter-clockwise, so +x is -90 and -x is 90.
  // They are kept in [-90, 270), which is why the direction (1,-1) gives 225 and not -135.
  // Coinciding points give 0.
  const Case cases[] = {
      {{0, 0}, {0, 1}, 0},        {{0, 0}, {1, 1}, -45},  {{0, 0}, {0, -1}, 180},  {{0, 0}, {1, 0}, -90},
      {{0, 0}, {-1, 0}, 90},      {{0, 0}, {1, -1}, 225}, {{0, 0}, {-1, -1}, 135}, {{2, 2}, {2, 2}, 0},
      {{1, 1}, {1, 1e-30f}, 180}, {{5, 5}, {6, 5}, -90},
  };
  for (const Case& c : cases) {
    const float a = Utility::GetAngleBetweenPos(c.from, c.to);
    EXPECT_NEAR(a, c.angle, 1e-4f) << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << ","
                                   << c.to.y << ")";
    EXPECT_TRUE(a >= -90.0f && a < 270.0f);
  }
  EXPECT_NEAR(Utility::GetAngleBetweenVectors({0, 1}, {0, -1}), 180, 1e-4f);
  EXPECT_NEAR(Utility::GetAngleBetweenVectors({1, 1}, {-1, 1}), 90, 1e-4f);
  // Measured from +y these directions are -90 and 225, a raw difference of 315. The result has to
  // be folded to the shorter way round, 360 - 315 = 45.
  EXPECT_NEAR(Utility::GetAngleBetweenVectors({1, 0}, {1, -1}), 45, 1e-4f) << "across the -90/270 seam";

  // Equal points have no direction, and normalizing their zero difference would divide by zero, so
  // a zero vector is expected instead.
  EXPECT_EQ(Utility::GetForceVector(Vec2{3, 3}, Vec2{3, 3}), Vec2{});
  // The difference is (3, 4) with length 5, hence the unit vector (0.6, 0.8).
  const Vec2 f = Utility::GetForceVector(Vec2{1, 1}, Vec2{4, 5});
  EXPECT_NEAR(f.x, 0.6f, 1e-6f);
  EXPECT_NEAR(f.y, 0.8f, 1e-6f);
  // The cast selects the overload that takes objects; a bare nullptr has no type to choose by.
  // Missing objects also give the zero vector.
  EXPECT_EQ(Utility::GetForceVector(static_cast<const engine::Object*>(nullptr), nullptr), Vec2{});
}

TEST(Utility, Intersections) {
  struct Seg {
    const char* name;
    Vec2 a1, a2, b1, b2;
    bool withEnds, without;
  };
  // Only a crossing inside both segments counts. Touching at an end point is refused for both
  // values of the last argument, so each row here has the same answer twice.
  const Seg segs[] = {
      {"crossing", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true, true},
      {"meeting at an end point", {0, 0}, {1, 0}, {1, 0}, {1, 1}, false, false},
      {"T at the end of one", {-1, 0}, {1, 0}, {0, 0}, {0, 1}, false, false},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false},
      {"apart", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, false},
  };
  for (const Seg& s : segs) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Utility::AreLinesIntersecting(s.a1, s.a2, s.b1, s.b2, true), s.withEnds);
    EXPECT_EQ(Utility::AreLinesIntersecting(s.a1, s.a2, s.b1, s.b2, false), s.without);
  }

  // The odd starting value shows whether the call writes its output: a hit stores the point, and a
  // miss must store zeros rather than leave the 9s.
  Vec3 at{9, 9, 9};
  // Each line is given as a point and a direction, not as two points. The first is the x axis and
  // the second runs along y through x = 2, so they meet at (2, 0, 0). Read as two points, the
  // second line would cross the axis at x = 0.5.
  EXPECT_TRUE(Utility::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {2, -3, 0}, {0, 1, 0}));
  EXPECT_NEAR(at.x, 2, 1e-5f);
  EXPECT_NEAR(at.y, 0, 1e-5f);
  EXPECT_FALSE(Utility::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0})) << "parallel";
  EXPECT_EQ(at, Vec3{});
  at = {9, 9, 9};
  EXPECT_FALSE(Utility::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0})) << "skew";
  EXPECT_EQ(at, Vec3{});
  // Unlike LineLineIntersection, this takes the two end points of each segment. That is why the
  // next check can fail: the infinite lines meet at x = 3, but the first segment stops at x = 1.
  EXPECT_TRUE(Utility::AreLinesIntersecting(at, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}));
  EXPECT_FALSE(Utility::AreLinesIntersecting(at, {-1, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}))
      << "the lines meet beyond segment a";
}

// Gives each test a data folder nested one level inside a temporary folder. A save that escapes
// with "../" therefore still lands where AllFiles can see it.
class UtilityFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    sdk::SetDataDir(data);
  }
  // The data folder is a setting outside this object, so it must be cleared before the temporary
  // folder goes away, or later tests would inherit a dead path.
  void TearDown() override { sdk::SetDataDir({}); }
  gametest::TempDir dir{"utility"};
  // Must stay declared after dir, since members are initialized in declaration order and this one
  // reads dir.path.
  fs::path data = dir.path / "data";
  std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  // Reads in binary so that no byte is translated. A file that can't be opened comes back as an
  // empty string, the same as an empty file.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every regular file under the temporary folder, outside the data folder or not.
  std::set<std::string> AllFiles() {
    // Folders are collected too, not just files: before any save the set already holds "data".
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir.path))
      out.insert(fs::relative(e.path(), dir.path).string());
    return out;
  }
  Utility utility;
};

TEST_F(UtilityFiles, HostileNamesWriteNothing) {
  const std::string abs = (dir.path / "abs.txt").string();
  // The explicit length 8 keeps the zero byte inside the name; without it the string would end at
  // "nul". The 251 letters are one more than the longest name accepted, which the next test saves
  // successfully.
  const std::string cases[] = {"",
                               ".",
                               "..",
                               "../escape.txt",
                               "sub/file.txt",
                               abs,
                               "a\\b.txt",
                               std::string("nul\0.txt", 8),
                               std::string(251, 'n'),
                               "../../../etc/x"};
  const auto before = AllFiles();
  for (const std::string& name : cases) {
    // A fresh capture per name makes the count of exactly one error apply to that name alone.
    engine::LogCapture log;
    EXPECT_FALSE(utility.SaveFileToLocal(Bytes("x"), name)) << name;
    EXPECT_EQ(log.Errors(), 1) << name;
  }
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(UtilityFiles, GoodNameRoundTripsAndReplaces) {
  ASSERT_TRUE(utility.SaveFileToLocal(Bytes("first"), "picture.png"));
  ASSERT_TRUE(utility.SaveFileToLocal(Bytes("second, longer"), "picture.png"));
  ASSERT_TRUE(utility.SaveFileToLocal({}, "empty.bin"));
  ASSERT_TRUE(utility.SaveFileToLocal(Bytes("long"), std::string(250, 'L'))) << "the longest name accepted";
  // Removed so that the exact listing below doesn't have to spell out the long name.
  fs::remove(data / std::string(250, 'L'));
  EXPECT_EQ(Read(data / "picture.png"), "second, longer");
  EXPECT_EQ(Read(data / "empty.bin"), "");
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"data", "data/picture.png", "data/empty.bin"}))
      << "no temporary left";

  // DirCount: files directly in the folder whose extension contains the text.
  fs::create_directories(data / "sub.png");
  ASSERT_TRUE(utility.SaveFileToLocal(Bytes("x"), "icon.PNG"));
  ASSERT_TRUE(utility.SaveFileToLocal(Bytes("x"), "other.pngx"));
  // The two are picture.png and other.pngx, since "pngx" contains "png". icon.PNG is left out
  // because case matters, and sub.png because it is a folder.
  EXPECT_EQ(Utility::DirCount(data, "png"), 2);
  EXPECT_EQ(Utility::DirCount(data, ".bin"), 1);
  engine::LogCapture log;
  EXPECT_EQ(Utility::DirCount(data / "missing", "png"), 0);
  EXPECT_EQ(log.Errors(), 1);
}

// A writer process saves ever-new contents over one file and reports each save once it returned;
// killing it at random moments, always after at least one save landed, must leave one whole save
// on disk that is the last one reported or the one after it: never a torn mix, never an older one.
TEST_F(UtilityFiles, KillDuringWriteLeavesTheOldOrTheNewFile) {
  constexpr int kKills = 30;
  constexpr size_t kSize = 256 << 10;  // 64 pages: big enough to be caught half written
  // Builds save n so that any mixture shows: the number and a semicolon in front, then one letter
  // filling the rest. Save 27 starts with "27;" and continues in B. Neighbouring saves use
  // different letters, so half of one and half of the next can't match either.
  auto content = [&](int n) {
    std::vector<std::uint8_t> b(kSize, static_cast<std::uint8_t>('A' + n % 26));
    const std::string head = std::to_string(n) + ";";
    std::copy(head.begin(), head.end(), b.begin());
    return b;
  };
  // The file exists before the first writer starts, so each kill interrupts a replacement, not a
  // first creation.
  ASSERT_TRUE(utility.SaveFileToLocal(content(0), "save.bin"));
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int last = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child never returns into the test framework. It loops until it is killed or leaves
    // through _exit, which skips the parent's exit handlers and buffers. Code 3 means a save
    // failed, 4 that the report couldn't be written.
    if (pid == 0) {
      close(fds[0]);
      engine::log::SetQuiet(true);
      Utility writer;
      for (int n = last + 1;; ++n) {
        if (!writer.SaveFileToLocal(content(n), "save.bin")) _exit(3);
        // The number goes out only after the save has returned, so whatever the parent reads is a
        // promise that this save is complete.
        if (write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
      }
    }
    // The parent has to drop its copy of the writing end. Otherwise the pipe would never report
    // its end, and the draining loop below would block forever once the writer is dead.
    close(fds[1]);
    // The kill comes at a random moment after the first save of this writer returned.
    int reported = 0;
    // This read blocks until the first report arrives, which guarantees that the kill comes after
    // one finished save.
    ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
        << "the writer never saved";
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the process to end before reading the file ensures that nothing can still change
    // it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << WEXITSTATUS(status);
    // Empties the pipe of reports sent before the kill and keeps the newest one.
    for (int value = 0; read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) reported = value;
    close(fds[0]);

    const std::string disk = Read(data / "save.bin");
    ASSERT_EQ(disk.size(), kSize) << "after kill " << kill;
    const int n = std::stoi(disk.substr(0, disk.find(';')));
    // A kill between the end of a save and its report leaves the disk one ahead: with 41 reported,
    // 41 and 42 are both correct.
    ASSERT_TRUE(n == reported || n == reported + 1)
        << "after kill " << kill << ": disk has save " << n << ", the writer had finished save " << reported;
    const std::vector<std::uint8_t> want = content(n);
    ASSERT_TRUE(std::equal(want.begin(), want.end(), disk.begin())) << "torn file after kill " << kill;
    // The next writer counts on from what is really on disk, so numbers keep rising and an older
    // save can't pass for a new one.
    last = n;
  }
  EXPECT_GE(last, kKills) << "every writer landed at least one save";
  ASSERT_TRUE(utility.SaveFileToLocal(content(last + 1), "save.bin")) << "a leftover temporary is reused";
}

TEST(UtilityRecords, RoundTripAndRefusals) {
  Utility::RegisterRecordType<Score>("Score");
  Utility::RegisterRecordType<Secret>("Secret");
  // The quotes in the name force escaping in the text form, and 1.5 and 2.25 are exact in binary,
  // so the floats can be compared for equality.
  const Score s{42, "ana \"quoted\"", {1.5f, 2.25f}};
  const std::vector<std::uint8_t> bytes = Utility::ObjectToByteArray(&s);
  ASSERT_FALSE(bytes.empty());
  Score back;
  std::string error;
  ASSERT_TRUE(Utility::ByteArrayToObject(bytes, back, &error)) << error;
  EXPECT_EQ(back.points, 42);
  EXPECT_EQ(back.player, s.player);
  EXPECT_EQ(back.times, s.times);
  EXPECT_TRUE(Utility::ObjectToByteArray<Score>(nullptr).empty()) << "no object gives no bytes";

  auto text = [](const std::string& t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
  std::string deep = "{\"type\":\"Score\",\"data\":{\"player\":";
  for (int i = 0; i < 200; ++i) deep += "[";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // A record is text holding a type name and a data object. Each row breaks one expectation about
  // it, and all must be refused with a message and not with a crash or a partly filled object.
  const Case cases[] = {
      {"unregistered type", text(R"({"type":"Shell","data":{"points":1}})")},
      {"another registered type", Utility::ObjectToByteArray(&*std::make_unique<Secret>(Secret{7}))},
      {"truncated", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
      {"100 MB", std::vector<std::uint8_t>(100u << 20, ' ')},
      {"no type", text(R"({"data":{"points":1}})")},
      {"data not a record", text(R"({"type":"Score","data":[1,2]})")},
      {"nested too deeply", text(deep)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with recognizable values so that a refused read which had already begun to assign
    // fields would be noticed.
    Score out{5, "kept", {}};
    error.clear();
    EXPECT_FALSE(Utility::ByteArrayToObject(c.bytes, out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.points, 5) << "a refused read leaves the object alone";
  }

  engine::LogCapture log;
  const Unlisted u{3};
  EXPECT_TRUE(Utility::ObjectToByteArray(&u).empty());
  EXPECT_EQ(log.Errors(), 1);
  Unlisted v;
  // The text is well formed and its fields match, so the missing registration is what gets it
  // refused.
  EXPECT_FALSE(Utility::ByteArrayToObject(text(R"({"type":"Unlisted","data":{"x":1}})"), v, &error));
}

}  // namespace
