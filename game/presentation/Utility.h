#pragma once
// Shared helpers: enumerations, plane geometry, files and typed byte records.
//
// Angles are degrees. Random numbers come from the engine's generator (engine::Random).
//
// Byte records: ObjectToByteArray / ByteArrayToObject turn a record declared with SKYHOOK_RECORD
// (engine/prefs/Record.h) into self-describing bytes and back: {"type":"<name>","data":{...}}.
// Only types registered with RegisterRecordType can be written or read, the reader names the type
// it expects, and the bytes are refused (with an error the caller sees) when they name another or
// an unregistered type, are malformed or truncated, nest deeper than engine::kMaxJsonDepth or are
// larger than kMaxRecordBytes. Stored bytes never choose what gets built.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/prefs/Record.h"
#include "game/presentation/Extensions.h"

namespace game {

class Utility : public engine::Component {
 public:
  static constexpr float kForceEpsilon = 0.00001f;
  static constexpr std::size_t kMaxRecordBytes = 1 << 20;

  // ---- enumerations (declared with Extensions::DescribeEnum) ----
  template <class T>
  static int GetEnumLength() {
    return static_cast<int>(Extensions::Members<T>().size());
  }
  // A random member among those at indices from `from` (included) to `to` (excluded; -1 = the
  // member count) in declaration order, leaving out `exceptValues`. Indices outside the member list
  // are cut to it. When nothing is left to draw from: one error line and the first member (the
  // value 0 when T has no declared members).
  template <class T>
  static T GetRandomEnum(int from = 0, int to = -1, const std::vector<T>* exceptValues = nullptr) {
    const std::vector<T> members = Extensions::Members<T>();
    const int count = static_cast<int>(members.size());
    const int upper = to == -1 ? count : std::min(to, count);
    std::vector<T> pool;
    for (int i = std::max(from, 0); i < upper; ++i) {
      bool excluded = false;
      if (exceptValues)
        for (const T& e : *exceptValues) excluded = excluded || e == members[i];
      if (!excluded) pool.push_back(members[i]);
    }
    if (pool.empty()) {
      ReportNoEnumLeft(from, to, count);
      return members.empty() ? T{} : members.front();
    }
    return pool[engine::Random::Range(0, static_cast<int>(pool.size()))];
  }

  // ---- plane geometry ----
  // The direction from pos1 to pos2 as an angle: 0 points up (+y), to the right is -90, down is
  // 180; the result lies in [-90, 270). Equal points give 0.
  static float GetAngleBetweenPos(engine::Vec2 pos1, engine::Vec2 pos2);
  // The angle between two vectors (each measured as above from the origin), 0..180.
  static float GetAngleBetweenVectors(engine::Vec2 v1, engine::Vec2 v2);
  // The unit vector from origin to des; zero when they are closer than kForceEpsilon.
  static engine::Vec2 GetForceVector(engine::Vec2 origin, engine::Vec2 des);
  // The same for the world positions of two objects; zero when either is missing.
  static engine::Vec2 GetForceVector(const engine::Object* origin, const engine::Object* des);
  // Where two 3D lines (point and direction) meet: true when they are coplanar and not parallel.
  // Otherwise `intersection` is the zero vector and the result false.
  static bool LineLineIntersection(engine::Vec3& intersection, engine::Vec3 linePoint1, engine::Vec3 lineVec1,
                                   engine::Vec3 linePoint2, engine::Vec3 lineVec2);
  // Whether segments a1-a2 and b1-b2 meet; `intersection` as for LineLineIntersection.
  static bool AreLinesIntersecting(engine::Vec3& intersection, engine::Vec3 a1, engine::Vec3 a2,
                                   engine::Vec3 b1, engine::Vec3 b2);
  // Whether 2D segments cross, keeping Constants::EPSILON away from the ends in either mode (so
  // segments that only touch at an end point never count); parallel segments never do.
  static bool AreLinesIntersecting(engine::Vec2 l1_p1, engine::Vec2 l1_p2, engine::Vec2 l2_p1,
                                   engine::Vec2 l2_p2, bool shouldIncludeEndPoints);

  // ---- files ----
  // Writes `Data` to `Name` in the data folder (DataFolder()), replacing any earlier file. `Name`
  // must be a bare file name: empty, ".", "..", a separator, a NUL byte or more than 250 bytes (the
  // temporary beside it needs five more, and file names end at 255) are
  // refused with an error line. The bytes go to a temporary file beside it, flushed to disk and
  // renamed over the old one, so a crash leaves either the old file or the new one. False (logged)
  // when refused or when writing fails.
  bool SaveFileToLocal(const std::vector<std::uint8_t>& Data, std::string_view Name);
  // The number of files directly in folder `d` whose extension (".png") contains `fileExtension`
  // (case-sensitive). A folder that cannot be read gives 0 and an error line.
  static int DirCount(const std::filesystem::path& d, std::string_view fileExtension);
  // The application's persistent data folder (the game's --data-dir).
  static std::filesystem::path DataFolder();

  // ---- typed byte records ----
  template <engine::JsonRecord T>
  static void RegisterRecordType(std::string name) {
    RegisterRecordName(typeid(T), std::move(name));
  }
  // No object, or an unregistered type, gives no bytes (the latter with an error line).
  template <engine::JsonRecord T>
  static std::vector<std::uint8_t> ObjectToByteArray(const T* obj) {
    if (!obj) return {};
    const std::string name = RecordName(typeid(T));
    if (name.empty()) {
      ReportUnregistered();
      return {};
    }
    return Wrap(name, engine::ToJson(*obj));
  }
  // Reads `arrBytes` into `out` (over its current values, as engine::FromJson does). False with
  // `error` set when the bytes are refused; `out` is then untouched.
  template <engine::JsonRecord T>
  static bool ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes, T& out,
                                std::string* error = nullptr) {
    std::string data;
    if (!Unwrap(arrBytes, RecordName(typeid(T)), data, error)) return false;
    return engine::FromJson(data, out, error);
  }

  static void Reflect(engine::TypeBuilder<Utility>& t);

 private:
  static void ReportNoEnumLeft(int from, int to, int count);
  static void ReportUnregistered();
  static void RegisterRecordName(std::type_index type, std::string name);
  static std::string RecordName(std::type_index type);
  static std::vector<std::uint8_t> Wrap(const std::string& name, const std::string& json);
  static bool Unwrap(const std::vector<std::uint8_t>& bytes, const std::string& expected, std::string& data,
                     std::string* error);
};

}  // namespace game
