// Collects a job's lines; an optional hook sees each line as it arrives.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "backup/JobReceiver.h"

namespace tavrin::test {

// Stores each line under a mutex and then calls the hook, so one thread can read while another
// delivers. Readers get copies, not references into the guarded list.
struct JobLine {
  TJobLine Line;
  std::string Text;
  bool operator==(const JobLine&) const = default;
};

class RecordingTarget : public TJobReceiver {
public:
  void Receive(TJobLine Line, std::string_view Text) override {
    {
      std::lock_guard lock(mutex_);
      lines_.push_back({Line, std::string(Text)});
    }
    // Called with the lock released, so a hook may call Lines() or Texts() without deadlocking.
    if (OnLine) OnLine(Line, Text);
  }
  std::vector<JobLine> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> Texts(TJobLine Line) const {
    std::vector<std::string> texts;
    for (const auto& line : Lines())
      if (line.Line == Line) texts.push_back(line.Text);
    return texts;
  }
  // Not covered by the mutex; set it before lines arrive.
  std::function<void(TJobLine, std::string_view)> OnLine;

private:
  mutable std::mutex mutex_;
  std::vector<JobLine> lines_;
};

}  // namespace tavrin::test
