// The command line's "window": log lines go to stdout, problem lines to stderr,
// and the status line is kept as one line rewritten in place on stderr, only
// when stderr is a terminal.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/MessageTarget.h"

namespace tavrin::cli {

class TConsolePrinter : public TMessageTarget {
public:
  TConsolePrinter(std::FILE* Out, std::FILE* Err, bool ShowStatus);
  // Shows the status line when stderr is a terminal.
  static bool StatusWanted();

  // Called from the job's thread; prints at once, so the job never waits on the main thread.
  void Deliver(int Message, const void* Job, std::string_view Text) override;
  void Log(std::string_view Text);
  void Problem(std::string_view Text);
  void Status(std::string_view Text);
  // Leaves the last status line in view and moves below it.
  void EndStatus();

private:
  void PrintLine(std::FILE* Stream, std::string_view Text);
  void DrawStatus();
  void ClearStatus();

  std::mutex mutex_;
  std::FILE* out_;
  std::FILE* err_;
  bool showStatus_;
  bool statusShown_ = false;
  std::string status_;
};

}  // namespace tavrin::cli
