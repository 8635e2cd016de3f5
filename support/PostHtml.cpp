// Placeholder until the post clean-up lands.
#include "support/Ufunction.h"

namespace tavrin {

std::string CleanPostHtml(std::string_view Text) { return std::string(Text); }
std::string GetImgSrc(std::string_view) { return {}; }

}  // namespace tavrin
