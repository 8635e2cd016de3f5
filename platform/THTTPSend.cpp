// Placeholder until the libcurl client lands.
#include "platform/THTTPSend.h"

namespace tavrin {

struct THTTPSend::Impl {};
THTTPSend::THTTPSend() : impl_(std::make_unique<Impl>()) {}
THTTPSend::~THTTPSend() = default;
void THTTPSend::Clear() {
  Document.clear();
  Headers.clear();
  MimeType = "text/html";
}
bool THTTPSend::HTTPMethod(std::string_view, std::string_view) {
  ResultCode = 500;
  return false;
}

}  // namespace tavrin
