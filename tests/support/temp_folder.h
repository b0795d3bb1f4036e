// A folder of a test's own: made fresh under a name no other test or run
// uses, in the temporary folder, and removed with all it holds at the end.
// Native tests, tests under Wine and end-to-end tests all use it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace corvane::test_files {

class TempFolder {
 public:
  // The folder is "corvane-<name>-<process>-<n>" under the temporary folder;
  // a name that is taken (left by a run that ended early) is passed over.
  explicit TempFolder(const std::string& name) {
    static int made = 0;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    do {
      path_ = temp / ("corvane-" + name + "-" + std::to_string(ProcessId()) + "-" + std::to_string(++made));
    } while (!std::filesystem::create_directory(path_));  // throws when it cannot be made
  }
  ~TempFolder() {
    LeaveIfCurrent(path_);
    Remove(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
#ifdef _WIN32
  static unsigned long ProcessId() { return GetCurrentProcessId(); }

  // A file dialog makes the folder it chose from the current one, and the
  // current folder cannot be removed: then the temporary folder is current.
  static void LeaveIfCurrent(const std::filesystem::path& path) {
    std::error_code error;
    std::wstring current = std::filesystem::current_path(error).wstring();
    std::wstring folder = path.wstring();
    if (error || current.size() < folder.size()) return;
    CharLowerBuffW(current.data(), static_cast<DWORD>(current.size()));
    CharLowerBuffW(folder.data(), static_cast<DWORD>(folder.size()));
    const bool within = current.compare(0, folder.size(), folder) == 0 &&
                        (current.size() == folder.size() || current[folder.size()] == L'\\' ||
                         current[folder.size()] == L'/');
    if (within) std::filesystem::current_path(path.parent_path(), error);
  }

  // Read-only entries are made writable first. A linked folder goes as a
  // link or stays: what it points to is never entered.
  static void Remove(const std::filesystem::path& path) {
    const std::wstring name = path.wstring();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      if (!RemoveDirectoryW(name.c_str())) DeleteFileW(name.c_str());
      return;
    }
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      DeleteFileW(name.c_str());
      return;
    }
    // Listed whole first: entries are not taken away while the listing runs.
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(it->path());
    }
    for (const auto& entry : entries) Remove(entry);
    RemoveDirectoryW(name.c_str());
  }
#else
  static long ProcessId() { return static_cast<long>(getpid()); }

  // Removing the current folder does no harm here.
  static void LeaveIfCurrent(const std::filesystem::path&) {}

  // Symbolic links go as links; what they point to is never entered.
  static void Remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
#endif

  std::filesystem::path path_;
};

}  // namespace corvane::test_files
