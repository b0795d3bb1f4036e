#include "console/win32/os_services_win.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "console/win32/os_services_testing.h"
#include "platform/runtime_error.h"
#include "platform/win32/file_names.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/handles.h"
#include "platform/win32/runtime_win.h"

namespace corvane::win {

namespace testing_hooks {
void (*g_afterFolderListed)(const std::wstring& folder) = nullptr;
}  // namespace testing_hooks

namespace {

constexpr const char* kErrorSource = "Corvane";
constexpr long kErrPrinter = 482;

[[noreturn]] void ThrowPrinterError() {
  throw RuntimeError(kErrPrinter, kErrorSource, "Printer error");
}

HWND ToHwnd(WindowHandle window) { return static_cast<HWND>(window); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(),
                        static_cast<int>(start.size()), start.data(),
                        static_cast<int>(start.size())) == CSTR_EQUAL;
}

std::vector<std::string> PathParts(const std::string& path, std::size_t from) {
  std::vector<std::string> parts;
  std::size_t at = from;
  while (at < path.size()) {
    const std::size_t next = std::min(path.find('\\', at), path.size());
    if (next != at) parts.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

bool IsDriveName(const std::string& part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// A full path without trailing separators that names a drive's, a share's or
// a volume's root, or lies in the device namespace where that cannot be told.
bool IsRootOrDevice(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.size() <= 1) return true;
  // \\.\ names devices themselves.
  if (path.rfind("\\\\.\\", 0) == 0) return true;
  if (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\??\\", 0) == 0) {
    // The system takes these as they are: "." and ".." are not resolved
    // (Wine resolves them anyway, right up to a drive's root).
    const std::vector<std::string> parts = PathParts(path, 4);
    for (const std::string& part : parts) {
      if (part == "." || part == "..") return true;
    }
    if (parts.empty()) return true;
    // The rest is judged as the path it names, however many separators
    // stand between its parts.
    const auto joined = [&parts](std::size_t from) {
      std::string text;
      for (std::size_t i = from; i < parts.size(); ++i) text += (i > from ? "\\" : "") + parts[i];
      return text;
    };
    if (IsDriveName(parts[0])) {
      path = joined(0);
    } else if (StartsWithNoCase(parts[0], "UNC") && parts[0].size() == 3) {
      path = "\\\\" + joined(1);
    } else {
      // A volume or another device: its root is its name alone. Below
      // GLOBALROOT lie the system's objects, where a device's end is unknown.
      return parts.size() < 2 || StartsWithNoCase(parts[0], "GLOBALROOT");
    }
  }
  if (path.size() == 2 && path[1] == ':') return true;
  if (path.rfind("\\\\", 0) == 0) {
    // \\server\share is the root; a folder needs a third part.
    return PathParts(path, 2).size() <= 2;
  }
  return false;
}

// Deletes an entry of a folder (given by its exact path and its HandleName,
// with the entry's twins) as the folder's listing gave it: a folder with
// everything it holds, a file, a link as itself. It goes on past anything
// that cannot be deleted, so only that and the folders around it remain.
// Each entry is opened as itself and acted on only when that handle is the
// very entry inside its folder (see FolderEntry), and a folder is held while
// it is emptied and listed through its own handle; so the walk never leaves
// the folder it was given, and takes what the program's code page cannot
// write too. The folder's path and name grow by each folder entered and are
// put back as it is left, so a deep tree costs no whole path per level.
bool DeleteEntry(std::wstring& folder, std::wstring& folderName, const std::wstring& name, bool listedAsFolder,
                 const std::vector<std::wstring>& twins) {
  FolderEntry entry(folder, folderName, name, listedAsFolder, twins);
  if (entry.What() != FolderEntry::Kind::Folder) return entry.Delete(true);

  const std::size_t pathLength = folder.size();
  const std::size_t nameLength = folderName.size();
  AddToFolder(folder, name);
  AddToFolder(folderName, name);
  std::vector<std::wstring> names;
  std::vector<bool> folders;
  bool complete = true;
  const bool listed = entry.ForEachEntry([&](const std::wstring& inside, DWORD attributes) {
    if (StaysInFolder(inside)) {
      names.push_back(inside);
      folders.push_back((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } else {
      complete = false;  // never followed
    }
  });
  if (!listed) complete = false;
  const TwinEntries twinsInside(folder, names, twins);
  if (testing_hooks::g_afterFolderListed) testing_hooks::g_afterFolderListed(folder);

  for (std::size_t i = 0; i < names.size(); ++i) {
    complete = DeleteEntry(folder, folderName, names[i], folders[i], twinsInside.Of(names[i])) && complete;
  }
  folder.resize(pathLength);
  folderName.resize(nameLength);
  return complete && entry.Delete(true);
}

// The running program's file, in full.
std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// Whether the folder with this identity holds the file of this name, or
// holds a folder that does.
bool IsAboveFile(const FileIdentity& folder, std::wstring file) {
  for (;;) {
    const std::size_t cut = file.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut < 2) return false;
    file.resize(cut);
    std::wstring probe = file;
    if (probe.back() == L':') probe += L'\\';  // a drive's root
    if (IdentityOf(probe, 0) == folder) return true;
  }
}

}  // namespace

namespace detail {

bool HoldsRunningProgram(const std::string& folder) {
  // The folder itself, not what a link there points to; a folder that
  // cannot be told apart is taken to hold it.
  const std::optional<FileIdentity> asked =
      IdentityOf(WholePath(WidePath(folder)), FILE_FLAG_OPEN_REPARSE_POINT);
  if (!asked) return true;
  // Windows keeps the running program's file, so that folder and every one
  // above it could never be deleted whole: what went would be the program's
  // own files around it. Each is compared by identity, however it is named.
  const std::wstring started = ProgramFile();
  if (IsAboveFile(*asked, started)) return true;
  // Started through a linked folder, or from a drive letter that stands for
  // a folder, the file's final name leads through other folders: those are
  // above it too.
  const FileHandle program(CreateFileW(started.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  const std::wstring final = program ? FinalName(program.Get()) : std::wstring();
  return !final.empty() && IsAboveFile(*asked, final);
}

}  // namespace detail

namespace {

// The default printer's device context, released when done.
class DefaultPrinter {
 public:
  DefaultPrinter() {
    PRINTDLGA request = {};
    request.lStructSize = sizeof request;
    request.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const BOOL found = PrintDlgA(&request);
    if (request.hDevMode) GlobalFree(request.hDevMode);
    if (request.hDevNames) GlobalFree(request.hDevNames);
    if (!found || !request.hDC) ThrowPrinterError();
    dc_ = OwnedDC(request.hDC);
  }

  HDC Dc() const { return dc_.Get(); }

 private:
  OwnedDC dc_;
};

}  // namespace

namespace detail {

std::optional<std::string> FolderTreeToDelete(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (path.size() == 2 && path[1] == ':') return std::nullopt;
  // The system takes a path that starts with "\\??\\" or "\\\\?\\" as it
  // stands. Its full path would be a folder "??" on the current drive, or,
  // where the last name ends in dots or blanks, would drop them (Wine's
  // does) and name that folder's twin.
  if (path.rfind("\\??\\", 0) == 0 || path.rfind("\\\\?\\", 0) == 0) {
    std::string raw = path;
    while (raw.size() > 1 && IsSeparator(raw.back())) raw.pop_back();
    if (IsRootOrDevice(raw)) return std::nullopt;
    return raw;
  }
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::nullopt;
  std::string full(needed, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return std::nullopt;
  full.resize(length);
  while (full.size() > 1 && IsSeparator(full.back())) full.pop_back();
  if (IsRootOrDevice(full)) return std::nullopt;
  return full;
}

}  // namespace detail

// ------------------------------------------------------- programs and shell

void WindowsServices::StartProgram(const std::string& commandLine, int windowStyle) {
  win::StartProgram(commandLine, windowStyle);
}

std::intptr_t WindowsServices::ShellOpen(WindowHandle owner, const std::string& file,
                                         const std::optional<std::string>& parameters,
                                         const std::string& folder, int windowStyle) {
  const HINSTANCE result =
      ShellExecuteA(ToHwnd(owner), "Open", file.c_str(), parameters ? parameters->c_str() : nullptr,
                    folder.c_str(), windowStyle);
  return reinterpret_cast<std::intptr_t>(result);
}

bool WindowsServices::ShellFileCopy(const std::string& src, const std::string& dest) {
  // The shell takes lists of paths, each ended by a NUL and the list by a
  // second one: c_str() adds the second.
  std::string from = src;
  from.push_back('\0');
  std::string to = dest;
  to.push_back('\0');
  SHFILEOPSTRUCTA operation = {};
  operation.hwnd = nullptr;
  operation.wFunc = FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  operation.fFlags = FOF_ALLOWUNDO;
  return SHFileOperationA(&operation) == 0;
}

// --------------------------------------------------------- files and folders

void WindowsServices::DeleteFilesByPattern(const std::string& pattern) {
  win::DeleteFilesByPattern(pattern);
}

std::vector<std::string> WindowsServices::ListNormalFiles(const std::string& folder) {
  return win::ListNormalFiles(folder);
}

std::string WindowsServices::FileIdentityOf(const std::string& path) {
  const std::wstring wide = WidePath(path);
  // The file's volume and its number there: the same for every path to it,
  // links included.
  if (const std::optional<FileIdentity> identity = IdentityOf(wide, 0)) {
    const auto [volume, high, low] = *identity;
    return "volume " + std::to_string(volume) + " file " + std::to_string(high) + ":" + std::to_string(low);
  }
  // Otherwise the full path, in one letter case, as the file system compares.
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return "path " + path;
  full.resize(length);
  CharUpperBuffW(full.data(), length);
  const int size = static_cast<int>(length);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, full.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, full.data(), size, text.data(), bytes, nullptr, nullptr);
  return "path " + text;
}

bool WindowsServices::FolderExists(const std::string& path) { return win::FolderExists(path); }

bool WindowsServices::KillFolder(const std::string& FullPath) {
  try {
    std::string path = FullPath;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    if (!win::FolderExists(path)) return false;
    const std::optional<std::string> tree = detail::FolderTreeToDelete(path);
    if (!tree) return false;
    if (detail::HoldsRunningProgram(*tree)) return false;
    // The folder is deleted as an entry of the folder around it, by the
    // name and kind that folder lists, so that a link goes as a link here too.
    const std::wstring whole = WholePath(WidePath(*tree));
    const std::size_t cut = whole.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return false;
    std::wstring around = whole.substr(0, cut);
    if (around.back() == L':') around += L'\\';  // a drive's root
    const HeldFolder held(around);
    WIN32_FIND_DATAW listed{};
    if (held.Name().empty() ||
        !ForEachFolderEntryW(whole, [&listed](const WIN32_FIND_DATAW& found) {
          listed = found;
          return false;
        }) ||
        (listed.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !StaysInFolder(listed.cFileName)) {
      return false;
    }
    std::wstring heldName = held.Name();
    const bool complete = DeleteEntry(around, heldName, listed.cFileName, true, TwinFolders(whole));
    return complete && !win::FolderExists(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool WindowsServices::SaveTextToFile(const std::string& path, const std::string& text,
                                     bool replace) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            replace ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  if (!replace) {
    LARGE_INTEGER none = {};
    ok = SetFilePointerEx(file, none, nullptr, FILE_END) != 0;
  }
  const std::string data = text + "\r\n";
  std::size_t done = 0;
  while (ok && done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, data.data() + done, chunk, &written, nullptr) != 0 && written == chunk;
    done += written;
  }
  if (!CloseHandle(file)) ok = false;
  return ok;
}

// ---------------------------------------------------------- sound and devices

void WindowsServices::SendMciString(const std::string& command) {
  mciSendStringA(command.c_str(), nullptr, 0, nullptr);
}

bool WindowsServices::PlaySoundFile(const std::string& path) {
  return sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT) != 0;
}

void WindowsServices::Beep(std::int32_t frequency, std::int32_t milliseconds) {
  // Windows would read a negative length as some 49 days of a held thread.
  if (milliseconds < 0) {
    throw RuntimeError(kErrInvalidCall, kErrorSource, "Invalid procedure call or argument");
  }
  ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
}

void WindowsServices::WaitForEvents(int milliseconds) {
  if (milliseconds <= 0) return;
  // Input already waiting counts too, not only what arrives from now on.
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
}

void WindowsServices::PrintText(const std::string& text) {
  DefaultPrinter printer;
  const HDC dc = printer.Dc();

  DOCINFOA document = {};
  document.cbSize = sizeof document;
  document.lpszDocName = "Corvane";
  if (StartDocA(dc, &document) <= 0) ThrowPrinterError();

  bool printed = StartPage(dc) > 0;
  if (printed) {
    const int height = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
    const Font font(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "arial"));
    {
      const SelectedObject selected(dc, font.Get());
      printed = TextOutA(dc, 0, 0, text.data(), static_cast<int>(text.size())) != 0;
    }
    printed = EndPage(dc) > 0 && printed;
  }
  if (!printed) {
    AbortDoc(dc);
    ThrowPrinterError();
  }
  if (EndDoc(dc) <= 0) ThrowPrinterError();
}

// ---------------------------------------------------------------- the system

void WindowsServices::AddToStartup(const std::string& sDesc, const std::string& sFile) {
  HKEY key = nullptr;
  RegOpenKeyA(HKEY_LOCAL_MACHINE, kRunKey, &key);
  if (key) {
    RegSetValueExA(key, sDesc.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(sFile.c_str()),
                   static_cast<DWORD>(sFile.size() + 1));
    RegCloseKey(key);
  }
}

bool WindowsServices::ToggleScreenSaverActive(bool Active) {
  // Flags 0: for this session only, and nothing is broadcast.
  return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, Active ? 1 : 0, nullptr, 0) > 0;
}

bool WindowsServices::ChangeComputerName(const std::string& sNewComputerName) {
  return SetComputerNameA(sNewComputerName.c_str()) != 0;
}

void WindowsServices::ShutdownWindows() { ExitWindowsEx(EWX_SHUTDOWN, 0); }

void WindowsServices::RestartWindows() { ExitWindowsEx(EWX_REBOOT, 0); }

void WindowsServices::LogOff() { ExitWindowsEx(EWX_LOGOFF, 0); }

void WindowsServices::ChangeRes(std::int32_t width, std::int32_t height,
                                std::int32_t bitsPerPixel) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, 0, &mode);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);

  constexpr UINT kBoxStyle = MB_SYSTEMMODAL;
  const LONG test = ChangeDisplaySettingsA(&mode, CDS_TEST);
  if (test == DISP_CHANGE_SUCCESSFUL) {
    ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
    const auto size = static_cast<LPARAM>(static_cast<std::uint32_t>(height) * 65536u +
                                          static_cast<std::uint32_t>(width));
    SendMessageA(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), size);
    MessageBoxA(nullptr, "Everything's ok", "It worked!", kBoxStyle | MB_OK);
  } else if (test == DISP_CHANGE_RESTART) {
    if (MessageBoxA(nullptr, "You've to reboot", "Info", kBoxStyle | MB_YESNO) == IDYES) {
      ExitWindowsEx(EWX_REBOOT, 0);
    }
  } else {
    MessageBoxA(nullptr, "Mode not supported", "Error", kBoxStyle | MB_OK);
  }
}

