// Dates and times as the console shows and stores them.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct DateTime {
  int year = 1899;
  int month = 12;   // 1..12
  int day = 30;     // 1..31
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Formats a date by a picture such as "mmddyyyy_hhmmss". Understood: d, dd,
// m, mm (month; minutes when right after an hour part or right before a
// seconds part), n, nn (minutes), yy, yyyy, h, hh, s, ss. Any other character
// is copied; text in double quotes is copied without its quotes.
std::string FormatDateTime(const DateTime& when, std::string_view picture);

// Seconds since midnight, as a single-precision number.
float SecondsSinceMidnight(const DateTime& when);

// Where the console gets the time from: the real clock or a test's.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // The current date and time in the default text form: the system's short
  // date, a blank, the system's long time.
  virtual std::string NowText() = 0;
};

}  // namespace corvane
