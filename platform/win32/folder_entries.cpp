#include "platform/win32/folder_entries.h"

#include <winternl.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/win32/file_names.h"
#include "platform/win32/handles.h"

namespace corvane::win {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Without FILE_SHARE_DELETE no one else can rename or delete it meanwhile.
constexpr DWORD kShareHeld = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Attributes SetFileInformationByHandle takes, without read-only.
DWORD WritableAttributes(DWORD attributes) {
  constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
  const DWORD kept = attributes & kSettable;
  return kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept;
}

// A name's part without its trailing dots and blanks.
std::wstring WithoutTrailingDots(const std::wstring& part) {
  std::size_t kept = part.size();
  while (kept > 0 && (part[kept - 1] == L'.' || part[kept - 1] == L' ')) --kept;
  return part.substr(0, kept);
}

bool EndsInDotOrBlank(const std::wstring& part) {
  return !part.empty() && (part.back() == L'.' || part.back() == L' ');
}

// Whether two handle names name one entry. Wine's names drop the trailing
// dots and blanks of some of their parts (of every last part, and of a
// folder's when it ends in a dot), which Windows keeps; so where the names
// differ, they are compared with every part's trailing dots and blanks
// dropped. Where that is all that tells two entries apart, the twins decide.
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a == b) return true;
  const auto trimmed = [](const std::wstring& name) {
    std::wstring result;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(name.find(L'\\', start), name.size());
      result += WithoutTrailingDots(name.substr(start, end - start));
      if (end == name.size()) return result;
      result += L'\\';
      start = end + 1;
    }
  };
  return trimmed(a) == trimmed(b);
}

// The length of a whole path's root ("\\?\C:\", "\\?\UNC\server\share\",
// "\\?\Volume{...}\"); nothing for a path in another form.
std::optional<std::size_t> RootLength(const std::wstring& path) {
  if (!StandsAsWritten(path)) return std::nullopt;
  const bool unc = path.size() >= 8 && CompareStringOrdinal(path.c_str() + 4, 4, L"UNC\\", 4, TRUE) == CSTR_EQUAL;
  std::size_t at = 4;
  for (int parts = unc ? 3 : 1; parts > 0; --parts) {
    const std::size_t separator = path.find(L'\\', at);
    if (separator == std::wstring::npos) return path.size();
    at = separator + 1;
  }
  return at;
}

}  // namespace

std::wstring FinalName(HANDLE file) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(length + 1);  // the length asked for, with its NUL
  }
}

std::wstring HandleName(HANDLE file) {
  // What the system answers when the buffer is too small for the name.
  constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
  constexpr NTSTATUS kBufferOverflow = static_cast<NTSTATUS>(0x80000005L);
  constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000023L);
  // 8-byte aligned, and large enough for most names; none passes 32,767
  // characters.
  std::vector<LONGLONG> buffer(256);
  for (;;) {
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(LONGLONG));
    ULONG needed = 0;
    const NTSTATUS status = NtQueryObject(file, ObjectNameInformation, buffer.data(), size, &needed);
    if (NT_SUCCESS(status)) {
      const auto* information = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
      if (information->Name.Buffer == nullptr) return {};
      return std::wstring(information->Name.Buffer, information->Name.Length / sizeof(wchar_t));
    }
    if ((status != kLengthMismatch && status != kBufferOverflow && status != kBufferTooSmall) || size >= 1u << 20) {
      return {};
    }
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed / sizeof(LONGLONG) + 1));
  }
}

std::optional<FileIdentity> IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOf(const std::wstring& path, DWORD flags) {
  const FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
  if (!file) return std::nullopt;
  return IdentityOf(file.Get());
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
  std::wstring path = folder;
  AddToFolder(path, name);
  return path;
}

void AddToFolder(std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  folder += name;
}

HeldFolder::HeldFolder(const std::wstring& path)
    : handle_(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareHeld, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle_ && GetFileInformationByHandle(handle_.Get(), &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    name_ = HandleName(handle_.Get());
  }
}

std::vector<std::wstring> TwinFolders(const std::wstring& folder) {
  const std::optional<std::size_t> root = RootLength(folder);
  if (!root) return {};
  std::wstring exact = folder.substr(0, *root);
  std::vector<std::wstring> twins;
  for (std::size_t at = *root; at < folder.size();) {
    const std::size_t end = std::min(folder.find(L'\\', at), folder.size());
    const std::wstring part = folder.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    // The part's twins in the folder so far and in its twins. A part typed
    // in another letter case opens an entry of its own case, whose twins
    // these are as well; the one it opens is none of them.
    const std::wstring stem = WithoutTrailingDots(part);
    const std::wstring self = InFolder(exact, part);
    std::vector<std::wstring> alike;
    const auto lookIn = [&](const std::wstring& in) {
      ForEachFolderEntryW(InFolder(in, stem + L"*"), [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = WithoutTrailingDots(entry.cFileName);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), stem.c_str(),
                                 static_cast<int>(stem.size()), TRUE) != CSTR_EQUAL) {
          return true;
        }
        std::wstring path = InFolder(in, entry.cFileName);
        if (path != self) alike.push_back(std::move(path));
        return true;
      });
    };
    lookIn(exact);
    for (const std::wstring& twin : twins) lookIn(twin);
    twins.clear();
    if (!alike.empty()) {
      const std::optional<FileIdentity> opened = IdentityOf(self, 0);
      for (std::wstring& path : alike) {
        if (!opened || IdentityOf(path, 0) != opened) twins.push_back(std::move(path));
      }
    }
    exact = self;
  }
  return twins;
}

