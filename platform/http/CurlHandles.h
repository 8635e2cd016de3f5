// Owners of libcurl's handles, shared by our HTTP clients.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace tavrin::curl {

// curl's global set-up, done once for the process before the first handle.
inline void GlobalInitOnce() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (rc != CURLE_OK) throw std::runtime_error(curl_easy_strerror(rc));
}

struct EasyDeleter {
  void operator()(CURL* Handle) const { curl_easy_cleanup(Handle); }
};
struct MultiDeleter {
  void operator()(CURLM* Handle) const { curl_multi_cleanup(Handle); }
};
struct UrlDeleter {
  void operator()(CURLU* Handle) const { curl_url_cleanup(Handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};
struct StringDeleter {
  void operator()(char* Text) const { curl_free(Text); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;
using String = std::unique_ptr<char, StringDeleter>;

}  // namespace tavrin::curl
