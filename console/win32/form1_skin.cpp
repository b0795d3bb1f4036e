// The console window and its skin: the engine that draws its frame, the
// window as the engine sees it, and the colours a skin gives to controls.
#include "console/win32/form1.h"

#include <algorithm>

#include "console/theme.h"
#include "console/win32/skin_catalogue.h"
#include "skin/neoclass.h"

namespace corvane::win {

void Form1::CreateSkinEngine() { skinEngine_ = std::make_shared<skin::cNeoClass>(); }

void Form1::Set_Skin(std::int16_t iStyle) {
  // Each step that fails is passed over and the next one runs.
  const auto step = [](auto&& action) {
    try {
      action();
    } catch (...) {
    }
  };
  // The old engine goes first: its end gives the window back its own
  // procedure and deletes what it drew with.
  step([&] { skinEngine_.reset(); });
  step([&] { skinEngine_ = std::make_shared<skin::cNeoClass>(); });
  step([&] {
    if (skinEngine_) ConfigureSkin(*skinEngine_, *skinPictures_, iStyle);
  });
  step([&] {
    if (skinEngine_ && Handle() != nullptr) skinEngine_->Attach(Describe());
  });
  step([&] { ApplySkinColors(iStyle); });
  step([&] {
    if (Handle() == nullptr) return;
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateWindow(Handle());
  });
}

skin::SkinnedForm Form1::Describe() const {
  using skin::ControlKind;
  skin::SkinnedForm form{Handle(), "Form1", {}};
  const auto add = [&form](ControlKind kind, const char* name, HWND handle) {
    form.controls.push_back(skin::FormControl{kind, name, std::nullopt, std::string(), handle});
  };
  add(ControlKind::CommandButton, "Command5", commands_[4]);
  add(ControlKind::CommandButton, "Command2", commands_[1]);
  add(ControlKind::CommandButton, "Command4", commands_[3]);
  add(ControlKind::CommandButton, "Command3", commands_[2]);
  add(ControlKind::CommandButton, "Command6", commands_[5]);
  add(ControlKind::TextBox, "Text2", output_.Handle());
  add(ControlKind::TextBox, "Text3", text3_);
  add(ControlKind::TextBox, "Text1", input_.Handle());
  add(ControlKind::CommandButton, "Command1", commands_[0]);
  add(ControlKind::ComboBox, "Combo1", combo1_);
  add(ControlKind::Label, "Label1", nullptr);
  for (const char* image : {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image8", "Image9"}) {
    add(ControlKind::Image, image, nullptr);
  }
  for (const char* timer : {"cclick", "Timerstart", "Timerontop", "Timer1"}) add(ControlKind::Timer, timer, nullptr);
  add(ControlKind::Other, "CommonDialog1", nullptr);
  for (const char* menu : {"About", "abt", "hulpizzle", "tipod", "otherhelp"}) add(ControlKind::Menu, menu, nullptr);
  return form;
}

// A skin colours the controls tagged "xa" and "xb". No control of the
// console carries a tag, so on this window the routine changes nothing that
// can be seen; it runs with every skin change all the same, as the window's
// own routine always did, and would colour a tagged control at once.
void Form1::ApplySkinColors(std::int16_t iStyle) {
  const SkinColours colours = SkinColoursFor(iStyle);
  for (const skin::FormControl& control : Describe().controls) {
    std::uint32_t back = 0;
    if (control.tag == "xb") {
      back = colours.backXb;
    } else if (control.tag == "xa") {
      back = colours.backXa;
    } else {
      continue;
    }
    // Only controls with a window of their own take colours.
    if (control.handle == nullptr) continue;
    auto found = std::find_if(taggedColours_.begin(), taggedColours_.end(),
                              [&](const TaggedColours& t) { return t.control == control.handle; });
    if (found == taggedColours_.end()) {
      taggedColours_.push_back(TaggedColours{control.handle, 0, 0, Brush()});
      found = taggedColours_.end() - 1;
    }
    found->text = colours.text;
    found->back = back;
    found->brush.Reset(CreateSolidBrush(back));
    InvalidateRect(control.handle, nullptr, TRUE);
  }
}

HBRUSH Form1::TaggedControlBrush(HWND control, HDC dc) {
  for (const TaggedColours& tagged : taggedColours_) {
    if (tagged.control != control) continue;
    SetTextColor(dc, tagged.text);
    SetBkColor(dc, tagged.back);
    return tagged.brush.Get();
  }
  return nullptr;
}

}  // namespace corvane::win
