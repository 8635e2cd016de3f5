#include "platform/RunProgram.h"

namespace tavrin {

namespace {

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Backslashes stand for themselves unless a quote follows them.
void AppendQuoted(std::string& Line, std::string_view Argument) {
  if (!Argument.empty() && Argument.find_first_of(" \t\"") == std::string_view::npos) {
    Line += Argument;
    return;
  }
  Line += '"';
  size_t backslashes = 0;
  for (const char c : Argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each backslash is doubled and the quote escaped.
    Line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    Line += c;
  }
  // Before the closing quote too.
  Line.append(backslashes * 2, '\\');
  Line += '"';
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view CommandLine) {
  std::vector<std::string> result;
  size_t at = 0;
  const size_t end = CommandLine.size();
  // The program name: quotes only group, backslashes are plain characters.
  {
    std::string name;
    bool quoted = false;
    for (; at < end; ++at) {
      const char c = CommandLine[at];
      if (c == '"') {
        quoted = !quoted;
      } else if (IsSeparator(c) && !quoted) {
        break;
      } else {
        name += c;
      }
    }
    result.push_back(std::move(name));
  }
  for (;;) {
    while (at < end && IsSeparator(CommandLine[at])) ++at;
    if (at >= end) break;
    std::string argument;
    bool quoted = false;
    while (at < end) {
      const char c = CommandLine[at];
      if (c == '\\') {
        size_t count = 0;
        while (at < end && CommandLine[at] == '\\') {
          ++count;
          ++at;
        }
        if (at < end && CommandLine[at] == '"') {
          // 2n backslashes before a quote give n and a grouping quote,
          // 2n+1 give n and a quote character.
          argument.append(count / 2, '\\');
          if (count % 2 == 1) {
            argument += '"';
            ++at;
          }
        } else {
          argument.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && at + 1 < end && CommandLine[at + 1] == '"') {
          argument += '"';
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      if (IsSeparator(c) && !quoted) break;
      argument += c;
      ++at;
    }
    result.push_back(std::move(argument));
  }
  return result;
}

void RunProgram(std::string_view CommandLine, bool Show) { RunProgram(SplitCommandLine(CommandLine), Show); }

std::string QuoteCommandLine(const std::vector<std::string>& Arguments) {
  std::string line;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    if (i == 0) {
      // The program's name knows no escapes: quotes only group, and no path holds one.
      line += '"';
      line += Arguments[0];
      line += '"';
      continue;
    }
    line += ' ';
    AppendQuoted(line, Arguments[i]);
  }
  return line;
}

}  // namespace tavrin
