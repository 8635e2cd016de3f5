// Placeholder until the iconv layer lands.
#include "platform/CodePage.h"

namespace tavrin {

std::string Cp949ToUtf8(std::string_view Text) { return std::string(Text); }
std::string MakeValidUtf8(std::string_view Text) { return std::string(Text); }

}  // namespace tavrin
