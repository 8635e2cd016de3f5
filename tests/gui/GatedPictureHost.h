// A picture host whose answers wait at a gate: a download stays under way
// until the test opens the gate (or for ever, until the host goes away).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "testsites/HttpServer.h"
#include "testsites/PictureFiles.h"

namespace tavrin::test {

class GatedPictureHost {
public:
  GatedPictureHost()
      : server_([this](const testsites::HttpRequest&) {
          ++requests_;
          std::unique_lock lock(mutex_);
          open_.wait(lock, [this] { return opened_; });
          testsites::HttpResponse response;
          response.Headers.emplace_back("Content-Type", "image/jpeg");
          response.Body = testsites::MakeJpeg(40, 30);
          return response;
        }) {}
  ~GatedPictureHost() { Open(); }
  GatedPictureHost(const GatedPictureHost&) = delete;
  GatedPictureHost& operator=(const GatedPictureHost&) = delete;

  void Open() {
    {
      std::lock_guard lock(mutex_);
      opened_ = true;
    }
    open_.notify_all();
  }
  int Requests() const { return requests_.load(); }
  std::string Url(const std::string& Path) const { return server_.BaseUrl() + Path; }
  std::string Mask() const { return server_.BaseUrl() + "/*"; }

private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool opened_ = false;
  std::atomic<int> requests_{0};
  testsites::HttpServer server_;  // last: stops before the gate goes
};

}  // namespace tavrin::test
