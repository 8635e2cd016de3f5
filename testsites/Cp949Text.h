// The Naver stand-in serves its pages in CP949, as the real site did.
#pragma once

#include <string>
#include <string_view>

namespace tavrin::testsites {

// Encodes UTF-8 text in CP949; throws std::runtime_error for a character CP949
// cannot hold, so a test never serves a silently damaged page.
std::string Utf8ToCp949(std::string_view Text);

}  // namespace tavrin::testsites
