/*
 * Builds three child controls for choosing a file: a drop-down of drive letters, a list of folders
 * and a list of files. DriveList reports a newly selected drive through OnChange; FolderList
 * resolves a path to a full folder, lists the chain from the root down with its subfolders
 * indented beneath, and fires OnChange when the folder differs; FileList lists a folder's files
 * and fires OnClick on selection. The shown methods never call across the three classes; each
 * reports only through its callback.
 */
#include "platform/win32/file_lists.h"

#include <algorithm>

#include "platform/win32/handles.h"
#include "platform/win32/runtime_win.h"

namespace corvane::win {

namespace {

HWND MakeControl(HWND parent, int id, const char* cls, DWORD style, int left, int top, int width,
                 int height) {
  // The id travels in the HMENU argument, as child windows take it; WS_TABSTOP lets the dialog
  // keys reach the control.
  HWND control = CreateWindowExA(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                 left, top, width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  // FALSE because the new control has nothing to repaint yet.
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

// No "insert a disk" box for an empty drive: the call just fails.
class QuietDriveErrors {
 public:
  // Turns off the system's critical-error box for this thread for the object's lifetime; the
  // destructor puts back the previous mode.
  QuietDriveErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &old_); }
  ~QuietDriveErrors() { SetThreadErrorMode(old_, nullptr); }

 private:
  DWORD old_ = 0;
};

std::string DriveOf(const std::string& path) {
  // "C:\Temp" gives "c:"; a path without a drive letter gives an empty text.
  if (path.size() < 2 || path[1] != ':') return std::string();
  char letter = path[0];
  // Lowercased to match the names DriveList adds, which are built from 'a'.
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  return std::string(1, letter) + ":";
}

// Only the "X:\" form counts as a root; a bare "C:" does not.
bool IsRoot(const std::string& path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::string query = folder;
  // "C:\Windows" becomes "C:\Windows\*" and the root "C:\" becomes "C:\*".
  if (query.back() != '\\') query += '\\';
  query += '*';
  ForEachFolderEntry(query, [&names](const WIN32_FIND_DATAA& entry) {
    // Hidden and system folders are left out.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0) {
      names.emplace_back(entry.cFileName);
    }
    return true;
  });
  // lstrcmpiA gives a case-insensitive order.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
  return names;
}

}  // namespace

// ---- drives

