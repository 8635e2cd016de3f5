/*
 * Builds a served backup's import URL; only the file name is escaped, so the address has to be fit
 * for a URL beforehand, which IsUrlHost tests.
 */
#include "webserver/ImportUrl.h"

#include <algorithm>

#include "support/PercentEncode.h"

namespace tavrin {

std::string ImportUrl(std::string_view Address, int Port, std::string_view FileName) {
  return "http://" + std::string(Address) + ":" + std::to_string(Port) + "/blog/" +
         PercentEncode(FileName, PercentUnreserved);
}

// Without ":" and "/", no port, path or IPv6 address gets through.
bool IsUrlHost(std::string_view Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' || C == '-';
  });
}

}  // namespace tavrin
