#pragma once
// Float and double to and from text, shortest round trip, locale-free, with std::to_chars and
// std::from_chars semantics: ToChars writes the shortest text that reads back as the same value
// ("1e+30", "0.1", "-inf"); FromChars reads a plain decimal or exponent number with an optional
// leading '-', no spaces, no '+', no hex, and reports overflow as result_out_of_range. Where the
// standard library has the floating-point forms these are exactly std::to_chars / std::from_chars;
// older libraries (libc++ 13 in the browser toolchain) get a fallback with the same results.
#include <charconv>
#include <system_error>

namespace engine {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

namespace detail {
// The fallback, built on every platform so that tests can hold it against the standard library.
std::to_chars_result ToCharsFallback(char* first, char* last, float value);
std::to_chars_result ToCharsFallback(char* first, char* last, double value);
std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value);
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value);
}  // namespace detail

}  // namespace engine
