#include "console/help.h"

#include <exception>

#include "platform/textfile.h"

namespace corvane {

std::string OtherHelpText() {
  return std::string("If you need help with something in Corvane, please visit the forums at ") +
         kForumAddress + " or " + kWebPageAddress;
}

std::string TipsNotFoundText() {
  return std::string("That the ") + "tips.txt" + " file was not found? " + "\r\n" + "\r\n" +
         "Create a text file named " + "tips.txt" + " using NotePad with 1 tip per line. " +
         "Then place it in the same directory as the application. ";
}

bool ReadTipLines(const std::string& path, std::vector<std::string>& tips) {
  std::vector<std::string> read;
  try {
    TextFileReader file(path);
    while (!file.AtEnd()) read.push_back(file.ReadLine());
  } catch (const std::exception&) {
    // A file that is there but cannot be read is treated as missing.
    return false;
  }
  tips.insert(tips.end(), read.begin(), read.end());
  return true;
}

std::int32_t TipPosition(float r, std::size_t count) {
  // Worked in double, so that the largest r below 1 stays below count.
  return static_cast<std::int32_t>(static_cast<double>(r) * static_cast<double>(count)) + 1;
}

}  // namespace corvane
