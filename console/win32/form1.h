// The console window: input line, output box, buttons, dropdown and digit
// keys, each feeding a line to the interpreter.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/interpreter.h"
#include "console/win32/os_services_win.h"
#include "platform/win32/clock_win.h"
#include "platform/win32/events.h"
#include "platform/win32/timer.h"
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

class Form1 : public ConsoleHost {
 public:
  // Creates the window with its controls, not yet shown. The program folder
  // is where the console keeps its files (the folder of the program itself
  // unless a test gives another).
  explicit Form1(std::string programFolder = std::string());
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND Text1() const { return text1_; }
  HWND Text2() const { return text2_; }
  HWND OutputScrollBar() const { return outputScroll_; }
  HWND Text3() const { return text3_; }
  HWND Label1() const { return label1_; }
  HWND Combo1() const { return combo1_; }
  HWND Command(int n) const;  // Command1 .. Command6
  HWND Image(int n) const { return images_[n - 1]; }

  Console& console() { return *console_; }
  Interpreter& Interp() { return console_->Interp(); }
  void ExecuteCommand() { console_->Interp().ExecuteCommand(); }

  Form7* ConfigWindow() const { return form7_.get(); }
  Form4* ScriptEditor() const { return form4_.get(); }
  // Loads the script editor and shows it modeless, or brings it back as it was.
  void ShowScriptEditor() override;
  Splash* SplashWindow() const { return splash_.get(); }
  void UnloadSplash();

  // The small windows: each loaded when first opened, null until then.
  frmTip* TipWindow() const { return tipWindow_.get(); }
  Form2* AboutWindow() const { return form2_.get(); }
  Form5* StartupOptionsWindow() const { return form5_.get(); }
  Form6* StartupScriptChooser() const { return form6_.get(); }
  Form3* ScreenCapWindow() const { return form3_.get(); }
  void ShowAboutWindow() override;
  void ShowTipOfTheDay() override;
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

  // Filled by the windows they open; empty until then.
  std::function<void()> OnTipsButton;
  std::function<void()> OnConfigButton;
  std::function<void()> OnAboutMenu;
  std::function<void()> OnTipsMenu;
  std::function<void()> OnOtherHelpMenu;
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
  WindowHandle OwnerWindow() override { return hwnd_; }
  void SetBackColor(std::uint32_t colour) override;
  void FormDefMode() override;
  void ShowConfigWindow() override;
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
  void FlushOutput();
  void FlushInput();
  void FlushScript();
  // Whether something the console wrote has not reached its control yet.
  bool HasPendingWork() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Text1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Text2Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void PlaceOutputScroll();
  void SyncOutputScroll();
  void ScrollOutput(int request);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleInputLineMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleOutputBoxMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code);
  void CreateControls();
  void OnLoop(LoopMoment moment, const MSG* message);
  void ApplySkinColors(std::int16_t iStyle);
  void ArmWake();
  void OnWake();
  HBRUSH TaggedControlBrush(HWND control, HDC dc);

  HWND hwnd_ = nullptr;
  HWND text1_ = nullptr;
  HWND text2_ = nullptr;
  HWND text3_ = nullptr;
  HWND label1_ = nullptr;
  HWND combo1_ = nullptr;
  std::array<HWND, 6> commands_{};
  std::array<HWND, 9> images_{};
  std::array<HBITMAP, 9> digitBitmaps_{};
  HFONT boxFont_ = nullptr;
  HFONT controlFont_ = nullptr;
  HFONT largeFont_ = nullptr;  // the larger layout's bold 18 points
  HBRUSH backBrush_ = nullptr;  // null: the button face
  bool busy_ = false;
  WNDPROC text1OldProc_ = nullptr;

  // Appends wait here and reach the box together, so that a run of lines
  // costs one update instead of one per piece.
  std::string pendingOutput_;
  ULONGLONG lastFlush_ = 0;
  ULONGLONG flushEveryMs_ = 100;
  bool caretAtEnd_ = false;
  bool flushingOutput_ = false;
  // Pending work wakes the window through a timer of its own: a line run
  // from a message sent by another program ends inside GetMessage, which
  // then goes on waiting, and nothing else would bring the controls up to date.
  bool wakeArmed_ = false;

  // The output box's own scroll bar, brought up to date with the box when
  // idle and, while work runs, paced by what an update costs.
  HWND outputScroll_ = nullptr;
  WNDPROC text2OldProc_ = nullptr;
  int outputLineHeight_ = 1;
  std::array<int, 3> scrollShown_{-1, -1, -1};  // page, lines, first line
  ULONGLONG lastScrollSync_ = 0;
  bool scrollStale_ = false;  // the box changed since the bar last followed it
  ULONGLONG scrollEveryMs_ = 1000;

  // The input line as the console last wrote or read it. The control is
  // written when the user could see or touch it, and read again only after
  // it changed on its own (typing, pasting, another program).
  std::string input_;
  bool inputFromControl_ = true;
  bool inputToControl_ = false;
  bool writingInput_ = false;
  bool text1Focused_ = false;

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
  std::unique_ptr<Form7> form7_;
  std::unique_ptr<Form4> form4_;
  std::unique_ptr<Splash> splash_;

  std::unique_ptr<SkinPictures> skinPictures_;
  std::shared_ptr<skin::cNeoClass> skinEngine_;
  // Colours a skin gave to controls tagged for them.
  struct TaggedColours {
    HWND control;
    COLORREF text;
    COLORREF back;
    HBRUSH brush;
  };
  std::vector<TaggedColours> taggedColours_;
  std::unique_ptr<frmTip> tipWindow_;
  std::unique_ptr<Form2> form2_;
  std::unique_ptr<Form5> form5_;
  std::unique_ptr<Form6> form6_;
  std::unique_ptr<Form3> form3_;
};

}  // namespace corvane::win
