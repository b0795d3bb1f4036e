// Text files with the line rules the console's files follow: a line ends at
// CR LF or at a lone CR, a lone LF is an ordinary character, the last line
// needs no line end; a written line gets CR LF. Texts are bytes in the system
// code page and pass through unchanged.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Opens a file for reading; throws RuntimeError 53 ("File not found") when the
// file is missing (or is a folder), 75 when it exists but cannot be opened.
class TextFileReader {
 public:
  explicit TextFileReader(const std::string& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // True when no further line can be read.
  bool AtEnd();
  // The next line without its line end. Throws RuntimeError 62 past the end.
  std::string ReadLine();

 private:
  std::FILE* file_ = nullptr;
};

// Opens (creating or emptying) a file for writing; throws RuntimeError 75
// (or 76 when the folder is missing) when it cannot.
class TextFileWriter {
 public:
  explicit TextFileWriter(const std::string& path);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Writes the text followed by CR LF.
  void WriteLine(std::string_view text);
  // Writes the text as it stands.
  void Write(std::string_view text);
  // Flushes and closes; throws RuntimeError 75 when the data could not be
  // written. The destructor closes silently.
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

// Splits a whole text by the same line rules as TextFileReader.
std::vector<std::string> SplitLines(std::string_view text);

// Every line of a file (RuntimeError 53 when missing).
std::vector<std::string> ReadAllLines(const std::string& path);

}  // namespace corvane
