// Links to folders and files, made as the system allows, for tests that
// check what a deletion does with them. Taken away again at the end without
// following them.
//
// On Windows a folder link is a junction and a file link a symbolic link.
// Wine makes neither (it answers success and makes nothing, or refuses), but
// it takes a symbolic link of the system beneath it for a link, so under Wine
// both are made with the system's own "ln".
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/waits.h"

namespace corvane::test_files {

class Link {
 public:
  enum class To { Folder, File };

  Link(const std::string& link, const std::string& target, To kind) : link_(link), kind_(kind) {
    made_ = IsUnderWine() ? MakeUnderWine(target)
                          : (kind == To::Folder ? MakeJunction(target) : MakeFileLink(target));
  }
  ~Link() {
    if (!made_) return;
    if (IsUnderWine()) {
      RunUnixTool("/bin/rm -f", "\"" + UnixPath(link_) + "\"");
      // Wine does not wait for a program of the system to end.
      test_waits::WaitFor([this] { return GetFileAttributesW(Wide().c_str()) == INVALID_FILE_ATTRIBUTES; },
                          5000);
    } else if (kind_ == To::Folder) {
      RemoveDirectoryA(link_.c_str());  // a junction goes as itself
    } else {
      DeleteFileA(link_.c_str());  // a symbolic link goes as itself
    }
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  bool Made() const { return made_; }

  static bool IsUnderWine() { return WineUnixFileName() != nullptr; }

 private:
  using UnixFileName = char*(CDECL*)(const wchar_t*);

  static UnixFileName WineUnixFileName() {
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  }

  // The link's path in the wide calls, which take it however long (written
  // whole, "\\?\...") and with its trailing dots and blanks.
  std::wstring Wide() const { return std::wstring(link_.begin(), link_.end()); }

  static std::string UnixPath(const std::string& path) {
    const std::wstring wide(path.begin(), path.end());
    char* unix = WineUnixFileName()(wide.c_str());
    if (unix == nullptr) return {};
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
  }

  static void RunUnixTool(const std::string& tool, const std::string& arguments) {
    std::string commandLine = tool + " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
      return;
    }
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  // Wine lists a linked folder as a folder and a link, a linked file as a
  // plain file.
  bool IsMade() const {
    const DWORD attributes = GetFileAttributesW(Wide().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    constexpr DWORD kLinkedFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return kind_ == To::File || (attributes & kLinkedFolder) == kLinkedFolder;
  }

  bool MakeUnderWine(const std::string& target) const {
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(link_);
    if (unixTarget.empty() || unixLink.empty()) return false;
    RunUnixTool("/bin/ln -s", "\"" + unixTarget + "\" \"" + unixLink + "\"");
    // Wine does not wait for a program of the system to end.
    return test_waits::WaitFor([this] { return IsMade(); }, 5000);
  }

  bool MakeFileLink(const std::string& target) const {
    constexpr DWORD kAllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    return CreateSymbolicLinkA(link_.c_str(), target.c_str(), kAllowUnprivileged) && IsMade();
  }

  bool MakeJunction(const std::string& target) const {
    if (!CreateDirectoryA(link_.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileA(link_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool made = false;
    if (folder != INVALID_HANDLE_VALUE) {
      // A mount point's reparse data: the target as "\??\" path, then as it
      // is printed, each ended by a NUL.
      const std::wstring printed(target.begin(), target.end());
      const std::wstring substitute = L"\\??\\" + printed;
      std::vector<BYTE> data(8 + 8 + (substitute.size() + printed.size() + 2) * sizeof(wchar_t));
      const auto put16 = [&data](std::size_t at, std::size_t value) {
        data[at] = static_cast<BYTE>(value & 0xFF);
        data[at + 1] = static_cast<BYTE>(value >> 8);
      };
      const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
      std::memcpy(data.data(), &tag, sizeof tag);
      put16(4, data.size() - 8);                                   // data length
      put16(8, 0);                                                 // substitute name at
      put16(10, substitute.size() * sizeof(wchar_t));              // and its length
      put16(12, (substitute.size() + 1) * sizeof(wchar_t));        // printed name at
      put16(14, printed.size() * sizeof(wchar_t));                 // and its length
      std::memcpy(data.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
      std::memcpy(data.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), printed.c_str(),
                  (printed.size() + 1) * sizeof(wchar_t));
      DWORD returned = 0;
      made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()),
                             nullptr, 0, &returned, nullptr) != 0;
      CloseHandle(folder);
    }
    if (!made || !IsMade()) {
      RemoveDirectoryA(link_.c_str());
      return false;
    }
    return true;
  }

  std::string link_;
  To kind_;
  bool made_ = false;
};

}  // namespace corvane::test_files
