// Where a job's progress lines go: one synchronous delivery that returns when the
// receiver has handled the line. The text is valid only during the call.
#pragma once

#include <string_view>

namespace tavrin {

constexpr int WM_JOB_STATUS = 2027;
constexpr int WM_JOB_LOG = 2028;
constexpr int WM_JOB_PROBLEM = 2029;

class TMessageTarget {
public:
  virtual ~TMessageTarget() = default;
  virtual void Deliver(int Message, const void* Job, std::string_view Text) = 0;
};

}  // namespace tavrin
