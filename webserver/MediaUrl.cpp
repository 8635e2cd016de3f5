#include "webserver/MediaUrl.h"

#include <algorithm>

#include "backup/TJobParameters.h"
#include "support/WordPressUrl.h"
#include "webserver/WebAddressCheck.h"

namespace tavrin {

std::string DefaultMediaUrl(THTTPSend& Http, int Port) {
  const std::string address = CheckWebAddress(Http, Port);
  // The service's answer goes into every attachment URL: only a host may.
  const bool host = !address.empty() && std::all_of(address.begin(), address.end(), [](char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' || C == '-';
  });
  return host ? "http://" + address + ":" + std::to_string(Port) : std::string();
}

std::vector<std::string> MediaUrlWarnings(std::string_view MediaUrl) {
  if (MediaUrl == MediaUrlOriginal) return {};
  std::string url(MediaUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return AttachmentUrlRefusals(url + "/media/");
}

}  // namespace tavrin
