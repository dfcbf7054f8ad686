/*
 * Converts fields to and from JSON and keeps the registries of enum names and component types that
 * this relies on. Readers return false on a wrong shape, and the list and struct readers turn that
 * into an error with its JSON path in the LoadContext, then carry on. References cannot be
 * resolved while objects are still being loaded, so ReadRef queues fixups and ResolveAll runs them
 * afterwards. CallOperation uses the type records to invoke a component's operation by name.
 */
#include "engine/core/Reflect.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Guard.h"

namespace engine {

void LoadContext::Error(const std::string& jsonPath, const std::string& message) {
  ++errors_;
  LogError(file_ + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + message);
}

void LoadContext::ResolveAll(const Resolver& resolver) {
  // Runs from a local list, so a fixup that adds another does not disturb the loop; the new one
  // waits for the next call. The clear is there because a moved-from container has no guaranteed
  // content.
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) f(resolver, *this);
}

// Collects names from the target up to root, then joins them in reverse, as in "Body/Arm", the
// form Object::Find reads. The root itself gives an empty path. A target outside root returns
// false and leaves out as it was.
bool SaveContext::RelativePath(const Object* target, std::string& out) const {
  std::vector<const Object*> chain;
  for (const Object* o = target; o; o = o->Parent()) {
    if (o == root) {
      out.clear();
      for (size_t i = chain.size(); i-- > 0;) {
        if (!out.empty()) out += '/';
        out += chain[i]->name;
      }
      return true;
    }
    chain.push_back(o);
  }
  return false;
}

// ---- enums ----
namespace {
std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>>& Enums() {
  // Created on first use, so enums can be registered during static initialization in any order.
  static std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> m;
  return m;
}
}  // namespace
void EnumRegistry::Register(std::type_index type, std::vector<std::pair<std::string, int>> names) {
  // Registering a type again replaces its whole list of names.
  Enums()[type] = std::move(names);
}
bool EnumRegistry::FromName(std::type_index type, std::string_view name, int& out) {
  auto it = Enums().find(type);
  if (it == Enums().end()) return false;
  for (auto& [n, v] : it->second)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}
std::string EnumRegistry::ToName(std::type_index type, int value) {
  auto it = Enums().find(type);
  if (it == Enums().end()) return {};
  // If two names share a value, the one registered first is written. An unknown type or value
  // gives an empty string.
  for (auto& [n, v] : it->second)
    if (v == value) return n;
  return {};
}