// --------------------------------------------------------------- the desktop

void WindowsServices::ShowTaskbar(bool show) {
  HWND taskbar = FindWindowA("Shell_traywnd", "");
  // Showing or hiding never moves or sizes a window; saying so keeps the
  // taskbar in place on systems that would take the zeros as a position.
  SetWindowPos(taskbar, nullptr, 0, 0, 0, 0,
               (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE);
}

void WindowsServices::ShowDesktopIcons(bool show) {
  HWND desktop = FindWindowExA(nullptr, nullptr, "Progman", nullptr);
  ShowWindow(desktop, show ? SW_SHOW : SW_HIDE);
}

bool WindowsServices::ArrangeDesktopIcons() {
  HWND desktop = FindWindowA("Progman", nullptr);
  HWND icons = GetWindow(GetWindow(desktop, GW_CHILD), GW_CHILD);
  return SendMessageA(icons, LVM_ARRANGE, LVA_ALIGNLEFT, 0) > 0;
}

void WindowsServices::PaintDesktopOn(WindowHandle window) {
  // No window would mean the whole screen.
  if (!window) return;
  const WindowDC dc(ToHwnd(window));
  if (dc.Get() != nullptr) PaintDesktop(dc.Get());
}

// ------------------------------------------------------------------- dialogs

void WindowsServices::ShowMessageBox(WindowHandle owner, const std::string& text,
                                     const std::string& title) {
  win::ShowMessageBox(ToHwnd(owner), text, title, MB_OK);
}

std::string WindowsServices::InputBox(WindowHandle owner, const std::string& prompt,
                                      const std::string& title, const std::string& defaultText) {
  return win::InputBox(ToHwnd(owner), prompt, title, defaultText);
}

bool WindowsServices::ChooseFileToOpen(WindowHandle owner, const std::string& filter,
                                       std::string& fileName) {
  CommonDialog dialog;
  dialog.Filter = filter;
  dialog.FileName = fileName;
  if (!dialog.ShowOpen(ToHwnd(owner))) return false;
  fileName = dialog.FileName;
  return true;
}

bool WindowsServices::ChooseFileToSave(WindowHandle owner, const std::string& filter,
                                       std::string& fileName) {
  CommonDialog dialog;
  dialog.Filter = filter;
  dialog.FileName = fileName;
  if (!dialog.ShowSave(ToHwnd(owner))) return false;
  fileName = dialog.FileName;
  return true;
}

}  // namespace corvane::win
