// The receiver of a front end whose job lines must be handled on its own
// thread (a window's event loop): each line, and each question the job asks,
// is handed there and the job waits until it was handled. Close() releases
// every waiting job at once, so a front end going away never deadlocks with it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "backup/JobReceiver.h"
#include "platform/SyncHandOff.h"

namespace tavrin {

class TSyncJobReceiver : public TJobReceiver {
public:
  // Runs on the receiver's thread; Poster queues a task there.
  using THandler = std::function<void(TJobLine Line, const std::string& Text)>;

  TSyncJobReceiver(TSyncHandOff::TPoster Poster, THandler Handler);

  // Any thread but the receiver's; returns once the line was handled or Close() was called.
  void Receive(TJobLine Line, std::string_view Text) override;
  // Any thread but the receiver's: Question's answer, given on the receiver's
  // thread; false when Close() came first.
  bool Ask(std::function<bool()> Question);
  // Receiver's thread only; afterwards lines and questions are dropped at once.
  void Close();

private:
  TSyncHandOff handOff_;
  THandler handler_;
};

}  // namespace tavrin
