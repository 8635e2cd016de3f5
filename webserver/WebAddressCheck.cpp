#include "webserver/WebAddressCheck.h"

#include <charconv>

#include "platform/Endpoints.h"
#include "support/AsciiText.h"
#include "support/PageText.h"

namespace tavrin {

int PortFromText(std::string_view Text) {
  Text = TrimBlanks(Text);
  int value = 0;
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  // ptr must reach the end, so "80a" gives 0 although 80 was read; overflow does too.
  return ec == std::errc() && ptr == end && !Text.empty() ? value : 0;
}

std::string CheckWebAddress(THttpClient& Http, int Port) {
  Http.Clear();
  Http.Send("GET", UpdateServerBase() + "/update/checkip.php?port=" + std::to_string(Port));
  return std::string(TrimBlanks(PageLinesText(Http.Body)));
}

std::string WebAddressMessage(std::string_view Address) {
  return "웹주소는 " + std::string(Address) + " 입니다.\r\n이 주소가 외부에서 접근이 가능한지는 직접 테스트 해주세요";
}

}  // namespace tavrin
