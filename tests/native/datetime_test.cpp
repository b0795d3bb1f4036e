/*
 * Checks FormatDateTime against picture strings and SecondsSinceMidnight against hand-worked
 * values, building each moment with a helper that fills every DateTime field. The picture cases
 * cover letter codes in either case and padded and unpadded forms. They also cover the rule that m
 * means minutes only beside time parts, and quoted or backslashed literal text.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// Sets each field so a case names its exact moment. Milliseconds default to 0 because only the
// seconds test uses them.
DateTime Make(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  DateTime when;
  when.year = year;
  when.month = month;
  when.day = day;
  when.hour = hour;
  when.minute = minute;
  when.second = second;
  when.millisecond = ms;
  return when;
}

struct FormatCase {
  std::string picture;
  std::string expected;
};

// Runs every picture against one moment, tracing the picture so a failed case names itself.
void CheckFormats(const DateTime& when, const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(FormatDateTime(when, c.picture), c.expected);
  }
}

TEST(FormatDateTimeTest, DateAndTimeParts) {
  // Doubled letters pad to two digits and single ones do not. Upper and lower case give the same
  // result, and an empty picture gives empty text.
  CheckFormats(Make(2026, 12, 17, 4, 5, 9),
               {
                   {"mmddyyyy_hhmmss", "12172026_040509"},
                   {"MMDDYYYY_HHMMSS", "12172026_040509"},
                   {"yyyy-mm-dd hh:nn:ss", "2026-12-17 04:05:09"},
                   {"d/m/yy", "17/12/26"},
                   {"h:n:s", "4:5:9"},
                   {"Hh:Nn", "04:05"},
                   {"", ""},
               });
  CheckFormats(Make(2005, 3, 7, 14, 8, 2),
               {
                   {"d.m.yy", "7.3.05"},
                   {"dd.mm.yyyy", "07.03.2005"},
                   {"h:m:s", "14:8:2"},
                   {"hh:mm:ss", "14:08:02"},
               });
  // A four-digit year is zero-padded, so 987 prints as 0987, and yy keeps the last two digits, 87.
  CheckFormats(Make(987, 1, 2, 0, 0, 0), {{"yyyy yy", "0987 87"}});
}

TEST(FormatDateTimeTest, MMeansMinutesNextToTimeParts) {
  CheckFormats(Make(2026, 12, 17, 4, 5, 9),
               {
                   {"m", "12"},
                   {"hh:mm", "04:05"},       // after an hour, past the separator
                   {"h m", "4 5"},
                   {"mm:ss", "05:09"},       // before seconds
                   {"mmss", "0509"},
                   {"mm/dd hh:mm", "12/17 04:05"},
                   {"dd/mm hh", "17/12 04"},  // the hour comes after, not before
                   {"hh dd mm", "04 17 12"},  // nearest earlier part is the day
                   {"hh \"at\" mm", "04 at 05"},
                   {"mm yyyy ss", "12 2026 09"},  // next part is the year
               });
}

TEST(FormatDateTimeTest, LiteralText) {
  CheckFormats(Make(2026, 12, 17, 4, 5, 9),
               {
                   {"\"day\" d", "day 17"},
                   {"\"dd-mm\"dd", "dd-mm17"},
                   {"\"\"d", "17"},
                   {"\"open d", "open d"},  // an unclosed quote runs to the end
                   {"\\d\\\\d", "d\\17"},
                   {"hh\\hmm", "04h05"},
                   {"yyyy#x@ ", "2026#x@ "},
                   {"y yyy", "y 26y"},  // a lone y is not a year
                   {"log_yyyymmdd.txt", "log_20261217.txt"},
               });
}

TEST(SecondsSinceMidnightTest, CountsSecondsAndMilliseconds) {
  struct Case {
    DateTime when;
    float expected;
  };
  // 4:05:09.250 gives 4×3600 + 5×60 + 9 + 0.25 = 14709.25. The last case falls just short of the
  // 86400 seconds in a day.
  const std::vector<Case> cases = {
      {Make(2026, 1, 1, 0, 0, 0), 0.0f},
      {Make(2026, 1, 1, 0, 0, 0, 500), 0.5f},
      {Make(2026, 1, 1, 4, 5, 9, 250), 14709.25f},
      {Make(2026, 1, 1, 12, 0, 0), 43200.0f},
      {Make(2026, 1, 1, 23, 59, 59, 999), 86399.999f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // EXPECT_FLOAT_EQ allows a few units in the last place, which 86399.999 needs once held in a
    // float.
    EXPECT_FLOAT_EQ(SecondsSinceMidnight(c.when), c.expected);
  }
}

}  // namespace
}  // namespace corvane
