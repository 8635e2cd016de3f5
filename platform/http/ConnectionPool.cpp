#include "platform/http/ConnectionPool.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <stdexcept>

#include "platform/http/CurlHandles.h"

namespace tavrin {

struct TConnectionPool::Impl {
  CURLSH* Share = nullptr;
  // One lock per kind of data, as curl asks; the clients may live on several threads.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> Locks;

  static void Lock(CURL*, curl_lock_data Data, curl_lock_access, void* User) noexcept {
    static_cast<Impl*>(User)->Locks[static_cast<size_t>(Data)].lock();
  }
  static void Unlock(CURL*, curl_lock_data Data, void* User) noexcept {
    static_cast<Impl*>(User)->Locks[static_cast<size_t>(Data)].unlock();
  }
};

TConnectionPool::TConnectionPool() : impl_(std::make_unique<Impl>()) {
  curl::GlobalInitOnce();
  impl_->Share = curl_share_init();
  if (impl_->Share == nullptr) throw std::runtime_error("curl_share_init failed");
  curl_share_setopt(impl_->Share, CURLSHOPT_LOCKFUNC, &Impl::Lock);
  curl_share_setopt(impl_->Share, CURLSHOPT_UNLOCKFUNC, &Impl::Unlock);
  curl_share_setopt(impl_->Share, CURLSHOPT_USERDATA, impl_.get());
  // Cookies stay with each client, as they always have; only the way there is shared.
  curl_share_setopt(impl_->Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(impl_->Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(impl_->Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

// Every client that used the pool holds it, so none is left when it goes.
TConnectionPool::~TConnectionPool() { curl_share_cleanup(impl_->Share); }

void* TConnectionPool::Handle() const { return impl_->Share; }

}  // namespace tavrin