DriveList::DriveList(HWND parent, int id, int left, int top, int width, int height) {
  // The height includes the dropped list.
  hwnd_ = MakeControl(parent, id, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, left, top, width,
                      height + 200);
  const DWORD drives = GetLogicalDrives();
  // Bit n of the mask is drive 'a' + n; a mask of 0b1100 adds "c:" and "d:".
  for (int n = 0; n < 26; ++n) {
    if ((drives & (1u << n)) == 0) continue;
    const std::string name = std::string(1, static_cast<char>('a' + n)) + ":";
    SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

void DriveList::ShowDriveOf(const std::string& path) {
  drive_ = DriveOf(path);
  // -1 searches the whole list; the combo box matches by prefix without regard to case.
  SendMessageA(hwnd_, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(drive_.c_str()));
}

void DriveList::HandleNotify(int code) {
  if (code != CBN_SELCHANGE) return;
  const LRESULT index = SendMessageA(hwnd_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  char name[8] = {};
  // Names of 8 characters or more are skipped, so CB_GETLBTEXT cannot write past the buffer.
  if (SendMessageA(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= static_cast<LRESULT>(sizeof name)) return;
  SendMessageA(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  // Reselecting the current drive does not fire OnChange; ShowDriveOf sets drive_ without firing
  // it at all.
  if (drive_ == name) return;
  drive_ = name;
  if (OnChange) OnChange();
}

// ---- folders

FolderList::FolderList(HWND parent, int id, int left, int top, int width, int height) {
  hwnd_ = MakeControl(parent, id, "LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, left, top,
                      width, height);
}

bool FolderList::SetPath(const std::string& path) {
  QuietDriveErrors quiet;
  char full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small.
  if (length == 0 || length >= MAX_PATH) return false;
  std::string resolved = full;
  // Drops a trailing backslash except on a root: "C:\Temp\" becomes "C:\Temp", while "C:\" stays.
  if (resolved.size() > 3 && resolved.back() == '\\') resolved.pop_back();
  const DWORD attributes = GetFileAttributesA(resolved.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  // Compared without regard to case, so "c:\temp" after "C:\Temp" fires no OnChange but still
  // stores the new spelling.
  const bool changed = lstrcmpiA(resolved.c_str(), path_.c_str()) != 0;
  path_ = resolved;
  // Refilled even when unchanged, so the list shows the folder's current contents.
  Fill();
  if (changed && OnChange) OnChange();
  return true;
}

void FolderList::Fill() {
  entries_.clear();
  // The folders from the root down to the current one, then those inside it.
  std::vector<std::string> chain;
  // "C:\A\B" yields "C:\A\B", then "C:\A" (cut at 4), then "C:\" (cut at 2), where the root ends
  // the walk.
  for (std::string at = path_;;) {
    chain.push_back(at);
    if (IsRoot(at)) break;
    const size_t cut = at.find_last_of('\\');
    if (cut == std::string::npos || cut < 2) break;  // a network share's top
    at = cut == 2 ? at.substr(0, 3) : at.substr(0, cut);
  }
  std::reverse(chain.begin(), chain.end());
  // Drawing stays off while the list refills; InvalidateRect repaints it afterwards.
  SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
  const auto add = [&](const std::string& full, size_t depth) {
    // Two spaces per level of depth.
    std::string shown(depth * 2, ' ');
    if (IsRoot(full)) {
      shown += full;
    } else {
      shown += full.substr(full.find_last_of('\\') + 1);
    }
    // entries_ is indexed like the list box, which holds because this list box has no LBS_SORT and
    // LB_ADDSTRING appends.
    entries_.push_back(full);
    SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  };
  for (size_t depth = 0; depth < chain.size(); ++depth) add(chain[depth], depth);
  // Selects the current folder, the last one in the chain.
  SendMessageA(hwnd_, LB_SETCURSEL, chain.size() - 1, 0);
  // Avoids a doubled backslash under a root.
  const std::string prefix = IsRoot(path_) ? path_ : path_ + "\\";
  for (const std::string& name : SubFolders(path_)) add(prefix + name, chain.size());
  SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void FolderList::HandleNotify(int code) {
  // Only a double click opens a folder; a single selection does nothing.
  if (code != LBN_DBLCLK) return;
  const LRESULT index = SendMessageA(hwnd_, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR || static_cast<size_t>(index) >= entries_.size()) return;
  // Copied because SetPath refills and clears entries_.
  const std::string target = entries_[static_cast<size_t>(index)];
  if (!SetPath(target)) Fill();  // gone meanwhile: show the folder as it is
}

// ---- files

FileList::FileList(HWND parent, int id, int left, int top, int width, int height) {
  // LBS_SORT lets the list box keep the names in order itself.
  hwnd_ = MakeControl(parent, id, "LISTBOX", LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                      left, top, width, height);
}

// Unlike FolderList, the path is stored as given, without resolving or checking it.
void FileList::SetPath(const std::string& path) {
  QuietDriveErrors quiet;
  path_ = path;
  SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : ListNormalFiles(path)) {
    SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

std::string FileList::FileName() const {
  const LRESULT index = SendMessageA(hwnd_, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return std::string();
  const LRESULT length = SendMessageA(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return std::string();
  // One extra byte for the terminator LB_GETTEXT writes; the resize then removes it.
  std::string name(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<size_t>(length));
  return name;
}

void FileList::HandleNotify(int code) {
  // Fires on each selection change the user makes, by mouse or keyboard.
  if (code == LBN_SELCHANGE && OnClick) OnClick();
}

}  // namespace corvane::win
