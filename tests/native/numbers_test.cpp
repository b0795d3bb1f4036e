#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

namespace corvane {
namespace {

using namespace std::string_literals;

// Error number meaning nothing was raised; any real error number comes from RuntimeError::Number.
constexpr long kOk = 0;

// Runs a conversion and returns the error number it raised (kOk if none),
// checking that the error carries the run time's text and source.
template <typename Action>
long ErrorOf(Action action) {
  try {
    action();
    return kOk;
  } catch (const RuntimeError& error) {
    // Descriptions are checked only for the two errors these tests expect; any other number is
    // still returned with its source checked.
    if (error.Number() == kErrTypeMismatch) {
      EXPECT_EQ(error.Description(), "Type mismatch");
    }
    if (error.Number() == kErrOverflow) {
      EXPECT_EQ(error.Description(), "Overflow");
    }
    EXPECT_EQ(error.Source(), "Corvane");
    return error.Number();
  }
}

// The expected value is compared exactly with EXPECT_EQ, so each must be the double nearest to the
// text.
struct DoubleCase {
  std::string text;
  double expected;
};

TEST(ToDoubleTest, AcceptsTheNumberForms) {
  // Blanks and tabs may surround the number, and a sign or a bare leading or trailing point is
  // allowed. D works as an exponent marker like e, &H and &O take hex and octal digits in either
  // case, and a value too small becomes zero. For example, "1000000e-330" is 1e-324, below the
  // smallest subnormal, so it gives 0. "0.0001e309" is 1e305 and fits, although the exponent 309
  // alone would not.
  const std::vector<DoubleCase> cases = {
      {"0", 0.0},
      {"42", 42.0},
      {"007", 7.0},
      {" 1.5 ", 1.5},
      {"\t-2\t ", -2.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-1", 0.25},
      {"5.e1", 50.0},
      {"1d2", 100.0},
      {"1D-2", 0.01},
      {"&H10", 16.0},
      {"&hff", 255.0},
      {"&HFFFF", 65535.0},
      {"&HffffFFFF", 4294967295.0},
      {" &O17 ", 15.0},
      {"&o7", 7.0},
      {"1e-400", 0.0},  // underflow is not an error
      {"1000000e-330", 0.0},
      {"0.0001e309", 1e305},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"0.1", 0.1},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    EXPECT_EQ(ErrorOf([&] { value = ToDouble(c.text); }), kOk);
    EXPECT_EQ(value, c.expected);
    // Every accepted form must also satisfy IsNumeric, so the two agree on what a number is.
    EXPECT_TRUE(IsNumeric(c.text));
  }
}

TEST(ToDoubleTest, NegativeZeroKeepsItsSign) {
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so only signbit shows that "-0" keeps its sign.
  EXPECT_TRUE(std::signbit(ToDouble("-0")));
  EXPECT_FALSE(std::signbit(ToDouble("0")));
}

TEST(ToDoubleTest, RejectsWhatIsNotANumber) {
  // Blanks are allowed only around the number, never inside it or after a sign or prefix. Inf and
  // nan words, 0x, separators and currency or percent signs are refused, a hex value takes no
  // sign, octal refuses 8, and a line feed or NUL is no trailing blank. The s suffix keeps the NUL
  // inside the std::string.
  const std::vector<std::string> texts = {
      "", " ", "\t \t", "abc", "12abc", "1 2", "1 .5", "- 1", "1e", "1e+", "1e-", "e5",
      "1e5.5", "1.2.3", "--1", "+-1", "+", "-", ".", "-.", "inf", "-inf", "infinity",
      "nan", "0x10", "1,000", "$5", "5%", "&", "&H", "&HG", "&H-1", "&H 10", "&O8",
      "&X10", "-&H10", "1\n", "1\0"s, "\0"s, "\xef\xbc\x91",  // a full-width digit
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { ToDouble(text); }), kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { ToInt16(text); }), kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { ToInt32(text); }), kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { ToByte(text); }), kErrTypeMismatch);
    EXPECT_FALSE(IsNumeric(text));
  }
}

// Overflow differs from a type mismatch: the text is well formed but beyond the double range.
// "1000e306" is 1e309 although its written exponent fits, and &H10000000000000000 is 2^64, one
// past 64 bits.
TEST(ToDoubleTest, TooLargeIsOverflow) {
  for (const std::string text : {"1e400", "-1e400", "1.8e308", "1000e306", "&H10000000000000000"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { ToDouble(text); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([&] { ToInt32(text); }), kErrOverflow);
    EXPECT_FALSE(IsNumeric(text));
  }
}

// A text longer than any fixed limit on the exponent: the exponent is
// weighed against the shift of all the digits, however many there are.
TEST(ToDoubleTest, ExponentOfAVeryLongTextCountsInFull) {
  // After "0." the million zeros push the 1 down a million places, so "0." + zeros + "1e1000310"
  // is 1e-1000001 times 1e1000310, that is 1e309. Before "e" they push it up a million places
  // instead.
  const std::string zeros(1000000, '0');
  // No valid case here expects -1, so it can serve as the marker.
  const double kOverflow = -1;  // marks a case that overflows
  const std::vector<DoubleCase> cases = {
      {"0." + zeros + "1e1000310", kOverflow},  // 1e309
      {"0." + zeros + "1e1000300", 1e299},
      {"0." + zeros + "1e1000001", 1.0},
      {"0." + zeros + "1e-5", 0.0},
      {"1" + zeros + "e-1000400", 0.0},  // 1e-400
      {"-1" + zeros + "e-1000400", -0.0},
      {"1" + zeros + "e-1000000", 1.0},
      {"1" + zeros + "e-999700", 1e300},
      {"1" + zeros + "e-999690", kOverflow},  // 1e310
      {"1" + zeros + "e5", kOverflow},
      {"0." + zeros + "1e99999999999999999999", kOverflow},
      {"1" + zeros + "e-99999999999999999999", 0.0},
  };
  for (const DoubleCase& c : cases) {
    // The full text is about a megabyte, so the trace shows only its first 3 and last 22
    // characters.
    SCOPED_TRACE(c.text.substr(0, 3) + "..." + c.text.substr(c.text.size() - 22));
    double value = 0;
    if (c.expected == kOverflow) {
      EXPECT_EQ(ErrorOf([&] { value = ToDouble(c.text); }), kErrOverflow);
      continue;
    }
    EXPECT_EQ(ErrorOf([&] { value = ToDouble(c.text); }), kOk);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
  }
}

struct IntCase {
  std::string text;
  // A long long lets one case type hold Int16, Int32 and Byte results.
  long long expected;  // ignored when error is set
  long error = kOk;
};

// Requires exactly the scripted error for each case and compares the value only when no error is
// expected, since value stays 0 after a throw.
template <typename Convert>
void CheckIntCases(const std::vector<IntCase>& cases, Convert convert) {
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    long long value = 0;
    EXPECT_EQ(ErrorOf([&] { value = convert(c.text); }), c.error);
    if (c.error == kOk) {
      EXPECT_EQ(value, c.expected);
    }
  }
}

