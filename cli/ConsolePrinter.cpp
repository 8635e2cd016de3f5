#include "cli/ConsolePrinter.h"

#include "backup/BackupJob.h"
#include "platform/Terminal.h"
#include "support/ProgressEstimate.h"


namespace tavrin::cli {

namespace {

constexpr std::string_view ClearToEnd = "\x1b[K";

// Titles and URLs come from web pages: a control character in them must not
// reach the terminal as a command (an escape sequence could rewrite the screen).
std::string Printable(std::string_view Text) {
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(Text[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      result += '?';
    } else if (byte == 0xC2 && i + 1 < Text.size() && static_cast<unsigned char>(Text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(Text[i + 1]) <= 0x9F) {
      result += '?';  // C1 controls, U+0080 to U+009F
      ++i;
    } else {
      result += Text[i];
    }
  }
  return result;
}

}  // namespace

TConsolePrinter::TConsolePrinter(std::FILE* Out, std::FILE* Err, bool ShowStatus)
    : out_(Out), err_(Err), showStatus_(ShowStatus) {}

bool TConsolePrinter::StatusWanted() { return StderrIsTerminal(); }

void TConsolePrinter::Receive(TJobLine Line, std::string_view Text) {
  switch (Line) {
    case TJobLine::Status: {
      // In the post loop the terminal shows how far the run is and how long it may take.
      const auto progress = job_ != nullptr ? job_->Progress() : TBackupJob::TProgress{};
      if (progress.PostsDone > 0)
        Status(ProgressLine(progress.PostsDone, progress.PostsTotal, progress.Pictures,
                            EstimateSecondsLeft(progress.PostsDone, progress.PostsTotal, progress.Seconds)));
      else
        Status(Text);
      break;
    }
    case TJobLine::Log: Log(Text); break;
    case TJobLine::Problem: Problem(Text); break;
  }
}

void TConsolePrinter::Log(std::string_view Text) {
  std::lock_guard lock(mutex_);
  PrintLine(out_, Text);
}

void TConsolePrinter::Problem(std::string_view Text) {
  std::lock_guard lock(mutex_);
  PrintLine(err_, Text);
}

void TConsolePrinter::Status(std::string_view Text) {
  if (!showStatus_) return;
  std::lock_guard lock(mutex_);
  status_ = Printable(Text);
  DrawStatus();
}

void TConsolePrinter::EndStatus() {
  std::lock_guard lock(mutex_);
  if (!statusShown_) return;
  std::fputc('\n', err_);
  std::fflush(err_);
  statusShown_ = false;
  status_.clear();
}

// A line printed while the status line is in view would run into it, so the
// status line is taken away and drawn again below the new line.
void TConsolePrinter::PrintLine(std::FILE* Stream, std::string_view Text) {
  ClearStatus();
  const std::string line = Printable(Text);
  std::fwrite(line.data(), 1, line.size(), Stream);
  std::fputc('\n', Stream);
  std::fflush(Stream);
  if (!status_.empty()) DrawStatus();
}

void TConsolePrinter::DrawStatus() {
  std::fputc('\r', err_);
  std::fwrite(status_.data(), 1, status_.size(), err_);
  std::fwrite(ClearToEnd.data(), 1, ClearToEnd.size(), err_);
  std::fflush(err_);
  statusShown_ = true;
}

void TConsolePrinter::ClearStatus() {
  if (!statusShown_) return;
  std::fputc('\r', err_);
  std::fwrite(ClearToEnd.data(), 1, ClearToEnd.size(), err_);
  std::fflush(err_);
  statusShown_ = false;
}

}  // namespace tavrin::cli
