/*
 * Runs one web address check on a worker thread and queues the answer to the receiver's thread. A
 * shared flag, which queued calls keep alive after the lookup is gone, drops late answers.
 */
#include "app/AddressLookup.h"

#include "platform/http/HttpClient.h"
#include "webserver/WebAddressCheck.h"

namespace tavrin {

TAddressLookup::TAddressLookup(QObject* Receiver, int Port, std::function<void(const std::string& Address)> Done) {
  // The owner outlives the thread (its destructor joins it), so Receiver stays valid here.
  thread_ = std::thread([receiver = Receiver, Port, done = std::move(Done), abandoned = abandoned_] {
    THttpClient http;
    http.AbortCheck = [abandoned] { return abandoned->load(); };
    std::string address = CheckWebAddress(http, Port);
    if (abandoned->load()) return;
    QMetaObject::invokeMethod(
        receiver,
        [done, abandoned, address = std::move(address)] {
          if (!abandoned->load()) done(address);
        },
        Qt::QueuedConnection);
  });
}

TAddressLookup::~TAddressLookup() {
  // Set before the join, so the request's abort check can end it early.
  abandoned_->store(true);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tavrin
