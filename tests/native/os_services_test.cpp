/*
 * Checks QuoteRunValue, which puts double quotes around a program path holding a blank or tab and
 * leaves other paths, including already quoted and empty ones, unchanged. It also checks that
 * EnableScreenSaver makes one switching call and that the recording operating system writes calls
 * as distinct lines.
 */
#include "console/os_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/native/recording_os.h"

namespace corvane {
namespace {

struct QuoteCase {
  std::string path;
  std::string value;
};

TEST(QuoteRunValue, QuotesOnlyAPathWithABlank) {
  const std::vector<QuoteCase> cases = {
      {R"(C:\Corvane\Corvane.exe)", R"(C:\Corvane\Corvane.exe)"},
      {R"(C:\Program Files\Corvane\Corvane.exe)", R"("C:\Program Files\Corvane\Corvane.exe")"},
      {"C:\\My\tTools\\Corvane.exe", "\"C:\\My\tTools\\Corvane.exe\""},
      {R"(C:\Corvane 2\Corvane.exe)", R"("C:\Corvane 2\Corvane.exe")"},
      // Already quoted: a second pair would make the value name no program.
      {R"("C:\Program Files\Corvane\Corvane.exe")", R"("C:\Program Files\Corvane\Corvane.exe")"},
      {"", ""},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(QuoteRunValue(c.path), c.value) << c.path;
  }
}

TEST(OperatingSystem, EnableScreenSaverSwitchesItOn) {
  testing::RecordingOperatingSystem os;
  os.screenSaverResult = false;  // the result is dropped either way
  os.EnableScreenSaver();
  // Exactly one call, with true, and the false result raises nothing.
  EXPECT_EQ(os.calls, std::vector<std::string>{"ToggleScreenSaverActive true"});
}

// Word tests compare these lines, so no parameters and empty ones must differ.
TEST(RecordingOperatingSystem, RecordsCallsAsReadableLines) {
  testing::RecordingOperatingSystem os;
  // Built from the number 100 so that the recorded line shows a known handle.
  auto* const owner = reinterpret_cast<WindowHandle>(std::uintptr_t{100});
  // The nullopt parameters record as null and the empty string below as "", so the two calls
  // differ.
  os.ShellOpen(owner, "http://x", std::nullopt, "C:\\", kWindowNormal);
  os.ShellOpen(owner, "a.exe", std::string(), "C:\\Corvane", kWindowNormal);
  os.missingPrograms.insert("c:\\windows\\nope.exe");
  // The failed start is still recorded before it throws, so the calls list shows attempts as well
  // as successes.
  EXPECT_THROW(os.StartProgram("c:\\windows\\nope.exe", kWindowNormal), RuntimeError);
  os.ShowTaskbar(false);
  EXPECT_EQ(os.calls, (std::vector<std::string>{
                          R"(ShellOpen 100 "http://x" null "C:\" 1)",
                          R"(ShellOpen 100 "a.exe" "" "C:\Corvane" 1)",
                          R"(StartProgram "c:\windows\nope.exe" 1)",
                          "ShowTaskbar false",
                      }));
}

}  // namespace
}  // namespace corvane
