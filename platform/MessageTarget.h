// Where a job's progress lines go: one synchronous delivery that returns when the
// receiver has handled the line. The text is valid only during the call; the
// message numbers are the sender's own.
#pragma once

#include <string_view>

namespace tavrin {

class TMessageTarget {
public:
  virtual ~TMessageTarget() = default;
  virtual void Deliver(int Message, const void* Job, std::string_view Text) = 0;
};

}  // namespace tavrin
