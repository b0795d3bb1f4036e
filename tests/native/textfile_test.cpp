/*
 * Tests the platform text-file layer. TextFileReader read line by line, ReadAllLines over a whole
 * file and SplitLines over a string must agree on one splitting rule: CR LF or a lone CR ends a
 * line, and a lone LF is kept as an ordinary byte. TextFileWriter ends each WriteLine with CR LF,
 * empties an existing file when it opens, and flushes on destruction. Open and write failures
 * surface as RuntimeError with a fixed number and description. Each test gets a fresh TempFolder
 * from the fixture.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Binary mode writes CR and LF exactly as given. Opening for output also truncates, so reusing
  // one name replaces the earlier content.
  std::string WriteBytes(const std::string& name, const std::string& bytes) const {
    std::string path = PathOf(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // AtEnd is checked before every ReadLine, so an empty file gives no lines and the loop never
  // reads past the end.
  static Lines ReadWithReader(const std::string& path) {
    TextFileReader reader(path);
    Lines lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    return lines;
  }

  // temp_ must stay declared before folder_. Members initialise in declaration order, so folder_
  // takes the path of a folder that already exists.
  test_files::TempFolder temp_{"textfile"};
  const fs::path folder_ = temp_.Path();
};

// Passes only when the action throws a RuntimeError with both the expected number and description.
// No throw records a failure; any other exception type escapes the test.
template <typename Action>
void ExpectError(long number, const std::string& description, Action action) {
  try {
    action();
    ADD_FAILURE() << "expected error " << number;
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), number);
    EXPECT_EQ(error.Description(), description);
    EXPECT_FALSE(error.Source().empty());
  }
}

struct SplitCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

const std::vector<SplitCase>& SplitCases() {
  using namespace std::string_literals;
  // The s suffix is needed where bytes hold a NUL, since a plain literal would stop there. For
  // "a\r\r\nb" the first CR is not followed by LF and ends "a", then CR LF ends an empty line, and
  // "b" runs to the end unterminated.
  static const std::vector<SplitCase> cases = {
      {"empty file has no lines", "", {}},
      {"last line needs no line end", "a", {"a"}},
      {"CR LF at the end adds no empty line", "a\r\nb\r\n", {"a", "b"}},
      {"unterminated last line", "a\r\nb", {"a", "b"}},
      {"blank line before the end is kept", "a\r\n\r\n", {"a", ""}},
      {"lone CR ends a line", "a\rb\r", {"a", "b"}},
      {"CR CR LF is an empty line then a line end", "a\r\r\nb", {"a", "", "b"}},
      {"lone LF is an ordinary character", "a\nb\r\nc\n", {"a\nb", "c\n"}},
      {"LF right after CR LF belongs to the next line", "a\r\n\nb", {"a", "\nb"}},
      {"LF CR splits after the LF", "a\n\rb", {"a\n", "b"}},
      {"single line end is one empty line", "\r\n", {""}},
      {"two lone CRs are two empty lines", "\r\r", {"", ""}},
      {"just an LF is one line", "\n", {"\n"}},
      {"high bytes and NUL pass through", "\x80\xe9\xff\0x\r\n\0"s, {"\x80\xe9\xff\0x"s, "\0"s}},
      {"blanks are kept", "  a \t\r\n ", {"  a \t", " "}},
  };
  return cases;
}

TEST_F(TextFileTest, ReaderFollowsTheLineRules) {
  for (const SplitCase& c : SplitCases()) {
    SCOPED_TRACE(c.name);
    std::string path = WriteBytes("lines.txt", c.bytes);
    EXPECT_EQ(ReadWithReader(path), c.lines);
    EXPECT_EQ(ReadAllLines(path), c.lines);
    // SplitLines works on the same bytes in memory and must match both file readers.
    EXPECT_EQ(SplitLines(c.bytes), c.lines);
  }
}

TEST_F(TextFileTest, LineEndAcrossReadBufferBoundaries) {
  // CR and LF land on either side of common buffer sizes.
  for (std::size_t size : {4095u, 4096u, 8191u, 65535u, 65536u, 65537u}) {
    SCOPED_TRACE(size);
    std::string first(size, 'x');
    std::string path = WriteBytes("boundary.txt", first + "\r\ny\r\rz");
    Lines expected = {first, "y", "", "z"};
    EXPECT_EQ(ReadWithReader(path), expected);
    EXPECT_EQ(ReadAllLines(path), expected);
  }
}

TEST_F(TextFileTest, AtEndDoesNotConsumeAndReadPastEndFails) {
  std::string path = WriteBytes("two.txt", "one\r\ntwo\r\n");
  TextFileReader reader(path);
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_TRUE(reader.AtEnd());
  // Reading past the end throws but leaves the reader at its end.
  ExpectError(kErrInputPastEnd, "Input past end of file", [&] { reader.ReadLine(); });
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(TextFileTest, EmptyFileIsAtEndAtOnce) {
  TextFileReader reader(WriteBytes("empty.txt", ""));
  EXPECT_TRUE(reader.AtEnd());
  ExpectError(kErrInputPastEnd, "Input past end of file", [&] { reader.ReadLine(); });
}

TEST_F(TextFileTest, MissingFileOrFolderIsFileNotFound) {
  const std::vector<std::string> paths = {
      PathOf("missing.txt"),
      PathOf("no_such_folder/missing.txt"),
      folder_.string(),  // a folder is not a file
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ExpectError(kErrFileNotFound, "File not found", [&] { TextFileReader reader(path); });
    ExpectError(kErrFileNotFound, "File not found", [&] { ReadAllLines(path); });
  }
}

TEST_F(TextFileTest, LargeFileReadsWhole) {
  // About 10 MB of lines of varying length with both kinds of line end.
  std::string bytes;
  Lines expected;
  // Every third line, i%3==0, ends with a lone CR and the rest with CR LF. Line i is its digits
  // plus i%97 q's, and the loop stops once the bytes reach 10,000,000.
  for (int i = 0; bytes.size() < 10'000'000; ++i) {
    std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'q');
    bytes += line;
    bytes += (i % 3 == 0) ? "\r" : "\r\n";
    expected.push_back(std::move(line));
  }
  std::string path = WriteBytes("big.txt", bytes);

  Lines read = ReadWithReader(path);

  // Comparing with == keeps a failure message to the two counts instead of printing every line.
  EXPECT_TRUE(read == expected) << "line count " << read.size() << " vs " << expected.size();
  EXPECT_EQ(ReadAllLines(path).size(), expected.size());
}

TEST_F(TextFileTest, WriterWritesLinesWithCrLf) {
  std::string path = PathOf("out.txt");
  {
    TextFileWriter writer(path);
    writer.WriteLine("first");
    writer.Write("pa");
    writer.Write("rt\n");
    writer.WriteLine("");
    // The explicit length of 3 carries the NUL through.
    writer.WriteLine(std::string_view("\xff\0\x80", 3));
    writer.Close();
  }
  // 7+5+2+3+2 = 19 bytes. The CR LF from WriteLine("") closes the partial "part\n" line, which is
  // why no empty line is read back.
  EXPECT_EQ(ReadBytes(path), std::string("first\r\npart\n\r\n\xff\0\x80\r\n", 19));
  EXPECT_EQ(ReadAllLines(path), (Lines{"first", "part\n", std::string("\xff\0\x80", 3)}));
}

TEST_F(TextFileTest, WriterEmptiesAnExistingFile) {
  std::string path = WriteBytes("old.txt", "old content that is long\r\n");
  {
    TextFileWriter writer(path);
    writer.Write("new");
    writer.Close();
  }
  // Write adds no line end, so only the three bytes remain.
  EXPECT_EQ(ReadBytes(path), "new");
  {
    TextFileWriter writer(path);
    writer.Close();
  }
  EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(TextFileTest, DestructorFlushesWithoutClose) {
  std::string path = PathOf("unclosed.txt");
  {
    TextFileWriter writer(path);
    writer.WriteLine("kept");
  }
  EXPECT_EQ(ReadBytes(path), "kept\r\n");
}

TEST_F(TextFileTest, CloseTwiceIsHarmless) {
  TextFileWriter writer(PathOf("twice.txt"));
  writer.Close();
  EXPECT_NO_THROW(writer.Close());
}

TEST_F(TextFileTest, WriterOpenFailures) {
  ExpectError(kErrPathNotFound, "Path not found",
              [&] { TextFileWriter writer(PathOf("no_such_folder/out.txt")); });
  ExpectError(kErrPathFileAccess, "Path/File access error",
              [&] { TextFileWriter writer(folder_.string()); });
}

TEST_F(TextFileTest, CloseReportsDataThatCouldNotBeWritten) {
  // WriteLine into /dev/full does not throw here; the failure is expected from Close when the
  // buffered data is written.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs a device that is always full";
  TextFileWriter writer("/dev/full");
  writer.WriteLine("lost");
  ExpectError(kErrPathFileAccess, "Path/File access error", [&] { writer.Close(); });
}

}  // namespace
}  // namespace corvane
