// A post's HTML made fit for a backup, and the pictures it names.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

std::string CleanPostHtml(std::string_view Text);
std::string GetImgSrc(std::string_view Tag);

}  // namespace tavrin
