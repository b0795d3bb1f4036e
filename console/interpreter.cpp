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

}  // namespace

Interpreter::Interpreter(ConsoleWindow& window, Clock& clock)
    : window_(window), clock_(clock) {}

void Interpreter::SetSecondStage(PendingPlace place, Action stage) {
  stages_[static_cast<size_t>(place)] = std::move(stage);
}

void Interpreter::AddWord(std::string word, Action action) {
  words_.push_back({std::move(word), std::move(action)});
}

void Interpreter::SetWordAction(const std::string& word, Action action) {
  for (Word& w : words_) {
    if (w.word == word) {
      w.action = std::move(action);
      return;
    }
  }
  AddWord(word, std::move(action));
}

std::vector<std::string> Interpreter::WordList() const {
  std::vector<std::string> list;
  list.reserve(words_.size());
  for (const Word& w : words_) list.push_back(w.word);
  return list;
}

// Hands the line to the first waiting second stage, in the order of the
// places. A flag whose stage is not there yet is passed over.
bool Interpreter::RunPendingStage() {
  for (std::size_t place = 0; place < kPendingPlaceCount; ++place) {
    // Copy: the stage may replace itself while it runs.
    const Action stage = place == PendingScriptPath ? RunScriptPath : stages_[place];
    if (Pending[place] && stage) {
      stage();
      return true;
    }
  }
  return false;
}

void Interpreter::Dispatch() {
  const std::string word = LowerAscii(window_.InputText());
  for (const Word& w : words_) {
    if (w.word == word) {
      Action action = w.action;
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

void Interpreter::EndIfNestingRefused() const {
  if (nestingRefused_) FailOutOfStack();
}

void Interpreter::ExecuteCommand() {
  struct DepthGuard {
    Interpreter& interp;
    explicit DepthGuard(Interpreter& i) : interp(i) { ++interp.depth_; }
    ~DepthGuard() {
      if (--interp.depth_ == 0) interp.nestingRefused_ = false;
    }
  } guard(*this);

  try {
    // A run started while the runs above a refused one are ending is refused too.
    if (depth_ > kMaxNesting || nestingRefused_) {
      nestingRefused_ = true;
      FailOutOfStack();
    }
    window_.MoveOutputCaretToEnd();
    window_.SetStatusText("Last Command Entered: " + clock_.NowText());
    if (ConsoleActive) window_.SetCaption("Corvane");
    window_.ProcessPendingEvents();

    if (window_.InputText().empty()) return;

    if (Pending[PendingScriptPath] && RunScriptPath) {
      RunScriptPath();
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
