#include "platform/datetime.h"

#include <cstdio>
#include <vector>

namespace corvane {
namespace {

enum class Part { kText, kDay, kMonth, kMinute, kYear, kHour, kSecond };

struct Token {
  Part part = Part::kText;
  int width = 1;       // 1 = no padding, 2 or 4 = zero padded to that width
  std::string text;    // for kText
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t RunLength(std::string_view picture, std::size_t at) {
  std::size_t end = at;
  while (end < picture.size() && Lower(picture[end]) == Lower(picture[at])) ++end;
  return end - at;
}

void AppendText(std::vector<Token>& tokens, std::string_view text) {
  if (tokens.empty() || tokens.back().part != Part::kText) tokens.push_back(Token{});
  tokens.back().text.append(text);
}

std::vector<Token> Tokenize(std::string_view picture) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < picture.size()) {
    char c = picture[i];
    if (c == '"') {
      std::size_t close = picture.find('"', i + 1);
      if (close == std::string_view::npos) close = picture.size();
      AppendText(tokens, picture.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < picture.size()) AppendText(tokens, picture.substr(i + 1, 1));
      i += 2;
      continue;
    }
    std::size_t run = RunLength(picture, i);
    Part part = Part::kText;
    int width = 1;
    std::size_t used = 1;
    switch (Lower(c)) {
      case 'd': part = Part::kDay; break;
      case 'm': part = Part::kMonth; break;
      case 'n': part = Part::kMinute; break;
      case 'h': part = Part::kHour; break;
      case 's': part = Part::kSecond; break;
      case 'y':
        // Only yy and yyyy mean a year; a stray y stays as written.
        if (run >= 4) { part = Part::kYear; width = 4; used = 4; }
        else if (run >= 2) { part = Part::kYear; width = 2; used = 2; }
        break;
      default: break;
    }
    if (part == Part::kText) {
      AppendText(tokens, picture.substr(i, 1));
      ++i;
      continue;
    }
    if (part != Part::kYear && run >= 2) { width = 2; used = 2; }
    tokens.push_back(Token{part, width, {}});
    i += used;
  }
  return tokens;
}

// "m" means minutes next to a time: right after an hour or right before seconds,
// looking past any literal text between them.
void ResolveMinutes(std::vector<Token>& tokens) {
  Part previous = Part::kText;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    if (token.part == Part::kText) continue;
    if (token.part == Part::kMonth) {
      Part next = Part::kText;
      for (std::size_t j = i + 1; j < tokens.size() && next == Part::kText; ++j) next = tokens[j].part;
      if (previous == Part::kHour || next == Part::kSecond) token.part = Part::kMinute;
    }
    previous = token.part;
  }
}

void AppendNumber(std::string& out, int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  out += buffer;
}

}  // namespace

std::string FormatDateTime(const DateTime& when, std::string_view picture) {
  std::vector<Token> tokens = Tokenize(picture);
  ResolveMinutes(tokens);
  std::string out;
  for (const Token& token : tokens) {
    switch (token.part) {
      case Part::kText: out += token.text; break;
      case Part::kDay: AppendNumber(out, when.day, token.width); break;
      case Part::kMonth: AppendNumber(out, when.month, token.width); break;
      case Part::kMinute: AppendNumber(out, when.minute, token.width); break;
      case Part::kHour: AppendNumber(out, when.hour, token.width); break;
      case Part::kSecond: AppendNumber(out, when.second, token.width); break;
      case Part::kYear:
        AppendNumber(out, token.width == 2 ? when.year % 100 : when.year, token.width);
        break;
    }
  }
  return out;
}

float SecondsSinceMidnight(const DateTime& when) {
  double seconds = when.hour * 3600.0 + when.minute * 60.0 + when.second +
                   when.millisecond / 1000.0;
  return static_cast<float>(seconds);
}

}  // namespace corvane
