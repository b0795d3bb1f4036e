#include "platform/win32/runtime_win.h"

#include <commdlg.h>
#include <cderr.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/runtime_error.h"
#include "platform/win32/file_names.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/handles.h"
#include "platform/win32/runtime_win_detail.h"
#include "platform/win32/window.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

constexpr const char* kErrorSource = "Corvane";

[[noreturn]] void ThrowFileNotFound() {
  throw RuntimeError(kErrFileNotFound, kErrorSource, "File not found");
}

[[noreturn]] void ThrowPathFileAccess() {
  throw RuntimeError(kErrPathFileAccess, kErrorSource, "Path/File access error");
}

[[noreturn]] void ThrowInvalidCall() {
  throw RuntimeError(kErrInvalidCall, kErrorSource, "Invalid procedure call or argument");
}

// Hidden and system files are not the program's own files; folders and
// devices are not files at all.
constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

// The normal files matching a query, names only.
std::vector<std::string> FindNormalFiles(const std::string& query) {
  std::vector<std::string> names;
  ForEachFolderEntry(query, [&names](const WIN32_FIND_DATAA& entry) {
    if ((entry.dwFileAttributes & kNotNormal) == 0) names.emplace_back(entry.cFileName);
    return true;
  });
  return names;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::vector<std::string> ListNormalFiles(const std::string& folder) {
  // An empty name is no folder; "\*" would list the drive's root instead.
  if (folder.empty()) return {};
  std::string query = folder;
  if (!IsSeparator(query.back())) query += '\\';
  query += '*';
  return FindNormalFiles(query);
}

void DeleteFilesByPattern(const std::string& pattern) {
  if (pattern.empty()) ThrowFileNotFound();
  const std::wstring wide = WidePath(pattern);
  const std::size_t cut = wide.find_last_of(L"\\/:");
  // The folder is resolved once and held while its files go, so that
  // nothing renames or replaces it meanwhile: it is listed, and its files
  // deleted, by that one full name. Each file is then named exactly as
  // listed, so that no name can lead out of the folder or to another file in
  // it, and goes only through a handle that is that very file in the folder
  // (see FolderEntry): a link goes as itself, and one the system would
  // follow stays, refused.
  std::wstring folder = FullFolder(cut == std::wstring::npos ? std::wstring() : wide.substr(0, cut + 1));
  if (folder.empty()) ThrowFileNotFound();
  const std::wstring files = cut == std::wstring::npos ? wide : wide.substr(cut + 1);
  if (folder.size() > 1 && folder[folder.size() - 2] != L':') folder.pop_back();  // a root keeps its separator
  const std::wstring whole = WholePath(folder);
  const HeldFolder held(whole);

  std::vector<std::wstring> names;
  ForEachFolderEntryW(InFolder(folder, files), [&names](const WIN32_FIND_DATAW& entry) {
    if ((entry.dwFileAttributes & kNotNormal) == 0 && StaysInFolder(entry.cFileName)) {
      names.emplace_back(entry.cFileName);
    }
    return true;
  });
  if (names.empty()) ThrowFileNotFound();
  if (held.Name().empty()) ThrowPathFileAccess();
  // A file's twins may lie beside it whatever the pattern matched.
  std::vector<std::wstring> everything;
  ForEachFolderEntryW(InFolder(whole, L"*"), [&everything](const WIN32_FIND_DATAW& entry) {
    everything.emplace_back(entry.cFileName);
    return true;
  });
  const TwinEntries twins(whole, everything, TwinFolders(whole));

  // One file that cannot go (read-only, in use) does not keep the others.
  bool refused = false;
  for (const std::wstring& name : names) {
    FolderEntry file(whole, held.Name(), name, false, twins.Of(name));
    // One that went meanwhile was not refused.
    if (!file.Delete(false) && GetFileAttributesW(InFolder(whole, name).c_str()) != INVALID_FILE_ATTRIBUTES) {
      refused = true;
    }
  }
  if (refused) ThrowPathFileAccess();
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ProgramFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // truncated: the path is longer than MAX_PATH
  }
  // A program at a drive's root gives "C:", so that folder + "\name" still
  // names a file in it, as for every other folder.
  const std::size_t cut = path.find_last_of("\\/");
  path.resize(cut == std::string::npos ? 0 : cut);
  return path;
}

void StartProgram(const std::string& commandLine, int showCommand) {
  if (commandLine.find_first_not_of(" \t") == std::string::npos) ThrowInvalidCall();

  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');  // CreateProcessA may write into the command line
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showCommand);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
        ThrowFileNotFound();
      default:
        ThrowInvalidCall();
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& title, UINT style) {
  return MessageBoxA(owner, text.c_str(), title.c_str(), style);
}

// ---------------------------------------------------------------- input box