TwinEntries::TwinEntries(const std::wstring& folder, const std::vector<std::wstring>& names,
                         const std::vector<std::wstring>& twinFolders)
    : folder_(folder) {
  // Every entry of a twin folder is some entry's twin; in the folder itself,
  // only names that read alike once a name's trailing dots and blanks are
  // dropped. Most folders have neither.
  std::vector<std::pair<std::wstring, std::wstring>> inTwins;  // name without dots, path
  for (const std::wstring& twin : twinFolders) {
    ForEachFolderEntryW(InFolder(twin, L"*"), [&](const WIN32_FIND_DATAW& entry) {
      inTwins.emplace_back(WithoutTrailingDots(entry.cFileName), InFolder(twin, entry.cFileName));
      return true;
    });
  }
  std::unordered_set<std::wstring> twinned;
  for (const std::wstring& name : names) {
    if (EndsInDotOrBlank(name)) twinned.insert(WithoutTrailingDots(name));
  }
  for (const auto& entry : inTwins) twinned.insert(entry.first);
  if (twinned.empty()) return;
  for (const std::wstring& name : names) {
    std::wstring stem = WithoutTrailingDots(name);
    if (twinned.count(stem) != 0) byName_[std::move(stem)].push_back(InFolder(folder, name));
  }
  for (auto& entry : inTwins) byName_[std::move(entry.first)].push_back(std::move(entry.second));
}

std::vector<std::wstring> TwinEntries::Of(const std::wstring& name) const {
  if (byName_.empty()) return {};
  const auto found = byName_.find(WithoutTrailingDots(name));
  if (found == byName_.end()) return {};
  std::vector<std::wstring> twins;
  const std::wstring self = InFolder(folder_, name);
  for (const std::wstring& path : found->second) {
    if (path != self) twins.push_back(path);
  }
  return twins;
}

FolderEntry::FolderEntry(const std::wstring& folder, const std::wstring& folderName, const std::wstring& name,
                         bool listedAsFolder, const std::vector<std::wstring>& twins) {
  constexpr DWORD kAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
  handle_ = FileHandle(CreateFileW(InFolder(folder, name).c_str(),
                                   listedAsFolder ? kAccess | FILE_LIST_DIRECTORY : kAccess,
                                   listedAsFolder ? kShareHeld : kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO information{};
  if (!handle_ ||
      !GetFileInformationByHandleEx(handle_.Get(), FileAttributeTagInfo, &information, sizeof information)) {
    return;
  }
  attributes_ = information.FileAttributes;
  // Windows opens a link as itself. Where the system opened what the link
  // points to instead (Wine does), the handle's name is elsewhere; so it is
  // where the entry, or a folder on its way, was swapped for something else
  // since the listing.
  const std::wstring handleName = HandleName(handle_.Get());
  if (handleName.empty() || !SameName(handleName, InFolder(folderName, name))) {
    kind_ = Kind::Unknown;
  } else if (attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) {
    kind_ = Kind::Link;
  } else if ((attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    kind_ = listedAsFolder ? Kind::Folder : Kind::Unknown;
  } else {
    kind_ = listedAsFolder ? Kind::Unknown : Kind::File;
  }
  // Its twins have its name too: what the handle holds tells them apart.
  if (kind_ != Kind::Unknown && !twins.empty()) {
    const std::optional<FileIdentity> self = IdentityOf(handle_.Get());
    for (const std::wstring& twin : twins) {
      if (!self || IdentityOf(twin, FILE_FLAG_OPEN_REPARSE_POINT) == self) {
        kind_ = Kind::Unknown;
        break;
      }
    }
  }
}

bool FolderEntry::ForEachEntry(const std::function<void(const std::wstring& name, DWORD attributes)>& visit) const {
  if (kind_ != Kind::Folder) return false;
  // Listed through the handle, the entries are those of the folder held,
  // whatever now stands at its path. Entries are 8-byte aligned.
  std::vector<LONGLONG> buffer(8192);
  for (FILE_INFO_BY_HANDLE_CLASS request = FileFullDirectoryRestartInfo;; request = FileFullDirectoryInfo) {
    if (!GetFileInformationByHandleEx(handle_.Get(), request, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)))) {
      return GetLastError() == ERROR_NO_MORE_FILES;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(bytes);
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") visit(name, entry->FileAttributes);
      if (entry->NextEntryOffset == 0) break;
      bytes += entry->NextEntryOffset;
    }
  }
}

bool FolderEntry::Delete(bool evenReadOnly) {
  if (kind_ == Kind::Unknown || !handle_) return false;
  if (evenReadOnly && (attributes_ & FILE_ATTRIBUTE_READONLY)) {
    FILE_BASIC_INFO writable{};  // times of 0 stay as they are
    writable.FileAttributes = WritableAttributes(attributes_);
    SetFileInformationByHandle(handle_.Get(), FileBasicInfo, &writable, sizeof writable);
  }
  // Told by the handle, not by looking the name up again: under Wine a name
  // that is gone is searched for through its whole folder.
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked =
      SetFileInformationByHandle(handle_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
  handle_.Close();
  return marked;
}

}  // namespace corvane::win
