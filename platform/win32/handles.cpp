#include "platform/win32/handles.h"

#include <cstring>
#include <cwchar>
#include <optional>

#include "platform/win32/file_names.h"

namespace corvane::win {

bool ForEachFolderEntryW(const std::wstring& pattern,
                         const std::function<bool(const WIN32_FIND_DATAW& entry)>& visit) {
  WIN32_FIND_DATAW entry;
  // Basic information skips the short names, and the large fetch reads the
  // folder in big pieces: the console lists a folder for every line it runs.
  const FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search) return false;
  do {
    if (std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0) continue;
    if (!visit(entry)) break;
  } while (FindNextFileW(search.Get(), &entry));
  return true;
}

bool ForEachFolderEntry(const std::string& pattern,
                        const std::function<bool(const WIN32_FIND_DATAA& entry)>& visit) {
  return ForEachFolderEntryW(WidePath(pattern), [&visit](const WIN32_FIND_DATAW& wide) {
    // A name the program could not name again is not one it can use.
    const std::optional<std::string> name = ExactNarrowName(wide.cFileName);
    if (!name || name->size() >= MAX_PATH) return true;
    WIN32_FIND_DATAA entry{};
    entry.dwFileAttributes = wide.dwFileAttributes;
    entry.ftCreationTime = wide.ftCreationTime;
    entry.ftLastAccessTime = wide.ftLastAccessTime;
    entry.ftLastWriteTime = wide.ftLastWriteTime;
    entry.nFileSizeHigh = wide.nFileSizeHigh;
    entry.nFileSizeLow = wide.nFileSizeLow;
    entry.dwReserved0 = wide.dwReserved0;
    entry.dwReserved1 = wide.dwReserved1;
    std::memcpy(entry.cFileName, name->c_str(), name->size() + 1);
    return visit(entry);
  });
}

namespace {

// "MS Sans Serif" (or another face) at a size in points, as the program's
// windows use it.
HFONT MakeFont(const char* face, double points, bool bold) {
  const WindowDC screen;
  const int height =
      -MulDiv(static_cast<int>(points * 100 + 0.5), GetDeviceCaps(screen.Get(), LOGPIXELSY), 7200);
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

struct OwnedFonts {
  Font sansSerif825{MakeFont("MS Sans Serif", 8.25, false)};
  Font sansSerif975{MakeFont("MS Sans Serif", 9.75, false)};
  Font sansSerif135Bold{MakeFont("MS Sans Serif", 13.5, true)};
  Font sansSerif18Bold{MakeFont("MS Sans Serif", 18, true)};
  Font smallFonts6{MakeFont("Small Fonts", 6, false)};
  UiFonts view{sansSerif825.Get(), sansSerif975.Get(), sansSerif135Bold.Get(), sansSerif18Bold.Get(),
               smallFonts6.Get()};
};

}  // namespace

const UiFonts& ProgramFonts() {
  static const OwnedFonts fonts;
  return fonts.view;
}

}  // namespace corvane::win
