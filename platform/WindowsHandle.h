// Windows only: a kernel handle with one owner, closed when the owner lets it go.
#pragma once

#include <windows.h>

#include <utility>

namespace tavrin {

class TWindowsHandle {
public:
  TWindowsHandle() = default;
  // Both of the system's "no handle" values count as none.
  explicit TWindowsHandle(HANDLE Handle) : handle_(Handle == INVALID_HANDLE_VALUE ? nullptr : Handle) {}
  TWindowsHandle(TWindowsHandle&& Other) noexcept : handle_(std::exchange(Other.handle_, nullptr)) {}
  TWindowsHandle& operator=(TWindowsHandle&& Other) noexcept {
    if (this != &Other) {
      Reset();
      handle_ = std::exchange(Other.handle_, nullptr);
    }
    return *this;
  }
  ~TWindowsHandle() { Reset(); }
  TWindowsHandle(const TWindowsHandle&) = delete;
  TWindowsHandle& operator=(const TWindowsHandle&) = delete;

  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != nullptr; }
  HANDLE Release() { return std::exchange(handle_, nullptr); }
  void Reset() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

private:
  HANDLE handle_ = nullptr;
};

}  // namespace tavrin
