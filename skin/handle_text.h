// Window handles and message numbers written as text, for the names of the
// window properties and for keys kept per window. Windows keeps only the low
// 32 bits of a window handle significant, so the text is that value read as a
// signed 32-bit number ("-" for a negative one), the same in both builds.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace corvane::skin {

// The one place where a handle becomes a 32-bit number.
inline std::int32_t HandleNumber(HWND window) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)));
}

inline std::string NumberText(std::int32_t number) { return std::to_string(number); }

inline std::string HandleText(HWND window) { return NumberText(HandleNumber(window)); }

}  // namespace corvane::skin
