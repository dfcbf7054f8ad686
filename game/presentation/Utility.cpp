/*
 * Works out angles and crossings from positions, replaces files in the data folder by way of a
 * temporary file, and packs records as JSON text tagged with a type name. The tags come from one
 * process-wide table that registration fills, so a type has to be registered before its records
 * can be packed or unpacked. File failures go to the log, while Unwrap hands its reason back to
 * the caller.
 */
#include "game/presentation/Utility.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Trig.h"
#include "engine/core/Reflect.h"
#include "game/persistence/Constants.h"
#include "sdk/Services.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
float SqrLength(Vec3 a) {
  return Dot(a, a);
}

// Built on the first call, so a registration that runs during static initialisation finds it
// ready, whatever the order of the source files.
std::map<std::type_index, std::string>& RecordNames() {
  static std::map<std::type_index, std::string> names;  // process-wide: record types, named at start-up
  return names;
}

bool IsBareFileName(std::string_view name, std::string& why) {
  if (name.empty())
    why = "is empty";
  else if (name == "." || name == "..")
    why = "is not a file name";
  else if (name.size() > 250)
    why = "is longer than 250 bytes";
  else if (name.find('\0') != std::string_view::npos)
    why = "holds a NUL byte";
  else if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    why = "holds a path separator";
  else
    return true;
  return false;
}

// Writes everything or fails; retries short writes and interruptions.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 fails as well, since retrying without progress could loop for ever.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void Utility::Reflect(engine::TypeBuilder<Utility>&) {}
SKYHOOK_REGISTER_COMPONENT(Utility);

void Utility::ReportNoEnumLeft(int from, int to, int count) {
  engine::LogError("GetRandomEnum: nothing to draw from (indices " + std::to_string(from) + " to " +
                   std::to_string(to) + " of " + std::to_string(count) +
                   " members, after exclusions); giving the first member");
}

// ---- geometry ----

float Utility::GetAngleBetweenPos(Vec2 pos1, Vec2 pos2) {
  const float dx = pos2.x - pos1.x;
  const float dy = pos2.y - pos1.y;
  if (dx == 0.0f && dy == 0.0f) return 0.0f;
  // -atan(dx / dy), plus 180 below: the angle from +y, counter-clockwise, kept in [-90, 270).
  float a = engine::Atan2(-dx, dy) * engine::kRad2Deg;
  // Lifts the quarter below -90 by a full turn: a target one right and one down measures -135 and
  // becomes 225. Exactly -90, to the right, stays.
  if (a < -90.0f) a += 360.0f;
  return a == 0.0f ? 0.0f : a;  // no -0
}

float Utility::GetAngleBetweenVectors(Vec2 v1, Vec2 v2) {
  // The two angles can differ by more than half a turn, and the shorter way round is then taken:
  // right (-90) and down-left (135) differ by 225, which gives 135.
  const float d = std::fabs(GetAngleBetweenPos({0, 0}, v1) - GetAngleBetweenPos({0, 0}, v2));
  return d > 180.0f ? 360.0f - d : d;
}

Vec2 Utility::GetForceVector(Vec2 origin, Vec2 des) {
  const Vec2 d = des - origin;
  const float len = d.Length();
  if (len < kForceEpsilon) return {};
  return d / len;
}

Vec2 Utility::GetForceVector(const engine::Object* origin, const engine::Object* des) {
  if (!origin || !des) return {};
  return GetForceVector(origin->transform.Position(), des->transform.Position());
}

bool Utility::LineLineIntersection(Vec3& intersection, Vec3 linePoint1, Vec3 lineVec1, Vec3 linePoint2,
                                   Vec3 lineVec2) {
  const Vec3 c = linePoint2 - linePoint1;
  // n is at right angles to both directions and shrinks to zero as they become parallel, so the
  // test of its square below also guards the division.
  const Vec3 n = Cross(lineVec1, lineVec2);
  const float planarFactor = Dot(c, n);
  if (std::fabs(planarFactor) < 0.0001f && SqrLength(n) > 0.0001f) {
    // The number of lineVec1 steps to the meeting point. From (0, 0, 0) along (1, 0, 0), against
    // (2, -1, 0) along (0, 1, 0), n is (0, 0, 1), s is 2 and the point is (2, 0, 0).
    const float s = Dot(Cross(c, lineVec2), n) / SqrLength(n);
    intersection = linePoint1 + lineVec1 * s;
    return true;
  }
  intersection = {};
  return false;
}

bool Utility::AreLinesIntersecting(Vec3& intersection, Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2) {
  if (!LineLineIntersection(intersection, a1, a2 - a1, b1, b2 - b1)) return false;
  // The point is already on both lines, so it lies within a segment when neither end is farther
  // from it than the segment is long. After a miss here `intersection` keeps the point where the
  // endless lines meet.
  const float la = SqrLength(a2 - a1);
  const float lb = SqrLength(b2 - b1);
  const Vec3 i = intersection;
  return SqrLength(i - a1) <= la && SqrLength(i - a2) <= la && SqrLength(i - b1) <= lb &&
         SqrLength(i - b2) <= lb;
}

