#pragma once
// The calendar date of the daily log-in, as stored under "LastLogin".
//
// Written in one fixed form independent of the device's language: "yyyy-MM-dd HH:mm:ss", always
// with the time 00:00:00 ("2024-03-07 00:00:00"). Read back are that form (also with 'T' or
// without the time) and the common general date-and-time forms that earlier builds wrote in the
// device's language: "M/d/yyyy h:mm:ss AM|PM", "d/M/yyyy H:mm:ss", "d.M.yyyy H:mm:ss",
// "yyyy/M/d H:mm:ss", "d-M-yyyy H:mm:ss" (the time optional). A slash date with AM/PM is month
// first, without it day first, unless only the other order gives a valid date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const CivilDate&) const = default;
};

// A stored date-and-time read back: seconds since 1970-01-01 00:00:00 of the same local calendar.
std::optional<std::int64_t> ParseDateText(std::string_view text);
std::string FormatDateText(CivilDate date);
std::int64_t DaysFromCivil(CivilDate date);

// Today's local calendar date (tests may pin it).
CivilDate Today();
void SetTodayForTests(std::optional<CivilDate> date);

}  // namespace game
