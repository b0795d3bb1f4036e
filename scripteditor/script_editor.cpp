#include "scripteditor/script_editor.h"

#include "console/scripts.h"
#include "platform/runtime_error.h"
#include "platform/textfile.h"

namespace corvane {

const std::vector<std::string>& SubCommandTemplates() {
  static const std::vector<std::string> templates = [] {
    std::vector<std::string> list;
    for (int n = 1; n <= 9; ++n) list.push_back("setvar" + std::to_string(n) + "\r\nvalue here");
    const char* const rest[] = {
        "delpath\r\npath here",
        "cdrom\r\nopen/close",
        "taskbar\r\nshow/hide",
        "dicons\r\nshow/hide",
        "copyfile\r\nsource path\r\ndestination path",
        "playwav\r\npath to .wav file",
        "runexe\r\npath to file",
        "pcname\r\npc name",
        "pause\r\nseconds to pause",
        "msgbox\r\nwhat it should say",
        "beep\r\nfrequency\r\nduration",
        "call\r\nwindows program to call",
        "delfolder\r\npath to folder",
        "website\r\naddress",
    };
    for (const char* entry : rest) list.emplace_back(entry);
    return list;
  }();
  return templates;
}

std::string ScripterHelpText() {
  return "The Corvane scripter is used to make files that can be executed withing Corvane. To "
         "make a Corvane script, put commands on separate lines, going down in the order that "
         "you want them to be executed. If you have any questions about Corvane or the "
         "scripter, please email me at "
         "corvane.author@example.com";
}

std::string FileCaption(const std::string& path) { return "Corvane Script - " + path; }

std::string ExtCommandOpenPath(const std::string& programFolder, const std::string& name) {
  return programFolder + "\\system\\extcommands\\" + name;
}

std::string ExtCommandSavePath(const std::string& programFolder, const std::string& name) {
  return programFolder + "\\System\\ExtCommands\\" + name;
}

namespace {

// The digit that ends a serial or parallel port's name: 0 to 9, and the
// superscripts one, two and three.
bool IsPortDigit(char16_t d) {
  return (d >= u'0' && d <= u'9') || d == u'\u00B9' || d == u'\u00B2' || d == u'\u00B3';
}

// Windows opens a device, not a file, for these names, whatever their
// letter case and extension, and with blanks before the extension.
bool IsDeviceName(std::u16string_view name) {
  std::u16string base(name.substr(0, name.find(u'.')));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (char16_t& c : base) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (base == u"con" || base == u"prn" || base == u"aux" || base == u"nul") return true;
  if (base == u"conin$" || base == u"conout$") return true;
  return base.size() == 4 && (base.compare(0, 3, u"com") == 0 || base.compare(0, 3, u"lpt") == 0) &&
         IsPortDigit(base[3]);
}

}  // namespace

bool IsExtCommandName(std::u16string_view name) {
  if (name.find_first_of(u"\\/:") != std::u16string_view::npos) return false;
  if (IsDeviceName(name)) return false;
  // Windows drops trailing dots and blanks, so such a name is "." or "..".
  return name.empty() || name.find_first_not_of(u". ") != std::u16string_view::npos;
}

std::string ReadScriptFile(const std::string& path) {
  std::string text;
  TextFileReader file(path);
  while (!file.AtEnd()) {
    text += file.ReadLine();
    text += "\r\n";
  }
  // The text box ends its text at a NUL: the rest would not show, and a
  // later save would drop it.
  if (text.find('\0') != std::string::npos) {
    throw RuntimeError(kErrInvalidCall, "Corvane",
                       "The file holds a NUL character, which the text box cannot show");
  }
  return text;
}

void WriteScriptFile(const std::string& path, std::string_view text) {
  TextFileWriter file(path);
  file.WriteLine(text);
  file.Close();
}

std::vector<std::string> CopyExtCommandNames(const std::vector<std::string>& listing,
                                             std::vector<std::string>& table) {
  std::vector<std::string> copied;
  // The names are counted in a 16-bit number, which a longer listing overflows.
  if (listing.size() > 32767) return copied;
  for (const std::string& name : listing) {
    if (copied.size() >= table.size() || copied.size() >= kExtCommandSlots) break;
    table[copied.size()] = name;
    copied.push_back(name);
  }
  return copied;
}

}  // namespace corvane
