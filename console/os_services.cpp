/*
 * Wraps a run-at-start program path in double quotes when it holds a blank or tab, unless it
 * already begins with a quote.
 */
#include "console/os_services.h"

namespace corvane {

std::string QuoteRunValue(const std::string& path) {
  const bool hasBlank = path.find_first_of(" \t") != std::string::npos;
  const bool quoted = !path.empty() && path.front() == '"';
  if (!hasBlank || quoted) return path;
  return '"' + path + '"';
}

}  // namespace corvane
