// The command line's "window": log lines go to stdout, problem lines to stderr,
// and the status line is kept as one line rewritten in place on stderr, only
// when stderr is a terminal.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "backup/JobReceiver.h"

namespace tavrin {
class TBackupJob;
}

namespace tavrin::cli {

class TConsolePrinter : public TJobReceiver {
public:
  TConsolePrinter(std::FILE* Out, std::FILE* Err, bool ShowStatus);
  // Shows the status line when stderr is a terminal.
  static bool StatusWanted();

  // The job whose progress a status line shows; set before it runs, null for none.
  void Follow(const TBackupJob* Job) { job_ = Job; }
  // Called from the job's thread; prints at once, so the job never waits on the main thread.
  void Receive(TJobLine Line, std::string_view Text) override;
  void Log(std::string_view Text);
  void Problem(std::string_view Text);
  void Status(std::string_view Text);
  // Leaves the last status line in view and moves below it.
  void EndStatus();

private:
  void PrintLine(std::FILE* Stream, std::string_view Text);
  void DrawStatus();
  void ClearStatus();

  const TBackupJob* job_ = nullptr;
  std::mutex mutex_;
  std::FILE* out_;
  std::FILE* err_;
  bool showStatus_;
  bool statusShown_ = false;
  std::string status_;
};

}  // namespace tavrin::cli
