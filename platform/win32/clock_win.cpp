/*
 * Reads the local time from Windows, either as a DateTime or as the user's short date and time
 * text joined by a blank.
 */
#include "platform/win32/clock_win.h"

#include <windows.h>

namespace corvane::win {

DateTime SystemClock::Now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // SYSTEMTIME's WORD fields are widened to int in DateTime's field order.
  return DateTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

std::string SystemClock::NowText() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  char date[128] = {};
  char time[128] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  return std::string(date) + " " + time;
}

}  // namespace corvane::win