bool Utility::AreLinesIntersecting(Vec2 l1_p1, Vec2 l1_p2, Vec2 l2_p1, Vec2 l2_p2,
                                   bool shouldIncludeEndPoints) {
  const float denominator =
      (l1_p2.x - l1_p1.x) * (l2_p2.y - l2_p1.y) - (l1_p2.y - l1_p1.y) * (l2_p2.x - l2_p1.x);
  if (denominator == 0.0f) return false;
  // ua and ub are the fractions of each segment at which the lines meet. For (0,0)-(4,4) and
  // (0,4)-(4,0) both are -16 / -32 = 0.5, the middles.
  const float ua =
      ((l1_p1.y - l2_p1.y) * (l2_p2.x - l2_p1.x) - (l1_p1.x - l2_p1.x) * (l2_p2.y - l2_p1.y)) / denominator;
  const float ub =
      ((l1_p2.x - l1_p1.x) * (l1_p1.y - l2_p1.y) - (l1_p2.y - l1_p1.y) * (l1_p1.x - l2_p1.x)) / denominator;
  const float e = Constants::EPSILON;
  if (shouldIncludeEndPoints) return ua >= e && ua <= 1.0f - e && ub >= e && ub <= 1.0f - e;
  return ua > e && ua < 1.0f - e && ub > e && ub < 1.0f - e;
}

// ---- files ----

std::filesystem::path Utility::DataFolder() {
  return sdk::DataDir();
}

bool Utility::SaveFileToLocal(const std::vector<std::uint8_t>& Data, std::string_view Name) {
  std::string why;
  if (!IsBareFileName(Name, why)) {
    engine::LogError("SaveFileToLocal: refused: the name " + why + "; only a bare file name is accepted");
    return false;
  }
  const std::filesystem::path folder = DataFolder();
  if (folder.empty()) {
    engine::LogError("SaveFileToLocal: no data folder is set");
    return false;
  }
  const std::string name(Name);
  const std::filesystem::path target = folder / name;
  // In the same folder as the target, because rename cannot move a file across file systems.
  const std::filesystem::path temp = folder / ("." + name + ".tmp");
  // Reads errno, so it must still hold the failed step's code when this is called.
  auto fail = [&](const char* step) {
    engine::LogError("SaveFileToLocal: cannot " + std::string(step) + " " + target.string() + ": " +
                     std::strerror(errno));
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create a temporary file for");
  // The bytes must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents.
  const bool written = WriteAll(fd, Data.data(), Data.size()) && ::fsync(fd) == 0;
  // close and unlink may overwrite errno, so the code to report is kept aside.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    errno = savedErrno;
    ::unlink(temp.c_str());
    return fail("write");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return fail("replace");
  }
  // Make the rename itself durable.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // A folder that cannot be opened or synced does not turn this into a failure, as the new file is
  // already in place.
  return true;
}

int Utility::DirCount(const std::filesystem::path& d, std::string_view fileExtension) {
  std::error_code ec;
  std::filesystem::directory_iterator it(d, ec);
  if (ec) {
    engine::LogError("DirCount: cannot read " + d.string() + ": " + ec.message());
    return 0;
  }
  int count = 0;
  for (const auto& entry : it) {
    std::error_code fe;
    if (!entry.is_regular_file(fe)) continue;
    // A substring match: "jp" counts both .jpg and .jpeg, and an empty text matches every regular
    // file.
    if (entry.path().extension().string().find(fileExtension) != std::string::npos) ++count;
  }
  return count;
}

// ---- typed byte records ----

void Utility::RegisterRecordName(std::type_index type, std::string name) {
  RecordNames()[type] = std::move(name);
}

std::string Utility::RecordName(std::type_index type) {
  auto it = RecordNames().find(type);
  return it == RecordNames().end() ? std::string() : it->second;
}

void Utility::ReportUnregistered() {
  engine::LogError("ObjectToByteArray: the record type is not registered; no bytes written");
}

std::vector<std::uint8_t> Utility::Wrap(const std::string& name, const std::string& json) {
  std::string text = "{\"type\":";
  engine::record_detail::AppendString(text, name);
  // `json` goes in as it stands, so it must already be a JSON object, or Unwrap will refuse the
  // result.
  text += ",\"data\":" + json + "}";
  return {text.begin(), text.end()};
}

bool Utility::Unwrap(const std::vector<std::uint8_t>& bytes, const std::string& expected, std::string& data,
                     std::string* error) {
  auto refuse = [&](std::string why) {
    if (error) *error = why;
    return false;
  };
  if (expected.empty()) return refuse("the requested record type is not registered");
  if (bytes.size() > kMaxRecordBytes)
    return refuse("the bytes are larger than " + std::to_string(kMaxRecordBytes) + " bytes");
  nlohmann::json doc;
  try {
    // Refuse deep nesting while parsing, before anything is built from it.
    auto depthCap = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      // The throw leaves the parser and lands in the handler below, so deep nesting is refused the
      // same way as broken syntax.
      if (depth > engine::kMaxJsonDepth) throw std::runtime_error("nested too deeply");
      return true;
    };
    doc = nlohmann::json::parse(bytes.begin(), bytes.end(), depthCap);
  } catch (const std::exception& e) {
    return refuse(std::string("the bytes are not a record: ") + e.what());
  }
  // The order matters: looking up a key in something other than an object would throw, and this is
  // outside the try. Each key is known to exist before it is read.
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string() || !doc.contains("data") ||
      !doc["data"].is_object())
    return refuse("the bytes are not a typed record");
  const std::string type = doc["type"].get<std::string>();
  bool known = false;
  // The table is keyed by type, so a name has to be searched for. The result only picks the
  // message, since a name other than the expected one is refused either way.
  for (auto& [t, n] : RecordNames()) known = known || n == type;
  if (!known) return refuse("the bytes name the unregistered type '" + type + "'");
  if (type != expected) return refuse("the bytes hold a '" + type + "', not a '" + expected + "'");
  // `data` is written only here, so a refusal leaves it alone. Invalid UTF-8 would be replaced
  // rather than make dump throw.
  data = doc["data"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

}  // namespace game