// Takes whole numbers written as floats too: 3.0 is read as 3, while 3.5 and 2147483648 are
// refused and out is left alone.
bool JsonToInt(const Json& j, int& out) {
  long long x = 0;
  if (!detail::ReadInteger(j, x) || x < std::numeric_limits<int>::min() ||
      x > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(x);
  return true;
}

bool JsonToDouble(const Json& j, double& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}

bool JsonToFloat(const Json& j, float& out) {
  // The bound lies halfway between the largest float and 2^128; from there on, a double would
  // round to infinity.
  double d = 0;
  // Values that round to the largest float still count (its shortest text reads back a bit above it).
  if (!JsonToDouble(j, d) || !(std::fabs(d) < 0x1.ffffffp+127)) return false;
  out = static_cast<float>(d);
  return true;
}

// ---- colours and vectors ----
bool ParseColor(const Json& j, Color& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Accepts "#rrggbb" or "#rrggbbaa"; without the last pair, alpha stays at 255.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      // Builds a byte from two hex digits: in "#ff8000" the middle pair gives 8 * 16 + 0 = 128.
      unsigned x = 0;
      for (size_t k = 0; k < 2; ++k) {
        char c = s[1 + i * 2 + k];
        x *= 16;
        if (c >= '0' && c <= '9')
          x += c - '0';
        else if (c >= 'a' && c <= 'f')
          x += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
          x += c - 'A' + 10;
        else
          return false;
      }
      v[i] = x;
    }
    out = Color::FromRGBA8(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Array components are taken as given, without clamping, and a missing fourth one leaves alpha
    // at 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!JsonToFloat(j[i], c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

Json ColorToJson(Color c) {
  // Clamps to 0..1 and rounds, so 0.5 becomes 127.5, then 128, written as "80". Values above 1
  // that came from an array are therefore not kept on saving.
  auto b = [](float f) { return static_cast<unsigned>(std::lround(math::Clamp01(f) * 255.0f)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
  return std::string(buf);
}

void FieldCodec<Vec2>::Write(const Vec2& v, Json& out, SaveContext&) {
  out = Json::array({v.x, v.y});
}
bool FieldCodec<Vec2>::Read(const Json& j, Vec2& v, LoadContext&, const std::string&) {
  // Reads into a temporary, so a bad second number does not leave v half changed. Array elements
  // past the second are ignored.
  Vec2 r;
  if (j.is_array() && j.size() >= 2 && JsonToFloat(j[0], r.x) && JsonToFloat(j[1], r.y)) {
    v = r;
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && JsonToFloat(j["x"], r.x) &&
      JsonToFloat(j["y"], r.y)) {
    v = r;
    return true;
  }
  return false;
}
void FieldCodec<Vec3>::Write(const Vec3& v, Json& out, SaveContext&) {
  out = Json::array({v.x, v.y, v.z});
}
bool FieldCodec<Vec3>::Read(const Json& j, Vec3& v, LoadContext&, const std::string&) {
  Vec3 r;
  if (!j.is_array() || j.size() < 2 || !JsonToFloat(j[0], r.x) || !JsonToFloat(j[1], r.y)) return false;
  // The third element is optional: if it is absent or not a number, z keeps its initial value, but
  // a number too large for a float fails the read.
  if (j.size() > 2 && j[2].is_number() && !JsonToFloat(j[2], r.z)) return false;
  v = r;
  return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&, const std::string&) {
  return ParseColor(j, v);
}
void FieldCodec<Color>::Write(const Color& v, Json& out, SaveContext&) {
  out = ColorToJson(v);
}

// ---- plain values, enums, lists ----
bool FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext&, const std::string&) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  int i = 0;
  // Integers count as booleans, zero being false; a float such as 1.0 is refused.
  if (j.is_number_integer() && JsonToInt(j, i)) {
    v = i != 0;
    return true;
  }
  return false;
}
void FieldCodec<bool>::Write(const bool& v, Json& out, SaveContext&) {
  out = v;
}
bool FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext&, const std::string&) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}
void FieldCodec<std::string>::Write(const std::string& v, Json& out, SaveContext&) {
  out = v;
}

