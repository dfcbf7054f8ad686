/*
 * Turns calendar dates into stored text and back, and reduces them to numbers that can be
 * compared. ParseDateText trims the text, reads the time, then tries the date layouts in turn; a
 * layout that matches must still pass Valid before DaysFromCivil turns it into days. Text that
 * fits no layout gives an empty result. Today reads the clock unless SetTodayForTests has pinned a
 * date.
 */
#include "game/persistence/DateText.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace game {
namespace {

std::optional<CivilDate>& PinnedToday() {
  static std::optional<CivilDate> d;  // process-wide: pinned by tests before their engine exists
  return d;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
bool Valid(int y, int m, int d) {
  // The month test must come before the day test, because DaysInMonth indexes its table with m - 1
  // and would read outside it for month 0 or 13.
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Splits "12/31/2024" into numbers and the separators between them.
bool Numbers(std::string_view s, char sep, std::vector<int>& out) {
  out.clear();
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = i;
    int v = 0, digits = 0;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      // Four digits at most keep v at 9999 or below, so it cannot overflow.
      if (++digits > 4) return false;
      v = v * 10 + (s[j] - '0');
      ++j;
    }
    // Catches an empty field: in "12//2024" and after the last slash of "12/31/" no digit is read.
    if (digits == 0) return false;
    out.push_back(v);
    if (j == s.size()) return true;
    if (s[j] != sep) return false;
    i = j + 1;
  }
  return false;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::int64_t DaysFromCivil(CivilDate date) {
  // Days since 1970-01-01 in the proleptic Gregorian calendar.
  int y = date.year - (date.month <= 2 ? 1 : 0);
  // The year is counted from March so that the leap day comes last. 1970-01-01 becomes year 1969,
  // era 4, yoe 369, mp 10, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned mp = static_cast<unsigned>(date.month + (date.month > 2 ? -3 : 9));
  const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(date.day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string FormatDateText(CivilDate date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", date.year, date.month, date.day);
  return buf;
}

std::optional<std::int64_t> ParseDateText(std::string_view raw) {
  std::string text = Trim(raw);
  if (text.empty()) return std::nullopt;
  // Date part, then an optional time part after ' ' or 'T'.
  size_t cut = text.find_first_of(" T");
  std::string datePart = text.substr(0, cut);
  std::string rest = cut == std::string::npos ? "" : Trim(std::string_view(text).substr(cut + 1));

  // AM/PM marker at the end of the time.
  int meridiem = 0;  // 0 none, 1 AM, 2 PM
  if (rest.size() >= 2) {
    std::string tail = rest.substr(rest.size() - 2);
    for (auto& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == "AM" || tail == "PM") {
      meridiem = tail == "AM" ? 1 : 2;
      rest = Trim(std::string_view(rest).substr(0, rest.size() - 2));
    }
  }
  int hh = 0, mm = 0, ss = 0;
  if (!rest.empty()) {
    std::vector<int> t;
    if (!Numbers(rest, ':', t) || t.size() < 2 || t.size() > 3) return std::nullopt;
    hh = t[0];
    mm = t[1];
    ss = t.size() == 3 ? t[2] : 0;
    if (meridiem) {
      if (hh < 1 || hh > 12) return std::nullopt;
      // 12 is the zero hour of each half: 12:30 AM becomes 0:30 and 12:30 PM stays 12:30.
      if (hh == 12) hh = 0;
      if (meridiem == 2) hh += 12;
    }
    if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
  } else if (meridiem) {
    return std::nullopt;
  }

  int y = 0, m = 0, d = 0;
  std::vector<int> n;
  auto yearFirst = [&](char sep) {
    // A separator at index 4 means a four-digit first field, so "7-3-2024" is left for the
    // day-first branch below.
    return Numbers(datePart, sep, n) && n.size() == 3 && datePart.find(sep) == 4;
  };
  if (yearFirst('-') || yearFirst('/') || yearFirst('.')) {
    y = n[0], m = n[1], d = n[2];
  } else if (Numbers(datePart, '/', n) && n.size() == 3) {
    // Month first with AM/PM, day first without, unless only the other order is a date.
    bool monthFirst = meridiem != 0;
    int a = n[0], b = n[1];
    y = n[2];
    // "12/31/2024" without a marker starts day first, finds no month 31 and swaps to 31 December.
    // If neither order is a date, the Valid check below rejects the swapped one.
    if (monthFirst ? !Valid(y, a, b) : !Valid(y, b, a)) monthFirst = !monthFirst;
    m = monthFirst ? a : b;
    d = monthFirst ? b : a;
  } else if ((Numbers(datePart, '.', n) || Numbers(datePart, '-', n)) && n.size() == 3) {
    d = n[0], m = n[1], y = n[2];
  } else {
    return std::nullopt;
  }
  if (!Valid(y, m, d)) return std::nullopt;
  return DaysFromCivil({y, m, d}) * 86400 + hh * 3600 + mm * 60 + ss;
}

CivilDate Today() {
  if (PinnedToday()) return *PinnedToday();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void SetTodayForTests(std::optional<CivilDate> date) {
  PinnedToday() = date;
}

}  // namespace game
