/*
 * Finds posts and categories of a blog by walking its vectors in order. Paging works on the result
 * of the category filter, so pages count matching posts. The pointers returned point into the Blog
 * passed in and hold while it lives and its vectors stay unchanged.
 */
#include "testsites/BlogDescription.h"

#include <algorithm>

namespace tavrin::testsites {

std::vector<const BlogPost*> PostsInCategory(const BlogDescription& Blog, std::string_view CategoryId) {
  std::vector<const BlogPost*> posts;
  for (const auto& post : Blog.Posts)
    if (CategoryId.empty() || post.CategoryId == CategoryId) posts.push_back(&post);
  return posts;
}

std::vector<const BlogPost*> ListPage(const BlogDescription& Blog, std::string_view CategoryId, int PageNo) {
  const auto posts = PostsInCategory(Blog, CategoryId);
  const size_t perPage = static_cast<size_t>(std::max(1, Blog.PostsPerPage));
  if (PageNo < 1) return {};
  const size_t first = (static_cast<size_t>(PageNo) - 1) * perPage;
  if (first >= posts.size()) return {};
  // With 23 posts at 10 a page, page 3 covers 20 up to 23; page 4 would start at 30 and is empty.
  const size_t last = std::min(posts.size(), first + perPage);
  return {posts.begin() + static_cast<std::ptrdiff_t>(first), posts.begin() + static_cast<std::ptrdiff_t>(last)};
}

const BlogPost* FindPost(const BlogDescription& Blog, std::string_view Id) {
  for (const auto& post : Blog.Posts)
    if (post.Id == Id) return &post;
  return nullptr;
}

const BlogCategory* FindCategory(const BlogDescription& Blog, std::string_view Id) {
  for (const auto& category : Blog.Categories)
    if (category.Id == Id) return &category;
  return nullptr;
}

}  // namespace tavrin::testsites
