// The console's one interpreter: it takes whatever the input line holds,
// hands it to a waiting second stage or matches it against the table of
// command words, and appends the result to the output box. Also the places
// where a prompted command waits for its argument line, and the row that
// describes one command word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

using Action = std::function<void()>;

// A further argument that a word's second stage asks for: the place where it
// waits and the stage that takes it.
struct NextArgument {
  PendingPlace waits;
  Action stage;
};

// One command word, all it does in one row.
struct CommandWord {
  std::string word{};  // lower case; the whole line must equal it
  // The prompt text, shown as " - [prompt]"; a word without an action of its
  // own prints it and sets the flag of the place where it waits.
  std::string prompt{};
  std::optional<PendingPlace> waits{};  // where the word waits for its argument
  Action action{};                      // what the word does, if more than prompting
  Action stage{};                       // takes the line while the word waits
  std::optional<NextArgument> next{};   // a further argument its stage asks for
};

class Interpreter {
 public:
  // Runs deeper than this are refused as an error of that run.
  static constexpr int kMaxNesting = 100;

  // The words are matched in the order given. A table that cannot work
  // throws std::logic_error here (see AddWord).
  Interpreter(ConsoleWindow& window, Clock& clock, std::vector<CommandWord> words = {});
  // The prompting words' actions hold on to this interpreter.
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Interprets what the input line holds now, as a typed line; a source
  // feeds its lines through LineSource::RunLine.
  void ExecuteCommand();

  // State shared by every run, nested or not.
  bool ConsoleActive = true;
  std::string LastCommand;
  PendingArguments Pending{};

  // Looks the line up among the ExtCommands, for every non-empty line; may
  // rewrite the line and set PendingScriptPath. Left empty, no lookup is made.
  Action FindExtCommand;

  // Adds a row at the end of the table. Throws std::logic_error when the row
  // cannot work: a word already there, a word with capitals (the line is
  // lower-cased before matching), a word that neither acts nor waits, a prompt
  // on a word with an action of its own, a waiting place without a stage or a
  // stage without one, or a place another row already serves.
  void AddWord(CommandWord row);
  void AddWord(std::string word, Action action);

  // Throws std::logic_error when a waiting place has no row to serve it. The
  // chain passes over such a place, so a complete table is checked once built.
  void RequireEveryPlaceServed() const;

  std::vector<std::string> WordList() const;

  int Depth() const { return depth_; }

  // A script or ExtCommand file, a variable or "last" feeding the
  // interpreter its stored lines, for as long as the object lives. Sources
  // nest as the runs do. A run refused at the depth limit reports its error;
  // when the chain of sources then holds one twice, the outermost such
  // source and every source below it end: each runs none of its remaining
  // lines and finishes as usual. So a runaway ends where it repeats, and
  // everything around it runs on. A source that ended so is remembered until
  // the typed line it ran in is done: started again meanwhile, it runs none
  // of its lines, so each source runs away at most once per typed line. A
  // line typed meanwhile is a typed line of its own.
  class LineSource {
   public:
    // Equal identities name the same source.
    LineSource(Interpreter& interp, std::string identity);
    ~LineSource();
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // True once this source is to run no further lines.
    bool Ending() const;

    // Interprets what the input line holds now as this source's next line.
    // An ending source runs nothing and empties the input line, as a run
    // leaves it.
    void RunLine() const;

   private:
    Interpreter& interp_;
    std::size_t index_;
  };

 private:
  struct Source {
    std::string identity;
    bool ending = false;
  };

  // The interpreter's frame; a line no source fed is a typed one.
  void Interpret(bool typed);
  bool RunPendingStage();
  void Dispatch();
  void CommonTail();
  void EndRepetition();

  ConsoleWindow& window_;
  Clock& clock_;
  int depth_ = 0;
  std::vector<Source> sources_;  // the chain of sources, outermost first
  std::set<std::string> ended_;  // sources that ran away during this typed line
  std::array<Action, kPendingPlaceCount> stages_;  // the stage serving each place
  std::vector<CommandWord> words_;
};

}  // namespace corvane
