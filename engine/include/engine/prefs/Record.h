#pragma once
// Plain game records as compact JSON text (save data, settings blobs kept in Prefs).
//
// Declare a record's fields once, after the struct and in the same namespace:
//
//   struct GameData {
//     int Coin = 0;
//     int LevelIndex = 1;
//     std::vector<int> SkinProgress;
//     std::string LastLogin;
//   };
//   SKYHOOK_RECORD(GameData, Coin, LevelIndex, SkinProgress, LastLogin)
//
// Field types: bool, any integer type, enums (written as their integer value), float, double,
// std::string (UTF-8), std::vector of any of these, and other declared records. Fields must be
// public, non-static data members; the struct must be default-constructible and copyable.
//
// ToJson: compact text, keys in declaration order, integers in decimal, floats in the shortest
// text that reads back to the same value (1.5f -> 1.5, 1.0 -> 1, -0.0 -> -0.0; NaN and
// infinities have no JSON form and are written as null). Text is escaped; bytes that are not
// valid UTF-8 are replaced by U+FFFD so the output is always valid JSON.
//
// FromJson: the fields present are read over what `out` already holds. A missing key keeps the
// current value, except a missing list, which becomes empty. Unknown keys are ignored. A value of
// the wrong type (or an integer out of the field's range) keeps the current value; a wrong-typed
// list element becomes a default element so indices stay put. Malformed text, a root that is not
// an object, or nesting deeper than kMaxJsonDepth returns false, sets `error` and leaves `out`
// untouched. It never throws. It does not log: the caller knows which file the text came from.
// Pass `fieldProblems` to learn which values were refused (a path each: "LevelIndex",
// "SkinIDs/3", "Inner/Coin"), so the caller can keep the original text before overwriting it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Objects and arrays nested deeper than this are rejected by FromJson.
inline constexpr int kMaxJsonDepth = 64;

namespace record_detail {

template <class T, class M>
struct Field {
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> MakeField(const char* name, M T::*member) {
  return {name, member};
}

}  // namespace record_detail

// A type declared with SKYHOOK_RECORD.
template <class T>
concept JsonRecord = requires(const T* p) {
  SkyhookRecordFields(p);
};

namespace record_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// Writers (Record.cpp).
void AppendSigned(std::string& out, std::int64_t v);
void AppendUnsigned(std::string& out, std::uint64_t v);
void AppendFloat(std::string& out, float v);
void AppendDouble(std::string& out, double v);
void AppendString(std::string& out, std::string_view v);

// Read-only view of one value of a parsed document; valid only inside FromJson.
class JsonIn {
 public:
  JsonIn() = default;
  explicit JsonIn(const void* node) : node_(node) {}
  bool IsObject() const;
  bool IsArray() const;
  // Each getter returns false (leaving `v` alone) when the value is not of that kind.
  bool GetBool(bool& v) const;
  bool GetSigned(std::int64_t& v) const;
  bool GetUnsigned(std::uint64_t& v) const;
  bool GetDouble(double& v) const;  // any number
  bool GetString(std::string& v) const;
  std::size_t Size() const;  // elements of an array, 0 for anything else
  JsonIn At(std::size_t i) const;
  bool Find(std::string_view key, JsonIn& child) const;

 private:
  const void* node_ = nullptr;
};

using ApplyFn = void (*)(const JsonIn& root, void* context);
// Parses `text`, checks depth and that the root is an object, then calls apply(root, context).
// Catches everything; returns false with `error` set on any failure.
bool ParseAndApply(std::string_view text, ApplyFn apply, void* context, std::string* error);

template <class T>
void WriteValue(std::string& out, const T& v);
// Paths of refused values, or null when the caller does not ask.
using Problems = std::vector<std::string>;
inline std::string JoinProblemPath(std::string_view prefix, std::string_view name) {
  std::string out(prefix);
  if (!out.empty()) out.push_back('/');
  out.append(name);
  return out;
}

template <class T>
bool ReadValue(const JsonIn& in, T& v, Problems* problems = nullptr, std::string_view path = {});

template <JsonRecord T>
void WriteRecord(std::string& out, const T& r) {
  out.push_back('{');
  bool first = true;
  auto one = [&](const auto& field) {
    if (!first) out.push_back(',');
    first = false;
    AppendString(out, field.name);
    out.push_back(':');
    WriteValue(out, r.*(field.member));
  };
  std::apply([&](const auto&... fields) { (one(fields), ...); }, SkyhookRecordFields(&r));
  out.push_back('}');
}

template <JsonRecord T>
bool ReadRecord(const JsonIn& in, T& r, Problems* problems = nullptr, std::string_view path = {}) {
  if (!in.IsObject()) return false;
  auto one = [&](const auto& field) {
    auto& member = r.*(field.member);
    JsonIn child;
    if (in.Find(field.name, child)) {
      if (problems) {
        const std::string p = JoinProblemPath(path, field.name);
        if (!ReadValue(child, member, problems, p)) problems->push_back(p);
      } else {
        ReadValue(child, member);
      }
    } else if constexpr (IsVector<std::remove_cvref_t<decltype(member)>>::value) {
      member.clear();
    }
  };
  std::apply([&](const auto&... fields) { (one(fields), ...); }, SkyhookRecordFields(&r));
  return true;
}

template <class T>
void WriteValue(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(out, static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    AppendSigned(out, v);
  } else if constexpr (std::is_integral_v<T>) {
    AppendUnsigned(out, v);
  } else if constexpr (std::is_same_v<T, float>) {
    AppendFloat(out, v);
  } else if constexpr (std::is_same_v<T, double>) {
    AppendDouble(out, v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendString(out, v);
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const typename T::value_type& e : v) {
      if (!first) out.push_back(',');
      first = false;
      WriteValue(out, e);
    }
    out.push_back(']');
  } else if constexpr (JsonRecord<T>) {
    WriteRecord(out, v);
  } else {
    static_assert(kUnsupported<T>, "field type cannot be written as JSON; declare it with SKYHOOK_RECORD");
  }
}

template <class T>
bool ReadValue(const JsonIn& in, T& v, Problems* problems, std::string_view path) {
  if constexpr (std::is_same_v<T, bool>) {
    return in.GetBool(v);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> u{};
    if (!ReadValue(in, u)) return false;
    v = static_cast<T>(u);
    return true;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t x = 0;
    if (!in.GetSigned(x) || x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max()) {
      return false;
    }
    v = static_cast<T>(x);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t x = 0;
    if (!in.GetUnsigned(x) || x > std::numeric_limits<T>::max()) return false;
    v = static_cast<T>(x);
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    double d = 0;
    // Anything that rounds to a finite float reads; the largest float's shortest text is a bit above it.
    if (!in.GetDouble(d) || !(d < 0x1.ffffffp+127 && d > -0x1.ffffffp+127)) return false;
    v = static_cast<float>(d);
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    return in.GetDouble(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return in.GetString(v);
  } else if constexpr (IsVector<T>::value) {
    if (!in.IsArray()) return false;
    T items;
    const std::size_t n = in.Size();
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      typename T::value_type e{};
      if (problems) {
        const std::string p = JoinProblemPath(path, std::to_string(i));
        if (!ReadValue(in.At(i), e, problems, p)) problems->push_back(p);
      } else {
        ReadValue(in.At(i), e);
      }
      items.push_back(std::move(e));
    }
    v = std::move(items);
    return true;
  } else if constexpr (JsonRecord<T>) {
    return ReadRecord(in, v, problems, path);
  } else {
    static_assert(kUnsupported<T>, "field type cannot be read from JSON; declare it with SKYHOOK_RECORD");
    return false;
  }
}

}  // namespace record_detail

