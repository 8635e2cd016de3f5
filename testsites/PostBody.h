// A post's body HTML as a stand-in site serves it: "{{picture N}}" becomes the
// img tag of the post's Nth picture.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "testsites/BlogDescription.h"

namespace tavrin::testsites {

using PictureUrlOf = std::function<std::string(const BlogPicture&)>;

// `<img src="URL" ATTRIBUTES>` with "&" of the URL written as "&amp;".
std::string PictureTag(std::string_view Url, std::string_view Attributes);
// The body with its picture placeholders replaced; an unknown number stays as it is.
std::string ExpandBody(const BlogPost& Post, const PictureUrlOf& UrlOf);

}  // namespace tavrin::testsites
