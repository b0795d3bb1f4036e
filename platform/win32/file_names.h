// Names of files and folders between the program's code page and the file
// system's own characters. The system's narrow listing turns a name it cannot
// write in the code page into a best-fit look-alike (a full-width "．．＼" comes
// back as "..\"), so what the program lists and then deletes or opens it
// takes in the system's own characters, and a name the program keeps as text
// is one it can name that very entry by again.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace corvane::win {

// The program's text in the file system's characters, every byte as the
// system's narrow calls read it (or as the code page given reads it).
std::wstring WidePath(std::string_view text, UINT codePage = CP_ACP);

// A listed name as the program's text, when that text names the same entry
// again: every character is written in the code page as it stands (no
// best-fit stand-in) and the name does not end in a dot or a blank, which a
// path drops. Otherwise nothing.
std::optional<std::string> ExactNarrowName(std::wstring_view name);

// Whether a listed name, put after its folder and a separator, names an
// entry of that folder: not empty, not "." or "..", and no separator or colon
// in it.
bool StaysInFolder(std::wstring_view name);

// Whether the system takes a path as it stands ("\\?\..." or "\??\..."):
// no dot, blank or ".." in it is resolved away.
bool StandsAsWritten(std::wstring_view path);

// A full path as the system takes it when given it whole: "\\?\C:\..." or
// "\\?\UNC\server\share\...", so that no dot, blank or ".." in a name is
// resolved away. A path already in that form, or a device's ("\\.\"), stays
// as it is.
std::wstring WholePath(const std::wstring& fullPath);

// The full form of a folder (the current one for an empty text), ending in a
// separator; empty when it cannot be made. A folder the system takes as it
// stands ("\\?\...", "\??\...") stays as it is.
std::wstring FullFolder(const std::wstring& folder);

}  // namespace corvane::win
