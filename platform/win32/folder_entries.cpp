#include "platform/win32/folder_entries.h"

#include <algorithm>
#include <vector>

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

// Whether two final names name one entry. Wine's final names drop the
// trailing dots and blanks of some of their parts (of every last part, and
// of a folder's when it ends in a dot), which Windows keeps; so where the
// names differ, they are compared with every part's trailing dots and blanks
// dropped.
bool SameFinalName(const std::wstring& a, const std::wstring& b) {
  if (a == b) return true;
  const auto trimmed = [](const std::wstring& name) {
    std::wstring result;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(name.find(L'\\', start), name.size());
      std::size_t kept = end;
      while (kept > start && (name[kept - 1] == L'.' || name[kept - 1] == L' ')) --kept;
      result.append(name, start, kept - start);
      if (end == name.size()) return result;
      result += L'\\';
      start = end + 1;
    }
  };
  return trimmed(a) == trimmed(b);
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

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
  return folder + (!folder.empty() && folder.back() == L'\\' ? L"" : L"\\") + name;
}

HeldFolder::HeldFolder(const std::wstring& path)
    : handle_(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareHeld, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle_ && GetFileInformationByHandle(handle_.Get(), &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    name_ = win::FinalName(handle_.Get());
  }
}

FolderEntry::FolderEntry(const std::wstring& folder, const std::wstring& folderFinal, const std::wstring& name,
                         bool listedAsFolder)
    : path_(InFolder(folder, name)) {
  constexpr DWORD kAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
  handle_ = FileHandle(CreateFileW(path_.c_str(), listedAsFolder ? kAccess | FILE_LIST_DIRECTORY : kAccess,
                                   listedAsFolder ? kShareHeld : kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO information{};
  if (!handle_ ||
      !GetFileInformationByHandleEx(handle_.Get(), FileAttributeTagInfo, &information, sizeof information)) {
    return;
  }
  attributes_ = information.FileAttributes;
  final_ = win::FinalName(handle_.Get());
  // Windows opens a link as itself. Where the system opened what the link
  // points to instead (Wine does), the handle's final name is elsewhere; so
  // it is where the entry, or a folder on its way, was swapped for something
  // else since the listing.
  if (final_.empty() || !SameFinalName(final_, InFolder(folderFinal, name))) {
    kind_ = Kind::Unknown;
  } else if (attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) {
    kind_ = Kind::Link;
  } else if ((attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    kind_ = listedAsFolder ? Kind::Folder : Kind::Unknown;
  } else {
    kind_ = listedAsFolder ? Kind::Unknown : Kind::File;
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
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked =
      SetFileInformationByHandle(handle_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
  handle_.Close();  // the entry goes as the handle closes
  return marked && GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace corvane::win
