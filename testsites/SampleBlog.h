// The bundled sample blog the demo backs up: a small Korean blog with a few
// categories, a dozen posts over two list pages, tags and pictures of every kind.
#pragma once

#include <string_view>

#include "testsites/BlogDescription.h"

namespace tavrin::testsites {

constexpr std::string_view SampleBlogId = "tavrin_sample";

enum class SampleFlavour {
  Naver,  // dates "2008/03/15", pictures below /blogfiles<N> and /blogimgs
  Daum,   // dates "2008.03.15 10:20", pictures below /image and /upload_control/download.blog
};

BlogDescription MakeSampleBlog(SampleFlavour Flavour);

}  // namespace tavrin::testsites
