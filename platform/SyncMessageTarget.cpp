#include "platform/SyncMessageTarget.h"

#include <utility>

namespace tavrin {

TSyncMessageTarget::TSyncMessageTarget(TPoster Poster, THandler Handler)
    : state_(std::make_shared<TState>()), poster_(std::move(Poster)) {
  state_->Handler = std::move(Handler);
}

TSyncMessageTarget::~TSyncMessageTarget() { Close(); }

void TSyncMessageTarget::Deliver(int Message, const void*, std::string_view Text) {
  // One delivery's own flags; shared with the queued task, which may outlive this call.
  struct TDelivery {
    std::string_view Text;
    bool Done = false;
  };
  auto delivery = std::make_shared<TDelivery>();
  delivery->Text = Text;
  {
    std::lock_guard lock(state_->Mutex);
    if (state_->Closed) return;
  }
  poster_([state = state_, delivery, Message] {
    std::string text;
    {
      std::lock_guard lock(state->Mutex);
      if (state->Closed) return;
      // Copied while the job still waits, so its text is valid.
      text.assign(delivery->Text);
    }
    state->Handler(Message, text);
    {
      std::lock_guard lock(state->Mutex);
      delivery->Done = true;
    }
    state->Handled.notify_all();
  });
  std::unique_lock lock(state_->Mutex);
  state_->Handled.wait(lock, [&] { return delivery->Done || state_->Closed; });
}

void TSyncMessageTarget::Close() {
  {
    std::lock_guard lock(state_->Mutex);
    state_->Closed = true;
  }
  state_->Handled.notify_all();
}

}  // namespace tavrin
