// Collects a job's progress lines; an optional hook sees each line as it arrives.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageTarget.h"

namespace tavrin::test {

struct JobLine {
  int Message;
  std::string Text;
  bool operator==(const JobLine&) const = default;
};

class RecordingTarget : public TMessageTarget {
public:
  void Deliver(int Message, const void*, std::string_view Text) override {
    {
      std::lock_guard lock(mutex_);
      lines_.push_back({Message, std::string(Text)});
    }
    if (OnLine) OnLine(Message, Text);
  }
  std::vector<JobLine> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> Texts(int Message) const {
    std::vector<std::string> texts;
    for (const auto& line : Lines())
      if (line.Message == Message) texts.push_back(line.Text);
    return texts;
  }
  std::function<void(int, std::string_view)> OnLine;

private:
  mutable std::mutex mutex_;
  std::vector<JobLine> lines_;
};

}  // namespace tavrin::test
