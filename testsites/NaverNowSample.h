// The bundled sample blog as today's Naver blog shows it: categories with a
// sub-category and a divider, posts of the three editor generations, a recent
// post with a relative date, pictures with blurred placeholders, a private post.
#pragma once

#include "testsites/NaverNowBlog.h"

namespace tavrin::testsites {

NowBlog MakeNaverNowSampleBlog();

// Appends Count plain diary posts older than every other, "지난 일기 1" the
// newest of them: a blog long enough for a run to show its pace.
void AddOlderPosts(NowBlog& Blog, int Count);

}  // namespace tavrin::testsites
