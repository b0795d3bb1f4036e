// The one error type the program raises. It carries what the toolkit's run
// time carried with an error: a number, the source that raised it and a text.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace corvane {

// Error numbers the console relies on.
inline constexpr long kErrTypeMismatch = 13;
inline constexpr long kErrOverflow = 6;
inline constexpr long kErrFileNotFound = 53;
inline constexpr long kErrFileAlreadyOpen = 55;
inline constexpr long kErrBadFileNameOrNumber = 52;
inline constexpr long kErrPathFileAccess = 75;
inline constexpr long kErrPathNotFound = 76;
inline constexpr long kErrInvalidCall = 5;
inline constexpr long kErrInputPastEnd = 62;
inline constexpr long kErrOutOfStack = 28;

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(long number, std::string source, std::string description)
      : std::runtime_error(description),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}

  long Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  long number_;
  std::string source_;
  std::string description_;
};

}  // namespace corvane
