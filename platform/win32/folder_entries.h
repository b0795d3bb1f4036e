// Entries of a folder opened as themselves, for deleting them. A deletion
// acts only through a handle that is the very entry it listed inside its
// folder: never what a link there points to, and never what another program
// put in the entry's place after the listing.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace corvane::win {

// A file or folder handle, closed when done.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(FileHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void Close() {
    if (*this) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The name the file system finally gives what a handle holds, whole
// ("\\?\C:\..." or "\\?\UNC\..."), links on the way resolved; empty when it
// cannot tell. Wine cannot give one longer than about MAX_PATH.
std::wstring FinalName(HANDLE file);

// The name the system gives what a handle holds, however long, links on the
// way resolved ("\??\C:\..." under Wine, "\Device\...\..." on Windows); empty
// when it cannot tell. Only for comparing with another handle's name read the
// same way.
std::wstring HandleName(HANDLE file);

// A file's or folder's identity: its volume and its number there.
using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;
std::optional<FileIdentity> IdentityOf(HANDLE file);
// Of what a path opens, with the flags given besides backup semantics.
std::optional<FileIdentity> IdentityOf(const std::wstring& path, DWORD flags);

// A name (or a pattern) in a folder; a root's name already ends in its
// separator. AddToFolder makes the folder's own path that name's.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name);
void AddToFolder(std::wstring& folder, const std::wstring& name);

// A folder as the user named it, links on the way to it followed, held open
// so that nothing renames or replaces it while it is worked in.
class HeldFolder {
 public:
  explicit HeldFolder(const std::wstring& path);

  // Its HandleName; empty when the folder could not be opened or named.
  const std::wstring& Name() const { return name_; }

 private:
  FileHandle handle_;
  std::wstring name_;
};

// Wine names a handle with the trailing dots and blanks of its parts dropped
// ("b." and "b " are both "b"), so where two paths differ only in those, the
// name cannot tell which of them a handle holds: each is the other's twin.

// The twins of `folder` (whole, see WholePath), found from the root down by
// listing each folder on its way. A part typed in another letter case opens
// the entry the system finds in any case, so parts are matched in any case,
// and the entry a part opens is not its twin.
std::vector<std::wstring> TwinFolders(const std::wstring& folder);

// The twins of the entries of a folder: the other entries of the folder, and
// those of the folder's own twins, whose names differ only in trailing dots
// and blanks.
class TwinEntries {
 public:
  // For a folder (whole), the names it lists, and its twin folders.
  TwinEntries(const std::wstring& folder, const std::vector<std::wstring>& names,
              const std::vector<std::wstring>& twinFolders);

  // The paths of the twins of the entry `name` of the folder.
  std::vector<std::wstring> Of(const std::wstring& name) const;

 private:
  std::wstring folder_;
  // Paths by their names without trailing dots and blanks; only the names
  // that have a twin somewhere are kept.
  std::unordered_map<std::wstring, std::vector<std::wstring>> byName_;
};

// An entry of a folder, opened as itself and told apart by that handle.
class FolderEntry {
 public:
  enum class Kind {
    Unknown,  // not the entry listed, a link the system followed, or not opened: left alone
    File,
    Folder,   // held: nothing renames or replaces it until it is deleted
    Link,     // a link (of any kind) opened as itself
  };

  // Opens `name` in the folder that `folder` names exactly (whole, see
  // WholePath) and whose HandleName is `folderName`, as the kind the listing
  // gave; an entry that turns out another kind is Unknown. `twins` are the
  // paths of the entry's twins: a handle that is the very file one of them
  // opens is not the entry, and is Unknown.
  FolderEntry(const std::wstring& folder, const std::wstring& folderName, const std::wstring& name,
              bool listedAsFolder, const std::vector<std::wstring>& twins);

  Kind What() const { return kind_; }

  // Calls the visitor with the name and attributes of each entry of a held
  // folder, "." and ".." left out, as the folder's own handle lists them;
  // the names are those the file system holds. False when it cannot list.
  bool ForEachEntry(const std::function<void(const std::wstring& name, DWORD attributes)>& visit) const;

  // Deletes what the handle holds, a link as itself, read-only cleared first
  // when asked (a folder must be empty by then). True when the system took
  // the deletion: the entry goes as the handle closes, or, where another
  // program still holds it, once that program lets go. An Unknown entry is
  // never deleted.
  bool Delete(bool evenReadOnly);

 private:
  FileHandle handle_;
  DWORD attributes_ = 0;
  Kind kind_ = Kind::Unknown;
};

}  // namespace corvane::win
