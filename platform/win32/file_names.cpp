/*
 * Converts names between the program's code page and the file system's wide characters, and builds
 * full paths. WidePath converts narrow text to wide. ExactNarrowName goes the other way and
 * converts the result back, keeping a name only when it comes back unchanged. StandsAsWritten
 * decides which paths WholePath and FullFolder pass through as they are; the others get the "\\?\"
 * prefix or are made full by the system.
 */
#include "platform/win32/file_names.h"

namespace corvane::win {

std::wstring WidePath(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A failed conversion gives empty text, the same as empty input.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::optional<std::string> ExactNarrowName(std::wstring_view name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return std::nullopt;
  const int size = static_cast<int>(name.size());
  // UTF-8 knows no stand-ins, and takes no flag that asks for none.
  const bool utf8 = GetACP() == CP_UTF8;
  // With UTF-8 the default-character pointer must be null, so the flag rejects invalid characters
  // instead; other code pages report any default character through standIn.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int bytes = WideCharToMultiByte(CP_ACP, flags, name.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  BOOL standIn = FALSE;
  WideCharToMultiByte(CP_ACP, flags, name.data(), size, narrow.data(), bytes, nullptr, utf8 ? nullptr : &standIn);
  if (standIn) return std::nullopt;
  // Read back, it must be the same name.
  const int back = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.data(), bytes, nullptr, 0);
  // A count that differs already means another name, before any character is compared.
  if (back != size) return std::nullopt;
  std::wstring again(static_cast<std::size_t>(back), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.data(), bytes, again.data(), back);
  if (again != name) return std::nullopt;
  return narrow;
}

bool StaysInFolder(std::wstring_view name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

bool StandsAsWritten(std::wstring_view path) {
  return path.substr(0, 4) == L"\\\\?\\" || path.substr(0, 4) == L"\\??\\";
}

std::wstring WholePath(const std::wstring& fullPath) {
  if (StandsAsWritten(fullPath) || fullPath.rfind(L"\\\\.\\", 0) == 0) {
    return fullPath;
  }
  // A UNC path such as "\\srv\share\a" becomes "\\?\UNC\srv\share\a".
  if (fullPath.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + fullPath.substr(2);
  return L"\\\\?\\" + fullPath;
}

std::wstring FullFolder(const std::wstring& folder) {
  // The system takes these as they stand; a full path would drop a last
  // name's trailing dots and blanks (Wine's does), naming that folder's twin.
  if (StandsAsWritten(folder)) {
    return folder.back() == L'\\' ? folder : folder + L'\\';
  }
  // An empty folder becomes ".", so the current folder is made full.
  const std::wstring asked = folder.empty() ? std::wstring(L".") : folder;
  const DWORD needed = GetFullPathNameW(asked.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(asked.c_str(), needed, full.data(), nullptr);
  // The first count includes the terminating NUL and the second does not; a second count that is
  // not smaller means the current folder changed between the calls, so nothing is returned.
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  if (full.back() != L'\\') full += L'\\';
  return full;
}

}  // namespace corvane::win