// Values are rounded half to even before the range check, so 32767.49 fits but 32767.5 rounds to
// 32768 and overflows. -32768.5 rounds to the even -32768 and fits. Hex and octal texts up to
// 65535 are 16-bit patterns: &H8000 is -32768 and &O177777 is -1.
TEST(ToIntegerTest, Int16RoundsHalfToEvenAndChecksRange) {
  CheckIntCases(
      {
          {" 12 ", 12},
          {"1.5", 2},
          {"2.5", 2},
          {"3.5", 4},
          {"2.5000001", 3},
          {"0.49999999999999994", 0},
          {"-0.5", 0},
          {"-1.5", -2},
          {"-2.5", -2},
          {"-2.6", -3},
          {"1e4", 10000},
          {"32767", 32767},
          {"32767.49", 32767},
          {"32767.5", 0, kErrOverflow},
          {"32768", 0, kErrOverflow},
          {"-32768", -32768},
          {"-32768.5", -32768},
          {"-32768.51", 0, kErrOverflow},
          {"1e5", 0, kErrOverflow},
          {"&H7FFF", 32767},
          {"&H8000", -32768},
          {"&HFFFF", -1},
          {"&H0000FFFF", -1},
          {"&O177777", -1},
          {"&H10000", 0, kErrOverflow},
      },
      [](const std::string& text) { return ToInt16(text); });
}

// The bit pattern is read at 32 bits here, so &HFFFF is 65535 and only &H80000000 and above turn
// negative.
TEST(ToIntegerTest, Int32RoundsHalfToEvenAndChecksRange) {
  CheckIntCases(
      {
          {"0.5", 0},
          {"1.5", 2},
          {"-2.5", -2},
          {"2147483647", 2147483647},
          {"2147483646.5", 2147483646},
          {"2147483647.5", 0, kErrOverflow},
          {"-2147483648", -2147483648LL},
          {"-2147483648.5", -2147483648LL},
          {"-2147483649", 0, kErrOverflow},
          {"1e10", 0, kErrOverflow},
          {"&HFFFF", 65535},
          {"&H7FFFFFFF", 2147483647},
          {"&H80000000", -2147483648LL},
          {"&HFFFFFFFF", -1},
          {"&H100000000", 0, kErrOverflow},
      },
      [](const std::string& text) { return ToInt32(text); });
}

// Byte has no negative range: -0.5 rounds to zero and fits, while -0.51 rounds to -1 and
// overflows. 254.5 rounds down to the even 254.
TEST(ToIntegerTest, ByteRoundsHalfToEvenAndChecksRange) {
  CheckIntCases(
      {
          {"0", 0},
          {"0.5", 0},
          {"-0.5", 0},
          {"-0.51", 0, kErrOverflow},
          {"-1", 0, kErrOverflow},
          {"254.5", 254},
          {"255", 255},
          {"255.5", 0, kErrOverflow},
          {"256", 0, kErrOverflow},
          {"&HFF", 255},
          {"&H100", 0, kErrOverflow},
          {"&O377", 255},
      },
      [](const std::string& text) { return ToByte(text); });
}

// Ties go to the even neighbour and a zero result keeps the input's sign, so -0.5 gives -0.0.
// Every other value goes to the nearest integer.
TEST(RoundHalfEvenTest, RoundsHalvesToEvenAndOthersToNearest) {
  const double huge = 4503599627370497.0;  // 2^52 + 1: no fraction left to round
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0.0},   {1.5, 2.0},     {2.5, 2.0},     {3.5, 4.0},     {-0.5, -0.0},
      {-1.5, -2.0}, {-2.5, -2.0},   {2.4999, 2.0},  {2.5000001, 3.0}, {-2.6, -3.0},
      {0.49999999999999994, 0.0},   {huge, huge},   {-huge, -huge}, {1e300, 1e300},
      {7.0, 7.0},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    double rounded = RoundHalfEven(input);
    EXPECT_EQ(rounded, expected);
    EXPECT_EQ(std::signbit(rounded), std::signbit(expected));
  }
  // Infinity passes through unchanged and NaN stays NaN.
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

}  // namespace
}  // namespace corvane
