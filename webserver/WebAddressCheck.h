// The web address check: asks the maker's service under which address this
// computer is reached from outside on the server's port.
#pragma once

#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace tavrin {

inline constexpr std::string_view CopyAddressQuestion = "주소를 클립보드에 복사하시겠습니까?";

// The port field's text as a number; a text that is no whole number gives 0.
int PortFromText(std::string_view Text);

// GET UpdateServerBase() + "/update/checkip.php?port=" + Port with Http, then
// the body read as lines, trimmed of blanks and control characters at both
// ends. Whether the request succeeded is not looked at: an unreachable service
// gives empty text, an error page its own text.
std::string CheckWebAddress(THttpClient& Http, int Port);

// The first box's text for Address.
std::string WebAddressMessage(std::string_view Address);

}  // namespace tavrin
