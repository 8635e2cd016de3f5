// The web address check on a thread of its own, so the window never waits on
// the maker's service; the answer comes back on the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tavrin {

class TAddressLookup {
public:
  // Asks for Port's address; Done runs on Receiver's thread unless this lookup
  // is gone by then. Receiver must outlive the lookup.
  TAddressLookup(QObject* Receiver, int Port, std::function<void(const std::string& Address)> Done);
  // Gives up a request under way and waits for the thread.
  ~TAddressLookup();
  TAddressLookup(const TAddressLookup&) = delete;
  TAddressLookup& operator=(const TAddressLookup&) = delete;

private:
  std::shared_ptr<std::atomic<bool>> abandoned_ = std::make_shared<std::atomic<bool>>(false);
  std::thread thread_;
};

}  // namespace tavrin
