// The console window (Form1): its controls, the console's view of them, the
// small windows it opens, and its skin. The parts live in their own files:
// form1.cpp the window and its controls, form1_input.cpp the input paths,
// form1_skin.cpp the skin glue, output_box.* and input_line.* the two boxes
// the console writes.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/interpreter.h"
#include "console/win32/input_line.h"
#include "console/win32/os_services_win.h"
#include "console/win32/output_box.h"
#include "platform/win32/clock_win.h"
#include "platform/win32/events.h"
#include "platform/win32/handles.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"
#include "skin/skinned_form.h"

namespace corvane::skin {
class cNeoClass;
}

namespace corvane::win {

class Form4;
class Form2;
class Form3;
class Form5;
class Form6;
class Form7;
class SkinPictures;
class Splash;
class frmTip;

class Form1 : public Window, public ConsoleHost {
 public:
  // Creates the window with its controls, not yet shown. The program folder
  // is where the console keeps its files (the folder of the program itself
  // unless a test gives another).
  explicit Form1(std::string programFolder = std::string());
  ~Form1() override;

  HWND Text1() const { return input_.Handle(); }
  HWND Text2() const { return output_.Handle(); }
  HWND OutputScrollBar() const { return output_.ScrollBar(); }
  HWND Text3() const { return text3_; }
  HWND Label1() const { return label1_; }
  HWND Combo1() const { return combo1_; }
  HWND Command(int n) const { return commands_[n - 1]; }  // Command1 .. Command6
  HWND Image(int n) const { return images_[n - 1]; }

  Console& console() { return *console_; }
  Interpreter& Interp() { return console_->Interp(); }
  void ExecuteCommand() { console_->Interp().ExecuteCommand(); }

  // The small windows: each loaded when first opened, null until then.
  Form7* ConfigWindow() const { return form7_.get(); }
  Form4* ScriptEditor() const { return form4_.get(); }
  Splash* SplashWindow() const { return splash_.get(); }
  frmTip* TipWindow() const { return tipWindow_.get(); }
  Form2* AboutWindow() const { return form2_.get(); }
  Form5* StartupOptionsWindow() const { return form5_.get(); }
  Form6* StartupScriptChooser() const { return form6_.get(); }
  Form3* ScreenCapWindow() const { return form3_.get(); }
  void UnloadSplash();
  void ShowOtherHelp();
  // Nothing in the program opens these two; they are kept ready.
  void ShowStartupOptions();
  void CaptureScreen();
  // The startup-script windows, loaded (not shown) when they are not.
  Form5& LoadStartupOptions();
  void ShowStartupScriptChooser();

  // Input paths.
  void HandleCommandKeyPress(int& keyAscii);
  void RunDropdownCommand();
  void PressExecuteScriptButton();
  void PressScriptButton();
  void PressSaveLogButton();
  void PressTipsButton();
  void PressConfigButton();
  void PressDigit(int digit);
  void HandleFormKeyDown(int keyCode);
  void RunPostedCommand();
  // How another window posts a command: the line into the input line, then
  // the 1 ms timer runs it once.
  void PostCommand(const std::string& line);

  // How the program ends; tests replace it, the program ends the process.
  std::function<void()> OnEndProgram;

  Timer cclick{1};
  Timer Timerstart{1110};
  Timer Timerontop{1000};
  Timer Timer1{300};

  // ConsoleWindow
  std::string InputText() override;
  void SetInputText(std::string_view text) override;
  void FocusInput() override;
  void AppendOutput(std::string_view text) override;
  std::string OutputText() override;
  void SetOutputText(std::string_view text) override;
  void MoveOutputCaretToEnd() override;
  void SetStatusText(std::string_view text) override;
  void SetCaption(std::string_view text) override;
  void ProcessPendingEvents() override;

  // ConsoleHost
  void CentreOnScreen() override;
  void ShowConsole() override;
  void HideConsole() override;
  void ShowSplash() override;
  void AddDropdownEntries(const std::vector<std::string>& entries) override;
  bool TranslucentForm(std::uint8_t level) override;
  void SetStartTimer(bool enabled) override;
  void SetOnTopTimer(bool enabled) override;
  void RaiseAboveForeground() override;
  void EndProgram() override;
  WindowHandle OwnerWindow() override { return Handle(); }
  void SetBackColor(std::uint32_t colour) override;
  void FormDefMode() override;
  void ShowConfigWindow() override;
  void ShowScriptEditor() override;
  void ShowAboutWindow() override;
  void ShowTipOfTheDay() override;
  std::string ScriptText() override;
  void SetScriptText(std::string_view text) override;
  void SetBusyPointer(bool busy) override;
  void FocusOutput() override;
  void CreateSkinEngine() override;
  void Set_Skin(std::int16_t iStyle) override;

  // The engine that draws the window's frame (none before start-up), and
  // the pictures of the six skins it is given.
  skin::cNeoClass* SkinEngine() const { return skinEngine_.get(); }
  const SkinPictures& Pictures() const { return *skinPictures_; }
  // The window as the skin engine sees it: its controls in the form's order.
  skin::SkinnedForm Describe() const;

  // Bring the controls up to date with what the console wrote to them.
  void FlushOutput() { output_.Flush(); }
  void FlushInput() { input_.Flush(); }
  void FlushScript();
  // Whether something the console wrote has not reached its control yet.
  bool HasPendingWork() const;

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;
  void OnCommand(int id, int code);
  void CreateControls();
  void OnLoop(LoopMoment moment, const MSG* message);
  // The input line and the script box, brought up to date with the output box.
  bool BringCompanions(OutputBox::Bring bring);
  void ApplySkinColors(std::int16_t iStyle);
  HBRUSH TaggedControlBrush(HWND control, HDC dc);

  HWND text3_ = nullptr;
  HWND label1_ = nullptr;
  HWND combo1_ = nullptr;
  std::array<HWND, 6> commands_{};
  std::array<HWND, 9> images_{};
  std::array<Bitmap, 9> digitBitmaps_;
  Brush backBrush_;  // none: the button face
  bool busy_ = false;

  OutputBox output_;
  InputLine input_;

  // The running script's text. The hidden box gets it only when idle: laying
  // out every line of a long script in a box nobody sees costs the run dearly.
  std::string script_;
  bool scriptToControl_ = false;

  int loopHookId_ = 0;
  std::string caption_;
  std::string status_;

  SystemClock clock_;
  WindowsServices os_;
  std::unique_ptr<Console> console_;

  std::unique_ptr<SkinPictures> skinPictures_;
  std::shared_ptr<skin::cNeoClass> skinEngine_;
  // Colours a skin gave to controls tagged for them.
  struct TaggedColours {
    HWND control;
    COLORREF text;
    COLORREF back;
    Brush brush;
  };
  std::vector<TaggedColours> taggedColours_;

  std::unique_ptr<Form7> form7_;
  std::unique_ptr<Form4> form4_;
  std::unique_ptr<Splash> splash_;
  std::unique_ptr<frmTip> tipWindow_;
  std::unique_ptr<Form2> form2_;
  std::unique_ptr<Form5> form5_;
  std::unique_ptr<Form6> form6_;
  std::unique_ptr<Form3> form3_;
};

}  // namespace corvane::win
