#include "frontend/SyncJobReceiver.h"

#include <atomic>
#include <memory>
#include <utility>

namespace tavrin {

TSyncJobReceiver::TSyncJobReceiver(TSyncHandOff::TPoster Poster, THandler Handler)
    : handOff_(std::move(Poster)), handler_(std::move(Handler)) {}

void TSyncJobReceiver::Receive(TJobLine Line, std::string_view Text) {
  // The task owns its copy: a handler that opens a box may outlive the wait.
  handOff_.Run([this, Line, text = std::string(Text)] { handler_(Line, text); });
}

bool TSyncJobReceiver::Ask(std::function<bool()> Question) {
  // Shared, as the answer may come after Close() has let the job go on.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  const bool asked = handOff_.Run([answer, question = std::move(Question)] { *answer = question(); });
  return asked && answer->load();
}

void TSyncJobReceiver::Close() { handOff_.Close(); }

}  // namespace tavrin
