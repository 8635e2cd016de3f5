// An open file descriptor with one owner.
#pragma once

#include <unistd.h>

#include <utility>

namespace tavrin {

// Closes the descriptor it holds when destroyed, reset or overwritten by a move. A moved-from
// object holds -1, which Reset skips, so two objects do not close the same number.
class TFileDescriptor {
public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int Fd) : fd_(Fd) {}
  TFileDescriptor(TFileDescriptor&& Other) noexcept : fd_(std::exchange(Other.fd_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept {
    // Without this test a self-move would close the descriptor and end up holding -1.
    if (this != &Other) {
      Reset();
      fd_ = std::exchange(Other.fd_, -1);
    }
    return *this;
  }
  ~TFileDescriptor() { Reset(); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The caller must close what this returns.
  int Release() { return std::exchange(fd_, -1); }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

}  // namespace tavrin
