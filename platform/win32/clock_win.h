// The system clock, with the date and time in the system's own text forms.
#pragma once

#include "platform/datetime.h"

namespace corvane::win {

class SystemClock : public Clock {
 public:
  DateTime Now() override;
  std::string NowText() override;
};

}  // namespace corvane::win
