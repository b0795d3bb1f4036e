// The interpreter's frame, its pending chain and its table of command words.
#include "console/interpreter.h"

#include <utility>

#include "platform/runtime_error.h"

namespace corvane {

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

constexpr const char* kErrorNote = " - (Error)";

[[noreturn]] void FailOutOfStack() { throw RuntimeError(kErrOutOfStack, "Corvane", "Out of stack space"); }

[[noreturn]] void RefuseRow(const std::string& word, const std::string& why) {
  throw std::logic_error("command word \"" + word + "\": " + why);
}

}  // namespace

Interpreter::Interpreter(ConsoleWindow& window, Clock& clock, std::vector<CommandWord> words)
    : window_(window), clock_(clock) {
  for (CommandWord& row : words) AddWord(std::move(row));
}

void Interpreter::AddWord(CommandWord row) {
  const std::string& word = row.word;
  if (word.empty()) RefuseRow(word, "a word cannot be empty");
  if (LowerAscii(word) != word) RefuseRow(word, "the line is lower-cased first, so capitals never match");
  for (const CommandWord& w : words_) {
    if (w.word == word) RefuseRow(word, "the word is already in the table");
  }
  if (!row.action && !row.waits) RefuseRow(word, "the word neither acts nor waits for an argument");
  if (!row.prompt.empty() && row.action) RefuseRow(word, "a word with an action of its own prints no prompt");
  if (row.stage && !row.waits) RefuseRow(word, "it has a stage but no place to wait at");
  if (row.next && !row.waits) RefuseRow(word, "a further argument needs a first one");

  // Every place is checked before any is taken, so a refused row leaves no trace.
  std::vector<std::pair<PendingPlace, const Action*>> serves;
  if (row.waits) serves.emplace_back(*row.waits, &row.stage);
  if (row.next) serves.emplace_back(row.next->waits, &row.next->stage);
  for (std::size_t i = 0; i < serves.size(); ++i) {
    const auto [place, stage] = serves[i];
    if (place >= kPendingPlaceCount) RefuseRow(word, "its waiting place is not one of the chain's");
    if (!*stage) RefuseRow(word, "it waits for an argument but has no stage to take it");
    if (stages_[place] || (i > 0 && serves[0].first == place)) {
      RefuseRow(word, "its waiting place is already served");
    }
  }
  for (const auto& [place, stage] : serves) stages_[place] = *stage;

  if (!row.action) {
    // A word that only prompts: its flag, then its prompt.
    const PendingPlace place = *row.waits;
    const std::string prompt = row.prompt.empty() ? std::string() : " - [" + row.prompt + "]";
    row.action = [this, place, prompt] {
      Pending[place] = true;
      if (!prompt.empty()) window_.AppendOutput(prompt);
    };
  }
  words_.push_back(std::move(row));
}

void Interpreter::AddWord(std::string word, Action action) {
  CommandWord row;
  row.word = std::move(word);
  row.action = std::move(action);
  AddWord(std::move(row));
}

void Interpreter::RequireEveryPlaceServed() const {
  for (std::size_t place = 0; place < kPendingPlaceCount; ++place) {
    if (!stages_[place]) {
      throw std::logic_error("command words: no word serves waiting place " + std::to_string(place + 1) +
                             " of the pending chain");
    }
  }
}

std::vector<std::string> Interpreter::WordList() const {
  std::vector<std::string> list;
  list.reserve(words_.size());
  for (const CommandWord& w : words_) list.push_back(w.word);
  return list;
}

// Hands the line to the first waiting second stage, in the order of the
// places. A flag whose place no word serves is passed over.
bool Interpreter::RunPendingStage() {
  for (std::size_t place = 0; place < kPendingPlaceCount; ++place) {
    if (Pending[place] && stages_[place]) {
      const Action stage = stages_[place];  // the table may grow while it runs
      stage();
      return true;
    }
  }
  return false;
}

void Interpreter::Dispatch() {
  const std::string word = LowerAscii(window_.InputText());
  for (const CommandWord& w : words_) {
    if (w.word == word) {
      const Action action = w.action;  // the table may grow while it runs
      action();
      return;
    }
  }
  window_.AppendOutput("(Unknown Command)");
}

void Interpreter::CommonTail() {
  LastCommand = window_.InputText();
  window_.SetInputText("");
  window_.MoveOutputCaretToEnd();
  window_.FocusInput();
  window_.ProcessPendingEvents();
  window_.MoveOutputCaretToEnd();
  window_.FocusInput();
  window_.MoveOutputCaretToEnd();
}

Interpreter::LineSource::LineSource(Interpreter& interp, std::string identity)
    : interp_(interp), index_(interp.sources_.size()) {
  const bool ranAway = interp_.ended_.count(identity) != 0;
  interp_.sources_.push_back({std::move(identity), ranAway});
}

// Sources end in the reverse order of their start, as the runs do.
Interpreter::LineSource::~LineSource() { interp_.sources_.resize(index_); }

bool Interpreter::LineSource::Ending() const { return interp_.sources_[index_].ending; }

void Interpreter::LineSource::RunLine() const {
  if (Ending()) {
    // Nothing runs; the input line is left empty, as a run leaves it.
    interp_.window_.SetInputText("");
    return;
  }
  interp_.Interpret(false);
}

// The repetition starts at the outermost source that occurs again below it;
// the sources above it are each on the chain once, so they run on.
void Interpreter::EndRepetition() {
  for (std::size_t outer = 0; outer < sources_.size(); ++outer) {
    for (std::size_t inner = outer + 1; inner < sources_.size(); ++inner) {
      if (sources_[inner].identity == sources_[outer].identity) {
        for (std::size_t ending = outer; ending < sources_.size(); ++ending) {
          sources_[ending].ending = true;
          ended_.insert(sources_[ending].identity);
        }
        return;
      }
    }
  }
}

void Interpreter::ExecuteCommand() { Interpret(true); }

void Interpreter::Interpret(bool typed) {
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(depth_);

  // A typed line starts with no source ended; the line it interrupted gets
  // back the ones that had ended in it.
  struct TypedLine {
    std::set<std::string>& ended;
    const bool typed;
    std::set<std::string> outer;
    TypedLine(std::set<std::string>& e, bool t) : ended(e), typed(t) {
      if (typed) outer = std::exchange(ended, {});
    }
    ~TypedLine() {
      if (typed) ended = std::move(outer);
    }
    TypedLine(const TypedLine&) = delete;
    TypedLine& operator=(const TypedLine&) = delete;
  };

  try {
    if (depth_ > kMaxNesting) {
      EndRepetition();
      FailOutOfStack();
    }
    const TypedLine line(ended_, typed);
    window_.MoveOutputCaretToEnd();
    window_.SetStatusText("Last Command Entered: " + clock_.NowText());
    if (ConsoleActive) window_.SetCaption("Corvane");
    window_.ProcessPendingEvents();

    if (window_.InputText().empty()) return;

    // A typed script path is taken first, even while the console is inactive.
    if (Pending[PendingScriptPath] && stages_[PendingScriptPath]) {
      const Action stage = stages_[PendingScriptPath];
      stage();
      return;
    }

    if (FindExtCommand) FindExtCommand();

    if (!ConsoleActive) return;

    window_.AppendOutput("\r\n");

    if (RunPendingStage()) return;

    window_.AppendOutput(" - " + window_.InputText());
    Dispatch();
    CommonTail();
  } catch (...) {
    try {
      window_.AppendOutput(kErrorNote);
    } catch (...) {
      // Nothing more can be reported; the console carries on.
    }
  }
}

}  // namespace corvane
