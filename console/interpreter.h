// The console's one interpreter: it takes whatever the input line holds,
// hands it to a waiting second stage or matches it against the built-in
// words, and appends the result to the output box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_window.h"
#include "platform/datetime.h"

namespace corvane {

// The places where a prompted command waits for its argument line, in the
// order the pending chain tests them; each indexes its flag in
// PendingArguments.
enum PendingPlace : std::uint8_t {
  PendingDelPath,
  PendingWebsite,
  PendingScriptPath,
  PendingPcName,
  PendingBeepFrequency,
  PendingDelFolder,
  PendingCall,
  PendingBeepDuration,
  PendingPause,
  PendingMsgBox,
  PendingSetVar1,  // PendingSetVar(1) .. PendingSetVar(9), tested in index order
  PendingSetVar2,
  PendingSetVar3,
  PendingSetVar4,
  PendingSetVar5,
  PendingSetVar6,
  PendingSetVar7,
  PendingSetVar8,
  PendingSetVar9,
  PendingPlayWav,
  PendingCopySource,
  PendingRemark,
  PendingRunExe,
  PendingCopyDest,
  PendingCdrom,
  PendingTaskbar,
  PendingDesktopIcons,
};
inline constexpr std::size_t kPendingPlaceCount = PendingDesktopIcons + 1;

// The place of the variable with this index (1 to 9).
constexpr PendingPlace PendingSetVar(int index) {
  if (index < 1 || index > 9) throw std::out_of_range("PendingSetVar: the variables are 1 to 9");
  return static_cast<PendingPlace>(PendingSetVar1 + (index - 1));
}

// The flags of prompted commands waiting for their argument line, one per
// place. Set by the word that prompts (or a stage that asks again) and cleared
// by the second stage that takes the line; the interpreter only reads them.
using PendingArguments = std::array<bool, kPendingPlaceCount>;

class Interpreter {
 public:
  using Action = std::function<void()>;

  // Runs deeper than this are refused as an error of that run.
  static constexpr int kMaxNesting = 100;

  Interpreter(ConsoleWindow& window, Clock& clock);

  // Interprets what the input line holds now.
  void ExecuteCommand();

  // State shared by every run, nested or not.
  bool ConsoleActive = true;
  std::string LastCommand;
  PendingArguments Pending{};

  // Places other parts of the console fill; an empty place is passed over.
  Action RunScriptPath;    // takes a typed script path (early test and chain)
  Action FindExtCommand;   // looks the line up among the ExtCommands
  void SetSecondStage(PendingPlace place, Action stage);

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

  ConsoleWindow& window_;
  Clock& clock_;
  int depth_ = 0;
  bool nestingRefused_ = false;
  std::array<Action, kPendingPlaceCount> stages_;
  struct Word {
    std::string word;
    Action action;
  };
  std::vector<Word> words_;
};

}  // namespace corvane