namespace {

constexpr int kPromptId = 100;
constexpr int kEditId = 101;

// Control classes by their predefined atoms.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// An in-memory dialog template. Every item must start on a DWORD boundary;
// the vector's storage is suitably aligned, so counting WORDs is enough.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, WORD itemCount, short cx, short cy) {
    Dword(style);
    Dword(0);  // extended style
    words_.push_back(itemCount);
    words_.push_back(0);  // x, y: placed at WM_INITDIALOG
    words_.push_back(0);
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    Text(L"");            // caption: set at WM_INITDIALOG from ANSI text
    words_.push_back(8);  // DS_SETFONT: point size, then face name
    Text(L"MS Sans Serif");
  }

  void AddItem(DWORD style, short x, short y, short cx, short cy, int id, WORD classAtom,
               const wchar_t* text) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);  // extended style
    for (short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(static_cast<WORD>(id));
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Text(const wchar_t* text) {
    do words_.push_back(static_cast<WORD>(*text));
    while (*text++ != L'\0');
  }

  std::vector<WORD> words_;
};

// Over the owner's top-level window when it is on screen, else the middle of
// the work area; never partly off the work area.
void CenterDialog(HWND dialog, HWND owner) {
  HWND around = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (around && (!IsWindowVisible(around) || IsIconic(around))) around = nullptr;

  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(around ? around : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT target = work;
  if (around) GetWindowRect(around, &target);

  RECT box;
  GetWindowRect(dialog, &box);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  int x = target.left + (target.right - target.left - width) / 2;
  int y = target.top + (target.bottom - target.top - height) / 2;
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The input box: a prompt, an edit line, OK and Cancel.
class InputBoxDialog : public Window {
 public:
  InputBoxDialog(HWND owner, const std::string& prompt, const std::string& title, std::string text)
      : owner_(owner), prompt_(prompt), title_(title), text_(std::move(text)) {}

  // The typed text, or an empty text when cancelled or closed.
  std::string Run(LPCDLGTEMPLATEA layout) { return RunModalDialog(owner_, layout) == IDOK ? text_ : std::string(); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG: {
        SetWindowTextA(Handle(), title_.c_str());
        SetDlgItemTextA(Handle(), kPromptId, prompt_.c_str());
        HWND edit = GetDlgItem(Handle(), kEditId);
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // the largest the control allows
        SetWindowTextA(edit, text_.c_str());
        CenterDialog(Handle(), owner_);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return FALSE;  // focus set here
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          text_ = WindowText(GetDlgItem(Handle(), kEditId));
          EndDialog(Handle(), IDOK);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          EndDialog(Handle(), IDCANCEL);
          return TRUE;
        }
        break;
    }
    return DefaultHandling(message, wParam, lParam);
  }

  HWND owner_;
  const std::string& prompt_;
  const std::string& title_;
  std::string text_;
};

}  // namespace

std::string InputBox(HWND owner, const std::string& prompt, const std::string& title,
                     const std::string& defaultText) {
  // Sizes in dialog units: the prompt beside the buttons, the edit line below.
  DialogTemplate layout(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, 250,
                        90);
  layout.AddItem(SS_LEFT | SS_NOPREFIX, 7, 7, 176, 56, kPromptId, kStaticAtom, L"");
  layout.AddItem(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 70, 236, 13, kEditId,
                 kEditAtom, L"");
  layout.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 190, 7, 53, 14, IDOK, kButtonAtom, L"OK");
  layout.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 190, 25, 53, 14, IDCANCEL, kButtonAtom, L"Cancel");

  // A dialog that could not be shown answers like a cancelled one.
  return InputBoxDialog(owner, prompt, title, defaultText).Run(layout.Get());
}

// ------------------------------------------------------------- file dialogs

namespace detail {

std::string FilterToWin32(const std::string& filter) {
  if (filter.empty()) return std::string();
  std::string result = filter;
  std::replace(result.begin(), result.end(), '|', '\0');
  result.append(2, '\0');
  return result;
}

}  // namespace detail

bool CommonDialog::ShowOpen(HWND owner) { return Show(owner, false); }

bool CommonDialog::ShowSave(HWND owner) { return Show(owner, true); }

bool CommonDialog::Show(HWND owner, bool save) {
  constexpr std::size_t kFileBufferSize = 65536;
  const std::string filter = detail::FilterToWin32(Filter);
  std::vector<char> file(kFileBufferSize, '\0');
  std::copy_n(FileName.begin(), std::min(FileName.size(), file.size() - 1), file.begin());

  OPENFILENAMEA request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  request.nFilterIndex = static_cast<DWORD>(std::max(FilterIndex, 0));
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<DWORD>(file.size());
  request.lpstrTitle = DialogTitle.empty() ? nullptr : DialogTitle.c_str();
  // Whether the file must exist is for the caller to check.
  request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

  for (;;) {
    const BOOL chosen = save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    if (chosen) break;
    const DWORD error = CommDlgExtendedError();
    if (error == 0) return false;  // cancelled or closed
    // An initial name the dialog refuses should not keep it from opening.
    if (error == FNERR_INVALIDFILENAME && file[0] != '\0') {
      file[0] = '\0';
      continue;
    }
    ThrowInvalidCall();
  }
  FileName = file.data();
  FilterIndex = static_cast<int>(request.nFilterIndex);
  return true;
}

}  // namespace corvane::win
