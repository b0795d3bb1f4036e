/*
 * Parses text as a number by the run time's rules and converts it to a double, a 16- or 32-bit
 * integer or a byte. Parse trims blanks and takes either the &H/&O radix path or the decimal path;
 * both fill a Parsed that records the outcome, and ParseOrThrow turns a mismatch or an overflow
 * into RuntimeError 13 or 6. Radix literals keep their raw bits so the integer conversions can
 * wrap them as two's complement, while decimal values are rounded half to even and then
 * range-checked.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/runtime_error.h"

namespace corvane {
namespace {

constexpr const char* kSource = "Corvane";

[[noreturn]] void FailMismatch() {
  throw RuntimeError(kErrTypeMismatch, kSource, "Type mismatch");
}
[[noreturn]] void FailOverflow() {
  throw RuntimeError(kErrOverflow, kSource, "Overflow");
}

// Only space and tab count as blanks; any other whitespace around a number makes it a mismatch.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

enum class Outcome { kNumber, kMismatch, kOverflow };

struct Parsed {
  // Defaults to mismatch, so every early return from a parser reports "not a number".
  Outcome outcome = Outcome::kMismatch;
  bool is_radix = false;       // an &H / &O literal
  std::uint64_t bits = 0;      // its value, unsigned
  double value = 0;
};

Parsed ParseRadix(std::string_view body) {
  Parsed result;
  // Parse calls this only when body[0] is '&', so at least the '&' and the base letter are needed.
  if (body.size() < 2) return result;
  unsigned base;
  switch (body[1]) {
    case 'H': case 'h': base = 16; break;
    case 'O': case 'o': base = 8; break;
    default: return result;
  }
  std::string_view digits = body.substr(2);
  if (digits.empty()) return result;
  std::uint64_t bits = 0;
  bool too_big = false;
  for (char c : digits) {
    unsigned d;
    if (IsDigit(c)) d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return result;
    // Rejects digits too big for the base, e.g. '8' or '9' in an &O literal.
    if (d >= base) return result;
    // Checks before multiplying whether bits * base + d would pass 64 bits; scanning goes on, so a
    // bad digit later in the text still gives a mismatch rather than an overflow.
    if (bits > (std::numeric_limits<std::uint64_t>::max() - d) / base) too_big = true;
    bits = bits * base + d;
  }
  result.outcome = too_big ? Outcome::kOverflow : Outcome::kNumber;
  result.is_radix = true;
  result.bits = bits;
  result.value = static_cast<double>(bits);
  return result;
}

// Checks the decimal form by hand so that only the run time's forms pass
// (no "inf", "nan", "0x"), then converts with the locale-independent parser.
Parsed ParseDecimal(std::string_view body) {
  Parsed result;
  std::string normal;
  normal.reserve(body.size());
  std::size_t i = 0;
  bool negative = false;
  // A '+' is dropped from the normalized text because std::from_chars does not accept a leading
  // plus.
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
    negative = body[i] == '-';
    if (negative) normal.push_back('-');
    ++i;
  }
  long long leading_exponent = 0;  // decimal magnitude of the digits before any E
  bool seen_point = false, seen_digit = false, seen_nonzero = false;
  // int_digits counts digits before the point from the first nonzero one; zeros_after_point counts
  // zeros between the point and the first nonzero digit. "120.5" gives 3, "0.0025" gives -2 as
  // leading_exponent.
  long long int_digits = 0, zeros_after_point = 0;
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (IsDigit(c)) {
      seen_digit = true;
      if (c != '0' && !seen_nonzero) {
        seen_nonzero = true;
      }
      if (!seen_point && seen_nonzero) ++int_digits;
      if (seen_point && !seen_nonzero) ++zeros_after_point;
      normal.push_back(c);
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      normal.push_back('.');
    } else {
      // A second point or any letter ends the mantissa; the exponent check below decides whether
      // the rest is valid.
      break;
    }
  }
  if (!seen_digit) return result;
  leading_exponent = int_digits > 0 ? int_digits : -zeros_after_point;

  // The digits shift the value by fewer places than the text is long, so an
  // exponent past that length alone decides whether an out-of-range value is
  // too large or too small; counting stops there.
  const long long exponent_cap = static_cast<long long>(body.size());
  long long exponent = 0;
  if (i < body.size()) {
    char c = body[i];
    // D is accepted as an exponent mark like E and is written as 'e' for the parser.
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return result;
    normal.push_back('e');
    ++i;
    bool exp_negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      exp_negative = body[i] == '-';
      normal.push_back(body[i]);
      ++i;
    }
    // A mark with no digits after it, as in "1E" or "1E+", is a mismatch.
    if (i >= body.size()) return result;
    for (; i < body.size(); ++i) {
      if (!IsDigit(body[i])) return result;
      normal.push_back(body[i]);
      // Accumulation stops once the cap is reached, which keeps the long long from overflowing on
      // very long exponents.
      if (exponent < exponent_cap) exponent = exponent * 10 + (body[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }

  double value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small underflows quietly to zero; too large is an overflow.
    if (leading_exponent + exponent > 0) {
      result.outcome = Outcome::kOverflow;
      return result;
    }
    value = negative ? -0.0 : 0.0;
  } else if (ec != std::errc() || end != normal.data() + normal.size()) {
    return result;
  }
  if (!std::isfinite(value)) {
    result.outcome = Outcome::kOverflow;
    return result;
  }
  result.outcome = Outcome::kNumber;
  result.value = value;
  return result;
}

Parsed Parse(std::string_view text) {
  std::string_view body = Trim(text);
  // Empty or all-blank text is a mismatch.
  if (body.empty()) return Parsed{};
  if (body.front() == '&') return ParseRadix(body);
  return ParseDecimal(body);
}

Parsed ParseOrThrow(std::string_view text) {
  Parsed parsed = Parse(text);
  // Mismatch is checked before overflow, so a text that is not a number never reports error 6.
  if (parsed.outcome == Outcome::kMismatch) FailMismatch();
  if (parsed.outcome == Outcome::kOverflow) FailOverflow();
  return parsed;
}

// A radix literal fills the target's bits, so a full-width value wraps
// to negative as a two's complement number would.
std::int64_t FromBits(std::uint64_t bits, int width) {
  // For width 16, all is 0xFFFF: "&HFFFF" returns -1, "&H8000" returns -32768, and "&H10000"
  // overflows.
  const std::uint64_t all = (std::uint64_t{1} << width) - 1;
  if (bits > all) FailOverflow();
  const std::uint64_t sign = std::uint64_t{1} << (width - 1);
  if (bits & sign) return static_cast<std::int64_t>(bits) - static_cast<std::int64_t>(all) - 1;
  return static_cast<std::int64_t>(bits);
}

std::int64_t RoundedInRange(const Parsed& parsed, double low, double high) {
  double rounded = RoundHalfEven(parsed.value);
  // Limits are inclusive and apply after rounding: "32767.5" rounds to 32768 and overflows, while
  // "-32768.4" gives -32768.
  if (!(rounded >= low && rounded <= high)) FailOverflow();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

double ToDouble(std::string_view text) { return ParseOrThrow(text).value; }

std::int16_t ToInt16(std::string_view text) {
  Parsed parsed = ParseOrThrow(text);
  if (parsed.is_radix) return static_cast<std::int16_t>(FromBits(parsed.bits, 16));
  return static_cast<std::int16_t>(RoundedInRange(parsed, -32768.0, 32767.0));
}

std::int32_t ToInt32(std::string_view text) {
  Parsed parsed = ParseOrThrow(text);
  if (parsed.is_radix) return static_cast<std::int32_t>(FromBits(parsed.bits, 32));
  return static_cast<std::int32_t>(RoundedInRange(parsed, -2147483648.0, 2147483647.0));
}

std::uint8_t ToByte(std::string_view text) {
  Parsed parsed = ParseOrThrow(text);
  if (parsed.is_radix) {
    // A byte does not wrap: "&HFF" is 255 and "&H100" overflows; a decimal "-1" overflows against
    // the 0 limit.
    if (parsed.bits > 255) FailOverflow();
    return static_cast<std::uint8_t>(parsed.bits);
  }
  return static_cast<std::uint8_t>(RoundedInRange(parsed, 0.0, 255.0));
}

// Overflowing input counts as not numeric here.
bool IsNumeric(std::string_view text) { return Parse(text).outcome == Outcome::kNumber; }

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double floor = std::floor(value);
  double fraction = value - floor;  // exact for every finite double
  double result = floor;
  // 2.5 gives 2 and 3.5 gives 4; for -2.5 the floor is -3 with fraction 0.5, and -3 is odd, so the
  // result is -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
  // copysign keeps the sign of a result of zero: -0.4 gives -0.0.
  return std::copysign(result, value);
}

}  // namespace corvane
