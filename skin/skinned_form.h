// What the skin engine needs to know of a window it skins: its handle, its
// name and its controls. The program's windows describe themselves with it,
// so the engine never has to know them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::skin {

enum class ControlKind {
  CommandButton,
  TextBox,
  ComboBox,
  PictureBox,
  Frame,
  Label,   // no window of its own
  Image,   // no window of its own
  Timer,   // no window of its own
  Menu,    // no window of its own
  Other,
};

struct FormControl {
  ControlKind kind = ControlKind::Other;
  std::string name;
  std::optional<int> index;  // within its control array; none for a single control
  std::string tag;
  HWND handle = nullptr;     // none for a control without a window
};

struct SkinnedForm {
  HWND handle = nullptr;
  std::string name;
  std::vector<FormControl> controls;  // in the form's control order
};

}  // namespace corvane::skin