namespace detail {
bool ReadInteger(const Json& j, long long& v) {
  // Has to come first: the JSON library also reports unsigned values as integers, and one above
  // the long long range would wrap in the branch below.
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    v = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    v = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Inside what a long long holds first (2^63), so the conversion is defined; then no fraction.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
    // The round trip drops any fraction, so 3.5 comes back as 3 and fails the comparison.
    if (d == static_cast<double>(static_cast<long long>(d))) {
      v = static_cast<long long>(d);
      return true;
    }
  }
  return false;
}
void WriteSigned(Json& out, long long v) {
  out = v;
}
void WriteUnsigned(Json& out, unsigned long long v) {
  out = v;
}
bool ReadNumber(const Json& j, double& v) {
  return JsonToDouble(j, v);
}
void WriteNumber(Json& out, double v) {
  out = v;
}
bool ReadEnum(const Json& j, std::type_index type, int& v) {
  // Numbers are accepted without looking them up, so a value with no registered name, which
  // WriteEnum stores as a number, can be read back.
  if (j.is_number_integer()) return JsonToInt(j, v);
  return j.is_string() && EnumRegistry::FromName(type, j.get<std::string>(), v);
}
void WriteEnum(Json& out, std::type_index type, int v) {
  std::string n = EnumRegistry::ToName(type, v);
  out = n.empty() ? Json(v) : Json(n);
}
// A bad element is reported under its own path, such as "/items/2", and the rest are still read.
// The list keeps its full length, with that entry as resize left it. False is returned just for
// something that is not an array.
bool ReadList(const Json& j, LoadContext& ctx, const std::string& path,
              const std::function<void(size_t)>& resize,
              const std::function<bool(size_t, const Json&, const std::string&)>& readElement) {
  if (!j.is_array()) return false;
  resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    std::string p = path + "/" + std::to_string(i);
    if (!readElement(i, j[i], p)) ctx.Error(p, "wrong type of list element");
  }
  return true;
}
void WriteList(Json& out, size_t count, const std::function<void(size_t, Json&)>& writeElement) {
  out = Json::array();
  for (size_t i = 0; i < count; ++i) {
    Json e;
    writeElement(i, e);
    out.push_back(std::move(e));
  }
}
bool ReadStruct(const Json& j, void* s, const std::vector<StructField>& fields, LoadContext& ctx,
                const std::string& path) {
  if (!j.is_object()) return false;
  for (auto& f : fields) {
    auto it = j.find(f.name);
    // A field missing from the JSON keeps its current value and is not an error.
    if (it == j.end()) continue;
    std::string p = path + "/" + f.name;
    if (!f.read(s, *it, ctx, p)) ctx.Error(p, "wrong type for field '" + f.name + "'");
  }
  // The second pass looks for keys that match no field, so a misspelled name is reported instead
  // of being silently skipped.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (auto& f : fields) known = known || f.name == it.key();
    if (!known) ctx.Error(path + "/" + it.key(), "unknown field '" + it.key() + "'");
  }
  return true;
}
void WriteStruct(const void* s, const std::vector<StructField>& fields, Json& out, SaveContext& ctx) {
  out = Json::object();
  // Indexing by name creates a null entry, which the field's writer then fills.
  for (auto& f : fields) f.write(s, out[f.name], ctx);
}
}  // namespace detail

// ---- references ----
namespace detail {
Object* ResolveRefObject(const Json& j, const LoadContext::Resolver& r, LoadContext& ctx,
                         const std::string& path) {
  // "live" is tried before "ref" and is an index into ctx.liveTargets, matching the number
  // WriteRef stored.
  if (auto live = j.find("live"); live != j.end() && live->is_number_unsigned()) {
    auto i = live->get<std::uint64_t>();
    Object* o = i < ctx.liveTargets.size() ? ctx.liveTargets[i].Get() : nullptr;
    return o;  // an outside target destroyed meanwhile reads empty, as a handle should
  }
  auto ref = j.find("ref");
  if (ref == j.end() || !ref->is_string()) {
    ctx.Error(path, "\"ref\" must be a path text");
    return nullptr;
  }
  std::string p = ref->get<std::string>();
  Object* o = r(p);
  if (!o) ctx.Error(path, "reference to '" + p + "' finds no object");
  return o;
}
Component* FindComponentByTypeName(Object* o, std::string_view typeName) {
  // Compares the exact registered name, so a component of a derived type is not found under its
  // base's name; with several matches the first is taken.
  for (auto& c : o->Components())
    if (c->Type() && c->Type()->name == typeName) return c.get();
  return nullptr;
}
// True means the shape was right, not that the target exists; a missing object or component is
// reported later, when the fixup runs. Null needs no lookup and is assigned at once.
bool ReadRef(const Json& j, LoadContext& ctx, const std::string& path,
             std::function<Component*(Object&)> findDefault,
             std::function<bool(Object*, Component*)> assign) {
  if (j.is_null()) {
    assign(nullptr, nullptr);
    return true;
  }
  if (!j.is_object() || (!j.contains("ref") && !j.contains("live"))) return false;
  // The JSON and path are captured by copy, because the fixup runs after this call has returned
  // and the caller's values may be gone.
  ctx.AddFixup([j, path, findDefault = std::move(findDefault), assign = std::move(assign)](
                   const LoadContext::Resolver& r, LoadContext& c) {
    Object* o = ResolveRefObject(j, r, c, path);
    if (!o) return;
    // An empty findDefault marks a reference to the object itself, so a component name in the JSON
    // is not looked at.
    if (!findDefault) {
      assign(o, nullptr);
      return;
    }
    // A stored component name decides which component is meant; without one, findDefault chooses
    // on the target object.
    Component* comp = j.contains("component") && j["component"].is_string()
                          ? FindComponentByTypeName(o, j["component"].get<std::string>())
                          : findDefault(*o);
    if (!assign(o, comp)) c.Error(path, "object '" + o->name + "' has no component of the referenced type");
  });
  return true;
}
void WriteRef(const Object* target, const Component* component, SaveContext& ctx, Json& out) {
  // Null is the result for an empty reference, and also for a target outside root when there is no
  // live list to put it in.
  out = nullptr;
  if (!target) return;
  Json j = Json::object();
  std::string rel;
  if (ctx.RelativePath(target, rel)) {
    j["ref"] = rel;
  } else if (ctx.liveTargets) {
    // The size is read before the push, so it is the index of the new entry: with two targets
    // listed already, this one is stored as 2.
    j["live"] = ctx.liveTargets->size();
    ctx.liveTargets->push_back(const_cast<Object*>(target));
  } else {
    return;
  }
  if (component && component->Type()) j["component"] = component->Type()->name;
  out = std::move(j);
}
}  // namespace detail

