// The console's one interpreter: it takes whatever the input line holds,
// hands it to a waiting second stage or matches it against the built-in
// words, and appends the result to the output box.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/console_window.h"
#include "platform/datetime.h"

namespace corvane {

// The places of the pending chain, in the order they are tested.
enum class PendingPlace {
  DelPath,
  Website,
  ScriptPath,
  PcName,
  BeepFrequency,
  DelFolder,
  Call,
  BeepDuration,
  Pause,
  MsgBox,
  SetVar,  // PendingSetVar 1..9, tested in index order
  PlayWav,
  CopySource,
  Remark,
  RunExe,
  CopyDest,
  Cdrom,
  Taskbar,
  DesktopIcons,
};

// The flags of prompted commands waiting for their argument line.
struct PendingArguments {
  bool PendingDelPath = false;
  bool PendingWebsite = false;
  bool PendingScriptPath = false;
  bool PendingPcName = false;
  bool PendingBeepFrequency = false;
  bool PendingDelFolder = false;
  bool PendingCall = false;
  bool PendingBeepDuration = false;
  bool PendingPause = false;
  bool PendingMsgBox = false;
  std::array<bool, 10> PendingSetVar{};  // indices 1..9; 0 unused
  bool PendingPlayWav = false;
  bool PendingCopySource = false;
  bool PendingRemark = false;
  bool PendingRunExe = false;
  bool PendingCopyDest = false;
  bool PendingCdrom = false;
  bool PendingTaskbar = false;
  bool PendingDesktopIcons = false;
};

class Interpreter {
 public:
  using Action = std::function<void()>;
  using SetVarStage = std::function<void(int index)>;

  // Runs deeper than this are refused as an error of that run.
  static constexpr int kMaxNesting = 100;

  Interpreter(ConsoleWindow& window, Clock& clock);

  // Interprets what the input line holds now.
  void ExecuteCommand();

  // State shared by every run, nested or not.
  bool ConsoleActive = true;
  std::string LastCommand;
  PendingArguments Pending;

  // Places other parts of the console fill; an empty place is passed over.
  Action RunScriptPath;    // takes a typed script path (early test and chain)
  Action FindExtCommand;   // looks the line up among the ExtCommands
  void SetSecondStage(PendingPlace place, Action stage);
  SetVarStage SetVarSecondStage;  // the second stage of setvar1..setvar9

  // The built-in words, matched in table order against the lower-cased line.
  void AddWord(std::string word, Action action);
  // Gives a word its action (a word whose routine comes with a later window).
  void SetWordAction(const std::string& word, Action action);
  std::vector<std::string> WordList() const;

  int Depth() const { return depth_; }

  // Once a run has been refused for its depth, every run on the way down ends
  // through its own error path, so a line that runs itself many times still
  // ends after about the depth's number of runs. Routines that run lines
  // nested call this after each one; it raises the error when the refusal
  // happened. The next outermost run starts afresh.
  void EndIfNestingRefused() const;

 private:
  bool RunPendingStage();
  void Dispatch();
  void CommonTail();
  bool& FlagAt(PendingPlace place);

  ConsoleWindow& window_;
  Clock& clock_;
  int depth_ = 0;
  bool nestingRefused_ = false;
  std::array<Action, 19> stages_;
  struct Word {
    std::string word;
    Action action;
  };
  std::vector<Word> words_;
};

}  // namespace corvane