template <JsonRecord T>
std::string ToJson(const T& record) {
  std::string out;
  record_detail::WriteRecord(out, record);
  return out;
}

template <JsonRecord T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr,
              std::vector<std::string>* fieldProblems = nullptr) {
  struct Context {
    T* target;
    std::vector<std::string>* problems;
  } context{&out, fieldProblems};
  auto apply = [](const record_detail::JsonIn& root, void* c) {
    Context& ctx = *static_cast<Context*>(c);
    T updated = *ctx.target;
    record_detail::Problems found;
    record_detail::ReadRecord(root, updated, ctx.problems ? &found : nullptr);
    *ctx.target = std::move(updated);
    if (ctx.problems) *ctx.problems = std::move(found);
  };
  return record_detail::ParseAndApply(text, apply, &context, error);
}

}  // namespace engine

// SKYHOOK_RECORD(Type, field, field, ...): declares Type's JSON fields in order (see the top of
// this file). Place it at namespace scope right after the struct, in the struct's namespace.
#define SKYHOOK_RECORD(Type, ...)                                                               \
  [[maybe_unused]] constexpr auto SkyhookRecordFields(const Type*) noexcept {                   \
    return std::make_tuple(SKYHOOK_RECORD_FOR_EACH_(SKYHOOK_RECORD_FIELD_, Type, __VA_ARGS__)); \
  }

#define SKYHOOK_RECORD_FIELD_(Type, name) ::engine::record_detail::MakeField(#name, &Type::name)

// Comma-separated macro(Type, x) for each x, up to 256 fields.
#define SKYHOOK_RECORD_PARENS_ ()
#define SKYHOOK_RECORD_EXPAND_(...) \
  SKYHOOK_RECORD_EXPAND4_(          \
      SKYHOOK_RECORD_EXPAND4_(SKYHOOK_RECORD_EXPAND4_(SKYHOOK_RECORD_EXPAND4_(__VA_ARGS__))))
#define SKYHOOK_RECORD_EXPAND4_(...) \
  SKYHOOK_RECORD_EXPAND3_(           \
      SKYHOOK_RECORD_EXPAND3_(SKYHOOK_RECORD_EXPAND3_(SKYHOOK_RECORD_EXPAND3_(__VA_ARGS__))))
#define SKYHOOK_RECORD_EXPAND3_(...) \
  SKYHOOK_RECORD_EXPAND2_(           \
      SKYHOOK_RECORD_EXPAND2_(SKYHOOK_RECORD_EXPAND2_(SKYHOOK_RECORD_EXPAND2_(__VA_ARGS__))))
#define SKYHOOK_RECORD_EXPAND2_(...) \
  SKYHOOK_RECORD_EXPAND1_(           \
      SKYHOOK_RECORD_EXPAND1_(SKYHOOK_RECORD_EXPAND1_(SKYHOOK_RECORD_EXPAND1_(__VA_ARGS__))))
#define SKYHOOK_RECORD_EXPAND1_(...) __VA_ARGS__
#define SKYHOOK_RECORD_FOR_EACH_(macro, Type, ...) \
  __VA_OPT__(SKYHOOK_RECORD_EXPAND_(SKYHOOK_RECORD_FOR_EACH_STEP_(macro, Type, __VA_ARGS__)))
#define SKYHOOK_RECORD_FOR_EACH_STEP_(macro, Type, first, ...) \
  macro(Type, first)                                           \
      __VA_OPT__(, SKYHOOK_RECORD_FOR_EACH_AGAIN_ SKYHOOK_RECORD_PARENS_(macro, Type, __VA_ARGS__))
#define SKYHOOK_RECORD_FOR_EACH_AGAIN_() SKYHOOK_RECORD_FOR_EACH_STEP_
