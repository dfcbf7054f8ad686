#include "engine/base/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace engine {

namespace detail {

namespace {

float ReadBack(const char* s, float) {
  return std::strtof(s, nullptr);
}
double ReadBack(const char* s, double) {
  return std::strtod(s, nullptr);
}

// The fewest significant digits that read back the same, written in fixed or exponent form,
// whichever is shorter (fixed on a tie): std::to_chars' plain form. printf rounds correctly, so the
// digits are the nearest ones, and its exponent has at least two digits, as to_chars' has.
template <class F>
std::to_chars_result Shortest(char* first, char* last, F value) {
  char buf[400];
  if (std::isnan(value)) {
    std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
  } else {
    constexpr int kMaxDigits = sizeof(F) == 4 ? 9 : 17;
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
      if (ReadBack(buf, value) == value) break;
    }
    // The shortest digit count in exponent form; now pick the shorter of fixed and exponent form
    // with that many significant digits, fixed on a tie, as std::to_chars does.
    char sci[64], fixed[400];
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int decimals = digits - 1 - exponent;
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
    if (std::strlen(fixed) <= std::strlen(sci))
      std::snprintf(buf, sizeof buf, "%s", fixed);
    else
      std::snprintf(buf, sizeof buf, "%s", sci);
  }
  const size_t n = std::strlen(buf);
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, n);
  return {first + n, std::errc()};
}

template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // Only what from_chars' general format takes: digits, a point, an exponent, inf, nan.
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N'))
    return {first, std::errc::invalid_argument};
  if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = 0;  // from_chars reads the "0" and stops before the x
    if (*first == '-') value = -value;
    return {p + 1, std::errc()};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const F v = sizeof(F) == 4 ? static_cast<F>(std::strtof(text.c_str(), &end))
                             : static_cast<F>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && std::isinf(v)) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToCharsFallback(char* first, char* last, float value) {
  return Shortest(first, last, value);
}
std::to_chars_result ToCharsFallback(char* first, char* last, double value) {
  return Shortest(first, last, value);
}
std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) {
  return detail::ToCharsFallback(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
  return detail::ToCharsFallback(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return detail::FromCharsFallback(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return detail::FromCharsFallback(first, last, value);
}
#endif

}  // namespace engine