// ---- types ----
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Checked before the rename below, so a type cannot take a name that another type already has.
  // Registering a type again under its own name passes.
  for (auto& t : types_)
    ENGINE_ASSERT(t->name != name || t->type == type,
                  "two component types registered under one name: give each type its own name "
                  "(RegisterType<T>(\"Name\") / SKYHOOK_REGISTER_COMPONENT)");
  // The same type again (re-registration, or a base registered under its compiler name first).
  for (auto& t : types_)
    if (t->type == type) {
      // Updates the existing record in place, so component pointers to it stay valid and see the
      // new name.
      t->name = std::move(name);
      return *t;
    }
  auto t = std::make_unique<TypeInfo>();
  t->name = std::move(name);
  t->type = type;
  // Records are allocated separately, so their addresses hold when the list grows; AttachComponent
  // stores them in components.
  types_.push_back(std::move(t));
  return *types_.back();
}
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

bool CallOperation(Component& c, std::string_view name, const OpArg& arg) {
  const OperationInfo* op = c.Type() ? c.Type()->FindOperation(name) : nullptr;
  if (!op) {
    LogError("operation '" + std::string(name) + "' not found on " +
             (c.Type() ? c.Type()->name : std::string("an unregistered component")) +
             (c.GetObject() ? " of '" + c.GetObject()->name + "'" : std::string()));
    return false;
  }
  // argIndex is a position in the OpArg variant: 0 nothing, 1 int, 2 bool, 3 float, 4 text. An
  // operation that takes nothing accepts any argument, and one that takes a float also accepts an
  // int; a float given for an int is refused.
  bool fits = op->argIndex == 0 || static_cast<int>(arg.index()) == op->argIndex ||
              (op->argIndex == 3 && std::holds_alternative<int>(arg));
  if (!fits) {
    static constexpr const char* kTypeNames[] = {"nothing", "an int", "a bool", "a float", "a text"};
    LogError("operation '" + std::string(name) + "' of " + c.Type()->name +
             (c.GetObject() ? " on '" + c.GetObject()->Path() + "'" : std::string()) + " takes " +
             kTypeNames[op->argIndex] + " but was given " + kTypeNames[arg.index()] + "; not called");
    return false;
  }
  CallGuarded(HookSite(&c, name), [&] { op->call(c, arg); });
  return true;
}

OpArg OpArgFromJson(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  int i = 0;
  float f = 0;
  // An integer beyond the int range falls through to float, so 3000000000 arrives as a float, as
  // does 3.0. Null, arrays, objects and numbers too large for a float become the empty argument.
  if (j.is_number_integer() && JsonToInt(j, i)) return i;
  if (j.is_number() && JsonToFloat(j, f)) return f;
  if (j.is_string()) return j.get<std::string>();
  return std::monostate{};
}

}  // namespace engine
