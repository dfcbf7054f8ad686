/*
 * Appends scalars to a string as JSON text and gives type-checked reads over a parsed document.
 * ParseAndApply builds the nlohmann tree, requires an object at its root and lends it to a
 * callback as a JsonIn. A JsonIn is only a pointer into that tree, so neither it nor a child taken
 * from it may be used once the callback has returned. Getters answer false and leave their output
 * untouched when the node is missing or has another type.
 */
#include "engine/prefs/Record.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/CharConv.h"

namespace engine::record_detail {
namespace {

using Json = nlohmann::json;

// Turns the untyped node pointer back into the library's type. There is no null check here, so
// callers test node_ first, directly or through IsObject() or Size().
const Json& Node(const void* p) {
  return *static_cast<const Json*>(p);
}

template <class F>
void AppendShortest(std::string& out, F v) {
  // JSON has no NaN or infinity, so these become null, which GetDouble later refuses instead of
  // returning a number.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  const auto res = ToChars(buf, buf + sizeof buf, v);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  // "-0" would read back as the integer 0 and lose its sign.
  if (v == 0 && std::signbit(v)) text = "-0.0";
  out += text;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not valid.
size_t Utf8Length(std::string_view s, size_t i) {
  // Goes through unsigned char because plain char may be signed, and 0xE2 would then compare as a
  // negative number. There is no bounds check in it.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII. Stray
  // continuation bytes (80 to BF) and F5 upwards end in the final else.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the reads below: a sequence cut off by the end of the text would otherwise
  // be read past its end.
  if (i + n > s.size()) return 0;
  // Example: ED A0 80 would encode a surrogate; hi is 0x9F for ED, so A0 fails here and the result
  // is 0.
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  }
  return n;
}

struct DepthExceeded {};

}  // namespace

void AppendSigned(std::string& out, std::int64_t v) {
  // The longest values, -9223372036854775808 and 18446744073709551615, both take 20 characters, so
  // to_chars cannot run out of room here or in AppendUnsigned.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendFloat(std::string& out, float v) {
  AppendShortest(out, v);
}
void AppendDouble(std::string& out, double v) {
  AppendShortest(out, v);
}

// Writes v as a quoted JSON string. The bytes appended are valid UTF-8 whatever v holds, as each
// invalid byte is replaced.
void AppendString(std::string& out, std::string_view v) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (size_t i = 0; i < v.size();) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(v, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        // Skips one byte only, so the next one is judged afresh: E2 82 41 gives two replacement
        // characters and then "A".
        ++i;
      } else {
        out.append(v.substr(i, n));
        i += n;
      }
      // i has already moved on, so the ++i at the end of the loop must not run.
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

bool JsonIn::IsObject() const {
  return node_ && Node(node_).is_object();
}
bool JsonIn::IsArray() const {
  return node_ && Node(node_).is_array();
}

bool JsonIn::GetBool(bool& v) const {
  if (!node_ || !Node(node_).is_boolean()) return false;
  v = Node(node_).get<bool>();
  return true;
}

bool JsonIn::GetSigned(std::int64_t& v) const {
  if (!node_) return false;
  const Json& j = Node(node_);
  // Tested first because is_number_integer() is also true for unsigned values, and the parser
  // stores non-negative integers as unsigned. 9223372036854775808 is refused, not wrapped to a
  // negative number.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    v = static_cast<std::int64_t>(u);
    return true;
  }
  if (!j.is_number_integer()) return false;
  v = j.get<std::int64_t>();
  return true;
}

bool JsonIn::GetUnsigned(std::uint64_t& v) const {
  if (!node_) return false;
  const Json& j = Node(node_);
  if (j.is_number_unsigned()) {
    v = j.get<std::uint64_t>();
    return true;
  }
  // A negative value is refused, as the cast would turn -1 into 18446744073709551615.
  if (!j.is_number_integer() || j.get<std::int64_t>() < 0) return false;
  v = static_cast<std::uint64_t>(j.get<std::int64_t>());
  return true;
}

// Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
bool JsonIn::GetDouble(double& v) const {
  if (!node_ || !Node(node_).is_number()) return false;
  v = Node(node_).get<double>();
  return true;
}

bool JsonIn::GetString(std::string& v) const {
  if (!node_ || !Node(node_).is_string()) return false;
  v = Node(node_).get_ref<const std::string&>();
  return true;
}

std::size_t JsonIn::Size() const {
  return IsArray() ? Node(node_).size() : 0;
}

JsonIn JsonIn::At(std::size_t i) const {
  // Size() is 0 for a missing node and for anything but an array, so this one test also covers
  // those cases.
  if (i >= Size()) return JsonIn();
  return JsonIn(&Node(node_)[i]);
}

// A member whose value is null still counts as found; it is the getters on child that then refuse
// it.
bool JsonIn::Find(std::string_view key, JsonIn& child) const {
  if (!IsObject()) return false;
  const Json& j = Node(node_);
  auto it = j.find(key);
  if (it == j.end()) return false;
  child = JsonIn(&*it);
  return true;
}

// Returns true only if the text parsed, its root is an object and apply returned normally. An
// exception from apply is caught as well, but whatever apply changed before throwing stays
// changed. error may be null.
bool ParseAndApply(std::string_view text, ApplyFn apply, void* context, std::string* error) {
  auto fail = [&](std::string_view message) {
    try {
      // Assigning the message can throw when memory runs out, and most calls to fail sit in catch
      // handlers, from where that exception would leave the function.
      if (error) *error = message;
    } catch (...) {
    }
    return false;
  };
  try {
    // The parser itself does not recurse, but building and walking a deep tree would, so deep
    // input is refused as soon as a container opens too deep.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
      // The root container opens at depth 0, so exactly kMaxJsonDepth nested levels pass and the
      // next one is refused.
      if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
          depth >= kMaxJsonDepth) {
        // Returning false would merely drop this value and let parsing go on; throwing stops it.
        throw DepthExceeded{};
      }
      return true;
    };
    // The last two arguments make syntax errors throw and treat comments as errors.
    const Json doc = Json::parse(text.begin(), text.end(), limitDepth, true, false);
    if (!doc.is_object()) {
      return fail(std::string("root is ") + doc.type_name() + ", expected an object");
    }
    apply(JsonIn(&doc), context);
    return true;
  } catch (const DepthExceeded&) {
    return fail("objects and arrays nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::parse_error& e) {
    // what() is "[json.exception.parse_error.101] parse error at line 1, column 5: ..."
    std::string_view what = e.what();
    // The view points into e's own text, which lives until the handler ends; fail copies it before
    // that.
    if (const size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    return fail(what);
  } catch (const std::exception& e) {
    return fail(std::string("cannot read JSON: ") + e.what());
  } catch (...) {
    return fail("cannot read JSON");
  }
}

}  // namespace engine::record_detail
