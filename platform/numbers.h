// Conversions of text to numbers with the run time's rules: blanks around the
// number are allowed, a text that is not a number fails with error 13
// ("Type mismatch"), a number out of range with error 6 ("Overflow"), and the
// integer conversions round halves to even.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

// Accepts an optional sign, digits with an optional decimal point and an
// optional exponent (E or D), or a hexadecimal "&H" / octal "&O" literal.
double ToDouble(std::string_view text);
std::int16_t ToInt16(std::string_view text);
std::int32_t ToInt32(std::string_view text);
std::uint8_t ToByte(std::string_view text);

// True when ToDouble would succeed.
bool IsNumeric(std::string_view text);

// Rounds halves to even, as the integer conversions do.
double RoundHalfEven(double value);

}  // namespace corvane
