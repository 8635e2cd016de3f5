// An exclusive lock on a file, taken without waiting and held while the
// object lives: what marks a backup's name or a run's folder as in use. The
// lock goes with its holder, also when the holder is killed.
#pragma once

#include <string>
#include <utility>

#include "platform/FileDescriptor.h"

namespace tavrin {

class TFileLock {
public:
  // None: not tried, or let go.
  enum class TOutcome { None, Held, HeldElsewhere, OpenFailed, LockFailed };
  enum class TOpen { CreateIfMissing, ExistingOnly };

  TFileLock() = default;
  // Opens Path (made with Permissions when missing and Open allows it) and
  // tries its lock once.
  TFileLock(const std::string& Path, TOpen Open, unsigned Permissions = 0600);
  // A moved-from lock holds nothing: its outcome is None again.
  TFileLock(TFileLock&& Other) noexcept
      : path_(std::move(Other.path_)),
        fd_(std::move(Other.fd_)),
        outcome_(std::exchange(Other.outcome_, TOutcome::None)),
        error_(std::exchange(Other.error_, 0)) {}
  TFileLock& operator=(TFileLock&& Other) noexcept {
    if (this != &Other) {
      path_ = std::move(Other.path_);
      fd_ = std::move(Other.fd_);
      outcome_ = std::exchange(Other.outcome_, TOutcome::None);
      error_ = std::exchange(Other.error_, 0);
    }
    return *this;
  }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  ~TFileLock() = default;

  bool Held() const { return outcome_ == TOutcome::Held; }
  TOutcome Outcome() const { return outcome_; }
  // The system's error number of a try that did not hold; 0 otherwise.
  int Error() const { return error_; }
  // True while the lock's path still names the very file that was locked, not
  // one made anew after a holder removed it.
  bool StillNamed() const;
  // Removes the file while still holding it, so that no one can take the old
  // file for the lock, then lets go.
  void RemoveAndRelease();

private:
  std::string path_;
  TFileDescriptor fd_;
  TOutcome outcome_ = TOutcome::None;
  int error_ = 0;
};

}  // namespace tavrin
