// The URL a target blog is given to import a served backup from.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// "http://ADDRESS:PORT/blog/NAME" with the name percent-encoded.
std::string ImportUrl(std::string_view Address, int Port, std::string_view FileName);

// True for a host name or an IPv4 address, the only answers of the address
// check that can stand in a URL.
bool IsUrlHost(std::string_view Text);

}  // namespace tavrin
