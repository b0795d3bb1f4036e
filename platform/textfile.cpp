#include "platform/textfile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/runtime_error.h"

namespace corvane {
namespace {

constexpr const char* kSource = "Corvane";
constexpr std::size_t kBufferSize = 64 * 1024;

[[noreturn]] void Fail(long number, const char* text) {
  throw RuntimeError(number, kSource, text);
}

[[noreturn]] void FailNotFound() { Fail(kErrFileNotFound, "File not found"); }
[[noreturn]] void FailAccess() { Fail(kErrPathFileAccess, "Path/File access error"); }

// The console writes its paths the Windows way; on the build machine, where
// the portable core is tested, a backslash is turned into the host's separator.
std::string HostPath(std::string path) {
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

bool IsFolder(const std::string& path) {
  // A name the code page cannot convert is simply not a folder we can see.
  try {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(path), ec);
  } catch (...) {
    return false;
  }
}

// Opens for reading and makes sure a byte can actually be read, because on
// some systems a folder opens like a file and only fails on the first read.
std::FILE* OpenForReading(const std::string& path) {
  if (IsFolder(path)) FailNotFound();
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) FailNotFound();
    FailAccess();
  }
  std::setvbuf(file, nullptr, _IOFBF, kBufferSize);
  int c = std::getc(file);
  if (c == EOF && std::ferror(file)) {
    std::fclose(file);
    if (IsFolder(path)) FailNotFound();
    FailAccess();
  }
  if (c != EOF) std::ungetc(c, file);
  return file;
}

}  // namespace

TextFileReader::TextFileReader(const std::string& path)
    : file_(OpenForReading(HostPath(path))) {}

TextFileReader::~TextFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFileReader::AtEnd() {
  int c = std::getc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

std::string TextFileReader::ReadLine() {
  int c = std::getc(file_);
  if (c == EOF) Fail(kErrInputPastEnd, "Input past end of file");
  std::string line;
  while (c != EOF && c != '\r') {
    line.push_back(static_cast<char>(c));
    c = std::getc(file_);
  }
  if (c == '\r') {
    int next = std::getc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
  if (std::ferror(file_)) FailAccess();
  return line;
}

TextFileWriter::TextFileWriter(const std::string& path) {
  errno = 0;
  file_ = std::fopen(HostPath(path).c_str(), "wb");
  if (file_ == nullptr) {
    // Creating a file fails with "no such entry" only when its folder is missing.
    if (errno == ENOENT) Fail(kErrPathNotFound, "Path not found");
    FailAccess();
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

TextFileWriter::~TextFileWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextFileWriter::Write(std::string_view text) {
  if (file_ == nullptr) Fail(kErrBadFileNameOrNumber, "Bad file name or number");
  // A short write leaves the stream's error flag set; Close reports it.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void TextFileWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFileWriter::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  bool ok = std::fflush(file) == 0 && !std::ferror(file);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) FailAccess();
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<std::string> ReadAllLines(const std::string& path) {
  std::FILE* file = OpenForReading(HostPath(path));
  std::string content;
  std::size_t got;
  do {
    std::size_t old = content.size();
    content.resize(old + kBufferSize);
    got = std::fread(content.data() + old, 1, kBufferSize, file);
    content.resize(old + got);
  } while (got == kBufferSize);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) FailAccess();
  return SplitLines(content);
}

}  // namespace corvane
